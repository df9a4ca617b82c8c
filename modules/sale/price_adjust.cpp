/*
 * Builds one UPDATE of the sale prices from the boxes of a dialog and refuses it if a price would
 * fall below zero. The constructor adds a page with one group of boxes per entry of kPriceFields,
 * and the same table later drives the reading of those boxes. On OK, DoEvent takes the chosen
 * styles from the base, collects the assignments through GetCommand and NewValue, adds the
 * conditions and has RefuseBelowZero count the prices at risk. SelectValue() carries the styles in
 * and the finished statement out, so the styles have to be read before it is overwritten.
 */
#include "modules/sale/price_adjust.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace pellora {
namespace {

/// The price fields, in the order of their groups and of their assignments.
struct PriceField {
    // The column name, and also the middle of the widgets' object names, such as radVipPriceUp and
    // edtVipPriceA, by which the boxes are found again.
    const char* field;
    const char* caption;
};

const PriceField kPriceFields[] = {
    {"WholeSalePrice", "批发价"}, {"WholeSaleDiscount", "批发折扣"},
    {"RetailPrice", "零售价"},    {"RetailDiscount", "零售折扣"},
    {"VipPrice", "会员价"},       {"VipDiscount", "会员折扣"},
};

// Gives the refusal messages the words the user sees on the group; a field outside the table
// appears under its own name.
QString CaptionOf(const QString& field)
{
    for (const PriceField& price : kPriceFields)
        if (field.compare(QLatin1StringView(price.field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(price.caption);
    return field;
}

// Leaves by exception, so callers need no return after it. Called inside a catch block, its
// exception passes out of that try statement.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// A percentage as the factor's fraction, exactly: 5 is 0.05, 150 is 1.5.
QString Fraction(qint64 percent)
{
    // Whole-number arithmetic avoids binary rounding. The remainder is padded to two digits: 5
    // gives 0 and "05", so 0.05, where an unpadded 5 would read as 0.5. Negative numbers must be
    // refused before this, as NewValue does.
    const qint64 cents = percent % 100;
    return QString("%1.%2").arg(percent / 100).arg(cents, 2, 10, QChar('0'));
}

} // namespace

TfrmTslPriceAdjust::TfrmTslPriceAdjust(QWidget* owner) : TfrmMutiSelect(owner)
{
    Pages()->setTabText(Pages()->indexOf(SelectionPage()), "选择款式");

    auto* page = new QWidget(Pages());
    page->setObjectName("tabPrices");
    auto* layout = new QGridLayout(page);
    int position = 0;
    for (const PriceField& price : kPriceFields) {
        // Positions 0 to 5 fill three rows of two, prices on the left and discounts on the right:
        // position 3 goes to row 1, column 1. The period box takes row 3, so a seventh field would
        // need that box moved down.
        layout->addWidget(MakePriceGroup(price.field, price.caption), position / 2, position % 2);
        ++position;
    }

    auto* period = new QWidget(page);
    auto* periodLayout = new QGridLayout(period);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    m_chkTime = new QCheckBox("调整价格有效期", period);
    m_chkTime->setObjectName("chkTime");
    m_dtpStartDate = new QDateEdit(period);
    m_dtpStartDate->setObjectName("dtpStartDate");
    m_dtpEndDate = new QDateEdit(period);
    m_dtpEndDate->setObjectName("dtpEndDate");
    for (QDateEdit* date : {m_dtpStartDate, m_dtpEndDate}) {
        date->setDisplayFormat("yyyy-MM-dd");
        date->setCalendarPopup(true);
        // Matches the unticked check box; chkTimeClick opens both dates together.
        date->setEnabled(false);
    }
    m_spbOrg = new QToolButton(period);
    m_spbOrg->setObjectName("spbOrg");
    m_spbOrg->setText("选择机构");
    m_spbOrg->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_edtOrg = new QLineEdit(period);
    m_edtOrg->setObjectName("edtOrg");
    // Not for typing: the statement uses the key hint of this box, not its text, and a typed name
    // would carry no key.
    m_edtOrg->setReadOnly(true);
    periodLayout->addWidget(m_chkTime, 0, 0, 1, 2);
    periodLayout->addWidget(new QLabel("生效日期", period), 1, 0);
    periodLayout->addWidget(m_dtpStartDate, 1, 1);
    periodLayout->addWidget(new QLabel("失效日期", period), 1, 2);
    periodLayout->addWidget(m_dtpEndDate, 1, 3);
    periodLayout->addWidget(m_spbOrg, 2, 0);
    periodLayout->addWidget(m_edtOrg, 2, 1, 1, 3);
    layout->addWidget(period, 3, 0, 1, 2);
    Pages()->addTab(page, "调整单价");
    // The six groups need more room than the selection lists.
    setFixedSize(size().expandedTo(page->sizeHint() + QSize(40, 120)));

    connect(m_chkTime, &QCheckBox::toggled, this, [this] { Guarded([&] { chkTimeClick(); }); });
    connect(spbList(), &QToolButton::clicked, this, [this] { Guarded([&] { spbListClick(); }); });
    connect(m_spbOrg, &QToolButton::clicked, this, [this] { Guarded([&] { spbOrgClick(); }); });
}

QWidget* TfrmTslPriceAdjust::MakePriceGroup(const QString& field, const QString& caption)
{
    // Made without a parent; adding it to the page's layout gives it one.
    auto* group = new QGroupBox(caption);
    group->setObjectName("grp" + field);
    auto* layout = new QGridLayout(group);
    // The two buttons exclude each other because they share the group as parent, so each price
    // field has its own direction.
    auto* up = new QRadioButton("上调", group);
    up->setObjectName("rad" + field + "Up");
    up->setChecked(true);
    auto* down = new QRadioButton("下调", group);
    down->setObjectName("rad" + field + "Down");
    layout->addWidget(up, 0, 0);
    layout->addWidget(down, 0, 1);
    // Only digits and the decimal point go in; whether the text is a number is told at OK.
    static const QRegularExpression kTyped("[0-9.]*");
    const std::pair<const char*, const char*> boxes[] = {{"A", "比例(%)"}, {"B", "金额"}, {"C", "统一设定为"}};
    int row = 1;
    for (const auto& [which, label] : boxes) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName("edt" + field + which);
        edit->setValidator(new QRegularExpressionValidator(kTyped, edit));
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        // "0" in the first two boxes and an empty third box mean no change. NewValue compares with
        // exactly these texts, so a different starting text would count as an adjustment.
        if (QLatin1StringView(which) != QLatin1StringView("C"))
            edit->setText("0");
        layout->addWidget(new QLabel(label, group), row, 0);
        layout->addWidget(edit, row, 1);
        ++row;
    }
    return group;
}

QLineEdit* TfrmTslPriceAdjust::Box(const QString& field, const QString& which) const
{
    auto* edit = findChild<QLineEdit*>("edt" + field + which);
    if (edit == nullptr)
        throw Error("调价窗口没有 " + field + which);
    return edit;
}

void TfrmTslPriceAdjust::showEvent(QShowEvent* event)
{
    TfrmMutiSelect::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow so that it runs for the first showing only; later showings keep the
    // dates the user has picked.
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmTslPriceAdjust::FormShow()
{
    const QDate today = QDate::currentDate();
    m_dtpStartDate->setDate(today);
    m_dtpEndDate->setDate(today);
}

void TfrmTslPriceAdjust::chkTimeClick()
{
    m_dtpStartDate->setEnabled(m_chkTime->isChecked());
    m_dtpEndDate->setEnabled(m_chkTime->isChecked());
}

void TfrmTslPriceAdjust::spbListClick()
{
    DataSet* classes = Cache() != nullptr ? Cache()->DataSets("TbsClasses") : nullptr;
    if (classes == nullptr)
        return;
    auto* list = new TqxLookUpList(this);
    // The list serves edtTree, whose key hint edtTreeKeyPress turns into the class filter.
    list->SetParentControl(edtTree());
    list->SetLookUpDataSet(classes);
    list->SetKeyField("ClassID");
    list->SetCodeField("ClassNo");
    list->SetDisplayField("ClassName");
    list->PopupBelow(*this, *spbList());
}

void TfrmTslPriceAdjust::edtTreeKeyPress(QKeyEvent& key)
{
    if (IsEnter(key) && ItemData() != nullptr) {
        // No class chosen lists the styles that have none.
        SetItemFilter(ComposeSql("classID=%Class%", {{"Class", KeyHint(*edtTree()).trimmed()}}));
    }
    TfrmMutiSelect::edtTreeKeyPress(key);
}

void TfrmTslPriceAdjust::spbOrgClick()
{
    DataSet* organisations = Cache() != nullptr ? Cache()->DataSets("TbsOrganizations") : nullptr;
    if (organisations == nullptr)
        return;
    auto* tree = new TqxTreeEdit(this);
    tree->SetParentControl(m_edtOrg);
    tree->SetDataSet(organisations);
    tree->SetKeyField("orgID");
    tree->SetCodeField("orgNo");
    tree->SetDisplayField("orgName");
    tree->SetParentField("parentOrgID");
    tree->SetCurrentID(Cache()->OrgID());
    tree->SetTreeType(ttCurrentSub);
    tree->SetMultiSelect(true);
    tree->PopupBelow(*this, *m_spbOrg);
}

// With a rise of 5 percent the result has the form VipPrice=VipPrice*(1+0.05). The value is passed
// as composed SQL because it is an expression, not a text to be quoted.
QString TfrmTslPriceAdjust::GetCommand(const QString& field)
{
    const QString value = NewValue(field);
    return value.isEmpty() ? QString()
                           : ComposeSql("%F%=%V%", {{"F", SqlText::Name(field)}, {"V", SqlText::Composed(value)}});
}

// The first box that differs from its starting text decides: the percentage, then the amount, then
// the fixed value. The boxes after it are ignored, even if they hold no number.
QString TfrmTslPriceAdjust::NewValue(const QString& field)
{
    const auto* up = findChild<QRadioButton*>("rad" + field + "Up");
    const bool raise = up != nullptr && up->isChecked();
    const SqlText name = SqlText::Name(field);
    const QString percent = Box(field, "A")->text();
    const QString amount = Box(field, "B")->text();
    const QString fixed = Box(field, "C")->text();
    if (percent != u"0") {
        bool whole = false;
        // Only whole percentages pass: "5.5", an emptied box and a number too large for 64 bits
        // all fail the conversion and are refused.
        const qint64 number = percent.trimmed().toLongLong(&whole);
        if (!whole || number < 0)
            Refuse(CaptionOf(field) + "：比例“" + percent + "”不是一个合法的整数");
        return ComposeSql(raise ? "%F%*(1+%P%)" : "%F%*(1-%P%)",
                          {{"F", name}, {"P", SqlText::Number(Fraction(number))}});
    }
    if (amount != u"0") {
        try {
            return ComposeSql(raise ? "%F%+%A%" : "%F%-%A%", {{"F", name}, {"A", SqlText::Number(amount.trimmed())}});
        } catch (const Error&) {
            Refuse(CaptionOf(field) + "：金额“" + amount + "”不是一个合法的数值");
        }
    }
    // A fixed value replaces the price, so the up and down buttons have no part in it.
    if (!fixed.isEmpty()) {
        try {
            return SqlText::Number(fixed.trimmed()).Text();
        } catch (const Error&) {
            Refuse(CaptionOf(field) + "：统一设定的“" + fixed + "”不是一个合法的数值");
        }
    }
    return {};
}

void TfrmTslPriceAdjust::DoEvent()
{
    TfrmMutiSelect::DoEvent();
    // What the base put there: the chosen styles, each quoted, or nothing for every style.
    const QString styles = SelectValue();
    QStringList assignments;
    for (const PriceField& price : kPriceFields)
        if (const QString command = GetCommand(price.field); !command.isEmpty())
            assignments << command;
    if (m_chkTime->isChecked()) {
        assignments << ComposeSql("dateBegin=%D%", {{"D", m_dtpStartDate->date().toString("yyyy-MM-dd")}});
        assignments << ComposeSql("dateEnd=%D%", {{"D", m_dtpEndDate->date().toString("yyyy-MM-dd")}});
    }
    // Clears the styles that the base left there, which would otherwise be taken for a statement.
    if (assignments.isEmpty()) {
        SetSelectValue({});
        return;
    }
    // The tenant condition is present in every case, so the optional ones can simply follow with
    // And.
    QString scope = ComposeSql(" Where aspID=%Asp%", {{"Asp", Cache() != nullptr ? Cache()->AspID() : QString()}});
    if (!styles.isEmpty())
        scope += ComposeSql(" And styleID in (%Styles%)", {{"Styles", SqlText::Composed(styles)}});
    if (const QString orgID = KeyHint(*m_edtOrg).trimmed(); !orgID.isEmpty())
        scope += ComposeSql(" And orgID=%Org%", {{"Org", orgID}});
    // Checked before the statement is stored, so a refusal leaves no UPDATE in SelectValue().
    RefuseBelowZero(scope);
    SetSelectValue("Update TslSalePrice Set " + assignments.join(',') + scope);
}

void TfrmTslPriceAdjust::RefuseBelowZero(const QString& scope)
{
    // A fall by more than all of a price, or by more than the price is, would store a price below zero.
    QStringList below;
    QStringList captions;
    for (const PriceField& price : kPriceFields) {
        const QString field = QString::fromUtf8(price.field);
        const QString value = NewValue(field);
        // Only groups set to fall are checked. NewValue has already accepted these boxes in
        // DoEvent and gives the same expression again.
        if (value.isEmpty() || !findChild<QRadioButton*>("rad" + field + "Down")->isChecked())
            continue;
        // A fall of 10 on the wholesale price asks for (WholeSalePrice-10)<0: a stored 8 would
        // become -2 and is counted, while a stored 10 becomes 0 and passes.
        below << ComposeSql("(%V%)<0", {{"V", SqlText::Composed(value)}});
        captions << CaptionOf(field);
    }
    if (below.isEmpty())
        return;
    if (Cache() == nullptr)
        throw SilentAbort();
    // The scope is the UPDATE's own condition, so exactly the rows it would change are examined.
    // The brackets round the Or list keep the scope applied to every alternative.
    const QString count =
        Cache()->GetValue("Select count(*) From TslSalePrice" + scope + " And (" + below.join(" Or ") + ")");
    // A count always yields a number, so an empty answer means that the query failed, and nothing
    // may be adjusted unchecked.
    if (count.isEmpty())
        Refuse("无法检查调价后的价格，没有调价：" + Cache()->LastError());
    if (count != u"0")
        Refuse(QString("有 %1 条价格调整后将小于零（%2），不能调价！").arg(count, captions.join("、")));
}

} // namespace pellora
