#include <QApplication>
#include <QFont>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Widgets are tested without a display unless the caller gives one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setFont(QFont("Noto Sans CJK SC", 9));
    return RUN_ALL_TESTS();
}
