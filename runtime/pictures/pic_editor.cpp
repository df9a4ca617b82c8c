#include "runtime/pictures/pic_editor.h"

#include "controls/column_dialog/sizer.h"
#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "platform/values/timestamp.h"
#include "runtime/cache/cache.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QImageReader>
#include <QImageWriter>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>

namespace pellora {
namespace {

const QString kPictures = QStringLiteral("TbsPictures");
/// The properties of a picture field's image: its picture whole, and the picture shown for it.
constexpr char kWholePicture[] = "wholePicture";
constexpr char kWholePictureShown[] = "wholePictureShown";
constexpr QSize kButton{80, 22};
constexpr int kToolBarHeight = 24;
/// Where new pieces go on the canvas, and where a stored picture comes back as the background.
constexpr QPoint kNewPiece{10, 10};
constexpr QPoint kStoredPicture{12, 42};
constexpr int kTextSize = 10;
/// Below this width a piece shrinks no further.
constexpr int kNarrowest = 10;
constexpr int kJpegQuality = 90;
const QString kPictureFiles = QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)");

[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// The background: a picture shown centred, in proportion, as large as its place allows.
class BackgroundImage : public QWidget {
public:
    explicit BackgroundImage(QWidget* parent) : QWidget(parent) { setObjectName("imgBK"); }

    const QImage& Picture() const { return m_picture; }
    void SetPicture(QImage picture)
    {
        m_picture = std::move(picture);
        update();
    }
    /// Where the picture shows, in the widget's coordinates.
    QRect Shown() const
    {
        if (m_picture.isNull())
            return {};
        const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(Shown(), m_picture);
    }

private:
    QImage m_picture;
};

BackgroundImage& Background(QWidget* widget)
{
    return *static_cast<BackgroundImage*>(widget);
}

void MakeWhite(QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

/// Qt's own file dialog, which speaks Chinese on its buttons whether or not Qt's translation has been loaded.
void PrepareFileDialog(QFileDialog& dialog, const char* name, const QString& accept)
{
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(kPictureFiles);
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, "取消");
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void ShowWholePicture(QLabel& image, const QImage& picture)
{
    if (picture.isNull()) {
        image.clear();
        image.setProperty(kWholePicture, QVariant());
        return;
    }
    const QSize room = image.contentsRect().size();
    image.setPixmap(QPixmap::fromImage(
        room.isEmpty() ? picture : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    image.setProperty(kWholePicture, QVariant(picture));
    image.setProperty(kWholePictureShown, image.pixmap().cacheKey());
}

QImage WholePicture(const QLabel& image)
{
    const QPixmap shown = image.pixmap();
    if (shown.isNull())
        return {};
    // The whole picture is the one shown only while nothing else has been put into the image since.
    const QVariant whole = image.property(kWholePicture);
    if (whole.canConvert<QImage>() && image.property(kWholePictureShown).toLongLong() == shown.cacheKey())
        return whole.value<QImage>();
    return shown.toImage();
}

TfrmPicEditor::TfrmPicEditor(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmPicEditor");
    setWindowTitle("图片编辑器");

    m_toolBar = new QFrame(this);
    m_toolBar->setObjectName("Panel1");
    m_spbLoad = AddButton("spbLoad", "载入(&L)");
    m_spbSave = AddButton("spbSave", "保存(&S)");
    m_spbSaveAs = AddButton("spbSaveAs", "另存(&A)");
    m_spbDelete = AddButton("spbDelete", "删除(&D)");
    m_spbZoomOut = AddButton("spbZoomOut", "放大&O");
    m_spbZoomIn = AddButton("spbZoomIn", "缩小&I");
    m_spbText = AddButton("spbText", "文字(&T)");
    m_spbStyle = AddButton("spbStyle", "字体(&F)");
    // No button of the bar is cut off.
    int barWidth = 4;
    for (const QToolButton* button : m_toolBar->findChildren<QToolButton*>())
        barWidth += button->width() + 1;
    setMinimumWidth(barWidth);
    resize(std::max(640, barWidth), 480);

    m_shapeBK = new QFrame(this);
    m_shapeBK->setObjectName("ShapeBK");
    m_shapeBK->setFrameShape(QFrame::Box);
    MakeWhite(*m_shapeBK);
    m_scrollBox = new QScrollArea(m_shapeBK);
    m_scrollBox->setObjectName("ScrollBox1");
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setFocusPolicy(Qt::NoFocus);
    m_canvas = new QWidget;
    m_canvas->setObjectName("Canvas");
    // A click beside the pieces takes the focus, and so ends the sizing.
    m_canvas->setFocusPolicy(Qt::ClickFocus);
    MakeWhite(*m_canvas);
    m_scrollBox->setWidget(m_canvas);
    MakeWhite(*m_scrollBox->viewport());
    m_imgBK = new BackgroundImage(m_canvas);
    m_imgBK->setGeometry(QRect(kStoredPicture, QSize(0, 0)));

    m_deleteMenu = new QMenu(this);
    m_deleteMenu->setObjectName("PopupMenu1");
    m_deleteSelected = m_deleteMenu->addAction("选定项目");
    m_deleteSelected->setObjectName("N1");
    m_deleteMenu->addSeparator();
    m_deleteAll = m_deleteMenu->addAction("所有项目");
    m_deleteAll->setObjectName("N2");

    const std::pair<QToolButton*, void (TfrmPicEditor::*)()> handlers[] = {
        {m_spbLoad, &TfrmPicEditor::spbLoadClick},       {m_spbSave, &TfrmPicEditor::spbSaveClick},
        {m_spbSaveAs, &TfrmPicEditor::spbSaveAsClick},   {m_spbDelete, &TfrmPicEditor::spbDeleteClick},
        {m_spbZoomOut, &TfrmPicEditor::spbZoomOutClick}, {m_spbZoomIn, &TfrmPicEditor::spbZoomInClick},
        {m_spbText, &TfrmPicEditor::spbTextClick},       {m_spbStyle, &TfrmPicEditor::spbStyleClick},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this,
                [this, handler = handler] { Guarded([&] { (this->*handler)(); }); });
    connect(m_deleteSelected, &QAction::triggered, this, [this] { Guarded([&] { DeleteSelectedClick(); }); });
    connect(m_deleteAll, &QAction::triggered, this, [this] { Guarded([&] { DeleteAllClick(); }); });
}

TfrmPicEditor::~TfrmPicEditor()
{
    // The sizer goes first: it would otherwise follow a piece that is going.
    RemoveSizer();
}

QToolButton* TfrmPicEditor::AddButton(const char* name, const QString& text)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons leave the focus where it is, with the sizer of the selected piece; their mnemonics reach them.
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(kButton.expandedTo(button->sizeHint()));
    return button;
}

void TfrmPicEditor::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    if (m_toolBar == nullptr)
        return;
    int left = 2;
    int barHeight = kToolBarHeight;
    for (QToolButton* button :
         {m_spbLoad, m_spbSave, m_spbSaveAs, m_spbDelete, m_spbZoomOut, m_spbZoomIn, m_spbText, m_spbStyle}) {
        button->move(left, 1);
        left += button->width() + 1;
        barHeight = std::max(barHeight, button->height() + 2);
    }
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    const int top = barHeight + 10;
    m_shapeBK->setGeometry(14, top, std::max(0, width() - 28), std::max(0, height() - 75));
    m_scrollBox->setGeometry(m_shapeBK->rect().adjusted(1, 1, -1, -1));
    FitCanvas();
}

void TfrmPicEditor::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FitCanvas();
    Guarded([&] { LoadStored(); });
}

// The pieces

void TfrmPicEditor::Add(QWidget* piece)
{
    if (piece == nullptr || m_pieces.contains(piece))
        return;
    piece->setParent(m_canvas);
    piece->show();
    m_pieces.append(piece);
    FitCanvas();
}

void TfrmPicEditor::Delete(QWidget* piece)
{
    if (!m_pieces.removeOne(piece))
        return;
    if (m_sizer && m_sizer->Control() == piece)
        RemoveSizer();
    delete piece;
    FitCanvas();
}

int TfrmPicEditor::ItemIndex(const QWidget* piece) const
{
    return int(m_pieces.indexOf(const_cast<QWidget*>(piece)));
}

void TfrmPicEditor::SetSelected(QWidget* piece)
{
    m_selected = m_pieces.contains(piece) ? piece : nullptr;
}

QImage TfrmPicEditor::BackgroundPicture() const
{
    return Background(m_imgBK).Picture();
}

bool TfrmPicEditor::IsPicture(const QWidget& piece)
{
    const auto* label = qobject_cast<const QLabel*>(&piece);
    return label != nullptr && !label->pixmap().isNull();
}

void TfrmPicEditor::Wrap(QWidget* piece)
{
    RemoveSizer();
    SetSelected(piece);
    if (!m_selected)
        return;
    m_sizer = new TSizer;
    m_sizer->SetControl(piece);
}

void TfrmPicEditor::RemoveSizer()
{
    TSizer* const sizer = m_sizer;
    m_sizer = nullptr;
    delete sizer;
}

QWidget* TfrmPicEditor::AddPicture(const QImage& picture, const QRect& bounds)
{
    auto* piece = new QLabel(m_canvas);
    piece->setObjectName(QString("Image%1").arg(m_pieces.size() + 1));
    piece->setScaledContents(true);
    piece->setPixmap(QPixmap::fromImage(picture));
    piece->setGeometry(bounds);
    Add(piece);
    return piece;
}

void TfrmPicEditor::SetPImage(QLabel* image)
{
    m_pImage = image;
    if (image == nullptr)
        return;
    const QImage picture = WholePicture(*image);
    if (picture.isNull())
        return;
    Wrap(AddPicture(picture, QRect(kNewPiece, picture.size())));
}

void TfrmPicEditor::LoadStored()
{
    // Only a field that showed nothing: its window clears the image when it shows a record.
    if (!m_pieces.isEmpty() || !BackgroundPicture().isNull() || m_keyValue.trimmed().isEmpty() || !GetOnLine())
        return;
    DataSet rows;
    const bool read = [&] {
        const WaitCursor wait;
        return Cache()->GetData(rows,
                                ComposeSql(" Select * From TbsPictures Where picID=%picID%", {{"picID", m_keyValue}}));
    }();
    if (!read)
        Refuse("已保存的图片没有读出：" + Cache()->LastError());
    if (rows.IsEmpty() || rows.Get("pic").IsNull())
        return;
    QImage picture;
    if (!picture.loadFromData(rows.Get("pic").Bytes()))
        Refuse("已保存的图片已损坏，无法显示");
    Background(m_imgBK).SetPicture(picture);
    m_imgBK->setGeometry(QRect(kStoredPicture, picture.size()));
    FitCanvas();
}

void TfrmPicEditor::FitCanvas()
{
    QRect used;
    for (const QObject* child : m_canvas->children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget != nullptr && !widget->isHidden())
            used |= widget->geometry();
    const QSize view = m_scrollBox->viewport()->size();
    m_canvas->resize(view.expandedTo(QSize(used.right() + 1 + kNewPiece.x(), used.bottom() + 1 + kNewPiece.y())));
}

// The buttons

void TfrmPicEditor::spbLoadClick()
{
    QFileDialog dialog(this, "载入图片");
    PrepareFileDialog(dialog, "OpenPictureDialog1", "打开");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    QImageReader reader(path);
    // A photo stands as it was taken.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        Refuse(QString("文件 %1 不是可以打开的图片：%2").arg(Shown(path), reader.errorString()));
    Wrap(AddPicture(picture, QRect(kNewPiece, picture.size())));
}

void TfrmPicEditor::spbTextClick()
{
    QInputDialog box(this);
    box.setObjectName("InputText");
    box.setWindowTitle(windowTitle());
    box.setLabelText("请输入文字");
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText("确定");
    box.setCancelButtonText("取消");
    // Named, as the product's edit boxes are, so that a script can type into it.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setObjectName("edtText");
    if (box.exec() != QDialog::Accepted || box.textValue().isEmpty())
        return;
    auto* piece = new QLabel(box.textValue(), m_canvas);
    piece->setObjectName(QString("Text%1").arg(m_pieces.size() + 1));
    piece->setTextFormat(Qt::PlainText);
    piece->setAttribute(Qt::WA_TranslucentBackground);
    piece->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = piece->font();
    font.setPointSize(kTextSize);
    piece->setFont(font);
    piece->adjustSize();
    piece->move(kNewPiece);
    Add(piece);
    Wrap(piece);
}

void TfrmPicEditor::spbStyleClick()
{
    auto* text = qobject_cast<QLabel*>(m_selected.data());
    if (text == nullptr || IsPicture(*text))
        return;
    QFontDialog dialog(text->font(), this);
    dialog.setObjectName("FontDialog1");
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText("确定");
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText("取消");
    }
    if (dialog.exec() != QDialog::Accepted || !m_selected)
        return;
    RemoveSizer();
    text->setFont(dialog.selectedFont());
    // The text keeps its place and takes the room its new font needs.
    text->adjustSize();
    FitCanvas();
}

void TfrmPicEditor::Zoom(double factor)
{
    RemoveSizer();
    QWidget* target = m_selected ? m_selected.data() : m_imgBK;
    if (factor < 1 && target->width() <= kNarrowest)
        return;
    // Truncated, as a size in pixels is.
    target->resize(int(target->width() * factor), int(target->height() * factor));
    FitCanvas();
}

void TfrmPicEditor::spbZoomOutClick()
{
    Zoom(1.2);
}

void TfrmPicEditor::spbZoomInClick()
{
    Zoom(0.8);
}

void TfrmPicEditor::spbDeleteClick()
{
    m_deleteMenu->exec(m_spbDelete->mapToGlobal(QPoint(0, m_spbDelete->height())));
}

void TfrmPicEditor::DeleteSelectedClick()
{
    RemoveSizer();
    Delete(m_selected.data());
    m_selected = nullptr;
}

void TfrmPicEditor::DeleteAllClick()
{
    const bool online = GetOnLine();
    if (online && !m_keyValue.trimmed().isEmpty()) {
        const bool deleted = [&] {
            const WaitCursor wait;
            return Cache()->ExeSql(ComposeSql(" Delete From TbsPictures Where picID=%picID%", {{"picID", m_keyValue}}));
        }();
        // Until the server has let the picture go, the pieces and the field keep showing it.
        if (!deleted)
            Refuse("图片没有删除：" + Cache()->LastError());
    }
    RemoveSizer();
    while (!m_pieces.isEmpty())
        Delete(m_pieces.last());
    m_selected = nullptr;
    Background(m_imgBK).SetPicture({});
    if (m_pImage)
        ShowWholePicture(*m_pImage, {});
    if (!online)
        ShowHintMessage("系统在离线状态，服务器上的图片没有删除");
}

void TfrmPicEditor::spbSaveAsClick()
{
    auto* picture = qobject_cast<QLabel*>(m_selected.data());
    if (picture == nullptr || !IsPicture(*picture))
        return;
    QFileDialog dialog(this, "图片另存为");
    PrepareFileDialog(dialog, "SavePictureDialog1", "保存");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("jpg");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "jpg";
    // The file is whole or not there: it is written beside its place, then put there.
    QSaveFile file(path);
    QImageWriter writer(&file, format);
    if (format == "jpg" || format == "jpeg")
        writer.setQuality(kJpegQuality);
    const bool written = file.open(QIODevice::WriteOnly) && writer.write(picture->pixmap().toImage()) && file.commit();
    if (!written) {
        const QString why = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        Refuse(QString("文件 %1 未能写入：%2").arg(Shown(path), why));
    }
}

// Saving

QRect TfrmPicEditor::Bounds() const
{
    QRect bounds;
    if (!BackgroundPicture().isNull())
        bounds = m_imgBK->geometry();
    for (const QWidget* piece : m_pieces)
        bounds |= piece->geometry();
    return bounds;
}

QImage TfrmPicEditor::Compose(const QRect& bounds) const
{
    QImage picture(bounds.size() + QSize(2, 2), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-bounds.topLeft());
    const BackgroundImage& background = Background(m_imgBK);
    if (!background.Picture().isNull())
        painter.drawImage(background.Shown().translated(m_imgBK->pos()), background.Picture());
    for (const QWidget* piece : m_pieces) {
        const auto* label = qobject_cast<const QLabel*>(piece);
        if (label != nullptr && IsPicture(*label)) {
            painter.drawPixmap(piece->geometry(), label->pixmap());
        } else if (label != nullptr) {
            painter.setFont(label->font());
            painter.setPen(label->palette().color(QPalette::WindowText));
            painter.drawText(label->geometry().marginsRemoved(label->contentsMargins()), int(label->alignment()),
                             label->text());
        } else {
            // Any other control, drawn as it shows.
            const_cast<QWidget*>(piece)->render(&painter, piece->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
    return picture;
}

void TfrmPicEditor::Store(const QImage& picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPG", kJpegQuality))
        Refuse("图片没有保存：无法转换为 JPEG 图片");
    TfrmCache& cache = *Cache();
    const std::optional<QString> failure = [&]() -> std::optional<QString> {
        const WaitCursor wait;
        DataSet empty;
        if (!cache.GetData(
                empty, ComposeSql("Select * From %TableName% Where 1=2", {{"TableName", SqlText::Name(kPictures)}})))
            return cache.LastError();
        DataSet old;
        if (!cache.GetData(old,
                           ComposeSql("Select picID From TbsPictures Where picID=%picID%", {{"picID", m_keyValue}})))
            return cache.LastError();

        // The picture stored before goes in the same request as the new one comes, so that both happen or neither.
        Table rows(empty.Fields());
        if (!old.IsEmpty()) {
            std::vector<Value> key(rows.Fields().size());
            key[rows.FieldIndex("picID")] = old.Get("picID");
            rows.AppendRow(key);
        }
        DataSet pictures(rows);
        pictures.SetTableName(kPictures);
        if (!pictures.IsEmpty())
            pictures.Delete();
        pictures.AppendRecord({{"aspID", cache.AspID()},
                               {"picID", m_keyValue},
                               {"remark", QString()},
                               {"dateCreated", Timestamp::Now()},
                               {"status", "N"},
                               {"pic", Value::FromBytes(jpeg)}});
        if (!cache.Call(wire::Apply{kPictures, pictures.Changes()}))
            return cache.LastError();
        return std::nullopt;
    }();
    if (failure)
        Refuse("图片没有保存：" + *failure);
}

void TfrmPicEditor::spbSaveClick()
{
    if (m_pieces.isEmpty())
        return;
    const bool online = GetOnLine();
    // A picture without its record's key would be every keyless record's.
    if (online && m_keyValue.trimmed().isEmpty())
        Refuse("没有指定图片所属的资料，图片不能保存");
    const QRect bounds = Bounds();
    const QImage picture = Compose(bounds);
    // A refused store leaves the pieces as they were, to be saved again.
    if (online)
        Store(picture);
    if (m_pImage)
        ShowWholePicture(*m_pImage, picture);

    RemoveSizer();
    while (!m_pieces.isEmpty())
        Delete(m_pieces.last());
    Background(m_imgBK).SetPicture({});
    m_imgBK->setGeometry(QRect(bounds.topLeft(), picture.size()));
    Wrap(AddPicture(picture, QRect(bounds.topLeft(), picture.size())));
    if (!online)
        ShowHintMessage("系统在离线状态，图片只更新在窗口中，没有保存到服务器");
}

// Events

bool TfrmPicEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return TfrmBasic::eventFilter(watched, event);

    if (widget->parentWidget() == m_canvas && m_pieces.contains(widget)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto& press = static_cast<QMouseEvent&>(*event);
            if (press.button() != Qt::LeftButton)
                break;
            Guarded([&] { Wrap(widget); });
            if (m_sizer) {
                // The press that selects the piece also grabs it: the same drag moves it.
                QMouseEvent grab(QEvent::MouseButtonPress, m_sizer->mapFromGlobal(press.globalPosition()),
                                 press.globalPosition(), press.button(), press.buttons(), press.modifiers());
                QApplication::sendEvent(m_sizer, &grab);
            }
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // The piece that was pressed keeps the mouse until the release: its drag belongs to its sizer.
            auto& mouse = static_cast<QMouseEvent&>(*event);
            if (m_sizer && m_sizer->Control() == widget) {
                QMouseEvent forwarded(event->type(), m_sizer->mapFromGlobal(mouse.globalPosition()),
                                      mouse.globalPosition(), mouse.button(), mouse.buttons(), mouse.modifiers());
                QApplication::sendEvent(m_sizer, &forwarded);
                return true;
            }
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
            FitCanvas();
            break;
        default:
            break;
        }
    }

    // Tab goes from piece to piece, each in its sizer in turn.
    if (event->type() == QEvent::KeyPress && !m_pieces.isEmpty() &&
        (widget == this || widget == m_canvas || widget == m_sizer)) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            const int step = key.key() == Qt::Key_Tab ? 1 : -1;
            const int count = GetCount();
            const int at = m_selected ? ItemIndex(m_selected) : (step > 0 ? -1 : 0);
            Guarded([&] { Wrap(m_pieces[((at + step) % count + count) % count]); });
            return true;
        }
    }
    return TfrmBasic::eventFilter(watched, event);
}

} // namespace pellora
