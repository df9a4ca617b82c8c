#include "platform/wire/installation.h"

#include "platform/error.h"
#include "platform/files/ini_file.h"

#include <QFileInfo>

namespace pellora::wire {
namespace {

// [Server] Host, Port and Certificate; [Installation] ClientNo, Secret and Tenants (separated by commas); [Update]
// PublicKey. A line holds no line break, so the certificate is kept as the base64 of PEM without its armour lines.
constexpr auto kServer = "Server";
constexpr auto kInstallation = "Installation";
constexpr auto kUpdate = "Update";

} // namespace

bool IsClientNo(QStringView text)
{
    return text.size() == 3 && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Hello Installation::Greeting(const QString& tenant) const
{
    Hello hello;
    hello.clientNo = clientNo;
    hello.secret = secret;
    hello.tenant = tenant;
    return hello;
}

std::optional<Installation> Installation::Read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const IniFile file(path, FileAccess::OwnerOnly);
    const auto fault = [&](const QString& what) { return Error(QString("安装文件 %1 %2").arg(path, what)); };

    Installation installation;
    installation.host = file.Read(kServer, "Host");
    const int port = file.ReadInt(kServer, "Port", kDefaultPort);
    if (port <= 0 || port > 65535)
        throw fault("的端口无效");
    installation.port = quint16(port);
    installation.clientNo = file.Read(kInstallation, "ClientNo");
    installation.secret = file.Read(kInstallation, "Secret");
    installation.updateKey = file.Read(kUpdate, "PublicKey");
    installation.tenants = file.Read(kInstallation, "Tenants").split(u',', Qt::SkipEmptyParts);
    for (QString& tenant : installation.tenants)
        tenant = tenant.trimmed();

    const auto certificate = QByteArray::fromBase64Encoding(file.Read(kServer, "Certificate").toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (certificate)
        installation.certificate = QSslCertificate(*certificate, QSsl::Der);
    if (!IsClientNo(installation.clientNo))
        throw fault("的客户端编号无效");
    if (installation.secret.isEmpty())
        throw fault("缺少密钥");
    if (installation.certificate.isNull())
        throw fault("的服务器证书无效");
    return installation;
}

void Installation::Write(const QString& path) const
{
    if (!IsClientNo(clientNo))
        throw Error("客户端编号必须是三位数字");
    IniFile file(path, FileAccess::OwnerOnly);
    file.Write(kServer, "Host", host);
    file.Write(kServer, "Port", QString::number(port));
    file.Write(kServer, "Certificate", QString::fromLatin1(certificate.toDer().toBase64()));
    file.Write(kInstallation, "ClientNo", clientNo);
    file.Write(kInstallation, "Secret", secret);
    file.Write(kInstallation, "Tenants", tenants.join(u','));
    file.Write(kUpdate, "PublicKey", updateKey);
    file.Save();
}

} // namespace pellora::wire
