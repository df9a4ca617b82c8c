#pragma once

#include <QLineEdit>

class QAction;
class QMenu;

namespace pellora {

/// The paste item of an edit box's own context menu. Not every Qt names it, but each shows its shortcut after a tab.
QAction* PasteItem(const QMenu& menu);

class TqxGrid;

/// The grid's one edit box, which stands on the current cell. It filters what is typed, pasted or composed by an input
/// method by the rules of the cell's column, and passes the grid's keys to it.
class CellEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit CellEditor(TqxGrid& grid);

    /// Takes one character as if it had been typed: the column's filter, then the owner's, then into the text.
    void TypeCharacter(QChar key);
    /// Puts text from the clipboard into the box as the column allows; other text leaves the box as it was.
    void PasteText(const QString& pasted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    /// Leaving the grid leaves the cell: what was typed reaches it, a lookup cell's code as its record's key.
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// The column's filter and the owner's say on a typed character; a null character is refused.
    QChar Filtered(QChar key);

    TqxGrid& m_grid;
};

} // namespace pellora
