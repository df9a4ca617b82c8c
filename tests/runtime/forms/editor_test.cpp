// The single-table editor: its states and their captions, the five operations on buttons and keys with their rights
// and refusals, the system fields of a new row, and opening a table that the cache does not keep.

#include "controls/grid/event_guard.h"
#include "runtime/forms/editor.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/runtime/forms/forms_fixture.h"
#include "tests/support/server_process/server_process.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace pellora {

/// An editor of the cached customers, whose saves a test may refuse.
class TfrmCustomersEditor : public TfrmEditor {
    Q_OBJECT

public:
    using TfrmEditor::TfrmEditor;
    void Init() override
    {
        TfrmEditor::Init();
        SetTableName("TslCustomers");
        SetKeyField("customerID");
    }
    void CheckError(QString& message) override
    {
        TfrmEditor::CheckError(message);
        message = refusal;
    }
    QString refusal;
};

namespace {

using namespace std::chrono_literals;

class EditorTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The rows of a new customer carry the system fields.
        WriteCacheTable(m_app, "TslCustomers",
                        {"customerID", "customerNo", "customerNameBrief", "aspID", "creator", "dateCreated", "status"},
                        {{"{C1}", "C001", "华联商厦", "Zero", "admin", "2024-01-02", "N"}});
    }

    std::unique_ptr<TfrmCustomersEditor> MakeEditor(const QString& user)
    {
        m_cache.SetUserName(user);
        auto editor = std::make_unique<TfrmCustomersEditor>();
        editor->FormCreate();
        editor->Init();
        editor->SetCache(&m_cache);
        editor->SetProgramName("A01");
        editor->SetProgramDesc("客户资料");
        auto* code = new QLineEdit(editor.get());
        code->setObjectName("edtcustomerNo");
        code->setGeometry(100, 100, 150, 20);
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        m_code = code;
        m_window = editor.get();
        return editor;
    }

    /// A key pressed in the window's edit box, which a message box that has closed may have left without the focus.
    void Press(Qt::Key key)
    {
        QApplication::setActiveWindow(m_window);
        m_code->setFocus();
        QApplication::processEvents();
        QTest::keyClick(m_code, key);
    }

    QWidget* m_window = nullptr;
    QLineEdit* m_code = nullptr;
};

TEST_F(EditorTest, TheKeysRunTheOperationsAndTheStateShows)
{
    auto editor = MakeEditor("admin");
    const MessageBoxAnswerer answers([](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (button->text() == "是(&Y)")
                button->click();
    });
    EXPECT_EQ(editor->spbConnect()->text(), "状态[ 浏览 ] ");
    for (QToolButton* button :
         {editor->spbInsert(), editor->spbEdit(), editor->spbSave(), editor->spbCancle(), editor->spbDelete()})
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
    EXPECT_EQ(editor->spbDelete()->text(), "删除F5");
    editor->grab().save(ScreenFile("editor-browse"));

    DataSet& rows = *editor->GetDataSet();
    ASSERT_EQ(&rows, m_cache.DataSets("TslCustomers"));
    Press(Qt::Key_F1);
    EXPECT_EQ(editor->State(), TqxState::isInsert);
    EXPECT_EQ(editor->spbConnect()->text(), "状态[ 新增 ] ");
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")
                    .match(rows.Get("customerID").Text())
                    .hasMatch());
    EXPECT_EQ(rows.Get("creator").Text(), "admin");
    EXPECT_EQ(rows.Get("dateCreated").Text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(rows.Get("status").Text(), "N");
    editor->grab().save(ScreenFile("editor-insert"));

    // While a change is pending neither Insert nor Edit starts another.
    Press(Qt::Key_F2);
    EXPECT_EQ(answers.Texts(), QStringList{"请先[ 保存 ]或[ 取消 ]上一步操作"});
    EXPECT_EQ(editor->State(), TqxState::isInsert);
    Press(Qt::Key_F4);
    EXPECT_EQ(editor->State(), TqxState::isBrowser);
    EXPECT_EQ(rows.RecordCount(), 1);

    Press(Qt::Key_F2);
    EXPECT_EQ(editor->State(), TqxState::isEdit);
    EXPECT_EQ(editor->spbConnect()->text(), "状态[ 修改 ] ");
    editor->grab().save(ScreenFile("editor-edit"));
    // A refused save keeps the state; a clean one ends it.
    editor->refusal = "客户编号不能为空";
    Press(Qt::Key_F3);
    EXPECT_EQ(editor->State(), TqxState::isEdit);
    EXPECT_EQ(answers.Texts().last(), "客户编号不能为空");
    editor->refusal.clear();
    Press(Qt::Key_F3);
    EXPECT_EQ(editor->State(), TqxState::isBrowser);
    // Saving while browsing does nothing at all.
    const qsizetype shown = answers.Texts().size();
    editor->refusal = "不应出现";
    Press(Qt::Key_F3);
    EXPECT_EQ(answers.Texts().size(), shown);

    Press(Qt::Key_F5);
    EXPECT_EQ(answers.Shown().last().text, "确定要删除当前资料？");
    EXPECT_EQ(answers.Shown().last().buttons, (QStringList{"是(&Y)", "否(&N)"}));
    EXPECT_EQ(rows.RecordCount(), 0);
}

TEST_F(EditorTest, DeleteAsksAndNoKeepsTheRow)
{
    auto editor = MakeEditor("admin");
    const MessageBoxAnswerer answers([](QMessageBox& box) { box.escapeButton()->click(); });
    Press(Qt::Key_F5);
    EXPECT_EQ(answers.Texts(), QStringList{"确定要删除当前资料？"});
    EXPECT_EQ(editor->GetDataSet()->RecordCount(), 1);
}

TEST_F(EditorTest, RefusalsLeaveEverythingAsItWas)
{
    // A clerk may insert and delete customers, but not change them.
    auto editor = MakeEditor("clerk");
    const MessageBoxAnswerer answers;
    Press(Qt::Key_F2);
    EXPECT_EQ(answers.Texts(), QStringList{"你没有执行此项操作的权限"});
    EXPECT_EQ(editor->State(), TqxState::isBrowser);
    EXPECT_FALSE(editor->GetDataSet()->IsEditing());

    // Nothing searched yet: nothing to delete, and no question asked.
    DataSet empty;
    editor->SetDataSet(&empty);
    Press(Qt::Key_F5);
    EXPECT_EQ(answers.Texts().last(), "没有任何可以删除的数据，请先查询");
    EXPECT_EQ(answers.Texts().size(), 2);
    editor->SetProgramName("B09");
    Press(Qt::Key_F1);
    EXPECT_EQ(answers.Texts().last(), "你没有执行此项操作的权限");
    EXPECT_FALSE(empty.IsOpen());
}

/// Windows over the real server with the sample chain, connected and refreshed.
class EditorOnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_server.Run({"init", "--data", m_data, "--sample"}).code, 0);
        m_port = testing::ServerProcess::FreePort();
        m_server.Enrol(m_port, m_client + "Installation.ini");
        m_server.Serve(m_port);
        m_cache.SetAppPath(m_client);
        m_cache.SetTimeLimit(5s);
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        for (int attempt = 0; attempt < 100 && !m_cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache.IsOnline()) << m_cache.LastError().toStdString();
        ASSERT_TRUE(m_cache.UpdateCache({}, {}, false));
        m_cache.SetUserName("admin");
    }

    static QImage Glyph(int index) { return TfrmBasic::imgList(index).pixmap(16).toImage(); }

    QTemporaryDir m_folder;
    QString m_data = m_folder.filePath("data");
    QString m_client = m_folder.filePath("client") + '/';
    testing::ServerProcess m_server{m_data, "Chain-pass-1"};
    quint16 m_port = 0;
    TfrmCache m_cache;
    QStringList m_notices;
};

TEST_F(EditorOnlineTest, ALostServerShowsOfflineAndTheButtonConnectsAgainOnceItIsBack)
{
    TfrmEditor editor;
    editor.FormCreate();
    editor.SetCache(&m_cache);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_EQ(editor.spbConnect()->icon().pixmap(16).toImage(), Glyph(8));

    // The server goes away: the next statement finds it gone, and the window shows that it is offline.
    m_server.Stop();
    EXPECT_EQ(m_cache.GetValue("Select colorName From TbsColors"), "");
    ASSERT_FALSE(editor.OnLine());
    EXPECT_EQ(editor.spbConnect()->icon().pixmap(16).toImage(), Glyph(9));
    // While it is away, the button tries and stays offline.
    QTest::mouseClick(editor.spbConnect(), Qt::LeftButton);
    EXPECT_FALSE(editor.OnLine());
    EXPECT_EQ(editor.spbConnect()->icon().pixmap(16).toImage(), Glyph(9));

    m_server.Serve(m_port);
    testing::ServerProcess::WaitUntilServing(m_port);
    QTest::mouseClick(editor.spbConnect(), Qt::LeftButton);
    EXPECT_TRUE(editor.OnLine()) << m_cache.LastError().toStdString();
    EXPECT_EQ(editor.spbConnect()->icon().pixmap(16).toImage(), Glyph(8));
    EXPECT_FALSE(m_cache.GetValue("Select colorName From TbsColors").isEmpty());
}

/// A table that the server keeps and the cache does not is opened as its empty result.
TEST_F(EditorOnlineTest, InsertOpensATableThatIsNotCached)
{
    ASSERT_FALSE(m_cache.IsCache("TbsPictures"));
    const MessageBoxAnswerer answers;
    TfrmEditor editor;
    editor.FormCreate();
    editor.SetCache(&m_cache);
    // Made before it knew its cache, the window still shows that it is online.
    EXPECT_EQ(editor.spbConnect()->icon().pixmap(16).toImage(), Glyph(8));
    editor.SetTableName("TbsPictures");
    editor.SetKeyField("picID");
    EXPECT_EQ(editor.GetDataSet(), &editor.OwnDataSet());
    editor.ActiveTable(*editor.GetDataSet(), "TbsPictures");
    DataSet& rows = *editor.GetDataSet();
    ASSERT_TRUE(rows.IsOpen()) << m_cache.LastError().toStdString();
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_TRUE(rows.HasField("pic"));
    EXPECT_TRUE(rows.HasField("remark"));
    // A name that is no table's is refused before it reaches a statement.
    DataSet other;
    EXPECT_ANY_THROW(editor.ActiveTable(other, "TbsPictures; Delete From TscUsers"));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
}

TEST_F(EditorOnlineTest, AStoredPictureShowsInItsImageWithItsRemark)
{
    // A red picture, stored as JPEG through the server.
    QImage red(80, 60, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(red.save(&buffer, "JPG"));
    DataSet pictures;
    ASSERT_TRUE(m_cache.GetData(pictures, "Select * From TbsPictures Where 1=2"));
    pictures.SetTableName("TbsPictures");
    const QString picID = "{A0000000-0000-0000-0000-000000000001}";
    pictures.AppendRecord(
        {{"picID", picID}, {"aspID", "Zero"}, {"remark", "春季新款"}, {"pic", Value::FromBytes(jpeg)}});
    ASSERT_TRUE(m_cache.ApplyUpdates(pictures)) << m_cache.LastError().toStdString();

    TfrmBasic window;
    window.FormCreate();
    window.SetCache(&m_cache);
    QLabel image(&window);
    image.setGeometry(0, 0, 120, 90);
    window.GetImage(image, picID);
    ASSERT_FALSE(image.pixmap().isNull());
    const QImage shown = image.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(120, 90)) << "stretched in proportion into the image";
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(centre.red(), 180);
    EXPECT_LT(centre.green(), 60);
    EXPECT_EQ(image.toolTip(), "春季新款");

    // An id that finds no row leaves the image as it was.
    window.GetImage(image, "{A0000000-0000-0000-0000-0000000000FF}");
    EXPECT_EQ(image.pixmap().toImage(), shown);
    EXPECT_EQ(image.toolTip(), "春季新款");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

} // namespace
} // namespace pellora

#include "editor_test.moc"
