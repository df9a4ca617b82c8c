#pragma once

// What the tests' till program and the test that runs it say to each other, one line at a time: the till on its
// standard output, each line flushed at once so that none is lost when it is killed, and the test on the till's
// standard input.
//
//     step K TEXT                    the K-th step of a save or an upload, as the till's files log it
//     pause K                        the till stands still at that step until the test answers "go"
//     offline                        the till started without its server
//     wait-online                    the sales of the server's down time are kept; on "go" the till connects again
//     made KEY NUMBER LINES QTY TOTAL good|bad
//                                    a sale about to be saved, with its line count, quantity and amount; a bad one
//                                    names a product that the server refuses
//     kept KEY                       the save has returned: the sale is confirmed, and must reach the server
//     notice TEXT                    what the till told the cashier
//     summary STORED WAITING ASIDE   what became of the waiting sales at the end of a run
//
// The till sells, and then it sends what waits, as the program does at its start:
//
//     till_client sell --folder DIR --catalogue FILE --day YYYY-MM-DD --seed N --tag TEXT [--pause-at K]
//                      [--pause-on TEXT]
//     till_client send --folder DIR --catalogue FILE [--pause-at K] [--pause-on TEXT]
//
// A sale run sells three sales while its server is down (one of the day before, and two of the day, the second of them
// bad), then, online, sends what waits and sells two more of the day. --pause-at stands still at the step of that
// number, --pause-on at the first step whose text holds the words.
//
// The catalogue is a JSON object: "user", "org", "warehouse", "cashier", "sellers" and "vips" (lists of keys), and
// "products" (a list of {"id", "price"}).

namespace pellora::testing::till {

inline constexpr char kStep[] = "step";
inline constexpr char kPause[] = "pause";
inline constexpr char kOffline[] = "offline";
inline constexpr char kWaitOnline[] = "wait-online";
inline constexpr char kMade[] = "made";
inline constexpr char kKept[] = "kept";
inline constexpr char kNotice[] = "notice";
inline constexpr char kSummary[] = "summary";
inline constexpr char kGo[] = "go";

inline constexpr char kGood[] = "good";
inline constexpr char kBad[] = "bad";

/// The till's exit codes besides 0.
inline constexpr int kUsage = 2;
/// A "send" run that never reached its server.
inline constexpr int kNeverOnline = 3;
/// The test went away while the till waited for it.
inline constexpr int kAbandoned = 4;

} // namespace pellora::testing::till
