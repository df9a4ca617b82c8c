/*
 * Shows labelled values along the bottom of the till and lets a panel act as a button. A
 * TillStatusBar creates its three panels and owns them as their parent. Each panel keeps its label
 * apart from the shown text, so SetValue can rebuild the whole text and Value can read the value
 * back out of it. Clicks and keys do something only after SetOnClick has given the panel a
 * handler.
 */
#include "modules/retail/windows/till_panels.h"

#include "controls/grid/event_guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

namespace pellora::retail {
namespace {

const QChar kColon = u'：';

} // namespace

TillPanel::TillPanel(const QString& label, QWidget* parent) : QLabel(label, parent), m_label(label)
{
    // Plain text keeps a value with angle brackets from being read as markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Three panels share the bar: a long value is cut rather than pushing the others aside.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TillPanel::SetOnClick(std::function<void()> handler)
{
    m_onClick = std::move(handler);
    // An empty handler takes the panel out of the Tab order again.
    setFocusPolicy(m_onClick ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TillPanel::SetValue(const QString& value)
{
    setText(m_label + value);
    setToolTip(value);
}

QString TillPanel::Value() const
{
    const QString shown = text();
    // The first colon ends the label, so a value with a colon of its own comes back whole.
    const qsizetype colon = shown.indexOf(kColon);
    return (colon < 0 ? shown : shown.mid(colon + 1)).trimmed();
}

void TillPanel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (m_onClick && event->button() == Qt::LeftButton)
        Guarded(m_onClick);
}

void TillPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_onClick && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        Guarded(m_onClick);
        return;
    }
    QLabel::keyPressEvent(event);
}

TillStatusBar::TillStatusBar(const char* name, const std::array<QString, 3>& labels, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    // Without this the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    setPalette(sky);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t index = 0; index < m_panels.size(); ++index) {
        m_panels[index] = new TillPanel(labels[index], this);
        m_panels[index]->setObjectName(QString("%1Panel%2").arg(name).arg(index));
        layout->addWidget(m_panels[index], 1);
    }
}

} // namespace pellora::retail
