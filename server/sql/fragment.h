#pragma once

#include "platform/values/value.h"

#include <QString>

#include <vector>

namespace pellora::server::sql {

/// A piece of the database's SQL with the values of its "?" in the order in which they stand. Pieces are joined with
/// +, so that the values always follow the text, whatever order the compiler builds them in.
struct Fragment {
    QString text;
    std::vector<Value> parameters;

    Fragment() = default;
    Fragment(const char* sql) : text(QString::fromLatin1(sql)) {}
    Fragment(QString sql) : text(std::move(sql)) {}

    bool IsEmpty() const { return text.isEmpty(); }

    Fragment& operator+=(const Fragment& other)
    {
        text += other.text;
        parameters.insert(parameters.end(), other.parameters.begin(), other.parameters.end());
        return *this;
    }
    friend Fragment operator+(Fragment a, const Fragment& b) { return a += b; }
    /// The same SQL with the same values: the same expression, as GROUP BY and ORDER BY compare them.
    friend bool operator==(const Fragment&, const Fragment&) = default;
};

/// The pieces joined by a separator.
inline Fragment Joined(const std::vector<Fragment>& pieces, const char* separator = ", ")
{
    Fragment joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += pieces[i];
    }
    return joined;
}

/// What an expression gives. `Condition` is the truth of a comparison, which only WHERE, ON, HAVING, AND, OR and NOT
/// take; `Null` is a NULL whose type nothing has settled.
enum class Type { Null, Text, Integer, Money, Boolean, Date, DateTime, Blob, Condition };

inline bool IsNumeric(Type type)
{
    return type == Type::Integer || type == Type::Money || type == Type::Boolean;
}

inline bool IsMoment(Type type)
{
    return type == Type::Date || type == Type::DateTime;
}

inline FieldType FieldTypeOf(Type type)
{
    switch (type) {
    case Type::Integer:
        return FieldType::Integer;
    case Type::Money:
        return FieldType::Money;
    case Type::Boolean:
        return FieldType::Boolean;
    case Type::Date:
        return FieldType::Date;
    case Type::DateTime:
        return FieldType::DateTime;
    case Type::Blob:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

inline Type TypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return Type::Integer;
    case FieldType::Money:
        return Type::Money;
    case FieldType::Boolean:
        return Type::Boolean;
    case FieldType::Date:
        return Type::Date;
    case FieldType::DateTime:
        return Type::DateTime;
    case FieldType::Blob:
        return Type::Blob;
    case FieldType::Text:
        break;
    }
    return Type::Text;
}

} // namespace pellora::server::sql
