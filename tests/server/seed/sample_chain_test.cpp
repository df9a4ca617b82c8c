/*
 * Checks the data that AddSampleChain writes into a tenant by reading the tables back and working
 * out again, from the rows themselves, what they must hold. A fixture makes tenants in one store,
 * each fixed to a given today, and reads whole tables in the schema's column order, so that a row
 * found by key can be taken apart by column name. The first tests look at the master data:
 * references, the tree of organisations, codes and prices. The later ones add up the bills and
 * compare the sums with the stock, the journals, the members' marks and what the cashiers owe.
 * Keys are mostly compared as case-folded text, and statuses are trimmed before they are compared.
 */
#include "server/seed/sample_chain.h"

#include "server/books/bill_kinds.h"
#include "server/books/invariants.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"
#include "server/store/passwords.h"
#include "server/store/tables/tables.h"
#include "server/store/versions.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

// Lets a failed expectation name a table, a column or a value.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    // The text goes out through toStdString, which encodes it as UTF-8, so the Chinese names in
    // these tables stay legible in a failure message. The operator stands outside the namespaces,
    // at global scope beside QString itself, so that argument-dependent lookup finds it from
    // within GoogleTest's templates.
    return out << text.toStdString();
}

namespace pellora::server::seed {
namespace {

using ::testing::HasSubstr;

// One password serves both steps of making a tenant: WriteNewTenant receives it first, and
// AddSampleChain after it. The test of the organisation tree then verifies the stored password of
// the chain's users against the same constant, so the two steps must go on sharing it.
const QString kPassword = "Secret-1";

/// A column that names a row of another table, and whether every row must name one.
struct Reference {
    // The table whose rows are checked. It must hold at least one row in the sample chain, because
    // the test stops at an empty one.
    const char* table;
    const char* column;
    // The table that the values must be found in, by the key column that its TableSpec names; the
    // entry therefore gives no column for the target.
    const char* target;
    // An entry of three strings keeps the default and allows no null at all. With false a null
    // passes, but a value that is there must still name an existing row.
    bool required = true;
};

// The list is used twice by EveryReferenceFindsItsRow: first to look up the values, and at the end
// to prove that no filled guid column was left out. A new guid column that the chain fills
// therefore needs an entry here or in kNamedByTable, or the test reports it as not checked. An
// entry for a table that the chain leaves empty fails too. Entries for one table stand together
// only for the reader; their order changes nothing, since tables and key sets are kept once read.
const Reference kReferences[] = {
    {"TbsOrganizations", "parentOrgID", "TbsOrganizations", false},
    {"TbsOrganizations", "orgTypeID", "TbsOrganizationTypes"},
    {"TbsOrganizations", "warehouseID", "TstWarehouses", false},
    {"TstWarehouseOrgs", "WareHouseID", "TstWarehouses"},
    {"TstWarehouseOrgs", "OrgID", "TbsOrganizations"},
    {"TbsEmployees", "orgID", "TbsOrganizations"},
    {"TscUsers", "empID", "TbsEmployees"},
    {"TscRoleUsers", "roleID", "TscRoles"},
    {"TscRoleUsers", "userID", "TscUsers"},
    {"TscRolePermissions", "roleID", "TscRoles"},
    {"TbsGroupSizes", "groupID", "TbsGroups"},
    {"TbsGroupSizes", "sizeID", "TbsSizes"},
    {"TbsStyles", "groupID", "TbsGroups"},
    {"TbsStyles", "classID", "TbsClasses"},
    {"TbsStyles", "brandID", "TbsBrands"},
    {"TbsStyles", "ingredientID", "TbsIngredients"},
    {"TbsStyles", "unitID", "TbsUnits"},
    {"TbsStyles", "seasonID", "TbsSeasons"},
    {"TbsStyleColors", "styleID", "TbsStyles"},
    {"TbsStyleColors", "colorID", "TbsColors"},
    {"TbsProducts", "styleID", "TbsStyles"},
    {"TbsProducts", "colorID", "TbsColors"},
    {"TbsProducts", "sizeID", "TbsSizes"},
    {"TbsProducts", "unitID", "TbsUnits"},
    {"TprSuppliers", "supplierTypeID", "TprSupplierTypes"},
    {"TprSuppliers", "operator", "TbsEmployees"},
    {"TslCustomers", "customerTypeID", "TslCustomerTypes"},
    {"TslCustomers", "salesPerson", "TbsEmployees"},
    {"TslSalePrice", "styleID", "TbsStyles"},
    {"TslSalePrice", "orgID", "TbsOrganizations"},
    {"TslSalePrice", "operator", "TbsEmployees"},
    {"TbsVipCustomers", "vipTypeID", "TbsVIPtypes"},
    {"TbsVipCustomers", "orgID", "TbsOrganizations"},
    {"TslVIPPresents", "vipID", "TbsVipCustomers"},
    // The bills, their lines and what the books made of them.
    {"TslOrders", "customerID", "TslCustomers"},
    {"TslOrders", "orgID", "TbsOrganizations"},
    {"TslOrders", "operator", "TbsEmployees"},
    {"TslOrders", "checker", "TbsEmployees", false},
    {"TslOrderDetails", "slOrderID", "TslOrders"},
    {"TslOrderDetails", "productID", "TbsProducts"},
    {"TslOrderDetails", "unitID", "TbsUnits"},
    {"TslDelivery", "customerID", "TslCustomers"},
    {"TslDelivery", "orgID", "TbsOrganizations"},
    {"TslDelivery", "warehouseID", "TstWarehouses"},
    {"TslDelivery", "methodID", "TbsSettleMethods", false},
    {"TslDelivery", "accountID", "TbsBankAccounts", false},
    {"TslDelivery", "operator", "TbsEmployees"},
    {"TslDelivery", "checker", "TbsEmployees", false},
    {"TslDeliveryDetails", "deliveryID", "TslDelivery"},
    {"TslDeliveryDetails", "productID", "TbsProducts"},
    {"TslDeliveryDetails", "unitID", "TbsUnits"},
    {"TslDeliveryDetails", "slOrderID", "TslOrders"},
    {"TslRejects", "customerID", "TslCustomers"},
    {"TslRejects", "orgID", "TbsOrganizations"},
    {"TslRejects", "warehouseID", "TstWarehouses"},
    {"TslRejects", "rejectTypeID", "TbsRejectTypes"},
    {"TslRejects", "rejectReasonID", "TbsRejectReasons"},
    {"TslRejects", "operator", "TbsEmployees"},
    {"TslRejects", "checker", "TbsEmployees", false},
    {"TslRejectDetails", "rejectID", "TslRejects"},
    {"TslRejectDetails", "productID", "TbsProducts"},
    {"TslRejectDetails", "unitID", "TbsUnits"},
    {"TslRejectDetails", "deliveryID", "TslDelivery"},
    {"TprOrders", "supplierID", "TprSuppliers"},
    {"TprOrders", "orgID", "TbsOrganizations"},
    {"TprOrders", "operator", "TbsEmployees"},
    {"TprOrders", "checker", "TbsEmployees", false},
    {"TprOrderDetails", "prOrderID", "TprOrders"},
    {"TprOrderDetails", "productID", "TbsProducts"},
    {"TprOrderDetails", "unitID", "TbsUnits"},
    {"TprReceival", "supplierID", "TprSuppliers"},
    {"TprReceival", "orgID", "TbsOrganizations"},
    {"TprReceival", "warehouseID", "TstWarehouses"},
    {"TprReceival", "operator", "TbsEmployees"},
    {"TprReceival", "checker", "TbsEmployees", false},
    {"TprReceivalDetails", "receivalID", "TprReceival"},
    {"TprReceivalDetails", "productID", "TbsProducts"},
    {"TprReceivalDetails", "unitID", "TbsUnits"},
    {"TprReceivalDetails", "prOrderID", "TprOrders"},
    {"TprRejects", "supplierID", "TprSuppliers"},
    {"TprRejects", "orgID", "TbsOrganizations"},
    {"TprRejects", "warehouseID", "TstWarehouses"},
    {"TprRejects", "rejectTypeID", "TbsRejectTypes"},
    {"TprRejects", "rejectReasonID", "TbsRejectReasons"},
    {"TprRejects", "operator", "TbsEmployees"},
    {"TprRejects", "checker", "TbsEmployees", false},
    {"TprRejectDetails", "rejectID", "TprRejects"},
    {"TprRejectDetails", "productID", "TbsProducts"},
    {"TprRejectDetails", "unitID", "TbsUnits"},
    {"TprRejectDetails", "receivalID", "TprReceival"},
    {"TstStockIn", "warehouseID", "TstWarehouses"},
    {"TstStockIn", "orgID", "TbsOrganizations"},
    {"TstStockIn", "siTypeID", "TstStockInTypes"},
    {"TstStockIn", "operator", "TbsEmployees"},
    {"TstStockIn", "checker", "TbsEmployees", false},
    {"TstStockInDetails", "siID", "TstStockIn"},
    {"TstStockInDetails", "productID", "TbsProducts"},
    {"TstStockInDetails", "unitID", "TbsUnits"},
    {"TstStockOut", "warehouseID", "TstWarehouses"},
    {"TstStockOut", "orgID", "TbsOrganizations"},
    {"TstStockOut", "soTypeID", "TstStockOutTypes"},
    {"TstStockOut", "operator", "TbsEmployees"},
    {"TstStockOut", "checker", "TbsEmployees", false},
    {"TstStockOutDetails", "soID", "TstStockOut"},
    {"TstStockOutDetails", "productID", "TbsProducts"},
    {"TstStockOutDetails", "unitID", "TbsUnits"},
    {"TstStockTransfer", "warehouseIDout", "TstWarehouses"},
    {"TstStockTransfer", "warehouseIDin", "TstWarehouses"},
    {"TstStockTransfer", "orgID", "TbsOrganizations"},
    {"TstStockTransfer", "operator", "TbsEmployees"},
    {"TstStockTransfer", "checker", "TbsEmployees", false},
    {"TstStockTransferDetails", "stID", "TstStockTransfer"},
    {"TstStockTransferDetails", "productID", "TbsProducts"},
    {"TstStockTransferDetails", "unitID", "TbsUnits"},
    {"TstInventoryAdjust", "warehouseID", "TstWarehouses"},
    {"TstInventoryAdjust", "orgID", "TbsOrganizations"},
    {"TstInventoryAdjust", "operator", "TbsEmployees"},
    {"TstInventoryAdjust", "checker", "TbsEmployees", false},
    {"TstInventoryAdjustDetails", "iaID", "TstInventoryAdjust"},
    {"TstInventoryAdjustDetails", "productID", "TbsProducts"},
    {"TstInventoryAdjustDetails", "unitID", "TbsUnits"},
    {"TstCostAdjust", "warehouseID", "TstWarehouses"},
    {"TstCostAdjust", "orgID", "TbsOrganizations"},
    {"TstCostAdjust", "operator", "TbsEmployees"},
    {"TstCostAdjust", "checker", "TbsEmployees", false},
    {"TstCostAdjustDetails", "caID", "TstCostAdjust"},
    {"TstCostAdjustDetails", "productID", "TbsProducts"},
    {"TstCostAdjustDetails", "unitID", "TbsUnits"},
    {"TrtSale", "vipID", "TbsVipCustomers", false},
    {"TrtSale", "seller", "TbsEmployees", false},
    {"TrtSale", "operator", "TbsEmployees"},
    {"TrtSale", "checker", "TbsEmployees"},
    {"TrtSale", "orgID", "TbsOrganizations"},
    {"TrtSale", "warehouseID", "TstWarehouses", false},
    {"TrtSale", "warehouseBooked", "TstWarehouses"},
    {"TrtSaleDetails", "slID", "TrtSale"},
    {"TrtSaleDetails", "productID", "TbsProducts"},
    {"TrtRejects", "vipID", "TbsVipCustomers", false},
    {"TrtRejects", "orgID", "TbsOrganizations"},
    {"TrtRejects", "warehouseID", "TstWarehouses"},
    {"TrtRejects", "rejectReasonID", "TbsRejectReasons"},
    {"TrtRejects", "operator", "TbsEmployees"},
    {"TrtRejects", "checker", "TbsEmployees", false},
    {"TrtRejectDetails", "rejectID", "TrtRejects"},
    {"TrtRejectDetails", "productID", "TbsProducts"},
    {"TrtRejectDetails", "unitID", "TbsUnits"},
    {"TrtRejectDetails", "slID", "TrtSale"},
    {"TrtCashierBorrowing", "orgID", "TbsOrganizations"},
    {"TrtCashierBorrowing", "cashier", "TbsEmployees"},
    {"TrtCashierBorrowing", "accountPaying", "TbsBankAccounts"},
    {"TrtCashierBorrowing", "operator", "TbsEmployees"},
    {"TrtCashierBorrowing", "checker", "TbsEmployees", false},
    {"TrtCashierReturning", "orgID", "TbsOrganizations"},
    {"TrtCashierReturning", "cashier", "TbsEmployees"},
    {"TrtCashierReturning", "accountGathering", "TbsBankAccounts"},
    {"TrtCashierReturning", "methodID", "TbsSettleMethods"},
    {"TrtCashierReturning", "operator", "TbsEmployees"},
    {"TrtCashierReturning", "checker", "TbsEmployees", false},
    // Goods between the chain's organisations, and its money.
    {"TdsComplement", "orgIDapplied", "TbsOrganizations"},
    {"TdsComplement", "orgIDapplying", "TbsOrganizations"},
    {"TdsComplement", "operator", "TbsEmployees"},
    {"TdsComplement", "checker", "TbsEmployees", false},
    {"TdsComplementDetails", "complementID", "TdsComplement"},
    {"TdsComplementDetails", "productID", "TbsProducts"},
    {"TdsComplementDetails", "unitID", "TbsUnits"},
    {"TdsComplementReply", "orgIDapplied", "TbsOrganizations"},
    {"TdsComplementReply", "orgIDapplying", "TbsOrganizations"},
    {"TdsComplementReply", "operator", "TbsEmployees"},
    {"TdsComplementReply", "checker", "TbsEmployees", false},
    {"TdsComplementReplyDetails", "complementReplyID", "TdsComplementReply"},
    {"TdsComplementReplyDetails", "productID", "TbsProducts"},
    {"TdsComplementReplyDetails", "unitID", "TbsUnits"},
    {"TdsComplementReplyDetails", "complementID", "TdsComplement"},
    {"TdsDistribution", "orgIDout", "TbsOrganizations"},
    {"TdsDistribution", "orgIDin", "TbsOrganizations"},
    {"TdsDistribution", "operator", "TbsEmployees"},
    {"TdsDistribution", "checker", "TbsEmployees", false},
    {"TdsDistributionDetails", "distributionID", "TdsDistribution"},
    {"TdsDistributionDetails", "productID", "TbsProducts"},
    {"TdsDistributionDetails", "unitID", "TbsUnits"},
    {"TdsDistributionDetails", "complementReplyID", "TdsComplementReply"},
    {"TdsDelivery", "orgIDreceived", "TbsOrganizations"},
    {"TdsDelivery", "warehouseIDreceived", "TstWarehouses"},
    {"TdsDelivery", "orgIDdelivered", "TbsOrganizations"},
    {"TdsDelivery", "warehouseIDdelivered", "TstWarehouses"},
    {"TdsDelivery", "operator", "TbsEmployees"},
    {"TdsDelivery", "checker", "TbsEmployees", false},
    {"TdsDeliveryDetails", "deliveryID", "TdsDelivery"},
    {"TdsDeliveryDetails", "productID", "TbsProducts"},
    {"TdsDeliveryDetails", "unitID", "TbsUnits"},
    {"TdsDeliveryDetails", "distributionID", "TdsDistribution"},
    {"TdsReceival", "orgIDin", "TbsOrganizations"},
    {"TdsReceival", "warehouseIDin", "TstWarehouses"},
    {"TdsReceival", "orgIDdelivered", "TbsOrganizations"},
    {"TdsReceival", "warehouseIDdelivered", "TstWarehouses"},
    {"TdsReceival", "operator", "TbsEmployees"},
    {"TdsReceival", "checker", "TbsEmployees", false},
    {"TdsReceivalDetails", "receivalID", "TdsReceival"},
    {"TdsReceivalDetails", "productID", "TbsProducts"},
    {"TdsReceivalDetails", "unitID", "TbsUnits"},
    {"TdsReceivalDetails", "deliveryID", "TdsDelivery"},
    {"TdsRejects", "orgIDapplying", "TbsOrganizations"},
    {"TdsRejects", "orgIDapplied", "TbsOrganizations"},
    {"TdsRejects", "operator", "TbsEmployees"},
    {"TdsRejects", "checker", "TbsEmployees", false},
    {"TdsRejectDetails", "rejectID", "TdsRejects"},
    {"TdsRejectDetails", "productID", "TbsProducts"},
    {"TdsRejectDetails", "unitID", "TbsUnits"},
    {"TdsRejectReply", "orgIDapplied", "TbsOrganizations"},
    {"TdsRejectReply", "orgIDapplying", "TbsOrganizations"},
    {"TdsRejectReply", "operator", "TbsEmployees"},
    {"TdsRejectReply", "checker", "TbsEmployees", false},
    {"TdsRejectReplyDetails", "rejectReplyID", "TdsRejectReply"},
    {"TdsRejectReplyDetails", "productID", "TbsProducts"},
    {"TdsRejectReplyDetails", "unitID", "TbsUnits"},
    {"TdsRejectReplyDetails", "rejectID", "TdsRejects"},
    {"TdsRejectDelivery", "orgIDreceived", "TbsOrganizations"},
    {"TdsRejectDelivery", "warehouseIDreceived", "TstWarehouses"},
    {"TdsRejectDelivery", "warehouseIDout", "TstWarehouses"},
    {"TdsRejectDelivery", "orgIDdelivered", "TbsOrganizations"},
    {"TdsRejectDelivery", "operator", "TbsEmployees"},
    {"TdsRejectDelivery", "checker", "TbsEmployees", false},
    {"TdsRejectDeliveryDetails", "rejectDeliveryID", "TdsRejectDelivery"},
    {"TdsRejectDeliveryDetails", "productID", "TbsProducts"},
    {"TdsRejectDeliveryDetails", "unitID", "TbsUnits"},
    {"TdsRejectDeliveryDetails", "rejectReplyID", "TdsRejectReply"},
    {"TdsRejectReceival", "orgIDreceived", "TbsOrganizations"},
    {"TdsRejectReceival", "warehouseIDin", "TstWarehouses"},
    {"TdsRejectReceival", "warehouseIDdelivered", "TstWarehouses"},
    {"TdsRejectReceival", "orgIDdelivered", "TbsOrganizations"},
    {"TdsRejectReceival", "operator", "TbsEmployees"},
    {"TdsRejectReceival", "checker", "TbsEmployees", false},
    {"TdsRejectReceivalDetails", "rejectReceivalID", "TdsRejectReceival"},
    {"TdsRejectReceivalDetails", "productID", "TbsProducts"},
    {"TdsRejectReceivalDetails", "unitID", "TbsUnits"},
    {"TdsRejectReceivalDetails", "rejectDeliveryID", "TdsRejectDelivery"},
    {"TacGathering", "customerID", "TslCustomers"},
    {"TacGathering", "orgID", "TbsOrganizations"},
    {"TacGathering", "gatheringKindID", "TacGatheringKinds"},
    {"TacGathering", "methodID", "TbsSettleMethods", false},
    {"TacGathering", "accountGathering", "TbsBankAccounts", false},
    {"TacGathering", "operator", "TbsEmployees"},
    {"TacGathering", "checker", "TbsEmployees", false},
    {"TacGatheringDetails", "gatheringID", "TacGathering"},
    {"TacGatheringDetails", "slDeliveryID", "TslDelivery"},
    {"TacPaying", "supplierID", "TprSuppliers"},
    {"TacPaying", "orgID", "TbsOrganizations"},
    {"TacPaying", "payingKindID", "TacPayingKinds"},
    {"TacPaying", "methodID", "TbsSettleMethods", false},
    {"TacPaying", "accountPaying", "TbsBankAccounts", false},
    {"TacPaying", "operator", "TbsEmployees"},
    {"TacPaying", "checker", "TbsEmployees", false},
    {"TacPayingDetails", "payingID", "TacPaying"},
    {"TacPayingDetails", "prReceivalID", "TprReceival"},
    {"TacOtherGathering", "orgID", "TbsOrganizations"},
    {"TacOtherGathering", "methodID", "TbsSettleMethods"},
    {"TacOtherGathering", "accountGathering", "TbsBankAccounts"},
    {"TacOtherGathering", "operator", "TbsEmployees"},
    {"TacOtherGathering", "checker", "TbsEmployees", false},
    {"TacOtherGatheringDetails", "ogID", "TacOtherGathering"},
    {"TacOtherGatheringDetails", "pgtID", "TacPayingGatheringTypes"},
    {"TacOtherPaying", "orgID", "TbsOrganizations"},
    {"TacOtherPaying", "methodID", "TbsSettleMethods"},
    {"TacOtherPaying", "accountPaying", "TbsBankAccounts"},
    {"TacOtherPaying", "operator", "TbsEmployees"},
    {"TacOtherPaying", "checker", "TbsEmployees", false},
    {"TacOtherPayingDetails", "opID", "TacOtherPaying"},
    {"TacOtherPayingDetails", "pgtID", "TacPayingGatheringTypes"},
    {"TacMoneyAdjustment", "orgID", "TbsOrganizations"},
    {"TacMoneyAdjustment", "operator", "TbsEmployees"},
    {"TacMoneyAdjustment", "checker", "TbsEmployees", false},
    {"TacMoneyAdjustmentDetails", "maID", "TacMoneyAdjustment"},
    {"TacMoneyAdjustmentDetails", "productID", "TbsProducts"},
    {"TacMoneyAdjustmentDetails", "unitID", "TbsUnits"},
    {"TacMoneyAdjustmentDetails", "warehouseID", "TstWarehouses"},
    {"TacBankBookkeeping", "orgID", "TbsOrganizations"},
    {"TacBankBookkeeping", "accountOut", "TbsBankAccounts"},
    {"TacBankBookkeeping", "accountIn", "TbsBankAccounts"},
    {"TacBankBookkeeping", "operator", "TbsEmployees"},
    {"TacBankBookkeeping", "checker", "TbsEmployees", false},
    {"TstInventory", "warehouseID", "TstWarehouses"},
    {"TstInventory", "productID", "TbsProducts"},
    {"TstInventory", "unitID", "TbsUnits", false},
    {"TstStockJournal", "orgID", "TbsOrganizations", false},
    {"TstStockJournal", "warehouseID", "TstWarehouses"},
    {"TstStockJournal", "productID", "TbsProducts"},
    {"TacPartnerJournal", "orgID", "TbsOrganizations", false},
    {"TacPartnerJournal", "customerID", "TslCustomers", false},
    {"TacPartnerJournal", "supplierID", "TprSuppliers", false},
    {"TacPartnerJournal", "cashierID", "TbsEmployees", false},
    {"TacAccountJournal", "orgID", "TbsOrganizations", false},
    {"TacAccountJournal", "accountID", "TbsBankAccounts"},
    {"TslOrgSaleTargets", "orgID", "TbsOrganizations"},
    {"TslPersonSaleTargets", "empID", "TbsEmployees"},
};

/// Columns that name a row of the table that another column names, as a journal entry names its bill: the key
/// column, the column of the table, and whether every row names one.
struct NamedByTable {
    // The table whose rows are checked; like the table of a Reference, it may not be empty in the
    // sample chain.
    const char* table;
    const char* column;
    // Holds the name of the target table row by row, so that two rows of one table may point into
    // different tables. The name is trimmed before it is looked up in the schema.
    const char* tableColumn;
    // Covers both halves of the reference: where it is true, neither the key nor the table's name
    // may be empty. Where it is false, a row that lacks either one is passed over.
    bool required = true;
};

// The journals' bill columns are required, since an entry comes from a bill. The source of a
// partner entry is optional, and is looked up only where both the key and the table are given.
const NamedByTable kNamedByTable[] = {
    {"TstStockJournal", "billID", "billTable"},
    {"TacPartnerJournal", "billID", "billTable"},
    {"TacAccountJournal", "billID", "billTable"},
    {"TacPartnerJournal", "sourceID", "sourceTable", false},
};

// Holds the store and the readers that the tests share. A test calls NewTenant first and then
// reads through All, Values, Set or ByKey, each of which runs a fresh query. Nothing is cached
// here, so a test that needs a long table more than once keeps the result itself.
class SampleChainTest : public testing::DatabaseTest {
protected:
    TenantStore& Store()
    {
        // The store is made at the first call and kept, so that two tenants of one test, such as
        // those of MovesWithToday, live in the same store under the same prefix. AddSampleChain
        // has to be given this very store, or it would look for the tenant elsewhere.
        if (!m_store)
            m_store.emplace(ServerLocation(), m_schema, tables::TenantMigrations(m_schema), UniquePrefix());
        return *m_store;
    }

    /// A tenant as it is made, and, unless told otherwise, with the chain in it.
    std::unique_ptr<Database> NewTenant(const QString& id, QDate today, bool withChain = true)
    {
        // The order matters: the tenant must exist before it can be opened, and WriteNewTenant
        // must have filled it before the chain is added. Both writers get the same today, so that
        // the rows of the new tenant and those of the chain belong to one calendar.
        Store().Create(id);
        std::unique_ptr<Database> database = Store().Open(id);
        // The writer refers to the database through the object on the heap, not through the local
        // pointer. Returning the pointer hands that object to the caller and leaves its address
        // unchanged, so the reference still holds when the writer is destroyed at the end of the
        // function.
        Writer writer(*database, m_schema, id, Writer::Author::Server);
        tables::WriteNewTenant(writer, "总公司", kPassword, today);
        if (withChain)
            AddSampleChain(Store(), id, kPassword, today);
        return database;
    }

    // The result of Find is dereferenced at once, so the table must be one of the schema. A name
    // misspelt in one of the lists of this test has no gentler way to show itself.
    const TableSpec& Spec(const QString& table) const { return *m_schema.Find(table); }

    /// Every row of a table, in the schema's columns.
    Table All(Database& database, const QString& table) const
    {
        // The columns are asked for in the order of the spec, and Fields describes them in that
        // order. ByKey and Column rest on this: the first takes position 0 for the key, the second
        // uses the position that FindColumn gives in the spec. A SELECT with an order of its own
        // would make both read the wrong values.
        const TableSpec& spec = Spec(table);
        QStringList columns;
        // Names are quoted one by one, so that a column which happens to be called like an SQL
        // word is still read as a name on either kind of database.
        for (const ColumnSpec& column : spec.columns)
            columns << QuoteName(column.name);
        return database.Query(QString("SELECT %1 FROM %2").arg(columns.join(", "), QuoteName(spec.name)), {},
                              spec.Fields());
    }

    /// The values of a column, case-folded, one for each row that has one.
    QStringList Values(Database& database, const QString& table, const QString& column) const
    {
        // Nulls are left out but duplicates stay in, and the test of unique codes needs both: it
        // compares the size of this list with the size of a set made from it. Three codes 0001,
        // 0002 and 0002 give a list of 3 and a set of 2. Folding the case makes values that differ
        // only in capitals count as the same.
        const Table rows = All(database, table);
        QStringList values;
        for (int row = 0; row < rows.RowCount(); ++row)
            if (!rows.At(row, column).IsNull())
                values << rows.At(row, column).Text().toCaseFolded();
        return values;
    }

    // Drops the duplicates of Values and keeps its case folding, so whoever asks the set must fold
    // the value too. A status of C, for example, is found here as a small c.
    QSet<QString> Set(Database& database, const QString& table, const QString& column) const
    {
        const QStringList values = Values(database, table, column);
        return QSet<QString>(values.begin(), values.end());
    }

    /// The rows of a table by key, case-folded.
    QHash<QString, std::vector<Value>> ByKey(Database& database, const QString& table) const
    {
        // The key is taken from position 0, which supposes that a table's first column in the
        // schema is its key. Should two rows have the same key, the later one replaces the
        // earlier. The hash has no order to rely on, so the tests that walk through it only count,
        // add up or check row by row.
        const Table rows = All(database, table);
        QHash<QString, std::vector<Value>> byKey;
        for (int row = 0; row < rows.RowCount(); ++row)
            byKey.insert(rows.At(row, 0).Text().toCaseFolded(), rows.RowValues(row));
        return byKey;
    }

    /// A column of a row found by key; null for a row that was not found.
    Value Column(const std::vector<Value>& row, const QString& table, const QString& column) const
    {
        // An empty row stands for one that was not found, because QHash::value returns an empty
        // vector for an unknown key. Lookups can thus be chained without a check at every link: a
        // missing type gives a null number, and the comparison at the end fails rather than
        // reading past the vector. A row that is there must come from ByKey, since the position is
        // that of the schema.
        return row.empty() ? Value() : row[Spec(table).FindColumn(column)];
    }

    /// How many rows each table holds.
    std::map<QString, int> Counts(Database& database) const
    {
        // Goes through the whole schema rather than the tables that the chain is known to fill, so
        // a row left behind by a refused call shows wherever it was written. It counts rows only;
        // a changed value would not be noticed here.
        std::map<QString, int> counts;
        for (const TableSpec& table : m_schema.Tables())
            counts[table.name] = All(database, table.name).RowCount();
        return counts;
    }

    // Turns a refusal into text that can be compared. If the action goes through, the result is
    // "(done)", which differs from the messages expected below, so a missing refusal fails the
    // comparison and says why. Only Error is caught; an exception of another type passes on and
    // fails the test.
    static QString Refusal(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Error& error) {
            return error.Message();
        }
        return "(done)";
    }

    // Declared before the store, which is made from it. Members are destroyed in reverse order, so
    // the schema outlives the store whether or not the store refers to it.
    Schema m_schema = tables::TenantSchema();
    std::optional<TenantStore> m_store;
};

// Works in four steps: the fixed references, the references whose table is named in the row, the
// lines behind the stock journal, and last a sweep over the schema that proves the first two lists
// complete. The order lets the sweep only ask whether a column is listed, since the values of the
// listed ones have been checked by then.
TEST_P(SampleChainTest, EveryReferenceFindsItsRow)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));

    // Each table is read once, and each target's keys gathered once: the bills make some tables long.
    std::map<QString, Table> tables;
    // Keyed by the target table. Many references share a target such as TbsEmployees or
    // TbsProducts, so its keys are read at the first one and looked up in memory afterwards.
    std::map<QString, QSet<QString>> targets;
    for (const Reference& reference : kReferences) {
        // The set holds folded keys, and the value is folded below before it is looked up. A guid
        // written in capitals in one table and in small letters in another thus still counts as
        // the same row.
        if (!targets.contains(reference.target))
            targets.emplace(reference.target, Set(*database, reference.target, Spec(reference.target).Key().name));
        const QSet<QString>& keys = targets.at(reference.target);
        if (!tables.contains(reference.table))
            tables.emplace(reference.table, All(*database, reference.table));
        const Table& rows = tables.at(reference.table);
        // Without this an empty table would pass, because the loop over its rows would have
        // nothing to check. It also means that the chain must fill all the tables that the list
        // names on its left side.
        ASSERT_GT(rows.RowCount(), 0) << reference.table;
        for (int row = 0; row < rows.RowCount(); ++row) {
            const Value value = rows.At(row, reference.column);
            // The two cases exclude each other: a null is judged by the required flag alone, and
            // anything else has to be a key of the target, even where the column may be empty.
            if (value.IsNull())
                EXPECT_FALSE(reference.required) << reference.table << "." << reference.column << " is empty";
            else
                EXPECT_TRUE(keys.contains(value.Text().toCaseFolded()))
                    << reference.table << "." << reference.column << " " << value.Text();
        }
    }
    for (const NamedByTable& reference : kNamedByTable) {
        const Table rows = All(*database, reference.table);
        ASSERT_GT(rows.RowCount(), 0) << reference.table;
        // The key sets are gathered here by the name found in the row, since one journal can point
        // into many bill tables. They are kept for the rows of this entry and gathered anew for
        // the next.
        QHash<QString, QSet<QString>> keys;
        for (int row = 0; row < rows.RowCount(); ++row) {
            const Value value = rows.At(row, reference.column);
            const QString target = rows.At(row, reference.tableColumn).Text().trimmed();
            // A key without a table cannot be looked up, and a table without a key names nothing,
            // so either gap counts as an empty reference. The row is then left, because the lookup
            // below would ask the schema for a table without a name.
            if (value.IsNull() || target.isEmpty()) {
                EXPECT_FALSE(reference.required) << reference.table << "." << reference.column << " is empty";
                continue;
            }
            if (!keys.contains(target))
                keys.insert(target, Set(*database, target, Spec(target).Key().name));
            EXPECT_TRUE(keys[target].contains(value.Text().toCaseFolded()))
                << reference.table << "." << reference.column << " " << target << " " << value.Text();
        }
    }
    // A stock entry names the line that moved the goods, or none for a correction of cost.
    QHash<QString, QHash<QString, std::vector<Value>>> lines;
    // This checks more than the existence of the line: the bill that the line belongs to must also
    // be the bill that the entry names. An entry that pointed at a real line of a different bill
    // would pass the lookup of billID above and fail only here.
    for (const std::vector<Value>& entry : ByKey(*database, "TstStockJournal")) {
        const Value line = Column(entry, "TstStockJournal", "lineID");
        if (line.IsNull())
            continue;
        // The table name leads to the kind of bill, which knows the table of its lines and the
        // column in them that names the header. The pointer is null where the name belongs to no
        // kind, so the test stops before using it.
        const books::BillKind* kind =
            books::KindOfHeader(Column(entry, "TstStockJournal", "billTable").Text().trimmed());
        ASSERT_NE(kind, nullptr);
        // The lines of a kind are read at the first entry that needs them. Reading them for each
        // entry would repeat the same long query for every movement of stock.
        if (!lines.contains(kind->lines))
            lines.insert(kind->lines, ByKey(*database, kind->lines));
        // A line that does not exist comes back as an empty row, whose column is null and so
        // differs from the billID, which was found to be filled above. The missing line and the
        // line of another bill are therefore both caught by this one comparison.
        EXPECT_EQ(Column(lines[kind->lines].value(line.Text().toCaseFolded()), kind->lines, kind->key),
                  Column(entry, "TstStockJournal", "billID"))
            << "TstStockJournal.lineID " << line.Text();
    }

    // The lists above cover every column that names a row; rows made by a login name a user of the tenant.
    const QSet<QString> users = Set(*database, "TscUsers", "userName");
    // The sweep starts at column 1, because column 0 is the table's own key and names no other
    // row. It asks only about columns that hold a value in this chain, so an optional guid column
    // that stays empty needs no entry in the lists.
    for (const TableSpec& table : m_schema.Tables())
        for (int column = 1; column < table.columns.size(); ++column) {
            const QString& name = table.columns[column].name;
            // The creator is a login rather than a guid, and so is compared with the user names.
            // Both sides come from Values or Set and are folded alike. It has its own branch since
            // no entry of the lists describes it.
            if (SameText(name, u"creator")) {
                for (const QString& creator : Values(*database, table.name, name))
                    EXPECT_TRUE(users.contains(creator)) << table.name << " made by " << creator;
            } else if (table.columns[column].guid && !Values(*database, table.name, name).isEmpty()) {
                // A filled guid column is accounted for in one of three ways: by an entry of
                // kReferences, by the name lineID, which the stock journal's check covers, or by
                // an entry of kNamedByTable. The failure names the table and the column, which is
                // what a new entry needs.
                EXPECT_TRUE(std::ranges::any_of(kReferences,
                                                [&](const Reference& reference) {
                                                    return SameText(reference.table, table.name) &&
                                                           SameText(reference.column, name);
                                                }) ||
                            SameText(name, u"lineID") ||
                            std::ranges::any_of(kNamedByTable,
                                                [&](const NamedByTable& reference) {
                                                    return SameText(reference.table, table.name) &&
                                                           SameText(reference.column, name);
                                                }))
                    << table.name << "." << name << " is not checked";
            }
        }
}

// Reads the organisations by key and climbs from each of them to the top, then checks the
// warehouses, the heads and the logins against that tree. It relies on the order of its parts: the
// lookups of roles and rights at the end use organisations and people that were gathered before.
TEST_P(SampleChainTest, IsATreeOfTheSixKindsWhereEveryoneHasAPlaceToWork)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    const QHash<QString, std::vector<Value>> organisations = ByKey(*database, "TbsOrganizations");
    const QHash<QString, std::vector<Value>> types = ByKey(*database, "TbsOrganizationTypes");
    // Accepts an empty row and then returns null, which the climb below depends on: a parent that
    // is not found ends the loop instead of breaking it.
    const auto org = [&](const std::vector<Value>& row, const char* column) {
        return Column(row, "TbsOrganizations", column);
    };
    // Takes two steps, from the organisation to the row of its type and from there to the type's
    // number. The key is folded for the lookup as ByKey folded it. The rules below are written in
    // these numbers, since the key of a type is no fixed value to compare with.
    const auto kind = [&](const std::vector<Value>& row) {
        return Column(types.value(org(row, "orgTypeID").Text().toCaseFolded()), "TbsOrganizationTypes", "orgTypeNo")
            .Text();
    };

    QSet<QString> kinds;
    int roots = 0;
    for (const std::vector<Value>& row : organisations) {
        kinds.insert(kind(row));
        // Up to the top without going round in a circle.
        std::vector<Value> step = row;
        // The depth counts the steps to the top and also bounds the climb. The root takes none,
        // and a shop in a region below the root takes 2. In a circle among 9 organisations the
        // loop would give up after 10 steps with a depth of 11, and the limit of 3 below would
        // report it.
        int depth = 0;
        while (!org(step, "parentOrgID").IsNull() && depth++ <= organisations.size())
            step = organisations.value(org(step, "parentOrgID").Text().toCaseFolded());
        // The climb ends with an empty row only if a parent's key was not found. This has to stop
        // the test before the next lines ask for the kind of that row.
        ASSERT_FALSE(step.empty()) << org(row, "orgName").Text() << " has a parent that is not there";
        EXPECT_LE(depth, 3) << org(row, "orgName").Text();
        // The top of the climb must be of kind 0001 for all of them. Together with the count of
        // roots this says that there is one tree and not several.
        EXPECT_EQ(kind(step), "0001") << org(row, "orgName").Text();
        roots += org(row, "parentOrgID").IsNull();
        // Kinds 0003 and 0006 are the two that count as shops here, and their direct parent must
        // be of kind 0002. It is not enough that a region stands somewhere higher up.
        if (kind(row) == "0003" || kind(row) == "0006") {
            EXPECT_EQ(kind(organisations.value(org(row, "parentOrgID").Text().toCaseFolded())), "0002")
                << org(row, "orgName").Text() << " is a shop outside a region";
        }
        // The three columns are joined by "or" under one negation, so a single missing one is
        // enough to fail. The message gives only the organisation's name, not the column.
        EXPECT_FALSE(org(row, "address").IsNull() || org(row, "tel").IsNull() || org(row, "head").IsNull())
            << org(row, "orgName").Text();
    }
    // A root is an organisation without a parent, and there must be exactly one. The set of kinds
    // is compared as a whole, so a missing kind and an unknown seventh one both fail.
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(kinds, (QSet<QString>{"0001", "0002", "0003", "0004", "0005", "0006"}));
    EXPECT_GE(organisations.size(), 9);

    // An organisation with a warehouse of its own may use it: a user's warehouses are those it is assigned.
    QSet<QString> assigned;
    // An assignment is kept as "organisation/warehouse", both folded, so that a pair can be looked
    // up as one text. The same composition is used for the lookup below and has to stay in step
    // with it.
    const Table assignments = All(*database, "TstWarehouseOrgs");
    for (int row = 0; row < assignments.RowCount(); ++row)
        assigned.insert(assignments.At(row, "OrgID").Text().toCaseFolded() + "/" +
                        assignments.At(row, "WareHouseID").Text().toCaseFolded());
    // One organisation has several employees, hence the multi-hash from the organisation's key to
    // their names. Names are stored and not keys, because the head of an organisation is recorded
    // as a name.
    QMultiHash<QString, QString> staff;
    const Table employees = All(*database, "TbsEmployees");
    for (int row = 0; row < employees.RowCount(); ++row)
        staff.insert(employees.At(row, "orgID").Text().toCaseFolded(), employees.At(row, "empName").Text());
    for (auto row = organisations.begin(); row != organisations.end(); ++row) {
        const QString name = org(*row, "orgName").Text();
        // Kind 0002 is the one that keeps no stock. The comparison below works both ways: a region
        // that has a warehouse fails just as an organisation of another kind that lacks one.
        const bool keepsStock = kind(*row) != "0002";
        EXPECT_EQ(!org(*row, "warehouseID").IsNull(), keepsStock) << name;
        if (keepsStock) {
            EXPECT_TRUE(assigned.contains(row.key() + "/" + org(*row, "warehouseID").Text().toCaseFolded())) << name;
        }
        // The head's name must be among the employees of this very organisation. An employee of
        // the same name at another place does not help, because the lookup goes by the
        // organisation's key.
        EXPECT_TRUE(staff.values(row.key()).contains(org(*row, "head").Text())) << name << " is run by a stranger";
    }

    // Each user of the chain logs in with the administrator's password, in one role, at an organisation that keeps
    // stock, and may open the program of the job.
    const QHash<QString, std::vector<Value>> people = ByKey(*database, "TbsEmployees");
    const Table users = All(*database, "TscUsers");
    const Table roleUsers = All(*database, "TscRoleUsers");
    const Table rights = All(*database, "TscRolePermissions");
    // Pairs a login with the code of the program that the job needs. Two logins share the program
    // F02. The count below allows one user beyond this list, the one that the new tenant already
    // has, so a further user in the chain needs a line here.
    const std::pair<QString, QString> jobs[] = {
        {"chenjing", "C03"}, {"liwei", "C04"}, {"huangli", "F03"}, {"zhaomin", "F02"}, {"wangfang", "F02"}};
    EXPECT_EQ(users.RowCount(), 1 + std::ssize(jobs));
    for (const auto& [login, program] : jobs) {
        int user = 0;
        // Searches the rows for the login, exactly as it is written and without folding its case.
        // If it is missing, the index ends at the number of rows, and the assertion after the loop
        // stops the test before that index is used.
        while (user < users.RowCount() && users.At(user, "userName").Text() != login)
            ++user;
        ASSERT_LT(user, users.RowCount()) << login;
        // The stored text is checked with VerifyPassword rather than compared with the password,
        // so the test depends on no particular stored form.
        EXPECT_TRUE(VerifyPassword(users.At(user, "password").Text(), kPassword)) << login;
        EXPECT_FALSE(users.At(user, "isAdmin").Bool()) << login;
        const std::vector<Value> employee = people.value(users.At(user, "empID").Text().toCaseFolded());
        const std::vector<Value> workplace =
            organisations.value(Column(employee, "TbsEmployees", "orgID").Text().toCaseFolded());
        // Goes from the user to the employee and on to the organisation. If either step finds
        // nothing, the row is empty and its warehouse null, so a broken link fails here as well as
        // a workplace without stock.
        EXPECT_FALSE(org(workplace, "warehouseID").IsNull()) << login;

        QStringList roles;
        for (int row = 0; row < roleUsers.RowCount(); ++row)
            if (SameText(roleUsers.At(row, "userID").Text(), users.At(user, "userID").Text()))
                roles << roleUsers.At(row, "roleID").Text();
        // Exactly one role is demanded, and the lookup below uses the first element of the list.
        // It therefore has to be an assertion that stops the test: with no role there would be
        // nothing to index.
        ASSERT_EQ(roles.size(), 1) << login;
        bool mayOpen = false;
        // A permission row counts if it belongs to the user's role and names the program; which
        // function it grants is not asked. The flag gathers over all the rows, so the order of the
        // permissions does not matter.
        for (int row = 0; row < rights.RowCount(); ++row)
            mayOpen |=
                SameText(rights.At(row, "roleID").Text(), roles[0]) && rights.At(row, "programName").Text() == program;
        EXPECT_TRUE(mayOpen) << login << " " << program;
    }
}

// Has two halves: the columns that the schema marks as unique, found by walking through it, and
// the combinations that the schema does not guard, listed by hand. A new unique column is
// therefore covered by itself, while a new combination has to be added to the list.
TEST_P(SampleChainTest, KeepsCodesUniqueAndNumberedAsTheWindowsGoOnNumberingThem)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));

    static const QRegularExpression kNumbered("^\\d{4}$");
    for (const TableSpec& table : m_schema.Tables())
        for (const ColumnSpec& column : table.columns) {
            // All that follows is asked only of columns marked unique. One that holds a typed name
            // rather than a running number has to be exempted below, or its first value would fail
            // the four-digit pattern.
            if (!column.unique)
                continue;
            const QStringList values = Values(*database, table.name, column.name);
            // Values keeps duplicates and the set drops them, so unequal sizes mean that a code
            // occurs twice. Because nulls were left out, several rows without a code do not count
            // as duplicates.
            EXPECT_EQ(QSet<QString>(values.begin(), values.end()).size(), values.size()) << table.name;
            // A style's number, a login and a role's name are typed; every other code is the next number after the
            // largest.
            if (SameText(column.name, u"styleNo") || SameText(column.name, u"userName") ||
                SameText(column.name, u"roleName"))
                continue;
            // The pattern is anchored at both ends: 0012 passes, while 12 and 00012 do not. The
            // fixed width also keeps the codes in the same order whether they are compared as text
            // or as numbers.
            for (const QString& value : values)
                EXPECT_TRUE(kNumbered.match(value).hasMatch()) << table.name << "." << column.name << " " << value;
        }

    // What the tables do not keep unique but the chain must: a bar code finds one product, an organisation has one
    // price for a style, and so on.
    const std::pair<const char*, QStringList> combinations[] = {
        {"TbsProducts", {"productNo"}},
        {"TbsProducts", {"barcode"}},
        {"TbsProducts", {"styleID", "colorID", "sizeID"}},
        {"TbsStyleColors", {"styleID", "colorID"}},
        {"TbsGroupSizes", {"groupID", "sizeID"}},
        {"TbsGroupSizes", {"groupID", "orderBy"}},
        {"TslSalePrice", {"orgID", "styleID"}},
        {"TstWarehouseOrgs", {"OrgID", "WareHouseID"}},
        {"TscRolePermissions", {"roleID", "programName", "functionName"}},
        {"TbsVipCustomers", {"cardNo"}},
    };
    for (const auto& [table, columns] : combinations) {
        const Table rows = All(*database, table);
        // The parts of a row are joined with a slash into one text, and a text seen before is a
        // duplicate. The separator keeps parts of different lengths apart: 1 and 23 give 1/23,
        // while 12 and 3 give 12/3.
        QSet<QString> seen;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList parts;
            for (const QString& column : columns)
                parts << rows.At(row, column).Text().toCaseFolded();
            EXPECT_FALSE(seen.contains(parts.join('/'))) << table << " " << parts.join('/');
            seen.insert(parts.join('/'));
        }
    }
}

// For each style the expected product numbers are composed from its colours and its sizes and
// compared with the numbers that are stored. Prices of styles and of organisations are checked
// after that, by order and range rather than by value.
TEST_P(SampleChainTest, GivesEveryStyleAProductInEachOfItsColoursAndSizesAndPricesThatMakeSense)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    const QHash<QString, std::vector<Value>> colors = ByKey(*database, "TbsColors");
    const QHash<QString, std::vector<Value>> sizes = ByKey(*database, "TbsSizes");
    const QHash<QString, std::vector<Value>> units = ByKey(*database, "TbsUnits");
    const Table styles = All(*database, "TbsStyles");
    const Table styleColors = All(*database, "TbsStyleColors");
    const Table groupSizes = All(*database, "TbsGroupSizes");
    const Table products = All(*database, "TbsProducts");

    // The chain is meant to stay small: a catalogue that grows beyond 30 styles fails as surely as
    // one that shrinks below 20.
    EXPECT_GE(styles.RowCount(), 20);
    EXPECT_LE(styles.RowCount(), 30);
    QSet<QString> unitNames;
    int matched = 0;
    for (int style = 0; style < styles.RowCount(); ++style) {
        const Row row(styles, style);
        const QString number = row.Text("styleNo");
        // The colours hang on the style itself, through TbsStyleColors. A colour that is not found
        // adds an empty name, which then shows as a difference between the expected and the stored
        // numbers.
        QStringList colorNames;
        for (int line = 0; line < styleColors.RowCount(); ++line)
            if (SameText(styleColors.At(line, "styleID").Text(), row.Text("styleID")))
                colorNames << Column(colors.value(styleColors.At(line, "colorID").Text().toCaseFolded()), "TbsColors",
                                     "colorName")
                                  .Text();
        // The sizes do not hang on the style but on its group, so all styles of a group come in
        // the same sizes. A size added to a group asks for new products in each of its styles.
        QStringList sizeNames;
        for (int line = 0; line < groupSizes.RowCount(); ++line)
            if (SameText(groupSizes.At(line, "groupID").Text(), row.Text("groupID")))
                sizeNames << Column(sizes.value(groupSizes.At(line, "sizeID").Text().toCaseFolded()), "TbsSizes",
                                    "SizeName")
                                 .Text();
        EXPECT_GE(colorNames.size(), 2) << number;
        EXPECT_LE(colorNames.size(), 4) << number;
        EXPECT_GE(sizeNames.size(), 5) << number;

        // Numbers and bar codes as the product window composes them.
        QSet<QString> expected;
        // Gender 0 gives M, and any other value gives F. The letter is part of the number, so
        // changing the gender of a style in the sample changes the numbers and bar codes expected
        // of all its products.
        const QString letter = row.Int("gender") == 0 ? "M" : "F";
        // Each colour is paired with each size, so a style in 3 colours and 6 sizes must have
        // exactly 18 numbers. The parts follow one another without a separator: year, R, letter,
        // style number, colour name, size name.
        for (const QString& color : colorNames)
            for (const QString& size : sizeNames)
                expected.insert(row.Text("year") + "R" + letter + number + color + size);
        QSet<QString> found;
        const QString unitName = Column(units.value(row.Text("unitID").toCaseFolded()), "TbsUnits", "UnitName").Text();
        unitNames.insert(unitName);
        // All products are gone through for each style, and those of other styles skipped. With at
        // most 30 styles that is cheap enough to do without an index.
        for (int product = 0; product < products.RowCount(); ++product) {
            const Row item(products, product);
            if (!SameText(item.Text("styleID"), row.Text("styleID")))
                continue;
            found.insert(item.Text("productNo"));
            // The bar code repeats the product number, and the product carries both the key and
            // the name of its style's unit. The copied name has to be checked by itself, as it
            // could differ from the unit although the key is right.
            EXPECT_EQ(item.Text("barcode"), item.Text("productNo"));
            EXPECT_TRUE(SameText(item.Text("unitID"), row.Text("unitID"))) << item.Text("productNo");
            EXPECT_EQ(item.Text("unitName"), unitName) << item.Text("productNo");
            ++matched;
        }
        // Two sets are compared, so both a missing combination and a product in a colour or size
        // that the style does not have will fail.
        EXPECT_EQ(found, expected) << number;

        // The five prices of a style must rise in this order: purchase, cost, wholesale, retail,
        // brand. Purchase may equal cost and retail may equal brand, but between cost, wholesale
        // and retail the step must be real, so that both kinds of sale leave a margin.
        EXPECT_GT(row.Amount("purchasePrice"), Money()) << number;
        EXPECT_LE(row.Amount("purchasePrice"), row.Amount("costPrice")) << number;
        EXPECT_LT(row.Amount("costPrice"), row.Amount("wholesalePrice")) << number;
        EXPECT_LT(row.Amount("wholesalePrice"), row.Amount("retailPrice")) << number;
        EXPECT_LE(row.Amount("retailPrice"), row.Amount("brandPrice")) << number;
    }
    // Each product was counted at the style it names. If the sum falls short of the number of
    // products, some product names a style that is not in the table.
    EXPECT_EQ(matched, products.RowCount()) << "a product of no style";
    // Garments and shoes alike.
    EXPECT_TRUE(unitNames.contains("件") && unitNames.contains("双")) << unitNames.values().join(" ").toStdString();

    const Table prices = All(*database, "TslSalePrice");
    EXPECT_GT(prices.RowCount(), 0);
    // The prices that an organisation sets are judged apart from the style's own. The period may
    // be a single day, a discount is a percentage above 0 and up to 100, where 100 takes nothing
    // off, and wholesale may equal retail here.
    for (int price = 0; price < prices.RowCount(); ++price) {
        const Row row(prices, price);
        EXPECT_LE(row.Date("dateBegin"), row.Date("dateEnd"));
        for (const char* discount : {"wholesaleDiscount", "retailDiscount", "vipDiscount"}) {
            EXPECT_GT(row.Amount(discount), Money()) << discount;
            EXPECT_LE(row.Amount(discount), Money(100)) << discount;
        }
        EXPECT_GT(row.Amount("wholesalePrice"), Money());
        EXPECT_LE(row.Amount("wholesalePrice"), row.Amount("retailPrice"));
    }
}

// Makes two chains that differ only in their today and compares them date by date. This catches a
// date written as a constant, since it would stay where it is while its neighbours move.
TEST_P(SampleChainTest, MovesWithToday)
{
    // The two days lie 561 days apart, with a 29 February between them. That is 80 weeks and 1
    // day, so the later today falls on another weekday, and a date tied to a weekday or to the end
    // of a month would not move by the same number of days.
    const QDate first(2024, 2, 20);
    const QDate second(2025, 9, 3);
    const qint64 shift = first.daysTo(second);
    const std::unique_ptr<Database> earlier = NewTenant("Zero", first);
    const std::unique_ptr<Database> later = NewTenant("Other", second);

    // Each date of the later chain is the same date of the earlier one, as many days on as the todays are apart.
    for (const TableSpec& table : m_schema.Tables()) {
        // A plan of sale targets covers the days of its calendar months, which do not move day for day with today.
        if (SameText(table.name, u"TslOrgSaleTargets") || SameText(table.name, u"TslPersonSaleTargets"))
            continue;
        // Each table is read once, since the bills make some of them long.
        const Table earlierRows = All(*earlier, table.name);
        // The two tenants have different keys, so the rows cannot be matched one to one. Instead,
        // all the dates of a column are compared as a whole.
        const Table laterRows = All(*later, table.name);
        for (const ColumnSpec& column : table.columns) {
            // When the server booked a bill is the moment of booking, not a day of the chain's history.
            if ((column.type != FieldType::Date && column.type != FieldType::DateTime) ||
                (column.stamped && table.readOnly))
                continue;
            // Gives the dates of one column as sorted text, moved on by a number of days. Sorting
            // is needed because the queries ask for no order. A date with a time moves by its day
            // alone and keeps its time, so a sale rung up at a certain second must be found at
            // that same second in the later chain.
            const auto dates = [&](const Table& rows, qint64 days) {
                QStringList texts;
                for (int row = 0; row < rows.RowCount(); ++row) {
                    const Value value = rows.At(row, column.name);
                    if (value.IsNull())
                        continue;
                    texts << (column.type == FieldType::Date
                                  ? DateText(value.Date().addDays(days))
                                  : Timestamp(value.Moment().Date().addDays(days), value.Moment().Time()).Text());
                }
                texts.sort();
                return texts;
            };
            // The earlier dates are moved by the shift and the later ones left as they are. A date
            // missing on one side also fails, since the lists then differ in length.
            EXPECT_EQ(dates(earlierRows, shift), dates(laterRows, 0)) << table.name << "." << column.name;
        }
    }

    // Some six months are open for bills: the month in which the system was switched on is the closed one.
    for (const auto& [database, today] : {std::pair{earlier.get(), first}, std::pair{later.get(), second}}) {
        // The configuration is a single row. The assertion guards the reading of row 0 after it.
        const Table rows = All(*database, "TssConfiguration");
        ASSERT_EQ(rows.RowCount(), 1);
        const Row configuration(rows, 0);
        // The closing year is stored without its century, hence the 2000. The date made here is
        // the first day of the closed month, and a month further on is the first day that is open.
        const QDate closed(2000 + configuration.Int("ClosingYear"), configuration.Int("ClosingMonth"), 1);
        const QDate opens = closed.addMonths(1);
        // The range leaves room for months of different lengths. With 20 February 2024 as today,
        // opening on 1 September 2023 is 172 days back and on 1 August 203, and both pass; 1
        // October would be 142 and 1 July 234, and both fail.
        EXPECT_GE(opens.daysTo(today), 150) << today.toString();
        EXPECT_LE(opens.daysTo(today), 215) << today.toString();
        EXPECT_TRUE(configuration.Bool("IsEnabled"));
        // The day of switching on need not be the first of its month. It is brought back to the
        // first so that only the year and the month are compared with the closed month.
        const QDate enabled = configuration.Date("DateEnabled");
        EXPECT_EQ(QDate(enabled.year(), enabled.month(), 1), closed) << today.toString();
    }
}

// Tries three refusals: a tenant that has the chain already, an empty password and a tenant that
// does not exist. Around them the rows are counted, to show that a refusal comes before anything
// is written.
TEST_P(SampleChainTest, IsRefusedWhereItWouldMixWithOtherDataOrLeaveUsersWithoutAPassword)
{
    const std::unique_ptr<Database> chain = NewTenant("Zero", QDate(2024, 5, 7));
    const std::map<QString, int> counts = Counts(*chain);
    const QString versions = VersionList(*chain, m_schema);
    // The id is given in small letters although the tenant was made as Zero. The expected message
    // speaks of data that is already there, not of a missing tenant, so the lookup must not depend
    // on case. The today differs as well, so the refusal cannot rest on the dates being the same.
    EXPECT_THAT(Refusal([&] { AddSampleChain(Store(), "zero", kPassword, QDate(2024, 6, 1)); }).toStdString(),
                HasSubstr("已经有自己的资料"));
    EXPECT_EQ(Counts(*chain), counts);
    EXPECT_EQ(VersionList(*chain, m_schema), versions) << "nothing was written, not even a version";

    // Made without the chain, so that the refusal of the empty password is not hidden by the one
    // for existing data.
    const std::unique_ptr<Database> fresh = NewTenant("Other", QDate(2024, 5, 7), false);
    const std::map<QString, int> freshCounts = Counts(*fresh);
    // These messages are compared in full, while the one above is only searched for its telling
    // part. A change to their wording has to be made here as well.
    EXPECT_EQ(Refusal([&] { AddSampleChain(Store(), "Other", "", QDate(2024, 5, 7)); }), "示例连锁的用户需要密码");
    EXPECT_EQ(Refusal([&] { AddSampleChain(Store(), "Nobody", kPassword, QDate(2024, 5, 7)); }), "租户 Nobody 不存在");
    EXPECT_EQ(Counts(*fresh), freshCounts);
}

/// The code that begins the numbers of each kind of bill, as the bill windows give them.
const std::pair<const char*, const char*> kBillCodes[] = {
    {"TslOrders", "SO"},
    {"TslDelivery", "SD"},
    {"TslRejects", "SR"},
    {"TprOrders", "PO"},
    {"TprReceival", "PA"},
    {"TprRejects", "PR"},
    {"TstStockIn", "II"},
    {"TstStockOut", "IO"},
    {"TstStockTransfer", "IC"},
    {"TstInventoryAdjust", "IT"},
    {"TstCostAdjust", "IP"},
    // The shop's: the till's sales, their returns, and the cashiers' floats and hand-ins.
    {"TrtSale", "RS"},
    {"TrtRejects", "RR"},
    {"TrtCashierBorrowing", "RB"},
    {"TrtCashierReturning", "RC"},
    // Between the chain's organisations: the goods chain down to the shops, and the return chain back up.
    {"TdsComplement", "DC"},
    {"TdsComplementReply", "DA"},
    {"TdsDistribution", "DP"},
    {"TdsDelivery", "DD"},
    {"TdsReceival", "DI"},
    {"TdsRejects", "DR"},
    {"TdsRejectReply", "DB"},
    {"TdsRejectDelivery", "DY"},
    {"TdsRejectReceival", "DL"},
    // Money.
    {"TacGathering", "AG"},
    {"TacPaying", "AP"},
    {"TacOtherGathering", "AI"},
    {"TacOtherPaying", "AO"},
    {"TacMoneyAdjustment", "AT"},
    {"TacBankBookkeeping", "AB"},
};

// Walks through all the kinds in kBillCodes with the same checks, and takes the name of the date
// and number columns from each kind's description. Statuses and counts are gathered over all the
// kinds and judged at the end, so a single kind need not show every status.
TEST_P(SampleChainTest, HasMonthsOfBillsInEveryStatusNumberedByTheirDayWithBooksThatAddUp)
{
    const QDate today(2024, 5, 7);
    const std::unique_ptr<Database> database = NewTenant("Zero", today);
    // CheckBooks returns its findings as a list of texts. Comparing it with an empty list, rather
    // than asking whether it is empty, prints the findings when the test fails.
    EXPECT_EQ(books::CheckBooks(*database), QStringList());

    const Table configurations = All(*database, "TssConfiguration");
    const Row configuration(configurations, 0);
    const QDate closed = QDate(2000 + configuration.Int("ClosingYear"), configuration.Int("ClosingMonth"), 1);
    // The last day of the closed month: the first day plus the month's length less one. For a
    // month of 30 days that adds 29 and ends on the 30th.
    const QDate closing = closed.addDays(closed.daysInMonth() - 1);

    QSet<QString> statuses;
    int bills = 0;
    int open = 0;
    for (const auto& [table, code] : kBillCodes) {
        // The result is dereferenced without a check, so each table of kBillCodes must be the
        // header of a known kind of bill.
        const books::BillKind& kind = *books::KindOfHeader(QString(table));
        const Table rows = All(*database, table);
        EXPECT_GT(rows.RowCount(), 0) << table;
        bills += rows.RowCount();
        for (int row = 0; row < rows.RowCount(); ++row) {
            const QString status = rows.At(row, "status").Text().trimmed();
            statuses.insert(status);
            // Status U marks a bill that is still open, and only such a bill may lack its checker.
            // The comparison below holds in both directions, so an open bill that already names a
            // checker fails too.
            open += status == "U";
            // Only open bills wait for their checker; every other was audited and can be, after the closing date.
            EXPECT_EQ(rows.At(row, "checker").IsNull(), status == "U") << table << " " << status;
            // A till sale is dated to the second.
            const Value when = rows.At(row, kind.date);
            // The kinds differ in the type of their date column, so the type of the value itself
            // decides how it is read. Only the day counts for the range and for the number.
            const QDate date = when.Type() == FieldType::DateTime ? when.Moment().Date() : when.Date();
            // The closing day itself is accepted, and today is not: the latest bill may be dated
            // yesterday.
            EXPECT_GE(date, closing) << table;
            EXPECT_LT(date, today) << table;
            const QString number = rows.At(row, kind.number).Text();
            // The number is built from the kind's code, a three-digit group that begins with 0,
            // the bill's own day and four digits. A delivery of 15 March 2024 could be
            // SD-001-20240315-0001. Because the day is taken from the row, a number that carries
            // another day than its bill fails.
            EXPECT_TRUE(QRegularExpression(QString("^%1-0\\d\\d-%2-\\d{4}$").arg(code, date.toString("yyyyMMdd")))
                            .match(number)
                            .hasMatch())
                << table << " " << number;
        }
    }
    EXPECT_EQ(statuses, (QSet<QString>{"U", "C", "R", "A", "M"}));
    EXPECT_GE(bills, 200);
    EXPECT_GT(open, 0);
    // Fewer than a tenth may be open, by whole-number division: of 205 bills the tenth is 20, so
    // at most 19 may be.
    EXPECT_LT(open, bills / 10);

    // The chain checks stock, and no bill took any below zero: only a till, which is never refused, sold one piece that
    // the shop's stock did not show.
    const Table stock = All(*database, "TstInventory");
    ASSERT_GT(stock.RowCount(), 0);
    int belowZero = 0;
    for (int row = 0; row < stock.RowCount(); ++row) {
        // Together with the count below this allows one stock row at -1 and none lower. A second
        // sale of a piece that is not in stock would fail either as a row at -2 or as a second row
        // below zero.
        EXPECT_GE(stock.At(row, "qty").Int(), -1) << stock.At(row, "productID").Text();
        belowZero += stock.At(row, "qty").Int() < 0;
    }
    EXPECT_EQ(belowZero, 1);
}

/// A bill that later bills draw on, the lines and header of those later bills, and how its bills must have been
/// taken: "R" for one taken in part, "M" for one closed with some left.
struct Drawing {
    // The header table of the source bill. Its kind of bill supplies the table of lines, the key
    // and the column of the ordered quantity.
    const char* order;
    // The lines that take from the source. The kind of the later bill tells which of their columns
    // name the source bill and its item.
    const char* drawingLines;
    const char* drawingHeader;
    // The statuses for which at least one line must show a part that was left. An empty set asks
    // for nothing, so such a pair is checked only for its sums.
    QSet<QString> partly;
};

// A source line stores how much later bills have taken from it. The test adds the same figure up
// from the later bills and compares the two line by line, then checks that the status of the
// source bill fits what was taken.
TEST_P(SampleChainTest, CarriesToEachSourceLineWhatItsAuditedLaterBillsTook)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    const Drawing drawings[] = {
        {"TprOrders", "TprReceivalDetails", "TprReceival", {"R", "M"}},
        {"TslOrders", "TslDeliveryDetails", "TslDelivery", {"R", "M"}},
        // Requests approved in part and the rest given up, plans delivered in part and closed, deliveries with goods
        // still on the road.
        {"TdsComplement", "TdsComplementReplyDetails", "TdsComplementReply", {"M"}},
        {"TdsComplementReply", "TdsDistributionDetails", "TdsDistribution", {}},
        {"TdsDistribution", "TdsDeliveryDetails", "TdsDelivery", {"R", "M"}},
        {"TdsDelivery", "TdsReceivalDetails", "TdsReceival", {"R"}},
        {"TdsRejects", "TdsRejectReplyDetails", "TdsRejectReply", {"M"}},
        {"TdsRejectReply", "TdsRejectDeliveryDetails", "TdsRejectDelivery", {}},
        {"TdsRejectDelivery", "TdsRejectReceivalDetails", "TdsRejectReceival", {}},
    };
    // Two descriptions work together here: that of the source gives the lines and the ordered
    // quantity, while that of the later bill gives the columns that point back and the name of the
    // column on the source line that carries the sum.
    for (const Drawing& drawing : drawings) {
        const books::BillKind& kind = *books::KindOfHeader(QString(drawing.order));
        const books::BillKind& later = *books::KindOfHeader(QString(drawing.drawingHeader));
        // What the audited later bills took, by source and line number, added up here from their lines.
        const QHash<QString, std::vector<Value>> headers = ByKey(*database, drawing.drawingHeader);
        // Keyed by the source bill and the item number, joined by a bar. Several later bills may
        // take from one line, so the quantities are added up and not put in place of each other.
        QHash<QString, qint64> took;
        for (const std::vector<Value>& line : ByKey(*database, drawing.drawingLines)) {
            const std::vector<Value> header =
                headers.value(Column(line, drawing.drawingLines, later.key).Text().toCaseFolded());
            // An open bill has taken nothing yet. If 4 of 10 pieces came with an audited bill and
            // 3 more stand on an open one, the source line must carry 4.
            if (Column(header, drawing.drawingHeader, "status").Text().trimmed() == "U")
                continue;
            took[Column(line, drawing.drawingLines, later.source.billColumn).Text().toCaseFolded() + '|' +
                 Column(line, drawing.drawingLines, later.source.itemColumn).Text().trimmed()] +=
                Column(line, drawing.drawingLines, later.quantity).Int();
        }

        const QHash<QString, std::vector<Value>> orders = ByKey(*database, drawing.order);
        QSet<QString> seen;
        for (const std::vector<Value>& line : ByKey(*database, kind.lines)) {
            const QString order = Column(line, kind.lines, kind.key).Text().toCaseFolded();
            const QString status = Column(orders.value(order), drawing.order, "status").Text().trimmed();
            // The ordered quantity comes from the column that the source's own kind names; the
            // carried one is named by the later kind, although it stands on the source line.
            const qint64 ordered = Column(line, kind.lines, kind.quantity).Int();
            const qint64 carried = Column(line, kind.lines, later.source.carried).Int();
            // A line from which nothing was taken is missing in the hash, and value then gives 0,
            // which the line must also carry. The item number is trimmed on both sides, so padding
            // cannot separate a line from its takings.
            EXPECT_EQ(carried, took.value(order + '|' + Column(line, kind.lines, "itemNo").Text().trimmed()))
                << drawing.order << " " << status;
            EXPECT_LE(carried, ordered);
            // The status of the bill limits what its lines may carry: A means that every line was
            // taken whole, and C or U that none was touched. R and M allow anything between, up to
            // the ordered quantity.
            if (status == "A") {
                EXPECT_EQ(carried, ordered) << drawing.order << " taken whole";
            }
            if (status == "C" || status == "U") {
                EXPECT_EQ(carried, 0) << drawing.order << " " << status;
            }
            // A partly taken bill: some of it came, and some did not.
            if (status == "R" && carried > 0 && carried < ordered)
                seen.insert("R");
            if (status == "M" && carried < ordered)
                seen.insert("M");
        }
        // Asks whether all the statuses that the entry demands were seen. More may have been seen,
        // and an empty demand is met at once.
        EXPECT_TRUE(seen.contains(drawing.partly)) << drawing.order << ": taken in part, and closed in part";
    }
}

/// A kind of bill line that moves stock: its warehouse and quantity, and whether it brings goods in.
struct Movement {
    // The table of lines; the kind found for it gives the header that holds the status and the
    // warehouse.
    const char* lines;
    // A column of the header and not of the line, so all lines of a bill move goods in the same
    // warehouse. A bill that moves goods between two warehouses needs an entry for each.
    const char* warehouse;
    const char* qty;
    // Multiplied with the quantity: +1 brings goods in and -1 takes them out. A quantity that is
    // itself negative turns the direction round.
    int sign;
};

// Works out the stock from nothing but the bills and compares it with the stock table. It then
// follows one stock row through the journal. The two ways are independent, so an error in the
// booking of one kind of bill shows in the first even if the journal agrees with the stock.
TEST_P(SampleChainTest, HoldsInStockWhatTheAuditedBillsMoved)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    // A transfer of 5 pieces has two entries and gives -5 in one warehouse and +5 in the other. A
    // count has two as well, in the same warehouse: 10 pieces counted against 12 in the books give
    // +10 and -12, which is -2. A kind that moves stock and is missing here would leave a
    // difference in the comparison below.
    const Movement kMovements[] = {
        {"TprReceivalDetails", "warehouseID", "qty", +1},
        {"TprRejectDetails", "warehouseID", "qty", -1},
        {"TslDeliveryDetails", "warehouseID", "qty", -1},
        {"TslRejectDetails", "warehouseID", "qty", +1},
        {"TstStockInDetails", "warehouseID", "qtyIn", +1},
        {"TstStockOutDetails", "warehouseID", "qtyOut", -1},
        {"TstStockTransferDetails", "warehouseIDout", "qty", -1},
        {"TstStockTransferDetails", "warehouseIDin", "qty", +1},
        // A count brings the stock to what was counted, from the book quantity that the audit found.
        {"TstInventoryAdjustDetails", "warehouseID", "qtyAct", +1},
        {"TstInventoryAdjustDetails", "warehouseID", "qtyAccount", -1},
        // A till sale takes its goods out of the warehouse that the server found for it.
        {"TrtSaleDetails", "warehouseBooked", "qty", -1},
        {"TrtRejectDetails", "warehouseID", "qty", +1},
        // Goods under way between two organisations are in no warehouse.
        {"TdsDeliveryDetails", "warehouseIDdelivered", "qtyDelivered", -1},
        {"TdsReceivalDetails", "warehouseIDin", "qtyReceived", +1},
        {"TdsRejectDeliveryDetails", "warehouseIDout", "qtyDelivered", -1},
        {"TdsRejectReceivalDetails", "warehouseIDin", "qtyReceived", +1},
    };
    QHash<QString, qint64> moved;
    for (const Movement& movement : kMovements) {
        const books::BillKind& kind = *books::KindOfLines(QString(movement.lines));
        const QHash<QString, std::vector<Value>> headers = ByKey(*database, kind.header);
        for (const std::vector<Value>& line : ByKey(*database, movement.lines)) {
            const std::vector<Value> header =
                headers.value(Column(line, movement.lines, kind.key).Text().toCaseFolded());
            // Goods move when a bill is audited, so the lines of an open bill are left out. Every
            // other status counts, since those bills have been audited.
            if (Column(header, kind.header, "status").Text().trimmed() == "U")
                continue;
            // The key is warehouse and product, both folded and joined by a bar, just as the stock
            // rows are keyed below. Movements of all kinds run into the same sum.
            moved[Column(header, kind.header, movement.warehouse).Text().toCaseFolded() + '|' +
                  Column(line, movement.lines, "productID").Text().toCaseFolded()] +=
                movement.sign * Column(line, movement.lines, movement.qty).Int();
        }
    }
    const Table stock = All(*database, "TstInventory");
    qint64 pieces = 0;
    for (int row = 0; row < stock.RowCount(); ++row) {
        const QString key =
            stock.At(row, "warehouseID").Text().toCaseFolded() + '|' + stock.At(row, "productID").Text().toCaseFolded();
        // take removes the sum that it returns, so what remains in the hash afterwards belongs to
        // no stock row. For a stock row without a movement it returns 0, which the row must then
        // show.
        EXPECT_EQ(stock.At(row, "qty").Int(), moved.take(key)) << key;
        pieces += stock.At(row, "qty").Int();
    }
    // A product that came and went entirely may lack a stock row, but then its movements must
    // cancel out. A remainder other than 0 means that goods moved without being kept in stock.
    for (auto left = moved.cbegin(); left != moved.cend(); ++left)
        EXPECT_EQ(left.value(), 0) << left.key() << " moved without a stock row";
    // Guards against a chain in which everything agrees because hardly anything was bought: the
    // pieces left in all the warehouses must come to more than 1000.
    EXPECT_GT(pieces, 1000);

    // One product in one warehouse, by its journal: the entries add up to its stock, quantity and value.
    const Row busiest(stock, 0);
    qint64 qty = 0;
    // A fresh Money is zero, so the sum can begin with it. Cost is added with its sign, as goods
    // that leave take their value with them.
    Money value;
    const Table journal = All(*database, "TstStockJournal");
    for (int row = 0; row < journal.RowCount(); ++row)
        if (journal.At(row, "warehouseID") == busiest.Get("warehouseID") &&
            journal.At(row, "productID") == busiest.Get("productID")) {
            qty += journal.At(row, "qty").Int();
            value += journal.At(row, "cost").Amount();
        }
    EXPECT_EQ(qty, busiest.Int("qty"));
    EXPECT_EQ(value, busiest.Amount("amountStocked"));
}

/// A price at a percent, to the cent, as the till rounds it.
Money AtPercent(Money price, Money percent)
{
    // The percentage is itself a Money, so its units are set against 100 times the scale, and the
    // price is multiplied and divided in one step and rounded once, to 2 places. 429.00 at 88
    // gives 377.52, and that at 95 is 358.644 and becomes 358.64.
    return price.Scaled(percent.Units(), 100 * Money::kScale, 2);
}

// Reads all till sales with their shop and member in one query, then works out each line and each
// total again from the tag price. Bounds on the counts at the end keep the mix of customers
// lifelike without fixing a number.
TEST_P(SampleChainTest, RingsUpAFewHundredSalesAtTheShopsAsTheirTillsSendThemPaidInFull)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    // The field list names the result columns by position, which is needed here: two tables both
    // supply a warehouseID, called named and own below. The list and the SELECT must be changed
    // together. Members are joined from the left, so that a sale without a card is still returned.
    const Table sales = database->Query(
        "SELECT s.slID, s.slNo, o.orgName, s.warehouseID, s.warehouseBooked, o.warehouseID, s.vipID, v.discount, "
        "s.seller, s.operator, s.checker, s.status, s.remark, s.total, s.actTotal, s.amountCash, s.amountBank, "
        "s.amountBill, s.amountCard, s.marks FROM TrtSale s JOIN TbsOrganizations o ON o.orgID = s.orgID "
        "LEFT JOIN TbsVipCustomers v ON v.vipID = s.vipID",
        {},
        {{.name = "slID"},
         {.name = "slNo"},
         {.name = "shop"},
         {.name = "named"},
         {.name = "booked"},
         {.name = "own"},
         {.name = "vipID"},
         {.name = "vipDiscount", .type = FieldType::Integer},
         {.name = "seller"},
         {.name = "operator"},
         {.name = "checker"},
         {.name = "status"},
         {.name = "remark"},
         {.name = "total", .type = FieldType::Money},
         {.name = "actTotal", .type = FieldType::Money},
         {.name = "cash", .type = FieldType::Money},
         {.name = "bank", .type = FieldType::Money},
         {.name = "bill", .type = FieldType::Money},
         {.name = "card", .type = FieldType::Money},
         {.name = "marks", .type = FieldType::Integer}});
    const Table lines = All(*database, "TrtSaleDetails");
    // Maps a sale to the row numbers of its lines rather than to copies of them, so that the lines
    // can be read in place.
    QMultiHash<QString, int> linesOf;
    for (int line = 0; line < lines.RowCount(); ++line)
        linesOf.insert(lines.At(line, "slID").Text().toCaseFolded(), line);

    std::map<QString, int> byShop;
    int members = 0, served = 0, unnamed = 0, gifts = 0, exchanged = 0;
    for (int row = 0; row < sales.RowCount(); ++row) {
        const Row sale(sales, row);
        const std::string number = sale.Text("slNo").toStdString();
        ++byShop[sale.Text("shop")];
        // Audited by the cashier who rang it up, as every till sends it.
        EXPECT_EQ(sale.Text("status").trimmed(), "C") << number;
        EXPECT_TRUE(SameText(sale.Text("checker"), sale.Text("operator"))) << number;
        // A till that names no warehouse sells out of its shop's own.
        EXPECT_TRUE(SameText(sale.Text("booked"), sale.Text(sale.IsNull("named") ? "own" : "named"))) << number;
        // Adds 1 for a true condition, as do the counts of members and of sales with a seller.
        unnamed += sale.IsNull("named");
        served += !sale.IsNull("seller");
        const bool member = !sale.IsNull("vipID");
        members += member;
        // A sale without a member, or a member whose discount is 0 or less, is charged at 100
        // percent. The rate applies on top of the promotion that the line already carries.
        const Money rate(sale.IsNull("vipDiscount") || sale.Int("vipDiscount") <= 0 ? 100 : sale.Int("vipDiscount"));
        const bool exchange = sale.Text("remark") == "顾客换码";

        Money due;
        const QList<int> ofSale = linesOf.values(sale.Text("slID").toCaseFolded());
        // A sale without lines would come to a total of 0 and pass the sums below, so it has to be
        // caught here.
        ASSERT_FALSE(ofSale.isEmpty()) << number;
        for (const int line : ofSale) {
            const Row item(lines, line);
            const Money actPrice = item.Amount("actPrice");
            // The first of two steps: the tag price at the line's own discount, rounded to the
            // cent. The member's rate is applied to this rounded price further down, and doing
            // both at once could differ by a cent.
            EXPECT_EQ(actPrice, AtPercent(item.Amount("brandPrice"), item.Amount("discount"))) << number;
            EXPECT_EQ(item.Amount("amount"), (item.Amount("unitPrice") * Money(item.Int("qty"))).Rounded(2)) << number;
            // Added up from the stored amounts of the lines, whose rounding was checked just
            // before. The total thus follows the rounded lines and is not rounded anew over the
            // whole sale.
            due += item.Amount("amount");
            // A line is known as a present by its remark. It is free, but its tag price and
            // discount still had to agree above, and it adds nothing to what is due.
            if (item.Text("remark") == "赠品") {
                ++gifts;
                EXPECT_TRUE(member) << number << " gives a present to a customer who is no member";
                EXPECT_EQ(item.Amount("unitPrice"), Money()) << number;
            } else if (exchange) {
                // In an exchange the piece that comes back is a line with a negative quantity, and
                // only such lines are counted. The unit price is left unchecked in the whole sale,
                // while the amounts and the total still have to add up.
                exchanged += item.Int("qty") < 0;
            } else {
                // The listed price, at the member's discount.
                EXPECT_EQ(item.Amount("unitPrice"), member ? AtPercent(actPrice, rate) : actPrice) << number;
            }
        }
        EXPECT_EQ(sale.Amount("total"), due) << number;
        // What the customer handed over is paid in full, the change in it.
        const Money paid = sale.Amount("cash") + sale.Amount("bank") + sale.Amount("bill") + sale.Amount("card");
        EXPECT_EQ(sale.Amount("actTotal"), paid) << number;
        EXPECT_GE(paid, due) << number;
        // Marks follow the whole yuan of what is due and not of what was handed over: 927.69 earns
        // 927, though 930.00 was paid. Without a member they must be 0.
        EXPECT_EQ(sale.Int("marks"), member ? due.Whole() : 0) << number;
    }
    EXPECT_GE(sales.RowCount(), 300);
    EXPECT_LE(sales.RowCount(), 800);
    // A shop enters the map only with its first sale, so six entries mean that six shops sold
    // something. The loop after it asks each of them for at least 40 sales.
    EXPECT_EQ(byShop.size(), 6u);
    for (const auto& [shop, count] : byShop)
        EXPECT_GE(count, 40) << shop;
    // Some show a VIP card, some name who served them, one till names no warehouse; a few are given a present, and a
    // customer or two changes a size.
    EXPECT_GT(members, sales.RowCount() / 5);
    EXPECT_LT(members, sales.RowCount() / 2);
    EXPECT_GT(served, 0);
    EXPECT_LT(served, sales.RowCount());
    EXPECT_GT(unnamed, 0);
    EXPECT_LT(unnamed, sales.RowCount() / 3);
    EXPECT_GE(gifts, 1);
    EXPECT_LE(gifts, 20);
    EXPECT_GE(exchanged, 1);
}

// Follows one sale of one member with figures worked out beforehand, where the test before it only
// checks that the figures agree with one another. It then follows a second member's marks over all
// her purchases and her one return. The figures belong to this today and to the sample's prices
// and promotions, so a change to either may call for new ones here.
TEST_P(SampleChainTest, BooksAMembersSaleAsWorkedOutByHandAndHerMarksByWhatSheBoughtAndReturned)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    // Takes the first row found, so the name must be that of a member in the sample. The result is
    // the member's key, ready to be passed as a parameter.
    const auto vipNamed = [&](const QString& name) {
        return database->Query("SELECT vipID FROM TbsVipCustomers WHERE name = ?", {name}, {{.name = "vipID"}})
            .At(0, 0);
    };
    // Describes the columns of the query below by position and serves both members. Numbers and
    // amounts are typed so that they can be compared and added up; the others are read as text.
    const QList<Field> lineFields{{.name = "slID"},
                                  {.name = "itemNo"},
                                  {.name = "styleNo"},
                                  {.name = "qty", .type = FieldType::Integer},
                                  {.name = "brandPrice", .type = FieldType::Money},
                                  {.name = "discount", .type = FieldType::Money},
                                  {.name = "actPrice", .type = FieldType::Money},
                                  {.name = "unitPrice", .type = FieldType::Money},
                                  {.name = "amount", .type = FieldType::Money}};
    // The order by day, sale number and item makes the search below meet the same sale on each
    // run, and gives its lines in the order in which they are expected.
    const QString bought = "SELECT s.slID, d.itemNo, t.styleNo, d.qty, d.brandPrice, d.discount, d.actPrice, "
                           "d.unitPrice, d.amount FROM TrtSale s JOIN TrtSaleDetails d ON d.slID = s.slID "
                           "JOIN TbsProducts p ON p.productID = d.productID JOIN TbsStyles t ON t.styleID = p.styleID "
                           "WHERE s.vipID = ? ORDER BY s.dateSelled, s.slNo, d.itemNo";

    // 周晨, an ordinary member at 95 percent, buys a pair of the YDX1001 running shoes, tagged 429.00, in the eastern
    // region's promotion at 88 percent: 377.52, and 358.64 to him (358.644). With them the MS2001 cardigan, tagged
    // 599.00 and in no promotion of his shop's: 569.05 to him.
    const Table his = database->Query(bought, {vipNamed("周晨")}, lineFields);
    // Looks for the first running-shoe line bought at exactly 88 percent, as the member may have
    // bought the style outside the promotion as well. If there is none, the index reaches the
    // number of rows and the assertion stops the test.
    int promoted = 0;
    while (promoted < his.RowCount() && (his.At(promoted, "styleNo").Text().trimmed() != "YDX1001" ||
                                         his.At(promoted, "discount").Amount() != Money(88)))
        ++promoted;
    ASSERT_LT(promoted, his.RowCount());
    const Value sale = his.At(promoted, "slID");
    QStringList lines;
    // Goes through all his lines again from the beginning, since the line that was found need not
    // be the first of its sale. Each line becomes one text, so that a failure shows the whole sale
    // at a glance.
    for (int row = 0; row < his.RowCount(); ++row)
        if (his.At(row, "slID") == sale) {
            const Row line(his, row);
            lines << QStringList{line.Text("itemNo"),
                                 line.Text("styleNo").trimmed(),
                                 line.Text("qty"),
                                 line.Amount("brandPrice").Fixed(2),
                                 line.Amount("discount").Fixed(0),
                                 line.Amount("actPrice").Fixed(2),
                                 line.Amount("unitPrice").Fixed(2),
                                 line.Amount("amount").Fixed(2)}
                         .join(' ');
        }
    EXPECT_EQ(lines, (QStringList{"0001 MS2001 1 599.00 100 599.00 569.05 569.05",
                                  "0002 YDX1001 1 429.00 88 377.52 358.64 358.64"}));
    // 927.69 in all, for which he handed over 830.00 in cash and a voucher of 100.00, and earned 927 marks; no seller
    // served him. The till of 苏州观前店 names no warehouse: the goods left the shop's own, and its cashier owes what
    // they came to.
    const Table header = database->Query(
        "SELECT s.total, s.actTotal, s.amountCash, s.amountBill, s.marks, c.empName, e.empName, w.warehouseName, "
        "j.amountBilled "
        "FROM TrtSale s JOIN TbsEmployees c ON c.empID = s.operator LEFT JOIN TbsEmployees e ON e.empID = s.seller "
        "JOIN TstWarehouses w ON w.warehouseID = s.warehouseBooked JOIN TacPartnerJournal j ON j.billID = s.slID "
        "AND j.cashierID = s.operator WHERE s.slID = ? AND s.warehouseID IS NULL",
        {sale},
        {{.name = "total", .type = FieldType::Money},
         {.name = "actTotal", .type = FieldType::Money},
         {.name = "cash", .type = FieldType::Money},
         {.name = "voucher", .type = FieldType::Money},
         {.name = "marks"},
         {.name = "cashier"},
         {.name = "seller"},
         {.name = "warehouse"},
         {.name = "billed", .type = FieldType::Money}});
    // One row proves several things at once, since the query asks for them: the sale names no
    // warehouse, a warehouse was booked all the same, and the cashier has exactly one journal
    // entry for it. Two entries would give two rows.
    ASSERT_EQ(header.RowCount(), 1);
    const Row figures(header, 0);
    // The two spaces in the expected text are meant: the seller is joined from the left and is
    // missing, so an empty text stands between the cashier and the warehouse.
    EXPECT_EQ(QStringList({figures.Amount("total").Fixed(2), figures.Amount("actTotal").Fixed(2),
                           figures.Amount("cash").Fixed(2), figures.Amount("voucher").Fixed(2), figures.Text("marks"),
                           figures.Text("cashier"), figures.Text("seller"), figures.Text("warehouse"),
                           figures.Amount("billed").Fixed(2)})
                  .join(' '),
              "927.69 930.00 830.00 100.00 927 蒋丽娟  苏州观前店仓 927.69");
    // The sale has two lines of one piece each, so the journal must hold two entries that come to
    // -2. Both fields are declared without a type and are therefore compared as text.
    EXPECT_EQ(database
                  ->Query("SELECT count(*), sum(qty) FROM TstStockJournal WHERE billID = ?", {sale},
                          {{.name = "entries"}, {.name = "qty"}})
                  .RowValues(0),
              (std::vector<Value>{"2", "-2"}));

    // 张文静 earns a mark for each whole yuan of each purchase, and loses those of what she brought back: what was paid
    // back to her, as the cashier typed it, or else what the lines came to.
    const Value member = vipNamed("张文静");
    const Table purchases = database->Query(bought, {member}, lineFields);
    // Gathers the lines by sale, because marks are counted for each purchase by itself. Two
    // purchases of 10.60 earn 10 each and 20 together, whereas their sum of 21.20 would give 21.
    QHash<QString, Money> totals;
    for (int row = 0; row < purchases.RowCount(); ++row)
        totals[purchases.At(row, "slID").Text()] += purchases.At(row, "amount").Amount();
    qint64 earned = 0;
    Money spent;
    for (const Money total : totals) {
        earned += total.Whole();
        spent += total;
    }
    const Table returns = database->Query(
        "SELECT r.amountRejected, d.qty, d.unitPrice FROM TrtRejects r JOIN TrtRejectDetails d ON d.rejectID = "
        "r.rejectID WHERE r.vipID = ? AND r.status = 'C'",
        {member},
        {{.name = "amountRejected", .type = FieldType::Money},
         {.name = "qty", .type = FieldType::Integer},
         {.name = "unitPrice", .type = FieldType::Money}});
    // The query returns one row for each returned line, and the calculation below reads only row
    // 0. A second line would have to be added to it, so the test insists on exactly one.
    ASSERT_EQ(returns.RowCount(), 1) << "she brought one piece back";
    const Row back(returns, 0);
    // An amount of zero stands for one that the cashier did not type, and the price of the line
    // times its quantity takes its place. Marks are taken off by the whole yuan of this sum.
    const Money paidBack = back.Amount("amountRejected").IsZero() ? back.Amount("unitPrice") * Money(back.Int("qty"))
                                                                  : back.Amount("amountRejected");
    const Table marks = database->Query(
        "SELECT totalMark, totalSubMark, actMark, totalConsumed FROM TbsVipCustomers WHERE vipID = ?", {member},
        {{.name = "totalMark"},
         {.name = "totalSubMark"},
         {.name = "actMark"},
         {.name = "totalConsumed", .type = FieldType::Money}});
    // Makes sure that there are several purchases, so that rounding each of them by itself is
    // really put to the test.
    EXPECT_GT(totals.size(), 3);
    const qint64 kept = earned - paidBack.Whole();
    // The marks earned less those lost appear in both the total and the current marks, and none
    // have been spent. What she consumed is the sum of all her purchases, and the return does not
    // lower it.
    EXPECT_EQ(marks.RowValues(0), (std::vector<Value>{QString::number(kept), "0", QString::number(kept), spent}));
}

// Has two parts that share only the tenant: customers' returns, compared with the sale lines they
// came from, and the cashiers' floats and hand-ins, compared with what the partner journal says
// they owe.
TEST_P(SampleChainTest, TakesBackWhatTheTillsSoldAndHandsInEachWeeksTakings)
{
    const QDate today(2024, 5, 7);
    const std::unique_ptr<Database> database = NewTenant("Zero", today);

    // A customer brings back what was bought in the week before, at the shop that sold it; the last return waits for
    // the manager's audit, and one is paid back less than it cost, for a tag cut off.
    const Table returned = database->Query(
        "SELECT r.rejectNo, r.status, r.dateRejected, r.amountRejected, r.amountBilled, d.qty, d.unitPrice, "
        "d.productID, d.slID, d.slItemNo, s.dateSelled, sd.productID, sd.qty, sd.unitPrice, r.orgID, s.orgID "
        "FROM TrtRejects r JOIN TrtRejectDetails d ON d.rejectID = r.rejectID JOIN TrtSale s ON s.slID = d.slID "
        "JOIN TrtSaleDetails sd ON sd.slID = d.slID AND sd.itemNo = d.slItemNo",
        {},
        {{.name = "rejectNo"},
         {.name = "status"},
         {.name = "dateRejected", .type = FieldType::Date},
         {.name = "amountRejected", .type = FieldType::Money},
         {.name = "amountBilled", .type = FieldType::Money},
         {.name = "qty", .type = FieldType::Integer},
         {.name = "unitPrice", .type = FieldType::Money},
         {.name = "productID"},
         {.name = "slID"},
         {.name = "slItemNo"},
         {.name = "dateSelled", .type = FieldType::DateTime},
         {.name = "soldProduct"},
         {.name = "soldQty", .type = FieldType::Integer},
         {.name = "soldPrice", .type = FieldType::Money},
         {.name = "returnShop"},
         {.name = "saleShop"}});
    std::map<QString, int> statuses;
    int deducted = 0;
    // Adds up the audited returns by sale and item, to be compared with the quantities that the
    // sale lines carry.
    QHash<QString, qint64> taken;
    for (int row = 0; row < returned.RowCount(); ++row) {
        const Row line(returned, row);
        const std::string number = line.Text("rejectNo").toStdString();
        const QString status = line.Text("status").trimmed();
        ++statuses[status];
        EXPECT_TRUE(SameText(line.Text("returnShop"), line.Text("saleShop"))) << number;
        EXPECT_TRUE(SameText(line.Text("productID"), line.Text("soldProduct"))) << number;
        EXPECT_LE(line.Int("qty"), line.Int("soldQty")) << number;
        EXPECT_EQ(line.Amount("unitPrice"), line.Amount("soldPrice")) << number;
        // Only the days are compared; the time of the sale is dropped. A return on the day of the
        // sale gives 0 and fails, and one on the same weekday a week later gives 7 and passes.
        const qint64 days = line.Get("dateSelled").Moment().Date().daysTo(line.Date("dateRejected"));
        EXPECT_GE(days, 1) << number;
        EXPECT_LE(days, 7) << number;
        // An open return has been checked against its sale by now, but it has no booked amount and
        // has taken nothing from the sale line yet, so the sums below leave it out.
        if (status != "C")
            continue;
        const Money total = line.Amount("unitPrice") * Money(line.Int("qty"));
        EXPECT_EQ(line.Amount("amountBilled"), total) << number;
        // Counts a return only if an amount was typed and is smaller than the price of the goods.
        // An amount of zero means that none was typed, and the goods are then paid back in full.
        deducted += !line.Amount("amountRejected").IsZero() && line.Amount("amountRejected") < total;
        taken[line.Text("slID").toCaseFolded() + '|' + line.Text("slItemNo")] += line.Int("qty");
    }
    EXPECT_GE(statuses["C"], 4);
    EXPECT_EQ(statuses["U"], 1);
    // Apart from the audited returns and the single open one there may be no other status. The map
    // has an entry for each status that was met.
    EXPECT_EQ(statuses.size(), 2u);
    EXPECT_EQ(deducted, 1);
    // The sale lines carry what the audited returns took from them.
    const Table carried =
        database->Query("SELECT slID, itemNo, qtyRejected FROM TrtSaleDetails WHERE qtyRejected <> 0", {},
                        {{.name = "slID"}, {.name = "itemNo"}, {.name = "qtyRejected", .type = FieldType::Integer}});
    QHash<QString, qint64> carriedByLine;
    for (int row = 0; row < carried.RowCount(); ++row)
        carriedByLine.insert(carried.At(row, 0).Text().toCaseFolded() + '|' + carried.At(row, 1).Text(),
                             carried.At(row, 2).Int());
    // The stored quantities were read only where they are not 0, so the two hashes must have the
    // same lines as well as the same numbers. A sale line that carries a return nobody made fails
    // here too.
    EXPECT_EQ(carriedByLine, taken);

    // Each cashier is handed a float before the first week's trade and hands in the takings at the end of every week,
    // which the manager audits; the busiest shop's extra float for the last week and the last hand-ins wait.
    struct Cashier {
        // The sum of the audited floats; an open one has not been handed over and adds nothing.
        Money floats;
        // The takings on hand-ins that are still open. By the books the cashier owes them until
        // the audit.
        Money waiting;
        // Days of all hand-ins, open ones included. They are gathered in the order of the query
        // and sorted before the gaps are measured.
        std::vector<QDate> handIns;
        int open = 0;
    };
    std::map<QString, Cashier> cashiers;
    const Table floats =
        database->Query("SELECT cashier, status, amountBorrowed FROM TrtCashierBorrowing", {},
                        {{.name = "cashier"}, {.name = "status"}, {.name = "amount", .type = FieldType::Money}});
    QSet<QString> floatStatuses;
    for (int row = 0; row < floats.RowCount(); ++row) {
        const QString status = floats.At(row, "status").Text().trimmed();
        floatStatuses.insert(status);
        // The status is recorded for every float, but only an audited one is added to what the
        // cashier holds.
        if (status == "C")
            cashiers[floats.At(row, "cashier").Text().toCaseFolded()].floats += floats.At(row, "amount").Amount();
    }
    EXPECT_EQ(floatStatuses, (QSet<QString>{"C", "U"}));
    const Table handIns =
        database->Query("SELECT cashier, status, amountReturned, timeReturned FROM TrtCashierReturning", {},
                        {{.name = "cashier"},
                         {.name = "status"},
                         {.name = "amount", .type = FieldType::Money},
                         {.name = "day", .type = FieldType::Date}});
    for (int row = 0; row < handIns.RowCount(); ++row) {
        const Row handIn(handIns, row);
        // Creates the entry if the cashier had no audited float. Such a cashier would still be
        // counted below, and would have to be matched by the journal.
        Cashier& cashier = cashiers[handIn.Text("cashier").toCaseFolded()];
        cashier.handIns.push_back(handIn.Date("day"));
        EXPECT_GT(handIn.Amount("amount"), Money());
        if (handIn.Text("status").trimmed() == "U") {
            ++cashier.open;
            cashier.waiting += handIn.Amount("amount");
            // With 7 May as today the earliest day allowed is 1 May, so an open hand-in must fall
            // within the last week.
            EXPECT_GE(handIn.Date("day"), today.addDays(-6)) << "only the last hand-in waits";
        }
    }
    // What each cashier owes by the books: the float, and the takings that wait to be handed in.
    const Table journal = database->Query(
        "SELECT cashierID, amountBilled, amountSettled, amountOffset, amountAdvance FROM TacPartnerJournal WHERE "
        "cashierID IS NOT NULL",
        {},
        {{.name = "cashier"},
         {.name = "billed", .type = FieldType::Money},
         {.name = "settled", .type = FieldType::Money},
         {.name = "offset", .type = FieldType::Money},
         {.name = "advance", .type = FieldType::Money}});
    // An entry adds what was billed and takes off what was settled, offset or advanced. Floats,
    // sales and hand-ins all run through these four columns, so their balance is the cashier's
    // debt.
    std::map<QString, Money> owed;
    for (int row = 0; row < journal.RowCount(); ++row) {
        const Row entry(journal, row);
        owed[entry.Text("cashier").toCaseFolded()] +=
            entry.Amount("billed") - entry.Amount("settled") - entry.Amount("offset") - entry.Amount("advance");
    }
    EXPECT_EQ(cashiers.size(), 6u);
    for (auto& [key, cashier] : cashiers) {
        std::ranges::sort(cashier.handIns);
        EXPECT_GE(cashier.handIns.size(), 20u) << key;
        // The gap between neighbours must be a multiple of 7 days, which ties all the hand-ins of
        // a cashier to one weekday. A week left out would pass here, and the demand for at least
        // 20 hand-ins limits how many can be missing.
        for (size_t i = 1; i < cashier.handIns.size(); ++i)
            EXPECT_EQ(cashier.handIns[i - 1].daysTo(cashier.handIns[i]) % 7, 0) << key << " hands in once a week";
        EXPECT_EQ(cashier.open, 1) << key;
        // A cashier with an audited float of 500.00 and an open hand-in of 800.00 must owe exactly
        // 1300.00. Sales that were handed in and audited have cancelled out, so a sale missing
        // from the journal or a hand-in booked twice shows as a difference.
        EXPECT_EQ(owed[key], cashier.floats + cashier.waiting) << key;
    }
}

/// A bill between a shop and the organisation above it: the columns that name them, and the warehouses that the
/// goods leave and enter on each side, where the bill moves goods.
struct Parties {
    // The header table of the bill; the other members are columns of it.
    const char* header;
    const char* shop;
    const char* superior;
    // Left out for bills that only ask, approve or plan. The two warehouses must be given
    // together, because the test looks only at this one before it reads both.
    const char* shopWarehouse = nullptr;
    const char* superiorWarehouse = nullptr;
};

// Builds the tree, the kinds and the assigned warehouses as lookups by folded key, then checks the
// two parties of each bill against them. The last part counts the goods that have left one side
// and not yet reached the other.
TEST_P(SampleChainTest, PassesGoodsBetweenEachShopAndAnOrganisationAboveItWithSomeStillOnTheRoad)
{
    const std::unique_ptr<Database> database = NewTenant("Zero", QDate(2024, 5, 7));
    QHash<QString, QString> parents;
    QHash<QString, QString> types;
    const QHash<QString, std::vector<Value>> typeRows = ByKey(*database, "TbsOrganizationTypes");
    for (const std::vector<Value>& row : ByKey(*database, "TbsOrganizations")) {
        const QString key = Column(row, "TbsOrganizations", "orgID").Text().toCaseFolded();
        // The root has no parent, so its entry is an empty text, which ends the climb in the
        // function above.
        parents.insert(key, Column(row, "TbsOrganizations", "parentOrgID").Text().toCaseFolded());
        const std::vector<Value> type =
            typeRows.value(Column(row, "TbsOrganizations", "orgTypeID").Text().toCaseFolded());
        types.insert(key, Column(type, "TbsOrganizationTypes", "orgTypeNo").Text().trimmed());
    }
    QSet<QString> uses;
    const Table assigned = All(*database, "TstWarehouseOrgs");
    for (int row = 0; row < assigned.RowCount(); ++row)
        uses.insert(assigned.At(row, "OrgID").Text().toCaseFolded() + '|' +
                    assigned.At(row, "WareHouseID").Text().toCaseFolded());
    // Starts with the parent, so an organisation is not above itself, and climbs until it finds
    // the superior or runs out of parents. A shop may thus be supplied by its region or directly
    // by the head office. The climb has no bound of its own and needs a tree without a circle,
    // which the test of the tree checks.
    const auto above = [&](const QString& shop, const QString& superior) {
        for (QString org = parents.value(shop); !org.isEmpty(); org = parents.value(org))
            if (org == superior)
                return true;
        return false;
    };

    // The columns change their meaning with the direction of the goods. In a delivery the shop is
    // the one that receives, while in the delivery of a return it is the one that delivers, so the
    // shop stands under a different column name in the two.
    const Parties kParties[] = {
        {"TdsComplement", "orgIDapplying", "orgIDapplied"},
        {"TdsComplementReply", "orgIDapplying", "orgIDapplied"},
        {"TdsDistribution", "orgIDin", "orgIDout"},
        {"TdsDelivery", "orgIDreceived", "orgIDdelivered", "warehouseIDreceived", "warehouseIDdelivered"},
        {"TdsReceival", "orgIDin", "orgIDdelivered", "warehouseIDin", "warehouseIDdelivered"},
        {"TdsRejects", "orgIDapplying", "orgIDapplied"},
        {"TdsRejectReply", "orgIDapplying", "orgIDapplied"},
        {"TdsRejectDelivery", "orgIDdelivered", "orgIDreceived", "warehouseIDout", "warehouseIDreceived"},
        {"TdsRejectReceival", "orgIDdelivered", "orgIDreceived", "warehouseIDdelivered", "warehouseIDin"},
    };
    // Gathers the kinds of all superiors over all the bills. The comparison at the end demands
    // both and allows no other, so a chain in which only the head office supplied the shops would
    // fail.
    QSet<QString> supplying;
    for (const Parties& parties : kParties) {
        const Table rows = All(*database, parties.header);
        for (int row = 0; row < rows.RowCount(); ++row) {
            const QString shop = rows.At(row, parties.shop).Text().toCaseFolded();
            const QString superior = rows.At(row, parties.superior).Text().toCaseFolded();
            // The lower party must be of one of the two shop kinds, 0003 or 0006; a region never
            // appears on this side.
            EXPECT_TRUE((QStringList{"0003", "0006"}).contains(types.value(shop))) << parties.header;
            EXPECT_TRUE(above(shop, superior)) << parties.header;
            supplying.insert(types.value(superior));
            // Each side moves goods only in a warehouse that it may use.
            if (parties.shopWarehouse) {
                // Looks up the pair as it was composed for the assignments above. Both warehouses
                // are checked, as a receival also names the one that the goods came from.
                EXPECT_TRUE(uses.contains(shop + '|' + rows.At(row, parties.shopWarehouse).Text().toCaseFolded()))
                    << parties.header << "." << parties.shopWarehouse;
                EXPECT_TRUE(
                    uses.contains(superior + '|' + rows.At(row, parties.superiorWarehouse).Text().toCaseFolded()))
                    << parties.header << "." << parties.superiorWarehouse;
            }
        }
    }
    EXPECT_EQ(supplying, (QSet<QString>{"0001", "0002"})) << "the head office and a region";

    // Goods sent in the last days have not all arrived: they are in no warehouse, and their deliveries stay open for
    // the receivals to come.
    const QHash<QString, std::vector<Value>> deliveries = ByKey(*database, "TdsDelivery");
    qint64 onTheRoad = 0;
    for (const std::vector<Value>& line : ByKey(*database, "TdsDeliveryDetails")) {
        const QString status =
            Column(deliveries.value(Column(line, "TdsDeliveryDetails", "deliveryID").Text().toCaseFolded()),
                   "TdsDelivery", "status")
                .Text()
                .trimmed();
        // What was sent less what has been received, on the same line: 10 delivered and 7 received
        // leave 3 on the road.
        const qint64 left = Column(line, "TdsDeliveryDetails", "qtyDelivered").Int() -
                            Column(line, "TdsDeliveryDetails", "qtyReceived").Int();
        if (status != "U")
            onTheRoad += left;
        // A delivery with goods on the road may only be audited and untouched, or received in
        // part. Were it marked as received whole or closed, no receival could be expected to fetch
        // the rest.
        if (left > 0 && status != "U") {
            EXPECT_TRUE((QStringList{"C", "R"}).contains(status)) << status;
        }
    }
    EXPECT_GT(onTheRoad, 0);
}

// Checks three things: that money came in and went out in all four kinds of each, that few
// deliveries are overdue, and that no bank account has run empty.
TEST_P(SampleChainTest, SettlesMostBillsOfGoodsOnTimeByEachKindOfReceiptAndPaymentAndKeepsItsAccountsInCredit)
{
    const QDate today(2024, 5, 7);
    const std::unique_ptr<Database> database = NewTenant("Zero", today);
    // Describes the two sides of the money alike, so that one loop serves both: the bill, its
    // column for the kind, the table of kinds and the column of the kind's number.
    const struct {
        const char* header;
        const char* kind;
        const char* kinds;
        const char* number;
    } sides[] = {{"TacGathering", "gatheringKindID", "TacGatheringKinds", "gatheringKindNo"},
                 {"TacPaying", "payingKindID", "TacPayingKinds", "payingKindNo"}};
    for (const auto& side : sides) {
        const QHash<QString, std::vector<Value>> kinds = ByKey(*database, side.kinds);
        const Table rows = All(*database, side.header);
        QSet<QString> audited;
        int open = 0;
        for (int row = 0; row < rows.RowCount(); ++row) {
            // An open bill is counted but its kind is not recorded, so each of the four kinds must
            // occur on a bill that was really audited.
            if (rows.At(row, "status").Text().trimmed() == "U") {
                ++open;
                continue;
            }
            audited.insert(Column(kinds.value(rows.At(row, side.kind).Text().toCaseFolded()), side.kinds, side.number)
                               .Text()
                               .trimmed());
        }
        EXPECT_EQ(audited, (QSet<QString>{"0001", "0002", "0003", "0004"})) << side.header;
        EXPECT_GT(open, 0) << side.header;
    }

    // Of the deliveries whose time to pay has passed, a few are still waiting for their money.
    int due = 0;
    int overdue = 0;
    const Table deliveries = All(*database, "TslDelivery");
    for (int row = 0; row < deliveries.RowCount(); ++row) {
        const Row delivery(deliveries, row);
        // Leaves out open deliveries and those whose last day to pay is today or later. With 7 May
        // as today, a delivery of 1 April with 30 days was due on 1 May and counts; one of 10
        // April has until 10 May and does not.
        if (delivery.Text("status").trimmed() == "U" ||
            delivery.Date("dateDelivered").addDays(delivery.Int("gatheringLimit")) >= today)
            continue;
        ++due;
        // Anything still receivable makes the delivery overdue, even a small remainder after a
        // payment in part.
        overdue += delivery.Amount("amountReceivable") > Money();
    }
    EXPECT_GT(overdue, 0);
    // Fewer than a fifth may be overdue, written as a product to avoid the rounding of a division:
    // with 20 due, 3 overdue pass and 4 do not.
    EXPECT_LT(overdue * 5, due);

    // The chain pays its rents, wages and costs out of the basic account, sweeps its collections into it, and never
    // overdraws one.
    const Table accounts = All(*database, "TbsBankAccounts");
    ASSERT_EQ(accounts.RowCount(), 3);
    // The balance at the end of the history must be above zero for all three accounts; one that is
    // exactly empty fails.
    for (int row = 0; row < accounts.RowCount(); ++row)
        EXPECT_GT(accounts.At(row, "balance").Amount(), Money()) << accounts.At(row, "bank").Text();
    // Set folds the case of its values, so the statuses C and M are looked up here in small
    // letters. Both must occur among the transfers between accounts.
    const QSet<QString> transfers = Set(*database, "TacBankBookkeeping", "status");
    EXPECT_TRUE(transfers.contains("c") && transfers.contains("m")) << "audited, and one closed";
}

// GoogleTest runs the body of a TEST_P only for an instantiation of its suite, so none of the
// tests above would run without this line.
PELLORA_ON_BOTH_DATABASES(SampleChainTest);

} // namespace
} // namespace pellora::server::seed
