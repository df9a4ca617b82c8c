/*
 * Checks how requests and replies become bytes, and how those bytes are packed into frames for a
 * stream. Sample builders supply the messages, which are encoded, decoded and compared, then cut
 * or overwritten to see that decoding throws. The frame tests feed packed data to a reader in
 * pieces, all at once, damaged or beyond the limits. The tests pick samples by index, so the order
 * of the lists matters.
 */
#include "platform/error.h"
#include "platform/wire/frame.h"
#include "platform/wire/message.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace pellora::wire {
namespace {

// The second row has a null text and a null price, so nulls travel along with ordinary values.
Table Styles()
{
    Table styles({{"styleID"}, {"styleNo", FieldType::Text, 20}, {"price", FieldType::Money}});
    styles.AppendRow({"{1}", "衬衫-01", 199.5_money});
    styles.AppendRow({"{2}", Value(), Value()});
    return styles;
}

// An insert carries just the row after the change and a delete just the row before it, so each
// leaves the other side empty.
Delta Changes()
{
    Delta delta{.fields = Styles().Fields()};
    delta.changes.push_back({.kind = RowChange::Kind::Insert, .after = {"{3}", "裤", 10}});
    delta.changes.push_back({.kind = RowChange::Kind::Delete, .before = {"{1}", "衬衫-01", 199.5_money}});
    return delta;
}

// Ids run one ahead of the index, except the last, which is the largest 32-bit number. The samples
// also hold edge cases: an empty statement within a batch, and a download start of 5,000,000,000,
// which does not fit in 32 bits. Add new ones at the end, as tests use indexes 0, 2, 5 and 8.
std::vector<Envelope> Requests()
{
    return {
        {1, Hello{.clientNo = "007", .secret = "s3cret", .tenant = "Zero"}},
        {2, UseTenant{"Shop_1"}},
        {3, Query{"select * from TbsStyles where styleNo like '衬%'"}},
        {4, Execute{"update TbsStyles set price=1"}},
        {5, Batch{{"delete from TslOrders where slOrderID='{1}'", "", "insert into TslOrders values (1)"}}},
        {6, Apply{"TbsStyles", Changes()}},
        {7, GetVersion{}},
        {8, GetFileVersions{"qxSale.bpl,qxStock.bpl"}},
        {0xFFFFFFFF, DownLoad{.file = "TbsStyles.dat", .start = 5'000'000'000, .chunkSize = 1000}},
    };
}

// Includes an empty version text, a list of file versions with a gap in the middle, and a chunk
// with a zero byte, which would be cut short if handled as a C string. Tests use indexes 2, 5, 6
// and 7.
std::vector<Reply> Replies()
{
    return {
        {1,
         Result(Welcome{.clientNo = "007", .tenants = {"Zero", "Shop_1"}, .versions = "TbsUnits=3,1;TbsStyles=9,0"})},
        {2, Result(Versions{""})},
        {3, Result(Rows{Styles()})},
        {4, Result(Done{})},
        {5, Result(FileVersions{"3.0.0.1,,3.0.0.2"})},
        {6, Result(Chunk{.total = 2500, .bytes = QByteArray("\0\x01\xFF", 3)})},
        {7, Refusal{"列 foo 不存在"}},
        {8, Refusal{.reason = "服务器的数据库正忙", .passing = true}},
    };
}

TEST(Messages, TravelWhole)
{
    for (const Envelope& envelope : Requests()) {
        const QByteArray encoded = EncodeRequest(envelope);
        const Envelope decoded = DecodeRequest(encoded);
        EXPECT_EQ(decoded.id, envelope.id);
        EXPECT_EQ(OperationOf(decoded.request), OperationOf(envelope.request));
        // Comparing the bytes of a second encoding covers each message type without comparing
        // fields. It cannot notice a field that the encoder leaves out, so the checks after the
        // loops look at decoded values.
        EXPECT_EQ(EncodeRequest(decoded), encoded) << int(OperationOf(envelope.request));
    }
    for (const Reply& reply : Replies()) {
        const QByteArray encoded = EncodeReply(reply);
        EXPECT_EQ(EncodeReply(DecodeReply(encoded)), encoded) << reply.id;
    }

    const auto hello = std::get<Hello>(DecodeRequest(EncodeRequest(Requests()[0])).request);
    EXPECT_EQ(hello.protocol, kProtocolVersion);
    EXPECT_EQ(hello.secret, "s3cret");
    const auto apply = std::get<Apply>(DecodeRequest(EncodeRequest(Requests()[5])).request);
    ASSERT_EQ(apply.delta.changes.size(), 2u);
    EXPECT_EQ(apply.delta.changes[1].before[1], Value("衬衫-01"));
    const auto download = std::get<DownLoad>(DecodeRequest(EncodeRequest(Requests()[8])).request);
    EXPECT_EQ(download.start, 5'000'000'000);
    const auto rows = std::get<Rows>(std::get<Result>(DecodeReply(EncodeReply(Replies()[2])).outcome));
    // The column was declared as "price"; finding it in capitals shows that names are matched
    // regardless of case.
    EXPECT_EQ(rows.table.At(0, "PRICE"), Value(199.5_money));
    const auto refused = std::get<Refusal>(DecodeReply(EncodeReply(Replies()[6])).outcome);
    EXPECT_EQ(refused.reason, "列 foo 不存在");
    EXPECT_FALSE(refused.passing);
    const auto passing = std::get<Refusal>(DecodeReply(EncodeReply(Replies()[7])).outcome);
    EXPECT_EQ(passing.reason, "服务器的数据库正忙");
    EXPECT_TRUE(passing.passing);
}

TEST(Messages, ARefusalKeepsTheLayoutThatAClientOfAnyVersionReads)
{
    // A client of another version is refused at its Hello, and must still be able to read why.
    const QByteArray reason = QString("请先更新").toUtf8();
    // Id 42 in four bytes, lowest first, then a zero that marks a refusal. The length follows in
    // four bytes, here 12 for four characters of three UTF-8 bytes each, then the text, 21 bytes
    // in all.
    QByteArray expected("\x2A\0\0\0\0", 5);
    expected += char(reason.size());
    expected += QByteArray(3, '\0') + reason;
    EXPECT_EQ(EncodeReply({42, Refusal{"请先更新"}}), expected);
}

// Two operations may share a result type: Versions answers both UseTenant and GetVersion, but not
// GetFileVersions, whose versions come in a type of their own.
TEST(Messages, TellWhichResultAnswersWhichOperation)
{
    EXPECT_TRUE(Answers(Operation::Hello, Welcome{}));
    EXPECT_TRUE(Answers(Operation::UseTenant, Versions{}));
    EXPECT_TRUE(Answers(Operation::GetVersion, Versions{}));
    EXPECT_TRUE(Answers(Operation::Batch, Done{}));
    EXPECT_TRUE(Answers(Operation::DownLoad, Chunk{}));
    EXPECT_FALSE(Answers(Operation::Query, Done{}));
    EXPECT_FALSE(Answers(Operation::Execute, Rows{}));
    EXPECT_FALSE(Answers(Operation::GetFileVersions, Versions{}));
}

TEST(Messages, DamagedOnesAreRefused)
{
    // Every cut and every extra byte.
    for (const Envelope& envelope : Requests()) {
        const QByteArray encoded = EncodeRequest(envelope);
        for (qsizetype size = 0; size < encoded.size(); ++size)
            EXPECT_THROW(DecodeRequest(encoded.left(size)), Error) << size;
        EXPECT_THROW(DecodeRequest(encoded + '\0'), Error);
    }
    // As every cut must throw, a passing refusal cannot be a plain one with a flag appended:
    // cutting off the flag would leave a valid message.
    for (const Reply& reply : Replies()) {
        const QByteArray encoded = EncodeReply(reply);
        for (qsizetype size = 0; size < encoded.size(); ++size)
            EXPECT_THROW(DecodeReply(encoded.left(size)), Error) << size;
        EXPECT_THROW(DecodeReply(encoded + '\0'), Error);
    }

    // Overwrites bytes in a copy and keeps the length, so a refusal comes from the changed field
    // and not from a missing or extra byte.
    const auto with = [](QByteArray message, qsizetype at, QByteArrayView bytes) {
        return message.replace(at, bytes.size(), bytes.toByteArray());
    };
    const QByteArray query = EncodeRequest(Requests()[2]);
    const QByteArray apply = EncodeRequest(Requests()[5]);
    const QByteArray download = EncodeRequest({1, DownLoad{.file = "a", .start = 0, .chunkSize = 1}});
    const QByteArray rows = EncodeReply(Replies()[2]);
    const QByteArray chunk = EncodeReply(Replies()[5]);
    // Offset 4 is the operation and offset 5 the first field, here a text's length. The false
    // counts are huge, 2,147,483,647 bytes and 268,435,455 statements, and must be refused against
    // what the message really holds. A download ends with its eight-byte start and four-byte chunk
    // size, hence the offsets 12 and 4 from the end; all bits set makes each -1.
    const std::pair<const char*, QByteArray> requests[] = {
        {"no operation", with(query, 4, QByteArray("\0", 1))},
        {"unknown operation", with(query, 4, "\x0A")},
        {"text longer than the message", with(query, 5, "\xFF\xFF\xFF\x7F")},
        {"more statements than bytes", EncodeRequest({1, Batch{}}).chopped(4) + QByteArray("\xFF\xFF\xFF\x0F")},
        {"damaged delta", with(apply, apply.indexOf("PDP1"), "XDP1")},
        {"negative start", with(download, download.size() - 12, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF")},
        {"negative chunk size", with(download, download.size() - 4, "\xFF\xFF\xFF\xFF")},
    };
    for (const auto& [what, message] : requests)
        EXPECT_THROW(DecodeRequest(message), Error) << what;
    // The chunk's total is overwritten with 2 while it still carries three bytes.
    const std::pair<const char*, QByteArray> replies[] = {
        {"unknown kind", with(rows, 4, "\x08")},
        {"damaged rows", with(rows, 9, "XXXX")},
        {"chunk larger than its file", with(chunk, 5, QByteArray("\x02\0\0\0\0\0\0\0", 8))},
    };
    for (const auto& [what, message] : replies)
        EXPECT_THROW(DecodeReply(message), Error) << what;
    // The id can be read even when the operation is unknown, so a refusal can still name its
    // request. Two bytes are too few for an id and give 0.
    EXPECT_EQ(PeekRequestId(with(query, 4, "\x0A")), 3u);
    EXPECT_EQ(PeekRequestId("\x01\x02"), 0u);
}

TEST(Frames, ArriveInAnyPieces)
{
    const QByteArray first = QByteArray("abc").repeated(10'000);
    const QByteArray frames = PackFrame(first) + PackFrame("") + PackFrame("z");
    // The first message alone has 30,000 bytes, so this holds only if frames are compressed.
    EXPECT_LT(frames.size(), 1000);

    FrameReader reader;
    QList<QByteArray> messages;
    for (const char byte : frames) {
        reader.Append(QByteArrayView(&byte, 1));
        // An empty message is still a message: the optional holds an empty array, which ends
        // neither this loop nor the stream.
        while (const auto message = reader.Next())
            messages << *message;
    }
    EXPECT_EQ(messages, QList<QByteArray>({first, "", "z"}));
    EXPECT_FALSE(reader.InFrame());

    // All three frames in one piece: the reader must keep what follows the first for later calls.
    reader.Append(frames);
    EXPECT_EQ(reader.Next(), first);
    EXPECT_EQ(reader.Next(), "");
    EXPECT_EQ(reader.Next(), "z");
    EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST(Frames, BeyondTheLimitsOrDamagedAreRefused)
{
    const FrameLimits small{.frame = 100, .message = 1000};
    EXPECT_THROW(PackFrame(QByteArray(1001, 'x'), small), Error);
    // The message is within its own limit, but even compressed it does not fit a frame of 10
    // bytes.
    EXPECT_THROW(PackFrame(QByteArray(1000, 'x'), {.frame = 10, .message = 1000}), Error);

    // The length alone is enough to refuse a frame, before the rest is sent.
    FrameReader header(small);
    // The header announces 0x65, or 101 bytes, one more than the limit of 100.
    header.Append(QByteArray("\x65\0\0\0", 4));
    EXPECT_THROW(header.Next(), Error);

    FrameReader inflated(small);
    // Packed under the default limits, as the small ones would refuse it here; the reader must
    // catch the message that grows to 1001 bytes when unpacked.
    inflated.Append(PackFrame(QByteArray(1001, 'x')));
    EXPECT_THROW(inflated.Next(), Error);

    QByteArray damaged = PackFrame("a message");
    // The damage lies near the end, so the length stays right and the fault shows in the content.
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x55);
    FrameReader reader;
    reader.Append(damaged);
    EXPECT_THROW(reader.Next(), Error);

    FrameReader partial;
    partial.Append(PackFrame("a message").chopped(1));
    // A frame that lacks its last byte is not an error but a wait for more; InFrame() tells this
    // state from a stream that ended between frames.
    EXPECT_EQ(partial.Next(), std::nullopt);
    EXPECT_TRUE(partial.InFrame());
}

} // namespace
} // namespace pellora::wire
