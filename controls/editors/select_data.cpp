/*
 * Shows the records of a data set in a pop-up grid and copies fields of the picked one into the
 * current row of the receiving grid. Popup() builds the inner grid, the view m_rows and the search
 * over both anew, and DoEvent() later reads the picked row back from the grid's cells. The two
 * rely on the same layout: field n of m_sourceList, counted from 0, sits in column n + 1. Typed
 * keys and committed input gather in m_typed, whose text m_search looks up.
 */
#include "controls/editors/select_data.h"

#include "controls/grid/grid.h"
#include "controls/library/texts.h"
#include "platform/text/code_page.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace pellora {
namespace {

constexpr int kHeight = 200;
/// Besides the columns: the row numbers and the scroll bar.
constexpr int kGridExtra = 60;
constexpr int kPixelsPerCharacter = 8;
/// The rows whose texts a column is made wide enough for.
constexpr int kMeasuredRows = 200;

/// A text field as wide as the characters it holds; another as its title in the code page, where a Chinese character
/// takes two bytes. Never so narrow that its title or the texts of the first rows are cut.
int ColumnWidth(const DataSet& rows, int field, const QFontMetrics& metrics)
{
    const Field& described = rows.Fields()[field];
    // A text field of size 20 starts at 160 pixels. A number titled with two Chinese characters
    // has four bytes in the code page and starts at 4 * 8 + 10 = 42.
    int width = described.type == FieldType::Text && described.size > 0
                    ? described.size * kPixelsPerCharacter
                    : static_cast<int>(ToCodePage(described.DisplayLabel()).size()) * kPixelsPerCharacter + 10;
    width = std::max(width, metrics.horizontalAdvance(described.DisplayLabel()) + 10);
    for (int position = 0; position < std::min(rows.RecordCount(), kMeasuredRows); ++position)
        width = std::max(width, metrics.horizontalAdvance(rows.At(position).Text(field).trimmed()) + 8);
    return width;
}

} // namespace

TqxSelectData::TqxSelectData(QWidget* owner) : TqxInplaceEdit(owner)
{
    resize(kGridExtra + 2, kHeight);
}

void TqxSelectData::SetConfig(const TGetDataConfig& config)
{
    m_source = config.dataSet;
    m_sourceList = config.sourceList;
    m_destList = config.destList;
}

void TqxSelectData::Popup()
{
    m_grid = new TqxGrid;
    m_grid->setObjectName("SelectDataGrid");
    m_grid->SetReadOnly(true);
    m_grid->SetGridStyle({gsColorRow});
    m_grid->setAttribute(Qt::WA_InputMethodEnabled);
    SetContent(m_grid);

    // The old search points to the previous grid and to m_rows, which the next line replaces, so
    // it is dropped first. Without open data it stays empty.
    m_search = RowSearch();
    m_rows = m_source && m_source->IsOpen() ? m_source->Where(m_source->FilterText()) : DataSet();
    const QStringList fields = StrToList(',', m_sourceList);
    m_grid->SetColCount(static_cast<int>(fields.size()) + 1);
    TqxColumn& number = *m_grid->GetColumns(0);
    number.SetTitle("序号");
    number.SetRowNo(true);
    number.SetAlignment(Qt::AlignHCenter);

    int width = kGridExtra;
    QStringList shown;
    if (m_rows.IsOpen()) {
        for (int n = 0; n < fields.size(); ++n) {
            const Field& field = m_rows.FieldByName(fields[n]);
            TqxColumn& column = *m_grid->GetColumns(n + 1);
            column.SetFieldName(fields[n]);
            column.SetTitle(field.DisplayLabel());
            column.SetReadOnly(true);
            if (!field.visible) {
                // A field that is not visible keeps its column, so that the later fields stay at n
                // + 1 for DoEvent(). It adds no width and is not searched.
                column.SetWidth(-1);
                continue;
            }
            column.SetWidth(ColumnWidth(m_rows, m_rows.FieldIndex(fields[n]), m_grid->fontMetrics()));
            width += column.Width();
            shown << fields[n];
        }
        m_grid->SetDataSet(&m_rows);
        m_grid->RefreshData();
        m_search = RowSearch(*m_grid, m_rows, shown);
    } else {
        m_grid->SetRowCount(2);
    }
    m_grid->Events().OnDBlClick = [this](TqxGrid&) { Ok(); };

    resize(width + 2, std::max(height(), kHeight));
    m_typed.Clear();
    ShowInTitle({});
    TqxInplaceEdit::Popup();
}

void TqxSelectData::DoEvent()
{
    TqxInplaceEdit::DoEvent();
    TqxGrid* grid = ParentGrid();
    if (!m_grid || !grid)
        return;
    const int picked = m_grid->Row();
    // A blank first field means that nothing is copied, even if other fields of the row hold
    // values.
    if (m_grid->Cells(1, picked).isEmpty())
        return;
    const QStringList sources = StrToList(',', m_sourceList);
    const QStringList destinations = StrToList(',', m_destList);
    const int row = grid->Row();
    // When one list is longer, its surplus names have no partner and are passed over.
    for (int n = 0; n < std::min(sources.size(), destinations.size()); ++n) {
        const int col = grid->ColumnIndex(destinations[n]);
        if (col < 0)
            continue;
        const QString& value = m_grid->Cells(n + 1, picked);
        if (col == grid->EditCol() && row == grid->EditRow() && grid->EditBox())
            grid->EditBox()->setText(value);
        else
            grid->SetCells(col, row, value);
    }
}

bool TqxSelectData::TakesKey(const QKeyEvent& key) const
{
    if (TqxInplaceEdit::TakesKey(key))
        return true;
    // Backspace is claimed only while there is typed text to shorten.
    return TypeAhead::IsTyping(key) && (key.key() != Qt::Key_Backspace || !m_typed.Text().isEmpty());
}

void TqxSelectData::KeyTaken(const QKeyEvent& key)
{
    if (TqxInplaceEdit::TakesKey(key))
        TqxInplaceEdit::KeyTaken(key);
    else
        Typed(m_typed.Key(key), key.key() == Qt::Key_Backspace ? QString() : key.text());
}

bool TqxSelectData::InputTaken(const QInputMethodEvent& event)
{
    if (event.commitString().isEmpty())
        return false;
    Typed(m_typed.Add(event.commitString()), event.commitString());
    return true;
}

// With "ab" typed and "c" added, "abc" is tried first; if no row begins with it, the search
// restarts with "c". A piece equal to the whole text is not tried twice, and Backspace passes an
// empty piece, so it never restarts.
void TqxSelectData::Typed(QString typed, const QString& piece)
{
    // Characters that do not continue the text found so far begin a new one.
    if (!m_search.FindBeginning(typed) && !piece.isEmpty() && piece != typed) {
        typed = m_typed.Restart(piece);
        m_search.FindBeginning(typed);
    }
    ShowInTitle(typed.isEmpty() ? QString() : "查找：" + typed);
}

} // namespace pellora
