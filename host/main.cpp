// The host program. It puts the program files that a verified update left waiting in place, then loads the shell and
// hands over to it. It links no package of its own, so that the packages that run are those now in "Bin".

#include "host/install_updates.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace {

Q_LOGGING_CATEGORY(lcHost, "pellora.host")

/// The program's folder, with a trailing separator, before there is an application object to ask.
QString ProgramFolder(const char* argv0)
{
    const QFileInfo self("/proc/self/exe");
    const QString program =
        self.exists() ? self.canonicalFilePath() : QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
    return QFileInfo(program).path() + '/';
}

/// The input method that the user chose in the main window. The application takes its input method as it is made,
/// so the choice is handed over before that.
void UseChosenInputMethod(const QString& appPath)
{
    const QString imeName = pellora::IniFile(pellora::FindFile(appPath, "Client.ini")).Read("Main", "ImeName");
    if (!imeName.isEmpty())
        qputenv("QT_IM_MODULE", imeName.toLocal8Bit());
}

void ShowFailure(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, "错误", message, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("确定");
    box.exec();
}

} // namespace

int main(int argc, char** argv)
{
    UseChosenInputMethod(ProgramFolder(argc > 0 ? argv[0] : ""));
    QApplication application(argc, argv);
    const QString appPath = QCoreApplication::applicationDirPath() + '/';
    pellora::InstallUpdates(appPath);

    const QString shellFile = pellora::FindFile(pellora::FindFile(appPath, "Bin"), "qxRTL30.bpl");
    QLibrary shell(shellFile);
    using Entry = void (*)();
    const auto start = shell.load() ? reinterpret_cast<Entry>(shell.resolve("ApplicationStart")) : nullptr;
    if (!start) {
        // The loader's reason is in English and for whoever looks after the installation: it goes to the log.
        qCCritical(lcHost).noquote() << shell.errorString();
        ShowFailure("无法启动本系统：无法载入程序文件 " + QDir::toNativeSeparators(shellFile));
        return 1;
    }
    start();
    return 0;
}
