#pragma once

#include <QStringList>

namespace pellora {

class DataSet;

/// The pieces of a text between the separators, each trimmed of blanks. An empty text is one empty piece.
QStringList StrToList(QChar separator, const QString& text);

/// The lines joined by the separator; empty lines before the first line with text leave no separator behind.
QString ListToStr(QStringView separator, const QStringList& lines);

/// The statement condition that a field is one of the values it has in the rows in view, such as
/// orgID in ( '{a}','{b}'); empty when there are no rows, so callers test it before they use it. The data set's
/// cursor and filter are left as they were. Throws Error when the field is not there or its name is no name.
QString GetFilterStr(const DataSet& rows, const QString& fieldName);

/// A, B or both with the separator between them.
QString StrAdd(const QString& a, const QString& b, const QString& separator);

/// The text so many times over; empty for none or fewer.
QString StrMutiple(const QString& text, int count);

/// How often the pattern can be taken out of the text, taking out its first occurrence each time until there is
/// none, so that what closes up around a removal counts too: ab occurs 2 times in aabb.
int StrCount(const QString& pattern, const QString& text);

/// A number's text with a "," between each three digits of its whole part: 1234567.89 gives 1,234,567.89. Any "-"
/// in the text makes the number negative. Whatever the process's locale, the point is "." and the separator ",".
QString AddThousandSeperator(const QString& number);

} // namespace pellora
