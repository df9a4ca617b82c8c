// Sale prices: the tree narrows the list to one organisation, and the bulk adjustment changes exactly the prices
// that were chosen, by what was typed, or says why it did not.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "controls/library/tree_nodes.h"
#include "modules/sale/price_adjust.h"
#include "modules/sale/sale_price.h"
#include "platform/values/money.h"
#include "tests/modules/partners_fixture.h"
#include "tests/support/printers.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace pellora {
namespace {

using SalePriceTest = PartnersTest;

/// One box of the adjustment as the clerk types it: the six price fields and their three boxes.
struct Typed {
    // The object name without its "edt" prefix. The last letter picks the kind of change: A a
    // percentage, B an amount to add or take off, C the new value itself.
    const char* box;
    const char* text;
};

// One row of the table below. A row with a refusal is checked by the message alone, so its
// assignments stay empty.
struct AdjustmentCase {
    // Names the row in a failure. The test also compares it to pick the row whose dialog is saved
    // as a picture, so a new wording must be changed in both places.
    const char* what;
    // Typed in this order, which need not be the order of the fields in the statement.
    std::vector<Typed> typed;
    /// The field's radio button for a fall.
    const char* lowered = nullptr;
    /// What the statement sets, or empty for no statement.
    QString assignments;
    /// A refusal keeps the dialog open; its text begins so.
    QString refusal;
};

/// Runs the adjustment from the window's button: the dialog is worked while it is shown.
void Adjust(TfrmTslSalePrice& window, const std::function<void(TfrmTslPriceAdjust&)>& work)
{
    // Queued before the button is clicked, because the click does not return while the modal
    // dialog is open; the dialog's own event loop runs this. For the same reason the captured
    // references are still alive when it runs.
    QTimer::singleShot(0, [&] {
        // The module's classes are known here by their names only.
        auto* dialog = qobject_cast<TfrmMutiSelect*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test that called the helper.
        ASSERT_NE(dialog, nullptr);
        // The cast below checks nothing itself, so the class is confirmed by its full name first.
        ASSERT_TRUE(dialog->inherits("pellora::TfrmTslPriceAdjust"));
        work(static_cast<TfrmTslPriceAdjust&>(*dialog));
        // The work may have pressed a button already. If the dialog has closed, nothing more is
        // pressed; if it was refused, OK is pressed a second time and the message may come twice,
        // so callers look at the last text and not at the number of texts.
        if (dialog->isVisible())
            dialog->spbOK()->click();
        // A refusal leaves the dialog open.
        if (dialog->isVisible())
            dialog->spbCancle()->click();
    });
    window.spbAjustPrice()->click();
}

// Each row opens a new dialog from the same window and compares the statement it composes, not the
// prices. The organisation has no prices, so the rows cannot influence each other through the
// table.
TEST_F(SalePriceTest, TheAdjustmentSetsWhatWasTypedAndRefusesWhatIsNoNumber)
{
    // A typed 5 becomes the factor 1+0.05, or 1-0.05 once the field's Down button is chosen. With
    // both a percentage and an amount typed, the percentage is used: 00 beside 10 gives (1+0.00),
    // and the 10 does not appear. The last three rows are refusals, whose messages begin with the
    // name of the field at fault.
    const AdjustmentCase cases[] = {
        {"a rise by a percentage", {{"WholeSalePriceA", "5"}}, nullptr, "WholeSalePrice=WholeSalePrice*(1+0.05)"},
        {"a fall by a percentage", {{"RetailPriceA", "5"}}, "radRetailPriceDown", "RetailPrice=RetailPrice*(1-0.05)"},
        {"a fall by an amount", {{"VipPriceB", "10"}}, "radVipPriceDown", "VipPrice=VipPrice-10"},
        {"one value, whatever the direction", {{"VipDiscountC", "88"}}, "radVipDiscountDown", "VipDiscount=88"},
        {"a percentage of 00 is one",
         {{"RetailDiscountA", "00"}, {"RetailDiscountB", "10"}},
         nullptr,
         "RetailDiscount=RetailDiscount*(1+0.00)"},
        {"two fields in their order",
         {{"VipPriceC", "12.5"}, {"WholeSalePriceB", "3"}},
         nullptr,
         "WholeSalePrice=WholeSalePrice+3,VipPrice=12.5"},
        {"nothing typed", {}, nullptr, ""},
        {"a percentage that is no whole number", {{"WholeSalePriceA", "5.5"}}, nullptr, "", "批发价："},
        {"an emptied percentage", {{"RetailPriceA", ""}}, nullptr, "", "零售价："},
        {"an amount with two points", {{"VipPriceB", "1.2.3"}}, nullptr, "", "会员价："},
    };
    auto& window = static_cast<TfrmTslSalePrice&>(Open("D01"));
    // An organisation without prices: the statements change nothing.
    const QString nowhere = "{0A0A0A0A-0000-4000-8000-000000000000}";
    for (const AdjustmentCase& adjustment : cases) {
        SCOPED_TRACE(adjustment.what);
        // A new one for each row, so that the texts of an earlier refusal are not counted here.
        MessageBoxAnswerer answerer;
        bool resultOK = false;
        bool stayedOpen = false;
        QString statement;
        Adjust(window, [&](TfrmTslPriceAdjust& dialog) {
            // Puts the organisation's key on the box directly, without a lookup; this key is what
            // the statement's orgID is compared with.
            SetKeyHint(*dialog.edtOrg(), nowhere);
            for (const auto& [box, text] : adjustment.typed) {
                auto* edit = dialog.findChild<QLineEdit*>("edt" + QString(box));
                ASSERT_NE(edit, nullptr);
                // Focus, select all and Delete clear the box before typing. With an empty text the
                // box is left cleared, which is not the same as never touched: the emptied
                // percentage is refused, while the row with nothing typed is accepted.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, text);
                // Nothing but digits and points goes in.
                QTest::keyClicks(edit, "a-,");
                EXPECT_EQ(edit->text(), text);
            }
            // Without a button named here the dialog keeps the direction it opened with, which the
            // expected statements show to be a rise.
            if (adjustment.lowered != nullptr)
                dialog.findChild<QRadioButton*>(adjustment.lowered)->click();
            // Compared as a string_view, since == on two char pointers would compare addresses and
            // not the text.
            if (adjustment.what == std::string_view("a rise by a percentage"))
                dialog.grab().save(QString(MODULE_SCREENS) + "/D01-adjust.png");
            // Pressed here and not left to the helper, so that the three results are read straight
            // after the first press, before the helper presses OK again or cancels.
            dialog.spbOK()->click();
            resultOK = dialog.ResultOK();
            stayedOpen = dialog.isVisible();
            statement = dialog.SelectValue();
        });
        if (!adjustment.refusal.isEmpty()) {
            // Must stop the test when no message came, because last() may not be called on an
            // empty list.
            ASSERT_FALSE(answerer.Texts().isEmpty());
            EXPECT_TRUE(answerer.Texts().last().startsWith(adjustment.refusal))
                << answerer.Texts().last().toStdString();
            EXPECT_FALSE(resultOK);
            EXPECT_TRUE(stayedOpen);
            continue;
        }
        EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
        EXPECT_TRUE(resultOK);
        // Nothing typed is no error: OK is accepted and the statement is empty. Otherwise the
        // whole text is compared, so a fall by 10 must read "Set VipPrice=VipPrice-10" followed by
        // the account and organisation keys.
        if (adjustment.assignments.isEmpty()) {
            EXPECT_EQ(statement, "");
        } else {
            // No style chosen: every style of the organisation.
            EXPECT_EQ(statement, "Update TslSalePrice Set " + adjustment.assignments + " Where aspID=" +
                                     QuotedStr(m_cache->AspID()) + " And orgID=" + QuotedStr(nowhere));
        }
    }
}

TEST_F(SalePriceTest, TheAdjustmentChangesTheChosenStylesAtTheChosenOrganisationOnly)
{
    MessageBoxAnswerer answerer;
    auto& window = static_cast<TfrmTslSalePrice&>(Open("D01"));
    // A reference to the shared cached table and not a copy, so the window's filter shows in it as
    // the test goes on.
    DataSet& prices = *m_cache->DataSets("TslSalePrice");
    // Read before the tree is clicked, to be compared after the window has closed.
    const QString filterBefore = prices.FilterText();
    ASSERT_GT(prices.RecordCount(), 1);
    // A style priced at more than one organisation, so that the others show what stays.
    QString styleID;
    QString orgID;
    // The search must see the rows of every organisation, whatever filter the shared table has.
    const DataSet all = prices.Unfiltered();
    for (const Row row : all) {
        const auto others = all.FindAll({{"styleID", row.Get("styleID")}});
        if (others.size() > 1) {
            styleID = row.Text("styleID");
            orgID = row.Text("orgID");
            break;
        }
    }
    // Without such a style the first price is taken. The table has more than one row, so there is
    // still another price that must stay as it was.
    if (styleID.isEmpty()) {
        styleID = prices.At(0).Text("styleID");
        orgID = prices.At(0).Text("orgID");
    }
    // Asks the database each time, so it shows what was written and not what the cache holds. An
    // answer that cannot be parsed becomes minus one unit.
    const auto price = [&](const QString& field, const QString& org) {
        return Money::Parse(Value("Select " + field + " From TslSalePrice Where styleID=%S% And orgID=%O%",
                                  {{"S", styleID}, {"O", org}}))
            .value_or(Money::FromUnits(-1));
    };
    // Wholesale and retail price of every row by its key, as text such as "120.00/219.00", for the
    // comparison after the adjustment.
    std::map<QString, QString> before;
    for (const Row row : prices.Unfiltered())
        before[row.Text("priceID")] = row.Text("wholesalePrice") + "/" + row.Text("retailPrice");

    // The list shows the organisation chosen in the tree.
    window.spbShowHide()->click();
    // The button swaps the record's fields for the tree and the list, so one side must show and
    // the other must not.
    EXPECT_TRUE(window.tvwOrg()->isVisible());
    EXPECT_FALSE(Edit("remark").isVisible());
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(window.tvwOrg()); *it != nullptr; ++it)
        if (NodeOf(**it).Key == orgID)
            node = *it;
    ASSERT_NE(node, nullptr);
    // The click below goes to the node's place in the viewport, so the node has to be scrolled
    // into view first.
    window.tvwOrg()->scrollToItem(node);
    QTest::mouseClick(window.tvwOrg()->viewport(), Qt::LeftButton, {}, window.tvwOrg()->visualItemRect(node).center());
    EXPECT_EQ(window.OrgID(), orgID);
    // Without rows the loop below would pass without checking anything.
    ASSERT_GT(prices.RecordCount(), 0);
    for (const Row row : prices)
        EXPECT_EQ(row.Text("orgID"), orgID);
    Grab("D01-list");

    const Money wholesale = price("wholesalePrice", orgID);
    // This work presses no button; the helper presses OK once it returns.
    Adjust(window, [&](TfrmTslPriceAdjust& dialog) {
        dialog.edtItem()->setFocus();
        QTest::keyClicks(dialog.edtItem(),
                         m_cache->DataSets("TbsStyles")->Unfiltered().Lookup("styleID", styleID, "styleNo").Text());
        // Return moves the style with the typed number into the list of chosen styles, which must
        // then hold exactly that one.
        QTest::keyClick(dialog.edtItem(), Qt::Key_Return);
        ASSERT_EQ(dialog.lvwDest()->count(), 1);
        SetKeyHint(*dialog.edtOrg(), orgID);
        // Turns to the second page, so that the picture shows the price boxes.
        dialog.Pages()->setCurrentIndex(1);
        dialog.findChild<QLineEdit*>("edtWholeSalePriceA")->setText("5");
        dialog.grab().save(QString(MODULE_SCREENS) + "/D01-adjust-prices.png");
    });
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    // Five per cent more than the price read before the dialog: 200.00 would have to become
    // 210.00.
    EXPECT_EQ(price("wholesalePrice", orgID), wholesale.Scaled(105, 100));
    // Nothing else moved, on the server and in the cached table, which shows the server's prices.
    for (const Row row : prices.Unfiltered()) {
        // The one row that was meant to change; here the cached price must equal the one just read
        // from the database.
        if (row.Text("styleID") == styleID && row.Text("orgID") == orgID) {
            EXPECT_EQ(Money::Parse(row.Text("wholesalePrice")), std::optional(price("wholesalePrice", orgID)));
            continue;
        }
        EXPECT_EQ(row.Text("wholesalePrice") + "/" + row.Text("retailPrice"), before[row.Text("priceID")]);
    }

    // A value the server cannot keep changes nothing, and says so.
    const Money retail = price("retailPrice", orgID);
    // The number is whole, so the dialog accepts it as a percentage; the failure comes only when
    // the statement is carried out.
    Adjust(window, [&](TfrmTslPriceAdjust& dialog) {
        SetKeyHint(*dialog.edtOrg(), orgID);
        dialog.findChild<QLineEdit*>("edtRetailPriceA")->setText("999999999999999");
    });
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_TRUE(answerer.Texts().last().startsWith("调价没有成功")) << answerer.Texts().last().toStdString();
    EXPECT_EQ(price("retailPrice", orgID), retail);

    // The shared table gets back the filter it had.
    window.close();
    EXPECT_EQ(prices.FilterText(), filterBefore);
}

// The two refused falls come first and the accepted rise last, because the rise writes new prices
// and the earlier rows are compared with the sums taken at the start.
TEST_F(SalePriceTest, AFallThatWouldTakeAChosenPriceBelowZeroIsRefusedBeforeAnythingIsWritten)
{
    auto& window = static_cast<TfrmTslSalePrice&>(Open("D01"));
    const QString orgID = Value("Select Top 1 orgID From TslSalePrice Where AspID=%A%", {{"A", m_cache->AspID()}});
    // Two sums as one text. A refused fall must leave both as they were, whether it was for the
    // retail or the member's price.
    const auto prices = [&] {
        return Value("Select sum(retailPrice) From TslSalePrice Where orgID=%O%", {{"O", orgID}}) + "/" +
               Value("Select sum(vipPrice) From TslSalePrice Where orgID=%O%", {{"O", orgID}});
    };
    const QString before = prices();
    const double cheapest = Value("Select min(vipPrice) From TslSalePrice Where orgID=%O%", {{"O", orgID}}).toDouble();
    // Also stops the test when the organisation has no member's prices, as an empty answer
    // converts to 0.
    ASSERT_GT(cheapest, 0);
    // The typed amount is the cheapest price cut to a whole number plus one, so it is greater than
    // that price: 219.50 gives 220, and 219.50-220 is below zero. A fall of 150 per cent gives the
    // factor 1-1.5, below zero for any price. The same amount as a rise shows that the direction
    // is refused, not the size.
    const struct {
        const char* what;
        const char* box;
        QString typed;
        const char* lowered;
        bool refused;
    } cases[] = {
        {"a fall by more than all of a price", "edtRetailPriceA", "150", "radRetailPriceDown", true},
        {"a fall by more than the cheapest price", "edtVipPriceB", QString::number(int(cheapest) + 1),
         "radVipPriceDown", true},
        {"a rise by as much", "edtVipPriceB", QString::number(int(cheapest) + 1), nullptr, false},
    };
    for (const auto& adjustment : cases) {
        SCOPED_TRACE(adjustment.what);
        MessageBoxAnswerer answerer;
        bool stayedOpen = false;
        Adjust(window, [&](TfrmTslPriceAdjust& dialog) {
            SetKeyHint(*dialog.edtOrg(), orgID);
            auto* edit = dialog.findChild<QLineEdit*>(adjustment.box);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, adjustment.typed);
            if (adjustment.lowered != nullptr)
                dialog.findChild<QRadioButton*>(adjustment.lowered)->click();
            // Pressed here so that the next line sees whether this first press closed the dialog.
            dialog.spbOK()->click();
            stayedOpen = dialog.isVisible();
        });
        if (adjustment.refused) {
            // The helper presses OK once more on a dialog that stays open.
            ASSERT_FALSE(answerer.Texts().isEmpty());
            EXPECT_TRUE(answerer.Texts().last().contains("调整后将小于零")) << answerer.Texts().last().toStdString();
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(prices(), before);
        } else {
            EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
            // The accepted rise must reach the database, or the unchanged sums above would prove
            // nothing.
            EXPECT_NE(prices(), before);
        }
    }
}

TEST_F(SalePriceTest, TheStylesOfTheChosenClassAreListedAndNoClassListsThoseWithout)
{
    auto& window = static_cast<TfrmTslSalePrice&>(Open("D01"));
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    // The expected codes, worked out from the cached styles; an empty key gives the styles without
    // a class. Sorted, because the order in the dialog's list is not what is tested.
    const auto codesOf = [&](const QString& classID) {
        QStringList codes;
        for (const Row style : styles)
            if (style.Text("classID").trimmed() == classID)
                codes << style.Text("styleNo").trimmed();
        codes.sort();
        return codes;
    };
    const QString classID = styles.At(0).Text("classID").trimmed();
    ASSERT_FALSE(classID.isEmpty());
    // The class must leave some styles out, or listing it could not be told from listing all of
    // them.
    ASSERT_LT(codesOf(classID).size(), styles.RecordCount());
    Adjust(window, [&](TfrmTslPriceAdjust& dialog) {
        // Reads the code from the node stored with each item and not from the item's visible text.
        const auto listed = [&] {
            QStringList codes;
            for (int i = 0; i < dialog.lvwSource()->count(); ++i)
                codes << dialog.lvwSource()->item(i)->data(Qt::UserRole).value<TNodeType>().Code;
            codes.sort();
            return codes;
        };
        QLineEdit& box = *dialog.edtTree();
        box.setFocus();
        // Return on an empty box lists the styles without a class, which must be fewer than all
        // the styles.
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(listed(), codesOf(""));
        EXPECT_LT(listed().size(), styles.RecordCount());

        // A class as its lookup list leaves it in the box.
        box.setText(m_cache->DataSets("TbsClasses")->Unfiltered().Lookup("classID", classID, "className").Text());
        SetKeyHint(box, classID);
        QTest::keyClick(&box, Qt::Key_Return);
        // What was listed stays.
        QStringList both = codesOf(classID) + codesOf("");
        // Both parts are sorted, but joined end to end they need not be.
        both.sort();
        EXPECT_EQ(listed(), both);
        // Return uses the class up: the box loses its text and its key, ready for the next one.
        EXPECT_EQ(box.text(), "");
        EXPECT_EQ(KeyHint(box), "");
        // Closes the dialog without a change; the helper then finds it closed and presses nothing.
        dialog.spbCancle()->click();
    });
}

// Reads the list as the user sees it: the cells' text, the totals row and the range of visible
// columns, first as opened, then after a price is edited and last in a resized window.
TEST_F(SalePriceTest, TheListShowsEachVipPriceInViewBesideTheTree)
{
    MessageBoxAnswerer answerer(AnswerYes);
    auto& window = static_cast<TfrmTslSalePrice&>(Open("D01"));
    window.spbShowHide()->click();
    TqxGrid& list = *window.MasterGrid();
    const int vip = list.ColumnIndex("vipPrice");
    ASSERT_GE(vip, 1);
    EXPECT_EQ(list.CellText(vip, 0), "会员价");
    // The sample chain prices the shop's three styles at members' prices equal to their retail prices.
    QTreeWidgetItem* shop = window.tvwOrg()->findItems("杭州湖滨店", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(shop, nullptr);
    window.tvwOrg()->scrollToItem(shop);
    QTest::mouseClick(window.tvwOrg()->viewport(), Qt::LeftButton, {}, window.tvwOrg()->visualItemRect(shop).center());
    // Member's price by the text of column 1. Reading stops at the first row whose column 1 is
    // empty, so blank rows and the totals row stay out.
    const auto shown = [&] {
        std::map<QString, QString> prices;
        for (int row = 1; row <= list.LastDataRow() && !list.Cells(1, row).isEmpty(); ++row)
            prices[list.CellText(1, row)] = list.CellText(vip, row);
        return prices;
    };
    // The visible columns start at LeftCol: with LeftCol 3 and four visible, 3 to 6 are in view
    // and 7 is not.
    const auto inView = [&] { return vip >= list.LeftCol() && vip < list.LeftCol() + list.VisibleColCount(); };
    using Prices = std::map<QString, QString>;
    EXPECT_EQ(shown(), (Prices{{"BSQ2001", "219.00"}, {"LYQ2001", "369.00"}, {"LYQ2002", "429.00"}}));
    // A sum of prices means nothing: the totals row leaves them out.
    for (const char* price : {"brandPrice", "wholesalePrice", "retailPrice", "vipPrice"}) {
        const int col = list.ColumnIndex(price);
        ASSERT_GE(col, 1) << price;
        EXPECT_EQ(list.CellText(col, list.SumRow()), "") << price;
    }
    EXPECT_TRUE(inView());
    Grab("D01-vip");

    // A member's price typed in the record is the one the list shows, and wider the list still shows it whole.
    const int row = list.FindRow(1, "LYQ2001");
    ASSERT_GE(row, 1);
    // Grid rows count from 1 below the title row and the model's from 0, so grid row 2 is model
    // row 1. Column 0 of the model is column 1 of the grid.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row - 1, 0)).center());
    // Back to the record, where the price is typed; the second press below returns to the list.
    window.spbShowHide()->click();
    Key(Qt::Key_F2);
    Type("VIPPrice", "1288.5");
    Key(Qt::Key_F3);
    // Only a save that went through leaves the edit state; otherwise the message texts tell why.
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    window.spbShowHide()->click();
    EXPECT_EQ(shown(), (Prices{{"BSQ2001", "219.00"}, {"LYQ2001", "1,288.50"}, {"LYQ2002", "429.00"}}));
    EXPECT_EQ(list.CellText(vip, list.SumRow()), "");
    EXPECT_TRUE(inView());
    window.resize(1000, 500);
    EXPECT_TRUE(inView());
    // In view is not enough: a column squeezed to a sliver would pass the check above.
    EXPECT_GT(list.ColWidths(vip), 50);
}

} // namespace
} // namespace pellora
