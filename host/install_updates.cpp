/*
 * Reads the installation's key first and gives up with an empty list when that fails, since no
 * signature could then be checked. The waiting files are then taken singly in name order, each
 * read, verified, written and only then removed. An error in one file's turn is logged and the
 * loop goes on to the next.
 */
#include "host/install_updates.h"

#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "platform/wire/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcHost, "pellora.host")

} // namespace

QStringList InstallUpdates(const QString& appPath)
{
    std::optional<wire::Installation> installation;
    try {
        installation = wire::Installation::Read(FindFile(appPath, "Installation.ini"));
    } catch (const Error& error) {
        qCWarning(lcHost).noquote() << error.Message();
    }
    if (!installation)
        return {};

    const QString bin = FindFile(appPath, "Bin");
    const QDir updates(FindFile(bin, "Update"), {}, QDir::Name, QDir::Files);
    QStringList installed;
    for (const QString& name : updates.entryList()) {
        if (name.endsWith(".sig", Qt::CaseInsensitive))
            continue;
        const QString file = updates.filePath(name);
        const QString signatureFile = FindFile(updates.path(), name + ".sig");
        try {
            // What is checked is what is put in place: the file is read once.
            const QByteArray content = ReadFile(file);
            // A missing signature becomes an empty text, so it takes the same way through Verify
            // as a wrong one.
            const QString signature =
                QFileInfo::exists(signatureFile) ? QString::fromLatin1(ReadFile(signatureFile)) : QString();
            if (!wire::Verify(content, signature, installation->updateKey)) {
                qCWarning(lcHost).noquote() << QString("文件 %1 的签名不对，没有更新").arg(name);
                continue;
            }
            // The waiting copy goes only after this write: if it throws, file and signature remain
            // for the next start.
            WriteFileDurably(FindFile(bin, name), content);
            QFile::remove(file);
            QFile::remove(signatureFile);
            installed << name;
        } catch (const Error& error) {
            qCWarning(lcHost).noquote() << error.Message();
        }
    }
    return installed;
}

} // namespace pellora
