#pragma once

#include <QPointer>
#include <QWidget>

namespace pellora {

/// A see-through frame with eight grab handles around one control, by which the user moves and sizes it with the
/// mouse: dragging a handle moves that edge or corner, dragging elsewhere inside moves the whole. From the keyboard,
/// the arrow keys move the control by a pixel and, with Shift, size it. When the sizer loses the focus it goes away,
/// and the control keeps its new bounds.
///
///     auto* sizer = new TSizer;
///     sizer->SetControl(picture);
class TSizer : public QWidget {
    Q_OBJECT

public:
    /// What a point of the sizer grabs: a handle's edge or corner, or the whole.
    enum Hit : int {
        kClient = 1,
        kLeft = 10,
        kRight = 11,
        kTop = 12,
        kTopLeft = 13,
        kTopRight = 14,
        kBottom = 15,
        kBottomLeft = 16,
        kBottomRight = 17,
    };

    explicit TSizer(QWidget* parent = nullptr);

    QWidget* Control() const { return m_control; }
    /// Puts the sizer around the control, 2 pixels beyond it on every side, in the control's parent, and takes the
    /// focus.
    void SetControl(QWidget* control);

    /// Handle 1 to 8, clockwise from the top-left corner: 5 × 5 pixels each.
    QRect HandleRect(int handle) const;
    Hit HitTest(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowControl();

    QPointer<QWidget> m_control;
    Hit m_grabbed = kClient;
    bool m_dragging = false;
    QPoint m_pressed;
    QRect m_start;
};

} // namespace pellora
