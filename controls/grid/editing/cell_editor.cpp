#include "controls/grid/editing/cell_editor.h"

#include "controls/grid/editing/key_filter.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/date_time_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace pellora {

QAction* PasteItem(const QMenu& menu)
{
    const QString shortcut = '\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions())
        if (action->objectName() == u"edit-paste" || (!action->isSeparator() && action->text().endsWith(shortcut)))
            return action;
    return nullptr;
}

namespace {

/// Copy, Backspace, Enter, paste, cut and Escape pass every filter.
bool IsEditingCharacter(QChar key)
{
    switch (key.unicode()) {
    case 3:
    case 8:
    case 13:
    case 22:
    case 24:
    case 27:
        return true;
    default:
        return false;
    }
}

} // namespace

CellEditor::CellEditor(TqxGrid& grid) : QLineEdit(grid.viewport()), m_grid(grid)
{
    setFrame(false);
    setObjectName("InplaceEdit");
    hide();
}

QChar CellEditor::Filtered(QChar key)
{
    const TqxColumn* column = m_grid.GetColumns(m_grid.EditCol());
    if (column && !IsEditingCharacter(key)) {
        switch (const KeyRule rule = KeyRuleOf(*column)) {
        case KeyRule::Date:
        case KeyRule::Time:
        case KeyRule::DateTime: {
            const auto kind = rule == KeyRule::Date   ? DateTimeKind::Date
                              : rule == KeyRule::Time ? DateTimeKind::Time
                                                      : DateTimeKind::DateTime;
            // Dates and times are typed at the end, where the filter can guide them.
            end(false);
            SetDateTime(kind, *this, key);
            break;
        }
        default:
            if (!AcceptsKey(rule, text(), key))
                key = QChar();
        }
    }
    if (m_grid.Events().OnCellKeyPress)
        m_grid.Events().OnCellKeyPress(*this, key);
    return key;
}

void CellEditor::TypeCharacter(QChar key)
{
    if (isReadOnly())
        return;
    const QChar accepted = Filtered(key);
    if (accepted.isNull())
        return;
    const TqxColumn* column = m_grid.GetColumns(m_grid.EditCol());
    const KeyRule rule = column ? KeyRuleOf(*column) : KeyRule::Free;
    if (rule == KeyRule::Digits && !IsEditingCharacter(accepted)) {
        // A ledger digit holds one digit: the one typed replaces it.
        if (HoldsNumber(rule, QString(accepted), false))
            setText(QString(accepted));
        return;
    }
    // A number is taken only while it stays one that its cell can hold.
    QString typed = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    typed.replace(start, hasSelectedText() ? selectedText().size() : 0, QString(accepted));
    if (IsEditingCharacter(accepted) || HoldsNumber(rule, typed, true))
        insert(QString(accepted));
}

void CellEditor::PasteText(const QString& pasted)
{
    const TqxColumn* column = m_grid.GetColumns(m_grid.EditCol());
    if (isReadOnly() || !column)
        return;
    const KeyRule rule = KeyRuleOf(*column);
    if (rule == KeyRule::Free) {
        insert(pasted);
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    if (const std::optional<QString> number = PastedNumber(rule, text(), start, length, pasted.trimmed()))
        setText(*number);
}

void CellEditor::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    Guarded([&] { m_grid.EditorKeyDown(event, handled); });
    if (handled)
        return;
    if (event->matches(QKeySequence::Paste)) {
        Guarded([&] { PasteText(QApplication::clipboard()->text()); });
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Guarded([&] {
        const QChar key = typed[0];
        if (IsEditingCharacter(key) || !key.isPrint()) {
            QChar passed = key;
            if (m_grid.Events().OnCellKeyPress)
                m_grid.Events().OnCellKeyPress(*this, passed);
            if (!passed.isNull())
                QLineEdit::keyPressEvent(event);
            return;
        }
        TypeCharacter(key);
    });
}

void CellEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A pop-up editor of the cell, or another window, takes the focus only for a while: the cell is still being
    // edited. Any other focus that goes elsewhere than into the grid leaves the cell, as Tab does to the next field.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible())
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now != nullptr && (now == &m_grid || m_grid.isAncestorOf(now)))
        return;
    Guarded([&] { m_grid.ApplyEditText(); });
}

void CellEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // What an input method composes is typed character by character, through the same filters as the keyboard.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    Guarded([&] {
        for (const QChar key : committed)
            TypeCharacter(key);
    });
}

void CellEditor::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = PasteItem(*menu)) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { Guarded([&] { PasteText(QApplication::clipboard()->text()); }); });
    }
    m_grid.AddGridActions(*menu);
    menu->exec(event->globalPos());
}

void CellEditor::mousePressEvent(QMouseEvent* event)
{
    // Where a middle click pastes the selection, it does so on its release, through the column's rules too.
    if (event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mousePressEvent(event);
}

void CellEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    if (QApplication::clipboard()->supportsSelection())
        Guarded([&] { PasteText(QApplication::clipboard()->text(QClipboard::Selection)); });
}

void CellEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Guarded([&] { m_grid.ToggleCheck(); });
}

} // namespace pellora
