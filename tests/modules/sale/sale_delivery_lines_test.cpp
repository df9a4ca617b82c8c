// A delivery picked from an order in the stacked layout and saved after the grid has recomputed: a "0" typed over a
// quantity takes its product out of the bill for good, the lines left keep their source, and a discount left empty is
// stored as none, whatever the customer's own.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "shell/bill/bill.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/shell/bill/bill_typing.h"

#include <QDate>
#include <QLibrary>
#include <QToolButton>

namespace pellora {
namespace {

/// Answers Yes to a question, and any notice with its one button.
void AnswerYes(QMessageBox& box)
{
    // A box without a Yes button is taken as a notice and closed through its default button. That
    // button has to exist, because the pointer is used without a check.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->click();
    else
        box.defaultButton()->click();
}

// Each test gets a connected cache from SetUp, then writes its order with Order, opens the bill
// with OpenDelivery and fills it with PickOrder. Key and PickOrder work on m_window, so they may
// only be called after OpenDelivery.
class SaleDeliveryLinesTest : public testing::BillChainTest {
protected:
    static void SetUpTestSuite()
    {
        // The static object is shared by the whole suite, and load() runs only if the library
        // isn't loaded yet.
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override
    {
        // A fatal assertion in a helper ends only that helper, so the wrapper is needed to stop
        // SetUp as well when the connection fails.
        ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true));
        m_cache->SetUserName("Public");
        ASSERT_FALSE(m_cache->WareHouseID().isEmpty());
    }
    void TearDown() override
    {
        // The editor goes before the main form that created it, and both go while the cache handed
        // to the main form still exists.
        m_window.reset();
        m_main.reset();
    }

    // Searches the unfiltered table, so a filter left on the cached data can't hide the row. A
    // missing row gives an empty string, which callers have to check for themselves.
    QString Lookup(const QString& table, const QString& field, const QString& value, const QString& wanted) const
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(field, value);
        return row ? row->Text(wanted).trimmed() : QString();
    }
    QString ProductOf(const QString& color, const QString& size) const
    {
        // All three keys must match. They come from Lookup, so an unknown colour or size passes an
        // empty key on to this search.
        const std::optional<Row> product = m_cache->DataSets("TbsProducts")
                                               ->Find({{"styleID", Lookup("TbsStyles", "styleNo", "CS1001", "styleID")},
                                                       {"colorID", Lookup("TbsColors", "colorName", color, "colorID")},
                                                       {"sizeID", Lookup("TbsSizes", "sizeName", size, "sizeID")}});
        return product ? product->Text("productID").trimmed() : QString();
    }
    /// A customer whose own discount is one: new lines of its bills take it.
    QString DiscountedCustomer() const
    {
        // Customers at 0 or 100 are passed over: 100 is what the test expects for a line without
        // discount, so such a customer could not show whether its own rate had slipped in.
        for (const Row customer : m_cache->DataSets("TslCustomers")->Unfiltered())
            if (const Money discount = customer.Amount("discount"); !discount.IsZero() && discount != Money(100))
                return customer.Text("customerID").trimmed();
        return {};
    }
    /// An audited order of the customer, written on the server, at 10 a piece with no discount.
    void Order(const QString& customer, const QString& number, const std::vector<std::pair<QString, int>>& lines)
    {
        const QString key = testing::NewKey();
        QStringList statements{ComposeSql(
            "Insert Into TslOrders (slOrderID, aspID, slOrderNo, dateOrdered, customerID, deposit, status) "
            "Values (%K%, 'Zero', %No%, %D%, %C%, 0, 'U')",
            {{"K", key}, {"No", number}, {"D", QDate::currentDate().toString("yyyy-MM-dd")}, {"C", customer}})};
        // Item numbers start at 1 and are padded to four digits, so the second line gets "0002".
        // The delivery lines are later recognised by these numbers.
        int item = 0;
        for (const auto& [product, qty] : lines)
            statements << ComposeSql("Insert Into TslOrderDetails (slOrderDetailID, aspID, slOrderID, itemNo, "
                                     "productID, unitID, qty, unitPrice, taxRate, discount) Values (%L%, 'Zero', %K%, "
                                     "%I%, %P%, %U%, %Q%, 10, 0, 100)",
                                     {{"L", testing::NewKey()},
                                      {"K", key},
                                      {"I", QString("%1").arg(++item, 4, 10, QLatin1Char('0'))},
                                      {"P", product},
                                      {"U", Lookup("TbsStyles", "styleNo", "CS1001", "unitID")},
                                      {"Q", qty}});
        // The order goes in with status U and moves to C only after its lines, all in the one
        // batch sent below.
        statements << ComposeSql("Update TslOrders Set status='C' Where slOrderID=%K%", {{"K", key}});
        Chain().Sql(statements.join('\n'));
    }
    TfrmBill& OpenDelivery()
    {
        m_main = std::make_unique<TfrmMain>();
        // The main form gets its cache before FormCreate runs.
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor("D06");
        auto* bill = qobject_cast<TfrmBill*>(m_window.get());
        // The method returns a reference and so can't use a fatal assertion; throwing ends the
        // test before a null pointer is used.
        if (bill == nullptr)
            throw std::runtime_error("no delivery");
        bill->resize(1100, 600);
        bill->show();
        EXPECT_TRUE(testing::ActivateWindow(*m_window));
        Key(Qt::Key_F1);
        EXPECT_EQ(bill->State(), TqxState::isInsert);
        return *bill;
    }
    void Key(Qt::Key key) { testing::PressKey(*m_window, *m_window, key); }
    void PickOrder(TfrmBill& bill, const QString& number)
    {
        // The handler is set up before the click that opens the picker, since its code has to run
        // while the picker is showing.
        const testing::PickerHandler handler([&](TfrmBill& picker) {
            const TqxGrid& list = *picker.MasterGrid();
            int target = -1;
            for (int row = 1; row <= list.LastDataRow(); ++row)
                if (list.Cells(1, row).trimmed() == number)
                    target = row;
            // A failure here leaves only the lambda, so the picker is then not confirmed by the
            // button click below.
            ASSERT_GT(target, 0) << number.toStdString();
            // Grid rows count from 1 and model rows from 0, hence the minus one: grid row 3 is
            // model row 2.
            const QRect cell = list.visualRect(list.model()->index(target - 1, 0));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
        });
        EXPECT_TRUE(testing::ActivateWindow(*m_window));
        QTest::mouseClick(bill.spbSelectBill(), Qt::LeftButton);
        // Without this check a picker that never opened would go unnoticed, as the assertions
        // inside the handler would not have run.
        ASSERT_TRUE(handler.Shown());
    }

    // Declared before m_window so that, even without TearDown, the window is destroyed first.
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

TEST_F(SaleDeliveryLinesTest, AZeroOverAPickedQuantityLeavesNoLineAndAnEmptyDiscountIsStoredAsNone)
{
    // Stays in scope for the whole test, and the texts it collects explain a save that fails.
    MessageBoxAnswerer answerer(AnswerYes);
    const QString whiteS = ProductOf("白色", "S");
    const QString whiteM = ProductOf("白色", "M");
    const QString blueM = ProductOf("浅蓝", "M");
    const QString customer = DiscountedCustomer();
    // The helpers report a miss as an empty string, so missing base data stops the test here and
    // not in a confusing later step.
    ASSERT_FALSE(whiteS.isEmpty());
    ASSERT_FALSE(whiteM.isEmpty());
    ASSERT_FALSE(blueM.isEmpty());
    ASSERT_FALSE(customer.isEmpty());
    // The quantities all differ, so a cell or a stored line can be told by its number: 5 is white
    // S, 4 white M, 3 blue M.
    Order(customer, "SO-ZERO-1", {{whiteS, 5}, {whiteM, 4}, {blueM, 3}});

    TfrmBill& bill = OpenDelivery();
    ASSERT_EQ(bill.BillGridType(), btSizeExtend);
    ASSERT_NO_FATAL_FAILURE(
        testing::PickField(*m_window, "customerID", Lookup("TslCustomers", "customerID", customer, "customerNo")));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(
        *m_window, "warehouseID", Lookup("TstWarehouses", "warehouseID", m_cache->WareHouseID(), "warehouseName")));
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, "gatheringLimit", "30"));
    ASSERT_NO_FATAL_FAILURE(PickOrder(bill, "SO-ZERO-1"));
    TqxGrid& grid = *bill.Grid();
    ASSERT_EQ(grid.Cells(1, 1), Lookup("TbsStyles", "styleNo", "CS1001", "styleID"));
    int sCol = -1;
    // Size columns have no field name, which keeps a bound column that happens to show 5 from
    // being taken for the S cell.
    for (int col = 1; col < grid.ColCount(); ++col)
        if (grid.Cells(col, 1).trimmed() == "5" && grid.Columns(col)->FieldName().isEmpty())
            sCol = col;
    ASSERT_GT(sCol, 0) << "the picked S";

    // "0" over the picked quantity: the cell is emptied with its record, and a recompute on it adds nothing.
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, grid, sCol, 1, "0"));
    EXPECT_TRUE(grid.Cells(sCol, 1).isEmpty());
    grid.setFocus(Qt::MouseFocusReason);
    grid.FocusCellEdit(sCol, 1);
    grid.RefreshSum();
    EXPECT_TRUE(grid.Cells(sCol, 1).isEmpty());
    // Checked on the records and not only on the grid, since an empty cell could still have a
    // record behind it.
    const DataSet records = bill.Details().Unfiltered();
    EXPECT_FALSE(records.Find("productID", whiteS)) << "no record of quantity 0";
    // The blue line's discount emptied, as a line brought in without one, on a row that the save does not commit
    // again: it is stored as none, not as the customer's discount that new lines are offered.
    const int discountCol = grid.ColumnIndex("discount");
    // If new lines were offered 100 anyway, the stored 100 checked at the end would prove nothing.
    ASSERT_NE(grid.Columns(discountCol)->DefaultValue(), "100");
    const QString blue = Lookup("TbsColors", "colorName", "浅蓝", "colorID");
    int blueRow = -1;
    for (int row = 1; row <= grid.LastDataRow(); ++row)
        if (grid.Cells(grid.ColumnIndex("colorID"), row).trimmed() == blue)
            blueRow = row;
    // The blue line must lie below row 1, because the save starts from a cell in row 1 and would
    // otherwise commit the blue row again.
    ASSERT_GT(blueRow, 1);
    // Written straight into the cell, without opening an editor on that row.
    grid.SetCells(discountCol, blueRow, {});

    // Saved from the emptied cell, which the save commits again.
    grid.FocusCellEdit(sCol, 1);
    Key(Qt::Key_F3);
    ASSERT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = bill.GetDataSet()->Text(bill.KeyField()).trimmed();
    DataSet rows;
    // Read back from the database, so the check covers what was stored and not what the form still
    // holds.
    ASSERT_TRUE(m_cache->GetData(rows, ComposeSql("Select productID, qty, discount, soItemNo, slOrderID From "
                                                  "TslDeliveryDetails Where deliveryID=%K%",
                                                  {{"K", key}})));
    std::vector<QStringList> lines;
    // The order's key is generated on each run, so a line records only whether it has one.
    for (const Row row : rows)
        lines.push_back({row.Text("productID").trimmed(), QString::number(row.Int("qty")),
                         row.Amount("discount").Text(), row.Text("soItemNo").trimmed(),
                         row.Text("slOrderID").trimmed().isEmpty() ? "no source" : "source"});
    // The query sets no order and product keys vary, so both lists are sorted before they are
    // compared.
    std::ranges::sort(lines);
    // White S, item 0001, is gone, and the others keep the order's numbers 0002 and 0003 without
    // being renumbered. Blue M has 100 although its cell was emptied and the customer's own rate
    // differs.
    std::vector<QStringList> expected{{whiteM, "4", "100", "0002", "source"}, {blueM, "3", "100", "0003", "source"}};
    std::ranges::sort(expected);
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace pellora
