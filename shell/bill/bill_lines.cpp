// The bill's lines: the detail grid's columns that the base adds, its titles and lookups, loading a bill's lines,
// the checks before a save, and the bill file that the header and its lines make.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/bill/sale_price.h"
#include "shell/bill/waiting_folder.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pellora {

using namespace bill;
using namespace document;

void bill::InNumberOrder(DataSet& lines)
{
    if (!lines.HasField("itemNo"))
        return;
    std::vector<std::pair<qint64, int>> order;
    order.reserve(lines.RecordCount());
    for (int position = 0; position < lines.RecordCount(); ++position)
        order.emplace_back(lines.At(position).Text("itemNo").trimmed().toLongLong(), position);
    if (std::ranges::is_sorted(order))
        return;
    std::ranges::stable_sort(order, {}, &std::pair<qint64, int>::first);
    DataSet sorted{Table(lines.Fields())};
    for (const auto& [number, position] : order) {
        FieldValues values;
        const Row line = lines.At(position);
        for (int field = 0; field < lines.Fields().size(); ++field)
            values.push_back({field, line.Get(field)});
        sorted.AppendRecord(values);
    }
    sorted.MergeChangeLog();
    sorted.SetTableName(lines.TableName());
    lines = std::move(sorted);
}

void TfrmBill::RefreshCaption()
{
    TfrmDocument::RefreshCaption();
    if (m_grid == nullptr || Cache() == nullptr)
        return;
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        TqxColumn* column = m_grid->Columns(col);
        if (column == nullptr)
            continue;
        // A looked-up column is titled by what it shows, or else by its field: the colour column shows a name that
        // the dictionary may not describe.
        QString title = Cache()->GetFieldDesc(column->DisplayFieldName());
        if (title.isEmpty())
            title = Cache()->GetFieldDesc(column->FieldName());
        if (!title.isEmpty())
            column->SetTitle(title);
    }
}

void TfrmBill::RefreshLookupDataSet()
{
    TfrmDocument::RefreshLookupDataSet();
    if (m_grid != nullptr)
        InnerRefreshLookUpDataSet(*m_grid);
}

void TfrmBill::FillGrid()
{
    TfrmDocument::FillGrid();
    if (m_grid == nullptr)
        return;
    if (m_asBillSelected) {
        FillPickerGrid();
        return;
    }
    // The rows that the load fills have entered no style yet.
    m_enteredStyles.clear();
    const DataSet& rows = *GetDataSet();
    // A new bill being entered has its key before it is stored.
    const Value key = rows.IsOpen() && (!rows.IsEmpty() || rows.IsEditing()) ? rows.Get(KeyField()) : Value();
    if (m_detailTableName.isEmpty() || key.IsNull() || Cache() == nullptr || !OnLine()) {
        m_details.Close();
        if (m_billGridType == btNormal) {
            m_grid->RefreshData();
        } else {
            // Offline, a new bill's lines are typed into records of their own.
            m_grid->Clear();
            PrepareDetails();
        }
        return;
    }
    const WaitCursor wait;
    if (m_billGridType != btNormal) {
        const QString statement =
            m_asBillSelected && !m_detailCommand.isEmpty()
                ? ComposeSql(m_detailCommand, {{"TableName", SqlText::Name(m_detailTableName)},
                                               {"FieldName", SqlText::Name(KeyField())},
                                               {"FieldValue", key}})
                : ComposeSql("Select B.styleID,B.colorID,B.sizeID,C.groupID,C.ingredientID,A.* From %DTable% A, "
                             "TbsProducts B, TbsStyles C Where A.productID=B.productID And B.styleID=C.styleID And "
                             "A.%KeyField%=%KeyValue% Order By A.itemNo",
                             {{"DTable", SqlText::Name(m_detailTableName)},
                              {"KeyField", SqlText::Name(KeyField())},
                              {"KeyValue", key}});
        FillGridByStyle(statement);
        NoteRowStyles();
        m_grid->RefreshSum();
        m_grid->HideEdit();
        return;
    }
    // A new bill's key has no lines yet: its empty result still brings the fields that new lines fill.
    const QString statement = ComposeSql(
        "Select * From %DTable% Where %KeyField%=%KeyValue% Order By itemNo",
        {{"DTable", SqlText::Name(m_detailTableName)}, {"KeyField", SqlText::Name(KeyField())}, {"KeyValue", key}});
    if (!Cache()->GetData(m_details, statement)) {
        m_details.Close();
        m_grid->RefreshData();
        Refuse("无法读取单据明细：" + Cache()->LastError());
    }
    m_details.SetTableName(m_detailTableName);
    InNumberOrder(m_details);
    PrepareDetails();
    m_grid->SetDataSet(&m_details);
    m_grid->RefreshData();
    TagLoadedRows();
    NoteRowStyles();
    m_grid->RefreshSum();
}

void TfrmBill::TagLoadedRows()
{
    const int tagCol = RowTagCol();
    if (tagCol < 0 || !m_details.IsOpen() || !m_details.HasField(kRowTagField))
        return;
    // The grid has a row for each record, in their order.
    for (int position = 0; position < m_details.RecordCount(); ++position) {
        const int tag = NewRowTag();
        m_grid->SetCells(tagCol, position + 1, QString::number(tag));
        m_details.MoveTo(position);
        m_details.Edit();
        m_details.Set(kRowTagField, tag);
        m_details.Post();
    }
    // The tags are the window's own: nothing of them is a change to the bill.
    m_details.MergeChangeLog();
    m_details.First();
}

void TfrmBill::TieRecordToRow(int row)
{
    if (m_grid == nullptr || !m_details.IsOpen() || m_details.IsEmpty())
        return;
    if (!m_details.HasField(kRowTagField)) {
        // Widening the lines keeps their records, but not which one is current.
        const int position = m_details.Position();
        PrepareDetails();
        m_details.MoveTo(position);
    }
    const int tag = RowTag(row);
    m_details.Edit();
    m_details.Set(kRowTagField, tag);
    m_details.Post();
}

std::optional<Row> TfrmBill::RecordOfRow(const DataSet& all, int row) const
{
    const int tagCol = RowTagCol();
    const int tag = tagCol > 0 ? m_grid->Cells(tagCol, row).toInt() : 0;
    if (tag <= 0 || !all.IsOpen() || !all.HasField(kRowTagField))
        return std::nullopt;
    for (const Row record : all) {
        if (record.Int(kRowTagField) == tag)
            return record;
    }
    return std::nullopt;
}

BillFileColumn TfrmBill::DetailColumnOf(const TqxColumn& column) const
{
    BillFileColumn form = BillFileColumnOf(column);
    // A lookup cell holds its record's key: none is no record, not an empty name.
    if (form.form == BillCell::Text && column.ColumnType() == ctLookUp)
        form.form = BillCell::Key;
    form.nullWhenEmpty = m_nullableDetailFields.contains(column.FieldName(), Qt::CaseInsensitive);
    return form;
}

void TfrmBill::CheckError(QString& message)
{
    TfrmDocument::CheckError(message);
    if (m_grid == nullptr)
        return;
    QStringList faults;
    if (!message.isEmpty())
        faults << message;
    if (m_grid->Cells(1, 1).trimmed().isEmpty()) {
        if (!m_options.Contains(boSingle))
            faults << kEmptyBill;
        message = faults.join(QChar(13));
        return;
    }
    int lastRow = 1;
    while (lastRow + 1 <= m_grid->LastDataRow() && !m_grid->Cells(1, lastRow + 1).trimmed().isEmpty())
        ++lastRow;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    for (int col = 2; col < m_grid->ColCount(); ++col) {
        const TqxColumn* column = m_grid->Columns(col);
        if (column == nullptr)
            continue;
        for (int row = 1; row <= lastRow; ++row) {
            const QString cell = m_grid->Cells(col, row).trimmed();
            if (!column->AllowNull()) {
                if (cell.isEmpty()) {
                    faults << QString("[ %FieldName% ]不允许为空！").replace("%FieldName%", column->Title());
                    break;
                }
            } else if (!column->AllowZero() && whole.match(cell).hasMatch() && cell.toLongLong() == 0) {
                faults << QString("[ %FieldName% ]不允许为零！").replace("%FieldName%", column->Title());
                break;
            }
        }
    }
    message = faults.join(QChar(13));
}

QSet<QString> TfrmBill::HeaderKeyFields()
{
    // Records are named by their keys, which the product calls "...ID"; the tenant's "aspID" is a name of its own.
    QSet<QString> keys{KeyField(), "operator", "checker"};
    for (const Field& field : GetDataSet()->Fields()) {
        if (field.name.endsWith(u"ID") && field.name.compare(u"aspID", Qt::CaseInsensitive) != 0)
            keys.insert(field.name);
    }
    for (const QString& field : {WareHouseField(), OrgField()}) {
        if (!field.isEmpty())
            keys.insert(field);
    }
    return keys;
}

BillLines TfrmBill::DetailLines() const
{
    if (m_billGridType != btNormal && m_grid != nullptr)
        return SizeDetailLines();
    BillLines lines{.table = m_detailTableName};
    if (m_grid == nullptr)
        return lines;
    // The source line that a line continues is its record's, whether or not the grid shows it; -1 marks it.
    const QString source = m_details.IsOpen() ? GetSourceItemField() : QString();
    const bool sourceShown = !source.isEmpty() && m_grid->ColumnIndex(source) > 0;
    std::vector<int> written;
    if (!source.isEmpty() && !sourceShown) {
        lines.columns.push_back({.field = source, .form = BillCell::Text});
        written.push_back(-1);
    }
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        const TqxColumn* column = m_grid->Columns(col);
        // A computed amount is the server's to work out, and a size cell's quantity is its product's line.
        if (column == nullptr || column->FieldName().isEmpty() || !column->Formula().isEmpty() ||
            column->IsMutiCurrency() || IsSizeColumn(*column))
            continue;
        if (std::ranges::any_of(lines.columns, [&](const BillFileColumn& taken) {
                return taken.field.compare(column->FieldName(), Qt::CaseInsensitive) == 0;
            }))
            continue;
        lines.columns.push_back(DetailColumnOf(*column));
        written.push_back(col);
    }
    const DataSet all = m_details.IsOpen() ? m_details.Unfiltered() : DataSet();
    for (int row = 1; row <= m_grid->LastDataRow() && !m_grid->Cells(1, row).trimmed().isEmpty(); ++row) {
        QStringList& cells = lines.rows.emplace_back();
        for (const int col : written) {
            if (col > 0) {
                cells << m_grid->Cells(col, row);
            } else {
                const std::optional<Row> record = RecordOfRow(all, row);
                cells << (record ? record->Text(source) : QString());
            }
        }
    }
    return lines;
}

BillFile TfrmBill::ToBillFile()
{
    return MakeBillFile(TableName(), KeyField(), *GetDataSet(), HeaderKeyFields(), DetailLines());
}

void TfrmBill::SendWaiting()
{
    if (Cache() == nullptr || !OnLine() || m_billCode.isEmpty() || m_options.Contains(boSingle))
        return;
    WaitingFolder(*Cache(), this).SendWaiting(m_billCode);
}

} // namespace pellora
