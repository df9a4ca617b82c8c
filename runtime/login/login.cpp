/*
 * Lays out the login dialog and carries one login try from the typed fields to the cache.
 * FormCreate may replace the logo, and each opening refills the fields through FormShow. OK gives
 * the cache the host, changes the tenant when another one was typed, then asks for the login.
 * Success sets the result flag and accepts the dialog, while a refusal leaves it open with its
 * fields as typed. The cache has to be handed over before OK, which throws without it.
 */
#include "runtime/login/login.h"

#include "controls/grid/event_guard.h"
#include "controls/library/system_files.h"
#include "platform/error.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/images/pictures.h"
#include "runtime/login/splash.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pellora {
namespace {

// The smallest size of the window; its width also limits a logo of the user's own.
constexpr QSize kClientArea{402, 286};
constexpr int kLogoHeight = 105;
constexpr auto kLoopback = "127.0.0.1";

QLabel* Caption(const QString& name, const QString& text, QWidget& parent)
{
    auto* caption = new QLabel(text, &parent);
    caption->setObjectName(name);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return caption;
}

/// A folder beside the program, whatever the case of its name.
QString FindFolder(const QString& programFolder, const QString& name)
{
    const QDir folder(programFolder);
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    // Without a match the result is still a path, in the spelling asked for; the folder need not
    // exist.
    return folder.filePath(name);
}

/// A picture of the user's own, shrunk to the logo's place when it is larger; none when it cannot be read.
QPixmap OwnLogo(const QString& programFolder, const QString& name)
{
    // Only a file of the picture folder: the setting names a file, not a path.
    const QString file = QFileInfo(name).fileName();
    // A setting such as "logos/" has nothing after its last slash and so gives no picture.
    if (file.isEmpty())
        return {};
    QPixmap picture(FindFile(FindFolder(programFolder, "Image"), file));
    // One side over its limit is enough: 804 × 100 becomes 402 × 50. A smaller picture keeps its
    // size, and the label centres it.
    if (!picture.isNull() && (picture.width() > kClientArea.width() || picture.height() > kLogoHeight))
        picture = picture.scaled(kClientArea.width(), kLogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QString ComputerName()
{
    try {
        return GetLocalComputerName();
    } catch (const Error&) {
        // The login record is a trace, not a condition of the login.
        return {};
    }
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* owner)
    : TfrmBasic(owner), m_logo(new QLabel(this)), m_userName(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_aspID(new QComboBox(this)), m_server(new QLineEdit(this)), m_ok(new QPushButton("确定(&Y)", this)),
      m_cancel(new QPushButton("取消(&N)", this))
{
    setObjectName("frmLogin");
    setWindowTitle("欢迎使用Morvane分销管理V3");
    // CustomizeWindowHint drops the default title bar, so the bar gets just the hints listed here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_logo->setObjectName("imgLOGO");
    m_logo->setFixedHeight(kLogoHeight);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setPixmap(LogoPicture());

    m_userName->setObjectName("edtUserName");
    m_password->setObjectName("edtPassWord");
    m_password->setEchoMode(QLineEdit::Password);
    m_aspID->setObjectName("cboAspID");
    m_aspID->setEditable(true);
    // A tenant typed by hand stays in the edit line and is not added to the tenants offered.
    m_aspID->setInsertPolicy(QComboBox::NoInsert);
    m_aspID->setEditText("Default");
    m_server->setObjectName("edtServer");
    m_ok->setObjectName("btbOk");
    m_ok->setDefault(true);
    m_cancel->setObjectName("btbCancel");
    // An auto-default button becomes the dialog's default while it has the focus; with that off,
    // OK stays the default.
    m_cancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(48, 12, 64, 4);
    // The captions end in two spaces, which make the gap that the grid leaves out.
    fields->setHorizontalSpacing(0);
    fields->setVerticalSpacing(6);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {Caption("lblUserName", "用户帐号  ", *this), m_userName},
        {Caption("lblPassWord", "用户密码  ", *this), m_password},
        {Caption("Label1", "公司代号  ", *this), m_aspID},
        {Caption("Label2", "服务器  ", *this), m_server},
    };
    int row = 0;
    for (const auto& [caption, field] : rows) {
        caption->setBuddy(field);
        fields->addWidget(caption, row, 0);
        // The row moves on only here, after the caption and its field have both taken it.
        fields->addWidget(field, row++, 1);
    }
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 12);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(24);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(m_logo);
    window->addLayout(fields);
    window->addStretch();
    window->addLayout(buttons);
    // The given size, unless the texts of this screen need more.
    setFixedSize(kClientArea.expandedTo(window->minimumSize()));

    setTabOrder(m_userName, m_password);
    setTabOrder(m_password, m_aspID);
    setTabOrder(m_aspID, m_server);
    setTabOrder(m_server, m_ok);
    setTabOrder(m_ok, m_cancel);

    // btbOkClick can throw, and an exception must not travel through Qt's signal delivery, so the
    // handlers run inside Guarded.
    connect(m_ok, &QPushButton::clicked, this, [this] { Guarded([this] { btbOkClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([this] { btbCancelClick(); }); });
}

QString TfrmLogin::ProgramFolder() const
{
    // The window is made before it is handed the cache; until then the program's own folder is the one.
    return Cache() ? Cache()->GetAppPath() : QCoreApplication::applicationDirPath() + '/';
}

void TfrmLogin::FormCreate()
{
    TfrmBasic::FormCreate();
    const QString folder = ProgramFolder();
    const QString image = IniFile(FindFile(folder, "Client.ini")).Read("Login", "Image").trimmed();
    // The constructor's logo stays when nothing is set, and likewise when OwnLogo below finds no
    // readable picture.
    if (image.isEmpty())
        return;
    if (const QPixmap picture = OwnLogo(folder, image); !picture.isNull())
        m_logo->setPixmap(picture);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Refilling the fields then would wipe out what the user has typed.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmLogin::FormShow()
{
    const IniFile settings(FindFile(ProgramFolder(), "Client.ini"));
    m_userName->setText(settings.Read("Login", "User", "Public"));
    m_server->setText(settings.Read("Login", "Host", kLoopback));
    m_aspID->clear();
    if (Cache())
        m_aspID->addItems(Cache()->AspList().split(',', Qt::SkipEmptyParts));
    // Set after the list is filled, because the first item added to an empty combo box becomes the
    // current one and puts its own text into the edit line.
    m_aspID->setEditText(settings.Read("Login", "AspID", "Zero"));
    m_userName->setFocus();
}

void TfrmLogin::btbOkClick()
{
    TfrmCache* cache = Cache();
    if (!cache)
        throw Error("登录窗口没有连接对象");
    // The order is host, tenant, login. A refused tenant leaves this method through the exception
    // in ChangeTenant, so the login below is not tried.
    cache->SetHost(m_server->text().trimmed());
    // Tenant ids are unique without regard to case: another spelling of the tenant in use is no change.
    if (const QString aspID = m_aspID->currentText().trimmed(); aspID.compare(cache->AspID(), Qt::CaseInsensitive) != 0)
        ChangeTenant(aspID);

    // The user name and password go in exactly as typed, while the server and the tenant are
    // trimmed.
    if (cache->Login(m_userName->text(), m_password->text())) {
        // The login counts whether or not it is recorded: off line, or without a user id to
        // update, the records are left out.
        if (OnLine() && !cache->UserID().isEmpty())
            RecordSuccess();
        // Set before accept(), so that the flag is already right for whatever reacts to the
        // closing.
        SetResultOK(true);
        accept();
        return;
    }
    if (OnLine())
        RecordFailure(m_userName->text());
    cache->Notify("用户名、密码错误，请重新输入！");
    m_userName->setFocus();
}

void TfrmLogin::FormKeyDown(QKeyEvent& key)
{
    // Key_Return is the main key and Key_Enter the one of the keypad. The base handler is skipped
    // here, so the key does not also move the focus.
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && QApplication::focusWidget() == m_server) {
        key.accept();
        m_ok->click();
        return;
    }
    TfrmBasic::FormKeyDown(key);
}

void TfrmLogin::btbCancelClick()
{
    // Clears a result that an earlier showing of the same window may have left.
    SetResultOK(false);
    reject();
}

void TfrmLogin::ChangeTenant(const QString& aspID)
{
    TfrmCache& cache = *Cache();
    // Declared before the scope guard below: locals are destroyed in reverse order, so the cache
    // has its previous callback back while the splash window still exists.
    TfrmSplash splash(this);
    splash.show();
    const TfrmCache::Progress previous = cache.GetProgress();
    cache.SetProgress([&splash](const QString& message) { splash.SetMsg(message); });
    // The splash window goes with this scope, however the change ends: the cache must not keep pointing at it.
    const auto restore = qScopeGuard([&] { cache.SetProgress(previous); });
    const bool changed = cache.SetAspID(aspID);
    splash.hide();
    // The user goes on typing here.
    activateWindow();
    if (!changed) {
        // The cache has said why; the user fixes the tenant and tries again.
        m_aspID->setFocus();
        // Ends btbOkClick as well; the dialog stays open with the focus on the tenant.
        throw SilentAbort();
    }
}

void TfrmLogin::RecordSuccess()
{
    TfrmCache& cache = *Cache();
    // Failures of these records are the server's to log; the login stands.
    cache.ExeSql(
        ComposeSql(" Update TscUsers Set lastSucceded=getDate() Where UserID=%UserID%", {{"UserID", cache.UserID()}}));
    // ComputerName() is empty when the name cannot be read, so the log row is sent all the same.
    cache.ExeSql(
        ComposeSql(" Insert Into TscLog (logID,aspID,userName,computerName)  Values "
                   "(newid(),%AspID%,%UserName%,%ComputerName%)",
                   {{"AspID", cache.AspID()}, {"UserName", cache.UserName()}, {"ComputerName", ComputerName()}}));
}

void TfrmLogin::RecordFailure(const QString& userName)
{
    TfrmCache& cache = *Cache();
    const DataSet* users = cache.DataSets("TscUsers");
    // Without the cached users or a typed name there is no row to mark.
    if (!users || userName.isEmpty())
        return;
    // Searched without the table's filter, so that a user whom the filter hides is found too. A
    // name that matches no row sends nothing to the server.
    const DataSet all = users->Unfiltered();
    if (const std::optional<Row> user = all.Find("userName", userName, loCaseInsensitive))
        cache.ExeSql(ComposeSql(" Update TscUsers Set lastFailed=getDate() Where UserID=%UserID%",
                                {{"UserID", user->Text("userID")}}));
}

} // namespace pellora
