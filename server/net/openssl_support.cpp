/*
 * Turns PEM text into owned OpenSSL objects and OpenSSL's queued reasons into exceptions. The
 * readers report damage only as null and leave the reasons in the thread's error queue, so
 * ExpectOpenSsl has to follow before anything clears that queue.
 */
#include "server/net/openssl_support.h"

#include "platform/error.h"

#include <QStringList>

#include <openssl/err.h>
#include <openssl/pem.h>

namespace pellora::server {
namespace {

// A damaged or enciphered file is refused, never asked about on the terminal.
int NoPassword(char*, int, int, void*)
{
    return 0;
}

BioPointer ReadingBio(const QByteArray& pem)
{
    // The BIO reads straight from the array's memory without copying it, so `pem` must outlive the
    // BIO; both readers drop theirs before they return.
    return BioPointer(BIO_new_mem_buf(pem.constData(), int(pem.size())));
}

} // namespace

QString TakeOpenSslErrors()
{
    QStringList reasons;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        reasons << QString::fromUtf8(text);
    }
    return reasons.isEmpty() ? QString("unknown") : reasons.join("; ");
}

void ExpectOpenSsl(bool condition, const QString& what)
{
    // The queue is emptied only on failure; a condition that holds leaves it as it was.
    if (!condition)
        throw Error(what + "：" + TakeOpenSslErrors());
}

X509Pointer ReadCertificate(const QByteArray& pem)
{
    const BioPointer bio = ReadingBio(pem);
    return X509Pointer(bio ? PEM_read_bio_X509(bio.get(), nullptr, NoPassword, nullptr) : nullptr);
}

KeyPointer ReadPrivateKey(const QByteArray& pem)
{
    const BioPointer bio = ReadingBio(pem);
    return KeyPointer(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassword, nullptr) : nullptr);
}

} // namespace pellora::server
