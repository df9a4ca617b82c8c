/*
 * Decides what the edit box of a grid column may take. KeyRuleOf() reduces a column to one rule,
 * and the other functions work from that rule and the box's text alone, with no state kept between
 * calls. AcceptsKey() is a quick test of one character against the text before it; HoldsNumber()
 * tests a whole text and has the last word on form and size. PastedNumber() builds the text a
 * paste would leave, tidies it and, for integers, ledger digits and amounts, passes it through
 * HoldsNumber() too.
 */
#include "controls/grid/editing/key_filter.h"

#include "controls/grid/column.h"
#include "platform/values/money.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pellora {

KeyRule KeyRuleOf(const TqxColumn& column)
{
    // The order decides for a column that answers yes to more than one test: the first match wins,
    // and the column type counts only when no number kind does.
    if (column.IsInteger())
        return KeyRule::Integer;
    if (column.IsMutiCurrency())
        return KeyRule::Digits;
    if (column.IsCurrency())
        return KeyRule::Currency;
    if (column.IsPercent())
        return KeyRule::Percent;
    switch (column.ColumnType()) {
    case ctDate:
        return KeyRule::Date;
    case ctTime:
        return KeyRule::Time;
    case ctDateTime:
        return KeyRule::DateTime;
    default:
        return KeyRule::Free;
    }
}

bool AcceptsKey(KeyRule rule, const QString& boxText, QChar key)
{
    const bool digit = key >= u'0' && key <= u'9';
    switch (rule) {
    case KeyRule::Integer:
        // The place of the sign is not looked at here: "-" after "5" passes, while HoldsNumber()
        // refuses "5-".
        return digit || (key == u'-' && !boxText.contains(u'-'));
    case KeyRule::Digits:
        return digit;
    case KeyRule::Currency:
        return digit || (key == u'.' && !boxText.contains(u'.'));
    case KeyRule::Percent:
        if (!digit)
            return false;
        // One character in the box leaves room for a second digit; a third is taken only when it
        // turns "10" into "100". So "9" then "9" gives 99, and a further digit is refused.
        return (boxText == u"10" && key == u'0') || boxText.size() <= 1;
    default:
        return true;
    }
}

bool HoldsNumber(KeyRule rule, const QString& text, bool typing)
{
    static const QRegularExpression kTypedInteger(QStringLiteral("^-?\\d*$"));
    static const QRegularExpression kTypedAmount(QStringLiteral("^-?\\d*\\.?\\d*$"));
    switch (rule) {
    case KeyRule::Digits:
        return text.isEmpty() || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9');
    case KeyRule::Integer:
    case KeyRule::Currency:
        // The typed patterns let unfinished forms such as "12." through, so the form is checked
        // first and the value after it.
        if (!(rule == KeyRule::Integer ? kTypedInteger : kTypedAmount).match(text).hasMatch())
            return false;
        // These texts are let through before Money::Parse() because they hold no digits to parse
        // yet.
        if (text.isEmpty() || (typing && (text == u"-" || text == u"." || text == u"-.")))
            return true;
        return Money::Parse(text).has_value();
    default:
        return true;
    }
}

std::optional<QString> PastedNumber(KeyRule rule, const QString& boxText, int selectionStart, int selectionLength,
                                    const QString& pasted)
{
    QString text = boxText;
    // With a selection length of 0 the pasted text is inserted at selectionStart.
    text.replace(selectionStart, selectionLength, pasted);
    switch (rule) {
    case KeyRule::Free:
        return text;
    case KeyRule::Date:
        text = text.trimmed();
        return QDate::fromString(text, u"yyyy-MM-dd").isValid() ? std::optional(text) : std::nullopt;
    case KeyRule::Time:
        text = text.trimmed();
        return QTime::fromString(text, u"HH:mm:ss").isValid() ? std::optional(text) : std::nullopt;
    case KeyRule::DateTime:
        text = text.trimmed();
        return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss").isValid() ? std::optional(text) : std::nullopt;
    default:
        break;
    }
    // Separators go before the patterns are tried: " 1,234.50" becomes "1234.50".
    text.remove(u',');
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression kInteger(QStringLiteral("^[-+]?\\d+$"));
    // At least one digit is needed on either side of the point: "12." and ".5" match, "." alone
    // does not.
    static const QRegularExpression kAmount(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression kPercent(QStringLiteral("^(\\d{1,2}|100)$"));
    switch (rule) {
    case KeyRule::Integer:
        break;
    case KeyRule::Digits: {
        // A ledger digit holds one digit, which the pasted one replaces.
        QString digit = pasted;
        digit.remove(QRegularExpression(QStringLiteral("\\s")));
        return HoldsNumber(rule, digit, false) && !digit.isEmpty() ? std::optional(digit) : std::nullopt;
    }
    case KeyRule::Currency:
        if (kAmount.match(text).hasMatch()) {
            // A leading plus is dropped because the patterns in HoldsNumber() know only a minus:
            // "+12.5" is returned as "12.5".
            const QString number = text.startsWith(u'+') ? text.sliced(1) : text;
            return HoldsNumber(rule, number, false) ? std::optional(number) : std::nullopt;
        }
        return std::nullopt;
    case KeyRule::Percent:
        return kPercent.match(text).hasMatch() ? std::optional(text) : std::nullopt;
    default:
        break;
    }
    // Only the Integer rule gets this far; the others have returned above.
    if (!kInteger.match(text).hasMatch())
        return std::nullopt;
    const QString number = text.startsWith(u'+') ? text.sliced(1) : text;
    return HoldsNumber(rule, number, false) ? std::optional(number) : std::nullopt;
}

} // namespace pellora
