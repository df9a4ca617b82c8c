#include "runtime/modules/update.h"

#include "controls/library/system_files.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "platform/wire/signature.h"
#include "runtime/cache/cache.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <cmath>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcUpdate, "pellora.update")

/// The server hands out a file in chunks of this many bytes, and "K" on the progress line counts as many.
constexpr qint32 kChunkSize = 1000;

/// A name only: what the server offers is written into the program folder under it.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\');
}

bool AskYesNo(const QString& question)
{
    QString text = question;
    QMessageBox box(QMessageBox::Information, "信息", text.replace(u'\r', u'\n'), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

/// Whether the new process is on its way.
bool StartHostAgain()
{
    const QString program = QCoreApplication::applicationFilePath();
    if (QProcess::startDetached(program, {}, QCoreApplication::applicationDirPath()))
        return true;
    qCWarning(lcUpdate).noquote() << "无法重新启动本程序" << QDir::toNativeSeparators(program);
    return false;
}

} // namespace

QString DownLoadProgress(qint64 position, qint64 total)
{
    if (total < kChunkSize)
        return "OK。";
    // Halves round to even, as the total has always been shown.
    const auto totalK = static_cast<qint64>(std::nearbyint(double(total) / kChunkSize));
    return QString("正在下载 %Size% K/ %TotalSize% K , 请耐心等待")
        .replace("%Size%", QString::number(position / kChunkSize))
        .replace("%TotalSize%", QString::number(totalK));
}

bool TfrmCache::CheckUpdate()
{
    if (!IsOnline())
        return false;
    const WaitCursor wait;
    const std::optional<wire::Result> result = Call(wire::GetFileVersions{kPackageList});
    const auto* offered = result ? std::get_if<wire::FileVersions>(&*result) : nullptr;
    if (!offered) {
        if (result)
            Fail("服务器的回答不是文件版本");
        return false;
    }
    const QStringList names = QString(kPackageList).split(u',');
    const QStringList versions = offered->list.split(u',');
    if (versions.size() != names.size()) {
        Fail("服务器回答的文件版本数目不对");
        return false;
    }

    const Question ask = m_question ? m_question : Question(AskYesNo);
    const QString bin = FindFile(GetAppPath(), "Bin");
    QStringList updated;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // An empty version: the server does not offer the file, and the one here stays as it is.
        if (versions[i].isEmpty() || GetFileVersion(FindFile(bin, names[i])) == versions[i])
            continue;
        if (updated.isEmpty() && !ask("发现有最新的程序，是否需要更新？"))
            return false;
        updated << names[i];
        UpdateFile(names[i]);
    }
    if (updated.isEmpty())
        return false;

    if (ask("已成功更新了以下文件：\r" + updated.join(u'\r') + "\r" + "你需要重新启动本程序才可使用最新的程序")) {
        MarkToQuit();
        // This start ends either way: the files wait for the next one, which the user makes when the program could
        // not make it.
        if (m_restart)
            m_restart();
        else if (!StartHostAgain())
            Notify("无法重新启动本程序，请手工重新打开本程序");
    }
    return true;
}

void TfrmCache::UpdateFile(const QString& fileName)
{
    if (!IsPlainFileName(fileName))
        throw Error("文件名不对：" + fileName);
    if (m_progress)
        m_progress(fileName);
    const QByteArray content = DownLoadWhole(fileName, m_progress);

    // A cache file is the tenant's table as it is now, read at the table's next access.
    if (QFileInfo(fileName).suffix() == "dat") {
        WriteFileDurably(FindFile(CacheFolder(), fileName), content);
        return;
    }
    // Program code runs only when it is the server's own: it is signed when it is published.
    const QByteArray signature = DownLoadWhole(fileName + ".sig", {});
    if (!m_installation || !wire::Verify(content, QString::fromLatin1(signature), m_installation->updateKey))
        throw Error(QString("文件 %1 的签名不对，没有更新").arg(fileName));
    const QString updates = FindFile(FindFile(GetAppPath(), "Bin"), "Update");
    WriteFileDurably(FindFile(updates, fileName + ".sig"), signature);
    WriteFileDurably(FindFile(updates, fileName), content);
}

QByteArray TfrmCache::DownLoadWhole(const QString& fileName, const Progress& progress)
{
    QByteArray content;
    qint64 total = 0;
    qint64 position = 0;
    do {
        const std::optional<wire::Result> result = Call(wire::DownLoad{fileName, position, kChunkSize});
        const auto* chunk = result ? std::get_if<wire::Chunk>(&*result) : nullptr;
        if (!chunk)
            throw Error(QString("下载文件 %1 失败：%2").arg(fileName, result ? "服务器的回答不是文件" : m_lastError));
        if (position == 0)
            total = chunk->total;
        if (chunk->total != total || total < 0 || chunk->bytes.size() > kChunkSize)
            throw Error(QString("下载文件 %1 失败：文件在下载时变了").arg(fileName));
        content += chunk->bytes;
        position += kChunkSize;
        if (progress)
            progress(DownLoadProgress(position, total));
    } while (position < total);
    if (content.size() != total)
        throw Error(QString("下载文件 %1 失败：文件不完整").arg(fileName));
    return content;
}

} // namespace pellora
