// The wire protocol as a server and a client read it: frames arriving in pieces, and the messages they carry decoded
// as requests and as replies. What decodes must encode to a message that decodes to the same, and a frame must give
// back the message it was packed from.

#include "platform/wire/frame.h"
#include "fuzz/fuzz_input.h"
#include "platform/error.h"
#include "platform/wire/message.h"

namespace pellora::fuzz {
namespace {

void CheckRequest(QByteArrayView message)
{
    wire::Envelope envelope;
    try {
        envelope = wire::DecodeRequest(message);
    } catch (const Error&) {
        return;
    }
    Require(wire::PeekRequestId(message) == envelope.id, "a request's id is read alike whole and peeked");
    // Texts that are no UTF-8 come back repaired, so the first encoding may differ from the input; the second may not.
    QByteArray once;
    try {
        once = wire::EncodeRequest(envelope);
    } catch (const Error&) {
        // Changes to apply are checked against their fields as they are encoded, as a data set checks a value when
        // it is set, and a request may carry values that no data set would have given: the server's writer refuses
        // them in its turn.
        Require(std::holds_alternative<wire::Apply>(envelope.request), "only changes may fail to encode");
        return;
    }
    const QByteArray twice = wire::EncodeRequest(wire::DecodeRequest(once));
    Require(once == twice, "a decoded request encodes back to itself");
}

void CheckReply(QByteArrayView message)
{
    wire::Reply reply;
    try {
        reply = wire::DecodeReply(message);
    } catch (const Error&) {
        return;
    }
    const QByteArray once = wire::EncodeReply(reply);
    const QByteArray twice = wire::EncodeReply(wire::DecodeReply(once));
    Require(once == twice, "a decoded reply encodes back to itself");
}

void CheckFramed(QByteArrayView message)
{
    wire::FrameReader reader;
    reader.Append(wire::PackFrame(message));
    const std::optional<QByteArray> unpacked = reader.Next();
    Require(unpacked && *unpacked == message && !reader.InFrame(), "a frame gives back the message it was packed from");
}

/// The stream as a server reads it: the first frame under the limits of a greeting, the rest under those of requests,
/// the bytes arriving in pieces of growing size.
void ReadStream(QByteArrayView stream)
{
    wire::FrameReader reader(wire::kGreetingLimits);
    bool greeted = false;
    qsizetype piece = 1;
    try {
        for (qsizetype at = 0; at < stream.size(); at += piece, ++piece) {
            reader.Append(stream.sliced(at, std::min(piece, stream.size() - at)));
            while (const std::optional<QByteArray> message = reader.Next()) {
                CheckRequest(*message);
                CheckReply(*message);
                if (!std::exchange(greeted, true))
                    reader.SetLimits(wire::kRequestLimits);
            }
        }
    } catch (const Error&) {
        // A damaged or oversized frame: the connection is dropped, and nothing after it is read.
    }
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora::fuzz;
    const QByteArrayView input = Bytes(data, size);
    CheckRequest(input);
    CheckReply(input);
    CheckFramed(input);
    ReadStream(input);
    return 0;
}
