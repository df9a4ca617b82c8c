// The bill window's size layouts against the real server: the stacked titles and the renumbered formulas, the widths
// of "Bin\Grid.ini", a style typed expanding into its colours, quantities typed into size cells becoming the products'
// records, a row deleted with its records, and a bill saved in the stacked layout and loaded again in each layout.

#include "shell/bill/bill.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "controls/quantities/qty_edit.h"
#include "platform/text/sql_text.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace pellora {
namespace {

/// A stock-in entered by style: the style, its unit, the quantity, the price, the amount and a remark, as the stock
/// modules lay out their bills; the base puts the colour and the sizes after the style.
class TfrmStyleStockIn : public TfrmBill {
public:
    void Init() override
    {
        TfrmBill::Init();
        Describe({.tableName = "TstStockIn",
                  .keyField = "siID",
                  .codeField = "siNo",
                  .dateField = "dateIn",
                  .wareHouseField = "warehouseID",
                  .fields = {{.fieldName = "warehouseID",
                              .tag = kTagLookUp,
                              .hint = "TstWarehouses:warehouseID:warehouseNo:warehouseName",
                              .bounds = {110, 120, 190, 16}}},
                  .columns = {{"dateIn", 100}}});
        SetDetailTableName("TstStockInDetails");
        SetBillCode("II");
        SetOptions({boInventory, boIn});
        SetQtyField("qtyIn");
        SetHeaderHeight(90);

        TqxGrid& grid = *Grid();
        TqxColumn& style = *grid.Columns(1);
        style.SetFieldName("styleID");
        style.SetLookupTable("TbsStyles");
        style.SetLookUpKeyField("styleID");
        style.SetCodeFieldName("styleNo");
        style.SetDisplayFieldName("styleNo");
        style.SetColumnType(ctLookUp);
        style.SetWidth(120);
        TqxColumn& unit = *grid.AddColumn();
        unit.SetFieldName("unitID");
        unit.SetLookupTable("TbsUnits");
        unit.SetCodeFieldName("unitNo");
        unit.SetDisplayFieldName("unitName");
        unit.SetColumnType(ctLookUp);
        unit.SetReadOnly(true);
        TqxColumn& quantity = *grid.AddColumn();
        quantity.SetFieldName("qtyIn");
        quantity.SetColumnType(ctQty);
        quantity.SetData(AData());
        quantity.SetSumOn(true);
        TqxColumn& price = *grid.AddColumn();
        price.SetFieldName("stockPrice");
        price.SetIsCurrency(true);
        TqxColumn& amount = *grid.AddColumn();
        amount.SetFieldName("amountStocked");
        amount.SetFormula("[C3]*[C4]");
        amount.SetIsCurrency(true);
        amount.SetSumOn(true);
        amount.SetReadOnly(true);
        grid.AddColumn()->SetFieldName("remark");
        // A related program, as a module offers under its go button.
        auto* topic = new QAction("库存分布", popTopicGroup());
        topic->setObjectName("mntDistribute");
        popTopicGroup()->addAction(topic);
    }
};

class BillLayoutTest : public testing::BillChainTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true)); }
    void TearDown() override { m_window.reset(); }

    TfrmStyleStockIn& Open()
    {
        m_cache->SetUserName("Public");
        m_window = std::make_unique<TfrmStyleStockIn>();
        m_window->FormCreate();
        m_window->SetCache(m_cache.get());
        m_window->SetProgramName("E03");
        m_window->resize(1100, 560);
        m_window->show();
        Activate();
        return *m_window;
    }
    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    void Key(Qt::Key key) { testing::PressKey(*m_window, *m_window->Grid(), key); }
    /// Types into a cell of the detail grid as the user does, and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text)
    {
        testing::TypeCell(*m_window, *m_window->Grid(), col, row, text);
    }
    void TypeWarehouse()
    {
        auto* edit = m_window->findChild<QLineEdit*>("edtwarehouseID");
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        for (const QChar c : m_cache->DataSets("TstWarehouses")->At(0).Text("warehouseNo"))
            QTest::keyClick(edit, c.toLatin1());
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    void PickLayout(const char* item)
    {
        auto* action = m_window->popSetting()->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    QString StyleKey(const QString& number) const
    {
        return m_cache->DataSets("TbsStyles")->Lookup("styleNo", number, "styleID").Text().trimmed();
    }
    QString ColorName(const QString& key) const
    {
        return m_cache->DataSets("TbsColors")->Lookup("colorID", key, "colorName").Text().trimmed();
    }
    QString ProductOf(const QString& style, const QString& color, const QString& size) const
    {
        const QString sizeID = m_cache->DataSets("TbsSizes")->Lookup("sizeName", size, "sizeID").Text().trimmed();
        const std::optional<Row> product =
            m_cache->DataSets("TbsProducts")
                ->Find({{"styleID", StyleKey(style)}, {"colorID", ColorKey(color)}, {"sizeID", sizeID}});
        return product ? product->Text("productID").trimmed() : QString();
    }
    QString ColorKey(const QString& name) const
    {
        return m_cache->DataSets("TbsColors")->Lookup("colorName", name, "colorID").Text().trimmed();
    }
    /// Each record of the lines as "product:quantity".
    QStringList Records() const
    {
        QStringList records;
        const DataSet all = m_window->Details().Unfiltered();
        for (const Row record : all)
            records << record.Text("productID").trimmed() + ":" + QString::number(record.Int("qtyIn"));
        records.sort();
        return records;
    }
    void Grab(const QString& name) const
    {
        m_window->grab().save(QStringLiteral(SHELL_SCREENS) + "/layout-" + name + ".png");
    }

    std::unique_ptr<TfrmStyleStockIn> m_window;
};

TEST_F(BillLayoutTest, TheStackedLayoutTitlesItsGroupsAndRenumbersTheModulesColumns)
{
    // A width set by hand beside the program shows the unit column whatever the configuration says; a key that names
    // no column changes nothing.
    ASSERT_TRUE(QDir(m_client).mkpath("Bin"));
    QFile ini(m_client + "Bin/Grid.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Width]\r\nunitID=70\r\nnoSuchField=5\r\nremark=\r\n");
    ini.close();

    TfrmBill& window = Open();
    TqxGrid& grid = *window.Grid();
    const int color = grid.ColumnIndex("colorID");
    ASSERT_EQ(color, 2);
    // Six groups of the sample: the widest has ten sizes, so ten size columns, each titled a line per group.
    QStringList titles;
    for (int col = 3; col <= 12; ++col) {
        ASSERT_TRUE(grid.Columns(col)->IsMutiTitle()) << col;
        titles << grid.Columns(col)->Title();
    }
    EXPECT_FALSE(grid.Columns(13)->IsMutiTitle());
    EXPECT_EQ(titles.front(), "S|XS|27|35|38|35");
    EXPECT_EQ(titles[5], "||32|40|43|40");
    EXPECT_EQ(titles[7], "||34|||42");
    EXPECT_EQ(titles.back(), "|||||44");
    ASSERT_EQ(window.GroupSizeLines().size(), 6);
    const QStringList shirts = window.GroupSizeLines().front().split(',');
    EXPECT_EQ(shirts.size(), 6) << "the group's key and its five sizes";
    EXPECT_EQ(m_cache->DataSets("TbsSizes")->Lookup("sizeID", shirts[1], "sizeName").Text().trimmed(), "S");

    // The module's column 3 (quantity) and 4 (price) are now 14 and 15; the quantity adds the sizes up.
    EXPECT_EQ(grid.ColumnIndex("qtyIn"), 14);
    EXPECT_EQ(grid.Columns(grid.ColumnIndex("amountStocked"))->Formula(), "[C14]*[C15]");
    EXPECT_EQ(grid.Columns(14)->Formula(), "[C3]+[C4]+[C5]+[C6]+[C7]+[C8]+[C9]+[C10]+[C11]+[C12]");
    EXPECT_TRUE(grid.Columns(14)->ReadOnly());
    EXPECT_EQ(grid.Columns(grid.ColumnIndex("unitID"))->Width(), 70);
    EXPECT_GT(grid.Columns(grid.ColumnIndex("remark"))->Width(), 0);
    Grab("stacked-empty");

    // The expanded layout through the menu: a hidden column per size, known by its key.
    PickLayout("C1");
    ASSERT_EQ(window.BillGridType(), btSizeFullExtend);
    TqxGrid& expanded = *window.Grid();
    int sizes = 0;
    for (int col = 1; col < expanded.ColCount(); ++col) {
        if (!expanded.Columns(col)->IsMutiTitle())
            continue;
        ++sizes;
        EXPECT_LT(expanded.Columns(col)->Width(), 0) << col;
        EXPECT_FALSE(expanded.Columns(col)->Hint().isEmpty());
    }
    EXPECT_EQ(sizes, m_cache->DataSets("TbsSizes")->RecordCount());
    EXPECT_EQ(expanded.Columns(expanded.ColumnIndex("amountStocked"))->Formula(),
              QString("[C%1]*[C%2]").arg(2 + sizes + 2).arg(2 + sizes + 3));

    // The two-dimensional layout keeps the module's quantity column as it was made.
    PickLayout("N4");
    TqxGrid& matrix = *window.Grid();
    EXPECT_EQ(matrix.ColumnIndex("colorID"), -1);
    EXPECT_EQ(matrix.ColumnIndex("qtyIn"), 3);
    EXPECT_TRUE(matrix.Columns(3)->Formula().isEmpty());
    EXPECT_FALSE(matrix.Columns(3)->ReadOnly());
    EXPECT_EQ(matrix.Columns(matrix.ColumnIndex("amountStocked"))->Formula(), "[C3]*[C4]");
}

TEST_F(BillLayoutTest, TypedStylesAndQuantitiesKeepTheRecordsOfEachRow)
{
    TfrmBill& window = Open();
    MessageBoxAnswerer answerer;
    TqxGrid& grid = *window.Grid();
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();

    // Jeans below an empty first row, as a picked bill leaves them; then a style typed into that row: its colours
    // go in above, and the jeans move down.
    const QString shirt = StyleKey("CS1001");
    const QString jeans = StyleKey("NZK1001");
    int below = 2;
    for (const char* color : {"深蓝", "浅蓝", "黑色"})
        window.AddProductToRow(below++, ProductOf("NZK1001", color, "28"), 1);
    ASSERT_EQ(grid.Cells(1, 4), jeans);
    ASSERT_EQ(grid.Cells(4, 2), "1");
    TypeCell(1, 1, "CS1001");
    QStringList rows;
    for (int row = 1; row <= 6; ++row)
        rows << (grid.Cells(1, row) == shirt   ? "CS1001 "
                 : grid.Cells(1, row) == jeans ? "NZK1001 "
                                               : "? ") +
                    ColorName(grid.Cells(2, row));
    EXPECT_EQ(rows, QStringList(
                        {"CS1001 白色", "CS1001 浅蓝", "CS1001 藏青", "NZK1001 深蓝", "NZK1001 浅蓝", "NZK1001 黑色"}));
    const QString unit = m_cache->DataSets("TbsStyles")->Lookup("styleID", shirt, "unitID").Text().trimmed();
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("unitID"), 3), unit) << "copied into the further colours";

    // Quantities in size cells: made, changed, emptied; 0 in an empty cell keeps a record of 0, over one deletes it.
    QStringList jeans28;
    for (const char* color : {"深蓝", "浅蓝", "黑色"})
        jeans28 << ProductOf("NZK1001", color, "28") + ":1";
    const auto with = [&](QStringList records) {
        records << jeans28;
        records.sort();
        return records;
    };
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    const QString whiteM = ProductOf("CS1001", "白色", "M");
    TypeCell(3, 1, "2");
    TypeCell(4, 1, "3");
    EXPECT_EQ(Records(), with({whiteS + ":2", whiteM + ":3"}));
    TypeCell(3, 1, "5");
    TypeCell(4, 1, "");
    EXPECT_EQ(Records(), with({whiteS + ":5"}));
    TypeCell(4, 1, "0");
    EXPECT_EQ(Records(), with({whiteS + ":5", whiteM + ":0"}));
    TypeCell(4, 1, "3");
    TypeCell(4, 1, "0");
    EXPECT_EQ(Records(), with({whiteS + ":5"}));
    EXPECT_EQ(grid.Cells(14, 1), "5") << "the quantity adds the sizes up";

    // The shirts' group has five sizes: the sixth column names no product.
    TypeCell(8, 1, "1");
    EXPECT_EQ(answerer.Texts().value(answerer.Texts().size() - 1), "货品未定义");
    EXPECT_EQ(grid.Cells(8, 1), "");
    EXPECT_EQ(Records(), with({whiteS + ":5"}));

    // Row 1 deleted through the grid's menu takes its records, and leaves those of the rows moving up.
    grid.setFocus();
    grid.FocusCellEdit(1, 1);
    grid.findChild<QAction*>("DeleteRow")->trigger();
    EXPECT_EQ(grid.Cells(1, 1), shirt);
    EXPECT_EQ(grid.Cells(1, 3), jeans);
    EXPECT_EQ(grid.Cells(4, 3), "1");
    EXPECT_EQ(Records(), with({}));
    Grab("stacked-typed");
    Key(Qt::Key_Escape);
}

TEST_F(BillLayoutTest, ARowEntersItsStyleOnceThoughTheGridTellsOfTheCellAgain)
{
    TfrmBill& window = Open();
    MessageBoxAnswerer answerer;
    TqxGrid& grid = *window.Grid();
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    const QString shirt = StyleKey("CS1001");
    TypeCell(1, 1, "CS1001");
    ASSERT_EQ(grid.Cells(1, 3), shirt);
    ASSERT_TRUE(grid.Cells(1, 4).isEmpty());
    const int unitCol = grid.ColumnIndex("unitID");
    const QString unit = m_cache->DataSets("TbsStyles")->Lookup("styleID", shirt, "unitID").Text().trimmed();
    ASSERT_EQ(grid.Cells(unitCol, 1), unit);

    // A unit of its own, as a picked line brings its source's; on the style's cell the grid recomputes, and the row,
    // whose style has not changed, keeps its unit and its colours.
    QString other;
    for (const Row each : m_cache->DataSets("TbsUnits")->Unfiltered())
        if (each.Text("unitID").trimmed() != unit)
            other = each.Text("unitID").trimmed();
    ASSERT_FALSE(other.isEmpty());
    grid.SetCells(unitCol, 1, other);
    grid.setFocus(Qt::OtherFocusReason);
    grid.FocusCellEdit(1, 1);
    grid.RefreshSum();
    EXPECT_EQ(grid.Cells(unitCol, 1), other);
    EXPECT_TRUE(grid.Cells(1, 4).isEmpty()) << "no colours expanded again";
    // Deleting the row below recomputes too.
    grid.FocusCellEdit(1, 3);
    grid.findChild<QAction*>("DeleteRow")->trigger();
    EXPECT_EQ(grid.Cells(unitCol, 1), other);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();

    // A style typed into a row of its own is entered there.
    TypeCell(1, 3, "NZK1001");
    EXPECT_EQ(grid.Cells(unitCol, 3),
              m_cache->DataSets("TbsStyles")->Lookup("styleID", StyleKey("NZK1001"), "unitID").Text().trimmed());
    EXPECT_EQ(grid.Cells(1, 4), StyleKey("NZK1001")) << "its colours expanded";
    Key(Qt::Key_Escape);
}

TEST_F(BillLayoutTest, TheMatrixOfARowSpreadsItsCellsOverTheRowsRecordsAndKeepsZeroLines)
{
    TfrmBill& window = Open();
    MessageBoxAnswerer answerer;
    PickLayout("N4");
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    TqxGrid& grid = *window.Grid();
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    const QString whiteM = ProductOf("CS1001", "白色", "M");
    // Two records of one product in the row, as two source lines leave them: the row's own, and one of its style
    // that no row owns.
    window.AddProductToRow(1, whiteS, 3);
    const QString sizeS = m_cache->DataSets("TbsSizes")->Lookup("sizeName", "S", "sizeID").Text().trimmed();
    window.Details().AppendRecord({{"productID", whiteS},
                                   {"styleID", StyleKey("CS1001")},
                                   {"colorID", ColorKey("白色")},
                                   {"sizeID", sizeS},
                                   {"qtyIn", 1}});
    ASSERT_EQ(Records(), QStringList({whiteS + ":1", whiteS + ":3"}));

    const int qtyCol = grid.ColumnIndex("qtyIn");
    // Opens the row's matrix, sets the cell of a product, and confirms.
    const auto typeInMatrix = [&](const QString& product, const QString& text, const char* shows = nullptr) {
        Activate();
        grid.setFocus(Qt::OtherFocusReason);
        grid.FocusCellEdit(qtyCol, 1);
        ASSERT_TRUE(grid.PopupButton()->isVisible());
        QTest::mouseClick(grid.PopupButton(), Qt::LeftButton);
        TqxQtyEdit* editor = nullptr;
        for (TqxQtyEdit* each : window.findChildren<TqxQtyEdit*>())
            if (each->isVisible())
                editor = each;
        ASSERT_NE(editor, nullptr);
        TqxGrid& matrix = *editor->MatrixGrid();
        for (int color = 0; color < int(editor->Matrix().Colors().size()); ++color) {
            for (int size = 0; size < int(editor->Matrix().Sizes().size()); ++size) {
                if (editor->Matrix().Product(color, size).trimmed() != product)
                    continue;
                if (shows != nullptr) {
                    EXPECT_EQ(matrix.Cells(editor->SizeCol(size), editor->ColorRow(color)), shows);
                }
                matrix.FocusCellEdit(editor->SizeCol(size), editor->ColorRow(color));
            }
        }
        QWidget& box = *QApplication::focusWidget();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        // The total is the grid's once the cell is left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };

    // The cell shows the sum of the row's records; more goes to the last, less is taken from the last first, and a
    // record brought to 0 goes.
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteS, "6", "4"));
    EXPECT_EQ(Records(), QStringList({whiteS + ":3", whiteS + ":3"}));
    EXPECT_EQ(grid.Cells(qtyCol, 1), "6");
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteS, "2", "6"));
    EXPECT_EQ(Records(), QStringList({whiteS + ":2"}));
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteM, "5"));
    QStringList both{whiteS + ":2", whiteM + ":5"};
    both.sort();
    EXPECT_EQ(Records(), both);
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteM, ""));
    EXPECT_EQ(Records(), QStringList({whiteS + ":2"}));

    // Where goods counted as none are a count, a cell set to 0 or emptied keeps its record, at 0.
    window.SetKeepZeroLines(true);
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteS, "0"));
    EXPECT_EQ(Records(), QStringList({whiteS + ":0"}));
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteS, "4", "0"));
    ASSERT_NO_FATAL_FAILURE(typeInMatrix(whiteS, ""));
    EXPECT_EQ(Records(), QStringList({whiteS + ":0"}));
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    Grab("matrix-typed");
    Key(Qt::Key_Escape);
}

TEST_F(BillLayoutTest, AStackedBillIsStoredRecordByRecordAndLoadsInEachLayout)
{
    TfrmBill& window = Open();
    MessageBoxAnswerer answerer;
    TqxGrid& grid = *window.Grid();
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(TypeWarehouse());
    // One style typed twice, at two prices: the white S of both rows is one product with two records.
    TypeCell(1, 1, "CS1001");
    TypeCell(1, 4, "CS1001");
    TypeCell(3, 1, "2");
    TypeCell(4, 1, "3");
    TypeCell(15, 1, "50");
    TypeCell(3, 4, "4");
    TypeCell(15, 4, "60");
    for (int row = 2; row <= 6; ++row)
        if (row != 4)
            TypeCell(15, row, "50");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Get("siID").Text();
    const auto stored = [&] {
        QStringList lines;
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(
            rows,
            ComposeSql("Select productID, qtyIn, stockPrice From TstStockInDetails Where siID=%Key% Order By itemNo",
                       {{"Key", key}})));
        for (const Row row : rows)
            lines << QString("%1:%2@%3")
                         .arg(row.Text("productID").trimmed())
                         .arg(row.Int("qtyIn"))
                         .arg(row.Amount("stockPrice").Text());
        return lines;
    };
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    const QString whiteM = ProductOf("CS1001", "白色", "M");
    const QStringList expected{whiteS + ":2@50", whiteM + ":3@50", whiteS + ":4@60"};
    ASSERT_EQ(stored(), expected);

    // Loaded again: each row with its own records and price, nothing merged or lost.
    EXPECT_EQ(grid.Cells(1, 1), StyleKey("CS1001"));
    EXPECT_EQ(grid.Cells(3, 1), "2");
    EXPECT_EQ(grid.Cells(4, 1), "3");
    EXPECT_EQ(grid.Cells(3, 2), "4");
    EXPECT_EQ(grid.Cells(15, 2), "60");
    EXPECT_TRUE(grid.Cells(1, 3).isEmpty());
    EXPECT_EQ(grid.Cells(14, grid.SumRow()), "9");
    Grab("stacked-loaded");

    // Edited and saved once more, every record is written once.
    Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(stored(), expected);

    // The expanded layout shows the sizes that carry quantities, and the two-dimensional one a row per price.
    PickLayout("C1");
    TqxGrid& expanded = *window.Grid();
    QStringList shown;
    for (int col = 1; col < expanded.ColCount(); ++col)
        if (expanded.Columns(col)->IsMutiTitle() && expanded.Columns(col)->Width() > 0)
            shown << expanded.Columns(col)->Title() + "=" + expanded.Cells(col, 1) + "/" + expanded.Cells(col, 2);
    EXPECT_EQ(shown, QStringList({"M=3/", "S=2/4"}));
    Grab("expanded-loaded");
    PickLayout("N4");
    TqxGrid& matrix = *window.Grid();
    EXPECT_EQ(matrix.Cells(3, 1), "5");
    EXPECT_EQ(matrix.Cells(3, 2), "4");
    EXPECT_TRUE(matrix.Cells(1, 3).isEmpty());
    Grab("matrix-loaded");

    // A row per style in this layout: the style typed again is refused, and its cell emptied.
    Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    TypeCell(1, 3, "CS1001");
    EXPECT_EQ(answerer.Texts().value(answerer.Texts().size() - 1), "单据中不允许重复输入同一款式");
    EXPECT_TRUE(matrix.Cells(1, 3).isEmpty());
    Key(Qt::Key_Escape);
}

TEST_F(BillLayoutTest, ALayoutPickedAgainConfiguresTheWindowOnceAndTheStockShowsAtTheCurrentCell)
{
    TfrmBill& window = Open();
    MessageBoxAnswerer answerer;
    const auto once = [&] {
        EXPECT_EQ(window.findChildren<QLabel*>("lblwarehouseID").size(), 1);
        EXPECT_EQ(window.popTopicGroup()->actions().size(), 1);
        EXPECT_EQ(window.findChildren<QLineEdit*>("edtwarehouseID").size(), 1);
    };
    once();
    PickLayout("N4");
    PickLayout("B1");
    once();
    // The header's editor still finds its field: a warehouse typed is looked up.
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
    TypeWarehouse();
    EXPECT_FALSE(KeyHint(*window.findChild<QLineEdit*>("edtwarehouseID")).trimmed().isEmpty());

    // The colour column is titled as the other columns of fields are.
    TqxGrid& grid = *window.Grid();
    const int colorCol = grid.ColumnIndex("colorID");
    ASSERT_GT(colorCol, 0);
    const QString colour = m_cache->GetFieldDesc("colorName").isEmpty() ? m_cache->GetFieldDesc("colorID")
                                                                        : m_cache->GetFieldDesc("colorName");
    EXPECT_FALSE(colour.isEmpty());
    EXPECT_EQ(grid.Columns(colorCol)->Title(), colour);

    // Alt+2 on the second row's unit cell shows that style's stock below that very cell.
    window.AddProductToRow(1, ProductOf("NZK1001", "深蓝", "28"), 1);
    window.AddProductToRow(2, ProductOf("CS1001", "白色", "S"), 1);
    window.AddProductToRow(3, ProductOf("NZK1001", "黑色", "28"), 1);
    const int unitCol = grid.ColumnIndex("unitID");
    grid.setFocus(Qt::OtherFocusReason);
    grid.FocusCellEdit(unitCol, 2);
    ASSERT_EQ(grid.Row(), 2);
    ASSERT_EQ(grid.Col(), unitCol);
    const QRect cell = grid.visualRect(grid.model()->index(1, unitCol - 1));
    const QRect inWindow(grid.viewport()->mapTo(&window, cell.topLeft()), cell.size());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
    auto* stock = window.findChild<TqxQtyEdit*>();
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->isVisible());
    EXPECT_EQ(stock->Matrix().StyleID(), StyleKey("CS1001"));
    const QPoint top = stock->mapTo(&window, QPoint(0, 0));
    EXPECT_GE(top.y(), inWindow.bottom());
    EXPECT_LT(top.y(), inWindow.bottom() + inWindow.height()) << "below the current cell, not the next row's";
    stock->close();
}

} // namespace
} // namespace pellora
