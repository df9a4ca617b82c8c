// The purchase reports over the books of purchase_books.h, on both databases, through the real server: their figures,
// each parameter shown to restrict, the clerk's scope, the summaries against their drill-downs, and the refusals.

#include "tests/server/reports/purchase_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// Ends with @messageNo, so it has to be the last piece of each list it is joined to.
const QString kAttributes = "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                            "@sizeID,@colorID,@messageNo";
// Ends with a comma so that further names can follow directly. The lists below are built from
// these two constants when the program starts, in the order they are written, so both must stay
// above them.
const QString kHead = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
const QString kFormBrowse = kHead + "@supplierID,@nameOrder,@orderNo,@messageNo";
// The number is spelled @orderno here and in the details lists but @orderNo in the browse and due
// lists. The cases follow the spelling of the list they are used with.
const QString kFormExecution = kHead + "@productID,@orderno,@status," + kAttributes;
const QString kPriceContrast = kHead + "@supplierID,@productID," + kAttributes;
const QString kProcurementDue = kHead + "@supplierID,@empID,@orderNo,@messageNo";
const QString kProductClass = kHead + "@classID,@messageNo";
const QString kSupplierProcurement = kHead + "@supplierID,@messageNo";
const QString kSupplierDetails = kHead + "@supplierID,@productID,@nameorder,@orderno," + kAttributes;
const QString kProductProcurement = kHead + "@productID," + kAttributes;
// The two details reports take the same parameters apart from the name of the user. The copy is
// needed because replace changes the string it is called on.
const QString kProductDetails = QString(kSupplierDetails).replace("@userName", "@userID");

/// The reports over the first eight days of May.
class PurchaseReports : public PurchaseBooks {
protected:
    // The eight days cover the dates of all the purchase bills, though not all the due dates,
    // which run to 05-20.
    PurchaseReports() { m_defaults.insert({{"@dateBegin", "2024-05-01"}, {"@dateEnd", "2024-05-08"}}); }
};

TEST_P(PurchaseReports, FormBrowseListsEveryPurchaseBillOpenOnesTooAndFiltersByEachParameter)
{
    // An open bill is priced as its audit will price it; a return counts negative, a payment its money.
    const QString po1 = "{PO1}|采购订单|PO-1|2024-05-01|总部|1225|null";
    const QString po2 = "{PO2}|采购订单|PO-2|2024-05-02|一店|180|null";
    const QString po3 = "{PO3}|采购订单|PO-3|2024-05-03|总部|40|null";
    const QString po4 = "{PO4}|采购订单|PO-4|2024-05-04|一店|300|null";
    const QString po5 = "{PO5}|采购订单|PO-5|2024-05-05|总部|90|null";
    const QString pa1 = "{PA1}|采购收货单|PA-1|2024-05-06|总部|730|null";
    const QString ap1 = "{AP1}|付款单|AP-1|2024-05-07|总部|100|预付货款";
    const QString pa2 = "{PA2}|采购收货单|PA-2|2024-05-07|一店|288|null";
    const QString pa3 = "{PA3}|采购收货单|PA-3|2024-05-08|总部|265|null";
    const QString pa4 = "{PA4}|采购收货单|PA-4|2024-05-08|一店|100|null";
    const QString pr1 = "{PR1}|采购退货单|PR-1|2024-05-08|总部|-80|null";
    const QString shop = Join({po2, po4, pa2, pa4});
    // A kind of bill is given by its text or by its position in the list of choices, where 0 is
    // all, 1 orders, 2 receipts, 3 returns and 4 payments. Amounts include tax and discount: PA-1
    // is 400 + 330 = 730 and PA-2 is 162 + 126 = 288. Within a day the number decides the order,
    // so AP-1 stands before PA-2. The open bills PO-3 and PA-4 appear here although the other
    // reports leave them out.
    Expect("SPprFormBrowse", kFormBrowse,
           {
               {"all, by day and number", {}, Join({po1, po2, po3, po4, po5, pa1, ap1, pa2, pa3, pa4, pr1})},
               {"all bills by text",
                {{"@nameOrder", "所有单据"}},
                Join({po1, po2, po3, po4, po5, pa1, ap1, pa2, pa3, pa4, pr1})},
               {"payments by text", {{"@nameOrder", "付款单"}}, ap1},
               {"returns by position", {{"@nameOrder", "3"}}, pr1},
               {"a number in part", {{"@orderNo", "po-"}}, Join({po1, po2, po3, po4, po5})},
               {"supplier", {{"@supplierID", "{V2}"}}, Join({po2, po3, po4, pa2})},
               {"a shop", {{"@orgIDselected", "{S1}"}}, shop},
               {"a region without bills", {{"@orgIDselected", "{R}"}}, ""},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, Join({po1, po3, po5, pa1, ap1, pa3, pr1})},
               {"one day", {{"@dateBegin", "2024-05-08"}}, Join({pa3, pa4, pr1})},
               {"to a day", {{"@dateEnd", "2024-05-02"}}, Join({po1, po2})},
               {"the clerk", {}, shop, true},
           });
}

TEST_P(PurchaseReports, FormExecutionShowsWhatEachOrderLineReceivedAndWhatIsToCome)
{
    // Audited orders only: PO-3 is open. PO-5 was closed with one of its two still to come.
    const QString e1a = "{PO1}|2024-05-01|PO-1|衬衫红M|件|10|400|10|0";
    const QString e1b = "{PO1}|2024-05-01|PO-1|夹克蓝M|件|5|825|2|3";
    const QString e2 = "{PO2}|2024-05-02|PO-2|衬衫红L|件|4|180|4|0";
    const QString e4 = "{PO4}|2024-05-04|PO-4|夹克蓝M|件|2|300|0|2";
    const QString e5 = "{PO5}|2024-05-05|PO-5|衬衫红L|件|2|90|1|1";
    // Being fulfilled is a property of the line: PO-1 gives one row under each status, P1 with 10
    // of 10 and P3 with 2 of 5. Closing an order does not fulfil it, so PO-5 stays under status 2
    // with 2 - 1 = 1 to come. The goods returned by PR-1 are not taken off either, which is why P1
    // of PO-1 still shows 10 received. The amount is that of the quantity ordered, with tax: 825
    // for all five P3.
    Expect("SPprFormExecution", kFormExecution,
           {
               {"all", {}, Join({e1a, e1b, e2, e4, e5})},
               {"all by status", {{"@status", "0"}}, Join({e1a, e1b, e2, e4, e5})},
               {"fulfilled", {{"@status", "1"}}, Join({e1a, e2})},
               {"fulfilled by text", {{"@status", "已完成"}}, Join({e1a, e2})},
               {"not fulfilled", {{"@status", "2"}}, Join({e1b, e4, e5})},
               {"product", {{"@productID", "{P3}"}}, Join({e1b, e4})},
               {"style", {{"@styleID", "{ST1}"}}, Join({e1a, e2, e5})},
               {"class", {{"@classID", "{K2}"}}, Join({e1b, e4})},
               {"group", {{"@groupID", "{G1}"}}, Join({e1a, e2, e5})},
               {"size", {{"@sizeID", "{M}"}}, Join({e1a, e1b, e4})},
               {"a number", {{"@orderno", "PO-4"}}, e4},
               {"days", {{"@dateBegin", "2024-05-04"}}, Join({e4, e5})},
               {"a shop", {{"@orgIDselected", "{S1}"}}, Join({e2, e4})},
               {"by type", {{"@orgTypeID", "{TH}"}}, Join({e1a, e1b, e5})},
               {"the clerk", {}, Join({e2, e4}), true},
           });
}

TEST_P(PurchaseReports, ProcurementDueListsOpenOrdersExpectedWithinThePeriod)
{
    // Due by 05-08: PO-4, and PO-5 (due 05-06), which was closed. PO-2 came whole; PO-1 is due 05-10.
    const QString d1 = "{PO1}|2024-05-01|PO-1|2024-05-10|甲厂|15|12|3|采购乙|1225";
    // One row stands for a whole order: PO-1 sums its lines to 10 + 5 = 15 ordered, 10 + 2 = 12
    // received and 3 to come, while PO-4 has received nothing of its 2.
    const QString d4 = "{PO4}|2024-05-04|PO-4|2024-05-08|乙厂|2|0|2|店员甲|300";
    const Given may{{"@dateEnd", "2024-05-31"}};
    // The case is taken by value and the widened end of the period is added to it. Since insert
    // keeps a key that is already present, a case could still set its own @dateEnd.
    const auto inMay = [&](Given more) {
        more.insert(may.begin(), may.end());
        return more;
    };
    // The period restricts the due day, not the day of the order: from 05-09 on, PO-1 of 05-01 is
    // found because it is due on 05-10. The wider period of May also takes in the 05-20 of PO-2
    // and PO-3, and both stay out, the first because nothing is left to come and the second
    // because it is open.
    Expect("SPprProcurementDue", kProcurementDue,
           {
               {"due by the 8th", {}, d4},
               {"due in May", may, Join({d1, d4})},
               {"due from the 9th", inMay({{"@dateBegin", "2024-05-09"}}), d1},
               {"supplier", inMay({{"@supplierID", "{V1}"}}), d1},
               {"buyer", inMay({{"@empID", "{E1}"}}), d4},
               {"a number in part", inMay({{"@orderNo", "po-1"}}), d1},
               {"a shop", inMay({{"@orgIDselected", "{S1}"}}), d4},
               {"by type", inMay({{"@orgTypeID", "{TH}"}}), d1},
               {"the clerk", may, d4, true},
           });
}

TEST_P(PurchaseReports, SummariesSumWhatWasBoughtLessWhatWentBack)
{
    // The figures after the name are quantity, amount before tax, tax and amount with tax. On the
    // 8th K1 counts 5 + 1 - 2 = 4 pieces and 220 + 45 - 80 = 185, so a return is taken off on its
    // own day and not on that of the receipt it belongs to.
    Expect("SPprProductClass", kProductClass,
           {
               // K1: P1 10 + 3 + 5 - 2, P2 4 + 1; 400 + 126 + 220 - 80 + 162 + 45. K2: P3 2, 300 / 30.
               {"all", {}, "K1|上衣|21|873|0|873; K2|外套|2|300|30|330"},
               {"class", {{"@classID", "{K2}"}}, "K2|外套|2|300|30|330"},
               {"a shop", {{"@orgIDselected", "{S1}"}}, "K1|上衣|7|288|0|288"},
               {"shops by type", {{"@orgTypeID", "{TS}"}}, "K1|上衣|7|288|0|288"},
               {"a day", {{"@dateBegin", "2024-05-08"}}, "K1|上衣|4|185|0|185"},
               {"the clerk", {}, "K1|上衣|7|288|0|288", true},
           });

    // Before tax V1 has 400 + 300 + 220 + 45 - 80 = 885, and the 30 of tax comes from the P3 line
    // of PA-1 alone. The open PA-4 would add 100 and is not counted.
    const QString v1 = "{V1}|01|甲厂|885|30|915";
    const QString v2 = "{V2}|02|乙厂|288|0|288";
    // Several keys may be given with commas and blanks between them, and the rows still come by
    // supplier number, not in the order typed. A clerk who chooses the whole chain gets the same
    // row as without a choice: choosing an organisation narrows his scope and cannot widen it.
    Expect("SPprSupplierProcurement", kSupplierProcurement,
           {
               {"all, the other tenant's receipt apart", {}, Join({v1, v2})},
               {"supplier", {{"@supplierID", "{V2}"}}, v2},
               {"suppliers by commas", {{"@supplierID", "{V2}, {V1}"}}, Join({v1, v2})},
               {"a shop", {{"@orgIDselected", "{S1}"}}, v2},
               {"a region without bills", {{"@orgIDselected", "{R}"}}, ""},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, v1},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, Join({"{V1}|01|甲厂|185|0|185", v2})},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, "{V1}|01|甲厂|700|30|730"},
               {"the clerk", {}, v2, true},
               {"the clerk who chooses the chain", {{"@orgIDselected", "{H}"}}, v2, true},
           });

    // P1 is 400 + 126 + 220 - 80 = 666 and P2 is 162 + 45 = 207, so one product collects its
    // receipts from both suppliers.
    const QString p1 = "{P1}|T100-01|衬衫红M|666|0|666";
    const QString p2 = "{P2}|T100-02|衬衫红L|207|0|207";
    const QString p3 = "{P3}|J200-01|夹克蓝M|300|30|330";
    const QString shop = "{P1}|T100-01|衬衫红M|126|0|126; {P2}|T100-02|衬衫红L|162|0|162";
    // Rows are sorted by product number, which puts J200-01 before the T100 products although its
    // key is {P3}. The single day gives P1 220 - 80 = 140.
    Expect(
        "SPprProductProcurement", kProductProcurement,
        {
            {"all, by number", {}, Join({p3, p1, p2})},
            {"product", {{"@productID", "{P2}"}}, p2},
            {"style", {{"@styleID", "{ST1}"}}, Join({p1, p2})},
            {"class", {{"@classID", "{K2}"}}, p3},
            {"group", {{"@groupID", "{G2}"}}, p3},
            {"gender", {{"@gender", "1"}}, Join({p1, p2})},
            {"colour", {{"@colorID", "{BLU}"}}, p3},
            {"a shop", {{"@orgIDselected", "{S1}"}}, shop},
            {"a day", {{"@dateBegin", "2024-05-08"}}, "{P1}|T100-01|衬衫红M|140|0|140; {P2}|T100-02|衬衫红L|45|0|45"},
            {"the clerk", {}, shop, true},
        });
}

TEST_P(PurchaseReports, DetailsListEachLineSignedAndFilterByEveryParameter)
{
    const QString pa1a = "{PA1}|采购收货单|T100-01|衬衫红M|总部|2024-05-06|PA-1|件|40|10|100|0|400|0|400";
    const QString pa1b = "{PA1}|采购收货单|J200-01|夹克蓝M|总部|2024-05-06|PA-1|件|150|2|100|10|300|30|330";
    const QString pa2a = "{PA2}|采购收货单|T100-02|衬衫红L|一店|2024-05-07|PA-2|件|45|4|90|0|162|0|162";
    const QString pa2b = "{PA2}|采购收货单|T100-01|衬衫红M|一店|2024-05-07|PA-2|件|42|3|100|0|126|0|126";
    const QString pa3a = "{PA3}|采购收货单|T100-01|衬衫红M|总部|2024-05-08|PA-3|件|44|5|100|0|220|0|220";
    const QString pa3b = "{PA3}|采购收货单|T100-02|衬衫红L|总部|2024-05-08|PA-3|件|45|1|100|0|45|0|45";
    // The price stays positive on a return; quantity and amounts carry the sign, so summing the
    // rows gives the net purchase.
    const QString pr1 = "{PR1}|采购退货单|T100-01|衬衫红M|总部|2024-05-08|PR-1|件|40|-2|100|0|-80|0|-80";
    const QString receipts = Join({pa1a, pa1b, pa2a, pa2b, pa3a, pa3b});
    // Positions are counted in this report's own list, which has no orders: returns are 2 here but
    // 3 in the browse report. Lines of a bill keep the order in which they were saved, so T100-01
    // comes before J200-01 in PA-1.
    Expect("SPprSupplierProcurementDetails", kSupplierDetails,
           {
               {"all, by day and number", {}, Join({pa1a, pa1b, pa2a, pa2b, pa3a, pa3b, pr1})},
               {"receipts by text", {{"@nameorder", "采购收货单"}}, receipts},
               {"returns by position", {{"@nameorder", "2"}}, pr1},
               {"a number in part", {{"@orderno", "pa-1"}}, Join({pa1a, pa1b})},
               {"supplier", {{"@supplierID", "{V2}"}}, Join({pa2a, pa2b})},
               {"product", {{"@productID", "{P1}"}}, Join({pa1a, pa2b, pa3a, pr1})},
               {"style", {{"@styleID", "{ST2}"}}, pa1b},
               {"class", {{"@classID", "{K1}"}}, Join({pa1a, pa2a, pa2b, pa3a, pa3b, pr1})},
               {"season", {{"@season", "{SE2}"}}, pa1b},
               {"a shop", {{"@orgIDselected", "{S1}"}}, Join({pa2a, pa2b})},
               {"one day", {{"@dateBegin", "2024-05-07"}, {"@dateEnd", "2024-05-07"}}, Join({pa2a, pa2b})},
               {"the clerk", {}, Join({pa2a, pa2b}), true},
           });

    const QString q1a = "{PA1}|采购收货单|01|甲厂|总部|2024-05-06|PA-1|40|10|100|0|400|0|400";
    const QString q1b = "{PA1}|采购收货单|01|甲厂|总部|2024-05-06|PA-1|150|2|100|10|300|30|330";
    const QString q2a = "{PA2}|采购收货单|02|乙厂|一店|2024-05-07|PA-2|45|4|90|0|162|0|162";
    const QString q2b = "{PA2}|采购收货单|02|乙厂|一店|2024-05-07|PA-2|42|3|100|0|126|0|126";
    const QString q3a = "{PA3}|采购收货单|01|甲厂|总部|2024-05-08|PA-3|44|5|100|0|220|0|220";
    const QString q3b = "{PA3}|采购收货单|01|甲厂|总部|2024-05-08|PA-3|45|1|100|0|45|0|45";
    const QString qr1 = "{PR1}|采购退货单|01|甲厂|总部|2024-05-08|PR-1|40|-2|100|0|-80|0|-80";
    // The rows name the supplier where the other details report names the product. The two lines
    // of a bill therefore differ only in price, quantity and what follows from them, and the
    // product cases are recognised by that: for {P2} it is the 4 at 45 of PA-2 and the 1 at 45 of
    // PA-3.
    Expect("SPprProductProcurementDetails", kProductDetails,
           {
               {"all", {}, Join({q1a, q1b, q2a, q2b, q3a, q3b, qr1})},
               {"product", {{"@productID", "{P2}"}}, Join({q2a, q3b})},
               {"supplier", {{"@supplierID", "{V1}"}}, Join({q1a, q1b, q3a, q3b, qr1})},
               {"returns by text", {{"@nameorder", "采购退货单"}}, qr1},
               {"a number", {{"@orderno", "PR-1"}}, qr1},
               {"size", {{"@sizeID", "{L}"}}, Join({q2a, q3b})},
               {"years", {{"@yearFrom", "2024"}}, q1b},
               {"by type", {{"@orgTypeID", "{TS}"}}, Join({q2a, q2b})},
               {"the clerk", {}, Join({q2a, q2b}), true},
           });
}

TEST_P(PurchaseReports, PriceContrastHasThreePriceColumnsPerSupplierOfTheReceiptsAlone)
{
    // P1 (T100 红 M) came from V1 at 40 and 44 and from V2 at 42; P2 (T100 红 L) at 45 from both; P3 at 150 from V1.
    // The 40 that PR-1 sent back is no price paid: on the 8th only PA-3 counts.
    const auto contrast = [&](bool clerk, const Given& given) {
        // The query is sent directly because the test needs the whole table: which columns exist
        // depends on the suppliers found, so their names are part of the result.
        wire::Connection& connection = clerk ? *m_clerk : *m_admin;
        const Table table =
            connection
                .Call<wire::Rows>(wire::Query{Call("SPprPriceContrast", Arguments(kPriceContrast, given, clerk))}, 10s)
                .table;
        QStringList names;
        for (const Field& field : table.Fields())
            names << field.name;
        // Names and rows are compared as one text, so a missing, extra or misplaced column fails
        // the case even when the values agree.
        return names.join(',') + ": " + Rows(table);
    };
    const QString head = "orderBy,styleNo,colorName,sizeName,";
    // The price columns end in the supplier's number, 01 for V1 and 02 for V2, and a supplier
    // without a receipt in the selection gets no columns at all. That is why the shop's result,
    // bought from V2 alone, has only those ending in 02.
    const QString both = head + "priceMax01,priceMin01,priceAvg01,priceMax02,priceMin02,priceAvg02: ";
    const QString second = head + "priceMax02,priceMin02,priceAvg02: ";
    const QString shop = second + "000001|T100|红|L|45|45|45; 000002|T100|红|M|42|42|42";
    struct Contrast {
        const char* what;
        Given given;
        QString result;
        bool clerk = false;
    };
    // The average is the plain mean of the prices, (40 + 44) / 2 = 42; weighted by the 10 and 5
    // pieces it would be about 41.33. Prices are those before discount and tax: P2 from V2 stays
    // 45 despite its 90%, and P3 stays 150. A supplier who did not deliver a product shows null in
    // its row. The first column numbers the rows of each result anew. With no receipts at all the
    // fixed columns remain, so the trailing comma is cut off their names.
    for (const Contrast& c : std::vector<Contrast>{
             {"all, by style, colour and size",
              {},
              both + "000001|J200|蓝|M|150|150|150|null|null|null; 000002|T100|红|L|45|45|45|45|45|45; "
                     "000003|T100|红|M|44|40|42|42|42|42"},
             {"supplier", {{"@supplierID", "{V2}"}}, shop},
             {"product", {{"@productID", "{P1}"}}, both + "000001|T100|红|M|44|40|42|42|42|42"},
             {"class", {{"@classID", "{K2}"}}, head + "priceMax01,priceMin01,priceAvg01: 000001|J200|蓝|M|150|150|150"},
             {"a day",
              {{"@dateBegin", "2024-05-08"}},
              head + "priceMax01,priceMin01,priceAvg01: 000001|T100|红|L|45|45|45; 000002|T100|红|M|44|44|44"},
             {"a shop", {{"@orgIDselected", "{S1}"}}, shop},
             {"the clerk", {}, shop, true},
             {"nothing", {{"@supplierID", "{V9}"}}, head.chopped(1) + ": "},
         })
        EXPECT_EQ(contrast(c.clerk, c.given), c.result) << c.what;
}

TEST_P(PurchaseReports, SummariesEqualTheirDrillDowns)
{
    for (const bool clerk : {false, true}) {
        // All the reports of one round share these parameters, so a summary and its details cover
        // the same period for the same user.
        Given user{{"@dateBegin", ""}};
        const QString suppliers = Report("SPprSupplierProcurement", kSupplierProcurement, user, clerk);
        const QString products = Report("SPprProductProcurement", kProductProcurement, user, clerk);
        const QString classes = Report("SPprProductClass", kProductClass, user, clerk);
        // Two empty reports would agree with each other and prove nothing, so an empty summary
        // ends the test here.
        ASSERT_FALSE(suppliers.isEmpty());
        // The three summaries group the same lines differently and have to reach one total. With
        // the chain's figures from the summaries test, suppliers give 885 + 288, products 666 +
        // 207 + 300 and classes 873 + 300, each 1173 before tax.
        EXPECT_EQ(Sums(suppliers), Sums(products));
        EXPECT_EQ(Sums(classes), Sums(products));
        const auto drill = [&](const QString& summary, const QString& key, const QString& procedure,
                               const QString& declared) {
            // Each summary row is opened as a user would open it: its first field is the key
            // handed to the details report, and everything from the fourth field on is the money
            // to be matched, such as 885|30|915 for V1. Splitting relies on "; " standing between
            // rows and not within a value.
            for (const QString& row : summary.split("; ")) {
                Given given = user;
                given[key] = row.section('|', 0, 0);
                EXPECT_EQ(Sums(Report(procedure, declared, given, clerk)), row.section('|', 3))
                    << procedure.toStdString() << " " << row.toStdString();
            }
        };
        // Only suppliers and products are opened. A class row starts with the number K1, not with
        // the key {K1} that @classID takes.
        drill(suppliers, "@supplierID", "SPprSupplierProcurementDetails", kSupplierDetails);
        drill(products, "@productID", "SPprProductProcurementDetails", kProductDetails);
    }
}

TEST_P(PurchaseReports, RefusesWithAReasonAndChangesNothing)
{
    // A picture of the books before the refused calls, compared again after the last of them.
    const QString before = Books();
    struct Refused {
        const char* procedure;
        // A reference, so a case must be given one of the lists above, which outlive it; a text
        // built on the spot would be gone by the time it is read.
        const QString& declared;
        Given given;
        QString reason;
    };
    // The reasons are checked in part, but down to the choices they offer: a sales bill is a kind
    // of bill, yet not one of this report's. The last case asks as the administrator while naming
    // the clerk in @userID, so the name given must be that of the user logged in.
    for (const Refused& c : std::vector<Refused>{
             {"SPprFormExecution", kFormExecution, {{"@status", "3"}}, "不是“全部显示,已完成,未完成”中的一项"},
             {"SPprFormBrowse",
              kFormBrowse,
              {{"@nameOrder", "销售发货单"}},
              "不是“所有单据,采购订单,采购收货单,采购退货单,付款单”中的一项"},
             {"SPprProcurementDue", kProcurementDue, {{"@empID", "{E1}','{E2}"}}, "中有引号，不是一组代码"},
             {"SPprPriceContrast", kPriceContrast, {{"@dateEnd", "五月"}}, "参数 @dateEnd 的值“五月”不是日期"},
             {"SPprProductProcurementDetails", kProductDetails, {{"@userID", "{U-CLERK}"}}, "只能以登录的用户查询"},
         })
        EXPECT_THAT(Refusal(*m_admin, c.procedure, Arguments(c.declared, c.given)).toStdString(),
                    ::testing::HasSubstr(c.reason.toStdString()))
            << c.procedure;
    // Reached even when a case above failed, because EXPECT does not stop the test.
    EXPECT_EQ(Books(), before);
}

// Instantiates the tests above for each database; without it their bodies would not run.
PELLORA_ON_BOTH_DATABASES(PurchaseReports);

} // namespace
} // namespace pellora::server::testing
