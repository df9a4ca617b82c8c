#pragma once

#include "controls/editors/inplace_edit.h"
#include "platform/data/data_set.h"
#include "tests/controls/editors/pictures.h"
#include "tests/controls/grid/grid_fixture.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace pellora::testing {

/// Rows of text fields, all named in `fields`, one list of values per row.
inline DataSet Rows(const QStringList& fields, const QList<QStringList>& rows)
{
    QList<Field> described;
    for (const QString& name : fields)
        described << Field{name};
    Table table(described);
    for (const QStringList& row : rows) {
        std::vector<Value> values;
        for (const QString& value : row)
            values.emplace_back(value);
        table.AppendRow(values);
    }
    return DataSet(table);
}

/// A shown window with a grid and an edit box, in which pop-up editors are opened and driven by keys and the mouse.
class EditorFixture : public GridFixture {
protected:
    EditorFixture()
    {
        edit = new QLineEdit(&window);
        edit->setObjectName("edtField");
        window.layout()->addWidget(edit);
        grid->Events().AfterSetData = [this](QObject& editor) { notified << &editor; };
    }

    /// The editor of that kind that is open in the window now; null when none is.
    template <typename Editor>
    Editor* Open() const
    {
        for (Editor* editor : window.findChildren<Editor*>()) {
            if (!editor->Released() && editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    /// Frees the editors that have ended, as the event loop would.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    /// After a notice or a question has closed, the window becomes active again, as the desktop makes it.
    void Reactivate()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    /// The control that keys go to.
    QWidget* Focused()
    {
        if (!QApplication::focusWidget())
            Reactivate();
        return QApplication::focusWidget();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClick(Focused(), key, modifiers);
    }
    void TypeKeys(const QString& text)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClicks(Focused(), text);
    }
    /// What an input method commits, such as the Chinese words of a pinyin input.
    void Compose(const QString& preedit, const QString& committed)
    {
        ASSERT_NE(Focused(), nullptr);
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(Focused(), &composing);
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QApplication::sendEvent(Focused(), &commit);
    }

    /// A double-click as the user gives it: the first click, then the second.
    static void DoubleClick(QWidget* target, QPoint at)
    {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    }

    /// Opens the pop-up of the grid's current cell with its button.
    void ClickPopupButton()
    {
        ASSERT_TRUE(grid->PopupButton()->isVisible());
        QTest::mouseClick(grid->PopupButton(), Qt::LeftButton);
    }

    QLineEdit* edit = nullptr;
    /// The editors that told the grid's AfterSetData, in order.
    QList<QObject*> notified;
};

} // namespace pellora::testing
