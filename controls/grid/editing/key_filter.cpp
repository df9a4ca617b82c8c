#include "controls/grid/editing/key_filter.h"

#include "controls/grid/column.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pellora {

KeyRule KeyRuleOf(const TqxColumn& column)
{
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
        return digit || (key == u'-' && !boxText.contains(u'-'));
    case KeyRule::Digits:
        return digit;
    case KeyRule::Currency:
        return digit || (key == u'.' && !boxText.contains(u'.'));
    case KeyRule::Percent:
        if (!digit)
            return false;
        return (boxText == u"10" && key == u'0') || boxText.size() <= 1;
    default:
        return true;
    }
}

std::optional<QString> PastedNumber(KeyRule rule, const QString& boxText, int selectionStart, int selectionLength,
                                    const QString& pasted)
{
    QString text = boxText;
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
    text.remove(u',');
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression kInteger(QStringLiteral("^[-+]?\\d+$"));
    static const QRegularExpression kAmount(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression kPercent(QStringLiteral("^(\\d{1,2}|100)$"));
    switch (rule) {
    case KeyRule::Integer:
    case KeyRule::Digits:
        break;
    case KeyRule::Currency:
        if (kAmount.match(text).hasMatch())
            return text.startsWith(u'+') ? text.sliced(1) : text;
        return std::nullopt;
    case KeyRule::Percent:
        return kPercent.match(text).hasMatch() ? std::optional(text) : std::nullopt;
    default:
        break;
    }
    if (!kInteger.match(text).hasMatch() || (rule == KeyRule::Digits && text.startsWith(u'-')))
        return std::nullopt;
    return text.startsWith(u'+') ? text.sliced(1) : text;
}

} // namespace pellora
