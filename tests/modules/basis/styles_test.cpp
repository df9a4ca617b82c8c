// Styles and their products through the real windows against the real server with the sample chain: a new style with
// its picture key, and its products defined in the colour-by-size matrix, numbered, stored and kept while they have
// stock limits.
#include "tests/modules/partners_fixture.h"

#include "controls/editors/radio_group.h"
#include "controls/grid/grid.h"
#include "platform/values/guid.h"

#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace pellora {
namespace {

class StylesTest : public PartnersTest {
protected:
    /// Runs the script in the product window once "货品定义(&P)" has shown it, then closes it.
    void InProducts(std::function<void(TfrmBasic& products, TqxGrid& grid)> script)
    {
        bool ran = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* products = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget());
            if (ran || products == nullptr || products->objectName() != "frmTbsProducts")
                return;
            ran = true;
            timer.stop();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(products));
            auto* grid = products->findChild<TqxGrid*>("Grid");
            ASSERT_NE(grid, nullptr);
            script(*products, *grid);
            products->close();
        });
        timer.start();
        m_window->findChild<QToolButton*>("spbProducts")->click();
        EXPECT_TRUE(ran);
    }
    static QString Text(QWidget& window, const QString& field)
    {
        return window.findChild<QLineEdit*>("edt" + field)->text();
    }
    /// Types into a field of the window once it is active again: a message box that was answered leaves no window
    /// active, and a field of an inactive window neither gets nor loses the focus.
    static void Type(QWidget& window, const QString& field, const QString& text)
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QLineEdit& edit = *window.findChild<QLineEdit*>("edt" + field);
        edit.setFocus(Qt::MouseFocusReason);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        for (const QChar typed : text)
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::keyClick(&edit, Qt::Key_Tab);
    }
    using PartnersTest::Type;
    /// A double-click on the cell, from the keyboard.
    static void Toggle(TqxGrid& grid, int col, int row)
    {
        grid.FocusCellEdit(col, row);
        QTest::keyClick(&grid, Qt::Key_Space);
    }
};

TEST_F(StylesTest, ANewStyleGetsItsProductsNumberedFromItsYearGenderNumberColourAndSize)
{
    // The women's shoes put their first size last; the matrix still follows the order of all sizes.
    ASSERT_TRUE(m_cache->ExeSql(
        "Update TbsGroupSizes Set orderBy=99 Where sizeID=(Select SizeID From TbsSizes Where SizeName='35') And "
        "groupID=(Select groupID From TbsGroups Where groupName='女鞋')"));
    ASSERT_TRUE(m_cache->UpdateCache({}, "TbsGroupSizes", false));

    TfrmDocument& window = Open("B10");
    Grab("styles");
    auto answerer = std::make_unique<MessageBoxAnswerer>(AnswerYes);
    Press(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    // A refused products button changes nothing while the style is new.
    window.findChild<QToolButton*>("spbProducts")->click();
    ASSERT_FALSE(answerer->Texts().isEmpty());
    EXPECT_EQ(answerer->Texts().last(), "请保存款式资料");

    Type("styleNo", "T9001");
    Type("styleName", "测试,女鞋\"甲\"");
    Pick(window, "spbgroupID", "女鞋");
    Pick(window, "spbunitID", "双");
    Type("year", "2006");
    Type("costPrice", "120.5");
    window.findChild<TqxRadioGroup*>("radgender")->Button(0)->click();
    Grab("style-new");
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser)
        << m_notices.join('\n').toStdString() << answerer->Texts().join('\n').toStdString();
    const QString styleID = Value("Select styleID From TbsStyles Where styleNo='T9001'", {});
    ASSERT_FALSE(styleID.isEmpty());
    EXPECT_EQ(Value("Select pic From TbsStyles Where styleID=%S%", {{"S", styleID}}), styleID);
    EXPECT_EQ(KeyHint(*window.findChild<QWidget*>("emgpic")), styleID);

    const QString warehouse = Value("Select Top 1 warehouseID From TstWarehouses", {});
    const QString warehouseName =
        Value("Select warehouseName From TstWarehouses Where warehouseID=%W%", {{"W", warehouse}});
    InProducts([&](TfrmBasic& products, TqxGrid& grid) {
        EXPECT_EQ(products.windowTitle(), "[T9001] 测试,女鞋\"甲\" 款货品定义");
        ASSERT_EQ(grid.ColCount(), 7);
        EXPECT_EQ(grid.Columns(0)->Title(), "颜色\\尺码");
        EXPECT_EQ(grid.Columns(1)->Title(), "35");
        EXPECT_EQ(grid.Columns(6)->Title(), "40");
        Pick(products, "spbAddColor", "白色");
        Pick(products, "spbAddColor", "黑色");
        Pick(products, "spbAddColor", "白色");
        ASSERT_EQ(grid.LastDataRow(), 2);
        EXPECT_EQ(grid.Cells(0, 1), "白色");
        EXPECT_EQ(grid.Cells(0, 2), "黑色");

        Toggle(grid, 1, 1);
        EXPECT_EQ(grid.Cells(1, 1), "1");
        EXPECT_EQ(Text(products, "productNo"), "2006RMT9001白色35");
        EXPECT_EQ(Text(products, "barCode"), "2006RMT9001白色35");
        EXPECT_EQ(Text(products, "productName"), "测试,女鞋\"甲\"-白色-35");
        products.findChild<QToolButton*>("spbAll")->click();
        for (int row = 1; row <= 2; ++row)
            for (int col = 1; col <= 6; ++col)
                EXPECT_EQ(grid.Cells(col, row), "1") << col << "," << row;
        grid.FocusCellEdit(2, 2);
        EXPECT_EQ(Text(products, "productName"), "测试,女鞋\"甲\"黑色36");
        // A name typed over the product's goes into it; an emptied one leaves it.
        Type(products, "productName", "雾'霾%蓝,36");
        Type(products, "barCode", "");

        // Limits in a warehouse: equal ones are refused, others wait for the save.
        grid.FocusCellEdit(1, 1);
        if (Text(products, "warehouseID") != warehouseName)
            Pick(products, "spbwarehouseID", warehouseName);
        Type(products, "minQty", "5");
        Type(products, "maxQty", "5");
        ASSERT_FALSE(answerer->Texts().isEmpty());
        EXPECT_EQ(answerer->Texts().last(), "最大库存量要大于最小库存量！");
        Type(products, "minQty", "0");
        Type(products, "maxQty", "10");
        products.findChild<QToolButton*>("spbSave")->click();
        EXPECT_EQ(m_cache->DataSets("TbsProducts")->ChangeCount(), 0) << m_notices.join('\n').toStdString();
        products.grab().save(QString(MODULE_SCREENS) + "/products.png");

        // The limits in the fields for every product of the matrix.
        products.findChild<QToolButton*>("SpeedButton4")->click();
        products.findChild<QToolButton*>("spbSave")->click();

        // A colour that products are made in stays, and so does a product with a stock row.
        grid.FocusCellEdit(1, 2);
        products.findChild<QToolButton*>("spbDeleteColor")->click();
        EXPECT_EQ(answerer->Texts().last(), "已经定义了该颜色\\尺寸的货品,请先取消才能删除！");
        EXPECT_EQ(grid.LastDataRow(), 2);
        const qsizetype before = answerer->Texts().size();
        Toggle(grid, 1, 1);
        ASSERT_EQ(answerer->Texts().size(), before + 1);
        EXPECT_EQ(answerer->Texts().last(), "已有库存，不能删除！");
        EXPECT_EQ(grid.Cells(1, 1), "1");
        products.findChild<QToolButton*>("spbClear")->click();
        EXPECT_EQ(answerer->Texts().last(), "已有库存，不能删除！");
        EXPECT_EQ(grid.Cells(2, 2), "1");
    });
    EXPECT_EQ(Value("Select count(*) From TbsProducts Where styleID=%S%", {{"S", styleID}}), "12");
    EXPECT_EQ(Value("Select count(*) From TbsStyleColors Where styleID=%S%", {{"S", styleID}}), "2");
    const QString first = Value("Select productID From TbsProducts Where productNo='2006RMT9001白色35'", {});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(Value("Select minQty From TstInventory Where productID=%P% And warehouseID=%W%",
                    {{"P", first}, {"W", warehouse}}),
              "0");
    EXPECT_EQ(Value("Select maxQty From TstInventory Where productID=%P%", {{"P", first}}), "10");
    EXPECT_EQ(Value("Select count(*) From TstInventory Where maxQty=10 And productID In (Select productID From "
                    "TbsProducts Where styleID=%S%)",
                    {{"S", styleID}}),
              "12");
    EXPECT_EQ(Value("Select stockPrice From TstInventory Where productID=%P%", {{"P", first}}), "120.5");
    EXPECT_EQ(Value("Select productName From TbsProducts Where productID=%P%", {{"P", first}}),
              "测试,女鞋\"甲\"-白色-35");
    EXPECT_EQ(Value("Select productName From TbsProducts Where productNo='2006RMT9001黑色36'", {}), "雾'霾%蓝,36");
    EXPECT_EQ(Value("Select barcode From TbsProducts Where productNo='2006RMT9001黑色36'", {}), "2006RMT9001黑色36");

    // A colour added and declined at closing leaves nothing behind.
    answerer.reset();
    MessageBoxAnswerer no([](QMessageBox& box) {
        if (QAbstractButton* button = box.button(QMessageBox::No))
            button->click();
        else
            box.defaultButton()->click();
    });
    InProducts([&](TfrmBasic& products, TqxGrid& grid) {
        EXPECT_EQ(grid.Cells(1, 1), "1");
        Pick(products, "spbAddColor", "红色");
        EXPECT_EQ(grid.LastDataRow(), 3);
        Toggle(grid, 1, 3);
    });
    EXPECT_EQ(m_cache->DataSets("TbsStyleColors")->ChangeCount(), 0);
    EXPECT_EQ(m_cache->DataSets("TbsProducts")->ChangeCount(), 0);
    EXPECT_EQ(Value("Select count(*) From TbsStyleColors Where styleID=%S%", {{"S", styleID}}), "2");
}

TEST_F(StylesTest, AStyleStoredWithoutAPictureKeyKeepsItsPictureUnderItsOwnKey)
{
    const QString styleID = Value("Select styleID From TbsStyles Where styleNo='CS1001'", {});
    ASSERT_FALSE(styleID.isEmpty());
    ASSERT_TRUE(Value("Select pic From TbsStyles Where styleID=%S%", {{"S", styleID}}).isEmpty());
    TfrmDocument& window = Open("B10", "Public", styleID);
    EXPECT_EQ(Edit("styleNo").text(), "CS1001");
    EXPECT_EQ(KeyHint(*window.findChild<QWidget*>("emgpic")), styleID);

    MessageBoxAnswerer answerer(AnswerYes);
    Press(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Value("Select pic From TbsStyles Where styleID=%S%", {{"S", styleID}}), styleID);

    // The list names each style's group, class and brand by their codes and names.
    Press(Qt::Key_F4);
    window.findChild<QToolButton*>("spbShowHide")->click();
    TqxGrid& list = *window.MasterGrid();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.Columns(3)->FieldName(), "groupID");
    EXPECT_EQ(list.Columns(3)->LookupTable(), "TbsGroups");
    Grab("styles-list");
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(StylesTest, TheMatrixShowsAndChangesTheStylesRowsWhateverAnotherWindowNarrowedTheSharedTablesTo)
{
    const QString styleID = Value("Select styleID From TbsStyles Where styleNo='CS1001'", {});
    const QString other = Value("Select styleID From TbsStyles Where styleNo='CS1002'", {});
    ASSERT_FALSE(styleID.isEmpty());
    const int made = Value("Select count(*) From TbsProducts Where styleID=%S%", {{"S", styleID}}).toInt();
    ASSERT_GT(made, 0);
    // Another window shows the other style's products and colours only.
    DataSet& products = *m_cache->DataSets("TbsProducts");
    DataSet& styleColors = *m_cache->DataSets("TbsStyleColors");
    const QString narrowed = ComposeSql("styleID=%S%", {{"S", other}});
    products.SetFilter(narrowed);
    styleColors.SetFilter(narrowed);
    const int shown = products.RecordCount();

    Open("B10", "Public", styleID);
    MessageBoxAnswerer no([](QMessageBox& box) {
        if (QAbstractButton* button = box.button(QMessageBox::No))
            button->click();
        else
            box.defaultButton()->click();
    });
    InProducts([&](TfrmBasic& window, TqxGrid& grid) {
        ASSERT_EQ(grid.LastDataRow(), 3);
        ASSERT_EQ((grid.ColCount() - 1) * 3, made);
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col < grid.ColCount(); ++col)
                EXPECT_EQ(grid.Cells(col, row), "1") << col << "," << row;
        grid.FocusCellEdit(1, 1);
        EXPECT_TRUE(Text(window, "productNo").contains("CS1001")) << Text(window, "productNo").toStdString();

        // A colour the style has is not added again, and one that products are made in stays.
        Pick(window, "spbAddColor", "白色");
        EXPECT_EQ(grid.LastDataRow(), 3);
        EXPECT_EQ(styleColors.ChangeCount(), 0);
        grid.FocusCellEdit(1, 1);
        window.findChild<QToolButton*>("spbDeleteColor")->click();
        ASSERT_FALSE(no.Texts().isEmpty());
        EXPECT_EQ(no.Texts().last(), "已经定义了该颜色\\尺寸的货品,请先取消才能删除！");

        // A double-click on a product takes it out rather than making a second one.
        Toggle(grid, 1, 1);
        EXPECT_EQ(grid.Cells(1, 1), "0");
        const DataSet all = products.Unfiltered();
        EXPECT_EQ(all.FindAll({{"styleID", styleID}}).size(), std::size_t(made - 1));
        EXPECT_EQ(products.ChangeCount(), 1);
        EXPECT_EQ(products.FilterText(), narrowed);
    });
    // Declined at closing: nothing changed, and the other window's view is as it was.
    EXPECT_EQ(products.ChangeCount(), 0);
    EXPECT_EQ(styleColors.ChangeCount(), 0);
    EXPECT_EQ(products.FilterText(), narrowed);
    EXPECT_EQ(styleColors.FilterText(), narrowed);
    EXPECT_EQ(products.RecordCount(), shown);
    EXPECT_EQ(Value("Select count(*) From TbsProducts Where styleID=%S%", {{"S", styleID}}).toInt(), made);
}

TEST_F(StylesTest, NoProductIsTakenOutWhileTheStylesStockCouldNotBeRead)
{
    const QString styleID = Value("Select styleID From TbsStyles Where styleNo='CS1002'", {});
    const QString warehouse = Value("Select Top 1 warehouseID From TstWarehouses", {});
    ASSERT_FALSE(styleID.isEmpty());
    // Every product of the style is in stock somewhere.
    const DataSet all = m_cache->DataSets("TbsProducts")->Unfiltered();
    const std::vector<Row> made = all.FindAll({{"styleID", styleID}});
    ASSERT_FALSE(made.empty());
    for (const Row& product : made)
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice) "
            "values(%I%,%A%,%W%,%P%,0,10,%U%,85)",
            {{"I", NewGuid()},
             {"A", m_cache->AspID()},
             {"W", warehouse},
             {"P", product.Text("productID")},
             {"U", product.Text("unitID")}})))
            << m_cache->LastError().toStdString();

    Open("B10", "Public", styleID);
    MessageBoxAnswerer answerer(AnswerYes);
    // The server goes away as the products window opens, and is back once it shows.
    s_server->Stop();
    InProducts([&](TfrmBasic& window, TqxGrid& grid) {
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
        ASSERT_TRUE(m_cache->Connect(false)) << m_cache->LastError().toStdString();
        ASSERT_FALSE(answerer.Texts().isEmpty());
        EXPECT_TRUE(answerer.Texts().first().startsWith("无法读取本款的库存资料："))
            << answerer.Texts().first().toStdString();
        ASSERT_EQ(grid.Cells(1, 1), "1");

        Toggle(grid, 1, 1);
        EXPECT_TRUE(answerer.Texts().last().startsWith("无法读取本款的库存资料，不能确定货品没有库存，不允许删除！"))
            << answerer.Texts().last().toStdString();
        EXPECT_EQ(grid.Cells(1, 1), "1");
        window.findChild<QToolButton*>("spbClear")->click();
        EXPECT_TRUE(answerer.Texts().last().startsWith("无法读取本款的库存资料，不能确定货品没有库存，不允许删除！"))
            << answerer.Texts().last().toStdString();
        EXPECT_EQ(grid.Cells(2, 1), "1");
        EXPECT_EQ(m_cache->DataSets("TbsProducts")->ChangeCount(), 0);
    });
    EXPECT_EQ(Value("Select count(*) From TbsProducts Where styleID=%S%", {{"S", styleID}}).toInt(), int(made.size()));
}

} // namespace
} // namespace pellora
