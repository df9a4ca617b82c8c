// The bill's lines: the detail grid's columns that the base adds, its titles and lookups, loading a bill's lines,
// the checks before a save, and storing the header with its lines on the server.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "platform/wire/message.h"
#include "runtime/cache/cache.h"

#include <QRegularExpression>

#include <algorithm>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

/// The fields of a line that the base writes itself, whatever the grid shows.
bool IsLineFrame(const QString& field, const QString& lineKey, const QString& billKey)
{
    return field.compare(lineKey, Qt::CaseInsensitive) == 0 || field.compare(billKey, Qt::CaseInsensitive) == 0 ||
           field.compare(u"itemNo", Qt::CaseInsensitive) == 0 || field.compare(u"aspID", Qt::CaseInsensitive) == 0;
}

/// What a typed cell stores in a field of a line. A line break would end the line of a bill file: it becomes a
/// blank. An empty number is none, 0, but for a discount, where none is the full price, 100.
Value CellValue(const Field& field, const QString& cell)
{
    QString text = cell;
    text.replace(QRegularExpression("[\r\n]+"), " ");
    if (field.type == FieldType::Integer || field.type == FieldType::Money) {
        if (text.trimmed().isEmpty())
            return field.Accept(field.name.contains(u"discount", Qt::CaseInsensitive) ? qint64(100) : qint64(0));
        return field.Accept(text.trimmed());
    }
    if (text.trimmed().isEmpty() && field.type != FieldType::Text)
        return {};
    return field.Accept(text);
}

/// Renumbers the column references of a module's formula: column s of the module's layout is now at `last` + s - 1.
/// All references are mapped at once, so no new number is mapped again.
QString Renumbered(const QString& formula, int last)
{
    static const QRegularExpression reference(QStringLiteral("\\[C([1-9])\\]"));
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

QStringList TfrmBill::SaveStatements()
{
    const DataSet& rows = *GetDataSet();
    const Value key = rows.Get(KeyField());
    QStringList statements;
    // A bill saved before is replaced whole: its lines go with its header.
    statements << ComposeSql(
        "Delete From %TableName% Where %KeyField%=%KeyValue%",
        {{"TableName", SqlText::Name(TableName())}, {"KeyField", SqlText::Name(KeyField())}, {"KeyValue", key}});
    std::vector<SqlText> names;
    std::vector<SqlText> values;
    for (const Field& field : rows.Fields()) {
        names.push_back(SqlText::Name(field.name));
        values.push_back(rows.Get(field.name));
    }
    statements << ComposeSql("Insert Into %TableName% (%Names%) Values (%Values%)",
                             {{"TableName", SqlText::Name(TableName())},
                              {"Names", SqlText::List(names)},
                              {"Values", SqlText::List(values)}});
    if (!m_details.IsOpen() || m_grid == nullptr)
        return statements;

    const QString lineKey = m_details.Fields().front().name;
    struct Written {
        int col;
        Field field;
    };
    // The grid's columns that name a field of the lines, each written once. A computed amount is the server's.
    std::vector<Written> written;
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        const TqxColumn* column = m_grid->Columns(col);
        if (column == nullptr || column->FieldName().isEmpty() || !m_details.HasField(column->FieldName()) ||
            IsLineFrame(column->FieldName(), lineKey, KeyField()))
            continue;
        if (!column->Formula().isEmpty() && column->FieldName().compare(m_qtyField, Qt::CaseInsensitive) != 0)
            continue;
        if (std::ranges::any_of(written, [&](const Written& w) {
                return w.field.name.compare(column->FieldName(), Qt::CaseInsensitive) == 0;
            }))
            continue;
        written.push_back({col, m_details.FieldByName(column->FieldName())});
    }
    for (int row = 1; row <= m_grid->LastDataRow() && !m_grid->Cells(1, row).trimmed().isEmpty(); ++row) {
        std::vector<SqlText> lineNames{SqlText::Name(lineKey), SqlText::Name(KeyField()), SqlText::Name("itemNo")};
        std::vector<SqlText> lineValues{NewGuid(), key, QString::number(row)};
        for (const Written& w : written) {
            lineNames.push_back(SqlText::Name(w.field.name));
            lineValues.push_back(CellValue(w.field, m_grid->Cells(w.col, row)));
        }
        statements << ComposeSql("Insert Into %DTable% (%Names%) Values (%Values%)",
                                 {{"DTable", SqlText::Name(m_detailTableName)},
                                  {"Names", SqlText::List(lineNames)},
                                  {"Values", SqlText::List(lineValues)}});
    }
    return statements;
}

bool TfrmBill::SaveToServer()
{
    if (Cache() == nullptr || !OnLine()) {
        ShowHintMessage(kOffline);
        return false;
    }
    QStringList statements;
    try {
        statements = SaveStatements();
    } catch (const Error& error) {
        // A cell that its field does not take: the user corrects it and saves again.
        ShowHintMessage(QString::fromUtf8(error.what()));
        return false;
    }
    const WaitCursor wait;
    if (Cache()->Call(wire::Batch{statements}))
        return true;
    ShowHintMessage(Cache()->LastError().isEmpty() ? kOffline : Cache()->LastError());
    return false;
}

} // namespace pellora
