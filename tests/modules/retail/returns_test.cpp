// The retail return through its real window against the sample chain: a new return belongs to the user's shop and
// warehouse, and takes its lines from the till's sales of that warehouse, stored as the till stores them, through a
// picker that lists those sales and shows what of each may still come back.

#include "modules/retail/sale/pending_sales.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "platform/values/money.h"
#include "platform/wire/message.h"
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_typing.h"
#include "tests/support/printers.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>

#include <set>

namespace pellora {
namespace {

using retail::RetailSale;
using testing::PickerHandler;

/// A line of a till sale: the product, its quantity and the price paid.
struct SoldLine {
    QString productID;
    int qty;
    int price;
};

class ReturnsTest : public PartnersTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUp());
        SetEnabled(true);
        m_cache->SetUserName("huangli");
        ASSERT_FALSE(m_cache->WareHouseID().isEmpty());
    }

    TfrmBill& OpenReturn()
    {
        auto* bill = qobject_cast<TfrmBill*>(&Open("F03", "huangli"));
        if (bill == nullptr)
            throw std::runtime_error("no return window");
        return *bill;
    }
    TfrmBill& Window() const { return *qobject_cast<TfrmBill*>(m_window.get()); }

    /// A sale of the till in the warehouse, stored as the till stores it: one batch of the header and its lines by
    /// position. Returns its key.
    QString Sell(const QString& number, const QString& warehouseID, const std::vector<SoldLine>& lines)
    {
        RetailSale sale{.slID = testing::NewKey(),
                        .slNo = number,
                        .dateSelled = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"),
                        .orgID = m_cache->OrgID(),
                        .warehouseID = warehouseID,
                        .operatorID = m_cache->EmpID()};
        for (const SoldLine& sold : lines) {
            sale.lines.push_back({.productID = sold.productID,
                                  .brandPrice = Money(sold.price),
                                  .actPrice = Money(sold.price),
                                  .unitPrice = Money(sold.price),
                                  .qty = sold.qty});
            sale.qtyTotal += sold.qty;
            sale.actTotal += Money(sold.price * sold.qty);
        }
        sale.amountCash = sale.actTotal;
        EXPECT_TRUE(m_cache->Call(wire::Batch{retail::SaleStatements(sale, m_cache->AspID(), "huangli")}))
            << m_cache->LastError().toStdString();
        return sale.slID;
    }

    /// Products of distinct styles that the return's stacked layout shows: a colour of their style and a size of its
    /// group.
    QStringList ProductsOfDistinctStyles(int count) const
    {
        const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
        const DataSet colors = m_cache->DataSets("TbsStyleColors")->Unfiltered();
        QStringList found;
        std::set<QString> taken;
        for (const Row product : m_cache->DataSets("TbsProducts")->Unfiltered()) {
            const QString style = product.Text("styleID").trimmed();
            if (taken.contains(style) || CellOf(product.Text("productID").trimmed()).second < 0)
                continue;
            if (!colors.Find({{"styleID", style}, {"colorID", product.Text("colorID").trimmed()}}))
                continue;
            taken.insert(style);
            found << product.Text("productID").trimmed();
            if (found.size() == count)
                break;
        }
        return found;
    }
    /// The size column of a product in the stacked layout, and the row of its style and colour in the return's grid;
    /// -1 for a row that the grid does not show.
    std::pair<int, int> CellOf(const QString& productID) const
    {
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        const Row product = *products.Find("productID", productID);
        const QString style = product.Text("styleID").trimmed();
        const QString color = product.Text("colorID").trimmed();
        const QString group =
            m_cache->DataSets("TbsStyles")->Unfiltered().Lookup("styleID", style, "groupID").Text().trimmed();
        const TqxGrid& grid = *Window().Grid();
        const int colorCol = grid.ColumnIndex("colorID");
        int col = -1;
        for (const QString& line : Window().GroupSizeLines())
            if (line.split(',').value(0) == group && line.split(',').indexOf(product.Text("sizeID").trimmed()) > 0)
                col = colorCol + static_cast<int>(line.split(',').indexOf(product.Text("sizeID").trimmed()));
        int row = -1;
        for (int each = 1; each <= grid.LastDataRow() && row < 0; ++each)
            if (grid.Cells(1, each).trimmed() == style && grid.Cells(colorCol, each).trimmed() == color)
                row = each;
        return {row, col};
    }
    QString ProductField(const QString& productID, const QString& field) const
    {
        return m_cache->DataSets("TbsProducts")->Unfiltered().Lookup("productID", productID, field).Text().trimmed();
    }

    void PressSelectBill()
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QToolButton& button = *Window().spbSelectBill();
        ASSERT_TRUE(button.isVisible());
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    static int ListRowOf(const TfrmBill& picker, const QString& number)
    {
        const TqxGrid& list = *picker.MasterGrid();
        for (int row = 1; row <= list.LastDataRow(); ++row)
            if (list.Cells(1, row).trimmed() == number)
                return row;
        return -1;
    }
    static void ClickListRow(TfrmBill& picker, int row)
    {
        TqxGrid& list = *picker.MasterGrid();
        // The model leaves out the title row and the row-number column.
        const QRect cell = list.visualRect(list.model()->index(row - 1, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }
    /// The picker's lines: the style and the quantity of each row.
    static std::vector<QStringList> PickerLines(const TfrmBill& picker)
    {
        const TqxGrid& grid = *picker.Grid();
        std::vector<QStringList> lines;
        for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(1, row).trimmed().isEmpty(); ++row)
            lines.push_back({grid.Cells(1, row).trimmed(), grid.Cells(grid.ColumnIndex("qty"), row).trimmed()});
        return lines;
    }
    /// Picks the sale by its number in the picker, and returns the lines that the picker showed for it.
    std::vector<QStringList> PickSale(const QString& number)
    {
        std::vector<QStringList> shown;
        const PickerHandler handler([&](TfrmBill& picker) {
            const int row = ListRowOf(picker, number);
            ASSERT_GT(row, 0) << number.toStdString();
            ClickListRow(picker, row);
            shown = PickerLines(picker);
            QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
        });
        PressSelectBill();
        EXPECT_TRUE(handler.Shown());
        return shown;
    }
    /// The return's records: product, quantity, sale and sale line, sorted.
    std::set<QStringList> Records() const
    {
        std::set<QStringList> records;
        for (const Row record : Window().Details().Unfiltered())
            records.insert({record.Text("productID").trimmed(), QString::number(record.Int("qty")),
                            record.Text("slID").trimmed(), record.Text("slItemNo").trimmed()});
        return records;
    }
    QString Cell(const QString& field, int row) const
    {
        const TqxGrid& grid = *Window().Grid();
        return grid.Cells(grid.ColumnIndex(field), row).trimmed();
    }
};

TEST_F(ReturnsTest, ANewReturnBelongsToTheUsersShopAndWaitsForItsWarehouseBeforePicking)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& window = OpenReturn();
    Press(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(Edit("rejectNo").text(),
              "RR-" + m_cache->ClientNo() + "-" + QDate::currentDate().toString("yyyyMMdd") + "-0001");
    EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
    EXPECT_EQ(KeyHint(Edit("warehouseID")), m_cache->WareHouseID());
    EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
    EXPECT_TRUE(Edit("warehouseID").isReadOnly());
    EXPECT_EQ(window.spbSelectBill()->text(), "选择零售单(&S)");

    // A user who has no warehouse has no sales to take goods back from.
    Edit("warehouseID").clear();
    SetKeyHint(Edit("warehouseID"), {});
    const PickerHandler handler([](TfrmBill&) {});
    ASSERT_NO_FATAL_FAILURE(PressSelectBill());
    EXPECT_EQ(answerer.Texts(), QStringList{"请先选择仓库"});
    EXPECT_FALSE(handler.Shown());
}

TEST_F(ReturnsTest, APickedSaleGivesWhatMayComeBackOfEachProductInOneCellWithTheSaleOnEachLine)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& window = OpenReturn();
    const QStringList products = ProductsOfDistinctStyles(3);
    ASSERT_EQ(products.size(), 3);
    const QString& shirt = products[0];
    const QString& scarf = products[1];
    const QString& cap = products[2];
    // The shirt scanned twice, a scarf, and a cap that a customer brought back at the till: nothing more of it can
    // come back.
    const QString sale =
        Sell("RS-T-SHOP-0001", m_cache->WareHouseID(), {{shirt, 1, 88}, {scarf, 1, 50}, {shirt, 2, 88}, {cap, -1, 60}});
    const QString elsewhere = m_cache->GetValue(ComposeSql(
        "Select Min(warehouseID) From TstWarehouses Where warehouseID<>%W%", {{"W", m_cache->WareHouseID()}}));
    ASSERT_FALSE(elsewhere.isEmpty());
    Sell("RS-T-ELSEWHERE-0001", elsewhere, {{shirt, 5, 88}});

    Press(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    const QString styleOf = ProductField(shirt, "styleID");
    const PickerHandler handler([&](TfrmBill& picker) {
        EXPECT_TRUE(picker.windowTitle().contains("选择零售单")) << picker.windowTitle().toStdString();
        // The sales of the return's warehouse only.
        const int row = ListRowOf(picker, "RS-T-SHOP-0001");
        ASSERT_GT(row, 0);
        EXPECT_EQ(ListRowOf(picker, "RS-T-ELSEWHERE-0001"), -1);
        ClickListRow(picker, row);
        // In the order of the sale, the cap left out.
        const QString scarfStyle = ProductField(scarf, "styleID");
        EXPECT_EQ(PickerLines(picker), (std::vector<QStringList>{{styleOf, "1"}, {scarfStyle, "1"}, {styleOf, "2"}}));
        picker.grab().save(QString(MODULE_SCREENS) + "/retail-return-picker.png");
        QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(PressSelectBill());
    ASSERT_TRUE(handler.Shown());
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();

    // Both lines of the shirt share its cell, each record keeping its own line of the sale.
    const auto [row, col] = CellOf(shirt);
    ASSERT_GT(row, 0);
    EXPECT_EQ(window.Grid()->Cells(col, row).trimmed(), "3");
    EXPECT_EQ(Cell("qty", row), "3");
    EXPECT_EQ(Cell("unitID", row), ProductField(shirt, "unitID")) << "the unit is the product's";
    EXPECT_EQ(Money::Parse(Cell("unitPrice", row)), Money(88));
    EXPECT_EQ(Cell("slID", row), sale);
    EXPECT_EQ(Cell("slNo", row), "RS-T-SHOP-0001");
    EXPECT_EQ(CellOf(cap).first, -1);
    EXPECT_EQ(Records(), (std::set<QStringList>{
                             {shirt, "1", sale, "0001"}, {scarf, "1", sale, "0002"}, {shirt, "2", sale, "0003"}}));
    Grab("retail-return");

    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Get("rejectID").Text();
    EXPECT_EQ(Value("Select Count(*) From TrtRejectDetails Where rejectID=%K% And slID=%S% And slNo=%N%",
                    {{"K", key}, {"S", sale}, {"N", "RS-T-SHOP-0001"}}),
              "3");
    EXPECT_EQ(
        Value("Select Sum(qty) From TrtRejectDetails Where rejectID=%K% And productID=%P%", {{"K", key}, {"P", shirt}}),
        "3");
    EXPECT_EQ(Value("Select Min(slItemNo) From TrtRejectDetails Where rejectID=%K% And productID=%P%",
                    {{"K", key}, {"P", scarf}}),
              "0002");
}

TEST_F(ReturnsTest, WhatHasComeBackOfASaleIsOfferedNoMore)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& window = OpenReturn();
    const QStringList products = ProductsOfDistinctStyles(2);
    ASSERT_EQ(products.size(), 2);
    const QString& shirt = products[0];
    const QString& scarf = products[1];
    const QString sale =
        Sell("RS-T-SHOP-0002", m_cache->WareHouseID(), {{shirt, 1, 88}, {scarf, 1, 50}, {shirt, 2, 88}});

    // Two of the three shirts and the scarf come back, and the return is audited.
    Press(Qt::Key_F1);
    ASSERT_EQ(PickSale("RS-T-SHOP-0002").size(), 3);
    const auto [row, col] = CellOf(shirt);
    ASSERT_GT(row, 0);
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(window, *window.Grid(), col, row, "2"));
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString first = window.GetDataSet()->Get("rejectID").Text();
    Press(Qt::Key_F12);
    ASSERT_EQ(Value("Select status From TrtRejects Where rejectID=%K%", {{"K", first}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select Sum(qtyRejected) From TrtSaleDetails Where slID=%S%", {{"S", sale}}), "3");

    // The next return is offered the one shirt that is left, and nothing of the scarf.
    Press(Qt::Key_F1);
    EXPECT_EQ(PickSale("RS-T-SHOP-0002"), (std::vector<QStringList>{{ProductField(shirt, "styleID"), "1"}}));
    EXPECT_EQ(Records(), (std::set<QStringList>{{shirt, "1", sale, "0003"}}));
}

TEST_F(ReturnsTest, AFieldThatTheLinesKeepButTheGridDoesNotShowIsStillRefused)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& window = OpenReturn();
    const QStringList products = ProductsOfDistinctStyles(1);
    ASSERT_EQ(products.size(), 1);
    Sell("RS-T-SHOP-0003", m_cache->WareHouseID(), {{products[0], 1, 88}});
    // The lines keep a cost of their own, which no column shows: a list that names it is a mistake, and is said to be
    // one, while the tax rate, which the lines lack altogether, is passed over.
    window.SetDestFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,cost,slID,slNo");
    Press(Qt::Key_F1);
    ASSERT_TRUE(window.Details().HasField("cost"));
    ASSERT_LT(window.Grid()->ColumnIndex("cost"), 1);
    ASSERT_EQ(PickSale("RS-T-SHOP-0003").size(), 1);
    EXPECT_EQ(answerer.Texts(), QStringList{"选择单据的字段不存在：cost"});
    EXPECT_TRUE(Records().empty());
}

} // namespace
} // namespace pellora
