#include "shell/start/start_up.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "platform/files/file_io.h"
#include "runtime/cache/cache.h"
#include "runtime/images/pictures.h"
#include "shell/main/main_window.h"
#include "shell/start/start_windows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pellora {
namespace {

/// How often a start tries to reach the server before it goes on offline.
constexpr int kConnectionTries = 6;

/// Configuration, users and rights are always taken whole from a server that answers.
const char* const kAlwaysFresh[] = {"TssConfiguration.dat", "TscUsers.dat", "TscRolePermissions.dat"};

/// The cache files of configuration, users and rights, set aside while a refresh takes them afresh. A server that goes
/// away during the refresh must not leave the next offline start without anybody who can log in at the till: the
/// copies stay beside the files until the refresh has brought every table, and stand in for those it did not bring.
class FreshTables {
public:
    explicit FreshTables(const QString& cacheFolder) : m_folder(cacheFolder) {}

    /// Moves the files aside, so that the refresh loads those tables whole. A copy that a start cut off during its
    /// refresh left aside, with no file in its place, is the last good one and stays.
    void SetAside() const
    {
        for (const char* name : kAlwaysFresh) {
            const QString file = FindFile(m_folder, name);
            if (!QFileInfo::exists(file))
                continue;
            const QString copy = Copy(name);
            QFile::remove(copy);
            QFile::rename(file, copy);
        }
    }
    /// Puts back each copy whose table has no file: one that the refresh did not bring.
    void PutBack() const
    {
        for (const char* name : kAlwaysFresh) {
            const QString copy = Copy(name);
            if (!QFileInfo::exists(copy))
                continue;
            const QString file = FindFile(m_folder, name);
            if (QFileInfo::exists(file))
                QFile::remove(copy);
            else
                QFile::rename(copy, file);
        }
    }
    /// Drops the copies once the refresh has brought every table.
    void Drop() const
    {
        for (const char* name : kAlwaysFresh)
            QFile::remove(Copy(name));
    }

private:
    /// Not a cache file: "*.dat" finds none, so neither a refresh nor the table cache ever reads it.
    QString Copy(const char* name) const { return FindFile(m_folder, QString::fromLatin1(name) + ".previous"); }

    QString m_folder;
};

void RunMainWindow(TfrmCache& cache)
{
    TfrmMain main;
    // The main window reads its settings beside the program as it is made, so it gets the cache object first.
    main.SetCache(&cache);
    main.FormCreate();
    main.exec();
}

/// Every error that reaches the event loop is shown by the cache object for as long as it lives.
class ErrorReporterScope {
public:
    explicit ErrorReporterScope(TfrmCache& cache)
        : m_previous(SetErrorReporter([&cache](const std::exception& error) { cache.AppError(error); }))
    {
    }
    ~ErrorReporterScope() { SetErrorReporter(m_previous); }
    ErrorReporterScope(const ErrorReporterScope&) = delete;
    ErrorReporterScope& operator=(const ErrorReporterScope&) = delete;

private:
    ErrorReporter m_previous;
};

/// The program's icon and title, its one font, and Qt's own texts in Chinese.
void SetUpApplication()
{
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setApplicationDisplayName("Morvane分销管理V3");
    QApplication::setFont(QFont("Noto Sans CJK SC", 9));
    if (qApp->findChild<QTranslator*>("qtbase_zh_CN", Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName("qtbase_zh_CN");
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

void RunStartUp(const StartUpSteps& steps)
{
    SetUpApplication();
    std::unique_ptr<TfrmSplash> splash = ShowSplash(nullptr, {});

    const auto cache = std::make_unique<TfrmCache>();
    const ErrorReporterScope reporter(*cache);
    if (steps.prepare)
        steps.prepare(*cache);
    // Downloads of the update show their progress in the splash window while it lives.
    cache->SetProgress([&splash](const QString& message) {
        if (splash)
            splash->SetMsg(message);
    });
    const TfrmCache::Progress progress = [&splash](const QString& message) { splash->SetMsg(message); };

    for (int times = 1; times <= kConnectionTries; ++times) {
        splash->SetMsg(QString("正在与服务器进行第[ %Times% ]次连接").replace("%Times%", QString::number(times)));
        if (cache->Connect(true) || cache->IsMarkedToQuit())
            break;
    }

    if (cache->IsOnline()) {
        splash->SetMsg("正在检查程序的最新版本...");
        // A download that fails is shown, and the start goes on with the program as it is.
        Guarded([&] { cache->CheckUpdate(); });
    } else if (!cache->IsMarkedToQuit()) {
        ShowHintMessage("服务器无应答，数据将缓存到本地");
    }
    if (cache->IsMarkedToQuit()) {
        cache->SetProgress({});
        return;
    }

    const FreshTables fresh(FindFile(cache->GetAppPath(), "Cache"));
    if (cache->IsOnline()) {
        fresh.SetAside();
        if (cache->UpdateCache(progress, {}, false))
            fresh.Drop();
        else
            fresh.PutBack();
    } else {
        fresh.PutBack();
    }

    splash->SetMsg("正在载入系统模快");
    cache->LoadModule();
    cache->SetProgress({});
    splash.reset();

    Guarded([&] {
        const bool loggedIn = steps.login ? steps.login(*cache) : LoginModal(*cache, nullptr);
        if (!loggedIn)
            return;
        if (steps.runMain)
            steps.runMain(*cache);
        else
            RunMainWindow(*cache);
    });
    cache->UnLoadModule();
}

} // namespace pellora

void qxSystem::ApplicationStart()
{
    pellora::Guarded([] { pellora::RunStartUp(); });
}

extern "C" void ApplicationStart()
{
    qxSystem::ApplicationStart();
}
