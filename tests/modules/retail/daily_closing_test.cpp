// A shop's daily closing through its real window against the real server with the sample chain: the question, the
// open bills that hold the day up and open from its list, the closing once they are audited, and the calls that
// fail, which never close the day.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "shell/closing/blocking_bills.h"

#include <QDate>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>
#include <tuple>

namespace pellora {
namespace {

/// The field of a bill's number in the window of each program that the closing opens.
QString NumberField(const QString& program)
{
    return program == "F03" ? "rejectNo" : program == "F05" ? "crNo" : "cbNo";
}

class DailyClosingWindow : public PartnersTest {
protected:
    /// The closing as the main window's factory opens it for the user, shown: its question is asked as it shows.
    TfrmBasic& OpenClosing(const QString& user)
    {
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor("F07");
        if (!m_window)
            throw std::runtime_error("no closing window");
        m_window->show();
        QTest::qWait(50);
        return *m_window;
    }
    BlockingBills& Bills() const { return Child<BlockingBills>({}); }

    void Execute(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(pattern, arguments))) << m_cache->LastError().toStdString();
    }

    /// The grid's rows, each its key, code, type, number, organisation and date joined by "|".
    QStringList Rows() const
    {
        const TqxGrid& grid = Bills().Grid();
        QStringList rows;
        for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(4, row).isEmpty(); ++row) {
            QStringList cells;
            for (int col = 1; col <= 6; ++col)
                cells << grid.Cells(col, row);
            rows << cells.join('|');
        }
        return rows;
    }

    /// Double-clicks each row in turn, and returns what opened for each: the window's program and class, and the
    /// key and number of the bill that it shows.
    QStringList OpenEach(std::initializer_list<int> rows)
    {
        TqxGrid& grid = Bills().Grid();
        ModalWindows opened(m_window.get(), [](TfrmBasic& shown) {
            auto* editor = qobject_cast<TfrmEditor*>(&shown);
            const DataSet* bill = editor != nullptr ? editor->GetDataSet() : nullptr;
            return QStringList{shown.ProgramName(), QString(shown.metaObject()->className()).section("::", -1),
                               bill != nullptr ? bill->Text(editor->KeyField()) : QString(),
                               bill != nullptr ? bill->Text(NumberField(shown.ProgramName())) : QString()}
                .join(' ');
        });
        for (int row : rows)
            DoubleClickCell(grid, row, 3);
        return opened.Opened();
    }
};

TEST_F(DailyClosingWindow, OpenBillsHoldTheDayUpUntilTheyAreAudited)
{
    LogIn("huangli");
    const QString shop = m_cache->OrgID();
    // The chain's shop ends with its last return, float and hand-in waiting for the manager's audit.
    struct Kind {
        QString program, className, table, key, number, date, code, name;
    };
    const Kind kinds[] = {
        {"F03", "TfrmTrtRejects", "TrtRejects", "rejectID", "rejectNo", "dateRejected", "RR", "零售退货单"},
        {"F04", "TfrmTrtCashierBorrowing", "TrtCashierBorrowing", "cbID", "cbNo", "timeBorrowed", "RB", "收银借款"},
        {"F05", "TfrmTrtCashierReturning", "TrtCashierReturning", "crID", "crNo", "timeReturned", "RT", "收银缴款"},
    };
    struct Listed {
        QString date, number, row, opened;
    };
    std::vector<Listed> open;
    for (const Kind& kind : kinds) {
        const QString where = QString(" From %1 Where status='U' And orgID=%O%").arg(kind.table);
        ASSERT_EQ(Value("Select count(*)" + where, {{"O", shop}}), "1") << kind.table.toStdString();
        const QString key = Value("Select " + kind.key + where, {{"O", shop}});
        const QString number = Value("Select " + kind.number + where, {{"O", shop}});
        const QString date = Value("Select " + kind.date + where, {{"O", shop}}).left(10);
        open.push_back({date, number,
                        QStringList{key, kind.code, kind.name, number, m_cache->OrgName(), date}.join('|'),
                        QStringList{kind.program, kind.className, key, number}.join(' ')});
    }
    std::ranges::sort(
        open, [](const Listed& a, const Listed& b) { return std::tie(a.date, a.number) < std::tie(b.date, b.number); });
    QStringList rows;
    QStringList opened;
    for (const Listed& each : open) {
        rows << each.row;
        opened << each.opened;
    }

    {
        // Declined, the window closes without asking the server: the open bills would have kept it open.
        MessageBoxAnswerer answerer(Answering(false));
        OpenClosing("huangli");
        EXPECT_EQ(answerer.Texts(), QStringList{"是否日结?"});
        QTest::qWait(20);
        EXPECT_FALSE(m_window->isVisible());
    }
    {
        MessageBoxAnswerer answerer(Answering(true));
        TfrmBasic& window = OpenClosing("huangli");
        EXPECT_EQ(answerer.Texts(), QStringList{"是否日结?"});
        EXPECT_TRUE(window.windowTitle().startsWith("门店日结")) << window.windowTitle().toStdString();
        EXPECT_TRUE(window.isVisible());
        Grab("daily-closing-blocked");
        EXPECT_EQ(Bills().Message().text(), "以下单据未审核，请先审核，然后再进行日结操作！");
        EXPECT_TRUE(Bills().Message().isVisible());
        EXPECT_TRUE(Bills().Grid().isVisible());
        EXPECT_EQ(Rows().join('\n').toStdString(), rows.join('\n').toStdString());

        // Each opens in its own program on that bill, from the last row up.
        std::ranges::reverse(opened);
        EXPECT_EQ(OpenEach({3, 2, 1}).join('\n').toStdString(), opened.join('\n').toStdString());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(answerer.Texts(), QStringList{"是否日结?"});
    }

    // Once the manager has audited them, the day closes.
    for (const Kind& kind : kinds)
        Execute(QString("Update %1 Set status='C' Where status='U' And orgID=%O%").arg(kind.table), {{"O", shop}});
    MessageBoxAnswerer answerer(Answering(true));
    OpenClosing("huangli");
    EXPECT_EQ(answerer.Texts(), (QStringList{"是否日结?", "日结成功!"}));
    QTest::qWait(20);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(DailyClosingWindow, ARefusalIsShownAndNeverAnnouncedAsAClosing)
{
    // The connection's login is the manager's: a call in another user's name is refused.
    LogIn("huangli");
    MessageBoxAnswerer answerer(Answering(true));
    TfrmBasic& window = OpenClosing("Public");
    EXPECT_EQ(answerer.Texts(), (QStringList{"是否日结?", "日结没有完成：日结所指的用户不是当前登录的用户，不能日结"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(Bills().Message().isVisible()) << "no bill holds the day up";
    EXPECT_FALSE(Bills().Grid().isVisible());
}

TEST_F(DailyClosingWindow, AServerGoneAfterTheQuestionClosesNothing)
{
    LogIn("huangli");
    const auto serve = qScopeGuard([] {
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
    });
    MessageBoxAnswerer answerer([](QMessageBox& box) {
        if (box.text() == "是否日结?")
            s_server->Stop();
        AnswerYes(box);
    });
    TfrmBasic& window = OpenClosing("huangli");
    ASSERT_EQ(answerer.Texts().size(), 2);
    EXPECT_TRUE(answerer.Texts()[1].startsWith("日结没有完成：")) << answerer.Texts()[1].toStdString();
    EXPECT_GT(answerer.Texts()[1].size(), QString("日结没有完成：").size()) << "with the reason";
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DailyClosingWindow, OfflineItSaysSoAndCloses)
{
    LogIn("huangli");
    m_main = std::make_unique<TfrmMain>();
    m_main->SetCache(m_cache.get());
    m_main->FormCreate();
    m_window = m_main->CreateEditor("F07");
    ASSERT_NE(m_window, nullptr);
    // The server goes away between the menu and the window: the next statement finds it gone.
    s_server->Stop();
    const auto serve = qScopeGuard([] {
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
    });
    EXPECT_EQ(m_cache->GetValue("Select count(*) From TbsColors"), "");
    ASSERT_FALSE(m_cache->IsOnline());

    MessageBoxAnswerer answerer(Answering(true));
    m_window->show();
    QTest::qWait(50);
    EXPECT_EQ(answerer.Texts(), QStringList{"对不起，无法连接服务器，请检查网络！"});
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace
} // namespace pellora
