// The picture editor against the real server with the sample chain: pieces loaded from files and typed, dragged with
// the mouse, flattened into one JPEG stored under the record's key and read back; each record its own picture, a save
// that replaces the stored one, a store that fails and offline saving; zoom, a piece saved to a file, the delete menu
// and the keyboard.

#include "controls/column_dialog/sizer.h"
#include "controls/editors/inplace_edit.h"
#include "platform/text/sql_text.h"
#include "runtime/pictures/pic_editor.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/runtime/dialogs/sample_chain.h"

#include <QAction>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace pellora {
namespace {

const QColor kSky{150, 190, 250};
const QColor kRed{220, 40, 40};
const QColor kGreen{40, 180, 60};
const QColor kBlue{40, 60, 220};

bool Near(QColor a, QColor b)
{
    constexpr int kTolerance = 24;
    return std::abs(a.red() - b.red()) < kTolerance && std::abs(a.green() - b.green()) < kTolerance &&
           std::abs(a.blue() - b.blue()) < kTolerance;
}

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

/// The first column of the rows that holds a dark pixel; -1 when none does.
int FirstInk(const QImage& picture, int top, int bottom)
{
    for (int x = 0; x < picture.width(); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y)
            if (Dark(picture.pixel(x, y)))
                return x;
    return -1;
}

/// The window that opens the editor, with its picture field's image.
struct Caller {
    Caller()
    {
        window.resize(300, 200);
        image = new QLabel(&window);
        image->setObjectName("imgpic");
        image->setGeometry(10, 30, 120, 90);
        window.show();
    }
    QWidget window;
    QLabel* image = nullptr;
};

class PictureEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = std::make_unique<testing::SampleChain>(); }
    static void TearDownTestSuite() { shared.reset(); }

    void SetUp() override { ASSERT_TRUE(m_files.isValid()); }

    virtual testing::SampleChain* Chain() { return shared.get(); }

    /// An editor of the record's picture, opened as a picture field opens it; without a cache it works offline.
    std::unique_ptr<TfrmPicEditor> Open(const QString& key, QLabel* image, bool online = true)
    {
        auto editor = std::make_unique<TfrmPicEditor>();
        editor->FormCreate();
        if (online)
            editor->SetCache(&Chain()->Cache());
        editor->SetPImage(image);
        editor->SetKeyValue(key);
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QApplication::setActiveWindow(editor.get());
        return editor;
    }

    QString PictureFile(const QString& name, QSize size, QColor color)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        QString path = m_files.filePath(name + ".png");
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    /// Types the file's path into the file dialog when it opens, and presses Enter.
    static void AnswerFileDialog(const QString& path)
    {
        testing::WhenShown<QFileDialog>([path](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
    static void Load(TfrmPicEditor& editor, const QString& path)
    {
        AnswerFileDialog(path);
        QTest::mouseClick(editor.spbLoad(), Qt::LeftButton);
    }
    static void Type(TfrmPicEditor& editor, const QString& text)
    {
        testing::WhenShown<QInputDialog>([text](QInputDialog& box) {
            box.setTextValue(text);
            box.accept();
        });
        QTest::mouseClick(editor.spbText(), Qt::LeftButton);
    }
    /// Presses the widget, drags the mouse by `by` and lets go, as the pressed widget receives it all.
    static void Drag(QWidget* widget, QPoint from, QPoint by)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        const QPointF to = from + by;
        QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to.toPoint());
    }
    static void ChooseFromDeleteMenu(TfrmPicEditor& editor, QAction* action)
    {
        QTimer::singleShot(50, [&editor, action] {
            QMenu& menu = *editor.DeleteMenu();
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QTest::mouseClick(editor.spbDelete(), Qt::LeftButton);
    }

    struct Stored {
        int rows = 0;
        QByteArray bytes;
        QImage picture;
        QString aspID;
        QString status;
        QString remark;
        QString created;
    };
    Stored Read(const QString& key)
    {
        DataSet found;
        EXPECT_TRUE(Chain()->Cache().GetData(
            found, ComposeSql("Select * From TbsPictures Where picID=%picID%", {{"picID", key}})))
            << Chain()->Cache().LastError().toStdString();
        Stored stored{.rows = found.RecordCount()};
        if (found.IsEmpty())
            return stored;
        stored.bytes = found.Get("pic").Bytes();
        stored.picture.loadFromData(stored.bytes, "JPG");
        stored.aspID = found.Get("aspID").Text();
        stored.status = found.Get("status").Text();
        stored.remark = found.Get("remark").Text();
        stored.created = found.Get("dateCreated").Text();
        return stored;
    }
    QString StyleKey(const QString& code) { return Chain()->Key("TbsStyles", "styleNo", code); }

    static inline std::unique_ptr<testing::SampleChain> shared;
    QTemporaryDir m_files;
};

TEST_F(PictureEditorTest, PiecesAreFlattenedIntoOneJpegUnderTheRecordsKey)
{
    const MessageBoxAnswerer answers;
    Caller caller;
    const QString key = StyleKey("XZ2001");
    auto editor = Open(key, caller.image);
    EXPECT_EQ(editor->windowTitle(), "图片编辑器");
    EXPECT_EQ(editor->GetCount(), 0) << "the field showed no picture, and none is stored";

    Load(*editor, PictureFile("sky", {100, 60}, kSky));
    ASSERT_EQ(editor->GetCount(), 1);
    QWidget* picture = editor->GetItems(0);
    EXPECT_TRUE(TfrmPicEditor::IsPicture(*picture));
    EXPECT_EQ(picture->geometry(), QRect(10, 10, 100, 60));
    EXPECT_EQ(editor->Selected(), picture);
    ASSERT_NE(editor->Sizer(), nullptr);
    EXPECT_EQ(editor->Sizer()->Control(), picture);

    Type(*editor, "款式A");
    ASSERT_EQ(editor->GetCount(), 2);
    auto* text = qobject_cast<QLabel*>(editor->GetItems(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "款式A");
    EXPECT_EQ(text->pos(), QPoint(10, 10));
    EXPECT_EQ(text->font().pointSize(), 10);
    EXPECT_EQ(editor->Sizer()->Control(), text);

    // A press on a piece selects it, and the same drag moves it: the picture to (15, 15), the text 30 pixels right of
    // the picture's left edge.
    Drag(picture, {80, 45}, {5, 5});
    EXPECT_EQ(editor->Selected(), picture);
    EXPECT_EQ(picture->geometry(), QRect(15, 15, 100, 60));
    Drag(text, {3, 3}, {35, 0});
    EXPECT_EQ(editor->Selected(), text);
    EXPECT_EQ(text->pos(), QPoint(45, 10));
    editor->grab().save(testing::ScreenFile("pic_editor"));

    // Where the text's ink begins within its own bounds.
    QImage alone(text->size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    text->render(&alone);
    const int inkInText = FirstInk(alone, 0, alone.height());
    ASSERT_GE(inkInText, 0);
    const QSize textSize = text->size();

    QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
    const QRect bounds = QRect(15, 15, 100, 60).united(QRect(QPoint(45, 10), textSize));

    const Stored stored = Read(key);
    ASSERT_EQ(stored.rows, 1);
    EXPECT_TRUE(stored.bytes.startsWith("\xFF\xD8")) << "stored as JPEG";
    EXPECT_EQ(stored.aspID, "Zero");
    EXPECT_EQ(stored.status, "N");
    EXPECT_TRUE(stored.remark.isEmpty());
    EXPECT_TRUE(stored.created.startsWith(QDate::currentDate().toString("yyyy-MM-dd"))) << stored.created.toStdString();
    ASSERT_EQ(stored.picture.size(), bounds.size() + QSize(2, 2));
    // The picture's left edge is the stored picture's, and the text's ink stands 30 pixels right of it.
    EXPECT_TRUE(Near(stored.picture.pixelColor(1, 40), kSky)) << stored.picture.pixelColor(1, 40).name().toStdString();
    EXPECT_NEAR(FirstInk(stored.picture, 0, textSize.height()), 30 + inkInText, 1);
    stored.picture.save(testing::ScreenFile("pic_editor_stored"));

    // The window shows the composed picture as one piece, and the field has it, whole.
    ASSERT_EQ(editor->GetCount(), 1);
    EXPECT_TRUE(TfrmPicEditor::IsPicture(*editor->GetItems(0)));
    EXPECT_EQ(editor->GetItems(0)->geometry(), QRect(bounds.topLeft(), stored.picture.size()));
    EXPECT_EQ(editor->Sizer()->Control(), editor->GetItems(0));
    EXPECT_TRUE(editor->BackgroundPicture().isNull());
    EXPECT_EQ(WholePicture(*caller.image).size(), stored.picture.size());
    EXPECT_FALSE(caller.image->pixmap().isNull());
    EXPECT_LE(caller.image->pixmap().width(), caller.image->width());
    // Another picture put into the field since is what it shows, not the whole one kept behind.
    caller.image->setPixmap(QPixmap(5, 5));
    EXPECT_EQ(WholePicture(*caller.image).size(), QSize(5, 5));
}

TEST_F(PictureEditorTest, EachRecordKeepsItsOwnPictureAndASaveReplacesIt)
{
    const MessageBoxAnswerer answers;
    const QString first = StyleKey("XZ2002");
    const QString second = StyleKey("XZ1001");
    ASSERT_NE(first, second);
    Caller one;
    Caller two;
    for (const auto& [key, caller, color] : {std::tuple{first, &one, kRed}, std::tuple{second, &two, kGreen}}) {
        auto editor = Open(key, caller->image);
        Load(*editor, PictureFile(color.name().mid(1), {40, 30}, color));
        QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    }
    ASSERT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
    EXPECT_TRUE(Near(Read(first).picture.pixelColor(20, 15), kRed));
    EXPECT_TRUE(Near(Read(second).picture.pixelColor(20, 15), kGreen));

    // Opened again from the field, the editor starts from the whole picture, not the copy fitted into the field; a
    // blue piece over it replaces what was stored.
    {
        auto editor = Open(first, one.image);
        ASSERT_EQ(editor->GetCount(), 1);
        EXPECT_EQ(editor->GetItems(0)->geometry(), QRect(10, 10, 42, 32));
        Load(*editor, PictureFile("blue", {42, 32}, kBlue));
        QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    }
    const Stored replaced = Read(first);
    EXPECT_EQ(replaced.rows, 1);
    EXPECT_TRUE(Near(replaced.picture.pixelColor(20, 15), kBlue));
    EXPECT_TRUE(Near(Read(second).picture.pixelColor(20, 15), kGreen));

    // A field that shows nothing starts from the stored picture, behind; with no piece, saving does nothing.
    Caller empty;
    auto editor = Open(second, empty.image);
    EXPECT_EQ(editor->GetCount(), 0);
    ASSERT_FALSE(editor->BackgroundPicture().isNull());
    EXPECT_TRUE(Near(editor->BackgroundPicture().pixelColor(20, 15), kGreen));
    EXPECT_EQ(editor->imgBK()->geometry(), QRect(12, 42, 42, 32));
    const QByteArray before = Read(second).bytes;
    QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    EXPECT_TRUE(answers.Texts().isEmpty());
    EXPECT_EQ(Read(second).bytes, before);
    EXPECT_TRUE(empty.image->pixmap().isNull());

    // "所有项目" deletes the stored picture too, and clears the field.
    Load(*editor, PictureFile("red", {10, 10}, kRed));
    empty.image->setPixmap(QPixmap(10, 10));
    ChooseFromDeleteMenu(*editor, editor->DeleteAllAction());
    EXPECT_EQ(editor->GetCount(), 0);
    EXPECT_TRUE(editor->BackgroundPicture().isNull());
    EXPECT_EQ(Read(second).rows, 0);
    EXPECT_TRUE(empty.image->pixmap().isNull());
    EXPECT_EQ(Read(first).rows, 1);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
}

TEST_F(PictureEditorTest, ZoomSaveAsDeleteAndTheKeyboard)
{
    const MessageBoxAnswerer answers;
    Caller caller;
    auto editor = Open({}, caller.image, false);
    Load(*editor, PictureFile("small", {20, 20}, kRed));
    Type(*editor, "文字");
    ASSERT_EQ(editor->GetCount(), 2);
    QWidget* picture = editor->GetItems(0);
    auto* text = qobject_cast<QLabel*>(editor->GetItems(1));

    // "另存(&A)" with a text selected opens nothing and writes nothing.
    const QString file = m_files.filePath("piece.png");
    {
        const testing::ModalSpy spy;
        QTest::mouseClick(editor->spbSaveAs(), Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_TRUE(spy.Seen().isEmpty()) << spy.Seen().join(',').toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));

    // The font goes to the selected text, which grows with it.
    const QSize small = text->size();
    testing::WhenShown<QFontDialog>([](QFontDialog& dialog) {
        QFont larger = dialog.currentFont();
        larger.setPointSize(24);
        dialog.setCurrentFont(larger);
        dialog.accept();
    });
    QTest::mouseClick(editor->spbStyle(), Qt::LeftButton);
    EXPECT_EQ(text->font().pointSize(), 24);
    EXPECT_GT(text->height(), small.height());
    EXPECT_EQ(editor->Sizer(), nullptr);

    // Tab selects the pieces in turn, and the arrow keys move the one selected.
    QTest::keyClick(editor.get(), Qt::Key_Tab);
    EXPECT_EQ(editor->Selected(), picture);
    ASSERT_NE(editor->Sizer(), nullptr);
    QTest::keyClick(editor->Sizer(), Qt::Key_Right);
    EXPECT_EQ(picture->pos(), QPoint(11, 10));

    // A picture grows by a fifth and shrinks by a fifth, truncated, until it is 10 pixels wide or less.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QTest::keyClick(editor.get(), Qt::Key_O, Qt::AltModifier);
    // A mnemonic clicks its button a moment later.
    QTest::qWait(200);
    EXPECT_EQ(picture->size(), QSize(24, 24));
    EXPECT_EQ(editor->Sizer(), nullptr);
    for (const int width : {19, 15, 12, 9, 9}) {
        QTest::mouseClick(editor->spbZoomIn(), Qt::LeftButton);
        EXPECT_EQ(picture->width(), width);
    }

    // "另存(&A)" with the picture selected writes its picture, at its own size.
    AnswerFileDialog(file);
    QTest::mouseClick(editor->spbSaveAs(), Qt::LeftButton);
    const QImage written(file);
    EXPECT_EQ(written.size(), QSize(20, 20));
    EXPECT_TRUE(Near(written.pixelColor(5, 5), kRed));

    // "选定项目" deletes the selected piece alone.
    ChooseFromDeleteMenu(*editor, editor->DeleteSelectedAction());
    ASSERT_EQ(editor->GetCount(), 1);
    EXPECT_EQ(editor->GetItems(0), text);
    EXPECT_EQ(editor->Selected(), nullptr);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();

    // A file that is no picture is named, and nothing is lost.
    const QString notPicture = m_files.filePath("notes.png");
    QFile notes(notPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("款式说明");
    notes.close();
    Load(*editor, notPicture);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(
        answers.Texts().front().startsWith("文件 " + QDir::toNativeSeparators(notPicture) + " 不是可以打开的图片"))
        << answers.Texts().front().toStdString();
    EXPECT_EQ(editor->GetCount(), 1);
}

TEST_F(PictureEditorTest, APictureFieldsEditButtonOpensTheEditorOnItsImageAndKey)
{
    const MessageBoxAnswerer answers;
    TfrmBasic window;
    window.FormCreate();
    window.SetCache(&Chain()->Cache());
    AddPlaceholder(window, {"pic", kTagImage, {}, FieldMark::Ordinary, 0, {40, 60, 150, 120}});
    window.CreateEditorByConfig(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = window.findChild<QToolButton*>("emgpic");
    auto* image = window.findChild<QLabel*>("imgpic");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(button->isEnabled());
    const QString key = StyleKey("LX2001");
    SetKeyHint(*button, key);

    const QString file = PictureFile("field", {30, 20}, kGreen);
    QString opened;
    testing::WhenShown<TfrmPicEditor>([&](TfrmPicEditor& editor) {
        opened = editor.KeyValue();
        EXPECT_EQ(editor.PImage(), image);
        EXPECT_EQ(editor.parent(), &window);
        EXPECT_EQ(editor.Cache(), &Chain()->Cache());
        Load(editor, file);
        QTest::mouseClick(editor.spbSave(), Qt::LeftButton);
        editor.reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, key);
    EXPECT_TRUE(window.findChildren<TfrmPicEditor*>().isEmpty()) << "freed once it is closed";
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(Near(Read(key).picture.pixelColor(15, 10), kGreen));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
}

/// A server of its own, which the test stops.
class PictureStoreFailureTest : public PictureEditorTest {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    testing::SampleChain* Chain() override { return &own; }
    testing::SampleChain own;
};

TEST_F(PictureStoreFailureTest, AFailedStoreIsToldAndTheOldPictureStays)
{
    const MessageBoxAnswerer answers;
    Caller caller;
    const QString key = StyleKey("PX2001");
    {
        auto editor = Open(key, caller.image);
        Load(*editor, PictureFile("red", {40, 30}, kRed));
        QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    }
    ASSERT_TRUE(Near(Read(key).picture.pixelColor(20, 15), kRed));
    const QImage shown = WholePicture(*caller.image);

    auto editor = Open(key, caller.image);
    Load(*editor, PictureFile("blue", {60, 40}, kBlue));
    Type(*editor, "新款");
    ASSERT_EQ(editor->GetCount(), 3);
    own.Server().Kill();
    QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().front().startsWith("图片没有保存：")) << answers.Texts().front().toStdString();
    EXPECT_EQ(editor->GetCount(), 3) << "the pieces wait to be saved again";
    EXPECT_EQ(WholePicture(*caller.image), shown);

    // Now offline, a save composes the picture and gives it to the field, and says that it is not stored.
    ASSERT_FALSE(own.Cache().IsOnline());
    QTest::mouseClick(editor->spbSave(), Qt::LeftButton);
    ASSERT_EQ(answers.Texts().size(), 2);
    EXPECT_EQ(answers.Texts().last(), "系统在离线状态，图片只更新在窗口中，没有保存到服务器");
    EXPECT_EQ(editor->GetCount(), 1);
    EXPECT_EQ(WholePicture(*caller.image).size(), QSize(62, 42));

    own.Serve();
    own.Connect(false);
    const Stored stored = Read(key);
    EXPECT_EQ(stored.rows, 1);
    EXPECT_TRUE(Near(stored.picture.pixelColor(20, 15), kRed));
    EXPECT_EQ(stored.picture.size(), QSize(42, 32));
}

} // namespace
} // namespace pellora
