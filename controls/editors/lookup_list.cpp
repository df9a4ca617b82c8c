/*
 * Shows records in an inner grid, moves its current row as the user types, and writes that row's
 * values into the receiver. Popup() lays out the columns and opens the view of the records, so the
 * source, the field names and MultiSelect must be set before it. Typed keys pass from TakesKey()
 * to KeyTaken() and on to Typed(), where an input method's words arrive too; Typed() searches and
 * so moves the grid's row. DoEvent() reads the values back from that row.
 */
#include "controls/editors/lookup_list.h"

#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/collation.h"
#include "platform/text/sql_text.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace pellora {
namespace {

constexpr QSize kSize(300, 200);

void SetTextColumn(TqxColumn& column, const DataSet& rows, const QString& field, int width)
{
    column.SetFieldName(field);
    // An unset field name is not looked up; its column just has no title.
    column.SetTitle(field.isEmpty() ? QString() : rows.FieldByName(field).DisplayLabel());
    column.SetWidth(width);
    column.SetReadOnly(true);
}

} // namespace

TqxLookUpList::TqxLookUpList(QWidget* owner) : TqxInplaceEdit(owner)
{
    QToolButton* find = AddBarButton("查找(&Q)", "Search", true);
    QToolButton* edit = AddBarButton("修改(&E)", "Popup", true);
    connect(find, &QToolButton::clicked, this, &TqxLookUpList::AskAndFind);
    // The handler is looked up at the click, so the owner may set it after construction.
    connect(edit, &QToolButton::clicked, this, [this] {
        if (m_onEditClick)
            m_onEditClick(*this);
    });
    resize(kSize);
}

QString TqxLookUpList::CurrentCell(int col) const
{
    return m_grid ? m_grid->Cells(col, m_grid->Row()) : QString();
}

QString TqxLookUpList::KeyValue() const
{
    return CurrentCell(KeyCol());
}

QString TqxLookUpList::CodeValue() const
{
    return CurrentCell(CodeCol());
}

QString TqxLookUpList::DisplayValue() const
{
    return CurrentCell(NameCol());
}

void TqxLookUpList::Popup()
{
    m_grid = new TqxGrid;
    m_grid->setObjectName("LookUpGrid");
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->SetGridStyle({gsColorRow, gsTitleSort});
    // What an input method composes comes to the list, which finds the row with it.
    m_grid->setAttribute(Qt::WA_InputMethodEnabled);
    SetContent(m_grid);

    m_search = RowSearch();
    // A missing or closed source gives a closed set, and the grid then opens without records.
    m_rows = m_source && m_source->IsOpen() ? m_source->Where(m_source->FilterText()) : DataSet();
    const bool multi = MultiSelect();
    // The key column is the last: 4 columns in all, or 5 with the checks of MultiSelect.
    m_grid->SetColCount(KeyCol() + 1);
    TqxColumn& number = *m_grid->GetColumns(0);
    number.SetTitle("序号");
    number.SetRowNo(true);
    number.SetAlignment(Qt::AlignHCenter);
    if (multi) {
        TqxColumn& check = *m_grid->GetColumns(CheckCol());
        check.SetColumnType(ctBoolean);
        check.SetWidth(30);
    }
    if (m_rows.IsOpen()) {
        SetTextColumn(*m_grid->GetColumns(CodeCol()), m_rows, m_codeField, multi ? 70 : 80);
        SetTextColumn(*m_grid->GetColumns(NameCol()), m_rows, m_displayField, multi ? 140 : 160);
        SetTextColumn(*m_grid->GetColumns(KeyCol()), m_rows, m_keyField, -1);
        m_grid->SetDataSet(&m_rows);
        m_grid->RefreshData();
        // The search works on this grid and this view, so it is made once both are ready. The code
        // field stands first and therefore wins over the name.
        m_search = RowSearch(*m_grid, m_rows, {m_codeField, m_displayField});
    } else {
        m_grid->SetRowCount(2);
    }

    // Without MultiSelect CheckCol() is -1, which no column equals, so a double-click anywhere
    // takes the row.
    m_grid->Events().OnDBlClick = [this](TqxGrid& grid) {
        // A double-click on a check toggles it; anywhere else it takes the row.
        if (grid.Col() != CheckCol())
            Ok();
    };
    m_typed.Clear();
    ShowInTitle({});
    TqxInplaceEdit::Popup();
}

bool TqxLookUpList::FindText(const QString& text)
{
    return m_search.FindText(text);
}

bool TqxLookUpList::FindBeginning(const QString& text)
{
    return m_search.FindBeginning(text);
}

void TqxLookUpList::AskAndFind()
{
    if (const std::optional<QString> answer = AskText(this, "请输入你想要查找的内容"); answer && !answer->isEmpty())
        FindText(*answer);
    // The dialog runs an event loop of its own, in which the editor may have been ended; only one
    // still open takes the focus back.
    if (!Released())
        setFocus();
}

void TqxLookUpList::CheckAll(bool checked)
{
    if (!m_grid || CheckCol() < 0)
        return;
    // Row 0 holds the titles. DoEvent() looks for the same "1".
    for (int row = 1; row < m_grid->RowCount(); ++row)
        m_grid->SetCells(CheckCol(), row, checked ? "1" : "0");
}

bool TqxLookUpList::TakesKey(const QKeyEvent& key) const
{
    if (TqxInplaceEdit::TakesKey(key))
        return true;
    if (!TypeAhead::IsTyping(key))
        return false;
    // Backspace is taken only while there is typed text to shorten; otherwise it goes to the
    // control it was meant for.
    return key.key() != Qt::Key_Backspace || !m_typed.Text().isEmpty();
}

void TqxLookUpList::KeyTaken(const QKeyEvent& key)
{
    if (TqxInplaceEdit::TakesKey(key)) {
        TqxInplaceEdit::KeyTaken(key);
        return;
    }
    // Backspace passes an empty piece, so that a failed search after it never starts a new text.
    Typed(m_typed.Key(key), key.key() == Qt::Key_Backspace ? QString() : key.text());
}

// Takes its text by value, because Restart() overwrites the string that the callers' reference
// points to. If "ab" was found and "x" follows, "abx" fails and the search begins again with "x".
// A piece equal to the whole text has just been tried and is not searched twice.
void TqxLookUpList::Typed(QString typed, const QString& piece)
{
    // Characters that do not continue the text found so far begin a new one.
    if (!FindBeginning(typed) && !piece.isEmpty() && piece != typed) {
        typed = m_typed.Restart(piece);
        FindBeginning(typed);
    }
    ShowInTitle(typed.isEmpty() ? QString() : "查找：" + typed);
}

bool TqxLookUpList::InputTaken(const QInputMethodEvent& event)
{
    // While a word is still being composed there is nothing to search for.
    if (event.commitString().isEmpty())
        return false;
    Typed(m_typed.Add(event.commitString()), event.commitString());
    return true;
}

void TqxLookUpList::DoEvent()
{
    if (const QString key = KeyValue(); !key.isEmpty()) {
        if (TqxGrid* grid = ParentGrid()) {
            const TqxColumn* column = grid->GetColumns(grid->Col());
            const QString style = grid->Cells(grid->Col(), grid->Row()).trimmed();
            bool refused = false;
            // An empty cell has no style to protect and can be filled freely. A refusal only
            // leaves the edit box as it was; the owner is still notified below.
            if (column && SameText(column->FieldName(), u"styleID") && !style.isEmpty()) {
                // A style whose quantities are in the bill's lines already cannot be swapped for another.
                const DataSet* lines = grid->GetDataSet();
                if (lines && lines->IsOpen() && lines->HasField("styleID") &&
                    !lines->Where("styleID=" + QuotedStr(style)).IsEmpty()) {
                    ShowHintMessage("款式已有相关数量，不允许修改");
                    refused = true;
                }
            }
            if (!refused && grid->EditBox())
                grid->EditBox()->setText(CodeValue());
        } else if (auto* edit = qobject_cast<QLineEdit*>(ParentControl())) {
            // Of several checked records the box shows the current one's code, and the keys go to SelectList.
            edit->setText(MultiSelect() ? CodeValue() : DisplayValue());
            SetKeyHint(*edit, key);
        }
    }
    if (m_grid && MultiSelect()) {
        QStringList keys;
        for (int row = 1; row < m_grid->RowCount(); ++row) {
            if (m_grid->Cells(CheckCol(), row) == u"1")
                keys << m_grid->Cells(KeyCol(), row);
        }
        // Keys follow the order of the rows: checks on keys 3 and 7 give "3,7", no checks an empty
        // text. It is built before the base notifies, so the owner's handler can read it.
        m_selectList = keys.join(',');
    }
    TqxInplaceEdit::DoEvent();
}

} // namespace pellora
