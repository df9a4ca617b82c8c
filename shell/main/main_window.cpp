/*
 * Builds the desktop window from which the programs are started, and runs its menu, banner
 * buttons, status line and background picture. The constructor just lays out the controls;
 * FormCreate then reads Client.ini, and the first show fills menu, status and message from the
 * cache, which must be set by then. A chosen menu node becomes a window through CreateEditor,
 * which is run modally and freed, or left open beside the desktop if it is a report. Leaving by
 * button or Escape passes through closeEvent, which asks first, while a program update ends the
 * window without asking.
 */
#include "shell/main/main_window.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/tree_nodes.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/class_registry.h"
#include "runtime/forms/editor.h"
#include "runtime/images/pictures.h"
#include "shell/main/input_methods.h"
#include "shell/query/query.h"
#include "shell/start/start_windows.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace pellora {
namespace {

/// The banner's height, and the room that the window leaves for the desktop's own bar at the foot of the screen.
constexpr int kBannerHeight = 84;
constexpr int kTaskBarRoom = 28;
constexpr int kGlyphSize = 22;

/// A glyph of the icon set drawn in white, to stand on the banner.
QIcon Glyph(const char* name, int size)
{
    // Drawn at twice the size and then marked with a pixel ratio of 2, so a glyph of 22 has 44
    // pixels a side where the icon provides them, and stays sharp on dense screens.
    const QIcon drawn(QStringLiteral(":/shell-glyphs/") + QLatin1StringView(name));
    QPixmap white = drawn.pixmap(QSize(size, size) * 2);
    QPainter painter(&white);
    // SourceIn keeps the transparency of the glyph and replaces its colours, so the fill whitens
    // the drawn shape and not the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(white.rect(), Qt::white);
    painter.end();
    white.setDevicePixelRatio(2);
    return QIcon(white);
}

/// The label that a mouse double-click reaches, as the background picture is changed, or a click, as the message line
/// is opened; one that takes the focus opens with Enter or Space as with a click.
class DoubleClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onDoubleClick;
    // Setting this also turns on the keys in keyPressEvent. The background label sets just
    // onDoubleClick, so Enter and Space pass through it to QLabel.
    std::function<void()> onClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QLabel::mouseDoubleClickEvent(event);
        // Handlers may throw, as SetBackgroundPicture does, and Qt does not support exceptions
        // that leave an event handler; hence the call through Guarded.
        if (onDoubleClick)
            Guarded(onDoubleClick);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (onClick)
            Guarded(onClick);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        // Enter on the number pad arrives with the keypad modifier, which is therefore ignored.
        // With Ctrl, Shift or Alt held the key is not taken as a click.
        if (!onClick || !opens || event->modifiers() & ~Qt::KeypadModifier) {
            QLabel::keyPressEvent(event);
            return;
        }
        event->accept();
        Guarded(onClick);
    }
};

/// Shows what the cache object downloads in a splash window owned by the main window, for as long as the scope lasts.
/// The window comes with the first message, so that the questions before a download are asked without it.
class DownloadSplash {
public:
    // Keeps the progress callback that was set before and puts its own in place. That callback
    // holds this object's address, so the object must not be copied, and the cache must outlive
    // it.
    DownloadSplash(TfrmCache& cache, QWidget* owner) : m_cache(cache), m_previous(cache.GetProgress())
    {
        cache.SetProgress([this, owner](const QString& message) {
            if (m_splash)
                m_splash->SetMsg(message);
            else
                m_splash = ShowSplash(owner, message);
        });
    }
    // The old callback is back before m_splash is destroyed, since members go after the
    // destructor's body; no message can reach a splash window that is gone.
    ~DownloadSplash() { m_cache.SetProgress(m_previous); }
    DownloadSplash(const DownloadSplash&) = delete;
    DownloadSplash& operator=(const DownloadSplash&) = delete;

private:
    TfrmCache& m_cache;
    TfrmCache::Progress m_previous;
    std::unique_ptr<TfrmSplash> m_splash;
};

// True just for an explicit yes. No is the default button, so Enter pressed by habit, like closing
// the box, counts as no.
bool AskYesNo(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, "确认", question, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::No);
    FitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TfrmMain::TfrmMain(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmMain");
    setWindowTitle("Morvane分销管理V3");
    // Without a frame there is no title bar to close or minimise from, so the banner carries two
    // small buttons of its own for that.
    setWindowFlag(Qt::FramelessWindowHint);
    BuildWindow();
}

TfrmMain::~TfrmMain() = default;

// Runs in the constructor and therefore reads neither cache nor settings. The controls belong to
// their Qt parents and go with the window; the members just point at them.
void TfrmMain::BuildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_banner = new QLabel(this);
    m_banner->setObjectName("Image1");
    m_banner->setFixedHeight(kBannerHeight);
    m_banner->setScaledContents(true);
    auto* bar = new QHBoxLayout(m_banner);
    bar->setContentsMargins(16, 18, 12, 2);
    bar->setSpacing(2);
    bar->addStretch(1);

    AddButton(*m_banner, "spbChangeUser", "change-user", "更换用户", "更换用户", &TfrmMain::spbChangeUserClick);
    m_refresh = AddButton(*m_banner, "spbRefresh", "refresh", "更新数据", "更新基础数据", &TfrmMain::spbRefreshClick);
    AddButton(*m_banner, "spbUpdate", "update", "更新程序", "更新系统程序", &TfrmMain::spbUpdateClick);
    m_selectIme =
        AddButton(*m_banner, "spbSelectIME", "input-method", "输入法", "设置输入法", &TfrmMain::spbSelectIMEClick);
    AddButton(*m_banner, "spbHelp", "help", "帮助", "帮助主题", &TfrmMain::spbHelpClick);
    AddButton(*m_banner, "spbAbout", "about", "关于", "关于系统", &TfrmMain::A2Click);
    AddButton(*m_banner, "spbClose", "leave", "退出", "退出系统", &TfrmMain::spbCloseClick);
    // Takes the buttons in the order in which they were added. It must run before the exit and
    // minimise buttons are made: they are direct children of the banner too, and the layout would
    // pull them out of their corner.
    for (QToolButton* button : m_banner->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        bar->addWidget(button);

    // The window's own two, in its top right corner: placed by resizeEvent().
    m_exit = new QToolButton(m_banner);
    m_exit->setObjectName("SpeedButton2");
    m_exit->setToolTip("退出");
    m_exit->setIcon(Glyph("close", 14));
    m_exit->setAutoRaise(true);
    m_exit->setFixedSize(18, 18);
    connect(m_exit, &QToolButton::clicked, this, [this] { Guarded([this] { spbCloseClick(); }); });
    m_minimise = new QToolButton(m_banner);
    m_minimise->setObjectName("SpeedButton7");
    m_minimise->setToolTip("最小化");
    m_minimise->setIcon(Glyph("minimise", 14));
    m_minimise->setAutoRaise(true);
    m_minimise->setFixedSize(18, 18);
    connect(m_minimise, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton7Click(); }); });
    layout->addWidget(m_banner);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* side = new QFrame(this);
    side->setObjectName("Panel1");
    side->setFrameShape(QFrame::StyledPanel);
    side->setFixedWidth(240);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    m_title = new QLabel("Morvane服装鞋帽分销管理平台V3.0", side);
    m_title->setObjectName("Panel2");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setMinimumHeight(32);
    m_title->setStyleSheet("QLabel { background: #1f4e79; color: white; font-weight: bold; padding: 4px; }");
    sideLayout->addWidget(m_title);
    m_menu = new QTreeWidget(side);
    m_menu->setObjectName("tvwMenu");
    m_menu->setHeaderHidden(true);
    m_menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_menu->setMouseTracking(true);
    m_menu->setStyleSheet("QTreeWidget { background: #a6caf0; } QTreeWidget::item:hover { color: #c00000; }");
    // The item that the signal passes is dropped; the handler reads the current item instead, so
    // that Enter in the menu can share it.
    connect(m_menu, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { tvwMenuDblClick(); }); });
    sideLayout->addWidget(m_menu, 1);
    body->addWidget(side);

    auto* background = new DoubleClickLabel(this);
    background->setObjectName("Image3");
    background->setToolTip("双击更换背景...");
    background->setAlignment(Qt::AlignCenter);
    background->setMinimumSize(1, 1);
    // A label normally asks for the size of its picture, while ShowBackground scales the picture
    // to the label. Ignoring the size hint lets the label shrink again instead of holding the
    // window at the last picture's size.
    background->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    background->setStyleSheet("QLabel { background: #eef3f8; }");
    background->onDoubleClick = [this] { Image3DblClick(); };
    m_background = background;
    body->addWidget(m_background, 1);
    layout->addLayout(body, 1);

    // The status line, and at its right end the tenant's newest message.
    auto* statusBar = new QFrame(this);
    statusBar->setFrameShape(QFrame::Panel);
    statusBar->setFrameShadow(QFrame::Sunken);
    statusBar->setMinimumHeight(24);
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(2, 0, 8, 0);
    m_status = new QLabel(statusBar);
    m_status->setObjectName("pnlStatus");
    statusLayout->addWidget(m_status, 1);
    auto* message = new DoubleClickLabel(statusBar);
    message->setObjectName("lblMsg");
    message->setCursor(Qt::PointingHandCursor);
    // It takes the focus while it shows a message: a frame marks it then, and Enter opens the message.
    message->setStyleSheet("QLabel { color: #ff00ff; font-weight: bold; border: 1px solid transparent; }"
                           "QLabel:focus { border: 1px dotted #ff00ff; }");
    message->onClick = [this] { lblMsgClick(); };
    m_message = message;
    statusLayout->addWidget(m_message);
    // Whether the client reaches its server: the window base gives it the online or the offline glyph.
    m_connect = new QToolButton(statusBar);
    m_connect->setObjectName("spbConnect");
    m_connect->setToolTip("与服务器的连接");
    m_connect->setAutoRaise(true);
    m_connect->setFocusPolicy(Qt::NoFocus);
    m_connect->setIconSize(QSize(16, 16));
    statusLayout->addWidget(m_connect);
    layout->addWidget(statusBar);

    m_refreshMenu = new QMenu(this);
    m_refreshMenu->setObjectName("popRefresh");
    const std::pair<const char*, void (TfrmMain::*)()> items[] = {
        {"下载货品资料(&1)", &TfrmMain::N1Click},
        {"下载员工资料(&2)", &TfrmMain::N2Click},
        {"下载价格资料(&3)", &TfrmMain::N31Click},
        {"下载所有资料(&4)", &TfrmMain::N3Click},
    };
    // Paired with the entries above by position, so both arrays and the loop's count of four must
    // change together.
    const char* names[] = {"N1", "N2", "N31", "N3"};
    for (int i = 0; i < 4; ++i) {
        QAction* action = m_refreshMenu->addAction(items[i].first);
        action->setObjectName(names[i]);
        // Copied out of the local array, which no longer exists when the action is triggered.
        const auto handler = items[i].second;
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    }
    m_imeMenu = new QMenu(this);
    m_imeMenu->setObjectName("popIME");
}

// Makes and connects the button but does not place it: the loop in BuildWindow adds it to the
// layout. The handler is a member of this window, called through Guarded.
QToolButton* TfrmMain::AddButton(QWidget& bar, const char* name, const char* glyph, const QString& text,
                                 const QString& hint, void (TfrmMain::*handler)())
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(Glyph(glyph, kGlyphSize));
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(52);
    button->setStyleSheet("QToolButton { color: white; }");
    connect(button, &QToolButton::clicked, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return button;
}

// Works before a cache is set, by falling back on the folder of the executable. Qt returns that
// without a closing slash, so one is added: "/opt/shop" becomes "/opt/shop/".
QString TfrmMain::ProgramFolder() const
{
    return Cache() ? Cache()->GetAppPath() : QCoreApplication::applicationDirPath() + '/';
}

QString TfrmMain::SettingsFile() const
{
    // Worked out on each call, because the folder can change once the cache is set.
    return FindFile(ProgramFolder(), "Client.ini");
}

void TfrmMain::FormCreate()
{
    TfrmBasic::FormCreate();
    const IniFile settings(SettingsFile());
    const QString image = settings.Read("Main", "Image");
    if (!image.isEmpty()) {
        // The setting holds a bare file name, as SetBackgroundPicture writes it, and is looked up
        // in the Image folder. If the file is missing or unreadable the picture stays null and the
        // plain background shows.
        const QString file = FindFile(FindFile(ProgramFolder(), "Image"), image);
        if (QFileInfo::exists(file))
            m_backgroundPicture.load(file);
    }
    const QString companyName = settings.Read("Login", "CompanyName");
    if (!companyName.isEmpty())
        m_title->setText(companyName);
    SetImeName(settings.Read("Main", "ImeName"));
    // The layout may not have given the label its final size yet; resizeEvent scales the picture
    // again when it does.
    ShowBackground();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // A window that comes back from the task bar is the same desktop as before.
    if (event->spontaneous() || m_shown)
        return;
    // Set before FormShow runs, so that another show event during it, or after it has failed, does
    // not start it a second time.
    m_shown = true;
    Guarded([this] { FormShow(); });
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    m_banner->setPixmap(BannerPicture(m_banner->size()));
    // The exit button goes first, since the other is placed from it: on a banner 1920 wide they
    // stand at x = 1898 and x = 1878.
    m_exit->move(m_banner->width() - m_exit->width() - 4, 2);
    m_minimise->move(m_exit->x() - m_minimise->width() - 2, 2);
    ShowBackground();
}

void TfrmMain::FormShow()
{
    {
        // The inner block ends the wait cursor and the splash window before the menu takes the
        // focus.
        const WaitCursor wait;
        const std::unique_ptr<TfrmSplash> splash = ShowSplash(this, "正在启动主程序...请等待");
        // The desktop covers the screen but for the room of the desktop's own bar at its foot.
        if (const QScreen* screen = this->screen()) {
            // This is the whole screen, not the part the desktop leaves free, so the room is taken
            // off by hand: 1920 by 1080 gives a window of 1920 by 1052.
            const QRect area = screen->geometry();
            setGeometry(area.x(), area.y(), area.width(), area.height() - kTaskBarRoom);
        }
        CreateTreeMenu();
        m_status->setText(StatusText());
        DisplayMessage();
    }
    FocusMenu();
    // What opens on top of the desktop waits until the desktop is on the screen.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { ShowInit(); }); }, Qt::QueuedConnection);
}

void TfrmMain::FocusMenu()
{
    // FormKeyDown opens a program on Enter just while the menu itself has the focus.
    m_menu->setFocus(Qt::OtherFocusReason);
}

QString TfrmMain::StatusLine() const
{
    return m_status->text();
}

QString TfrmMain::MessageLine() const
{
    return m_message->text();
}

// The caller keeps ownership and frees the window afterwards. A set m_modal runs in place of
// exec(), and the result of exec() is not passed on.
void TfrmMain::RunModal(TfrmBasic& window)
{
    if (m_modal)
        m_modal(window);
    else
        window.exec();
}

// Asks for both a row in the program table, whatever its filter, and a registered window class.
// Callers check this before CreateEditor, whose class lookup fails with an error for a program
// without a window. The user's rights are not looked at here.
bool TfrmMain::HasProgram(const QString& programName)
{
    const DataSet* programs = Cache()->DataSets("TscPrograms");
    if (!programs)
        return false;
    const DataSet all = programs->Unfiltered();
    return all.Find("programName", programName).has_value() && HasWindow(programName);
}

void TfrmMain::tvwMenuDblClick()
{
    const QTreeWidgetItem* item = m_menu->currentItem();
    // A module's node opens nothing; a double-click on it is left to the tree.
    if (!item || NodeOf(*item).NodeKind != kProgramNode)
        return;
    std::unique_ptr<TfrmBasic> editor = CreateEditor(NodeOf(*item).Key);
    if (!editor)
        return;
    // Reports are shown modeless, kept by this window, and free themselves once closed. Every other window is shown
    // modally, and freed when it closes.
    if (qobject_cast<TfrmQuery*>(editor.get()) != nullptr) {
        // A plain setParent would turn the window into a widget inside the desktop; passing its
        // flags keeps it a window. It also hides it, so show() has to follow.
        editor->setParent(this, editor->windowFlags());
        // Released because the Qt parent owns the report from here on; otherwise it would be
        // deleted as this method returns.
        editor.release()->show();
        return;
    }
    RunModal(*editor);
    FreeEditor(std::move(editor));
}

void TfrmMain::FormKeyDown(QKeyEvent& key)
{
    // The base sees the key first, and one that it has accepted does not open a program as well.
    TfrmBasic::FormKeyDown(key);
    // Enter in the menu opens the program, as a double-click does.
    if (!key.isAccepted() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
        QApplication::focusWidget() == m_menu) {
        key.accept();
        tvwMenuDblClick();
    }
}

void TfrmMain::lblMsgClick()
{
    if (m_message->text().isEmpty() || !HasProgram("L02"))
        return;
    // DisplayMessage sets the identifier together with the text, so a line that is not empty has
    // the message to open.
    std::unique_ptr<TfrmBasic> reader = CreateEditor("L02", m_messageID);
    if (!reader)
        return;
    // The reader lists every message of the tenant, and opens on the one clicked.
    auto* editor = qobject_cast<TfrmEditor*>(reader.get());
    // A table held by the cache needs no fetching. For any other, the tenant's rows are loaded
    // into the reader's own data set, and if that fails the reader still opens with what it has.
    if (editor && !editor->TableName().isEmpty() && !Cache()->IsCache(editor->TableName())) {
        DataSet& messages = *editor->GetDataSet();
        const QString statement =
            ComposeSql("Select * From %TableName% Where AspID=%AspID%",
                       {{"TableName", SqlText::Name(editor->TableName())}, {"AspID", Cache()->AspID()}});
        // Loading replaces the rows, and with them the position that opening by key had set, so
        // the message is looked up again.
        if (Cache()->GetData(messages, statement) && !editor->KeyField().isEmpty())
            messages.Locate(editor->KeyField(), m_messageID);
    }
    RunModal(*reader);
    FreeEditor(std::move(reader));
}

// Scales from the picture as loaded, not from the last scaled one, so repeated resizing does not
// blur it. It fills the label without keeping its proportions.
void TfrmMain::ShowBackground()
{
    if (m_backgroundPicture.isNull()) {
        m_background->clear();
        return;
    }
    m_background->setPixmap(
        m_backgroundPicture.scaled(m_background->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TfrmMain::Image3DblClick()
{
    const QString file = QFileDialog::getOpenFileName(this, "选择背景图片", {}, "图片 (*.jpg *.jpeg *.png *.bmp)");
    if (!file.isEmpty())
        SetBackgroundPicture(file);
}

// The picture is loaded before anything is written, and the one on show is replaced last. An
// unreadable file or a failed copy throws on the way, and the old picture and setting remain.
void TfrmMain::SetBackgroundPicture(const QString& file)
{
    QPixmap picture;
    if (!picture.load(file))
        throw Error("无法读取图片 " + QDir::toNativeSeparators(file));
    // Just the name is kept: "/photos/sea.jpg" is copied to sea.jpg in the Image folder and stored
    // as "sea.jpg". A file of that name already there is replaced.
    const QString name = QFileInfo(file).fileName();
    const QString folder = FindFile(ProgramFolder(), "Image");
    if (!QDir().mkpath(folder))
        throw Error("无法建立文件夹 " + QDir::toNativeSeparators(folder));
    const QString kept = FindFile(folder, name);
    // A picture chosen from the Image folder itself is not copied onto itself. If there is no such
    // copy yet its canonical path is empty, so the two differ and the file is copied.
    if (QFileInfo(kept).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
        WriteFileDurably(kept, ReadFile(file));
    IniFile settings(SettingsFile());
    settings.Write("Main", "Image", name);
    settings.Save();
    m_backgroundPicture = picture;
    ShowBackground();
}

void TfrmMain::SpeedButton7Click()
{
    showMinimized();
}

void TfrmMain::spbChangeUserClick()
{
    // A set m_login stands in for the login window. If the login is given up, the desktop stays as
    // it was.
    const bool loggedIn = m_login ? m_login(*Cache(), this) : LoginModal(*Cache(), this);
    if (!loggedIn)
        return;
    // Both depend on the user: the status line shows the identity, and the menu leaves out
    // programs that the new user may not use.
    m_status->setText(StatusText());
    CreateTreeMenu();
    ShowAlert();
    ShowInit();
    // Comes last because the alert list and the initialisation may have opened windows and taken
    // the focus.
    FocusMenu();
}

void TfrmMain::spbRefreshClick()
{
    // popup() returns at once; the chosen action runs later from its own connection. The menu
    // opens at the lower left corner of the button.
    m_refreshMenu->popup(m_refresh->mapToGlobal(QPoint(0, m_refresh->height())));
}

void TfrmMain::UpdateFiles(const QStringList& files)
{
    if (!OnLine())
        return;
    // One scope around the loop, so that several files share a single splash window. Offline the
    // method has already returned without a message.
    const DownloadSplash splash(*Cache(), this);
    for (const QString& file : files)
        Cache()->UpdateFile(file);
}

void TfrmMain::N1Click()
{
    UpdateFiles({"TbsStyles.dat", "TbsProducts.dat"});
}

void TfrmMain::N2Click()
{
    UpdateFiles({"TbsOrganizations.dat", "TbsEmployees.dat"});
}

void TfrmMain::N31Click()
{
    UpdateFiles({"TbsStyles.dat", "TslSalePrice.dat"});
}

void TfrmMain::N3Click()
{
    if (!OnLine())
        return;
    const std::unique_ptr<TfrmSplash> splash = ShowSplash(this, "正在载入基础数据...");
    // This call is given its progress callback directly, so no DownloadSplash is needed. The
    // callback refers to the local splash and must not be used after this method returns.
    Cache()->UpdateCache([&splash](const QString& message) { splash->SetMsg(message); }, {}, true);
}

void TfrmMain::spbUpdateClick()
{
    // Offline nothing is checked, so nothing can be said about the programs either.
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        return;
    }
    bool updated = false;
    {
        // The block closes the splash window before the message about the result is shown.
        const DownloadSplash splash(*Cache(), this);
        updated = Cache()->CheckUpdate();
    }
    if (!updated) {
        ShowHintMessage("没有更新任何的程序");
        return;
    }
    // The program has been started again with the new files: this one makes way for it.
    if (Cache()->IsMarkedToQuit())
        QDialog::done(QDialog::Accepted);
}

void TfrmMain::spbCloseClick()
{
    close();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // The desktop has no edit box that Escape would leave: it asks whether to leave the program.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    TfrmBasic::keyPressEvent(event);
}

// The standard reject() would hide the dialog without asking, so it is turned into a close and
// meets the same question.
void TfrmMain::reject()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Starts as false, so that the window stays open if the question fails inside Guarded.
    bool leave = false;
    Guarded([&] { leave = AskYesNo(this, "确定要退出本系统？"); });
    if (!leave) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the modal loop with Accepted. done() sends no further close event and does not go
    // through reject(), so the question is not asked twice.
    QDialog::done(QDialog::Accepted);
}

void TfrmMain::spbHelpClick()
{
    const QString help = FindFile(FindFile(ProgramFolder(), "Help"), "PelloraV30.chm");
    if (!QFileInfo(help).isFile()) {
        ShowHintMessage("没有找到任何相关的帮助文档");
        return;
    }
    // The file is handed to whatever program the desktop uses for it; a false result means that it
    // could not be started.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        ShowHintMessage(QString("无法打开帮助文档 %1").arg(QDir::toNativeSeparators(help)));
}

void TfrmMain::spbSelectIMEClick()
{
    // Rebuilt on each click, so plug-ins added since the last one appear.
    m_imeMenu->clear();
    const QStringList methods = InstalledInputMethods();
    // Runs one step past the list for the entry of the default, which has an empty name. Two
    // methods give entries numbered 1 and 2 and the default as 3; with none, the default is the
    // single entry.
    for (int i = 0; i <= methods.size(); ++i) {
        const QString name = i < methods.size() ? methods[i] : QString();
        const QString caption =
            i < methods.size() ? QString("%1(&%2)").arg(name).arg(i + 1) : QString("当前默认输入法(&%1)").arg(i + 1);
        QAction* action = m_imeMenu->addAction(caption);
        action->setToolTip(name);
        // The host program hands the choice to the application as it starts.
        action->setStatusTip("下次启动时生效");
        connect(action, &QAction::triggered, this, [this, name] { Guarded([this, name] { NClick(name); }); });
    }
    m_imeMenu->popup(m_selectIme->mapToGlobal(QPoint(0, m_selectIme->height())));
}

void TfrmMain::NClick(const QString& imeName)
{
    // Sets the name for this run and stores it for FormCreate to read at the next start. An empty
    // name is stored too, and stands for the default.
    SetImeName(imeName);
    IniFile settings(SettingsFile());
    settings.Write("Main", "ImeName", imeName);
    settings.Save();
}

void TfrmMain::A2Click()
{
    const RegisteredClass& about = FindClass("TfrmAbout");
    // The window has both a Qt parent and this pointer. The pointer deletes it first, which takes
    // it off the parent's list, so it is not deleted twice; it also frees an object that turns out
    // to be no such window.
    std::unique_ptr<QObject> made(about.make(this));
    auto* window = qobject_cast<TfrmBasic*>(made.get());
    if (!window)
        return;
    // The same order as in CreateEditor: the window is created first and given the cache
    // afterwards. No program code is involved, so this works offline too.
    window->FormCreate();
    window->SetCache(Cache());
    RunModal(*window);
}

} // namespace pellora
