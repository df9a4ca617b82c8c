// Who may audit, undo and close a bill: the server checks the rights of the user that the client logged in, as the
// client does before it asks, on both databases.

#include "server/service/product.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// Saves bills over one client connection, records logins on it, and checks which status changes
// the server then takes for that user. The fixture first writes the users, a role and the grants
// straight into the tenant's database; the tests use the connection for everything else. A login
// holds for all later statements of the connection until another replaces it, so the order of
// logins and steps within a test matters. After a step the tests read back statuses, stock or
// balances, to see that a refusal changed nothing and an accepted step was booked.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

class StatusRights : public TenantBooks {
protected:
    void SetUp() override
    {
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')"});
        // A fatal assertion inside SetUpTenant leaves that function but not this one, so the check
        // keeps the code below from using a store that was not set up.
        if (HasFatalFailure())
            return;
        // Users and their rights are the administration's, which clients only read.
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        Writer writer(*database, Product::Get().Schemas().others, "Acme", Writer::Author::Server);
        const auto add = [&](const char* table, const ColumnValues& values) {
            writer.Insert(writer.TableNamed(QString::fromUtf8(table)), values);
        };
        Transaction transaction(*database);
        // The boss gets no role and no grants, so whatever it may do rests on isAdmin alone. The
        // keeper has rights through the role alone, and the clerk through a row of its own, which
        // covers the three ways to hold a right.
        add("TscUsers", {{"userID", "{U-BOSS}"}, {"userName", "boss"}, {"isAdmin", true}});
        add("TscUsers", {{"userID", "{U-KEEPER}"}, {"userName", "keeper"}});
        add("TscUsers", {{"userID", "{U-CLERK}"}, {"userName", "clerk"}});
        add("TscRoles", {{"roleID", "{R-KEEPER}"}, {"roleName", "仓管员"}});
        add("TscRoleUsers", {{"roleUserID", "{RU1}"}, {"roleID", "{R-KEEPER}"}, {"userID", "{U-KEEPER}"}});
        // The keeper may audit and undo stock-ins, and deliveries through the role; the clerk holds one right of
        // its own, in another spelling.
        int granted = 0;
        // F07 is the right to audit and F08 the right to undo, each within one program; E03 is the
        // stock-in's. At least one entry has to name std::pair, because the list's type is deduced
        // from it and the bare braces are converted to it. The counter gives the rows the distinct
        // keys {RP1} to {RP7}.
        for (const auto& [program, function] : {std::pair{"E03", "F07"},
                                                {"E03", "F08"},
                                                {"D06", "F07"},
                                                {"F04", "F07"},
                                                {"F03", "F08"},
                                                {"I01", "F07"},
                                                {"I03", "F07"}})
            add("TscRolePermissions", {{"rolePermissionID", QString("{RP%1}").arg(++granted)},
                                       {"roleID", "{R-KEEPER}"},
                                       {"programName", program},
                                       {"functionName", function}});
        // Lower case and a trailing blank are deliberate: the clerk's audit succeeds only if
        // programs and functions are compared without regard to either.
        add("TscUserPermissions",
            {{"userPermissionID", "{UP1}"}, {"userID", "{U-CLERK}"}, {"programName", "e03 "}, {"functionName", "f07"}});
        transaction.Commit();
    }

    /// Records a login as the client does when it succeeds.
    void LogIn(const QString& user, const QString& userID)
    {
        // Both statements go as one batch. The log row is what makes the user current: a test
        // below inserts such a row alone, with an unknown name, and the rights of the user before
        // it are gone.
        Run({QString("Update TscUsers Set lastSucceded=getDate() Where userID='%1'").arg(userID),
             QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','till')")
                 .arg(user)});
    }

    // Saves a stock-in of 5 pieces at 10 with status U, which the tests do before any login too.
    // The bill's number is the key without its braces, so {I1} becomes I1, the name that the
    // refusals quote.
    void SaveStockIn(const QString& key)
    {
        Run({QString("Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,status) Values "
                     "('%1','Acme','%2','%3','{W1}','U')")
                 .arg(key, key.mid(1, key.size() - 2), kToday),
             QString("Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values "
                     "('%1','0001','{P1}',5,10)")
                 .arg(key)});
    }

    // Gives the refusal's text, or an empty string when the step was taken, so one comparison
    // checks both the outcome and its reason. Exceptions other than RefusedError pass through and
    // fail the test.
    QString StockInStep(const QString& key, const QString& status)
    {
        return Refused(QString("Update TstStockIn Set status='%1' Where siID='%2'").arg(status, key));
    }
    QString Status(const QString& key) { return Select("select status from TstStockIn where siID='" + key + "'"); }
    // The two columns come back joined by a bar: 5 pieces worth 50 read as 5|50.
    QString Stock() { return Select("select qty, amountStocked from TstInventory where productID='{P1}'"); }
};

TEST_P(StatusRights, AStepNeedsItsFunctionInTheBillsProgram)
{
    SaveStockIn("{I1}");
    LogIn("clerk", "{U-CLERK}");
    // The clerk's own right, however it is spelt, lets it audit, but not undo.
    EXPECT_EQ(StockInStep("{I1}", "C"), "");
    EXPECT_EQ(StockInStep("{I1}", "U"), "你没有执行此项操作的权限：不能反审核单据“I1”");
    EXPECT_EQ(Status("{I1}"), "C");
    // 5 pieces at 10 make 50. The refused undo must leave this booking as it was.
    EXPECT_EQ(Stock(), "5|50");

    // The keeper's role may undo it; the books then take out what the audit booked.
    LogIn("keeper", "{U-KEEPER}");
    EXPECT_EQ(StockInStep("{I1}", "U"), "");
    // The inventory row stays after the undo, with quantity and amount back at zero.
    EXPECT_EQ(Stock(), "0|0");

    // Rights belong to a program: a stock-out is not a stock-in.
    Run({"Insert Into TstStockOut (soID,aspID,soNo,dateOut,warehouseID,status) Values "
         "('{O1}','Acme','O1','" +
             kToday + "','{W1}','U')",
         "Insert Into TstStockOutDetails (soID,itemNo,productID,qtyOut) Values ('{O1}','0001','{P1}',1)"});
    // The stock is empty by now and the bill takes out 1 piece, so the whole text is compared: it
    // shows that the missing right was the reason for the refusal, not the missing goods.
    EXPECT_EQ(Refused("Update TstStockOut Set status='C' Where soID='{O1}'"),
              "你没有执行此项操作的权限：不能审核单据“O1”");
    EXPECT_EQ(Select("select status from TstStockOut"), "U");
}

TEST_P(StatusRights, AnAdministratorMayDoAllAndAnUnknownUserNothing)
{
    SaveStockIn("{I1}");
    LogIn("boss", "{U-BOSS}");
    EXPECT_EQ(StockInStep("{I1}", "C"), "");
    // Undoing puts the bill back to U, so the next audit is a valid step that can fail for want of
    // rights alone.
    EXPECT_EQ(StockInStep("{I1}", "U"), "");

    // A login of a name that no user has, after the administrator's, leaves the connection no rights at all.
    Run({"Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','nobody','till')"});
    EXPECT_EQ(StockInStep("{I1}", "C"), "你没有执行此项操作的权限：不能审核单据“I1”");

    // A login that was rolled back names nobody: the user before it stays.
    LogIn("clerk", "{U-CLERK}");
    // The last statement is refused and takes the whole batch with it, including the boss's login
    // row in the middle.
    EXPECT_THROW(Run({"Update TscUsers Set lastSucceded=getDate() Where userID='{U-BOSS}'",
                      "Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','boss','a')",
                      "Update TstStockIn Set status='X' Where siID='{I1}'"}),
                 wire::RefusedError);
    EXPECT_EQ(StockInStep("{I1}", "C"), "");
    // This is the step that tells the two users apart. The audit before it would succeed for the
    // boss as well, but the undo is refused to the clerk alone.
    EXPECT_EQ(StockInStep("{I1}", "U"), "你没有执行此项操作的权限：不能反审核单据“I1”");
}

TEST_P(StatusRights, ClosingNeedsTheCloseRight)
{
    // The boss audits the order and the stock-in, so that the keeper needs no right but the one
    // for deliveries in the steps that follow.
    LogIn("boss", "{U-BOSS}");
    Run({"Insert Into TslOrders (slOrderID,aspID,slOrderNo,dateOrdered,customerID,status) Values "
         "('{S1}','Acme','S1','" +
             kToday + "','{C1}','U')",
         "Insert Into TslOrderDetails (slOrderID,itemNo,productID,qty,unitPrice) Values ('{S1}','0001','{P1}',4,20)",
         "Update TslOrders Set status='C' Where slOrderID='{S1}'"});
    // Brings 5 pieces into the warehouse from which the keeper's delivery of 1 is then taken.
    SaveStockIn("{I1}");
    Run({"Update TstStockIn Set status='C' Where siID='{I1}'"});

    // The keeper delivers part of the order, which the order's close then needs, and the keeper does not hold.
    LogIn("keeper", "{U-KEEPER}");
    Run({"Insert Into TslDelivery (deliveryID,aspID,deliveryNo,dateDelivered,customerID,warehouseID,status) Values "
         "('{D1}','Acme','D1','" +
             kToday + "','{C1}','{W1}','U')",
         "Insert Into TslDeliveryDetails (deliveryID,itemNo,productID,qty,unitPrice,slOrderID,soItemNo) Values "
         "('{D1}','0001','{P1}',1,20,'{S1}','0001')",
         "Update TslDelivery Set status='C' Where deliveryID='{D1}'"});
    // Auditing the delivery moved the order from C to R by itself, with 1 of its 4 pieces
    // delivered. The keeper sent no statement for the order.
    EXPECT_EQ(Select("select status from TslOrders"), "R");
    EXPECT_EQ(Refused("Update TslOrders Set status='M' Where slOrderID='{S1}'"),
              "你没有执行此项操作的权限：不能结案单据“S1”");
    EXPECT_EQ(Select("select status from TslOrders"), "R");

    LogIn("boss", "{U-BOSS}");
    // The statement is the same one that the keeper was refused, so the user is all that differs.
    EXPECT_EQ(Refused("Update TslOrders Set status='M' Where slOrderID='{S1}'"), "");
    EXPECT_EQ(Select("select status from TslOrders"), "M");
}

TEST_P(StatusRights, TheShopsDocumentsAreSteppedUnderTheirOwnPrograms)
{
    // All three documents are saved with status U before the login, so each refusal below concerns
    // a step and not the saving.
    Run({"Insert Into TbsEmployees (empID,aspID,empNo,empName) Values ('{E1}','Acme','01','收银甲')",
         "Insert Into TrtCashierBorrowing (cbID,aspID,cbNo,timeBorrowed,cashier,amountBorrowed,status) Values "
         "('{B1}','Acme','B1','" +
             kToday + "','{E1}',100,'U')",
         "Insert Into TrtCashierReturning (crID,aspID,crNo,timeReturned,cashier,amountReturned,status) Values "
         "('{H1}','Acme','H1','" +
             kToday + "','{E1}',100,'U')",
         "Insert Into TrtRejects (rejectID,aspID,rejectNo,dateRejected,warehouseID,operator,status) Values "
         "('{J1}','Acme','J1','" +
             kToday + "','{W1}','{E1}','U')",
         "Insert Into TrtRejectDetails (rejectID,itemNo,productID,qty,unitPrice) Values ('{J1}','0001','{P1}',1,20)"});
    // The keeper may audit floats and undo returns, and nothing else of the shop's.
    LogIn("keeper", "{U-KEEPER}");
    const auto step = [&](const char* table, const char* key, const QString& id, const char* status) {
        return Refused(QString("Update %1 Set status='%2' Where %3='%4'").arg(table, status, key, id));
    };
    EXPECT_EQ(step("TrtCashierBorrowing", "cbID", "{B1}", "C"), "");
    // The float was audited by the keeper a line earlier; the right to audit does not include the
    // right to take it back.
    EXPECT_EQ(step("TrtCashierBorrowing", "cbID", "{B1}", "U"), "你没有执行此项操作的权限：不能反审核单据“B1”");
    EXPECT_EQ(step("TrtCashierReturning", "crID", "{H1}", "C"), "你没有执行此项操作的权限：不能审核单据“H1”");
    EXPECT_EQ(step("TrtRejects", "rejectID", "{J1}", "C"), "你没有执行此项操作的权限：不能审核单据“J1”");
    // The three letters stand for the float, its return and the reject, in this order: the one
    // permitted step was made, and the two refused ones left their documents at U.
    EXPECT_EQ(Select("select status from TrtCashierBorrowing") + Select("select status from TrtCashierReturning") +
                  Select("select status from TrtRejects"),
              "CUU");

    // The keeper may undo a reject but not audit it, so the boss has to audit it before the
    // keeper's right can be tried.
    LogIn("boss", "{U-BOSS}");
    EXPECT_EQ(step("TrtRejects", "rejectID", "{J1}", "C"), "");
    LogIn("keeper", "{U-KEEPER}");
    EXPECT_EQ(step("TrtRejects", "rejectID", "{J1}", "U"), "");
    // This test saves no stock-in, so the inventory row comes from the reject itself: booked by
    // the boss's audit and taken back by the keeper's undo.
    EXPECT_EQ(Stock(), "0|0");
}

TEST_P(StatusRights, MoneyIsSteppedUnderItsOwnProgramsAndATransferClosesWithTheCloseRight)
{
    // Money paid ahead, which needs no lines.
    const QString receiptKind = Select("select gatheringKindID from TacGatheringKinds where gatheringKindNo='0004'");
    // The test inserts no kinds of its own; it finds the tenant's existing ones by number, because
    // the bills refer to them by key.
    const QString paymentKind = Select("select payingKindID from TacPayingKinds where payingKindNo='0004'");
    // The keys {S1} and {P1} also serve for other things in this file, here for a supplier and a
    // payment. Each is looked up in its own table, so they do not clash.
    Run({"Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','6222-01','工行')",
         "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','6222-02','农行')",
         "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S1}','Acme','01')",
         "Insert Into TacBankBookkeeping (bbID,aspID,bbNo,dateAccessed,amount,accountOut,accountIn,status) Values "
         "('{B1}','Acme','B1','" +
             kToday + "',100,'{A1}','{A2}','U')",
         "Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,customerID,gatheringKindID,"
         "amountGathering,status) Values ('{G1}','Acme','G1','" +
             kToday + "','{C1}','" + receiptKind + "',50,'U')",
         "Insert Into TacPaying (payingID,aspID,payingNo,datePaid,supplierID,payingKindID,amountPaying,status) Values "
         "('{P1}','Acme','P1','" +
             kToday + "','{S1}','" + paymentKind + "',50,'U')"});
    const auto step = [&](const char* table, const char* key, const QString& id, const char* status) {
        return Refused(QString("Update %1 Set status='%2' Where %3='%4'").arg(table, status, key, id));
    };
    // The keeper may audit transfers and receipts, and nothing more of the money.
    LogIn("keeper", "{U-KEEPER}");
    EXPECT_EQ(step("TacBankBookkeeping", "bbID", "{B1}", "C"), "");
    EXPECT_EQ(step("TacBankBookkeeping", "bbID", "{B1}", "U"), "你没有执行此项操作的权限：不能反审核单据“B1”");
    // The transfer is at C, from which the boss closes it below, so the refusal is due to the
    // keeper's rights and not to the bill's status.
    EXPECT_EQ(step("TacBankBookkeeping", "bbID", "{B1}", "M"), "你没有执行此项操作的权限：不能结案单据“B1”");
    EXPECT_EQ(step("TacGathering", "gatheringID", "{G1}", "C"), "");
    EXPECT_EQ(step("TacPaying", "payingID", "{P1}", "C"), "你没有执行此项操作的权限：不能审核单据“P1”");
    // Transfer, receipt and payment, in this order: the keeper's two audits went through and the
    // payment stayed at U.
    EXPECT_EQ(Select("select status from TacBankBookkeeping") + Select("select status from TacGathering") +
                  Select("select status from TacPaying"),
              "CCU");

    LogIn("boss", "{U-BOSS}");
    EXPECT_EQ(step("TacBankBookkeeping", "bbID", "{B1}", "M"), "");
    // Ordered by account number, the account paid from comes first: 100 left it and 100 reached
    // the other. The amount counts once, although the transfer was both audited and closed.
    EXPECT_EQ(Select("select balance from TbsBankAccounts order by accountNo"), "-100; 100");
}

// Supplies the parameter that the TEST_P bodies run with; without an instantiation they would not
// run at all.
PELLORA_ON_BOTH_DATABASES(StatusRights);

} // namespace
} // namespace pellora::server::testing
