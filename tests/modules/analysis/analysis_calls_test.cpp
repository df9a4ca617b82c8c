// How each analysis asks its procedure: the call composed from the conditions, each value quoted once and in its
// place, and the scope checked before anything is sent.

#include "tests/modules/analysis/analysis_fixture.h"

#include <QButtonGroup>

namespace pellora {
namespace {

using CallsTest = AnalysisTest;

// Each piece carries its own leading comma, so the run joins straight onto a preceding argument:
// Empties(2) gives ,'','' and Empties(0) gives nothing.
QString Empties(int count)
{
    return QString(",''").repeated(count);
}

TEST_F(CallsTest, EachAnalysisSendsItsConditionsInTheOrderOfItsCall)
{
    // The call is compared whole, so its spacing counts as much as its values, including the
    // double blanks after some procedure names and the blank before '' in J02.
    struct Case {
        const char* program;
        const char* user;
        QString call;
    };
    const QString stockGrouping = "'productNo,productName,styleNo,sizeName,colorName,warehouseName'";
    // J02 runs under both users and must compose the same text for each.
    for (const Case& each : {
             Case{"J01", "Public",
                  "SPstInOutQuery  %A,'2',%O,%B,%E" + Empties(10) +
                      ",'year,clothCode,seasonName,styleName,productName,className,groupName','0000'"},
             Case{"J02", "liwei", "SPanStockAnalysis %A,'0',%W, ''" + Empties(9) + "," + stockGrouping + ",'0000'"},
             Case{"J02", "Public", "SPanStockAnalysis %A,'0',%W, ''" + Empties(9) + "," + stockGrouping + ",'0000'"},
             Case{"J03", "liwei",
                  "SPstInventroyDistribute %A,'0',%W,%E" + Empties(10) +
                      ",'year,seasonName,groupID,styleNo,purchasePrice,productName,sizeID,ColorName,warehouseName',"
                      "'0000'"},
             Case{"J04", "Public", "SPanSaleAnalysis  %A,%B,%E,'','',%O" + Empties(11) + ",'0','1','0','0000'"},
             Case{"J05", "Public",
                  "SPstPrSlQuery  %A,%B,%E,'0'" + Empties(10) + ",'styleNo,colorName,sizeName','0000'"},
         }) {
        SCOPED_TRACE(each.program);
        TfrmReport& report = OpenReport(each.program, each.user);
        QString call = Pattern(report);
        // With an empty warehouse ID the search text would be '' and every empty argument in the
        // call would turn into %W, so the replacement is skipped then.
        if (!m_cache->WareHouseID().isEmpty())
            call.replace("'" + m_cache->WareHouseID() + "'", "%W");
        EXPECT_EQ(call, each.call);
        // The result of save() is not checked, so a picture that cannot be written does not fail
        // the test.
        report.grab().save(QString(MODULE_SCREENS) + "/" + each.program + "-conditions.png");
        m_window.reset();
    }
}

TEST_F(CallsTest, EachGroupByButtonSendsTheFieldsItGroupsBy)
{
    const QString captions = "货品,款式,类别,尺码组,尺码,颜色,面料,品牌,年份,布卡,季节";
    const QStringList goods = {"styleNo,styleName", "classNo,className",
                               "groupNo,groupName", "sizeNo,sizeName",
                               "colorNo,colorName", "ingredientNo,ingredientName",
                               "brandNo,brandName", "year",
                               "clothCode",         "seasonName"};
    QStringList perWarehouse;
    // Adds the warehouse to each grouping, so "year" becomes "year,warehouseName".
    for (const QString& fields : goods)
        perWarehouse << fields + ",warehouseName";
    // The style grouping of J02 does not follow that pattern: it sends a longer list that begins
    // with the IDs.
    perWarehouse[0] = "styleID,sizeID,colorID,styleNo,styleName,year,seasonName,clothCode,className,groupName,"
                      "warehouseName";
    const QString byWarehouse = "warehouseNo,warehouseName";
    struct Case {
        const char* program;
        QString captions;
        QStringList fields;
    };
    // Fields are listed in the order of the captions: first the program's own default grouping,
    // then the ten of goods or perWarehouse, and for J01 and J02 the warehouse last. A new button
    // needs its caption and its fields at the same position.
    for (const Case& each : {
             Case{"J05", captions, QStringList{"styleNo,colorName,sizeName"} + goods},
             Case{"J01", captions + ",仓库",
                  QStringList{"year,clothCode,seasonName,styleName,productName,className,groupName"} + goods +
                      QStringList{byWarehouse}},
             Case{"J02", captions + ",仓库",
                  QStringList{"productNo,productName,styleNo,sizeName,colorName,warehouseName"} + perWarehouse +
                      QStringList{byWarehouse}},
         }) {
        SCOPED_TRACE(each.program);
        TfrmReport& report = OpenReport(each.program);
        const QList<QRadioButton*> buttons = Child<QWidget>("GroupBy").findChildren<QRadioButton*>();
        QStringList shown;
        for (const QRadioButton* button : buttons)
            shown << button->text();
        EXPECT_EQ(shown.join(','), each.captions);
        // Stops the test here on a mismatch, because the loop below uses the button's index to
        // read each.fields.
        ASSERT_EQ(buttons.size(), each.fields.size());
        for (qsizetype index = 0; index < buttons.size(); ++index) {
            // Clicks near the left edge at mid height, where the indicator is drawn. The centre of
            // a button wider than its caption may lie outside the area that reacts to a click.
            QTest::mouseClick(buttons[index], Qt::LeftButton, {}, QPoint(6, buttons[index]->height() / 2));
            // The opening comma and quote pin the whole argument: ",'year','0000'" does not match
            // a longer list that merely ends in year.
            EXPECT_TRUE(report.ComposedCall().endsWith(",'" + each.fields[index] + "','0000'"))
                << report.ComposedCall().toStdString();
        }
        m_window.reset();
    }
}

TEST_F(CallsTest, ATypedTextIsSentQuotedInItsOwnPlaceAndChangesNoOther)
{
    TfrmReport& report = OpenReport("J05");
    // A value that looks like a parameter name must arrive literally, and the real grouping must
    // still stand in its own place.
    Type("year", "@groupBy");
    Type("clothCode", "O'Neil");
    // Five empties, the two typed values and three empties fill the ten places that are all empty
    // in the untouched J05 call. The apostrophe in O'Neil is doubled inside its quotes.
    EXPECT_EQ(Pattern(report), "SPstPrSlQuery  %A,%B,%E,'0'" + Empties(5) + ",'@groupBy','O''Neil'" + Empties(3) +
                                   ",'styleNo,colorName,sizeName','0000'");

    // No group-by button checked sends no grouping.
    auto& byGoods = Child<QRadioButton>("radByProduct");
    // An exclusive button group does not let its checked button be unchecked, so exclusivity has
    // to go first.
    byGoods.group()->setExclusive(false);
    byGoods.setChecked(false);
    EXPECT_TRUE(report.ComposedCall().endsWith(",'','0000'")) << report.ComposedCall().toStdString();
}

TEST_F(CallsTest, TheSaleAnalysisSendsThePositionsOfItsChoices)
{
    TfrmReport& report = OpenReport("J04");
    // The three choices differ from each other and from the '0','1','0' of the untouched J04 call,
    // so a swapped or ignored one shows up.
    Choose("cstType", 2);
    Choose("cstDate", 4);
    Choose("cstGroupBy", 13);
    // The edit shows the caption, while the call below carries the position 13.
    EXPECT_EQ(Edit("cstGroupBy").text(), "客户");
    EXPECT_TRUE(report.ComposedCall().endsWith(",'2','4','13','0000'")) << report.ComposedCall().toStdString();
}

TEST_F(CallsTest, AStockScopeWithoutItsWarehouseOrOrganisationIsRefusedBeforeAnythingIsSent)
{
    // An empty refusal marks a case that must go through without any message.
    struct Case {
        const char* program;
        int scope;
        const char* emptied;
        QString refusal;
    };
    for (const Case& each : {Case{"J02", 0, "warehouseID", "请选择一个仓库"}, Case{"J02", 1, "orgID", "请选择一个机构"},
                             Case{"J03", 2, "orgID", "请选择一个机构"}, Case{"J03", 0, "warehouseID", "请选择一个仓库"},
                             Case{"J01", 0, "warehouseID", "请选择一个仓库"}, Case{"J01", 2, "orgID", ""}}) {
        SCOPED_TRACE(std::string(each.program) + " " + each.emptied);
        TfrmReport& report = OpenReport(each.program, "liwei");
        Choose("warehouseType", each.scope);
        Type(each.emptied, "");
        // The key hint is cleared along with the text, so that no earlier key stays behind the
        // emptied edit.
        SetKeyHint(Edit(each.emptied), {});
        // Has to exist before the click, since a modal message box opened by the click would hold
        // the test until it is answered.
        MessageBoxAnswerer answers;
        QTest::mouseClick(&report.Button("spbQuery"), Qt::LeftButton);
        if (each.refusal.isEmpty()) {
            // The in/out checks the warehouse alone: the subtree of no organisation is sent as ''.
            EXPECT_TRUE(answers.Texts().isEmpty());
            EXPECT_TRUE(report.ComposedCall().contains(",'2','',")) << report.ComposedCall().toStdString();
        } else {
            EXPECT_EQ(answers.Texts(), QStringList{each.refusal});
            // A data set that is still closed shows that the refusal came before the query was
            // opened.
            EXPECT_FALSE(report.GetDataSet().IsOpen());
        }
        m_window.reset();
    }
}

TEST_F(CallsTest, HidingTheConditionsHidesTheGroupByRowWithThem)
{
    TfrmReport& report = OpenReport("J01");
    auto& row = Child<QWidget>("GroupBy");
    EXPECT_TRUE(row.isVisible());
    QTest::mouseClick(&report.Button("spbHide"), Qt::LeftButton);
    EXPECT_FALSE(row.isVisible());
    QTest::mouseClick(&report.Button("spbHide"), Qt::LeftButton);
    EXPECT_TRUE(row.isVisible());
    // Once shown again, the row must also end above the bottom edge of the background shape, not
    // merely be visible.
    EXPECT_LT(row.geometry().bottom(), report.ShapeBK().geometry().bottom());
}

} // namespace
} // namespace pellora
