#include "controls/library/notice.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace pellora {

void ShowHintMessage(const QString& message)
{
    QMessageBox box(QMessageBox::Information, "信息", message, QMessageBox::Yes, QApplication::activeWindow());
    // The button says yes in the user's language whether or not Qt's own translation has been loaded.
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Yes);
    FitTitle(box);
    box.exec();
}

void FitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    // The window manager's icon and three buttons, with their gaps, take about eight heights of the title's text.
    const QFontMetrics metrics(box.font());
    int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() / 2);
    // A strip of no height across the first row, which the box's own sizing then makes room for.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 1, grid->columnCount());
}

} // namespace pellora
