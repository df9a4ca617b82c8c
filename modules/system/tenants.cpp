#include "modules/system/tenants.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace pellora {
namespace {

const QString kApproved = QStringLiteral("资料已审核，不允许修改或删除");

/// The operator's tenants: the rows of the register, whichever tenant each names.
QString OperatorsTenants()
{
    return ComposeSql("AspID in (Select AspID From TsrAspCustomers Where CustomerID=%CustomerID%)",
                      {{"CustomerID", kNoneGuid}});
}

[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

} // namespace

TfrmTsrASPCustomers::TfrmTsrASPCustomers(QWidget* owner) : TfrmDocument(owner) {}

TfrmTsrASPCustomers::~TfrmTsrASPCustomers() = default;

void TfrmTsrASPCustomers::Init()
{
    TfrmDocument::Init();
    Describe(
        {.tableName = "TsrASPCustomers",
         .keyField = "aspID",
         .fields = {Required("aspid"), Required("customerNameBrief"), Required("linkMan"), Required("password"),
                    Required("customerNameFull"), Text("mainProduct"), Text("countryCodeTel"), Text("areaCodeTel"),
                    Text("bossAndTel"), Text("fax"), Text("postcode"), Text("tel"), Text("address"), Text("URL"),
                    Text("email")},
         .columns =
             {{"aspid", 60}, {"customerNameBrief", 100}, {"linkMan", 60}, {"fax", 80}, {"tel", 80}, {"address", 80}},
         // Each row names a tenant of its own: a search finds among all of the operator's.
         .tenantCondition = OperatorsTenants()});
}

void TfrmTsrASPCustomers::FormCreate()
{
    TfrmDocument::FormCreate();
    auto* buttons = spbPrint()->parentWidget();
    m_confirm = new QToolButton(buttons);
    m_confirm->setObjectName("spbConfirm");
    m_confirm->setText("审核F12");
    m_confirm->setIcon(QIcon(":/system-glyphs/approve"));
    m_confirm->setIconSize(QSize(20, 20));
    m_confirm->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_confirm->setAutoRaise(true);
    m_confirm->setFocusPolicy(Qt::NoFocus);
    m_confirm->resize(spbPrint()->size());
    connect(m_confirm, &QToolButton::clicked, this, [this] { Guarded([&] { Confirm(); }); });
    // Room in the button bar for the approve button after the document's own.
    resize(std::max(width(), 700), height());

    m_checked = new QLabel(this);
    m_checked->setObjectName("imgChecked");
    m_checked->setPixmap(QIcon(":/system-glyphs/approved").pixmap(48, 48));
    m_checked->setToolTip("已审核");
    m_checked->hide();

    if (auto* password = findChild<QLineEdit*>("edtpassword"))
        password->setEchoMode(QLineEdit::Password);
    SetIdEditable(false);
}

void TfrmTsrASPCustomers::SetIdEditable(bool editable)
{
    if (auto* id = findChild<QLineEdit*>("edtaspid"))
        id->setReadOnly(!editable);
}

void TfrmTsrASPCustomers::FormShow()
{
    DataSet& rows = OwnDataSet();
    TfrmCache* cache = Cache();
    if (cache != nullptr) {
        const QString statement =
            ComposeSql("Select * From %TableName% Where ", {{"TableName", SqlText::Name(TableName())}}) +
            TenantCondition();
        const WaitCursor wait;
        if (cache->GetData(rows, statement))
            rows.SetTableName(TableName());
        else
            cache->Notify(cache->LastError());
    }
    TfrmDocument::FormShow();
}

void TfrmTsrASPCustomers::FormResize()
{
    TfrmDocument::FormResize();
    if (m_confirm != nullptr)
        m_confirm->move(spbPrint()->geometry().right() + 1, spbPrint()->y());
    if (m_checked != nullptr)
        m_checked->move(width() - 90, 100);
}

void TfrmTsrASPCustomers::FormKeyDown(QKeyEvent& key)
{
    TfrmDocument::FormKeyDown(key);
    if (key.isAccepted() || key.modifiers() != Qt::NoModifier || key.key() != Qt::Key_F12)
        return;
    key.accept();
    m_confirm->click();
}

bool TfrmTsrASPCustomers::Approved()
{
    DataSet& rows = *GetDataSet();
    return rows.IsOpen() && !rows.IsEmpty() && rows.Get("status").Text().trimmed() == u"C";
}

void TfrmTsrASPCustomers::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmDocument::InsertSystemField(dataSet, keyField);
    // The key is the id the user types, not a new one; the register belongs to nobody but the operator.
    dataSet.Set("aspID", Value());
    dataSet.Set("CustomerID", kNoneGuid);
    dataSet.Set("status", "U");
}

void TfrmTsrASPCustomers::Insert()
{
    TfrmDocument::Insert();
    SetIdEditable(true);
}

void TfrmTsrASPCustomers::Edit()
{
    if (State() == TqxState::isBrowser && Approved())
        Refuse(kApproved);
    TfrmDocument::Edit();
    SetIdEditable(false);
}

void TfrmTsrASPCustomers::Save()
{
    if (State() == TqxState::isInsert && Cache() != nullptr) {
        const auto* id = findChild<QLineEdit*>("edtaspid");
        const QString typed = id != nullptr ? id->text().trimmed() : QString();
        const QString found = Cache()->GetValue(ComposeSql(
            "Select * From %TableName% Where %FieldName%=%FieldValue%",
            {{"TableName", SqlText::Name(TableName())}, {"FieldName", SqlText::Name("aspID")}, {"FieldValue", typed}}));
        if (!typed.isEmpty() && !found.isEmpty())
            Refuse(QString("%KeyValue%已存在，请修改！").replace("%KeyValue%", QuotedStr(typed)));
    }
    TfrmDocument::Save();
    SetIdEditable(false);
}

void TfrmTsrASPCustomers::Delete()
{
    if (State() != TqxState::isBrowser)
        throw SilentAbort();
    DataSet& rows = *GetDataSet();
    const QString tenant = rows.IsOpen() && !rows.IsEmpty() ? rows.Get("aspID").Text().trimmed() : QString();
    if (Approved())
        Refuse(kApproved);
    if (Cache() != nullptr && !tenant.isEmpty() && tenant.compare(Cache()->AspID(), Qt::CaseInsensitive) == 0)
        Refuse("不能删除当前正在使用的公司资料");
    // Throws unless the register no longer holds the tenant.
    TfrmDocument::Delete();
    if (tenant.isEmpty() || Cache() == nullptr || !OnLine())
        return;
    const WaitCursor wait;
    if (!Cache()->ExeSql(ComposeSql("exec SpClearAspData %AspID%", {{"AspID", tenant}})))
        ShowHintMessage(QString("公司资料已删除，但清除公司 %1 的数据没有成功：%2").arg(tenant, Cache()->LastError()));
}

void TfrmTsrASPCustomers::Confirm()
{
    if (State() != TqxState::isBrowser)
        Refuse("请先[ 保存 ]或[ 取消 ]上一步操作");
    DataSet& rows = *GetDataSet();
    if (!rows.IsOpen() || rows.IsEmpty())
        Refuse("没有任何可以审核的数据，请先查询");
    rows.Edit();
    rows.Set("status", Approved() ? "U" : "C");
    rows.Post();
    {
        const WaitCursor wait;
        // The cache shows the server's reason; the tenant stays as it was.
        if (Cache() == nullptr || !Cache()->ApplyUpdates(rows))
            rows.CancelUpdates();
    }
    FillText();
}

void TfrmTsrASPCustomers::FillText()
{
    TfrmDocument::FillText();
    if (m_confirm == nullptr)
        return;
    const bool approved = Approved();
    m_confirm->setText(approved ? "反审核F12" : "审核F12");
    m_confirm->setIcon(QIcon(approved ? ":/system-glyphs/undo" : ":/system-glyphs/approve"));
    m_checked->setVisible(approved);
}

} // namespace pellora
