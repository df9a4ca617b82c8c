/*
 * Holds one field's content and converts it between field types. The typed readers go through
 * Read(), which takes the stored content when it already has the type and otherwise asks As(), and
 * that hands over to TextAs(), NumberAs() or MomentAs(). A conversion that does not fit is none in
 * As() and an Error in the readers. CompareValues() uses the same readers to order values of mixed
 * types.
 */
#include "platform/values/value.h"

#include "platform/error.h"
#include "platform/text/collation.h"

namespace pellora {
namespace {

// Joins lambdas into one overload set for std::visit. In As() the generic lambda loses to one that
// takes the exact type, and catches the rest, such as bytes.
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Clang before 17 deduces no aggregate's arguments by itself.
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

bool IsNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Money || type == FieldType::Boolean;
}

bool IsMoment(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

// Only conversions that lose nothing succeed: 2.00 becomes the integer 2, 2.50 gives none, and a
// Boolean takes just 0 and 1.
std::optional<Value> NumberAs(Money number, FieldType type)
{
    if (type == FieldType::Money)
        return number;
    if (type == FieldType::Integer && number.Units() % Money::kScale == 0)
        return number.Whole();
    if (type == FieldType::Boolean && (number == 0 || number == 1))
        return number == 1;
    return std::nullopt;
}

std::optional<Value> MomentAs(Timestamp moment, FieldType type)
{
    if (!IsMoment(type))
        return std::nullopt;
    return type == FieldType::Date ? Value(moment.Date()) : Value(moment);
}

std::optional<Value> TextAs(QStringView text, FieldType type)
{
    text = text.trimmed();
    if (text.isEmpty())
        return Value();
    if (IsMoment(type)) {
        const auto moment = Timestamp::Parse(text);
        return moment ? MomentAs(*moment, type) : std::nullopt;
    }
    if (type == FieldType::Boolean && SameText(text, u"true"))
        return true;
    if (type == FieldType::Boolean && SameText(text, u"false"))
        return false;
    const auto number = Money::Parse(text);
    return number ? NumberAs(*number, type) : std::nullopt;
}

} // namespace

Value::Value(QDate date)
{
    if (date.isValid())
        m_content = date;
}

// Empty bytes make an empty Blob, which is not null.
Value Value::FromBytes(QByteArray bytes)
{
    Value value;
    value.m_content = std::move(bytes);
    return value;
}

std::optional<FieldType> Value::Type() const
{
    if (IsNull())
        return std::nullopt;
    // Relies on the variant's order: null is index 0, so Integer, at index 2, is FieldType 1.
    return static_cast<FieldType>(m_content.index() - 1);
}

std::optional<Value> Value::As(FieldType type) const
{
    using Result = std::optional<Value>;
    if (IsNull() || Type() == type)
        return *this;
    if (type == FieldType::Text && Type() != FieldType::Blob)
        return Text();
    // An integer goes by way of its text: 20240507 becomes the date 2024-05-07, and one too large
    // for an amount gives none, where Money's constructor would throw. Bytes convert to no other
    // type, not even text.
    return std::visit(Overloaded{
                          [&](const QString& text) { return TextAs(text, type); },
                          [&](qint64 number) { return TextAs(QString::number(number), type); },
                          [&](Money amount) { return NumberAs(amount, type); },
                          [&](bool flag) { return NumberAs(flag ? 1 : 0, type); },
                          [&](QDate date) { return MomentAs(Timestamp(date), type); },
                          [&](Timestamp moment) { return MomentAs(moment, type); },
                          [](const auto&) { return Result(); },
                      },
                      m_content);
}

QString Value::Text() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](const QString& text) { return text; },
                          [](qint64 number) { return QString::number(number); },
                          [](Money amount) { return amount.Text(); },
                          [](bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); },
                          [](QDate date) { return DateText(date); },
                          [](Timestamp at) { return at.Time() == QTime(0, 0) ? DateText(at.Date()) : at.Text(); },
                          [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); },
                      },
                      m_content);
}

template <typename Content>
Content Value::Read(FieldType type) const
{
    if (const auto* content = std::get_if<Content>(&m_content))
        return *content;
    const std::optional<Value> converted = As(type);
    if (!converted)
        throw Error(QString("“%1”不是有效的%2").arg(Text().left(40), TypeName(type)));
    // Null and blank text both end here as the type's default; for Timestamp that is 1970-01-01
    // 00:00:00, a moment like any other.
    return converted->IsNull() ? Content() : std::get<Content>(converted->m_content);
}

qint64 Value::Int() const
{
    return Read<qint64>(FieldType::Integer);
}

Money Value::Amount() const
{
    // Taken straight, without the detour through text; Money's constructor throws when the integer
    // is out of its range.
    if (const auto* number = std::get_if<qint64>(&m_content))
        return *number;
    return Read<Money>(FieldType::Money);
}

bool Value::Bool() const
{
    return Read<bool>(FieldType::Boolean);
}

QDate Value::Date() const
{
    return Read<QDate>(FieldType::Date);
}

Timestamp Value::Moment() const
{
    return Read<Timestamp>(FieldType::DateTime);
}

QByteArray Value::Bytes() const
{
    return Read<QByteArray>(FieldType::Blob);
}

std::weak_ordering CompareValues(const Value& a, const Value& b)
{
    // False sorts before true, so with the sides swapped a null on the left yields less, and two
    // nulls are equal.
    if (a.IsNull() || b.IsNull())
        return b.IsNull() <=> a.IsNull();
    const FieldType typeA = *a.Type();
    const FieldType typeB = *b.Type();
    // Integers are compared as they are, since Amount() throws for those beyond 922337203685477
    // either way.
    if (typeA == FieldType::Integer && typeB == FieldType::Integer)
        return a.Int() <=> b.Int();
    if (IsNumber(typeA) && IsNumber(typeB))
        return a.Amount() <=> b.Amount();
    // A date counts as its midnight, so 2024-05-07 comes before 2024-05-07 09:30.
    if (IsMoment(typeA) && IsMoment(typeB))
        return a.Moment() <=> b.Moment();
    return CompareText(a.Text(), b.Text());
}

QString TypeName(FieldType type)
{
    // In the order of FieldType, whose number is the index.
    static const QStringList kNames{"文字", "整数", "数字", "是否值", "日期", "日期时间", "二进制数据"};
    return kNames.at(static_cast<int>(type));
}

} // namespace pellora
