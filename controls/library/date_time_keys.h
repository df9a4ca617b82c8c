#pragma once

#include <QObject>

class QLineEdit;

namespace pellora {

/// The layouts that SetDateTime() guides typing into: YYYY-MM-DD, HH:MM:SS, or both with a blank between.
enum class DateTimeKind { Date = 0, Time = 1, DateTime = 2 };

/// Filters one character typed at the end of an edit box that holds a date, a time or both, as far as typed so far.
/// A key that cannot continue a valid value becomes the null character. Where the layout puts a separator before the
/// key, the separator and the key are added to the text at once, the caret goes to the end, and the key becomes null
/// as well, since it has been dealt with. Other characters than digits are refused; control characters, such as
/// Backspace, are the caller's and pass as they are. A digit typed over a selection that runs to the end of the text
/// takes its place.
///
/// Months run from 01 to 12 and days from 01 to the most the month can have: 29 February only in a leap year.
void SetDateTime(DateTimeKind kind, QLineEdit& edit, QChar& key);

/// Puts SetDateTime() between an edit box and what is typed into it, from the keyboard or an input method.
class DateTimeKeyFilter : public QObject {
    Q_OBJECT

public:
    /// Filters the keys of the edit box, which owns the filter.
    DateTimeKeyFilter(DateTimeKind kind, QLineEdit* edit);

    DateTimeKind Kind() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateTimeKind m_kind;
    QLineEdit* m_edit;
};

} // namespace pellora
