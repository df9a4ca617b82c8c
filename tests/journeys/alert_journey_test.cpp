// The alerts at a change of user, through the real program: the shop's manager, whose alerts the sample chain has
// switched on, gets the alert list on its first kind with rows as soon as she has logged in; the cashier, who has
// nothing to be alerted of, goes straight on to the menu.

#include "tests/journeys/journey.h"

#include <QJsonArray>

namespace pellora::testing {
namespace {

const QString kShopManager = QStringLiteral("huangli");
const QString kCashier = QStringLiteral("zhaomin");

/// The captions of the kinds, in the order of their buttons.
const QStringList kKinds = {"采购到货逾期", "销售交货逾期", "应收帐款逾期", "配送收货逾期",
                            "低于安全库存", "负库存销售",   "货品断码",     "生日提醒"};

/// Whether a dumped grid shows a first row: the row number leads it, the cells follow.
bool HasRows(const QJsonObject& cells)
{
    const QJsonArray rows = cells["rows"].toArray();
    if (rows.isEmpty())
        return false;
    const QJsonArray first = rows.first().toArray();
    for (qsizetype col = 1; col < first.size(); ++col)
        if (!first[col].toString().trimmed().isEmpty())
            return true;
    return false;
}

class AlertJourney : public Journey {};

TEST_F(AlertJourney, AChangeOfUserOpensTheListOnItsFirstKindWithRowsAndOnlyWhenThereIsOne)
{
    Serve();
    DriverScript script;
    Login(script, "Public").Wait("TfrmMain").Click("spbChangeUser");
    Login(script, kShopManager)
        .Wait("TfrmAlertReport")
        .DumpText("lblProgramDesc")
        .DumpCells("Grid")
        .Shot(QString(SCREENS_DIR) + "/alert-list-after-change-of-user.png");
    // Then every kind in turn, to see which of them have rows.
    for (int kind = 1; kind <= kKinds.size(); ++kind)
        script.Click(QString("SpeedButton%1").arg(kind)).DumpText("lblProgramDesc").DumpCells("Grid");
    script.Close().Front("TfrmMain").Mark("manager").Click("spbChangeUser");
    Login(script, kCashier).Front("TfrmMain").DumpText("pnlStatus").Mark("cashier");
    const DriverLog log = RunHost(Leave(script), std::chrono::seconds(110));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Messages(), QStringList{"确定要退出本系统？"});

    EXPECT_EQ(log.WindowClasses().count("TfrmAlertReport"), 1) << "the cashier has nothing to be alerted of";
    EXPECT_TRUE(log.SplashMessages().contains("正在载入报警数据..."));
    EXPECT_TRUE(log.HasMark("cashier"));
    EXPECT_TRUE(log.LastText("pnlStatus").contains(kCashier));

    QList<QJsonObject> captions = log.Of("text");
    captions.removeIf([](const QJsonObject& text) { return text["name"].toString() != "lblProgramDesc"; });
    const QList<QJsonObject> grids = log.Of("cells");
    ASSERT_EQ(grids.size(), 1 + kKinds.size());
    ASSERT_EQ(captions.size(), 1 + kKinds.size());
    int first = -1;
    for (int kind = 0; kind < kKinds.size(); ++kind) {
        EXPECT_EQ(captions[1 + kind]["text"].toString(), kKinds[kind]);
        if (first < 0 && HasRows(grids[1 + kind]))
            first = kind;
    }
    ASSERT_GE(first, 0) << "the shop has something to be alerted of";
    EXPECT_EQ(captions[0]["text"].toString(), kKinds[first]) << "the list opens on the first kind with rows";
    EXPECT_TRUE(HasRows(grids[0]));
    EXPECT_EQ(grids[0]["rows"], grids[1 + first]["rows"]);
}

} // namespace
} // namespace pellora::testing
