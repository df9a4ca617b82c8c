/*
 * Offers comma-separated choices and hands the chosen one to a grid cell or an edit box.
 * SetItems() comes before Popup(), which reads the receiver to select its present item and sizes
 * the panel to the items. Ok() then leads to DoEvent(), which writes in the same form that Popup()
 * reads: the index for a grid, the text for an edit box.
 */
#include "controls/editors/list_edit.h"

#include "controls/grid/grid.h"
#include "controls/library/texts.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace pellora {
namespace {

constexpr int kWidth = 140;

} // namespace

TqxListEdit::TqxListEdit(QWidget* owner) : TqxInplaceEdit(owner), m_list(new QListWidget)
{
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetContent(m_list);
    SetBarVisible(false);
    resize(kWidth, 3);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TqxListEdit::Ok);
}

QString TqxListEdit::Items() const
{
    QStringList items;
    for (int row = 0; row < m_list->count(); ++row)
        items << m_list->item(row)->text();
    return items.join(',');
}

void TqxListEdit::SetItems(const QString& items)
{
    m_list->clear();
    m_list->addItems(StrToList(',', items));
}

int TqxListEdit::ItemIndex() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // The current item can be unselected, and then it does not count as chosen.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void TqxListEdit::SetItemIndex(int index)
{
    if (index >= 0 && index < m_list->count())
        m_list->setCurrentRow(index);
    else
        m_list->setCurrentRow(-1);
}

QString TqxListEdit::Text() const
{
    const int index = ItemIndex();
    return index >= 0 ? m_list->item(index)->text() : QString();
}

void TqxListEdit::Popup()
{
    // The receiver's present item is where the keys start from.
    if (const TqxGrid* grid = ParentGrid()) {
        bool isIndex = false;
        // A cell that holds no number leaves the selection alone; a number past the last item,
        // such as 9 with three items, clears it.
        const int index = grid->Cells(grid->Col(), grid->Row()).trimmed().toInt(&isIndex);
        if (isIndex)
            SetItemIndex(index);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(ParentControl())) {
        const QList<QListWidgetItem*> found = m_list->findItems(edit->text().trimmed(), Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.front());
    }

    const int itemHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    const int textWidth = m_list->count() > 0 ? m_list->sizeHintForColumn(0) + 4 : 0;
    // The width only grows, so one set by the opener is a minimum; three items 20 high make a
    // panel 63 high.
    resize(std::max(width(), textWidth + 2), m_list->count() * itemHeight + 3);
    TqxInplaceEdit::Popup();
}

void TqxListEdit::DoEvent()
{
    const int index = ItemIndex();
    if (TqxGrid* grid = ParentGrid()) {
        // Nothing chosen writes nothing: a list cell holds the index of an item.
        if (index >= 0) {
            grid->SetCells(grid->Col(), grid->Row(), QString::number(index));
            if (QLineEdit* box = grid->EditBox())
                box->setText(Text());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(ParentControl())) {
        SetKeyHint(*edit, QString::number(index));
        edit->setText(Text());
    }
    // The owner is told last, so that its handler finds the receiver already written.
    TqxInplaceEdit::DoEvent();
}

} // namespace pellora
