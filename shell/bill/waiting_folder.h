#pragma once

#include "shell/bill/bill_file.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace pellora {

class DataSet;
class TfrmCache;
class TfrmSplash;

/// The splash window's line while documents go to the server: the share of `total` that is sent, in percent.
QString UploadProgressText(qsizetype sent, qsizetype total);
/// A splash window over `owner`, shown with its first line, while documents go to the server.
std::unique_ptr<TfrmSplash> ShowUploadSplash(QWidget* owner, const QString& message);

/// What became of a bill's file.
enum class BillFileState {
    /// The server has stored the bill, and the file is gone.
    Stored,
    /// The server could not be reached, or could not store the bill this time: the file waits for the next show or
    /// save of a window of its code.
    Waiting,
    /// The server refused the bill: the reason has been shown, and the file set aside.
    Refused,
};

/// The folder "Cache\Update\" beside the program, where saved bills wait until the server has stored them. A file is
/// named for its bill code and the local time of its save, "SO240507143005.txt", so that the folder lists a code's
/// files in the order they were saved, and is sent as one batch: the server stores the bill whole or not at all.
///
/// A file that the server refuses is moved to "Refused\" within the folder, never deleted, and the server's reason
/// is shown through the cache's notifier. A file that the server could not store this time, though it refused
/// nothing (its database busy or out of reach), stays where it is, and the notice says that it will be sent again.
/// The folder also holds files of other kinds, under other prefixes; they are never touched here.
class WaitingFolder {
public:
    /// A bill of more than so many lines in its file shows the splash window while it is sent.
    static constexpr int kSplashLines = 80;

    /// The splash window, when one is shown, is owned by `owner`.
    explicit WaitingFolder(TfrmCache& cache, QWidget* owner = nullptr);

    /// With a trailing separator.
    QString Path() const;
    /// Where refused files are kept, with a trailing separator.
    QString RefusedPath() const;

    /// Writes the bill's file whole, creating the folder when it is missing, and returns its path. The name takes the
    /// second of `savedAt`, or the next second after the code's last waiting file, so that two saves in one second
    /// are both kept, and in order. Throws Error when the file cannot be written; then no file is left.
    QString Write(const QString& billCode, const BillFile& file,
                  const QDateTime& savedAt = QDateTime::currentDateTime());
    /// The code's waiting files, in the order they were saved.
    QStringList Waiting(const QString& billCode) const;

    /// Sends one file as one batch and deletes it once the server has stored the bill. A file that the server
    /// refuses, or that cannot be decoded, is set aside.
    BillFileState SaveToServer(const QString& path);
    /// Sends the code's waiting files in the order they were saved, so that a later save of a bill wins. Once one
    /// waits (the server cannot be reached, or could not store it this time) the rest wait too, and keep their order.
    /// Offline nothing is sent. Returns each file with what became of it. With an owner and several files, the splash
    /// window tells the share of them sent.
    std::vector<std::pair<QString, BillFileState>> SendWaiting(const QString& billCode);

private:
    BillFileState SetAside(const QString& path, const QString& reason);

    TfrmCache& m_cache;
    QWidget* m_owner;
    /// The splash window that tells how many of several files are sent, while it shows.
    TfrmSplash* m_progress = nullptr;
};

/// The save of a bill that is not stored through its data set: the header of the data set's current record has been
/// posted, and `file` made of it and of the lines. Writes the file, takes the header's pending change as the file's
/// (so that no later apply of the data set sends it again), and, when online, sends the code's waiting files.
/// Returns what became of this bill's file: the window audits at once only a bill that is Stored. Throws Error when
/// the file cannot be written; the header's change then stays.
BillFileState SaveBill(TfrmCache& cache, const QString& billCode, DataSet& header, const BillFile& file,
                       QWidget* owner = nullptr);

} // namespace pellora
