#include "modules/basis/vip_customers.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "modules/basis/organisations_parts.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

namespace pellora::basis {

namespace {

const QString kVipTypes = QStringLiteral("TbsVIPtypes:vipTypeID:vipTypeNo:vipTypeName");
const QString kVipCustomers = QStringLiteral("TbsVipCustomers:vipID:vipNo:name");
const QString kOrganizations = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
const QString kPassword = QStringLiteral("password");
/// Stands in the cached row for a password whose hash could not be read back: it matches no password typed, until
/// the next refresh brings the hash.
const QString kUnreadPassword = QStringLiteral("*");

/// Where the panels stand, and the fields in them: two columns of nine.
constexpr QRect kPanel(12, 125, 606, 290);

QRect PanelCell(int place)
{
    constexpr int kRows = 9;
    return {place / kRows == 0 ? 100 : 400, 12 + place % kRows * 30, 190, 16};
}

} // namespace

DocumentSpec VipPresents()
{
    return {.tableName = "TslVIPPresents",
            .keyField = "presentID",
            .fields = {Lookup("vipID", kVipCustomers, FieldMark::Required), Required("presentName"), Text("remark"),
                       DateEdit("presentDate", "Date", FieldMark::Required), ReadOnly("creator"),
                       DateEdit("dateCreated", "Date", FieldMark::ReadOnly)},
            .columns = {{"vipID", 80}, {"presentName", 200}, {"presentDate", 100}}};
}

TfrmTslVIPPresents::TfrmTslVIPPresents(QWidget* owner) : TfrmSpecDocument(VipPresents(), owner) {}

void TfrmTslVIPPresents::Init()
{
    TfrmSpecDocument::Init();
    ShowLookedUp(*MasterGrid(), "vipID", kVipCustomers);
}

TfrmTbsVIPCustomers::TfrmTbsVIPCustomers(QWidget* owner) : TfrmDocument(owner)
{
    AddPanelButton("spbBasic", "基本信息(&B)");
    AddPanelButton("spbCard", "会员卡(&C)");
    AddPanelButton("spbHistory", "消费记录(&H)");
    QToolButton* gift = AddPanelButton("spbGift", "赠品(&G)");
    connect(m_buttons[0], &QToolButton::clicked, this, [this] { Guarded([&] { spbBasicClick(); }); });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { Guarded([&] { spbCardClick(); }); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { Guarded([&] { spbHistoryClick(); }); });
    connect(gift, &QToolButton::clicked, this, [this] { Guarded([&] { spbGiftClick(); }); });
}

QToolButton* TfrmTbsVIPCustomers::AddPanelButton(const QString& name, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(std::max(90, button->sizeHint().width()), 24);
    m_buttons.push_back(button);
    return button;
}

QFrame* TfrmTbsVIPCustomers::AddPanel(const QString& name, const std::vector<FieldSpec>& fields)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setGeometry(kPanel);
    int place = 0;
    for (FieldSpec field : fields) {
        field.order = place;
        field.bounds = PanelCell(place++);
        AddPlaceholder(*panel, field);
    }
    return panel;
}

void TfrmTbsVIPCustomers::Init()
{
    TfrmDocument::Init();
    Describe({.tableName = "TbsVipCustomers",
              .keyField = "vipID",
              .codeField = "vipNo",
              .columns = {{"name", 150}, {"vipTypeID", 80}, {"orgID", 100}}});
    MasterGrid()->Columns(1)->SetWidth(80);
    ShowLookedUp(*MasterGrid(), "vipTypeID", kVipTypes);
    ShowLookedUp(*MasterGrid(), "orgID", kOrganizations);

    m_basic = AddPanel("pnlBasic",
                       {Required("vipNo"), Required("name"), Lookup("vipTypeID", kVipTypes),
                        Lookup("orgID", kOrganizations + ":4", FieldMark::Required), Radio("sex", "男,女"),
                        DateEdit("dob"), Text("title"), Text("age"), Text("trade"), Text("postcode"), Text("mobile"),
                        Text("tel"), Text("address"), Text("email"), Text("telTime"), Text("mobTime"), Text("remark")});
    m_card = AddPanel("pnlCard", {DateEdit("dateBegin"), DateEdit("dateEnd"), Decimal("discount"), Decimal("balance"),
                                  Text("cardNo"), Text("password"), Radio("isMarked", "是,否"),
                                  Radio("isNormal", "是,否"), Radio("isStored", "是,否")});
    const FieldMark kept = FieldMark::ReadOnly;
    m_history = AddPanel("pnlHistory", {DateEdit("dateLastConsumed", "Date", kept), DateEdit("lastMark", "Date", kept),
                                        DateEdit("lastSubMark", "Date", kept), Decimal("lastConsumed", kept),
                                        Decimal("totalConsumed", kept), Decimal("totalMark", kept),
                                        Decimal("totalSubMark", kept), Decimal("actMark", kept)});
    ShowPanel(m_basic);
}

void TfrmTbsVIPCustomers::FormShow()
{
    TfrmDocument::FormShow();
    if (QLineEdit* password = PasswordBox()) {
        password->setEchoMode(QLineEdit::Password);
        // A star for each character, whatever the style would draw.
        password->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(int('*')));
        password->setPlaceholderText("不修改请留空");
        password->setToolTip("会员卡密码只保存加密后的结果，不能显示；修改时留空则保留原密码");
    }
}

QLineEdit* TfrmTbsVIPCustomers::PasswordBox() const
{
    return findChild<QLineEdit*>("edt" + kPassword);
}

void TfrmTbsVIPCustomers::FillText()
{
    TfrmDocument::FillText();
    const DataSet& rows = *GetDataSet();
    m_storedPassword = rows.IsOpen() && !rows.IsEmpty() ? rows.Get(kPassword).Text().trimmed() : QString();
    if (QLineEdit* password = PasswordBox()) {
        password->clear();
        SetKeyHint(*password, {});
    }
}

void TfrmTbsVIPCustomers::Save()
{
    QLineEdit* password = PasswordBox();
    if (password == nullptr) {
        TfrmDocument::Save();
        return;
    }
    const QString typed = password->text();
    // An empty box keeps what is stored: the base finds the row's own value in it, and the server is told no change.
    if (typed.isEmpty())
        password->setText(State() == TqxState::isInsert ? QString() : m_storedPassword);
    try {
        TfrmDocument::Save();
    } catch (...) {
        password->setText(typed);
        throw;
    }
    password->clear();
    if (!typed.isEmpty())
        KeepOnlyTheHash(GetDataSet()->Get(KeyField()));
}

void TfrmTbsVIPCustomers::KeepOnlyTheHash(const Value& key)
{
    DataSet& rows = *GetDataSet();
    // Only the saved change may be accepted here, and that has been.
    if (rows.ChangeCount() != 0 || key.IsNull())
        return;
    QString hash =
        Cache()->GetValue(ComposeSql("Select password From TbsVipCustomers Where vipID=%vipID%", {{"vipID", key}}));
    if (!hash.startsWith(u"$argon2id$"))
        hash = kUnreadPassword;
    const ScopedFilter everything(rows, {});
    if (!rows.Locate(KeyField(), key))
        return;
    rows.Edit();
    rows.Set(kPassword, hash);
    rows.Post();
    rows.MergeChangeLog();
    m_storedPassword = hash;
}

void TfrmTbsVIPCustomers::FormResize()
{
    TfrmDocument::FormResize();
    int left = width() - 40;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        left -= (*it)->width() + 2;
        (*it)->move(left, 92);
    }
}

void TfrmTbsVIPCustomers::AfterSetData(QObject& sender)
{
    TfrmDocument::AfterSetData(sender);
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list == nullptr || list->KeyField().compare("vipTypeID", Qt::CaseInsensitive) != 0 || Cache() == nullptr)
        return;
    const DataSet* types = Cache()->DataSets("TbsVIPtypes");
    auto* discount = findChild<QLineEdit*>("edtdiscount");
    if (types == nullptr || discount == nullptr)
        return;
    // A view of its own: the shared table stays where it was.
    const DataSet all = types->Unfiltered();
    if (const std::optional<Row> type = all.Find("vipTypeID", list->KeyValue()))
        discount->setText(type->Text("discount").trimmed());
}

void TfrmTbsVIPCustomers::CheckError(QString& message)
{
    TfrmDocument::CheckError(message);
    QStringList faults;
    if (!message.isEmpty())
        faults << message;
    // The customer's fields stand in panels, which the base does not look into.
    for (const QFrame* panel : {m_basic, m_card})
        faults << FieldFaults(*panel, Qt::FindChildrenRecursively);
    message = faults.join(QChar(13));
}

void TfrmTbsVIPCustomers::ShowPanel(QFrame* panel)
{
    if (MasterGrid() != nullptr && !MasterGrid()->isHidden())
        ShowHide();
    for (QFrame* each : {m_basic, m_card, m_history})
        each->setVisible(each == panel);
}

void TfrmTbsVIPCustomers::spbBasicClick()
{
    ShowPanel(m_basic);
}

void TfrmTbsVIPCustomers::spbCardClick()
{
    ShowPanel(m_card);
}

void TfrmTbsVIPCustomers::spbHistoryClick()
{
    ShowPanel(m_history);
}

void TfrmTbsVIPCustomers::spbGiftClick()
{
    DataSet& customers = *GetDataSet();
    if (Cache() == nullptr || !customers.IsOpen() || customers.IsEmpty() || customers.Get("vipID").IsNull())
        return;
    TfrmTslVIPPresents gifts(this);
    gifts.FormCreate();
    gifts.SetCache(Cache());
    gifts.SetData(Data());
    gifts.SetProgramName("A11");
    gifts.SetProgramDesc("赠品管理");
    {
        const WaitCursor wait;
        const QString statement =
            ComposeSql("Select * from TslVipPresents Where vipID=%vipID%", {{"vipID", customers.Get("vipID").Text()}});
        DataSet& rows = gifts.OwnDataSet();
        if (!Cache()->GetData(rows, statement)) {
            ShowHintMessage(Cache()->LastError());
            throw SilentAbort();
        }
        rows.SetTableName(gifts.TableName());
    }
    gifts.exec();
}

} // namespace pellora::basis
