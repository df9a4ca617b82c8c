/*
 * Splits, joins, counts and formats texts, and turns one field's values over a data set's rows
 * into an SQL condition. The functions share no state and do not call each other. GetFilterStr()
 * is the one that reads a DataSet; the others work on their arguments alone.
 */
#include "controls/library/texts.h"

#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"

namespace pellora {

QStringList StrToList(QChar separator, const QString& text)
{
    QStringList pieces = text.split(separator);
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

QString ListToStr(QStringView separator, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        // This tests the text built so far, not the position: with ";" the lines "", "a", "", "b"
        // give a;;b, as an empty line after the first text still gets its separator.
        if (!text.isEmpty())
            text += separator;
        text += line;
    }
    return text;
}

QString GetFilterStr(const DataSet& rows, const QString& fieldName)
{
    if (rows.IsEmpty())
        return {};
    const QString name = SqlText::Name(fieldName).Text();
    const int field = rows.FieldIndex(fieldName);
    QStringList literals;
    literals.reserve(rows.RecordCount());
    // Each row adds a literal, so a value held by two rows is listed twice, which does not change
    // what the condition matches.
    for (const Row row : rows)
        literals << QuotedStr(row.Text(field));
    return name + " in ( " + literals.join(u',') + ")";
}

QString StrAdd(const QString& a, const QString& b, const QString& separator)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + separator + b;
}

QString StrMutiple(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

int StrCount(const QString& pattern, const QString& text)
{
    if (pattern.isEmpty())
        return 0;
    // What is kept holds no occurrence, so one that ends with the character just kept is the first of the text as it
    // stands after the removals so far: taking it out at once removes the same occurrences in the same order.
    QString kept;
    kept.reserve(text.size());
    int removals = 0;
    for (const QChar c : text) {
        kept += c;
        // For ab in aabb, kept grows to aab, shrinks to a, becomes ab with the last b and shrinks
        // to nothing: 2 removals.
        if (kept.endsWith(pattern)) {
            kept.chop(pattern.size());
            ++removals;
        }
    }
    return removals;
}

QString AddThousandSeperator(const QString& number)
{
    QString text = number.trimmed();
    const bool negative = text.contains(u'-');
    text.remove(u'-');

    const qsizetype point = text.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : text.sliced(point).trimmed();
    const QString whole = point < 0 ? text : text.first(point);

    QString grouped;
    if (whole.size() >= 3) {
        // The first group takes the digits left over by threes: 1234567 has 7 % 3 = 1, so 1 is
        // followed by 234 and 567. For 123456 the remainder is 0, grouped is still empty, and no
        // comma leads.
        grouped = whole.first(whole.size() % 3);
        for (qsizetype group = whole.size() % 3; group < whole.size(); group += 3) {
            if (!grouped.isEmpty())
                grouped += u',';
            grouped += QStringView(whole).sliced(group, 3);
        }
    } else {
        grouped = whole;
    }
    return (negative ? "-" : "") + grouped + fraction;
}

} // namespace pellora
