#include "server/admin/commands.h"
#include "server/admin/common.h"

#include "platform/values/timestamp.h"

#include <QMutex>

#include <csignal>
#include <cstdio>

namespace pellora::server::admin {
namespace {

/// One line of the log on the standard error, with its moment, whichever connection's thread it comes from.
void Log(const QString& line)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    std::fprintf(stderr, "%s %s\n", qUtf8Printable(Timestamp::Now().Text()), qUtf8Printable(line));
    std::fflush(stderr);
}

} // namespace

int Serve(const ServeOptions& options)
{
    return RunCommand([&] {
        // The signals that stop the server are taken by this thread alone, in sigwait(), and by no connection's.
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

        const ServerFolder folder(options.data);
        std::unique_ptr<TenantStore> store = OpenStore(folder);
        const Product& product = Product::Get();
        TenantService service(*store, product.Schemas(), product.GetProcedures());

        const QHostAddress address(options.listen);
        if (address.isNull())
            throw Error("监听地址不对：" + options.listen);
        Listener listener(service,
                          {.address = address, .port = options.port, .identity = folder.Identity(), .log = Log});
        Log(QString("正在 %1 端口 %2 上服务").arg(options.listen).arg(listener.Port()));

        int signal = 0;
        sigwait(&stopping, &signal);
        Log("正在停止");
        listener.Stop();
    });
}

} // namespace pellora::server::admin
