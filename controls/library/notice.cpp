#include "controls/library/notice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pellora {

void ShowHintMessage(const QString& message)
{
    QMessageBox box(QMessageBox::Information, "信息", message, QMessageBox::Yes, QApplication::activeWindow());
    // The button says yes in the user's language whether or not Qt's own translation has been loaded.
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Yes);
    box.exec();
}

} // namespace pellora
