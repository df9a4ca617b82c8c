#pragma once

#include "platform/data/delta.h"
#include "platform/data/table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>

namespace pellora::wire {

/// The port that a server listens on unless told otherwise.
inline constexpr quint16 kDefaultPort = 188;

/// Raised whenever a message changes its layout, so that a server can refuse a client it would misread.
inline constexpr quint32 kProtocolVersion = 2;

/// What a request asks for. The numbers are part of the protocol: add new ones at the end, and never reuse one.
enum class Operation : quint8 {
    Hello = 1,
    UseTenant = 2,
    Query = 3,
    Execute = 4,
    Batch = 5,
    Apply = 6,
    GetVersion = 7,
    GetFileVersions = 8,
    DownLoad = 9,
};

/// The first request of every connection: who is calling, and which tenant it would like to work in.
struct Hello {
    quint32 protocol = kProtocolVersion;
    /// Three decimal digits.
    QString clientNo;
    /// Never logged, shown or kept in the clear by the server.
    QString secret;
    /// Empty when the caller only wants the list of its tenants.
    QString tenant;
};

/// Makes another of the installation's tenants the one that the connection works in.
struct UseTenant {
    QString tenant;
};

/// A statement that answers with rows: a SELECT or a procedure call.
struct Query {
    QString statement;
};

/// A statement that changes data and answers only whether it was taken.
struct Execute {
    QString statement;
};

/// Statements that are taken all together or not at all.
struct Batch {
    QStringList statements;
};

/// A data set's pending changes to one table.
struct Apply {
    QString table;
    Delta delta;
};

/// The version list of the tenant in use.
struct GetVersion {};

/// The versions of published files.
struct GetFileVersions {
    /// File names separated by commas.
    QString names;
};

/// One chunk of a published file or of one of the tenant's cached tables.
struct DownLoad {
    /// A name only, never a path.
    QString file;
    qint64 start = 0;
    qint32 chunkSize = 0;
};

/// The alternatives stand in the order of Operation, from 1.
using Request = std::variant<Hello, UseTenant, Query, Execute, Batch, Apply, GetVersion, GetFileVersions, DownLoad>;

Operation OperationOf(const Request& request);

/// The answer to a good Hello.
struct Welcome {
    QString clientNo;
    /// The tenants that the installation may use.
    QStringList tenants;
    /// The version list of the tenant asked for; empty when it named none of its own.
    QString versions;
};

/// A version list: entries "table=rows,deletes" separated by ";".
struct Versions {
    QString list;
};

struct Rows {
    Table table;
};

/// A request that answers only whether it was taken.
struct Done {};

struct FileVersions {
    /// Versions separated by commas, in the order of the names asked for.
    QString list;
};

struct Chunk {
    /// The file's whole size in bytes.
    qint64 total = 0;
    QByteArray bytes;
};

using Result = std::variant<Welcome, Versions, Rows, Done, FileVersions, Chunk>;

/// Whether a result is the kind that answers the operation.
bool Answers(Operation operation, const Result& result);

/// Why the server did not do what a request asked.
struct Refusal {
    QString reason;
    /// Set when no rule said no, but the server could not do it this time: its database was busy or out of reach,
    /// or the server itself failed. The same request may be taken when it is sent again later; one that a rule
    /// refused never is.
    bool passing = false;
};

/// The server's answer to the request with the same id.
struct Reply {
    quint32 id = 0;
    std::variant<Result, Refusal> outcome;
};

/// A request with the id that its reply will carry.
struct Envelope {
    quint32 id = 0;
    Request request;
};

/// The codec of messages, which frames carry. Decoding trusts no length and throws Error on anything damaged,
/// unknown or left over.
QByteArray EncodeRequest(const Envelope& envelope);
Envelope DecodeRequest(QByteArrayView message);
QByteArray EncodeReply(const Reply& reply);
Reply DecodeReply(QByteArrayView message);

/// Reads just the id of a request, where its body may be damaged; 0 when not even that can be read.
quint32 PeekRequestId(QByteArrayView message);

} // namespace pellora::wire
