#pragma once

#include "platform/values/money.h"
#include "platform/values/timestamp.h"

#include <QByteArray>

#include <variant>

namespace pellora {

/// What a field holds. The numbers are part of the data packet.
enum class FieldType : quint8 { Text = 0, Integer = 1, Money = 2, Boolean = 3, Date = 4, DateTime = 5, Blob = 6 };

/// The content of one field of one row: null, or a value of one of the field types.
class Value {
public:
    Value() = default;
    Value(QString text) : m_content(std::move(text)) {}
    Value(const char* text) : m_content(QString::fromUtf8(text)) {}
    template <std::integral Number>
    Value(Number number) : m_content(std::conditional_t<std::same_as<Number, bool>, bool, qint64>(number))
    {
    }
    Value(Money amount) : m_content(amount) {}
    /// An invalid date is null.
    Value(QDate date);
    Value(Timestamp moment) : m_content(moment) {}
    static Value FromBytes(QByteArray bytes);

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_content); }
    /// None for null.
    std::optional<FieldType> Type() const;

    /// The value as another type, or none when that would lose something other than a time of day. Null stays null,
    /// and blank text is null for every type but text.
    std::optional<Value> As(FieldType type) const;

    /// Empty for null; "1" or "0" for a Boolean; an amount without trailing zeros; no time of day at midnight.
    QString Text() const;

    // Null reads as zero, false, no date or no bytes. What cannot be read as the type throws Error.
    qint64 Int() const;
    Money Amount() const;
    bool Bool() const;
    QDate Date() const;
    Timestamp Moment() const;
    QByteArray Bytes() const;

    /// Same type and same content. CompareValues() is the lenient one.
    friend bool operator==(const Value&, const Value&) = default;

private:
    template <typename Content>
    Content Read(FieldType type) const;

    // The alternatives after the first are in the order of FieldType.
    std::variant<std::monostate, QString, qint64, Money, bool, QDate, Timestamp, QByteArray> m_content;
};

/// Orders values as lists show them: null first, numbers by size, moments by time, all else by CompareText().
std::weak_ordering CompareValues(const Value& a, const Value& b);

/// What the user calls a value of the type: "整数", "日期".
QString TypeName(FieldType type);

} // namespace pellora
