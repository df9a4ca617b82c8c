#pragma once

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "platform/error.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pellora::testing {

/// A shown window holding one grid, with the errors and notices that its actions raise caught for the test.
class GridFixture : public ::testing::Test {
protected:
    GridFixture()
    {
        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new TqxGrid(&window);
        layout->addWidget(grid);
        previousReporter = SetErrorReporter([this](const std::exception& error) {
            const auto* shown = dynamic_cast<const Error*>(&error);
            errors << (shown ? shown->Message() : QString::fromUtf8(error.what()));
        });
        // Notices are modal boxes: they are read and closed as a user would.
        QObject::connect(&noticeCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                notices << box->text();
                box->accept();
            }
        });
        noticeCloser.start(5);
    }

    ~GridFixture() override { SetErrorReporter(previousReporter); }

    void Show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    /// Columns 1 to `count` - 1 after the row-number column, each 60 wide and titled C1, C2 ...
    void AddColumns(int count)
    {
        grid->SetColCount(count);
        grid->GetColumns(0)->SetRowNo(true);
        grid->GetColumns(0)->SetTitle("序号");
        for (int col = 1; col < count; ++col) {
            grid->GetColumns(col)->SetWidth(60);
            grid->GetColumns(col)->SetTitle(QString("C%1").arg(col));
        }
    }

    QPoint CellCentre(int col, int row) const
    {
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }

    void Click(int col, int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(col, row)); }

    /// Types into the edit box as the keyboard does.
    void Type(const QString& text) { QTest::keyClicks(grid->EditBox(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = grid->EditBox()->isVisible() ? static_cast<QWidget*>(grid->EditBox()) : grid;
        QTest::keyClick(target, key, modifiers);
    }

    /// Runs `answer` on the next modal dialog of the given kind, once it is shown.
    template <typename Dialog>
    void WhenShown(std::function<void(Dialog&)> answer)
    {
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
            }
        });
        poll->start(5);
    }

    QWidget window;
    TqxGrid* grid = nullptr;
    QStringList errors;
    QStringList notices;

private:
    ErrorReporter previousReporter;
    QTimer noticeCloser;
};

} // namespace pellora::testing
