#include "modules/retail/windows/numeric_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pellora::retail {
namespace {

// Read at arm's length across the counter.
constexpr int kTitlePoints = 20;
constexpr int kNumberPoints = 28;

QFont Enlarged(QFont font, int points)
{
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

/// Whether typing the character leaves the box a possible number of the mode: a digit, or the one sign (whole
/// numbers) or the one point (decimals) where the box will hold no other. What is selected is replaced by the key.
bool Accepts(const QLineEdit& box, QChar typed, bool integer)
{
    if (typed >= u'0' && typed <= u'9')
        return true;
    const QChar single = integer ? u'-' : u'.';
    if (typed != single)
        return false;
    QString remaining = box.text();
    if (box.hasSelectedText())
        remaining.remove(box.selectionStart(), box.selectedText().size());
    return !remaining.contains(single);
}

} // namespace

TfrmNumeric::TfrmNumeric(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmNumeric");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_label = new QLabel(this);
    m_label->setObjectName("Label1");
    m_label->setFont(Enlarged(font(), kTitlePoints));
    m_label->setAlignment(Qt::AlignCenter);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName("Edit1");
    m_edit->setFont(Enlarged(font(), kNumberPoints));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What reaches the box comes through its keys, which the window checks: no pasting or dropping around them.
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setAcceptDrops(false);
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_label->setBuddy(m_edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    setFixedSize(QSize(360, 0).expandedTo(layout->sizeHint()));
    SetIsInteger(true);
}

void TfrmNumeric::FormCreate()
{
    TfrmBasic::FormCreate();
}

void TfrmNumeric::SetTitle(const QString& title)
{
    setWindowTitle(title);
    m_label->setText(title);
}

void TfrmNumeric::SetIsInteger(bool integer)
{
    m_integer = integer;
    if (integer)
        m_edit->setText("0");
}

void TfrmNumeric::SetIsFloat(bool decimal)
{
    m_integer = !decimal;
    if (decimal)
        m_edit->setText("0.00");
}

void TfrmNumeric::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    m_confirmed = false;
    // The start value is there to be read, and typed over.
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->selectAll();
}

void TfrmNumeric::FormKeyDown(QKeyEvent& key)
{
    // Enter and Escape end the dialog, before the base window would move on from the box or close it.
    if (IsEnter(key)) {
        key.accept();
        m_confirmed = true;
        accept();
        return;
    }
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        m_confirmed = false;
        reject();
        return;
    }
    TfrmBasic::FormKeyDown(key);
    if (key.isAccepted())
        return;
    // Keys that type nothing (the arrows, Home, End, Delete) and the control keys (Backspace, Ctrl+A) work as usual;
    // of the characters only a number's reach the box, and nothing is pasted past this check.
    if (key.matches(QKeySequence::Paste)) {
        key.accept();
        return;
    }
    const QString typed = key.text();
    if (typed.isEmpty() || typed.front() < u' ')
        return;
    if (typed.size() != 1 || !Accepts(*m_edit, typed.front(), m_integer))
        key.accept();
}

} // namespace pellora::retail
