#include "runtime/cache/cache.h"

#include "platform/files/file_io.h"

#include <QDir>
#include <QLoggingCategory>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcModules, "pellora.modules")

} // namespace

void TfrmCache::LoadModule()
{
    const QDir folder(FindFile(GetAppPath(), "Bin"), "*.bpl", QDir::NoSort, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : folder.entryList()) {
        // The host program has loaded the shell, and the shell the framework packages that it needs.
        if (name.compare("qxRTL30.bpl", Qt::CaseInsensitive) == 0)
            continue;
        // Loading a module runs its initialisation, which registers its windows by name.
        auto module = std::make_unique<QLibrary>(folder.filePath(name));
        if (!module->load()) {
            // The loader's reason is for whoever looks after the installation; the user learns which module is
            // missing.
            qCWarning(lcModules).noquote() << QString("无法加载模块 %1").arg(name) << module->errorString();
            m_notify(QString("无法加载模块 %1").arg(name));
            continue;
        }
        m_modules.push_back(std::move(module));
    }
}

void TfrmCache::UnLoadModule()
{
    // A package that another one still needs stays in memory until that one goes.
    for (const std::unique_ptr<QLibrary>& module : m_modules)
        module->unload();
    m_modules.clear();
}

} // namespace pellora
