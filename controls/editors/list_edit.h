#pragma once

#include "controls/editors/inplace_edit.h"

class QListWidget;

namespace pellora {

/// A pop-up list of items, without a button bar: Enter or a double-click takes the item.
///
/// Into a grid it writes the item's index, from 0, into the current cell and the item's text into the grid's edit box,
/// which is how a list column holds its value; into an edit box, the item as the text and the index as its key hint.
/// It opens on the receiver's present item.
class TqxListEdit : public TqxInplaceEdit {
    Q_OBJECT

public:
    /// 140 wide; a list opened by a grid is as wide as its column + 10.
    explicit TqxListEdit(QWidget* owner);

    /// The items as one text, separated by commas; each item is trimmed of blanks.
    QString Items() const;
    void SetItems(const QString& items);
    /// The chosen item, from 0; -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);
    /// The chosen item's text; empty when none is.
    QString Text() const;

    QListWidget* List() const { return m_list; }

    void Popup() override;
    void DoEvent() override;

private:
    QListWidget* m_list;
};

} // namespace pellora
