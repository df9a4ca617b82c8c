#pragma once

#include "platform/values/value.h"

#include <vector>

namespace pellora {

/// The text in single quotes, with the inner ones doubled: a literal of a statement or a filter.
QString QuotedStr(QStringView text);

/// A piece of a statement that is known to be safe where it goes.
class SqlText {
public:
    /// A value as a literal: null as NULL, numbers and Booleans bare, bytes as 0x..., all else quoted.
    template <std::convertible_to<Value> Content>
    SqlText(const Content& content) : m_text(Literal(content))
    {
    }

    /// Typed text in a numeric position. Throws Error unless it is a number.
    static SqlText Number(const QString& text);
    /// The name of a table, column or procedure. Throws Error unless it is letters, digits and "_".
    static SqlText Name(const QString& name);
    /// Pieces joined by commas.
    static SqlText List(const std::vector<SqlText>& items);
    /// Text that ComposeSql() has already made, such as a sub-query.
    static SqlText Composed(QString sql);

    const QString& Text() const { return m_text; }

private:
    SqlText() = default;
    static QString Literal(const Value& value);

    QString m_text;
};

struct SqlArgument {
    QString name;
    SqlText text;
};

/// Fills each %Name% of a statement or filter template, in one pass: a value is never searched for placeholders.
/// Names ignore case; a placeholder without an argument throws Error.
///
///     ComposeSql("Select * From %Table% Where picID=%Key%", {{"Table", SqlText::Name(table)}, {"Key", key}})
QString ComposeSql(const QString& pattern, const std::vector<SqlArgument>& arguments);

/// The same for a procedure call, whose placeholders are written @name.
QString ComposeCall(const QString& pattern, const std::vector<SqlArgument>& arguments);

} // namespace pellora
