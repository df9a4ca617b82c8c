/*
 * Makes, stores and loads the key pair and self-signed certificate by which installations know the
 * server. Generate builds both in memory as PEM, Create writes them to the data folder, and Load
 * reads them back and checks that they belong together. The certificate file decides whether a
 * folder has an identity, so Create writes it after the key. Each OpenSSL failure ends in an
 * exception, and smart pointers free the objects on the way out.
 */
#include "server/net/identity.h"

#include "platform/error.h"
#include "platform/files/file_io.h"
#include "server/net/openssl_support.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

namespace pellora::server {
namespace {

const QString kCannotGenerate = "无法生成服务器证书";

QByteArray Written(const std::function<int(BIO*)>& write)
{
    // The buffer belongs to the BIO and goes with it, so the bytes are copied into the result
    // before it is freed.
    const BioPointer bio(BIO_new(BIO_s_mem()));
    ExpectOpenSsl(bio && write(bio.get()) == 1, kCannotGenerate);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

void SetRandomSerial(X509* certificate)
{
    unsigned char random[16];
    ExpectOpenSsl(RAND_bytes(random, sizeof random) == 1, kCannotGenerate);
    // The bytes are read with the highest first, so clearing the top bit here, 0xFF to 0x7F for
    // instance, leaves a number of at most 127 bits.
    random[0] &= 0x7F; // a serial number is positive
    const std::unique_ptr<BIGNUM, OpenSslDeleter<BIGNUM, BN_free>> serial(BN_bin2bn(random, sizeof random, nullptr));
    ExpectOpenSsl(serial && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)), kCannotGenerate);
}

} // namespace

ServerIdentity ServerIdentity::Generate(const QString& commonName)
{
    const KeyPointer key(EVP_EC_gen("P-256"));
    ExpectOpenSsl(key != nullptr, kCannotGenerate);
    const X509Pointer certificate(X509_new());
    ExpectOpenSsl(certificate != nullptr, kCannotGenerate);
    X509* const x509 = certificate.get();

    SetRandomSerial(x509);
    X509_NAME* const name = X509_get_subject_name(x509);
    // OpenSSL takes 1 to 64 characters as a common name; other lengths end in the Error below. In
    // the chain that follows, the subject is filled before it is copied as the issuer, and signing
    // comes last because the signature covers the other fields.
    const QByteArray common = commonName.toUtf8();
    // A day's grace before now, for machines whose clocks run late.
    ExpectOpenSsl(X509_set_version(x509, X509_VERSION_3) &&
                      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                                 reinterpret_cast<const unsigned char*>(common.constData()), -1, -1,
                                                 0) &&
                      X509_set_issuer_name(x509, name) && X509_gmtime_adj(X509_getm_notBefore(x509), -24L * 3600) &&
                      ASN1_TIME_set_string(X509_getm_notAfter(x509), "99991231235959Z") &&
                      X509_set_pubkey(x509, key.get()) && X509_sign(x509, key.get(), EVP_sha256()) > 0,
                  kCannotGenerate);

    // No cipher is passed for the key, so its PEM text has no passphrase.
    return {
        .certificate = Written([&](BIO* bio) { return PEM_write_bio_X509(bio, x509); }),
        .privateKey = Written(
            [&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); }),
    };
}

ServerIdentity ServerIdentity::Create(const QString& folder)
{
    // Only the certificate is looked for. A folder with just a key, left by a run that broke off
    // between the two writes, can still be given an identity.
    if (QFileInfo::exists(CertificatePath(folder)))
        throw Error("服务器证书已经存在，不能替换：已登记的客户端都认定它");
    ServerIdentity identity = Generate();
    // The certificate is written last: once it is there, the identity is whole.
    WriteFileDurably(KeyPath(folder), identity.privateKey, FileAccess::OwnerOnly);
    WriteFileDurably(CertificatePath(folder), identity.certificate, FileAccess::OwnerOnly);
    return identity;
}

ServerIdentity ServerIdentity::Load(const QString& folder)
{
    if (!QFileInfo::exists(CertificatePath(folder)))
        throw Error("数据目录 " + folder + " 中没有服务器证书");
    ServerIdentity identity{ReadFile(CertificatePath(folder)), ReadFile(KeyPath(folder))};
    const X509Pointer certificate = ReadCertificate(identity.certificate);
    const KeyPointer key = ReadPrivateKey(identity.privateKey);
    // Also catches two readable files that do not match, such as one of them restored from an
    // older copy.
    ExpectOpenSsl(certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1,
                  "服务器证书或其私钥已损坏");
    return identity;
}

// Create and Load both go by these two names. With another name, a folder in use would seem to
// have no certificate, and Create would make a new one.
QString ServerIdentity::CertificatePath(const QString& folder)
{
    return QDir(folder).filePath("server-certificate.pem");
}

QString ServerIdentity::KeyPath(const QString& folder)
{
    return QDir(folder).filePath("server-key.pem");
}

} // namespace pellora::server
