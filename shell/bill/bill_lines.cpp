// The bill's lines: the detail grid's columns that the base adds, its titles and lookups, loading a bill's lines,
// the checks before a save, and the bill file that the header and its lines make.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/bill/waiting_folder.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

/// Renumbers the column references of a module's formula: column s of the module's layout is now at `last` + s - 1.
/// All references are mapped at once, so no new number is mapped again.
QString Renumbered(const QString& formula, int last)
{
    static const QRegularExpression reference(QStringLiteral("\\[C([0-9]+)\\]"));
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(formula)) {
        result += formula.mid(from, match.capturedStart() - from);
        result += "[C" + QString::number(last + match.captured(1).toInt() - 1) + "]";
        from = match.capturedEnd();
    }
    return result + formula.mid(from);
}

/// A size column: one of the base's, without a field of its own, titled by size.
bool IsSizeColumn(const TqxColumn& column)
{
    return column.IsMutiTitle() && column.FieldName().isEmpty();
}

/// Puts the lines in the order of their numbers, which are text to the server: "10" comes after "9".
void InNumberOrder(DataSet& lines)
{
    if (!lines.HasField("itemNo"))
        return;
    std::vector<std::pair<qint64, int>> order;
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

} // namespace

void TfrmBill::AddSizeColumn()
{
    if (m_grid == nullptr || m_grid->ColCount() < 2)
        return;
    int anchor = 1;
    // The ingredient of a style: only where a row is one.
    if (Cache() != nullptr && Cache()->GetConfig().displayIngredient &&
        m_grid->Columns(1)->FieldName().compare(u"styleID", Qt::CaseInsensitive) == 0 &&
        m_grid->ColumnIndex("ingredientID") < 0) {
        TqxColumn& ingredient = *m_grid->InsertColumn(2);
        ingredient.SetFieldName("ingredientID");
        ingredient.SetCodeFieldName("ingredientNo");
        ingredient.SetDisplayFieldName("ingredientName");
        ingredient.SetLookupTable("TbsIngredients");
        ingredient.SetColumnType(ctLookUp);
        ingredient.SetWidth(180);
        ingredient.SetReadOnly(true);
        m_grid->Columns(1)->SetWidth(60);
        anchor = 2;
    }
    if (anchor == 1)
        return;
    // Column s of the module's layout has moved to anchor + s - 1, or past the last size column where the layout
    // has them; the quantity column adds them up.
    int last = anchor;
    QStringList sizes;
    for (int col = anchor + 1; col < m_grid->ColCount(); ++col) {
        TqxColumn& column = *m_grid->Columns(col);
        if (IsSizeColumn(column)) {
            sizes << "[C" + QString::number(col) + "]";
            last = col;
        } else if (!column.Formula().isEmpty()) {
            column.SetFormula(Renumbered(column.Formula(), last));
        }
    }
    if (const int qty = m_grid->ColumnIndex(m_qtyField); qty > 0 && !sizes.isEmpty()) {
        TqxColumn& column = *m_grid->Columns(qty);
        column.SetFormula(sizes.join('+'));
        column.SetIsInteger(true);
        column.SetReadOnly(true);
    }
}

void TfrmBill::AdjustGridWidth()
{
    if (m_grid == nullptr || Cache() == nullptr)
        return;
    const TConfigInfo config = Cache()->GetConfig();
    for (const auto& [field, shown] : {std::pair{"unitID", config.displayUnit},
                                       {"taxRate", config.displayTaxRate},
                                       {"ingredientID", config.displayIngredient}}) {
        const int col = m_grid->ColumnIndex(field);
        if (!shown && col > 0)
            m_grid->Columns(col)->SetWidth(-1);
    }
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
        const QString& name = column->DisplayFieldName().isEmpty() ? column->FieldName() : column->DisplayFieldName();
        if (!name.isEmpty())
            column->SetTitle(Cache()->GetFieldDesc(name));
    }
}

void TfrmBill::RefreshLookupDataSet()
{
    TfrmDocument::RefreshLookupDataSet();
    if (m_grid != nullptr)
        InnerRefreshLookUpDataSet(*m_grid);
}

void TfrmBill::OnSetDetailGridCell(TqxGrid&, int, int, const QString&) {}

void TfrmBill::OnSelectDetailGridCell(TqxGrid&, int, int, bool&) {}

void TfrmBill::FillGrid()
{
    TfrmDocument::FillGrid();
    if (m_grid == nullptr)
        return;
    const DataSet& rows = *GetDataSet();
    // A new bill being entered has its key before it is stored.
    const Value key = rows.IsOpen() && (!rows.IsEmpty() || rows.IsEditing()) ? rows.Get(KeyField()) : Value();
    if (m_detailTableName.isEmpty() || key.IsNull() || Cache() == nullptr || !OnLine()) {
        m_details.Close();
        m_grid->RefreshData();
        return;
    }
    const WaitCursor wait;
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
    m_grid->SetDataSet(&m_details);
    m_grid->RefreshData();
    m_grid->RefreshSum();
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
    BillLines lines{.table = m_detailTableName};
    if (m_grid == nullptr)
        return lines;
    std::vector<int> written;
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
        BillFileColumn form = BillFileColumnOf(*column);
        // A lookup cell holds its record's key: none is no record, not an empty name.
        if (form.form == BillCell::Text && column->ColumnType() == ctLookUp)
            form.form = BillCell::Key;
        lines.columns.push_back(form);
        written.push_back(col);
    }
    for (int row = 1; row <= m_grid->LastDataRow() && !m_grid->Cells(1, row).trimmed().isEmpty(); ++row) {
        QStringList& cells = lines.rows.emplace_back();
        for (const int col : written)
            cells << m_grid->Cells(col, row);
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
