/*
 * Gives the operator's commands a shared frame. A command's body runs inside a wrapper that turns
 * exceptions into a reason on standard error and an exit code, so the helpers here report failure
 * by throwing and return no status.
 */
#include "server/admin/common.h"

#include "platform/error.h"

#include <sodium.h>

#include <cstdio>
#include <exception>

namespace pellora::server::admin {

int RunCommand(const std::function<void()>& body)
{
    // Either catch falls through to the 1 at the end; only a body that returns normally yields 0.
    try {
        body();
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "pellora-server: %s\n", qUtf8Printable(error.Message()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pellora-server: %s\n", error.what());
    }
    return 1;
}

void Say(const QString& line)
{
    std::fputs(qUtf8Printable(line + '\n'), stdout);
    // Standard output to a pipe is held back in blocks, so a program waiting for an answer line
    // would otherwise stall.
    std::fflush(stdout);
}

std::unique_ptr<TenantStore> OpenStore(const ServerFolder& folder)
{
    return Product::Get().OpenStore(folder);
}

QString ExistingTenant(TenantStore& store, const QString& tenant)
{
    const std::optional<QString> found = store.Find(tenant);
    if (!found)
        throw Error("没有公司 " + tenant);
    return *found;
}

NewPassword::NewPassword(QString whose) : m_whose(std::move(whose))
{
    const QByteArray given = qgetenv("PELLORA_PASSWORD");
    if (!given.isEmpty()) {
        m_text = QString::fromUtf8(given);
        return;
    }

    // Letters and digits that cannot be mistaken for each other when read aloud or copied by hand.
    static const char kAlphabet[] = "abcdefghjkmnpqrstuvwxyzACDEFGHJKLMNPQRSTUVWXYZ23456789";
    if (sodium_init() < 0)
        throw Error("随机数发生器无法启动");
    // sizeof counts the closing NUL; less 1, the 54 characters are drawn by indexes 0 to 53.
    for (int i = 0; i < 16; ++i)
        m_text += QChar(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    m_generated = true;
}

void NewPassword::Announce() const
{
    if (m_generated)
        Say(m_whose + " 的密码是 " + m_text + "（只显示这一次）");
}

} // namespace pellora::server::admin
