/*
 * Describes the bills of the shops as data: which tables and columns hold them, how they move
 * stock, and whom and what they settle. BillKinds() joins these descriptions with those of
 * distribution and of money into one list, built at its first use and kept until the program ends.
 * KindOfHeader() and KindOfLines() search that list by table name, and KindOfPartner() does the
 * same for customers and suppliers. They all hand out addresses of the shared objects, so callers
 * may keep them. The order of the list matters only in that the first match wins.
 */
#include "server/books/bill_kinds.h"

#include "platform/text/collation.h"

#include <algorithm>
#include <iterator>

namespace pellora::server::books {

// One object for the whole program, made at the first call. The bill kinds store its address in
// their settlement and KindOfPartner() returns the same address, so a partner kind can be told by
// comparing pointers. Being a local static, it is ready even when another static's initialiser
// asks for it first.
const PartnerKind& Customers()
{
    // The balance column holds an advance, as balanceIsAdvance says; the entry for suppliers
    // leaves that flag at its default. Code that changes a balance has to look at the flag before
    // it picks a sign.
    static const PartnerKind customers{.table = "TslCustomers",
                                       .key = "customerID",
                                       .number = "customerNo",
                                       .balance = "depositSL",
                                       .balanceIsAdvance = true,
                                       .title = "客户"};
    return customers;
}

// Shared by address in the same way as Customers(). The purchase kinds settle with it, and their
// accountSign is the reverse of the matching sales kind's: a delivery to a customer has +1, a
// receival from a supplier -1.
const PartnerKind& Suppliers()
{
    static const PartnerKind suppliers{.table = "TprSuppliers",
                                       .key = "supplierID",
                                       .number = "supplierNo",
                                       .balance = "amountPayable",
                                       .title = "供应商"};
    return suppliers;
}

// The partner of the shop's four kinds: till sales, retail returns, floats and hand-ins. Those
// settle by PartnerEffect::Owed, with oweSign telling whether the cashier owes more or less
// afterwards.
const PartnerKind& Cashiers()
{
    // No balance column is named here, unlike for customers and suppliers, so code that handles
    // partners in general must allow for an empty name. This is also the one partner kind of the
    // three that sets journalKey.
    static const PartnerKind cashiers{
        .table = "TbsEmployees", .key = "empID", .number = "empNo", .title = "收银员", .journalKey = "cashierID"};
    return cashiers;
}

// Finds the partner kind whose master table this is, or null for any other table. Cashiers are
// left out on purpose of the search: TbsEmployees gives null here, so a caller can't take null to
// mean that no bill settles with the table.
const PartnerKind* KindOfPartner(QStringView table)
{
    // The list holds addresses of the shared objects, not copies, so the result stays valid after
    // the loop's temporary list is gone.
    for (const PartnerKind* kind : {&Customers(), &Suppliers()})
        if (SameText(kind->table, table))
            return kind;
    return nullptr;
}

namespace {

// The sales, purchase, stock and shop kinds. A source names its header table as text, and that
// name has to match the header of another entry: TslRejects points to TslDelivery, which points to
// TslOrders. Renaming a table therefore means changing it in both places. Along such a chain,
// billColumn and itemColumn are columns of the later bill's lines that name the source bill and
// its line number, and ReadLines() reads them into sourceBill and sourceItem.
std::vector<BillKind> KindsOfTheShops()
{
    // A column left out stays empty, and the readers take that as absent: TstStockIn names no
    // partner, so ReadHeader() leaves the partner null, and TstInventoryAdjust names no price, so
    // the line query selects NULL for it. Only kinds with Pricing::Taxed have taxRate and discount
    // read from their lines; elsewhere a line gets a discount of 100, which is none. Each kind
    // here with StockEffect::In also states an inCost, to say where the cost of the goods comes
    // from. Designated initialisers must keep the order in which the members are declared.
    return {
        // Sales: an order takes its deposit ahead; a delivery takes goods out, carries to its order and bills the
        // customer; a return brings them back at what they cost, carries to its delivery and pays back, keeps ahead
        // or offsets the money.
        {.header = "TslOrders",
         .program = "D05",
         .key = "slOrderID",
         .number = "slOrderNo",
         .date = "dateOrdered",
         .lines = "TslOrderDetails",
         .lineKey = "slOrderDetailID",
         .partner = "customerID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .settlement = {.effect = PartnerEffect::Deposit,
                        .partner = &Customers(),
                        .money = "deposit",
                        .accountSign = +1,
                        .billed = "amountBilled"}},
        {.header = "TslDelivery",
         .program = "D06",
         .key = "deliveryID",
         .number = "deliveryNo",
         .date = "dateDelivered",
         .lines = "TslDeliveryDetails",
         .lineKey = "slDeliveryDetailID",
         .partner = "customerID",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .stock = StockEffect::Out,
         .source =
             {.header = "TslOrders", .billColumn = "slOrderID", .itemColumn = "soItemNo", .carried = "qtyDelivered"},
         .outstanding = "amountReceivable",
         .settlement = {.effect = PartnerEffect::Billed,
                        .partner = &Customers(),
                        .money = "amountThisTime",
                        .accountSign = +1,
                        .billed = "amountBilled",
                        .settled = "amountGathered",
                        .offset = "amountRejected",
                        .advanceMethod = "销售预收款"}},
        {.header = "TslRejects",
         .program = "D07",
         .key = "rejectID",
         .number = "rejectNo",
         .date = "dateRejected",
         .lines = "TslRejectDetails",
         .lineKey = "slRejectDetailID",
         .partner = "customerID",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .stock = StockEffect::In,
         .inCost = InCost::SourceCost,
         .source =
             {.header = "TslDelivery", .billColumn = "deliveryID", .itemColumn = "sdItemNo", .carried = "qtyRejected"},
         .settlement = {.effect = PartnerEffect::Return,
                        .partner = &Customers(),
                        .money = "amountHasRejected",
                        .accountSign = -1,
                        .billed = "amountBilled",
                        .refundTypes = {"0001"},
                        .advanceTypes = {"0003"}}},

        // Purchases: the mirror of sales, goods coming in at what they cost before tax, and the money going out.
        {.header = "TprOrders",
         .program = "C03",
         .key = "prOrderID",
         .number = "prOrderNo",
         .date = "dateOrdered",
         .lines = "TprOrderDetails",
         .lineKey = "prOrderDetailID",
         .partner = "supplierID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .settlement = {.effect = PartnerEffect::Deposit,
                        .partner = &Suppliers(),
                        .money = "deposit",
                        .accountSign = -1,
                        .billed = "amountBilled"}},
        {.header = "TprReceival",
         .program = "C04",
         .key = "receivalID",
         .number = "receivalNo",
         .date = "receivalDate",
         .lines = "TprReceivalDetails",
         .lineKey = "prReceivalDetailID",
         .partner = "supplierID",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .stock = StockEffect::In,
         .inCost = InCost::Amount,
         .source =
             {.header = "TprOrders", .billColumn = "prOrderID", .itemColumn = "poItemNo", .carried = "qtyReceived"},
         .outstanding = "amountPayable",
         .settlement = {.effect = PartnerEffect::Billed,
                        .partner = &Suppliers(),
                        .money = "amountThisTime",
                        .accountSign = -1,
                        .billed = "amountBilled",
                        .settled = "amountPaid",
                        .offset = "amountRejected"}},
        {.header = "TprRejects",
         .program = "C05",
         .key = "rejectID",
         .number = "rejectNo",
         .date = "dateRejected",
         .lines = "TprRejectDetails",
         .lineKey = "prRejectDetailID",
         .partner = "supplierID",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Taxed,
         .price = "unitPrice",
         .stock = StockEffect::Out,
         .source =
             {.header = "TprReceival", .billColumn = "receivalID", .itemColumn = "paItemNo", .carried = "qtyRejected"},
         .settlement = {.effect = PartnerEffect::Return,
                        .partner = &Suppliers(),
                        .money = "amountHasRejected",
                        .accountSign = +1,
                        .billed = "amountBilled",
                        .refundTypes = {"0001"}}},

        // Stock inside one organisation.
        {.header = "TstStockIn",
         .program = "E03",
         .key = "siID",
         .number = "siNo",
         .date = "dateIn",
         .lines = "TstStockInDetails",
         .lineKey = "siDetailID",
         .warehouse = "warehouseID",
         .quantity = "qtyIn",
         .pricing = Pricing::Stocked,
         .price = "stockPrice",
         .stock = StockEffect::In,
         .inCost = InCost::Stocked},
        {.header = "TstStockOut",
         .program = "E04",
         .key = "soID",
         .number = "soNo",
         .date = "dateOut",
         .lines = "TstStockOutDetails",
         .lineKey = "soDetailID",
         .warehouse = "warehouseID",
         .quantity = "qtyOut",
         .pricing = Pricing::Stocked,
         .price = "stockPrice",
         .stock = StockEffect::Out},
        {.header = "TstStockTransfer",
         .program = "E05",
         .key = "stID",
         .number = "stNo",
         .date = "dateTransfered",
         .lines = "TstStockTransferDetails",
         .lineKey = "stDetailID",
         .warehouse = "warehouseIDout",
         .warehouseIn = "warehouseIDin",
         .quantity = "qty",
         .pricing = Pricing::Stocked,
         .price = "stockPrice",
         .stock = StockEffect::Transfer},
        {.header = "TstInventoryAdjust",
         .program = "E06",
         .key = "iaID",
         .number = "iaNo",
         .date = "dateAdjusted",
         .lines = "TstInventoryAdjustDetails",
         .lineKey = "iaDetailID",
         .warehouse = "warehouseID",
         .quantity = "qtyAct",
         .bookQuantity = "qtyAccount",
         .stock = StockEffect::Count},
        {.header = "TstCostAdjust",
         .program = "E07",
         .key = "caID",
         .number = "caNo",
         .date = "dateAdjusted",
         .lines = "TstCostAdjustDetails",
         .lineKey = "caDetailID",
         .warehouse = "warehouseID",
         .pricing = Pricing::PriceChange,
         .price = "costPriceAfter",
         .priceBefore = "costPriceBefore",
         .stock = StockEffect::Revalue,
         .enteredByLine = true},

        // The shop. A till sale has already happened when it arrives: the goods have left, the cashier owes what its
        // lines came to, each line rounded by itself as the till shows it, and a VIP customer earns marks by it. A
        // retail return brings goods of a sale of the shop back at what they cost, and the cashier owes less. A float
        // is money that a cashier is handed out of an account, and a hand-in money that he pays into one.
        {.header = "TrtSale",
         .program = "F02",
         .key = "slID",
         .number = "slNo",
         .date = "dateSelled",
         .lines = "TrtSaleDetails",
         .lineKey = "slDetailID",
         .partner = "operator",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Amount,
         .price = "unitPrice",
         .stock = StockEffect::Out,
         .enteredByLine = true,
         .arrivesBooked = true,
         .warehouseBooked = "warehouseBooked",
         .costPrice = "costPrice",
         .settlement =
             {.effect = PartnerEffect::Owed, .partner = &Cashiers(), .billed = "total", .oweSign = +1, .vip = "vipID"}},
        {.header = "TrtRejects",
         .program = "F03",
         .key = "rejectID",
         .number = "rejectNo",
         .date = "dateRejected",
         .lines = "TrtRejectDetails",
         .lineKey = "rtRejectDetailID",
         .partner = "operator",
         .warehouse = "warehouseID",
         .quantity = "qty",
         .pricing = Pricing::Amount,
         .price = "unitPrice",
         .stock = StockEffect::In,
         .inCost = InCost::SourceCost,
         .source = {.header = "TrtSale",
                    .billColumn = "slID",
                    .itemColumn = "slItemNo",
                    .carried = "qtyRejected",
                    .shares = Shares::Organisation,
                    .spreads = true},
         .settlement = {.effect = PartnerEffect::Owed,
                        .partner = &Cashiers(),
                        .money = "amountRejected",
                        .billed = "amountBilled",
                        .oweSign = -1,
                        .vip = "vipID"}},
        {.header = "TrtCashierBorrowing",
         .program = "F04",
         .key = "cbID",
         .number = "cbNo",
         .date = "timeBorrowed",
         .partner = "cashier",
         .settlement = {.effect = PartnerEffect::Owed,
                        .partner = &Cashiers(),
                        .money = "amountBorrowed",
                        .accountSign = -1,
                        .account = "accountPaying",
                        .oweSign = +1}},
        {.header = "TrtCashierReturning",
         .program = "F05",
         .key = "crID",
         .number = "crNo",
         .date = "timeReturned",
         .partner = "cashier",
         .settlement = {.effect = PartnerEffect::Owed,
                        .partner = &Cashiers(),
                        .money = "amountReturned",
                        .accountSign = +1,
                        .account = "accountGathering",
                        .oweSign = -1}},
    };
}

} // namespace

// The single list that every lookup goes through. Its elements never move once it is built, and
// LinesQueryOf() depends on this: it works out a kind's position from its address to find the
// query composed for it. Pass kinds on by reference or pointer, since a copy loses that shortcut.
const std::vector<BillKind>& BillKinds()
{
    // The language runs this initialiser once, even when several threads make the first call
    // together; the others wait for it.
    static const std::vector<BillKind> kinds = [] {
        std::vector<BillKind> all = KindsOfTheShops();
        // This runs while the list is still being initialised, so neither DistributionKinds() nor
        // MoneyKinds() may call BillKinds() or a lookup built on it: entering the initialiser
        // again from inside is undefined behaviour.
        std::ranges::move(DistributionKinds(), std::back_inserter(all));
        std::ranges::move(MoneyKinds(), std::back_inserter(all));
        return all;
    }();
    return kinds;
}

// Walks the list and compares the lengths first, so that most tables are turned away by an integer
// comparison before SameText() is called. The pointer returned is to the element in the list
// itself, fit to be kept in a BillHeader.
const BillKind* KindOfHeader(QStringView table)
{
    // Names that are the same without regard to case are as long as each other: every write of a row asks.
    for (const BillKind& kind : BillKinds())
        if (kind.header.size() == table.size() && SameText(kind.header, table))
            return &kind;
    // Null is an ordinary answer: the table holds no bill headers, as with TbsProducts or a table
    // of lines.
    return nullptr;
}

// The counterpart of KindOfHeader() for a table of lines, leading from a line's table to the kind
// and so to its header table and key column. Kinds of money alone, such as TrtCashierBorrowing,
// name no lines table; their empty name differs in length from any real table name and is passed
// over.
const BillKind* KindOfLines(QStringView table)
{
    for (const BillKind& kind : BillKinds())
        if (kind.lines.size() == table.size() && SameText(kind.lines, table))
            return &kind;
    // A header's table gives null here as well, so a caller that may hold either sort of table has
    // to ask both lookups.
    return nullptr;
}

} // namespace pellora::server::books
