#include "controls/library/date_time_keys.h"

#include <QDate>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellora {
namespace {

constexpr int kDateLength = 10;
constexpr int kTimeLength = 8;
/// Where the time begins in a date and time: after the date and the blank.
constexpr int kTimeStart = kDateLength + 1;

/// The text with a separator and the key added, which settles the key.
void Append(QLineEdit& edit, const QString& text, QChar separator, QChar& key)
{
    edit.setText(text + separator + key);
    edit.setCursorPosition(edit.text().size());
    key = QChar();
}

/// Whether the key may follow the date typed so far. Positions are from 0: YYYY-MM-DD.
bool DateAccepts(const QString& text, QChar key)
{
    const qsizetype length = text.size();
    if (length >= kDateLength)
        return false;
    if (length < 4) // the year
        return true;
    if (length == 4 || length == 5) // the month's first digit
        return key < u'2';
    if (length == 6) // the month's second digit: 01 to 12
        return text[5] == u'1' ? key <= u'2' : text[5] != u'0' || key != u'0';
    const QStringView month = QStringView(text).sliced(5, 2);
    if (length == 7 || length == 8) // the day's first digit
        return key < u'4' && (month != u"02" || key <= u'2');
    if (length == 9) { // the day's second digit: 01 up to the month's last day
        const QChar tens = text[8];
        switch (month.toInt()) {
        case 2:
            if (tens == u'2')
                return key <= u'8' || QDate::isLeapYear(QStringView(text).first(4).toInt());
            break;
        case 4:
        case 6:
        case 9:
        case 11:
            if (tens == u'3')
                return key == u'0';
            break;
        default:
            break;
        }
        return (tens != u'3' || key <= u'1') && (tens != u'0' || key != u'0');
    }
    return true;
}

/// The same for a time that begins at `start`: HH:MM:SS.
bool TimeAccepts(const QString& text, QChar key, int start)
{
    const qsizetype length = text.size() - start;
    if (length >= kTimeLength)
        return false;
    if (length == 0)
        return key <= u'2';
    if (length == 1 && text[start] == u'2')
        return key <= u'3';
    if (length == 2 || length == 3 || length == 5 || length == 6) // the first digit of the minutes or seconds
        return key < u'6';
    return true;
}

void DateKey(QLineEdit& edit, const QString& text, QChar& key)
{
    if (!DateAccepts(text, key))
        key = QChar();
    else if (text.size() == 4 || text.size() == 7)
        Append(edit, text, u'-', key);
}

void TimeKey(QLineEdit& edit, const QString& text, QChar& key, int start)
{
    const qsizetype length = text.size() - start;
    if (!TimeAccepts(text, key, start))
        key = QChar();
    else if (length == 2 || length == 5)
        Append(edit, text, u':', key);
}

} // namespace

void SetDateTime(DateTimeKind kind, QLineEdit& edit, QChar& key)
{
    if (key.unicode() < u' ')
        return;
    if (key < u'0' || key > u'9') {
        key = QChar();
        return;
    }
    // A digit typed over a selection that runs to the end of the text replaces it, as in any edit box; when the
    // digit cannot continue what is left, the text stays as it was.
    if (edit.hasSelectedText() && edit.selectionEnd() == edit.text().size()) {
        const QString before = edit.text();
        const int start = edit.selectionStart();
        edit.del();
        const QString left = edit.text();
        SetDateTime(kind, edit, key);
        if (key.isNull() && edit.text() == left) {
            edit.setText(before);
            edit.setSelection(start, static_cast<int>(before.size()) - start);
        }
        return;
    }
    const QString text = edit.text();
    switch (kind) {
    case DateTimeKind::Date:
        DateKey(edit, text, key);
        break;
    case DateTimeKind::Time:
        TimeKey(edit, text, key, 0);
        break;
    case DateTimeKind::DateTime:
        if (text.size() < kDateLength)
            DateKey(edit, text, key);
        else if (text.size() == kDateLength && TimeAccepts(QString(), key, 0))
            Append(edit, text, u' ', key);
        else if (text.size() == kDateLength)
            key = QChar();
        else
            TimeKey(edit, text, key, kTimeStart);
        break;
    }
}

DateTimeKeyFilter::DateTimeKeyFilter(DateTimeKind kind, QLineEdit* edit) : QObject(edit), m_kind(kind), m_edit(edit)
{
    const Qt::InputMethodHints layout = kind == DateTimeKind::Date   ? Qt::ImhDate
                                        : kind == DateTimeKind::Time ? Qt::ImhTime
                                                                     : Qt::ImhDate | Qt::ImhTime;
    edit->setInputMethodHints(edit->inputMethodHints() | layout | Qt::ImhPreferNumbers);
    edit->installEventFilter(this);
}

bool DateTimeKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, which also come while the box is being destroyed, are none of the filter's business.
    const bool typing = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    if (!typing || watched != m_edit || m_edit->isReadOnly())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const QString typed = press->text();
        if (typed.size() != 1 || press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QChar key = typed[0];
        SetDateTime(m_kind, *m_edit, key);
        // A null key was refused, or is in the text already; any other goes in as typed.
        return key.isNull();
    }
    auto* input = static_cast<QInputMethodEvent*>(event);
    // An input method may commit several characters at once: each is a key of its own.
    const QString committed = input->commitString();
    for (const QChar c : committed) {
        QChar key = c;
        SetDateTime(m_kind, *m_edit, key);
        if (!key.isNull())
            m_edit->insert(QString(key));
    }
    input->setCommitString(QString());
    return false;
}

} // namespace pellora
