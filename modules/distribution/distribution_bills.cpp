// The distribution bill window: what its description makes of the bill base, the default price of a typed style,
// the organisations that a pick needs, and the warehouses that each organisation may use.
#include "modules/distribution/distribution_bills.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/texts.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/class_registry.h"
#include "shell/bill/sale_price.h"
#include "shell/main/main_window.h"

#include <QLineEdit>
#include <QToolButton>

namespace pellora::distribution {
namespace {

const QString kOrganisationList = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
const QString kWarehouseList = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");
const QString kEmployee = QStringLiteral("TbsEmployees:empID:empNo:empName");
constexpr char kWarehouses[] = "TstWarehouses";
constexpr char kWarehouseOrgs[] = "TstWarehouseOrgs";
/// The stock distribution, which the deliveries and receivals offer beside their lines.
constexpr char kStockDistribution[] = "J03";

// Where the header's fields stand: three columns of fields below the bill's number and date, and the common tail
// among the lines, from where the bill base moves it into the band below them.
constexpr int kFieldLefts[] = {95, 350, 605};
constexpr int kFieldTop = 132;
constexpr int kFieldRowHeight = 28;
constexpr int kFieldWidth = 160;
constexpr int kTailTop = 420;
constexpr int kTailLeft = 70;
constexpr int kTailStep = 150;
/// Wide enough for an employee's name beside the pop-up button, and leaving room for the next field's caption.
constexpr int kTailWidth = 96;

[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// A value for a key field: none when the user has none, never an empty key.
Value KeyOrNull(const QString& key)
{
    return key.isEmpty() ? Value() : Value(key);
}

/// The header's fields in their places and tab order, then the common tail: who made the bill and when, its status,
/// its operator, and who audited it.
std::vector<FieldSpec> HeaderFields(const std::vector<FieldSpec>& head)
{
    std::vector<FieldSpec> fields;
    int order = 0;
    for (FieldSpec field : head) {
        field.order = order;
        field.bounds = {kFieldLefts[order % 3], kFieldTop + order / 3 * kFieldRowHeight, kFieldWidth, 16};
        fields.push_back(std::move(field));
        ++order;
    }
    const FieldSpec tail[] = {
        ReadOnly("dateCreated"),
        ReadOnly("creator"),
        Lookup("status", "TscStatus:status:status:statusName", FieldMark::ReadOnly),
        Lookup("operator", kEmployee),
        Lookup("checker", kEmployee, FieldMark::ReadOnly),
    };
    int place = 0;
    for (FieldSpec field : tail) {
        field.order = order++;
        field.bounds = {kTailLeft + place++ * kTailStep, kTailTop, kTailWidth, 16};
        fields.push_back(std::move(field));
    }
    return fields;
}

TqxColumn& AddColumn(TqxGrid& grid, const QString& field, int width)
{
    TqxColumn& column = *grid.AddColumn();
    column.SetFieldName(field);
    column.SetWidth(width);
    return column;
}

void QuantityColumn(TqxColumn& column, TfrmBill& bill)
{
    column.SetColumnType(ctQty);
    column.SetSumOn(true);
    column.SetData(bill.AData());
}

} // namespace

TfrmDistributionBill::TfrmDistributionBill(const DistributionBillSpec& spec, QWidget* owner)
    : TfrmBill(owner), m_spec(spec)
{
}

void TfrmDistributionBill::FormCreate()
{
    TfrmBill::FormCreate();
    if (!m_spec.selectBillClassName.isEmpty()) {
        spbSelectBill()->setText(m_spec.pickCaption);
        SetHasBillSelected(true);
    }
    spbGo()->setVisible(m_spec.related);
}

void TfrmDistributionBill::Init()
{
    TfrmBill::Init();
    std::vector<ListColumn> columns{{m_spec.dateField, 80}};
    columns.insert(columns.end(), m_spec.list.begin(), m_spec.list.end());
    Describe({.tableName = m_spec.tableName,
              .keyField = m_spec.keyField,
              .codeField = m_spec.codeField,
              .dateField = m_spec.dateField,
              .orgField = m_spec.orgField,
              .wareHouseField = m_spec.wareHouseField,
              .fields = HeaderFields(m_spec.header),
              .columns = columns});
    SetDetailTableName(m_spec.detailTableName);
    SetBillCode(m_spec.billCode);
    SetQtyField(m_spec.qtyField);
    if (m_spec.direction) {
        TBillOptions options = Options();
        options.Add(boInventory);
        options.Add(*m_spec.direction);
        SetOptions(options);
    }

    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(120);
    for (const ListColumn& column : m_spec.list) {
        if (column.fieldName.startsWith(u"orgID"))
            ShowLookedUp(list, column.fieldName, kOrganisationList);
        else if (column.fieldName.startsWith(u"warehouseID"))
            ShowLookedUp(list, column.fieldName, kWarehouseList);
    }

    TqxGrid& grid = *Grid();
    TqxColumn& style = *grid.Columns(1);
    style.SetFieldName("styleID");
    style.SetLookupTable("TbsStyles");
    style.SetLookUpKeyField("styleID");
    style.SetDisplayFieldName("styleNo");
    style.SetCodeFieldName("styleName");
    style.SetWidth(150);
    style.SetAllowNull(false);

    TqxColumn& unit = *grid.AddColumn();
    unit.SetFieldName("unitID");
    unit.SetLookupTable("TbsUnits");
    unit.SetLookUpKeyField("unitID");
    unit.SetCodeFieldName("unitNo");
    unit.SetDisplayFieldName("unitName");
    unit.SetWidth(80);
    unit.SetAllowNull(false);
    unit.SetIsGuid(m_spec.unitIsKey);

    TqxColumn& quantity = AddColumn(grid, m_spec.qtyField, 80);
    QuantityColumn(quantity, *this);
    quantity.SetAllowNull(false);

    TqxColumn& price = AddColumn(grid, "unitPrice", 80);
    price.SetIsCurrency(true);
    price.SetAllowNull(false);

    TqxColumn& amount = *grid.AddColumn();
    amount.SetFieldName(m_spec.amountField);
    amount.SetFormula("[C3]*[C4]");
    amount.SetSumOn(true);
    amount.SetIsMutiCurrency(true);

    if (!m_spec.sourceKeyField.isEmpty()) {
        TqxColumn& source = AddColumn(grid, m_spec.sourceKeyField, -1);
        source.SetIsGuid(true);
        source.SetReadOnly(true);
        AddColumn(grid, m_spec.sourceNumberField, 120).SetReadOnly(true);
    }
    if (!m_spec.carriedField.isEmpty()) {
        // What the next stage has taken of the line, which the server keeps.
        TqxColumn& carried = AddColumn(grid, m_spec.carriedField, 80);
        QuantityColumn(carried, *this);
        carried.SetReadOnly(true);
    }
    AddColumn(grid, m_spec.remarkField, 200);

    if (!m_spec.selectBillClassName.isEmpty()) {
        SetSelectBillClassName(m_spec.selectBillClassName);
        SetMasterCommand(m_spec.masterCommand);
        SetDetailCommand(m_spec.detailCommand);
        SetSourceFieldList(m_spec.sourceFieldList);
        SetDestFieldList(m_spec.destFieldList);
    }
}

void TfrmDistributionBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    if (Cache() == nullptr)
        return;
    for (const QString& field : m_spec.userOrganisationFields)
        dataSet.Set(field, KeyOrNull(Cache()->OrgID()));
}

void TfrmDistributionBill::OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value)
{
    // Only a style that the line has not entered brings its price: a line loaded, picked or priced by hand keeps its
    // own when the grid tells of the cell again.
    if (&grid == Grid() && Cache() != nullptr && State() != TqxState::isBrowser && col > 0 &&
        col == grid.ColumnIndex("styleID") && StyleChanged(row)) {
        const std::optional<DefaultPrice> price = DefaultSalePrice(*Cache(), grid.Cells(col, row).trimmed(),
                                                                   Cache()->OrgID(), Cache()->GetConfig().defaultPrice);
        if (price) {
            if (const int priceCol = grid.ColumnIndex("unitPrice"); priceCol > 0)
                grid.SetCells(priceCol, row, price->unitPrice);
            if (const int discountCol = grid.ColumnIndex("discount"); discountCol > 0 && price->discount)
                grid.SetCells(discountCol, row, *price->discount);
        }
    }
    TfrmBill::OnSetDetailGridCell(grid, col, row, value);
}

QString TfrmDistributionBill::ChosenKey(const QString& field) const
{
    const auto* edit = findChild<QLineEdit*>("edt" + field);
    return edit != nullptr ? KeyHint(*edit).trimmed() : QString();
}

void TfrmDistributionBill::spbSelectBillClick()
{
    // The source bills are those between the two organisations: without them there is nothing to offer.
    if (State() != TqxState::isBrowser) {
        for (const RequiredOrganisation& required : m_spec.requiredForPick) {
            if (ChosenKey(required.orgField).isEmpty())
                Refuse(required.message);
        }
    }
    TfrmBill::spbSelectBillClick();
}

void TfrmDistributionBill::FormShow()
{
    TfrmBill::FormShow();
    if (m_spec.warehouses.empty() || Cache() == nullptr)
        return;
    m_warehouses = Cache()->DataSets(kWarehouses);
    if (m_warehouses != nullptr && !m_foundFilter)
        m_foundFilter = m_warehouses->FilterText();
}

void TfrmDistributionBill::BeforeGetData(const TFieldInfo& fieldInfo)
{
    TfrmBill::BeforeGetData(fieldInfo);
    OfferWarehouses(fieldInfo, true);
}

void TfrmDistributionBill::EditEnter(const TFieldInfo& fieldInfo)
{
    TfrmBill::EditEnter(fieldInfo);
    // A code typed into the field is looked up among the shared warehouses as they are narrowed: without this, it
    // would be looked up among the user's own, or among those that another field's pop-up left. Only while the bill
    // takes input: a window that lists source bills browses, and is freed without giving the warehouses back.
    if (State() != TqxState::isBrowser)
        OfferWarehouses(fieldInfo, false);
}

void TfrmDistributionBill::OfferWarehouses(const TFieldInfo& fieldInfo, bool refuse)
{
    if (m_warehouses == nullptr || Cache() == nullptr)
        return;
    for (const WarehouseByOrganisation& lookup : m_spec.warehouses) {
        if (fieldInfo.FieldName.compare(lookup.warehouseField, Qt::CaseInsensitive) != 0)
            continue;
        const QString organisation = ChosenKey(lookup.orgField);
        if (refuse && organisation.isEmpty() && !lookup.unchosen.isEmpty())
            Refuse(lookup.unchosen);
        // The assignments are read through a copy of their own: the cached table keeps the user's view of them.
        QString assigned;
        const DataSet* assignments = Cache()->DataSets(kWarehouseOrgs);
        if (assignments != nullptr && !organisation.isEmpty())
            assigned = GetFilterStr(assignments->Where("orgID=" + QuotedStr(organisation)), "warehouseID");
        // An organisation that is assigned no warehouse is offered none.
        m_warehouses->SetFilter(assigned.isEmpty() ? QStringLiteral("1=2") : assigned);
        return;
    }
}

void TfrmDistributionBill::RestoreWarehouses()
{
    if (m_warehouses != nullptr && m_foundFilter)
        m_warehouses->SetFilter(*m_foundFilter);
    m_foundFilter.reset();
}

bool TfrmDistributionBill::FormClose()
{
    if (!TfrmBill::FormClose())
        return false;
    RestoreWarehouses();
    return true;
}

void TfrmDistributionBill::ShowSetting()
{
    TfrmBill::ShowSetting();
    if (m_spec.warehouses.empty())
        return;
    if (auto* main = qobject_cast<TfrmMain*>(Data()))
        main->ShowBeside(kStockDistribution);
}

DistributionBillRegistrations::DistributionBillRegistrations()
{
    for (const DistributionBillSpec& bill : DistributionBills())
        RegisterClass(bill.className, TfrmDistributionBill::staticMetaObject,
                      [&bill](QWidget* owner) -> QObject* { return new TfrmDistributionBill(bill, owner); });
}

DistributionBillRegistrations::~DistributionBillRegistrations()
{
    for (const DistributionBillSpec& bill : DistributionBills())
        UnRegisterClass(bill.className, TfrmDistributionBill::staticMetaObject);
}

} // namespace pellora::distribution
