// The form factory against the real server: a window made from its program's rows and handed what it needs, the
// later of two window rows, captions, unknown and foreign classes, a window beside a bill that runs modally, and the
// offline refusal that lets the till through.

#include "controls/grid/event_guard.h"
#include "platform/error.h"
#include "runtime/forms/class_registry.h"
#include "runtime/forms/editor.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace pellora {
namespace {

class FactoryTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_cache = NewCache();
    }
    void TearDown() override
    {
        m_main.reset();
        if (m_cache)
            m_cache->UnLoadModule();
    }

    TfrmMain& Main(const QString& user)
    {
        m_cache->LoadModule();
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        return *m_main;
    }

    std::unique_ptr<TfrmCache> m_cache;
    std::unique_ptr<TfrmMain> m_main;
};

TEST_F(FactoryTest, MakesTheProgramsWindowAndHandsItWhatItNeeds)
{
    LoadOnline(*m_cache);
    TfrmMain& main = Main("zhaomin");
    main.NClick("ibus");

    const std::unique_ptr<TfrmBasic> colors = main.CreateEditor("T01");
    ASSERT_NE(colors, nullptr);
    EXPECT_STREQ(colors->metaObject()->className(), "pellora::testing::TfrmTestColors");
    EXPECT_EQ(colors->Cache(), m_cache.get());
    EXPECT_EQ(colors->Data(), &main);
    EXPECT_EQ(colors->ImeName(), "ibus");
    EXPECT_EQ(colors->ProgramName(), "T01");
    EXPECT_EQ(colors->ProgramDesc(), "颜色资料");
    EXPECT_EQ(colors->windowTitle(), "颜色资料 - " + m_cache->CompanyName());
    EXPECT_NE(colors->findChild<QLabel*>("lblcolorNo"), nullptr) << "its FormCreate has run";
    EXPECT_EQ(colors->parent(), nullptr) << "the caller owns it";

    // Of the window rows "M", "X" and "R", the last of the two kinds that open windows wins; no program row gives it
    // a caption, so it keeps its own.
    const std::unique_ptr<TfrmBasic> later = main.CreateEditor("T09");
    ASSERT_NE(later, nullptr);
    EXPECT_STREQ(later->metaObject()->className(), "pellora::testing::TfrmTestColors");
    EXPECT_EQ(later->ProgramDesc(), "");
    EXPECT_EQ(later->windowTitle(), "代码资料");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(FactoryTest, ClassesThatNobodyRegisteredOrThatAreNoWindowsGiveNone)
{
    LoadOnline(*m_cache);
    TfrmMain& main = Main("Public");
    RegisterClass("TfrmNotAWindow", QObject::staticMetaObject, [](QWidget*) -> QObject* { return new QObject; });

    // Through the handler, as the menu opens it, the error is shown and no window is made.
    const MessageBoxAnswerer answerer;
    int made = 0;
    main.SetModalStep([&](TfrmBasic&) { ++made; });
    Guarded([&] { EXPECT_EQ(main.CreateEditor("T08"), nullptr); });
    EXPECT_EQ(answerer.Texts(), QStringList{"类 Tfrm 没有找到"});
    EXPECT_THROW(main.CreateEditor("NoSuch"), Error);

    EXPECT_EQ(main.CreateEditor("T07"), nullptr);
    EXPECT_EQ(answerer.Texts().size(), 1) << "a class that is no window gives none, silently";
    UnRegisterClass("TfrmNotAWindow");
}

TEST_F(FactoryTest, AWindowBesideOpensOnlyForAProgramThatTheUserMayUseAndAModuleBuilt)
{
    LoadOnline(*m_cache);
    TfrmMain& main = Main("zhaomin");
    const MessageBoxAnswerer answerer;

    ASSERT_TRUE(main.ShowBeside("T01"));
    TfrmBasic* beside = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* basic = qobject_cast<TfrmBasic*>(window); basic != nullptr && basic->ProgramName() == "T01")
            beside = basic;
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->isVisible());
    EXPECT_FALSE(beside->isModal());
    const QPointer<TfrmBasic> closed(beside);
    beside->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "it frees itself when it closes";

    // A program without a window of a module, and one that the catalog does not offer, open nothing, silently.
    EXPECT_FALSE(main.ShowBeside("T08"));
    EXPECT_FALSE(main.ShowBeside("NoSuch"));
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(FactoryTest, AWindowBesideABillTakesKeysAndClicksWhileTheBillRunsModally)
{
    LoadOnline(*m_cache);
    TfrmMain& main = Main("zhaomin");
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const MessageBoxAnswerer answerer;
    // The bill runs in its own modal loop, as the menu shows it.
    std::unique_ptr<TfrmBasic> bill = main.CreateEditor("T01");
    ASSERT_NE(bill, nullptr);
    QPointer<TfrmBasic> beside;
    QString typed;
    bool wasModal = true;
    QTimer::singleShot(0, bill.get(), [&] {
        [&] {
            ASSERT_TRUE(main.ShowBeside("T01"));
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* basic = qobject_cast<TfrmBasic*>(window);
                    basic != nullptr && basic != bill.get() && basic->ProgramName() == "T01")
                    beside = basic;
            ASSERT_NE(beside, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(beside));
            wasModal = beside->isModal();
            // Through the window system, where a window that a modal loop keeps out gets nothing: a click on the
            // window, F1 to begin a record, and a code typed into its first field.
            QWindow* window = beside->windowHandle();
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, beside->height() - 5));
            QTest::keyClick(window, Qt::Key_F1);
            for (const char key : {'C', '9'})
                QTest::keyClick(window, key);
            if (auto* code = beside->findChild<QLineEdit*>("edtcolorNo"))
                typed = code->text();
        }();
        bill->done(QDialog::Rejected);
    });
    bill->exec();
    EXPECT_FALSE(wasModal);
    EXPECT_EQ(typed, "C9") << answerer.Texts().join('\n').toStdString();
    ASSERT_FALSE(beside.isNull());
    EXPECT_EQ(qobject_cast<TfrmEditor*>(beside.data())->State(), TqxState::isInsert);
    // It goes with the bill at the latest.
    bill.reset();
    EXPECT_TRUE(beside.isNull());
}

TEST_F(FactoryTest, OfflineOnlyTheTillOpens)
{
    LoadOnline(*m_cache);
    m_cache.reset();
    ServerGone();
    m_cache = NewCache();
    ASSERT_FALSE(m_cache->Connect(true));
    TfrmMain& main = Main("zhaomin");

    // The catalog's till is the retail package's, which this program does not load: a plain window stands in for it.
    RegisterClass("TfrmTrtSale", TfrmBasic::staticMetaObject,
                  [](QWidget* owner) -> QObject* { return new TfrmBasic(owner); });
    const MessageBoxAnswerer answerer;
    const std::unique_ptr<TfrmBasic> till = main.CreateEditor("F02");
    UnRegisterClass("TfrmTrtSale");
    ASSERT_NE(till, nullptr);
    EXPECT_EQ(till->ProgramDesc(), "前台收银");
    EXPECT_EQ(answerer.Texts(), QStringList());

    EXPECT_EQ(main.CreateEditor("T01"), nullptr);
    EXPECT_EQ(main.CreateEditor("f02"), nullptr) << "the code is compared exactly";
    EXPECT_EQ(answerer.Texts(), QStringList(2, "系统在离线状态，不能使用此程序"));
}

} // namespace
} // namespace pellora
