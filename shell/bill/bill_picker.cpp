// Picking a source bill: a window of the source bill's class, or one made from the source's description, turned into
// a dialog that lists the open bills this header may continue, and the copy of the chosen bill's remaining lines into
// this bill, each line with its source.
#include "shell/bill/bill.h"
#include "shell/document/document_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/class_registry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace pellora {

using namespace document;

namespace {

const QString kNoCandidate = QStringLiteral("没有任何符合条件的单据");
constexpr int kPickerWidth = 760;
constexpr int kPickerPanelHeight = 33;

/// The value that stands for a header field in the command that lists the source bills: the key of a looked-up
/// record, or the text typed, each a text that the command quotes. None when the window has no editor of the field.
std::optional<Value> HeaderValue(const TfrmBill& window, const QString& field)
{
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (edit->objectName().compare(kEdit + field, Qt::CaseInsensitive) != 0)
            continue;
        const TFieldInfo info = window.GetFieldInfo(*edit);
        if (info.IsNone)
            return std::nullopt;
        return Value(info.IsLookUp ? KeyHint(*edit).trimmed() : edit->text());
    }
    return std::nullopt;
}

/// The command with each "%field%" of a header field put in as a literal, in one pass: what the user typed never
/// becomes part of the statement. A token that names no field of the header stays as it was written.
QString HeaderCommand(const TfrmBill& window, const QString& command)
{
    static const QRegularExpression tokens(QStringLiteral(R"('[^']*'|%(\w+)%)"));
    std::vector<SqlArgument> arguments;
    for (const QRegularExpressionMatch& match : tokens.globalMatch(command)) {
        const QString name = match.captured(1);
        if (name.isEmpty() || std::ranges::any_of(arguments, [&](const SqlArgument& taken) {
                return taken.name.compare(name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        if (const std::optional<Value> value = HeaderValue(window, name))
            arguments.push_back({name, *value});
        else
            arguments.push_back({name, SqlText::Composed(match.captured(0))});
    }
    return ComposeSql(command, arguments);
}

/// The comma-separated names of a field list, trimmed.
QStringList FieldNames(const QString& list)
{
    QStringList names = list.split(',');
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

/// A source line's value as a cell of the column shows it.
QString CellText(const Value& value, const TqxColumn& column)
{
    if (column.ColumnType() == ctBoolean)
        return value.Bool() ? QStringLiteral("1") : QStringLiteral("0");
    if (column.ColumnType() == ctDateTime && value.Type() == FieldType::DateTime)
        return value.Moment().Text();
    return value.Text().trimmed();
}

/// The cells that a copied line fills besides its quantities: the destination column of each entry and the field
/// of the source line that gives it.
struct CopiedCell {
    int col;
    QString sourceField;
    QString destField;
};

/// Where the picked bill's lines go: the columns, checked before anything changes, and the bill's key and number.
struct PickPlan {
    QString quantitySource;
    QString quantityDest;
    std::vector<CopiedCell> cells;
    int keyCol = -1;
    int numberCol = -1;
    /// Whether the source lines have their numbers, and the column that shows them, where the grid has one.
    bool itemNumbers = false;
    int itemCol = -1;
    QString keyField;
    QString numberField;
    QString billKey;
    QString billNumber;
};

PickPlan Plan(TfrmBill& window, const DataSet& sourceLines, const QStringList& source, const QStringList& dest,
              const QString& itemField, const QString& billKey, const QString& billNumber)
{
    const int n = static_cast<int>(source.size());
    if (dest.size() != n + 2)
        throw Error(QString("选择单据的字段设置不符：来源 %1 项，目标应为 %2 项").arg(n).arg(n + 2));
    const TqxGrid& grid = *window.Grid();
    QStringList missing;
    const auto column = [&](const QString& field) {
        const int col = grid.ColumnIndex(field);
        if (col < 1)
            missing << field;
        return col;
    };
    const auto sourceField = [&](const QString& field) {
        if (!sourceLines.HasField(field))
            missing << field;
    };
    PickPlan plan{.quantitySource = source[0], .quantityDest = dest[0]};
    sourceField(source[0]);
    const bool sizes = window.BillGridType() != btNormal;
    if (sizes) {
        // A product finds its row and cell by its style, colour and size.
        for (const char* field : {"productID", "styleID", "colorID"})
            sourceField(field);
    }
    for (int entry = 1; entry < n; ++entry) {
        // A field that this bill's lines have neither as a column nor in their records is passed over: a return of
        // goods sold at the till keeps no tax rate or discount of its own. One that the records have must be shown.
        const int col = grid.ColumnIndex(dest[entry]);
        if (col < 1 && window.Details().IsOpen() && !window.Details().HasField(dest[entry]))
            continue;
        if (col < 1)
            missing << dest[entry];
        sourceField(source[entry]);
        if (col < 1)
            continue;
        const TqxColumn& target = *grid.Columns(col);
        // In the size layouts the quantities come from the products placed in the row.
        if (sizes && (target.ColumnType() == ctQty || !target.Formula().isEmpty()))
            continue;
        plan.cells.push_back({col, source[entry], dest[entry]});
    }
    plan.keyField = dest[n];
    plan.numberField = dest[n + 1];
    plan.keyCol = column(plan.keyField);
    plan.numberCol = column(plan.numberField);
    if (!missing.isEmpty())
        throw Error("选择单据的字段不存在：" + missing.join(','));
    plan.itemNumbers = !itemField.isEmpty() && sourceLines.HasField("itemNo");
    if (plan.itemNumbers)
        plan.itemCol = grid.ColumnIndex(itemField);
    plan.billKey = billKey;
    plan.billNumber = billNumber;
    return plan;
}

/// The last data row whose column 1 holds something; 0 when none does.
int LastFilledRow(const TqxGrid& grid)
{
    for (int row = grid.LastDataRow(); row >= 1; --row) {
        if (!grid.Cells(1, row).trimmed().isEmpty())
            return row;
    }
    return 0;
}

/// Grows the grid until the row is a data row, with the empty row and the totals below it.
void GrowTo(TqxGrid& grid, int row)
{
    if (row > grid.LastDataRow())
        grid.SetRowCount(row + 3);
}

/// The fields of a copied line's record besides its product and quantity: the source line's number, the copied
/// cells and the source bill, as far as the lines have them.
std::vector<std::pair<QString, Value>> RecordFields(const DataSet& details, const PickPlan& plan, const Row& line,
                                                    const QString& itemField)
{
    std::vector<std::pair<QString, Value>> fields;
    const auto add = [&](const QString& field, const Value& value) {
        if (!field.isEmpty() && details.HasField(field))
            fields.emplace_back(field, value);
    };
    if (plan.itemNumbers)
        add(itemField, line.Get("itemNo"));
    for (const CopiedCell& cell : plan.cells)
        add(cell.destField, line.Get(cell.sourceField));
    add(plan.keyField, Value(plan.billKey));
    add(plan.numberField, Value(plan.billNumber));
    return fields;
}

void FillCopiedCells(TqxGrid& grid, int row, const PickPlan& plan, const Row& line)
{
    for (const CopiedCell& cell : plan.cells)
        grid.SetCells(cell.col, row, CellText(line.Get(cell.sourceField), *grid.Columns(cell.col)));
    grid.SetCells(plan.keyCol, row, plan.billKey);
    grid.SetCells(plan.numberCol, row, plan.billNumber);
    if (plan.itemCol > 0)
        grid.SetCells(plan.itemCol, row, line.Text("itemNo").trimmed());
}

/// The plain layout: each source line is a row of its own, and its record.
void CopyLines(TfrmBill& window, const DataSet& sourceLines, const PickPlan& plan, const QString& itemField)
{
    TqxGrid& grid = *window.Grid();
    DataSet& details = window.Details();
    int row = LastFilledRow(grid);
    for (const Row line : sourceLines) {
        GrowTo(grid, ++row);
        FillCopiedCells(grid, row, plan, line);
        if (!details.IsOpen())
            continue;
        details.Append();
        for (const char* key : {"productID", "styleID", "colorID", "sizeID"}) {
            if (details.HasField(key) && sourceLines.HasField(key))
                details.Set(key, line.Get(key));
        }
        if (details.HasField(plan.quantityDest))
            details.Set(plan.quantityDest, line.Get(plan.quantitySource));
        for (const auto& [field, value] : RecordFields(details, plan, line, itemField))
            details.Set(field, value);
        details.Post();
        window.TieRecordToRow(row);
    }
}

/// A row that the copy fills: the style (and colour) and cells that its lines share.
struct CopiedRow {
    QStringList same;
    int row;
};

/// The size layouts: the lines of one style (and colour) with the same cells share a row, each product in its own
/// cell. A row of this bill takes no line of another. Several lines of one product add up in its cell, each keeping
/// its own record, with its number and what it takes.
void CopyProducts(TfrmBill& window, const DataSet& sourceLines, const PickPlan& plan, const QString& itemField)
{
    TqxGrid& grid = *window.Grid();
    const bool byColour = window.BillGridType() != btSizeHide;
    std::vector<CopiedRow> rows;
    int last = LastFilledRow(grid);
    for (const Row line : sourceLines) {
        const QString product = line.Text("productID").trimmed();
        QStringList same{line.Text("styleID").trimmed(), byColour ? line.Text("colorID").trimmed() : QString()};
        for (const CopiedCell& cell : plan.cells)
            same << line.Text(cell.sourceField).trimmed();
        auto found = std::ranges::find_if(rows, [&](const CopiedRow& taken) { return taken.same == same; });
        if (found == rows.end()) {
            GrowTo(grid, ++last);
            rows.push_back({same, last});
            found = std::prev(rows.end());
        }
        const Value quantity = line.Get(plan.quantitySource);
        std::vector<std::pair<QString, Value>> fields = RecordFields(window.Details(), plan, line, itemField);
        if (plan.quantityDest.compare(window.QtyField(), Qt::CaseInsensitive) != 0 &&
            window.Details().HasField(plan.quantityDest))
            fields.emplace_back(plan.quantityDest, quantity);
        window.AddProductToRow(found->row, product, quantity.Int(), fields);
        FillCopiedCells(grid, found->row, plan, line);
    }
}

/// Copies the lines that the picker shows into the window's lines and rows, below the rows already typed.
void CopyPickedBill(TfrmBill& window, TfrmBill& picker, const QStringList& source, const QStringList& dest,
                    const QString& billKey, const QString& billNumber)
{
    const DataSet sourceLines = picker.Details().Unfiltered();
    const QString itemField = window.GetSourceItemField();
    const PickPlan plan = Plan(window, sourceLines, source, dest, itemField, billKey, billNumber);
    if (window.BillGridType() == btNormal)
        CopyLines(window, sourceLines, plan, itemField);
    else
        CopyProducts(window, sourceLines, plan, itemField);
}

/// The picker of a source bill that has no window of its own: a bill window made from the source's description, its
/// lines by style and colour with their quantity and the columns that the description names.
class DescribedSourceBill : public TfrmBill {
public:
    DescribedSourceBill(SourceBillSpec spec, QWidget* owner) : TfrmBill(owner), m_spec(std::move(spec)) {}

    void Init() override
    {
        TfrmBill::Init();
        Describe({.tableName = m_spec.tableName,
                  .keyField = m_spec.keyField,
                  .codeField = m_spec.codeField,
                  .columns = m_spec.columns});
        MasterGrid()->Columns(1)->SetWidth(120);
        for (const auto& [field, lookup] : m_spec.lookups)
            ShowLookedUp(*MasterGrid(), field, lookup);
        SetDetailTableName(m_spec.detailTableName);
        SetQtyField(m_spec.qtyField);

        TqxGrid& grid = *Grid();
        TqxColumn& style = *grid.Columns(1);
        style.SetFieldName("styleID");
        style.SetDisplayFieldName("styleNo");
        style.SetCodeFieldName("styleName");
        style.SetLookupTable("TbsStyles");
        style.SetLookUpKeyField("styleID");
        style.SetWidth(150);
        TqxColumn& quantity = *grid.AddColumn();
        quantity.SetFieldName(m_spec.qtyField);
        quantity.SetWidth(60);
        quantity.SetColumnType(ctQty);
        quantity.SetData(AData());
        quantity.SetIsInteger(true);
        quantity.SetSumOn(true);
        for (const SourceLineColumn& described : m_spec.lineColumns) {
            TqxColumn& column = *grid.AddColumn();
            column.SetFieldName(described.fieldName);
            column.SetWidth(described.width);
            column.SetIsCurrency(described.money);
            column.SetSumOn(described.summed);
        }
    }

private:
    SourceBillSpec m_spec;
};

/// Turns the copy's colour expansion off while it lasts, however it ends.
class ColoursKept {
public:
    explicit ColoursKept(TfrmBill& window) : m_window(window) { m_window.SetExpandColors(false); }
    ~ColoursKept() { m_window.SetExpandColors(true); }
    Q_DISABLE_COPY_MOVE(ColoursKept)

private:
    TfrmBill& m_window;
};

} // namespace

void TfrmBill::spbSelectBillClick()
{
    if (State() == TqxState::isBrowser)
        return;
    std::unique_ptr<TfrmBill> picker;
    if (m_sourceBill) {
        picker = std::make_unique<DescribedSourceBill>(*m_sourceBill, this);
    } else {
        const RegisteredClass& found = FindClass(m_selectBillClassName);
        std::unique_ptr<QObject> made(found.make(this));
        if (qobject_cast<TfrmBill*>(made.get()) == nullptr)
            throw Error("类 " + m_selectBillClassName + " 不是单据窗口");
        picker.reset(static_cast<TfrmBill*>(made.release()));
    }
    picker->FormCreate();
    picker->SetCache(Cache());
    const QPoint below = m_selectBill->mapToGlobal(QPoint(0, m_selectBill->height() + 2));
    picker->move(frameGeometry().x() + std::max(0, (width() - kPickerWidth) / 2), below.y());
    picker->SetProgramDesc(QString(m_selectBill->text()).remove("(&S)"));
    picker->SetAsBillSelected();
    picker->SetMasterCommand(m_masterCommand);
    picker->SetDetailCommand(m_detailCommand);
    PopupSelect(*picker);
}

void TfrmBill::SetAsBillSelected()
{
    m_asBillSelected = true;
    m_selectConfirmed = false;
    auto* bevel = findChild<QFrame*>("Bevel3", Qt::FindDirectChildrenOnly);
    const QList<QWidget*> kept{findChild<QFrame*>("ShapeBK", Qt::FindDirectChildrenOnly),
                               m_shapeGrid,
                               m_grid,
                               MasterGrid(),
                               m_pickerPanel,
                               bevel};
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setVisible(kept.contains(child));
    }
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(kPickerWidth, 500);
    if (MasterGrid() == nullptr)
        return;
    // A bill reached in the list with the keys shows its lines, as one clicked does.
    TqxGridEvents& events = MasterGrid()->Events();
    events.OnSelectCell = [this, standOn = events.OnSelectCell](TqxGrid& list, int col, int row, bool& canSelect) {
        const int before = list.Row();
        if (standOn)
            standOn(list, col, row, canSelect);
        if (canSelect && row != before && list.IsDataRow(row))
            Guarded([&] { FillGrid(); });
    };
}

void TfrmBill::PlacePickerPanel()
{
    m_pickerPanel->setGeometry(0, height() - kPickerPanelHeight, width(), kPickerPanelHeight);
    if (auto* bevel = findChild<QFrame*>("Bevel3", Qt::FindDirectChildrenOnly))
        bevel->setGeometry(0, m_pickerPanel->y() - 2, width(), 2);
    const int buttonWidth = std::max({80, m_pickerOk->sizeHint().width(), m_pickerCancel->sizeHint().width()});
    const int buttonHeight = kPickerPanelHeight - 8;
    m_pickerCancel->setGeometry(width() - 10 - buttonWidth, 4, buttonWidth, buttonHeight);
    m_pickerOk->setGeometry(m_pickerCancel->x() - 8 - buttonWidth, 4, buttonWidth, buttonHeight);
    m_pickerPanel->raise();
}

bool TfrmBill::PickerKeyDown(QKeyEvent& key)
{
    if (key.key() < Qt::Key_F1 || key.key() > Qt::Key_F12 || key.modifiers() != Qt::NoModifier)
        return false;
    key.accept();
    return true;
}

void TfrmBill::PopupSelect(TfrmBill& picker)
{
    if (!GetDataSet()->IsOpen())
        return;
    DataSet& bills = *picker.GetDataSet();
    if (bills.IsOpen())
        bills.Close();
    const QString command = HeaderCommand(*this, m_masterCommand);
    {
        const WaitCursor wait;
        if (Cache() == nullptr || !Cache()->GetData(bills, command))
            throw Error("无法读取可选的单据：" + (Cache() != nullptr ? Cache()->LastError() : QString()));
    }
    bills.SetTableName(picker.TableName());
    if (bills.IsEmpty()) {
        ShowHintMessage(kNoCandidate);
        return;
    }
    bills.First();
    TqxGrid& list = *picker.MasterGrid();
    picker.RefreshLookupDataSet();
    list.SetDataSet(&bills);
    list.RefreshData();
    list.RefreshSum();
    picker.exec();

    if (!picker.SelectConfirmed() || m_sourceFieldList.trimmed().isEmpty() || m_destFieldList.trimmed().isEmpty())
        return;
    // The bill copied is the one on which the list stands, whatever lines were shown last.
    StandOnListRow(picker, list, list.Row());
    picker.FillGrid();
    const QString billKey = bills.Text(picker.KeyField()).trimmed();
    const QString billNumber =
        picker.CodeField().isEmpty() ? list.Cells(1, list.Row()).trimmed() : bills.Text(picker.CodeField()).trimmed();
    const ColoursKept colours(*this);
    CopyPickedBill(*this, picker, FieldNames(m_sourceFieldList), FieldNames(m_destFieldList), billKey, billNumber);
    // The rows copied hold their source's styles, which they do not enter again when the grid recomputes.
    NoteRowStyles();
    m_grid->RefreshSum();
}

QString TfrmBill::GetSourceItemField() const
{
    for (const Field& field : m_details.Fields()) {
        if (field.name.contains(u"itemNo", Qt::CaseInsensitive) &&
            field.name.compare(u"itemNo", Qt::CaseInsensitive) != 0)
            return field.name;
    }
    return {};
}

void TfrmBill::FillPickerGrid()
{
    // The list shows the bills' statuses; the stamps would tell of one bill over the lines of another.
    m_checked->hide();
    m_finished->hide();
    const DataSet& bills = *GetDataSet();
    const QString key = bills.IsOpen() && !bills.IsEmpty() ? bills.Text(KeyField()).trimmed() : QString();
    if (key.isEmpty() || m_detailTableName.isEmpty() || m_detailCommand.isEmpty() || Cache() == nullptr || !OnLine()) {
        m_pickerLinesKey.clear();
        m_details.Close();
        m_grid->RefreshData();
        return;
    }
    if (key == m_pickerLinesKey && m_details.IsOpen())
        return;
    const QString statement = ComposeSql(m_detailCommand, {{"TableName", SqlText::Name(m_detailTableName)},
                                                           {"FieldName", SqlText::Name(KeyField())},
                                                           {"FieldValue", Value(key)}});
    const WaitCursor wait;
    m_pickerLinesKey.clear();
    if (m_billGridType != btNormal) {
        FillGridByStyle(statement);
    } else {
        if (!Cache()->GetData(m_details, statement)) {
            m_details.Close();
            m_grid->RefreshData();
            throw Error("无法读取单据明细：" + Cache()->LastError());
        }
        m_details.SetTableName(m_detailTableName);
        m_grid->SetDataSet(&m_details);
        m_grid->RefreshData();
    }
    m_pickerLinesKey = key;
    m_grid->RefreshSum();
    m_grid->HideEdit();
}

} // namespace pellora
