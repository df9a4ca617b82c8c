#include "controls/column_dialog/sizer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pellora {
namespace {

constexpr int kHandle = 5;
constexpr int kMargin = 2;
/// The smallest sizer that still shows its handles apart.
constexpr int kSmallest = 3 * kHandle;

constexpr TSizer::Hit kHandleHits[] = {TSizer::kTopLeft,     TSizer::kTop,    TSizer::kTopRight,   TSizer::kRight,
                                       TSizer::kBottomRight, TSizer::kBottom, TSizer::kBottomLeft, TSizer::kLeft};

Qt::CursorShape CursorOf(TSizer::Hit hit)
{
    switch (hit) {
    case TSizer::kTopLeft:
    case TSizer::kBottomRight:
        return Qt::SizeFDiagCursor;
    case TSizer::kTopRight:
    case TSizer::kBottomLeft:
        return Qt::SizeBDiagCursor;
    case TSizer::kLeft:
    case TSizer::kRight:
        return Qt::SizeHorCursor;
    case TSizer::kTop:
    case TSizer::kBottom:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

} // namespace

TSizer::TSizer(QWidget* parent) : QWidget(parent)
{
    setObjectName("Sizer");
    // Only the handles are painted: the control shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void TSizer::SetControl(QWidget* control)
{
    m_control = control;
    if (!control)
        return;
    setParent(control->parentWidget());
    setGeometry(control->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QRect TSizer::HandleRect(int handle) const
{
    const int w = width();
    const int h = height();
    switch (handle) {
    case 1:
        return {0, 0, kHandle, kHandle};
    case 2:
        return {w / 2 - 3, 0, kHandle, kHandle};
    case 3:
        return {w - kHandle, 0, kHandle, kHandle};
    case 4:
        return {w - kHandle, h / 2 - 3, kHandle, kHandle};
    case 5:
        return {w - kHandle, h - kHandle, kHandle, kHandle};
    case 6:
        return {w / 2 - 3, h - kHandle, kHandle, kHandle};
    case 7:
        return {0, h - kHandle, kHandle, kHandle};
    case 8:
        return {0, h / 2 - 3, kHandle, kHandle};
    default:
        return {};
    }
}

TSizer::Hit TSizer::HitTest(QPoint point) const
{
    for (int handle = 1; handle <= 8; ++handle) {
        if (HandleRect(handle).contains(point))
            return kHandleHits[handle - 1];
    }
    return kClient;
}

void TSizer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int handle = 1; handle <= 8; ++handle)
        painter.fillRect(HandleRect(handle), Qt::black);
}

void TSizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_grabbed = HitTest(event->position().toPoint());
    m_dragging = true;
    m_pressed = event->globalPosition().toPoint();
    m_start = geometry();
    setFocus(Qt::MouseFocusReason);
}

void TSizer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        setCursor(CursorOf(HitTest(event->position().toPoint())));
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - m_pressed;
    QRect bounds = m_start;
    if (m_grabbed == kClient) {
        bounds.translate(moved);
    } else {
        const bool left = m_grabbed == kLeft || m_grabbed == kTopLeft || m_grabbed == kBottomLeft;
        const bool right = m_grabbed == kRight || m_grabbed == kTopRight || m_grabbed == kBottomRight;
        const bool top = m_grabbed == kTop || m_grabbed == kTopLeft || m_grabbed == kTopRight;
        const bool bottom = m_grabbed == kBottom || m_grabbed == kBottomLeft || m_grabbed == kBottomRight;
        if (left)
            bounds.setLeft(std::min(m_start.left() + moved.x(), m_start.right() - kSmallest));
        if (right)
            bounds.setRight(std::max(m_start.right() + moved.x(), m_start.left() + kSmallest));
        if (top)
            bounds.setTop(std::min(m_start.top() + moved.y(), m_start.bottom() - kSmallest));
        if (bottom)
            bounds.setBottom(std::max(m_start.bottom() + moved.y(), m_start.top() + kSmallest));
    }
    setGeometry(bounds);
}

void TSizer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void TSizer::keyPressEvent(QKeyEvent* event)
{
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        resize(std::max(width() + step.x(), kSmallest), std::max(height() + step.y(), kSmallest));
    else
        move(pos() + step);
}

void TSizer::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A notice or another window taking the focus for a while does not end the sizing; another control does.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deleteLater();
}

void TSizer::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FollowControl();
}

void TSizer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FollowControl();
    update();
}

void TSizer::FollowControl()
{
    if (m_control && isVisible()) {
        m_control->setGeometry(geometry().adjusted(kMargin, kMargin, -kMargin, -kMargin));
        m_control->update();
    }
}

} // namespace pellora
