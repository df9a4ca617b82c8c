#include "controls/editors/inplace_edit.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/glyphs.h"
#include "controls/library/placement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace pellora {
namespace {

constexpr char kKeyHint[] = "keyHint";
constexpr int kBarHeight = 24;
constexpr int kButtonWidth = 65;

bool IsPlain(const QKeyEvent& key)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

QString KeyHint(const QWidget& edit)
{
    return edit.property(kKeyHint).toString();
}

void SetKeyHint(QWidget& edit, const QString& key)
{
    edit.setProperty(kKeyHint, key);
}

TqxInplaceEdit::TqxInplaceEdit(QWidget* owner) : QFrame(owner)
{
    // The panel is black around its content: a frame of one pixel.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette frame = palette();
    frame.setColor(QPalette::WindowText, Qt::black);
    setPalette(frame);
    setAutoFillBackground(true);
    hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    m_bar = new QWidget(this);
    m_barLayout = new QHBoxLayout(m_bar);
    m_barLayout->setContentsMargins(1, 1, 2, 1);
    m_barLayout->setSpacing(2);
    m_titleLabel = new QLabel(m_bar);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_barLayout->addStretch(1);
    m_barLayout->addWidget(m_titleLabel);
    m_barLayout->addStretch(1);
    m_ok = MakeBarButton("确定(&S)", "Yes");
    m_cancel = MakeBarButton("取消(&C)", "No");
    m_barLayout->addWidget(m_ok);
    m_barLayout->addWidget(m_cancel);
    connect(m_ok, &QToolButton::clicked, this, &TqxInplaceEdit::Ok);
    connect(m_cancel, &QToolButton::clicked, this, &TqxInplaceEdit::Cancel);
    m_bar->setFixedHeight(std::max(kBarHeight, m_ok->sizeHint().height() + 2));
    layout->addWidget(m_bar);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TqxInplaceEdit::~TqxInplaceEdit()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

TqxGrid* TqxInplaceEdit::ParentGrid() const
{
    return qobject_cast<TqxGrid*>(m_parentControl.data());
}

QString TqxInplaceEdit::Title() const
{
    return m_title;
}

void TqxInplaceEdit::SetTitle(const QString& title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void TqxInplaceEdit::ShowInTitle(const QString& text)
{
    m_titleLabel->setText(text.isEmpty() ? m_title : text);
}

void TqxInplaceEdit::SetContent(QWidget* control)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_content) {
        layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = control;
    control->setParent(this);
    layout->insertWidget(0, control, 1);
    setFocusProxy(control);
}

QToolButton* TqxInplaceEdit::MakeBarButton(const QString& text, const char* glyph)
{
    auto* button = new QToolButton(m_bar);
    button->setText(text);
    // The editor answers the mnemonic itself, so that it never competes with a shortcut of the window.
    button->setShortcut(QKeySequence());
    button->setIcon(Glyph(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Never narrower than its text: a tool button would cut the text short to fit.
    button->setMinimumWidth(std::max(kButtonWidth, button->sizeHint().width()));
    return button;
}

QToolButton* TqxInplaceEdit::AddBarButton(const QString& text, const char* glyph, bool left)
{
    QToolButton* button = MakeBarButton(text, glyph);
    if (left)
        m_barLayout->insertWidget(m_leftButtons++, button);
    else
        m_barLayout->insertWidget(m_barLayout->indexOf(m_ok), button);
    return button;
}

void TqxInplaceEdit::SetBarVisible(bool visible)
{
    m_bar->setVisible(visible);
}

bool TqxInplaceEdit::BarVisible() const
{
    return !m_bar->isHidden();
}

int TqxInplaceEdit::BarHeight() const
{
    // The bar's height is fixed when it is made.
    return BarVisible() ? m_bar->maximumHeight() : 0;
}

void TqxInplaceEdit::Popup()
{
    raise();
}

void TqxInplaceEdit::DoEvent()
{
    if (m_onSetData)
        m_onSetData(*this);
}

void TqxInplaceEdit::PopupAt(QWidget& window, const QRect& anchor, const QRect& limits)
{
    if (parentWidget() != &window)
        setParent(&window);
    try {
        Popup();
    } catch (...) {
        m_released = true;
        deleteLater();
        throw;
    }
    // Given sizes grow where the bar's texts would be cut.
    if (BarVisible())
        resize(std::max(width(), m_bar->minimumSizeHint().width() + 2), height());
    // Never wider than the room it opens in.
    resize(std::min(width(), std::max(limits.width() - 25, 100)), height());
    AdjustPos(*this, anchor, limits.x() + limits.width(), limits.y() + limits.height());
    show();
    raise();
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    setFocus(Qt::PopupFocusReason);
    // A grid takes what is typed in the edit box on its current cell.
    if (auto* grid = qobject_cast<TqxGrid*>(m_content); grid && grid->EditBox() && grid->EditBox()->isVisible())
        grid->EditBox()->setFocus(Qt::PopupFocusReason);
}

void TqxInplaceEdit::PopupBelow(QWidget& window, const QWidget& anchor)
{
    const QRect rect(anchor.mapTo(&window, QPoint(0, 0)), anchor.size());
    PopupAt(window, rect, window.rect());
}

void TqxInplaceEdit::Ok()
{
    if (m_released)
        return;
    bool done = false;
    Guarded([&] {
        DoEvent();
        done = true;
    });
    if (done)
        Release();
}

void TqxInplaceEdit::Cancel()
{
    Release();
}

void TqxInplaceEdit::Release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // The focus goes back first, so that it does not wander to another control of the window on its way.
    if (TqxGrid* grid = ParentGrid(); grid && grid->EditBox() && grid->EditBox()->isVisible())
        grid->EditBox()->setFocus(Qt::PopupFocusReason);
    else if (m_parentControl && m_parentControl->focusPolicy() != Qt::NoFocus && m_parentControl->isVisible())
        m_parentControl->setFocus(Qt::PopupFocusReason);
    hide();
    deleteLater();
}

void TqxInplaceEdit::FocusChanged(QWidget* now)
{
    if (m_released || !isVisible() || !now || now == this || isAncestorOf(now))
        return;
    // A notice that the editor shows, or another window, does not end it; another control of its window does.
    if (now->window() == window())
        Cancel();
}

QToolButton* TqxInplaceEdit::MnemonicButton(const QKeyEvent& key) const
{
    if (!BarVisible() || key.modifiers() != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(key.keyCombination());
    for (QToolButton* button : m_bar->findChildren<QToolButton*>()) {
        if (!button->isHidden() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    }
    return nullptr;
}

bool TqxInplaceEdit::TakesKey(const QKeyEvent& key) const
{
    switch (key.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return IsPlain(key);
    case Qt::Key_A:
    case Qt::Key_D:
        if (m_multiSelect && key.modifiers() == Qt::ControlModifier)
            return true;
        break;
    default:
        break;
    }
    return MnemonicButton(key) != nullptr;
}

void TqxInplaceEdit::KeyTaken(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        Cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Ok();
        return;
    case Qt::Key_A:
    case Qt::Key_D:
        if (key.modifiers() == Qt::ControlModifier) {
            CheckAll(key.key() == Qt::Key_A);
            return;
        }
        break;
    default:
        break;
    }
    if (QToolButton* button = MnemonicButton(key))
        button->click();
}

bool TqxInplaceEdit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::InputMethod)
        return false;
    if (m_released || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget))
        return false;

    if (type == QEvent::InputMethod) {
        bool taken = false;
        Guarded([&] { taken = InputTaken(static_cast<const QInputMethodEvent&>(*event)); });
        return taken;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!TakesKey(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken here, the key is not a shortcut of the window: it comes back as a key press.
        event->accept();
        return true;
    }
    Guarded([&] { KeyTaken(key); });
    return true;
}

} // namespace pellora
