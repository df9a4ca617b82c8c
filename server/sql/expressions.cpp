// Expressions: what a name means, what type a value has, and how money, dates and text are computed so that both
// databases give what the client expects of Transact-SQL.

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/sql/binder.h"
#include "server/sql/lexer.h"

#include <algorithm>

namespace pellora::server::sql {
namespace {

using syntax::Operator;

// Amounts travel through the SQL as whole numbers, each the amount times this scale, so a whole
// number has to be multiplied by it before it can stand beside money. At four decimals, 3 becomes
// 30000.
constexpr qint64 kScale = Money::kScale;
// The scale is written into the SQL as plain digits and not as a parameter, so it adds nothing to
// the count that Expr holds against kMaxParameters.
const QString kScaleText = QString::number(kScale);

// Refuses one value where another type is needed. The message quotes the label, so a Typed should
// have its label before it gets here.
[[noreturn]] void Mismatch(const Typed& typed, Type wanted)
{
    throw Error(QString("%1 是%2，这里应是%3").arg(typed.label, TypeText(typed.type), TypeText(wanted)));
}

// Refuses two values that have no type in common, naming both, since neither alone is at fault.
[[noreturn]] void Mismatch(const Typed& a, const Typed& b)
{
    throw Error(QString("%1（%2）和 %3（%4）的类型不一致").arg(a.label, TypeText(a.type), b.label, TypeText(b.type)));
}

/// What an expression made of others carries of them.
Typed Combined(Fragment sql, Type type, const std::vector<const Typed*>& parts)
{
    // Only the aggregate mark and the loose column are carried over. Folding, size, label and the
    // rest start afresh, so a caller whose result has them sets them itself.
    Typed typed{.sql = std::move(sql), .type = type};
    for (const Typed* part : parts) {
        typed.aggregate = typed.aggregate || part->aggregate;
        // The first loose column found is kept and later ones are dropped: one name is enough to
        // tell that the expression holds a column outside any aggregate.
        if (typed.loose.isEmpty())
            typed.loose = part->loose;
    }
    return typed;
}

// The spaces on both sides are part of the text, so callers join operands to it directly. NOT, AND
// and OR are not written here: Unary and Logical write them themselves.
QString OperatorSql(Operator op)
{
    switch (op) {
    case Operator::Equal:
        return " = ";
    case Operator::NotEqual:
        return " <> ";
    case Operator::Less:
        return " < ";
    case Operator::LessOrEqual:
        return " <= ";
    case Operator::Greater:
        return " > ";
    case Operator::GreaterOrEqual:
        return " >= ";
    case Operator::Plus:
        return " + ";
    case Operator::Minus:
        return " - ";
    case Operator::Times:
        return " * ";
    case Operator::Divide:
        return " / ";
    default:
        return " ";
    }
}

// Binary splits on this: what is a comparison gives a condition, and any other operator goes to
// Arithmetic.
bool IsComparison(Operator op)
{
    return op == Operator::Equal || op == Operator::NotEqual || op == Operator::Less || op == Operator::LessOrEqual ||
           op == Operator::Greater || op == Operator::GreaterOrEqual;
}

/// The most conditions that one chain of AND or OR is written with. SQLite counts each link of a chain as a level
/// of its expression tree, and takes a thousand at most; a longer chain is written as a chain of bracketed chains.
constexpr size_t kChainLinks = 64;

// Groups until one level is short enough, which changes nothing in the result because AND and OR
// may be bracketed freely. 200 conditions become groups of 64, 64, 64 and 8, joined as a chain of
// four; 5000 become 79 groups, then 2.
Fragment Chained(std::vector<Fragment> operands, const char* separator)
{
    while (operands.size() > kChainLinks) {
        std::vector<Fragment> groups;
        for (size_t start = 0; start < operands.size(); start += kChainLinks) {
            // The operands of a group are moved out, not copied. That holds because the whole
            // vector is replaced by the groups after the loop and no operand is read twice.
            const auto first = operands.begin() + std::ptrdiff_t(start);
            const auto last = operands.begin() + std::ptrdiff_t(std::min(operands.size(), start + kChainLinks));
            groups.push_back("(" + Joined({std::make_move_iterator(first), std::make_move_iterator(last)}, separator) +
                             ")");
        }
        operands = std::move(groups);
    }
    return "(" + Joined(operands, separator) + ")";
}

/// What an arithmetic operator does, for a message.
QString Verb(Operator op)
{
    switch (op) {
    case Operator::Minus:
        return "相减";
    case Operator::Times:
        return "相乘";
    case Operator::Divide:
        return "相除";
    default:
        return "相加";
    }
}

} // namespace

// Turns a literal into a value of the target's type, under the same Field rules that a column of
// that type and size would apply. A size is passed on for text alone.
Value Accepted(const Pending& pending, const Typed& target)
{
    const bool text = target.type == Type::Text;
    // A number that meets text goes in as the client typed it: 007 stays "007" and 1.50 stays
    // "1.50", where the parsed number would have lost the zeros.
    const Value given = pending.kind == Pending::Kind::Number && text ? Value(pending.written) : pending.value;
    const Field field{.name = target.label, .type = FieldTypeOf(target.type), .size = text ? target.size : 0};
    Value accepted = field.Accept(given);
    // Looked at after Accept, so it is the accepted text that counts and not what was written.
    // Where the target holds empty text as null, a comparison or a write uses null too.
    if (text && target.emptyIsNull && accepted.Text().isEmpty())
        return Value();
    return accepted;
}

// Null and Condition are answered before FieldTypeOf is asked, as they are types of expressions
// and not of stored fields.
QString TypeText(Type type)
{
    switch (type) {
    case Type::Null:
        return "空值";
    case Type::Condition:
        return "条件";
    default:
        return TypeName(FieldTypeOf(type));
    }
}

// Puts the label back on a Typed that was built anew, such as one from Parameter, which starts
// without one.
Typed Binder::Described(Typed typed, const QString& label)
{
    typed.label = label;
    return typed;
}

// Quotes the client's own text for messages. Runs of white space, line breaks included, become
// single spaces, and anything beyond 40 characters is cut and ends in an ellipsis.
QString Binder::Written(const syntax::Expression& expression) const
{
    QString text = m_text.mid(expression.at, expression.end - expression.at).simplified();
    return text.size() > 40 ? text.left(40) + "…" : text;
}

// The check that a Typed may be computed with. newid() stands as null in the SQL until a row gets
// its own value, so comparing or joining it would work on that null. The argument is handed back
// unchanged.
const Typed& Binder::Operand(const Typed& typed)
{
    if (typed.newGuid)
        throw Error("newid() 只能单独作为选择的列或要写入的值");
    if (typed.type == Type::Condition)
        throw Error(QString("%1 是条件，不能当作值").arg(typed.label));
    return typed;
}

// Types.

Typed Binder::Literal(const syntax::Literal& literal)
{
    using Kind = syntax::Literal::Kind;
    // A literal gets a pending value and no SQL. What it is sent as depends on what it stands
    // beside, so Natural, Meet or Assign must settle it before its `sql` is used.
    Typed typed;
    switch (literal.kind) {
    case Kind::Text:
        typed.type = Type::Text;
        typed.pending = Pending{.kind = Pending::Kind::Text, .value = literal.text};
        break;
    case Kind::Whole: {
        bool fits = false;
        const qint64 number = literal.text.toLongLong(&fits);
        // Whole numbers have to fit in 64 signed bits: 9223372036854775807 is taken, and one more
        // is refused here.
        if (!fits)
            throw Error(QString("数字 %1 太大").arg(literal.text));
        typed.type = Type::Integer;
        // The written digits are kept beside the number for Accepted, which needs them when the
        // literal meets text.
        typed.pending = Pending{.kind = Pending::Kind::Number, .value = number, .written = literal.text};
        break;
    }
    case Kind::Decimal: {
        std::optional<Money> amount;
        // An Error from Parse is swallowed so that the client gets the message below, with the
        // number quoted, whichever way the parse fails.
        try {
            amount = Money::Parse(literal.text);
        } catch (const Error&) {
        }
        if (!amount)
            throw Error(QString("数字 %1 太大").arg(literal.text));
        typed.type = Type::Money;
        typed.pending = Pending{.kind = Pending::Kind::Number, .value = *amount, .written = literal.text};
        break;
    }
    case Kind::Null:
        typed.pending = Pending{.kind = Pending::Kind::Null};
        break;
    }
    return typed;
}

// Text parameters count as folded when the backend folds them itself; Comparison then has no need
// to add its own case rule.
Typed Binder::Parameter(const Value& value, Type type) const
{
    return {.sql = m_backend.Parameter(value, type),
            .type = type,
            .folded = type == Type::Text && m_backend.FoldsParameters()};
}

// Settles a literal that has nothing to take a type from: null stays untyped, getDate() is a
// DateTime, and text and numbers keep their own types. A Typed that is already settled comes back
// as it was, so calling this twice does no harm.
Typed Binder::Natural(Typed typed) const
{
    if (!typed.pending)
        return typed;
    const Pending pending = *std::move(typed.pending);
    Typed natural = pending.kind == Pending::Kind::Null     ? Typed{.sql = m_backend.Null(Type::Null)}
                    : pending.kind == Pending::Kind::Moment ? Parameter(pending.value, Type::DateTime)
                                                            : Parameter(pending.value, typed.type);
    return Described(std::move(natural), typed.label);
}

// Settles the literal `typed` by the type of `other`, which is only read. Beside a Date column
// '20240507' becomes a date parameter. When `other` is itself unsettled, or has no type to give,
// the literal falls back to its natural type.
Typed Binder::Meet(Typed typed, const Typed& other) const
{
    if (!typed.pending || other.pending || other.type == Type::Null || other.type == Type::Condition)
        return Natural(std::move(typed));
    const Pending& pending = *typed.pending;
    switch (pending.kind) {
    // A null takes the type of its neighbour, so that Common afterwards finds two equal types.
    case Pending::Kind::Null:
        return Described({.sql = m_backend.Null(other.type), .type = other.type}, typed.label);
    // getDate() stays a DateTime even beside a Date. Unify then widens the Date to its midnight,
    // so day = getDate() compares midnight with the present moment.
    case Pending::Kind::Moment:
        return Natural(std::move(typed));
    case Pending::Kind::Number:
        // Beside money a number is an amount; beside a whole number it keeps its own type, and the wider is taken.
        if (other.type == Type::Money)
            return Described(Parameter(pending.value.Amount(), Type::Money), typed.label);
        if (other.type == Type::Integer)
            return Natural(std::move(typed));
        // Beside a Boolean or text the number goes on to Accepted. What is left, dates and blobs,
        // has no reading of a number and is refused.
        if (other.type != Type::Boolean && other.type != Type::Text)
            Mismatch(typed, other.type);
        break;
    case Pending::Kind::Text:
        break;
    }
    return Described(Parameter(Accepted(pending, other), other.type), typed.label);
}

// Fits a value to the column it is written to. Every literal, getDate() included, passes through
// Accepted and so meets the column's size and its rule for empty text; a computed value is only
// converted to the column's type.
Typed Binder::Assign(Typed typed, const Typed& column) const
{
    // newid() goes through untouched, ahead of the conversions, whose check would refuse it.
    if (typed.newGuid)
        return typed;
    if (typed.pending)
        return Described(Parameter(Accepted(*typed.pending, column), column.type), typed.label);
    return Convert(std::move(typed), column.type);
}

// Rewrites the SQL so that it yields `type`, and refuses each pair without a branch below.
// Computed text is not turned into a number here, as TextAsNumber does that for arithmetic alone,
// and money is not turned into text.
Typed Binder::Convert(Typed typed, Type type) const
{
    // The literal meets a bare type and no column, so it takes no column's length or empty-text
    // rule. getDate() comes back as a DateTime and, when a Date is wanted, is cut to its day
    // further down.
    if (typed.pending)
        typed = Meet(std::move(typed), Typed{.type = type});
    if (typed.type == type)
        return typed;
    Operand(typed);
    const Type from = typed.type;
    // `x` refers into `typed`, so `typed` may not be moved from until the new SQL is complete.
    const Fragment& x = typed.sql;
    Fragment sql;
    if (from == Type::Null || type == Type::Null) {
        sql = m_backend.Cast(x, type);
    } else if ((from == Type::Integer || from == Type::Boolean) && type == Type::Money) {
        sql = "(" + x + " * " + kScaleText + ")";
    } else if (from == Type::Boolean && type == Type::Integer) {
        sql = x;
    } else if (from == Type::Money && type == Type::Integer) {
        // Taking the scale off rounds to the nearest whole number and does not cut: 2.7 is held as
        // 27000 and becomes 3.
        sql = m_backend.RoundedDivision(x, kScaleText);
    } else if ((from == Type::Integer || from == Type::Money) && type == Type::Boolean) {
        // Null is tested first because NULL <> 0 is not true, and the row would otherwise fall to
        // ELSE and read 0. Money needs no unscaling for the test: 0.5 is held as 5000, which is
        // not 0 either.
        sql = m_backend.Cast("(CASE WHEN " + x + " IS NULL THEN NULL WHEN " + x + " <> 0 THEN 1 ELSE 0 END)",
                             Type::Boolean);
    } else if (from == Type::Date && type == Type::DateTime) {
        // Dates and moments are held as text, YYYY-MM-DD with the time after a space, so a day
        // becomes a moment by adding midnight. Such text sorts in the order of time.
        sql = "(" + x + " || ' 00:00:00')";
    } else if (from == Type::DateTime && type == Type::Date) {
        sql = "substr(" + x + ", 1, 10)";
    } else if (from == Type::Text && IsMoment(type)) {
        // Text computed by the query, such as convert(char(8), day, 112), is read as a date the way the client
        // writes one: 20240507 or 2024-05-07.
        const Fragment compact =
            "substr(" + x + ", 1, 4) || '-' || substr(" + x + ", 5, 2) || '-' || substr(" + x + ", 7, 2)";
        // '20240507' is cut into 2024, 05 and 07 and joined as 2024-05-07. For a DateTime the
        // eight- and ten-character forms also get midnight; text of any other length passes as it
        // stands.
        sql = type == Type::Date ? "(CASE WHEN length(" + x + ") = 8 THEN " + compact + " ELSE " + x + " END)"
                                 : "(CASE WHEN length(" + x + ") = 8 THEN " + compact + " || ' 00:00:00' WHEN length(" +
                                       x + ") = 10 THEN " + x + " || ' 00:00:00' ELSE " + x + " END)";
    } else if (IsMoment(from) && type == Type::Text) {
        // A date is text in the database already, so there is nothing to compute and the result
        // only needs folding.
        sql = m_backend.Fold(x);
    } else if ((from == Type::Integer || from == Type::Boolean) && type == Type::Text) {
        sql = m_backend.Text(x);
    } else {
        Mismatch(typed, type);
    }
    // The size, the empty-text rule and the remembered day described the old SQL and are cleared.
    // The label, the aggregate mark and the loose column stay, since the value still comes from
    // the same place.
    Typed converted = std::move(typed);
    converted.sql = std::move(sql);
    converted.type = type;
    converted.folded = type == Type::Text;
    converted.size = 0;
    converted.emptyIsNull = false;
    converted.compactDayOf.reset();
    return converted;
}

// Reads text as a number for arithmetic. `number` is the other side: it picks between whole and
// money, and the message names it.
Typed Binder::TextAsNumber(Typed text, const Typed& number, Operator op) const
{
    // A whole number reads whole numbers, and a bit as T-SQL's int does; an amount reads decimals.
    const Type type = number.type == Type::Money ? Type::Money : Type::Integer;
    // A literal is read while compiling, so 'a' + 1 is refused before the database sees it, and
    // '5' + 1 sends the number 5.
    if (text.pending) {
        const std::optional<Value> value = text.pending->value.As(FieldTypeOf(type));
        if (!value)
            throw Error(
                QString("%1 不是有效的%2，不能与 %3 %4").arg(text.label, TypeText(type), number.label, Verb(op)));
        return Described(Parameter(*value, type), text.label);
    }
    // Computed text has its value only when the query runs, so the backend writes the reading into
    // the SQL and is given the label too.
    Typed converted = std::move(text);
    converted.sql = m_backend.Number(converted.sql, type, converted.label);
    converted.type = type;
    converted.folded = false;
    converted.size = 0;
    converted.emptyIsNull = false;
    return converted;
}

// The type in which two values can meet, the same whichever side comes first. A whole number and
// money meet as money, a bit and a whole number as whole, a Date and a DateTime as DateTime, and
// text beside a date is read as that date type. Text beside a number has no common type here;
// Arithmetic settles that pair before it asks.
Type Binder::Common(const Typed& a, const Typed& b) const
{
    // Checked before the types are compared: two conditions have equal types and would otherwise
    // pass as values.
    Operand(a);
    Operand(b);
    if (a.type == b.type)
        return a.type;
    if (a.type == Type::Null)
        return b.type;
    if (b.type == Type::Null)
        return a.type;
    if (IsNumeric(a.type) && IsNumeric(b.type))
        return a.type == Type::Money || b.type == Type::Money ? Type::Money : Type::Integer;
    if (IsMoment(a.type) && IsMoment(b.type))
        return Type::DateTime;
    if (IsMoment(a.type) && b.type == Type::Text)
        return a.type;
    if (IsMoment(b.type) && a.type == Type::Text)
        return b.type;
    Mismatch(a, b);
}

// Afterwards neither side is pending. A side that was settled on entry is left as it is, and gives
// its type to the other.
void Binder::SettleLiterals(Typed& a, Typed& b) const
{
    if (a.pending && b.pending) {
        // Two literals: text takes the type of the other, as '5' = 5 compares numbers.
        const bool aText = a.pending->kind == Pending::Kind::Text;
        const bool bText = b.pending->kind == Pending::Kind::Text;
        // The side that is not text is settled first, because Meet needs a settled neighbour. For
        // '5' = 5 the right side becomes an Integer and the left is then accepted as the whole
        // number 5.
        if (aText && !bText) {
            b = Natural(std::move(b));
            a = Meet(std::move(a), b);
        } else {
            a = Natural(std::move(a));
            b = Meet(std::move(b), a);
        }
    } else if (a.pending) {
        a = Meet(std::move(a), b);
    } else if (b.pending) {
        b = Meet(std::move(b), a);
    }
}

// Brings both sides to one type, literals first: a literal that could still adapt would otherwise
// be judged by its natural type, and '20240507' would count as text.
void Binder::Unify(Typed& a, Typed& b) const
{
    SettleLiterals(a, b);
    const Type type = Common(a, b);
    a = Convert(std::move(a), type);
    b = Convert(std::move(b), type);
}

// Expressions.

Typed Binder::Expr(const syntax::Expression& expression, const Clause& clause)
{
    // Compiles one node, and its parts by recursion through the same function, so the checks after
    // the visit hold at each level of the tree. A literal comes back pending, for the caller to
    // settle.
    Typed typed = std::visit(
        [&](const auto& form) -> Typed {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, syntax::Literal>) {
                return Described(Literal(form), Written(expression));
            } else if constexpr (std::is_same_v<Form, syntax::ColumnRef>) {
                return Column(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Function>) {
                return FunctionCall(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Convert>) {
                return ConvertCall(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Unary>) {
                return Unary(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Binary>) {
                return Binary(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Logical>) {
                return Logical(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Like>) {
                return LikeOf(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::Between>) {
                return BetweenOf(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::InList>) {
                return InListOf(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::InSelect>) {
                return InSelectOf(expression, form, clause);
            } else if constexpr (std::is_same_v<Form, syntax::IsNull>) {
                // Nothing stands beside the tested value that could give it a type, so a literal
                // takes its natural one.
                const Typed value = Natural(Expr(*form.value, clause));
                Operand(value);
                return Combined("(" + value.sql + (form.negated ? " IS NOT NULL)" : " IS NULL)"), Type::Condition,
                                {&value});
            } else if constexpr (std::is_same_v<Form, syntax::Exists>) {
                // The present scope becomes the outer one of the subquery, which lets it name
                // columns of this query. The number of its columns does not matter, as only the
                // presence of a row is asked.
                const CompiledSelect select = CompileSelect(*form.select, clause.scope, Role::Subquery);
                return {.sql = "EXISTS (" + select.sql + ")", .type = Type::Condition};
            } else {
                const CompiledSelect select = CompileSelect(*form.select, clause.scope, Role::Subquery);
                if (select.columns.size() != 1)
                    throw Error(Written(expression) + " 只能返回一列");
                // The single column hands on its type, folding, size and empty-text rule, so a
                // literal beside the subquery is treated as it would be beside that column.
                const ResultColumn& column = select.columns.front();
                return {.sql = "(" + select.sql + ")",
                        .type = column.type,
                        .folded = column.folded,
                        .size = column.size,
                        .emptyIsNull = column.emptyIsNull};
            }
        },
        expression.form);
    // Columns and literals bring labels of their own, and these are kept; other forms without one
    // are quoted from the statement.
    if (typed.label.isEmpty())
        typed.label = Written(expression);
    // Checked as it grows: money arithmetic on SQLite writes its operands more than once.
    if (typed.sql.text.size() > kMaxCompiledLength)
        throw Error("语句太复杂");
    // Counted at each node, so a statement with too many values is refused at the smallest
    // expression that holds them and not after everything has been built.
    if (typed.sql.parameters.size() > size_t(kMaxParameters))
        throw Error(QString("语句中的值太多（最多%1个）").arg(kMaxParameters));
    // What GROUP BY names is grouped, whatever columns it holds.
    if (clause.groups && !typed.loose.isEmpty() && std::ranges::find(*clause.groups, typed.sql) != clause.groups->end())
        typed.loose.clear();
    return typed;
}

Typed Binder::Column(const syntax::Expression& expression, const syntax::ColumnRef& column, const Clause& clause)
{
    Q_UNUSED(expression);
    bool local = true;
    // Looks from the innermost query outwards and stops at the first scope that has the column, so
    // an inner column hides an outer one of the same name. `local` turns false after the first
    // step.
    for (const Scope* scope = clause.scope; scope; scope = scope->outer, local = false) {
        const SourceTable* found = nullptr;
        const SourceColumn* match = nullptr;
        for (const SourceTable& source : scope->sources) {
            if (column.qualifier && !SameText(source.exposed, column.qualifier->text))
                continue;
            for (const SourceColumn& candidate : source.columns) {
                if (!SameText(candidate.name, column.column.text))
                    continue;
                // Ambiguity is judged within one scope: a second match there is refused, while the
                // same name further out is never reached.
                if (match)
                    throw Error(QString("列 %1 不明确，请在前面写上表名或别名").arg(column.column.text));
                found = &source;
                match = &candidate;
            }
            // A qualifier that names this source settles where to look. If the column is missing,
            // the search ends here and does not go on to an outer table with the same alias.
            if (column.qualifier && !match)
                throw Error(QString("列 %1.%2 不存在").arg(column.qualifier->text, column.column.text));
        }
        // A column is loose only when it belongs to this query and stands outside an aggregate. An
        // outer query's column has one value for the whole run of the subquery, so grouping inside
        // it has no bearing on that column.
        if (match)
            return {.sql = found->alias + "." + match->sql,
                    .type = match->type,
                    .folded = match->folded,
                    .name = match->name,
                    .label = match->name,
                    .size = match->size,
                    .emptyIsNull = match->emptyIsNull,
                    .loose = local && !clause.inAggregate ? match->name : QString()};
    }
    // With a qualifier, this point is reached only if no scope has a source of that name: a source
    // that fits has already given the column or thrown.
    if (column.qualifier)
        throw Error(QString("表或别名 %1 不存在").arg(column.qualifier->text));
    throw Error(QString("列 %1 不存在").arg(column.column.text));
}

Typed Binder::FunctionCall(const syntax::Expression& expression, const syntax::Function& function, const Clause& clause)
{
    const QString& name = function.name.text;
    // Aggregates are recognised first and passed on in the lower-case spelling of this list, so
    // that Aggregate can compare names exactly however the client wrote them.
    for (const char* aggregate : {"count", "sum", "avg", "min", "max"})
        if (SameText(name, aggregate))
            return Aggregate(expression, function, aggregate, clause);
    // Throws on each call; the return type is a formality. The code after a refusal counts on
    // that, as where `length` would be null.
    const auto refuse = [&](const QString& form) -> Typed {
        throw Error(Where(m_text, function.name.at) + QString("%1 的写法应是 %2").arg(name, form));
    };
    const size_t count = function.arguments.size();
    // DISTINCT and * belong to aggregates, so the functions below demand a call without them.
    const bool plain = !function.distinct && !function.star;
    if (SameText(name, "getdate")) {
        if (count != 0 || !plain)
            refuse("getDate()");
        // The moment comes from the context and not from the database's clock, so every getDate()
        // of one statement gives the same value.
        return {.type = Type::DateTime, .pending = Pending{.kind = Pending::Kind::Moment, .value = m_context.now}};
    }
    if (SameText(name, "newid")) {
        if (count != 0 || !plain)
            refuse("newid()");
        return {.sql = m_backend.Null(Type::Text), .type = Type::Text, .size = 38, .newGuid = true};
    }
    const bool left = SameText(name, "left");
    if (left || SameText(name, "right")) {
        const QString form = QString("%1(文字, 长度)").arg(name);
        if (count != 2 || !plain)
            refuse(form);
        // The length has to be a literal because it also becomes the size of the result. A
        // negative number is an operator applied to a literal, so -1 does not pass this test.
        const auto* length = std::get_if<syntax::Literal>(&function.arguments[1]->form);
        if (!length || length->kind != syntax::Literal::Kind::Whole)
            refuse(form + "，长度是不小于 0 的整数");
        const qint64 characters = Literal(*length).pending->value.Int();
        if (characters < 0)
            refuse(form + "，长度是不小于 0 的整数");
        Typed text = Natural(Expr(*function.arguments[0], clause));
        Operand(text);
        if (text.type != Type::Text && text.type != Type::Null)
            Mismatch(text, Type::Text);
        Fragment sql = left ? m_backend.Left(text.sql, characters) : m_backend.Right(text.sql, characters);
        Typed result = Combined(m_backend.Fold(sql), Type::Text, {&text});
        result.folded = true;
        // The length is a 64-bit number and the size an int, so a huge length is held at the
        // largest int and does not wrap round.
        result.size = int(std::min<qint64>(characters, std::numeric_limits<int>::max()));
        return result;
    }
    throw Error(Where(m_text, function.name.at) + QString("不支持函数 %1").arg(name));
}

Typed Binder::Aggregate(const syntax::Expression& expression, const syntax::Function& function, const char* name,
                        const Clause& clause)
{
    // `name` is the function's own spelling, never the client's.
    const QString kind = QString::fromLatin1(name);
    // The clause says whether aggregates may stand in it, and its name goes into the message.
    if (!clause.aggregates)
        throw Error(QString("%1 中不能使用聚合函数 %2").arg(clause.name, function.name.text));
    if (clause.inAggregate)
        throw Error(QString("聚合函数不能嵌套：%1").arg(Written(expression)));
    Typed result{.label = Written(expression), .aggregate = true};
    if (function.star) {
        if (kind != "count")
            throw Error(Where(m_text, function.name.at) + QString("%1(*) 的写法不正确").arg(function.name.text));
        result.sql = "count(*)";
        result.type = Type::Integer;
        return result;
    }
    if (function.arguments.size() != 1)
        throw Error(Where(m_text, function.name.at) + QString("%1 只能有一个参数").arg(function.name.text));
    // The argument gets a clause of its own. Columns inside it are then not loose, so sum(price)
    // asks for no GROUP BY on price, and an aggregate inside is refused as nested. The caller's
    // clause is not touched.
    Clause inside = clause;
    inside.inAggregate = true;
    inside.groups = nullptr;
    const Typed value = Natural(Expr(*function.arguments.front(), inside));
    Operand(value);
    if (value.aggregate)
        throw Error(QString("聚合函数不能嵌套：%1").arg(Written(expression)));
    // Used for count, min and max; sum and avg hand the flag to the backend, which writes the
    // whole call.
    const Fragment distinct = function.distinct ? "DISTINCT " : "";
    if (kind == "count") {
        result.sql = "count(" + distinct + value.sql + ")";
        result.type = Type::Integer;
    } else if (kind == "sum" || kind == "avg") {
        // Bits, text and dates are refused. The result keeps the type of the argument: a sum of
        // scaled amounts is itself a scaled amount, so no correction for the scale is needed here.
        if (value.type != Type::Integer && value.type != Type::Money)
            throw Error(
                QString("%1 不能求%2：%3 是%4")
                    .arg(function.name.text, kind == "sum" ? "和" : "平均值", value.label, TypeText(value.type)));
        result.type = value.type;
        result.sql = kind == "sum" ? m_backend.Sum(value.sql, function.distinct)
                                   : m_backend.Average(value.sql, function.distinct, value.type == Type::Money);
    } else {
        // A blob has no order to take a smallest or largest from; each other type comes back as
        // itself.
        if (value.type == Type::Blob)
            Mismatch(value, Type::Text);
        result.type = value.type;
        result.sql = kind + "(" + distinct + value.sql + ")";
        if (value.type == Type::Text) {
            // The smallest and largest text ignore case as the column does; the result, which is no column, is told.
            result.sql = m_backend.Fold(result.sql);
            result.folded = true;
        }
    }
    return result;
}

Typed Binder::ConvertCall(const syntax::Expression& expression, const syntax::Convert& convert, const Clause& clause)
{
    // The one conversion that the client writes: a day as YYYYMMDD.
    if (!(SameText(convert.type.text, "char") || SameText(convert.type.text, "varchar")) || convert.length != 8 ||
        convert.style != 112)
        throw Error(Where(m_text, expression.at) + "convert 只支持 convert(char(8), 日期, 112)");
    Typed value = Expr(*convert.value, clause);
    if (value.pending) {
        // The label is read before the value is moved into the call: arguments are evaluated in no fixed order.
        Typed date{.type = Type::Date, .label = value.label};
        // A literal in convert is read as a date, so '2024-05-07' is checked while compiling.
        // getDate() keeps its type and loses its time below.
        value = Meet(std::move(value), date);
    }
    Operand(value);
    if (!IsMoment(value.type) && value.type != Type::Null)
        Mismatch(value, Type::Date);
    // The first ten characters are the day, for a Date and a DateTime alike: '2024-05-07 13:45:00'
    // gives '2024-05-07' and then '20240507'. A null stays null.
    Typed result = Combined("replace(substr(" + value.sql + ", 1, 10), '-', '')", Type::Text, {&value});
    result.folded = true;
    result.size = 8;
    // The date itself is remembered beside its text, so that DayRange can compare the moment as
    // stored. A comparison on the computed text could not use an ordinary index on the column.
    if (IsMoment(value.type))
        result.compactDayOf = std::pair{value.sql, value.type};
    return result;
}

Typed Binder::Unary(const syntax::Expression& expression, const syntax::Unary& unary, const Clause& clause)
{
    // The literal is settled before the sign is applied, so -5 is a computed Integer and no longer
    // a literal. Beside money it is converted by the SQL, as -5 times the scale.
    Typed operand = Natural(Expr(*unary.operand, clause));
    if (unary.op == Operator::Not) {
        if (operand.type != Type::Condition)
            Mismatch(operand, Type::Condition);
        return Combined("(NOT " + operand.sql + ")", Type::Condition, {&operand});
    }
    Operand(operand);
    if (!IsNumeric(operand.type) && operand.type != Type::Null)
        Mismatch(operand, Type::Integer);
    // A negated bit is a whole number, since -1 is no bit.
    const Type type = operand.type == Type::Boolean ? Type::Integer : operand.type;
    Typed result = Combined("(-" + operand.sql + ")", type, {&operand});
    result.label = Written(expression);
    return result;
}

// Both sides are passed on with their literals still pending, because how a literal settles
// depends on the operator.
Typed Binder::Binary(const syntax::Expression& expression, const syntax::Binary& binary, const Clause& clause)
{
    Typed left = Expr(*binary.left, clause);
    Typed right = Expr(*binary.right, clause);
    if (IsComparison(binary.op))
        return Comparison(binary.op, std::move(left), std::move(right), Written(expression));
    return Arithmetic(binary.op, std::move(left), std::move(right), Written(expression));
}

Typed Binder::Logical(const syntax::Expression& expression, const syntax::Logical& logical, const Clause& clause)
{
    std::vector<Typed> operands;
    operands.reserve(logical.operands.size());
    std::vector<Fragment> chain;
    chain.reserve(logical.operands.size());
    for (const syntax::ExpressionPtr& operand : logical.operands) {
        Typed condition = Expr(*operand, clause);
        // A bare column, number or null is no condition here, so WHERE a AND 1 is refused and 1 is
        // not taken for true.
        if (condition.type != Type::Condition || condition.pending)
            Mismatch(condition, Type::Condition);
        chain.push_back(condition.sql);
        operands.push_back(std::move(condition));
    }
    // The pointers are taken once `operands` has stopped growing, so they stay good until Combined
    // has read them.
    std::vector<const Typed*> parts;
    parts.reserve(operands.size());
    for (const Typed& operand : operands)
        parts.push_back(&operand);
    Typed result =
        Combined(Chained(std::move(chain), logical.op == Operator::And ? " AND " : " OR "), Type::Condition, parts);
    result.label = Written(expression);
    return result;
}

// Turns a comparison of convert(char(8), day, 112) with a day into a range on the date itself. It
// gives nothing unless exactly one side is such a convert and the other a text literal; Comparison
// then goes on with the ordinary comparison of text.
std::optional<Typed> Binder::DayRange(Operator op, const Typed& left, const Typed& right, const QString& label) const
{
    const bool onLeft = left.compactDayOf && !right.compactDayOf;
    const Typed& converted = onLeft ? left : right;
    const Typed& literal = onLeft ? right : left;
    if (!converted.compactDayOf || !literal.pending || literal.pending->kind != Pending::Kind::Text)
        return std::nullopt;
    const QString written = literal.pending->value.Text();
    const QDate day = QDate::fromString(written, u"yyyyMMdd");
    // Only eight digits that form a real day can be a range. '20240230' or '202405' falls back to
    // comparing text, where it still has its place in the order.
    if (written.size() != 8 || !std::ranges::all_of(written, [](QChar c) { return c.isDigit(); }) || !day.isValid())
        return std::nullopt;
    // '20240507' <= convert(...) is convert(...) >= '20240507'.
    if (!onLeft)
        op = op == Operator::Less             ? Operator::Greater
             : op == Operator::LessOrEqual    ? Operator::GreaterOrEqual
             : op == Operator::Greater        ? Operator::Less
             : op == Operator::GreaterOrEqual ? Operator::LessOrEqual
                                              : op;
    const auto& [value, type] = *converted.compactDayOf;
    // A moment of the day lies from its midnight up to the next one.
    const auto start = [&, type = type](QDate date) {
        // The bound has the type of the remembered value: the day itself for a Date, its midnight
        // for a DateTime, so both sides compare in the same form.
        return type == Type::Date ? Parameter(date, type).sql : Parameter(Timestamp(date, QTime(0, 0)), type).sql;
    };
    Fragment sql;
    switch (op) {
    case Operator::Equal:
        // For = '20240507' a DateTime must be at or after 2024-05-07 00:00:00 and before
        // 2024-05-08 00:00:00. 13:45 on the 7th is found, and midnight of the 8th is not.
        sql = "(" + value + " >= " + start(day) + " AND " + value + " < " + start(day.addDays(1)) + ")";
        break;
    case Operator::NotEqual:
        sql = "(" + value + " < " + start(day) + " OR " + value + " >= " + start(day.addDays(1)) + ")";
        break;
    case Operator::Less:
        sql = "(" + value + " < " + start(day) + ")";
        break;
    case Operator::LessOrEqual:
        // <= takes in the whole day, so the bound is the next midnight, left out: 23:59:59 on the
        // 7th still counts for '20240507'.
        sql = "(" + value + " < " + start(day.addDays(1)) + ")";
        break;
    case Operator::Greater:
        // > begins after the whole day, at the next midnight. A bound at the day's own midnight
        // would let in the rest of that day.
        sql = "(" + value + " >= " + start(day.addDays(1)) + ")";
        break;
    case Operator::GreaterOrEqual:
        sql = "(" + value + " >= " + start(day) + ")";
        break;
    default:
        return std::nullopt;
    }
    Typed result = Combined(sql, Type::Condition, {&left, &right});
    result.label = label;
    return result;
}

// newid() and conditions are refused first, then the day range is tried while a literal is still
// pending; Unify would settle the literal and DayRange could no longer recognise it.
Typed Binder::Comparison(Operator op, Typed left, Typed right, const QString& label)
{
    Operand(left);
    Operand(right);
    if (std::optional<Typed> range = DayRange(op, left, right, label))
        return *std::move(range);
    Unify(left, right);
    Fragment sql = "(" + left.sql + OperatorSql(op) + right.sql;
    // A folded side carries the case rule for the whole comparison, so it is added only when
    // neither side has it. It must follow the right operand, inside the bracket.
    if (left.type == Type::Text && !left.folded && !right.folded)
        sql += m_backend.CaseInsensitive();
    Typed result = Combined(sql + ")", Type::Condition, {&left, &right});
    result.label = label;
    return result;
}

// The order matters: text beside a number is read as a number first, then what is still text is
// joined, and only what is left is treated as arithmetic. '0041' + 1 has thus become 41 + 1 before
// the test for joining.
Typed Binder::Arithmetic(Operator op, Typed left, Typed right, const QString& label)
{
    Operand(left);
    Operand(right);
    const auto isText = [](const Typed& side) {
        return side.type == Type::Text && (!side.pending || side.pending->kind == Pending::Kind::Text);
    };
    const auto isNumber = [&](const Typed& side) { return !isText(side) && IsNumeric(side.type); };
    // T-SQL ranks numbers above text: beside a number, text is read as one, so that Right(billNo, 4) + 1 is the
    // next serial and 'a' + 1 is refused.
    if (isText(left) && isNumber(right))
        left = TextAsNumber(std::move(left), right, op);
    else if (isNumber(left) && isText(right))
        right = TextAsNumber(std::move(right), left, op);
    // Text + text is joined; a literal beside text is text of any length.
    if (op == Operator::Plus && (isText(left) || isText(right))) {
        if (left.pending && left.pending->kind == Pending::Kind::Text)
            left = Natural(std::move(left));
        if (right.pending && right.pending->kind == Pending::Kind::Text)
            right = Natural(std::move(right));
        Unify(left, right);
        // A date beside text unifies to a date, so day + 'x' ends here and is refused, not joined.
        if (left.type != Type::Text)
            Mismatch(left, Type::Text);
        // Null on either side makes the joined text null, as + does in Transact-SQL by default.
        Typed result = Combined(m_backend.Fold("(" + left.sql + " || " + right.sql + ")"), Type::Text, {&left, &right});
        result.folded = true;
        result.label = label;
        return result;
    }
    // A number that multiplies or divides keeps its own type: price * 2 is a price times a quantity.
    if (op == Operator::Times || op == Operator::Divide)
        for (Typed* side : {&left, &right})
            if (side->pending && side->pending->kind == Pending::Kind::Number)
                *side = Natural(std::move(*side));
    // In a sum or difference a number literal takes the type of the other side: price + 2 adds
    // 20000 to a scaled price, which is 2.00.
    SettleLiterals(left, right);
    for (const Typed* side : {&left, &right})
        if (!IsNumeric(side->type) && side->type != Type::Null)
            Mismatch(*side, Type::Integer);
    const auto whole = [](const Typed& side) { return side.type == Type::Integer || side.type == Type::Boolean; };
    // A quantity times a price is money as it stands; only money times money has a scale too many.
    const bool scaled = op == Operator::Times &&
                        ((whole(left) && right.type == Type::Money) || (left.type == Type::Money && whole(right)));
    // A scaled product skips the conversion below: 12.50 times 3 is 125000 * 3 = 375000, or 37.50.
    // Made money first, the 3 would bring the scale in a second time.
    const Type type = scaled ? Type::Money : Common(left, right);
    if (!scaled) {
        left = Convert(std::move(left), type);
        right = Convert(std::move(right), type);
    }
    // Bits are added as whole numbers, and so is an expression of nulls alone. The SQL is filled
    // in below, once the operator is known.
    Typed result = Combined({}, type == Type::Boolean || type == Type::Null ? Type::Integer : type, {&left, &right});
    result.label = label;
    const Fragment& a = left.sql;
    const Fragment& b = right.sql;
    // True when both operands carry the scale, so a product has it twice and a quotient not at
    // all; the branches below put it right.
    const bool money = type == Type::Money && !scaled;
    switch (op) {
    case Operator::Plus:
    case Operator::Minus:
        result.sql = "(" + a + OperatorSql(op) + b + ")";
        break;
    case Operator::Times:
        // 2.50 * 1.20 is 25000 * 12000 = 300000000, and dividing by the scale gives 30000, which
        // is 3.00.
        result.sql =
            money ? m_backend.RoundedDivision("(" + a + " * " + b + ")", kScaleText) : "(" + a + " * " + b + ")";
        break;
    // The dividend is multiplied by the scale first, or the decimals would be lost: 10.00 / 3 is
    // 100000 * 10000 / 30000, rounded to 33333, which is 3.3333. Whole numbers go to
    // WholeDivision, where 7 / 2 is 3.
    case Operator::Divide:
        // Money over money, or over a whole number made money, keeps four decimals, rounded; whole numbers cut.
        result.sql =
            money ? m_backend.RoundedDivision("(" + a + " * " + kScaleText + ")", b) : m_backend.WholeDivision(a, b);
        break;
    default:
        break;
    }
    return result;
}

Typed Binder::LikeOf(const syntax::Expression& expression, const syntax::Like& like, const Clause& clause)
{
    Typed value = Expr(*like.value, clause);
    // Asked before Natural, while the kind of literal is still known: a number, getDate() or a
    // bare null on the left is refused.
    if (value.pending && value.pending->kind != Pending::Kind::Text)
        Mismatch(value, Type::Text);
    value = Natural(std::move(value));
    Operand(value);
    // Dates may be matched because they are held as text: day LIKE '2024-05%' finds the days of
    // May 2024.
    if (value.type != Type::Text && value.type != Type::Null && !IsMoment(value.type))
        Mismatch(value, Type::Text);
    // A pattern is no value of the column: "%" and "_" make it longer than what it finds.
    Typed pattern = Natural(Expr(*like.pattern, clause));
    Operand(pattern);
    if (pattern.type != Type::Text && pattern.type != Type::Null)
        Mismatch(pattern, Type::Text);
    Typed result = Combined(m_backend.Like(value.sql, pattern.sql, like.negated), Type::Condition, {&value, &pattern});
    result.label = Written(expression);
    return result;
}

Typed Binder::BetweenOf(const syntax::Expression& expression, const syntax::Between& between, const Clause& clause)
{
    Typed value = Expr(*between.value, clause);
    Typed low = Expr(*between.low, clause);
    Typed high = Expr(*between.high, clause);
    // Three passes, because the upper bound may widen the value after the lower one has been
    // matched. With a Date between '20240501' and getDate(), the second pass makes the value a
    // DateTime and the third brings the lower bound along.
    Unify(value, low);
    Unify(value, high);
    Unify(low, high);
    Operand(value);
    // Folding the value makes both bounds ignore case, so neither needs it for itself.
    if (value.type == Type::Text && !value.folded)
        value.sql = m_backend.Fold(value.sql);
    Typed result = Combined("(" + value.sql + (between.negated ? " NOT BETWEEN " : " BETWEEN ") + low.sql + " AND " +
                                high.sql + ")",
                            Type::Condition, {&value, &low, &high});
    result.label = Written(expression);
    return result;
}

Typed Binder::InListOf(const syntax::Expression& expression, const syntax::InList& in, const Clause& clause)
{
    Typed value = Expr(*in.value, clause);
    std::vector<Typed> items;
    items.reserve(in.items.size());
    for (const syntax::ExpressionPtr& item : in.items)
        items.push_back(Expr(*item, clause));
    // The value settles the literals of the list, as a column's type does; a list of literals alone, the first.
    if (value.pending) {
        // When the value is itself a literal, the first item that is not one gives it its type, as
        // in 5 IN (a, b).
        const auto settled = std::ranges::find_if(items, [](const Typed& item) { return !item.pending; });
        value = settled == items.end() ? Natural(std::move(value)) : Meet(std::move(value), *settled);
    }
    Operand(value);
    Type type = value.type;
    for (Typed& item : items) {
        // Each literal is settled by the value, while `type` widens over the list. For a whole
        // number IN (1, 2.5) it ends as money.
        item = Meet(std::move(item), value);
        type = Common(Typed{.type = type, .label = value.label}, item);
    }
    // Converted only now that the whole list has been seen: with 2.5 in the list, the value and
    // the 1 are both brought to the scale of money, and the 1 becomes 10000.
    value = Convert(std::move(value), type);
    std::vector<Fragment> list;
    std::vector<const Typed*> parts{&value};
    for (Typed& item : items) {
        item = Convert(std::move(item), type);
        // The SQL is copied and not moved, since `parts` still points at the items; `items` no
        // longer grows, so those pointers hold.
        list.push_back(item.sql);
        parts.push_back(&item);
    }
    if (value.type == Type::Text && !value.folded)
        value.sql = m_backend.Fold(value.sql);
    Typed result =
        Combined("(" + value.sql + (in.negated ? " NOT IN (" : " IN (") + Joined(list) + "))", Type::Condition, parts);
    result.label = Written(expression);
    return result;
}

Typed Binder::InSelectOf(const syntax::Expression& expression, const syntax::InSelect& in, const Clause& clause)
{
    Typed value = Expr(*in.value, clause);
    // A value with a type of its own passes that type to the subquery. A literal has none yet, so
    // it waits and takes the type of the subquery's column.
    std::optional<Type> wanted;
    if (!value.pending) {
        Operand(value);
        wanted = value.type;
    }
    const CompiledSelect select = CompileSelect(*in.select, clause.scope, Role::Subquery, wanted);
    if (select.columns.size() != 1)
        throw Error(QString("%1 中的子查询只能返回一列").arg(Written(expression)));
    const ResultColumn& column = select.columns.front();
    // Describes the subquery's column as a Typed without SQL, so that Meet and Common can treat it
    // like any other operand.
    const Typed member{.type = column.type,
                       .folded = column.folded,
                       .label = column.name.isEmpty() ? QString("子查询") : column.name,
                       .size = column.size,
                       .emptyIsNull = column.emptyIsNull};
    value = Meet(std::move(value), member);
    const Type common = Common(value, member);
    value = Convert(std::move(value), common);
    // Only the value can still be converted, as the subquery is already written. If the common
    // type is wider than the column, as with a money value against a column of whole numbers, the
    // two cannot meet and the statement is refused.
    if (value.type != column.type)
        Mismatch(value, column.type);
    if (value.type == Type::Text && !value.folded && !column.folded)
        value.sql = m_backend.Fold(value.sql);
    // The value alone is passed as a part: the columns inside the subquery belong to its own scope
    // and are not loose here.
    Typed result =
        Combined("(" + value.sql + (in.negated ? " NOT IN (" : " IN (") + select.sql + "))", Type::Condition, {&value});
    result.label = Written(expression);
    return result;
}

// Compiles an expression that a clause needs as a test. A bare column or literal is refused even
// if it is a bit, and the message names the clause.
Typed Binder::Condition(const syntax::Expression& expression, const Clause& clause)
{
    Typed condition = Expr(expression, clause);
    if (condition.type != Type::Condition)
        throw Error(QString("%1 后面应是条件，而 %2 是%3").arg(clause.name, condition.label, TypeText(condition.type)));
    return condition;
}

} // namespace pellora::server::sql
