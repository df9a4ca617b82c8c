#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QRadioButton;

namespace pellora {

/// A row of radio buttons without frame or caption, one per item, for a field that stores the position of its value.
/// The arrow keys move between the buttons.
class TqxRadioGroup : public QWidget {
    Q_OBJECT

public:
    explicit TqxRadioGroup(QWidget* parent = nullptr);

    /// Makes one button per comma-separated item, left to right, in place of those it had.
    void SetItems(const QString& items);
    /// The items joined by ",".
    QString GetItems() const;
    /// The checked item's position; -1 when none is.
    int GetItemIndex() const;
    /// Checks the item at the position, or none for -1; before the items are set, nothing happens.
    void SetItemIndex(int index);
    /// The checked item; empty when none is.
    QString GetText() const;
    void SetBKColor(const QColor& color);

    QRadioButton* Button(int index) const;

signals:
    void ItemIndexChanged(int index);

private:
    QHBoxLayout* m_layout;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
};

} // namespace pellora
