#include "platform/wire/message.h"

#include "platform/data/bytes.h"
#include "platform/error.h"

namespace pellora::wire {
namespace {

// A request is its id, its operation and its arguments; a reply is the id, what it holds (0 for a refusal, 1 + the
// result's place in Result, or kPassingFailure) and its content. Numbers are little-endian, texts UTF-8 after a
// 32-bit length. Hello keeps its layout whatever the protocol version, so that any server can read the version and
// refuse; a refusal keeps its own, so that a client of any version can read why.

template <typename... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Clang before 17 deduces no aggregate's arguments by itself.
template <typename... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

template <Operation operation, typename Body>
constexpr bool StandsAt = std::is_same_v<std::variant_alternative_t<int(operation) - 1, Request>, Body>;
static_assert(StandsAt<Operation::Hello, Hello> && StandsAt<Operation::UseTenant, UseTenant> &&
              StandsAt<Operation::Query, Query> && StandsAt<Operation::Execute, Execute> &&
              StandsAt<Operation::Batch, Batch> && StandsAt<Operation::Apply, Apply> &&
              StandsAt<Operation::GetVersion, GetVersion> && StandsAt<Operation::GetFileVersions, GetFileVersions> &&
              StandsAt<Operation::DownLoad, DownLoad> && std::variant_size_v<Request> == 9);

// What a reply holds. The numbers are part of the protocol: a new result takes the next free one.
enum ReplyKind : quint8 { kRefusal = 0, kWelcome, kVersions, kRows, kDone, kFileVersions, kChunk, kPassingFailure };

template <ReplyKind kind, typename Content>
constexpr bool HeldAt = std::is_same_v<std::variant_alternative_t<kind - 1, Result>, Content>;
static_assert(HeldAt<kWelcome, Welcome> && HeldAt<kVersions, Versions> && HeldAt<kRows, Rows> && HeldAt<kDone, Done> &&
              HeldAt<kFileVersions, FileVersions> && HeldAt<kChunk, Chunk> && std::variant_size_v<Result> == kChunk);

// The smallest a text can be: its length.
constexpr int kSmallestText = sizeof(quint32);

void PutTexts(ByteWriter& out, const QStringList& texts)
{
    out.Put(static_cast<quint32>(texts.size()));
    for (const QString& text : texts)
        out.PutText(text);
}

QStringList GetTexts(ByteReader& in)
{
    QStringList texts;
    for (int count = in.GetCount(kSmallestText); count > 0; --count)
        texts << in.GetText();
    return texts;
}

Request GetRequest(ByteReader& in, Operation operation)
{
    switch (operation) {
    case Operation::Hello: {
        Hello hello;
        hello.protocol = in.Get<quint32>();
        hello.clientNo = in.GetText();
        hello.secret = in.GetText();
        hello.tenant = in.GetText();
        return hello;
    }
    case Operation::UseTenant:
        return UseTenant{in.GetText()};
    case Operation::Query:
        return Query{in.GetText()};
    case Operation::Execute:
        return Execute{in.GetText()};
    case Operation::Batch:
        return Batch{GetTexts(in)};
    case Operation::Apply: {
        Apply apply;
        apply.table = in.GetText();
        apply.delta = Delta::FromPacket(in.GetBytes());
        return apply;
    }
    case Operation::GetVersion:
        return GetVersion{};
    case Operation::GetFileVersions:
        return GetFileVersions{in.GetText()};
    case Operation::DownLoad: {
        DownLoad download;
        download.file = in.GetText();
        download.start = in.Get<qint64>();
        download.chunkSize = in.Get<qint32>();
        ByteReader::Expect(download.start >= 0 && download.chunkSize >= 0);
        return download;
    }
    }
    ByteReader::Expect(false);
    return {};
}

Result GetResult(ByteReader& in, ReplyKind kind)
{
    switch (kind) {
    case kWelcome: {
        Welcome welcome;
        welcome.clientNo = in.GetText();
        welcome.tenants = GetTexts(in);
        welcome.versions = in.GetText();
        return welcome;
    }
    case kVersions:
        return Versions{in.GetText()};
    case kRows:
        return Rows{Table::FromPacket(in.GetBytes())};
    case kDone:
        return Done{};
    case kFileVersions:
        return FileVersions{in.GetText()};
    case kChunk: {
        Chunk chunk;
        chunk.total = in.Get<qint64>();
        chunk.bytes = in.GetBytes().toByteArray();
        ByteReader::Expect(chunk.total >= chunk.bytes.size());
        return chunk;
    }
    case kRefusal:
    case kPassingFailure:
        break;
    }
    ByteReader::Expect(false);
    return {};
}

} // namespace

Operation OperationOf(const Request& request)
{
    return Operation(request.index() + 1);
}

bool Answers(Operation operation, const Result& result)
{
    switch (operation) {
    case Operation::Hello:
        return std::holds_alternative<Welcome>(result);
    case Operation::UseTenant:
    case Operation::GetVersion:
        return std::holds_alternative<Versions>(result);
    case Operation::Query:
        return std::holds_alternative<Rows>(result);
    case Operation::Execute:
    case Operation::Batch:
    case Operation::Apply:
        return std::holds_alternative<Done>(result);
    case Operation::GetFileVersions:
        return std::holds_alternative<FileVersions>(result);
    case Operation::DownLoad:
        return std::holds_alternative<Chunk>(result);
    }
    return false;
}

QByteArray EncodeRequest(const Envelope& envelope)
{
    ByteWriter out;
    out.Put(envelope.id);
    out.Put(static_cast<quint8>(OperationOf(envelope.request)));
    std::visit(Overloaded{
                   [&](const Hello& hello) {
                       out.Put(hello.protocol);
                       out.PutText(hello.clientNo);
                       out.PutText(hello.secret);
                       out.PutText(hello.tenant);
                   },
                   [&](const UseTenant& use) { out.PutText(use.tenant); },
                   [&](const Query& query) { out.PutText(query.statement); },
                   [&](const Execute& execute) { out.PutText(execute.statement); },
                   [&](const Batch& batch) { PutTexts(out, batch.statements); },
                   [&](const Apply& apply) {
                       out.PutText(apply.table);
                       out.PutBytes(apply.delta.ToPacket());
                   },
                   [&](const GetVersion&) {},
                   [&](const GetFileVersions& get) { out.PutText(get.names); },
                   [&](const DownLoad& download) {
                       out.PutText(download.file);
                       out.Put(download.start);
                       out.Put(download.chunkSize);
                   },
               },
               envelope.request);
    return out.Take();
}

Envelope DecodeRequest(QByteArrayView message)
{
    ByteReader in(message);
    Envelope envelope;
    envelope.id = in.Get<quint32>();
    envelope.request = GetRequest(in, Operation(in.Get<quint8>()));
    ByteReader::Expect(in.AtEnd());
    return envelope;
}

quint32 PeekRequestId(QByteArrayView message)
{
    return message.size() >= qsizetype(sizeof(quint32)) ? ByteReader(message).Get<quint32>() : 0;
}

QByteArray EncodeReply(const Reply& reply)
{
    ByteWriter out;
    out.Put(reply.id);
    if (const auto* refusal = std::get_if<Refusal>(&reply.outcome)) {
        out.Put(quint8{refusal->passing ? kPassingFailure : kRefusal});
        out.PutText(refusal->reason);
        return out.Take();
    }
    const Result& result = std::get<Result>(reply.outcome);
    out.Put(static_cast<quint8>(kWelcome + result.index()));
    std::visit(Overloaded{
                   [&](const Welcome& welcome) {
                       out.PutText(welcome.clientNo);
                       PutTexts(out, welcome.tenants);
                       out.PutText(welcome.versions);
                   },
                   [&](const Versions& versions) { out.PutText(versions.list); },
                   [&](const Rows& rows) { out.PutBytes(rows.table.ToPacket()); },
                   [&](const Done&) {},
                   [&](const FileVersions& versions) { out.PutText(versions.list); },
                   [&](const Chunk& chunk) {
                       out.Put(chunk.total);
                       out.PutBytes(chunk.bytes);
                   },
               },
               result);
    return out.Take();
}

Reply DecodeReply(QByteArrayView message)
{
    ByteReader in(message);
    Reply reply;
    reply.id = in.Get<quint32>();
    const auto kind = ReplyKind(in.Get<quint8>());
    if (kind == kRefusal || kind == kPassingFailure)
        reply.outcome = Refusal{.reason = in.GetText(), .passing = kind == kPassingFailure};
    else
        reply.outcome = GetResult(in, kind);
    ByteReader::Expect(in.AtEnd());
    return reply;
}

} // namespace pellora::wire
