#include "shell/start/start_windows.h"

#include "runtime/login/login.h"

namespace pellora {

std::unique_ptr<TfrmSplash> ShowSplash(QWidget* owner, const QString& message)
{
    auto splash = std::make_unique<TfrmSplash>(owner);
    splash->FormCreate();
    // The message is there when the window is first drawn.
    if (!message.isEmpty())
        splash->SetMsg(message);
    splash->show();
    return splash;
}

bool LoginModal(TfrmCache& cache, QWidget* owner)
{
    TfrmLogin login(owner);
    login.FormCreate();
    login.SetCache(&cache);
    login.exec();
    return login.ResultOK();
}

} // namespace pellora
