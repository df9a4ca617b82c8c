// Who is logged in, what the tenant's configuration says, what the user may do, and the captions of fields: all
// worked out from cached tables, so that it holds offline as well.

#include "runtime/cache/cache.h"

#include "controls/library/texts.h"
#include "platform/text/sql_text.h"

#include <QDate>

namespace pellora {

namespace {

/// Captions of the computed columns of reports and analyses, which the column dictionary does not hold.
constexpr const char* kComputedCaptions =
    "cstType=类别,cstDate=时段,cstGroupBy=分组,cstSumBy=汇总,cstRange=范围,"
    "profitTotal=利润总计,diffDays=逾期天数,orgNameFrom=发货机构,orgNameTo=收货机构,"
    "subQty=低于安全存量,nameOrder=单据类别,cstAllBill=所有单据,cstCurOrg=当前机构,"
    "warehouseType=仓库类别,qtyFulfill=完成数量,qtyUnFulfill=未完成数量,priceMax=最高价,"
    "priceMin=最低价,priceAverage=平均价,qtyUnReceived=未收数量,isStatus=完成,"
    "Damount=不含税金额,Tamount=税额,DTamount=价税合计,date130=1-30天,date3160=31-60天,"
    "date6190=61-90天,date91180=91-180天,date181270=181-270天,"
    "date271365=271-365天,date366730=366-730天,over731=731天以上,"
    "amountCost=销售成本,profit=销售毛利,profitRatio=毛利率,billDate=单据日期,"
    "qtyLast=上期结存数量,amountLast=上期结存金额,qtyInThis=本期收入数量,amountInThis=本期收入金额,"
    "qtyOutThis=本期发出数量,amountOutThis=本期发出金额,qtyCloseThis=本期结余数量,"
    "amountCloseThis=本期结余金额,supplierCustomer=客户或供应商,amountIn=调入金额,"
    "amountOut=调出金额,isOrderBy=名次,vipName=VIP客户名称,isCheck=已审批,"
    "qtyUnDelivered=未发数量,qtyWay=在途量,isProlepsis=已到期,isqtyWay=在途量,"
    "dateProlepsis=预收日期,amountBegin=期初金额,amountDebit=本期借方金额,"
    "amountLend=本期贷方金额,amountClose=期末金额,qtyProfit=盘盈数量,qtyLoss=盘亏数量,"
    "qtyBegin=期初库存,qtyPRin=采购收货,qtyDSin=配送收货,qtyIn=一般入库,qtySLin=销售退货,"
    "qtyRJin=退货收货,qtyRTin=零售退货,qtyTRin=调入,qtyInTotal=入库合计,qtySLout=销售发货,"
    "qtyDSout=配送出库,qtyOut=一般出库,qtyPRout=采购退货,qtyRJout=退货发货,qtyRTout=零售出库,"
    "qtyTRout=调出,qtyOutTotal=出库合计,qtyEnd=期末库存,qtyProcurement=采购总计,"
    "qtySale=销售总计,operatorApplying=申请人,operatorReplied=审批人,"
    "operatorDelivered=发货人,amountOwedBegin=上期欠款,totalRejected=退货总额,"
    "amountGatheredThis=本期汇款,amountOwedThis=本期欠款";

/// Matches no row, whatever the field holds: a null is neither equal nor unequal to a text.
QString NoRows(const QString& field)
{
    return field + "='' and " + field + "<>''";
}

/// The first row in view whose field begins with the key, without regard to case unless asked. An empty key matches
/// nothing: a user without a role has no role's rights.
std::optional<Row> Beginning(const DataSet* rows, const char* field, const QString& key,
                             LocateOptions options = loPartialKey | loCaseInsensitive)
{
    // A null table or a missing field counts as no match, so callers can pass the result of
    // Available() straight in and chain look-ups without testing each step.
    if (!rows || key.isEmpty() || !rows->HasField(field))
        return std::nullopt;
    return rows->Find(field, key, options);
}

// The position in the list is the enum value, so the list must keep the order of TOrgKind: "0003"
// is at index 2, which is okShop. An unlisted number gives -1 and so okNone.
TOrgKind KindOf(const QString& typeNo)
{
    static const QStringList numbers{"0001", "0002", "0003", "0004", "0005", "0006"};
    const qsizetype kind = numbers.indexOf(typeNo);
    return kind < 0 ? TOrgKind::okNone : static_cast<TOrgKind>(kind);
}

} // namespace

// SetUserName() assigns a field only when its look-up finds a row, so whatever is not emptied here
// would pass from the previous user to the next.
void TfrmCache::ClearIdentity()
{
    m_userName.clear();
    m_userID.clear();
    m_isAdmin = false;
    m_empID.clear();
    m_empName.clear();
    m_orgID.clear();
    m_orgName.clear();
    m_orgKind = TOrgKind::okNone;
    m_wareHouseID.clear();
    m_wareHouseName.clear();
    m_roleID.clear();
    m_roleName.clear();
    m_companyName.clear();
}

// Follows the keys from table to table: user to role, and user to employee to organisation to
// warehouse. Each step needs the key that the one before it stored, so their order matters. The
// same name returns at once, without working out the identity or the filters again.
void TfrmCache::SetUserName(const QString& userName)
{
    if (userName == m_userName)
        return;
    ClearIdentity();
    m_userName = userName;
    // The data sets are shared and may still carry the last user's filters, which would hide the
    // new user's own rows from the look-ups below. TstWarehouseOrgs and TbsVipCustomers are not
    // listed, because nothing reads them before they get their new filter further down.
    for (const char* table :
         {"TscUsers", "TscRoleUsers", "TscRoles", "TbsEmployees", "TbsOrganizations", "TstWarehouses"}) {
        if (DataSet* rows = Available(table))
            rows->SetFilter({});
    }

    const DataSet* users = Available("TscUsers");
    // The user name must match whole, apart from case; a mere beginning is not enough here, unlike
    // in Beginning(). When no user is found, the ids stay empty and the role and employee look-ups
    // that depend on them find nothing either.
    if (const std::optional<Row> user =
            userName.isEmpty() || !users ? std::nullopt : users->Find("userName", userName, loCaseInsensitive)) {
        m_userID = user->Text("userID");
        m_isAdmin = user->Bool("isAdmin");
        m_empID = user->Text("empID");
    }
    if (const std::optional<Row> role = Beginning(Available("TscRoleUsers"), "userID", m_userID))
        m_roleID = role->Text("roleID");
    if (const std::optional<Row> role = Beginning(Available("TscRoles"), "roleID", m_roleID))
        m_roleName = role->Text("roleName");
    if (const std::optional<Row> employee = Beginning(Available("TbsEmployees"), "empID", m_empID)) {
        m_empName = employee->Text("empName").trimmed();
        m_orgID = employee->Text("orgID");
    }
    DataSet* organisations = Available("TbsOrganizations");
    const DataSet* types = Available("TbsOrganizationTypes");
    // The warehouse id comes from the organisation row and is kept even when the warehouse table
    // has no name for it.
    if (const std::optional<Row> organisation = Beginning(organisations, "orgID", m_orgID)) {
        m_orgName = organisation->Text("orgName").trimmed();
        m_wareHouseID = organisation->Text("wareHouseID");
        if (const std::optional<Row> type = Beginning(types, "orgTypeID", organisation->Text("orgTypeID")))
            m_orgKind = KindOf(type->Text("orgTypeNo").trimmed());
    }
    // This look-up has to come before TstWarehouses is filtered below, or the organisation's
    // warehouse could already be out of view.
    if (const std::optional<Row> warehouse = Beginning(Available("TstWarehouses"), "wareHouseID", m_wareHouseID))
        m_wareHouseName = warehouse->Text("WareHouseName").trimmed();
    // The chain's top organisation, whose name stands in window captions.
    if (const std::optional<Row> top = Beginning(types, "orgTypeNo", "0001", loPartialKey)) {
        // Does not depend on the user's own organisation, so the company name is filled in even
        // for a user who has none.
        if (const std::optional<Row> company =
                Beginning(organisations, "orgTypeID", top->Text("orgTypeID"), loPartialKey))
            m_companyName = company->Text("orgName").trimmed();
    }

    // A clerk is offered only the employees, warehouses and VIP customers of the own organisation.
    const QString ownOrganisation = m_orgID.isEmpty() ? NoRows("orgID") : "orgID=" + QuotedStr(m_orgID);
    DataSet* warehouseOrgs = Available("TstWarehouseOrgs");
    // TstWarehouseOrgs must be narrowed before the next block, which builds the warehouse filter
    // from the rows left in view. For an administrator the empty filter also lifts the one that an
    // earlier clerk left. A clerk without an organisation sees no rows at all.
    for (DataSet* rows : {Available("TbsEmployees"), warehouseOrgs, Available("TbsVipCustomers")}) {
        if (rows)
            rows->SetFilter(m_isAdmin ? QString() : ownOrganisation);
    }
    if (DataSet* warehouses = Available("TstWarehouses")) {
        QString own;
        if (!m_isAdmin) {
            // An organisation without a warehouse is given none, never all of them.
            own = warehouseOrgs && !warehouseOrgs->IsEmpty() ? GetFilterStr(*warehouseOrgs, "wareHouseID") : QString();
            if (own.isEmpty())
                own = NoRows("wareHouseID");
        }
        warehouses->SetFilter(own);
    }
    // WriteLogin() only logs a failure to save, so a settings file that cannot be written does not
    // stop the login. The name is written as given, whether or not a user was found.
    WriteLogin("User", userName);
}

// Reads the cached row anew on each call and keeps nothing, so a caller sees a refreshed
// configuration only by calling again.
TConfigInfo TfrmCache::GetConfig()
{
    const DataSet* configuration = Available("TssConfiguration");
    if (!configuration || configuration->IsEmpty())
        throw Error("没有本账套的系统配置");
    // Takes the current row when the data set stands on one, and otherwise the first row.
    const auto read = [&](const char* field) {
        return configuration->Position() >= 0 ? configuration->Get(field) : configuration->At(0).Get(field);
    };
    TConfigInfo config;
    config.isEnabled = read("isEnabled").Bool();
    config.ClosingYear = static_cast<int>(read("ClosingYear").Int());
    config.ClosingMonth = static_cast<int>(read("ClosingMonth").Int());
    config.ClosingDay = static_cast<int>(read("ClosingDay").Int());
    // The stored year counts from 2000, so 24 means 2024. The full year is needed to get the
    // length of February right.
    const int year = 2000 + config.ClosingYear;
    // Must be checked before the date is built: a QDate with an impossible month is invalid and
    // reports 0 days, which would leave no usable closing day.
    if (config.ClosingMonth < 1 || config.ClosingMonth > 12)
        throw Error(QString("结账月份 %1 无效").arg(config.ClosingMonth));
    const int lastDay = QDate(year, config.ClosingMonth, 1).daysInMonth();
    // A stored 0 means the month's end; so does a closing day that the month lacks.
    if (config.ClosingDay <= 0 || config.ClosingDay > lastDay)
        config.ClosingDay = lastDay;
    // Midnight at the start of the closing day, so a bill dated on that day does not count as
    // dated before it.
    config.ClosingDate = QDateTime(QDate(year, config.ClosingMonth, config.ClosingDay), QTime(0, 0));
    config.zeroStock = read("zeroStock").Bool();
    config.operatorAndChecker = read("operatorAndChecker").Bool();
    config.autoCheck = read("autoCheck").Bool();
    config.exceedCredit = read("exceedCredit").Bool();
    config.noPrice = read("noPrice").Bool();
    config.defaultPrice = read("defaultPrice").Bool();
    config.negativeStock = read("negativeStock").Bool();
    config.stockLimit = read("stockLimit").Bool();
    config.sizeExtended = read("sizeExtended").Bool();
    config.displayUnit = read("displayUnit").Bool();
    config.displayTaxRate = read("displayTaxRate").Bool();
    config.displayIngredient = read("displayIngredient").Bool();
    return config;
}

// For anyone but an administrator, a grant to the user or to the user's role is enough; a missing
// row in one table does not cancel a grant in the other.
bool TfrmCache::FunctionCanUsed(const QString& programName, const QString& functionName)
{
    // The search scopes narrow what a user sees; an administrator always sees everything.
    const bool scope = functionName == "F10" || functionName == "F13" || functionName == "F14";
    if (m_isAdmin)
        return !scope;
    // Without a program name there is nothing to look for, and a partial match on an empty name
    // could hit any program's row. Administrators have been answered already.
    if (programName.isEmpty())
        return false;
    const auto granted = [&](const char* table, const char* holderField, const QString& holder) {
        const DataSet* rows = Available(table);
        // A user without a role has an empty m_roleID, which must not be used as a partial key,
        // since it could match the rows of any role.
        if (!rows || holder.isEmpty())
            return false;
        // All the values must match in one row. With an empty function name the function is left
        // out of the search, so a row for any function of the program is enough.
        FieldValues wanted{{holderField, holder}, {"programName", programName}};
        if (!functionName.isEmpty())
            wanted.push_back({"functionName", functionName});
        return rows->Find(wanted, loPartialKey | loCaseInsensitive).has_value();
    };
    return granted("TscUserPermissions", "userID", m_userID) || granted("TscRolePermissions", "roleID", m_roleID);
}

bool TfrmCache::ProgramCanUsed(const QString& programName)
{
    return m_isAdmin || FunctionCanUsed(programName, {});
}

// Asks the column dictionary first and the built-in captions second. A dictionary row that is
// found settles the answer even when its caption is blank; the built-in list is then not
// consulted.
QString TfrmCache::GetFieldDesc(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (const DataSet* columns = Available("TddColumns")) {
        // The exact name first, so that a short name never takes a longer column's caption.
        std::optional<Row> column = columns->Find("columnName", name, loCaseInsensitive);
        // Only when no column has the exact name does the first one that begins with it lend its
        // caption.
        if (!column)
            column = columns->Find("columnName", name, loPartialKey | loCaseInsensitive);
        if (column)
            return column->Text("dscCn").trimmed();
    }
    // Built once, on the first call that gets this far. Unlike the dictionary search, this look-up
    // minds case: "Damount" is found only in that spelling.
    static const QHash<QString, QString> computed = [] {
        QHash<QString, QString> captions;
        for (const QString& pair : QString::fromUtf8(kComputedCaptions).split(',')) {
            // Splits at the first equals sign: "date130=1-30天" gives the name "date130" and the
            // caption "1-30天". The pairs are separated by commas, so a caption cannot contain one.
            // Of a repeated name the first caption stays.
            const qsizetype equals = pair.indexOf('=');
            if (!captions.contains(pair.left(equals)))
                captions.insert(pair.left(equals), pair.mid(equals + 1).trimmed());
        }
        return captions;
    }();
    return computed.value(name);
}

void TfrmCache::RefreshFieldDesc(const QString& tableName)
{
    // A label that equals the field's name counts as missing; any other label is kept. A field
    // with no known caption is given an empty label, so the next refresh looks it up again.
    const auto refresh = [this](DataSet& rows) {
        for (const Field& field : rows.Fields()) {
            if (field.label.isEmpty() || field.label == field.name)
                rows.SetLabel(field.name, GetFieldDesc(field.name));
        }
    };
    if (!tableName.isEmpty()) {
        // A named table that Find() does not know is passed over silently.
        if (DataSet* rows = Find(tableName))
            refresh(*rows);
        return;
    }
    // GetFieldDesc() calls Available() during this walk. Adding an entry to a std::map leaves its
    // iterators valid, a property to keep if the container is ever changed. Closed data sets are
    // skipped.
    for (auto& [name, rows] : m_tables) {
        if (rows->IsOpen())
            refresh(*rows);
    }
}

} // namespace pellora
