// The tenant's newest message on the main window's message line, against the real server: a click on it, or Enter
// or Space once Tab has brought the keyboard to it, opens the message reader on that message.

#include "runtime/forms/class_registry.h"
#include "runtime/forms/editor.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace pellora {
namespace {

// The last two digits tell the keys apart, and Start() also cuts them out as the messages'
// numbers.
const QString kOlder = "{10000000-0000-0000-0000-000000000001}";
const QString kNewer = "{10000000-0000-0000-0000-000000000002}";

/// A message reader over the tenant's messages.
class TfrmTestMessages : public TfrmEditor {
public:
    explicit TfrmTestMessages(QWidget* owner) : TfrmEditor(owner) {}

    void Init() override
    {
        TfrmEditor::Init();
        SetTableName("TmlMessages");
        SetKeyField("messageID");
    }
    void FormCreate() override
    {
        // The base builds the form first, then Init() names the table and the key field that the
        // rows are read by.
        TfrmEditor::FormCreate();
        Init();
    }
};

class MessagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window goes before its reader class is unregistered, so no window is left that could
        // still ask for that class.
        m_main.reset();
        UnRegisterClass(m_reader);
    }

    /// A server of the sample chain with two messages, and the main window of its administrator, shown.
    void Start()
    {
        ASSERT_TRUE(QDir().mkpath(m_client));
        ASSERT_EQ(m_server.RunOnData({"init"}, {"--sample"}).code, 0);
        testing::ProgramRows rows = testing::TestModulePrograms();
        m_reader = WindowOfProgram(m_server, rows, {"L02", "信息发布", "", "F", 9}, "M", "TestMessages");
        ASSERT_NO_THROW(testing::AddProgramRows(m_server.Data(), "Zero", rows));
        // Enrol, Serve and the wait must all get this one port, or the client would look for the
        // server elsewhere.
        const quint16 port = testing::ServerProcess::FreePort();
        m_server.Enrol(port, m_client + "Installation.ini");
        m_server.Serve(port);
        testing::ServerProcess::WaitUntilServing(port);
        RegisterClass(m_reader, TfrmEditor::staticMetaObject,
                      [](QWidget* owner) -> QObject* { return new TfrmTestMessages(owner); });

        m_cache.SetAppPath(m_client);
        m_cache.SetTimeLimit(5s);
        ASSERT_TRUE(m_cache.Connect(true)) << m_cache.LastError().toStdString();
        ASSERT_TRUE(m_cache.UpdateCache({}, {}, false));
        // The row of kNewer has the later date, so its subject is the one expected on the line.
        // The number is cut from the key: mid(35, 2) of kOlder gives "01".
        for (const auto& [id, subject, date] :
             {std::tuple{kOlder, "月底盘点", "2025-01-15"}, std::tuple{kNewer, "新款到货", "2025-03-02"}})
            ASSERT_TRUE(
                m_cache.ExeSql(QString("Insert Into TmlMessages(messageID,aspID,messageNo,subject,text,dateCreated) "
                                       "Values('%1','Zero','%2','%3','请各店留意','%4')")
                                   .arg(id, id.mid(35, 2), subject, date)))
                << m_cache.LastError().toStdString();

        m_cache.SetUserName("Public");
        // Made only after both messages are stored, as nothing here refreshes the message line
        // later.
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(&m_cache);
        m_main->FormCreate();
        // Runs for each window handed to the step. The row count and current key are copied into
        // the fixture here, so the tests need not touch the reader afterwards.
        m_main->SetModalStep([this](TfrmBasic& window) {
            m_opened << window.ProgramName();
            if (auto* reader = dynamic_cast<TfrmTestMessages*>(&window)) {
                m_readerRows = reader->GetDataSet()->RecordCount();
                m_readerOn = reader->GetDataSet()->Get("messageID").Text();
            }
        });
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void ClickMessageLine() const
    {
        auto* line = m_main->findChild<QLabel*>("lblMsg");
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    }

    // Declared first because the client path and the server's data folder are built from it.
    // Destruction runs in reverse, so the folder outlives the server, and the cache outlives the
    // window that points to it.
    QTemporaryDir m_folder;
    // Ends in a slash, since file names are appended to it directly.
    QString m_client = m_folder.filePath("client") + '/';
    testing::ServerProcess m_server{m_folder.filePath("data"), kPassword};
    TfrmCache m_cache;
    std::unique_ptr<TfrmMain> m_main;
    /// The class of the message reader, which the test's own stands in for.
    QString m_reader;
    QStringList m_opened;
    // Stays -1 if no reader was opened, which differs from a reader that found 0 rows.
    int m_readerRows = -1;
    QString m_readerOn;
};

TEST_F(MessagesTest, ClickOnTheNewestMessageOpensTheReaderOnIt)
{
    Start();
    EXPECT_EQ(m_main->MessageLine(), "新款到货");
    EXPECT_EQ(m_main->MessageID(), kNewer);

    const MessageBoxAnswerer answerer;
    ClickMessageLine();
    // Comparing the whole list also proves that the click opened one window and no other.
    EXPECT_EQ(m_opened, QStringList{"L02"});
    EXPECT_EQ(m_readerRows, 2) << "the reader lists every message of the tenant";
    EXPECT_EQ(m_readerOn, kNewer);
    EXPECT_EQ(answerer.Texts(), QStringList());
}

TEST_F(MessagesTest, TheMessageLineOpensFromTheKeyboardToo)
{
    Start();
    m_main->activateWindow();
    // Without an active window focusWidget() is null, and the loop below would have nothing to
    // send Tab to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    auto* line = m_main->findChild<QLabel*>("lblMsg");
    ASSERT_NE(line, nullptr);
    // Each Tab goes to whichever widget holds the focus by then. The limit of 40 ends the loop if
    // the line is never reached, and the assertion after it then fails.
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != line; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), line) << "Tab does not reach the message line";
    m_main->grab().save(QString(SHELL_SCREENS) + "/main_message_focused.png");
    const MessageBoxAnswerer answerer;
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Space);
    // One entry for each key: Enter gives the first "L02", Space the second. The reader's key
    // checked next is the one from the second opening, which overwrote the first.
    EXPECT_EQ(m_opened, QStringList({"L02", "L02"}));
    EXPECT_EQ(m_readerOn, kNewer);
    EXPECT_EQ(answerer.Texts(), QStringList());
}

} // namespace
} // namespace pellora
