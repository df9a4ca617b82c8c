/*
 * Keeps a row of exclusive buttons in which one number serves as list index, button group id and
 * place in the layout. SetItems() assigns that number, which is why the id the group reports can
 * be emitted directly as the item's position. SetItemIndex() and SetBKColor() act on the buttons
 * present at the call, so the items are set first.
 */
#include "controls/editors/radio_group.h"

#include "controls/library/texts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace pellora {

TqxRadioGroup::TqxRadioGroup(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(2, 0, 0, 0);
    m_layout->setSpacing(10);
    // The stretch stays last and keeps the buttons at the left; SetItems() inserts before it.
    m_layout->addStretch(1);
    // A change from item 0 to item 2 toggles both buttons, but only 2 is reported; clearing the
    // choice reports nothing.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit ItemIndexChanged(id);
    });
}

void TqxRadioGroup::SetItems(const QString& items)
{
    // The list is emptied before the buttons are deleted, so the new ids start at 0 again. A
    // deleted button leaves the layout and the group by itself.
    for (QRadioButton* button : std::exchange(m_buttons, {}))
        delete button;
    for (const QString& item : StrToList(',', items)) {
        auto* button = new QRadioButton(item, this);
        m_group->addButton(button, static_cast<int>(m_buttons.size()));
        m_layout->insertWidget(static_cast<int>(m_buttons.size()), button, 0, Qt::AlignTop);
        m_buttons << button;
    }
}

QString TqxRadioGroup::GetItems() const
{
    QStringList items;
    for (const QRadioButton* button : m_buttons)
        items << button->text();
    return items.join(',');
}

int TqxRadioGroup::GetItemIndex() const
{
    for (int index = 0; index < m_buttons.size(); ++index) {
        if (m_buttons[index]->isChecked())
            return index;
    }
    return -1;
}

void TqxRadioGroup::SetItemIndex(int index)
{
    if (m_buttons.isEmpty())
        return;
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; it lets go of it only while it is not exclusive.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
}

QString TqxRadioGroup::GetText() const
{
    const int index = GetItemIndex();
    return index >= 0 ? m_buttons[index]->text() : QString();
}

void TqxRadioGroup::SetBKColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    setAutoFillBackground(true);
    for (QRadioButton* button : m_buttons) {
        QPalette own = button->palette();
        own.setColor(QPalette::Window, color);
        own.setColor(QPalette::Button, color);
        button->setPalette(own);
        button->setAutoFillBackground(true);
    }
}

QRadioButton* TqxRadioGroup::Button(int index) const
{
    // A position out of range gives null.
    return m_buttons.value(index, nullptr);
}

} // namespace pellora
