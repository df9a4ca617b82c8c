#include "modules/retail/windows/pay_dialog.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/painting/glyphs.h"
#include "controls/library/notice.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellora::retail {
namespace {

// Read across the counter, by the cashier and by the customer.
constexpr int kCaptionPoints = 14;
constexpr int kAmountPoints = 18;
constexpr int kAmountWidth = 240;
/// A change from this much on is more likely a slip of the finger than money handed over: the cashier confirms it.
const Money kLargeChange = Money(100);

QFont Sized(QFont font, int points, bool bold)
{
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QToolButton* MakeButton(QWidget& parent, const char* name, const QString& text, const char* glyph)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(Glyph(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(Sized(parent.font(), kCaptionPoints - 2, false));
    // The buttons take no focus, as the fields go round by Enter: they answer to a click and to Alt with their key.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(110, 36);
    return button;
}

/// Whether the typed character may go into an amount field: digits, "-", and a point while the field keeps none
/// beside what the key replaces.
bool AcceptsAmountKey(const QLineEdit& field, QChar typed)
{
    if ((typed >= u'0' && typed <= u'9') || typed == u'-')
        return true;
    if (typed != u'.')
        return false;
    QString remaining = field.text();
    if (field.hasSelectedText())
        remaining.remove(field.selectionStart(), field.selectedText().size());
    return !remaining.contains(u'.');
}

Money AmountIn(const QLineEdit& field)
{
    return Money::Parse(field.text()).value_or(Money());
}

} // namespace

TfrmPay::TfrmPay(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmPay");
    setWindowTitle("结帐 - 欢迎下次在来！");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    // Without a border of its own, the window is framed by its panel.
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* title = new QLabel("结帐 - 欢迎再次光临！", panel);
    title->setObjectName("Panel2");
    title->setFont(Sized(font(), kCaptionPoints + 2, true));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setBackgroundRole(QPalette::Highlight);
    title->setMinimumHeight(44);

    struct AmountField {
        QLineEdit** field;
        const char* name;
        const char* caption;
        bool readOnly;
    };
    const AmountField fields[] = {
        {&m_need, "edtNeed", "应收金额", true},        {&m_cash, "edtCash", "实收现金", false},
        {&m_bankCard, "edtBankCard", "银行卡", false}, {&m_shopCard, "edtShopCard", "购物卡", false},
        {&m_shopBill, "edtShopBill", "购物券", false}, {&m_act, "edtAct", "实收金额", true},
        {&m_return, "edtReturn", "找零金额", true},
    };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(28, 16, 28, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    QLineEdit* previous = nullptr;
    int row = 0;
    for (const AmountField& described : fields) {
        auto* caption = new QLabel(described.caption, panel);
        caption->setFont(Sized(font(), kCaptionPoints, false));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* field = new QLineEdit("0.00", panel);
        field->setObjectName(described.name);
        field->setAccessibleName(described.caption);
        field->setFont(Sized(font(), kAmountPoints, true));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setMinimumWidth(kAmountWidth);
        field->setReadOnly(described.readOnly);
        // What reaches a field comes through its keys, which the window checks.
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setAcceptDrops(false);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        if (described.readOnly) {
            QPalette shown = field->palette();
            shown.setColor(QPalette::Base, shown.color(QPalette::Window));
            field->setPalette(shown);
        }
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row++, 1);
        if (previous != nullptr)
            setTabOrder(previous, field);
        previous = field;
        *described.field = field;
    }
    // The change is what the cashier counts out.
    QPalette change = m_return->palette();
    change.setColor(QPalette::Text, Qt::red);
    m_return->setPalette(change);

    m_ok = MakeButton(*panel, "spbOK", "确定(&Y)", "Yes");
    m_cancel = MakeButton(*panel, "spbCancle", "取消(&N)", "No");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(28, 8, 28, 16);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);

    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(title);
    inner->addLayout(grid);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    setFixedSize(outer->sizeHint());

    connect(m_ok, &QToolButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    connect(m_cancel, &QToolButton::clicked, this, [this] { Guarded([&] { spbCancleClick(); }); });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A field is left when the focus goes elsewhere in this window; not when another window, a notice say,
        // takes it for a while.
        if (m_settling || !IsAmountField(old) || now == nullptr || now->window() != this)
            return;
        Guarded([&] { edtNeedExit(); });
    });
}

TfrmPay::~TfrmPay()
{
    // The fields go before the window does, and the focus leaves them as they go.
    disconnect(m_focusWatch);
}

void TfrmPay::FormCreate()
{
    TfrmBasic::FormCreate();
}

void TfrmPay::SetNeed(Money need)
{
    m_need->setText(need.Fixed(2));
}

Payment TfrmPay::GetPayment() const
{
    Payment payment{.cash = AmountIn(*m_cash),
                    .bankCard = AmountIn(*m_bankCard),
                    .shopCard = AmountIn(*m_shopCard),
                    .shopBill = AmountIn(*m_shopBill)};
    payment.received = payment.cash + payment.bankCard + payment.shopCard + payment.shopBill;
    return payment;
}

bool TfrmPay::IsAmountField(const QWidget* widget) const
{
    return widget != nullptr && (widget == m_need || widget == m_cash || widget == m_bankCard || widget == m_shopCard ||
                                 widget == m_shopBill || widget == m_act || widget == m_return);
}

void TfrmPay::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    Guarded([&] { FormShow(); });
}

void TfrmPay::FormShow()
{
    m_confirmed = false;
    const QScopedValueRollback settling(m_settling, true);
    m_cash->setFocus(Qt::TabFocusReason);
    m_cash->selectAll();
}

void TfrmPay::FormKeyDown(QKeyEvent& key)
{
    // Escape cancels from any field, not only from those that the base window would close from.
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        spbCancleClick();
        return;
    }
    // Enter goes on to the next field, and so leaves this one.
    TfrmBasic::FormKeyDown(key);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (key.isAccepted() || !IsAmountField(field) || field->isReadOnly())
        return;
    if (key.matches(QKeySequence::Paste)) {
        key.accept();
        return;
    }
    const QString typed = key.text();
    if (typed.isEmpty() || typed.front() < u' ')
        return;
    if (typed.size() != 1 || !AcceptsAmountKey(*field, typed.front()))
        key.accept();
}

std::optional<TfrmPay::Amounts> TfrmPay::TypedAmounts()
{
    for (QLineEdit* field : {m_need, m_cash, m_bankCard, m_shopCard, m_shopBill}) {
        if (Money::Parse(field->text()))
            continue;
        const QScopedValueRollback settling(m_settling, true);
        ShowHintMessage(QStringLiteral("“%1”不是有效的金额，请重新输入").arg(field->accessibleName()));
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        return std::nullopt;
    }
    return Amounts{.need = AmountIn(*m_need), .payment = GetPayment()};
}

void TfrmPay::ShowChange(const Amounts& amounts)
{
    m_act->setText(amounts.payment.received.Fixed(2));
    m_return->setText((amounts.payment.received - amounts.need).Fixed(2));
}

void TfrmPay::edtNeedExit()
{
    const std::optional<Amounts> amounts = TypedAmounts();
    if (!amounts)
        return;
    // The cashier has seen what is confirmed: an exact payment, with no change shown before, or the very change that
    // stands in the field now. An amount changed after its change was shown shows the new change first, and a large
    // one waits for "确定(&Y)".
    const Money shown = AmountIn(*m_return);
    const Money change = amounts->payment.received - amounts->need;
    const bool exact = shown.IsZero() && change.IsZero();
    const bool seen = change == shown && change > Money() && change < kLargeChange;
    ShowChange(*amounts);
    if (exact || seen) {
        m_confirmed = true;
        accept();
    }
}

void TfrmPay::spbOKClick()
{
    // The amounts as they stand, also one typed into a field that has not been left.
    const std::optional<Amounts> amounts = TypedAmounts();
    if (!amounts)
        return;
    ShowChange(*amounts);
    m_confirmed = true;
    accept();
}

void TfrmPay::spbCancleClick()
{
    m_confirmed = false;
    reject();
}

} // namespace pellora::retail
