/*
 * Adds one button to a document window, which retires the current row by its status. Clicking it,
 * or pressing F12, runs the same sequence: edit, mark, write the remark, save. The constructor
 * makes the button and widens the window for it, and each resize puts it back beside the print
 * button.
 */
#include "modules/basis/organisations_parts.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace pellora::basis {

TfrmStatusDocument::TfrmStatusDocument(const QString& caption, const QString& remark, QWidget* owner)
    : TfrmDocument(owner), m_remark(remark)
{
    auto* bar = findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly);
    m_hide = new QToolButton(bar);
    m_hide->setObjectName("spbHide");
    m_hide->setText(caption);
    m_hide->setIcon(QIcon(QStringLiteral(":/basis-glyphs/revoke")));
    m_hide->setIconSize(QSize(20, 20));
    m_hide->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_hide->setAutoRaise(true);
    m_hide->setFocusPolicy(Qt::NoFocus);
    // At least 50 by 45, and larger when the caption needs it: a hint 64 wide gives 64.
    m_hide->resize(std::max(50, m_hide->sizeHint().width()), std::max(45, m_hide->sizeHint().height()));
    connect(m_hide, &QToolButton::clicked, this, [this] { Guarded([&] { spbHideClick(); }); });
    // Room for the button after the others in the bar.
    resize(width() + m_hide->width() + 10, height());
}

void TfrmStatusDocument::spbHideClick()
{
    if (State() != TqxState::isBrowser)
        return;
    Edit();
    GetDataSet()->Set("status", QStringLiteral("D"));
    // A window without a remark field still gets the status.
    if (auto* remark = findChild<QLineEdit*>("edtremark"))
        remark->setText(m_remark);
    Save();
}

void TfrmStatusDocument::FormKeyDown(QKeyEvent& key)
{
    TfrmDocument::FormKeyDown(key);
    // A key the base has already handled, or F12 with a modifier, does not retire a row.
    if (key.isAccepted() || key.modifiers() != Qt::NoModifier || key.key() != Qt::Key_F12)
        return;
    key.accept();
    // Going through the button keeps the key on the same guarded path as the mouse.
    m_hide->click();
}

void TfrmStatusDocument::FormResize()
{
    TfrmDocument::FormResize();
    m_hide->move(spbPrint()->geometry().right() + 2, spbPrint()->y());
}

} // namespace pellora::basis
