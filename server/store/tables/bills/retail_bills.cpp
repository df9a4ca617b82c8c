#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

namespace {

/// The key that every till sends in place of a row it does not name: a sale's partition, a line's unit.
Column Placeholder(const QString& name)
{
    return Text(name, 38);
}

} // namespace

// The shop's side: the till's sales, the returns of their goods, and the cash that cashiers borrow and hand in.
//
// A till stores a sale by position, in the order in which its columns stand here, after the sale has happened: it
// arrives audited, gets its lines in the batch that stores it, and is booked at the end of that batch. So the sale's
// lines have a key that the server makes, ahead of the columns that the till fills, and the server's own figures come
// after them.
std::vector<TableSpec> RetailBillTables()
{
    TableSpec sale = Keyed("TrtSale", {
                                          Key("slID"),
                                          AspID(),
                                          Number("slNo"),
                                          Ref("vipID").To("TbsVipCustomers"),
                                          Employee("seller"),
                                          Moment("dateSelled"),
                                          Employee("operator"),
                                          Employee("checker"),
                                          Ref("orgID"),
                                          Ref("warehouseID"),
                                          Placeholder("partitionID"),
                                          Whole("qtyTotal"),
                                          // The sum of the lines, which is what the cashier owes.
                                          Booked("total"),
                                          Amount("discount"),
                                          Amount("vipDiscount"),
                                          // What the customer handed over, change included.
                                          Amount("actTotal"),
                                          Amount("amountRecieve"),
                                          Amount("amountReturn"),
                                          Amount("amountDeducted"),
                                          Amount("amountVipDeducted"),
                                          Amount("amountCash"),
                                          Amount("amountBank"),
                                          Amount("amountBill"),
                                          Amount("amountCard"),
                                          Text("cardID", 50),
                                          Text("remark"),
                                          Creator(),
                                          DateCreated(),
                                          // A till sale is audited when it arrives, and stays so.
                                          Text("status", 1).Default("C").Kept(),
                                          // The warehouse whose stock the sale moved: its own, or its
                                          // organisation's when it names none.
                                          Ref("warehouseBooked").To("TstWarehouses").Kept(),
                                          // The marks that the sale gave its VIP customer.
                                          Whole("marks").Kept(),
                                      });
    // Reports read a period of sales out of years of them.
    sale.indexes.append(QStringList{"dateSelled"});
    const TableSpec saleLines = Keyed("TrtSaleDetails",
                                      {
                                          Key("slDetailID").Kept(),
                                          Ref("slID").To("TrtSale"),
                                          Text("itemNo", 10),
                                          Ref("productID"),
                                          Placeholder("unitID"),
                                          Quantity("qty"),
                                          Carried("qtyRejected"),
                                          // The goods' average cost when the sale was booked.
                                          Booked("costPrice"),
                                          Amount("brandPrice"),
                                          Amount("unitPrice"),
                                          Amount("actPrice"),
                                          LineDiscount("discount"),
                                          Text("remark"),
                                          Text("status", 1).Default("N"),
                                          // Quantity x the price paid.
                                          Booked("amount"),
                                          Booked("cost"),
                                          AspID().Kept(),
                                      },
                                      {.master = "TrtSale", .masterKey = "slID"});

    const TableSpec returns = Header("TrtRejects", "rejectID", "rejectNo", "dateRejected",
                                     {
                                         Ref("vipID").To("TbsVipCustomers"),
                                         Ref("orgID"),
                                         Ref("warehouseID"),
                                         Ref("rejectReasonID"),
                                         // What goes back to the customer; the lines' total when it is 0.
                                         Amount("amountRejected"),
                                         Amount("amountDeducted"),
                                         Text("remark"),
                                         Booked("amountBilled"),
                                         // The marks that the return took from its VIP customer, as a negative
                                         // number.
                                         Whole("marks").Kept(),
                                     });
    const TableSpec borrowing = Header("TrtCashierBorrowing", "cbID", "cbNo", "timeBorrowed",
                                       {
                                           Ref("orgID"),
                                           Employee("cashier"),
                                           Amount("amountBorrowed"),
                                           Ref("accountPaying").To("TbsBankAccounts"),
                                           Text("remark"),
                                       });
    const TableSpec handIn = Header("TrtCashierReturning", "crID", "crNo", "timeReturned",
                                    {
                                        Ref("orgID"),
                                        Employee("cashier"),
                                        Amount("amountReturned"),
                                        Ref("accountGathering").To("TbsBankAccounts"),
                                        Ref("methodID"),
                                        Text("remark"),
                                    });
    return {
        sale,
        saleLines,
        returns,
        Lines("TrtRejectDetails", "rtRejectDetailID", returns,
              {Ref("productID"), Ref("unitID"), Quantity("qty"), Amount("unitPrice"), Booked("amount"),
               SourceBill("slID", "TrtSale"), Number("slNo"), SourceItem("slItemNo"), Booked("cost"), Text("remark")}),
        borrowing,
        handIn,
    };
}

} // namespace pellora::server::tables
