// Moving over the rows of a table window: the four moves, the list that takes the editors' place, a click in it, and
// the list's captions, lookups and column settings.
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/column_dialog/property_dialog.h"
#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

#include <QSet>
#include <QStringList>
#include <QToolButton>

namespace pellora {

using namespace document;

namespace {

void RequireBrowsing(const TfrmDocument& window)
{
    if (window.State() != TqxState::isBrowser)
        Refuse(kPending);
}

} // namespace

void TfrmDocument::First()
{
    RequireBrowsing(*this);
    DataSet& rows = *GetDataSet();
    if (rows.IsOpen() && rows.Bof())
        Refuse("已到达第一条记录");
    rows.First();
    FillText();
    EnableEdit(false);
    if (m_masterGrid != nullptr)
        m_masterGrid->SetRow(1);
}

void TfrmDocument::Previous()
{
    RequireBrowsing(*this);
    DataSet& rows = *GetDataSet();
    if (rows.Bof())
        Refuse("已到达第一条记录");
    rows.Prior();
    FillText();
    EnableEdit(false);
    if (m_masterGrid != nullptr && !rows.Bof() && m_masterGrid->Row() > 1)
        m_masterGrid->SetRow(m_masterGrid->Row() - 1);
}

void TfrmDocument::Next()
{
    RequireBrowsing(*this);
    DataSet& rows = *GetDataSet();
    if (rows.Eof())
        Refuse("已到达最后一条记录");
    rows.Next();
    FillText();
    EnableEdit(false);
    if (m_masterGrid != nullptr && !rows.Eof() && m_masterGrid->Row() < m_masterGrid->LastDataRow()) {
        m_masterGrid->SetRow(m_masterGrid->Row() + 1);
        m_masterGrid->SetTopRow(m_masterGrid->TopRow() + 1);
    }
}

void TfrmDocument::Last()
{
    RequireBrowsing(*this);
    DataSet& rows = *GetDataSet();
    if (rows.Eof())
        Refuse("已到达最后一条记录");
    rows.Last();
    FillText();
    EnableEdit(false);
    if (m_masterGrid != nullptr && rows.RecordCount() > 0) {
        if (rows.RecordCount() > 6)
            m_masterGrid->SetTopRow(rows.RecordCount() - 5);
        m_masterGrid->SetRow(rows.RecordCount());
    }
}

void document::StandOnListRow(TfrmDocument& window, const TqxGrid& list, int row)
{
    DataSet& rows = *window.GetDataSet();
    // The list's row stands for the row of the rows at the same place; its key, not a cell that another row may
    // share, finds it again.
    if (rows.IsOpen() && list.IsDataRow(row) && !list.Cells(1, row).isEmpty() && row - 1 < rows.RecordCount()) {
        const Value key = rows.At(row - 1).Get(window.KeyField());
        if (!key.IsNull())
            rows.Locate(window.KeyField(), key);
    }
}

void TfrmDocument::GridOnClick()
{
    StandOnListRow(*this, *m_masterGrid, m_masterGrid->Row());
    FillText();
    FillGrid();
}

void TfrmDocument::FillGrid() {}

void TfrmDocument::GridOnDBClick()
{
    m_showHide->click();
}

bool TfrmDocument::ListShown() const
{
    return m_masterGrid != nullptr && !m_masterGrid->isHidden();
}

void TfrmDocument::RefreshList()
{
    if (m_masterGrid == nullptr)
        return;
    DataSet& rows = *GetDataSet();
    const DataSet::Bookmark here = rows.GetBookmark();
    // The rows may have changed under the names the list looks up.
    RefreshLookupDataSet();
    m_masterGrid->SetDataSet(&rows);
    m_masterGrid->RefreshData();
    m_masterGrid->RefreshSum();
    if (rows.IsOpen()) {
        rows.GotoBookmark(here);
        if (rows.Position() >= 0)
            m_masterGrid->SetRow(rows.Position() + 1);
    }
}

void TfrmDocument::ShowHide()
{
    if (m_masterGrid == nullptr)
        return;
    if (!ListShown() && State() != TqxState::isBrowser)
        Refuse(kPending);
    m_masterGrid->setVisible(!ListShown());
    if (ListShown()) {
        m_showHide->setIcon(QIcon(":/document-glyphs/editors"));
        m_showHide->setText("修改(&V)");
        RefreshList();
        m_masterGrid->raise();
        m_masterGrid->setFocus();
    } else {
        m_showHide->setIcon(QIcon(":/document-glyphs/list"));
        m_showHide->setText("浏览(&V)");
        FillText();
    }
    PlaceButtons();
}

void TfrmDocument::ShowSetting()
{
    if (m_masterGrid == nullptr)
        return;
    TfrmProperty dialog(this);
    dialog.SetGrid(*m_masterGrid);
    dialog.exec();
}

void TfrmDocument::RefreshCaption()
{
    TfrmEditor::RefreshCaption();
    if (m_masterGrid == nullptr || Cache() == nullptr)
        return;
    QStringList titles;
    for (int col = 1; col < m_masterGrid->ColCount(); ++col) {
        // The grid may hold more cells than columns.
        if (m_masterGrid->Columns(col) == nullptr)
            continue;
        TqxColumn& column = *m_masterGrid->Columns(col);
        const QString& name = column.DisplayFieldName().isEmpty() ? column.FieldName() : column.DisplayFieldName();
        if (!name.isEmpty())
            column.SetTitle(Cache()->GetFieldDesc(name));
        titles << column.Title();
    }
    // A column that looks up a row of its own table, such as an organisation's parent, would be titled as the row's
    // own name: it takes its field's caption instead, so that no two columns read alike.
    for (int col = 1; col < m_masterGrid->ColCount(); ++col) {
        TqxColumn* column = m_masterGrid->Columns(col);
        if (column == nullptr || column->DisplayFieldName().isEmpty() || titles.count(column->Title()) < 2)
            continue;
        if (const QString own = Cache()->GetFieldDesc(column->FieldName()); !own.isEmpty() && !titles.contains(own))
            column->SetTitle(own);
    }
}

void TfrmDocument::RefreshLookupDataSet()
{
    if (m_masterGrid != nullptr)
        InnerRefreshLookUpDataSet(*m_masterGrid);
}

void TfrmDocument::InnerRefreshLookUpDataSet(TqxGrid& grid)
{
    QSet<QString> copied;
    for (int col = 1; col < grid.ColCount(); ++col) {
        if (grid.Columns(col) == nullptr)
            continue;
        TqxColumn& column = *grid.Columns(col);
        const QString& table = column.LookupTable();
        if (table.isEmpty())
            continue;
        const bool self = table == u"Self";
        const QString source = self ? TableName() : table;
        DataSet* cached = nullptr;
        if (Cache() != nullptr && !source.isEmpty() && (!self || Cache()->IsCache(source)))
            cached = Cache()->DataSets(source);
        if (cached == nullptr || !cached->IsOpen()) {
            column.SetLookUpDataSet(self ? grid.GetDataSet() : cached);
            continue;
        }
        // A search narrows the shared rows, and a clerk's are narrowed to the own shop: a parent or a record that
        // stands outside them is named all the same. The copy is taken again whenever the list is.
        const QString name = source.toLower();
        DataSet& whole = m_lookupRows[name];
        if (!copied.contains(name)) {
            whole = cached->Unfiltered();
            copied.insert(name);
        }
        column.SetLookUpDataSet(&whole);
    }
}

} // namespace pellora
