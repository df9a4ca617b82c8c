/*
 * Lays out a data folder and reads it back: the settings, the two signing keys and the server's
 * identity. The settings file doubles as the mark of a finished folder, so Exists looks for it
 * alone, and the methods that read the folder's contents call RequireExists first. Settings and
 * keys are read from disk again at each call.
 */
#include "server/service/server_folder.h"

#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace pellora::server {
namespace {

const QString kSettings = "server.ini";
const QString kPublicKey = "update.pub";
const QString kSecretKey = "update.key";

} // namespace

QString ServerFolder::File(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

bool ServerFolder::Exists() const
{
    return QFileInfo::exists(File(kSettings));
}

void ServerFolder::RequireExists() const
{
    if (!Exists())
        throw Error("数据目录 " + m_path + " 还没有建立：请先运行 pellora-server init --data " + m_path);
}

void ServerFolder::Create(const QString& database, const QString& prefix)
{
    // A folder left by a Create that failed before saving the settings passes this check, and
    // mkpath accepts a directory that is already there.
    if (Exists())
        throw Error("数据目录 " + m_path + " 已经建立过了");
    if (!QDir().mkpath(m_path))
        throw Error("无法建立数据目录 " + m_path);
    // Comes before the identity and keys are written, so that the folder is narrowed before it
    // holds them.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ServerIdentity::Create(m_path);
    const wire::SigningKeys keys = wire::NewSigningKeys();
    WriteFileDurably(File(kPublicKey), keys.publicKey.toLatin1());
    WriteFileDurably(File(kSecretKey), keys.secretKey.toLatin1(), FileAccess::OwnerOnly);

    // The URL may hold a password, so the settings are the owner's alone. They are written last: a folder with
    // settings is a whole one.
    IniFile settings(File(kSettings), FileAccess::OwnerOnly);
    settings.Write("Server", "Database", database);
    settings.Write("Server", "DatabasePrefix", prefix);
    settings.Save();
}

QString ServerFolder::DatabaseLocation() const
{
    RequireExists();
    const QString database = IniFile(File(kSettings)).Read("Server", "Database");
    return database.isEmpty() ? m_path : database;
}

QString ServerFolder::DatabasePrefix() const
{
    RequireExists();
    // The fallback, for settings without this entry, equals Create's default prefix; change both
    // together.
    return IniFile(File(kSettings)).Read("Server", "DatabasePrefix", "pellora_");
}

ServerIdentity ServerFolder::Identity() const
{
    RequireExists();
    return ServerIdentity::Load(m_path);
}

wire::SigningKeys ServerFolder::SigningKeys() const
{
    RequireExists();
    // Trimmed so that a line break at the end of a key file does not become part of the key.
    return {QString::fromLatin1(ReadFile(File(kPublicKey))).trimmed(),
            QString::fromLatin1(ReadFile(File(kSecretKey))).trimmed()};
}

} // namespace pellora::server
