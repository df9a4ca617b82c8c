#include "shell/bill/waiting_folder.h"

#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "runtime/cache/cache.h"
#include "runtime/login/splash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcBillFile, "pellora.bill.file")

/// The twelve digits of a file's time of saving.
constexpr const char* kStamp = "yyMMddHHmmss";
constexpr int kStampDigits = 12;
constexpr const char* kExtension = ".txt";

/// A bill code names files: letters and digits only.
void RequireBillCode(const QString& billCode)
{
    static const QRegularExpression kCode(R"(\A[A-Za-z0-9]+\z)");
    if (!kCode.match(billCode).hasMatch())
        throw Error(QString("“%1”不是有效的单据代码").arg(billCode));
}

/// The digits of the time in a name of the code's files, or empty when the name is not one of them.
QString StampOf(const QString& billCode, const QString& fileName)
{
    if (fileName.size() != billCode.size() + kStampDigits + int(qstrlen(kExtension)) ||
        !fileName.startsWith(billCode, Qt::CaseInsensitive) || !fileName.endsWith(kExtension, Qt::CaseInsensitive))
        return {};
    const QString stamp = fileName.mid(billCode.size(), kStampDigits);
    return std::ranges::all_of(stamp, [](QChar c) { return c >= u'0' && c <= u'9'; }) ? stamp : QString();
}

QDateTime TimeOf(const QString& stamp)
{
    // Two digits of the year are this century's.
    return QDateTime::fromString("20" + stamp, "yyyyMMddHHmmss");
}

} // namespace

QString UploadProgressText(qsizetype sent, qsizetype total)
{
    return QString("正在向服务器上传数据，已完成[ %Percent%% ]")
        .replace("%Percent%", QString::number(total > 0 ? sent * 100 / total : 100));
}

std::unique_ptr<TfrmSplash> ShowUploadSplash(QWidget* owner, const QString& message)
{
    auto splash = std::make_unique<TfrmSplash>(owner);
    splash->FormCreate();
    splash->SetMsg(message);
    splash->show();
    return splash;
}

WaitingFolder::WaitingFolder(TfrmCache& cache, QWidget* owner) : m_cache(cache), m_owner(owner) {}

QString WaitingFolder::Path() const
{
    return FindFile(FindFile(m_cache.GetAppPath(), "Cache"), "Update") + QDir::separator();
}

QString WaitingFolder::RefusedPath() const
{
    return Path() + "Refused" + QDir::separator();
}

QString WaitingFolder::Write(const QString& billCode, const BillFile& file, const QDateTime& savedAt)
{
    RequireBillCode(billCode);
    QDateTime at = savedAt.addMSecs(-savedAt.time().msec());
    const QStringList waiting = Waiting(billCode);
    if (!waiting.isEmpty()) {
        const QDateTime last = TimeOf(StampOf(billCode, QFileInfo(waiting.last()).fileName()));
        if (last.isValid() && at <= last)
            at = last.addSecs(1);
    }
    // Another program of the installation may take a name between the look and the write: the write never replaces.
    const QByteArray content = EncodeBillFile(file);
    while (true) {
        QString path = FindFile(Path(), billCode + at.toString(kStamp) + kExtension);
        if (!QFileInfo::exists(path) && WriteNewFileDurably(path, content))
            return path;
        at = at.addSecs(1);
    }
}

QStringList WaitingFolder::Waiting(const QString& billCode) const
{
    std::vector<std::pair<QString, QString>> found;
    const QDir folder(Path());
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (const QString stamp = StampOf(billCode, name); !stamp.isEmpty())
            found.emplace_back(stamp, folder.filePath(name));
    }
    std::ranges::sort(found);
    QStringList paths;
    for (const auto& [stamp, path] : found)
        paths << path;
    return paths;
}

BillFileState WaitingFolder::SaveToServer(const QString& path)
{
    const WaitCursor wait;
    QByteArray bytes;
    try {
        bytes = ReadFile(path);
    } catch (const Error& error) {
        // The disk, not the bill, is at fault: the file waits for the next attempt.
        m_cache.Notify(error.Message());
        return BillFileState::Waiting;
    }
    QStringList statements;
    qsizetype fileLines = 0;
    try {
        const BillFile file = DecodeBillFile(bytes);
        statements = BillStatements(file);
        // The table, key field, key, header fields and values, lines table and line fields come before the lines.
        fileLines = 7 + file.lines.size();
    } catch (const Error& error) {
        return SetAside(path, error.Message());
    }
    if (!m_cache.IsOnline())
        return BillFileState::Waiting;

    // A large bill tells that it is being sent, on the splash window of several files when one shows.
    std::unique_ptr<TfrmSplash> splash;
    if (m_owner != nullptr && fileLines > kSplashLines) {
        const QString submitting = QStringLiteral("正在向服务器提交数据，请稍候...");
        if (m_progress != nullptr)
            m_progress->SetMsg(submitting);
        else
            splash = ShowUploadSplash(m_owner, submitting);
    }
    if (m_cache.Call(wire::Batch{statements})) {
        // A file that stays behind is only sent again, and stores the same bill once more in place of itself.
        if (!QFile::remove(path))
            qCWarning(lcBillFile).noquote() << "无法删除已提交的单据文件" << path;
        return BillFileState::Stored;
    }
    // A refusal leaves the connection open; a server that cannot be reached closes it.
    if (!m_cache.IsOnline())
        return BillFileState::Waiting;
    if (m_cache.LastErrorIsPassing()) {
        m_cache.Notify(QString("服务器这次没有保存单据文件 %1：%2\n文件仍在等待，稍后会再次发送")
                           .arg(QFileInfo(path).fileName(), m_cache.LastError()));
        return BillFileState::Waiting;
    }
    return SetAside(path, m_cache.LastError());
}

std::vector<std::pair<QString, BillFileState>> WaitingFolder::SendWaiting(const QString& billCode)
{
    std::vector<std::pair<QString, BillFileState>> sent;
    const QStringList waiting = Waiting(billCode);
    std::unique_ptr<TfrmSplash> progress;
    if (m_owner != nullptr && waiting.size() > 1 && m_cache.IsOnline())
        progress = ShowUploadSplash(m_owner, UploadProgressText(0, waiting.size()));
    const QScopedValueRollback shown(m_progress, progress.get());
    // A file sent after one that waits could be overtaken by it later, and a bill's earlier save would win.
    bool held = false;
    for (const QString& path : waiting) {
        const bool sending = !held && m_cache.IsOnline();
        sent.emplace_back(path, sending ? SaveToServer(path) : BillFileState::Waiting);
        if (sent.back().second == BillFileState::Waiting)
            held = true;
        if (progress && sending)
            progress->SetMsg(UploadProgressText(qsizetype(sent.size()), waiting.size()));
    }
    return sent;
}

BillFileState WaitingFolder::SetAside(const QString& path, const QString& reason)
{
    const QFileInfo file(path);
    QString target = RefusedPath() + file.fileName();
    for (int copy = 1; QFileInfo::exists(target); ++copy)
        target = RefusedPath() + file.completeBaseName() + QString("-%1.").arg(copy) + file.suffix();
    if (QDir().mkpath(RefusedPath()) && QFile::rename(path, target)) {
        m_cache.Notify(QString("服务器没有接受单据文件 %1：%2\n文件已移至 %3").arg(file.fileName(), reason, target));
    } else {
        m_cache.Notify(QString("服务器没有接受单据文件 %1：%2\n文件无法移出等待目录，仍留在 %3")
                           .arg(file.fileName(), reason, path));
    }
    return BillFileState::Refused;
}

BillFileState SaveBill(TfrmCache& cache, const QString& billCode, DataSet& header, const BillFile& file, QWidget* owner)
{
    WaitingFolder folder(cache, owner);
    const QString saved = QFileInfo(folder.Write(billCode, file)).fileName();
    header.MergeChangeLog();
    BillFileState state = BillFileState::Waiting;
    for (const auto& [path, outcome] : folder.SendWaiting(billCode)) {
        if (QFileInfo(path).fileName() == saved)
            state = outcome;
    }
    return state;
}

} // namespace pellora
