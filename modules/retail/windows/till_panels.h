#pragma once

// The status bars along the bottom of the till: three panels each, a label and its value, some of which the cashier
// clicks, or reaches with Tab and presses with Enter or the space bar, to choose the value.

#include <QFrame>
#include <QLabel>

#include <array>
#include <functional>

namespace pellora::retail {

/// One panel: its text is the label up to and including the full-width colon "：", followed by the value.
class TillPanel : public QLabel {
    Q_OBJECT

public:
    TillPanel(const QString& label, QWidget* parent);

    /// Whoever acts on a click; a panel with one takes the keyboard focus from Tab.
    void SetOnClick(std::function<void()> handler);
    /// Keeps the label and puts the value after it.
    void SetValue(const QString& value);
    /// The text after the colon, trimmed.
    QString Value() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    std::function<void()> m_onClick;
};

/// A sky-blue bar of three panels of one width.
class TillStatusBar : public QFrame {
    Q_OBJECT

public:
    TillStatusBar(const char* name, const std::array<QString, 3>& labels, QWidget* parent);

    TillPanel& Panel(int index) const { return *m_panels.at(static_cast<std::size_t>(index)); }

private:
    std::array<TillPanel*, 3> m_panels{};
};

} // namespace pellora::retail
