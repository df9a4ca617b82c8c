// The host program. It puts the program files that a verified update left waiting in place, then loads the shell and
// hands over to it. It links no package of its own, so that the packages that run are those now in "Bin".

#include "host/install_updates.h"
#include "platform/files/file_io.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString appPath = QCoreApplication::applicationDirPath() + '/';
    pellora::InstallUpdates(appPath);

    QLibrary shell(pellora::FindFile(pellora::FindFile(appPath, "Bin"), "qxRTL30.bpl"));
    using Entry = void (*)();
    const auto start = shell.load() ? reinterpret_cast<Entry>(shell.resolve("ApplicationStart")) : nullptr;
    if (!start) {
        QMessageBox::critical(nullptr, "错误", "无法启动本系统：" + QDir::toNativeSeparators(shell.errorString()));
        return 1;
    }
    start();
    return 0;
}
