#pragma once

// The tree of a client's statement as it was written, before any name is looked up. The parser builds it and the
// compiler reads it; neither keeps it.

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pellora::server::sql::syntax {

/// A name as the client wrote it, and where: the character at which it starts.
struct Name {
    QString text;
    int at = 0;
};

struct Expression;
struct Select;
struct Statement;
using ExpressionPtr = std::unique_ptr<Expression>;
using SelectPtr = std::unique_ptr<Select>;

struct Literal {
    enum class Kind { Text, Whole, Decimal, Null };
    Kind kind = Kind::Null;
    /// The text between the quotes with doubled quotes made single, or the digits of a number with its sign.
    QString text;
};

struct ColumnRef {
    std::optional<Name> qualifier;
    Name column;
};

/// A function: getDate(), newid(), Left, Right and the aggregates. `star` for count(*).
struct Function {
    Name name;
    std::vector<ExpressionPtr> arguments;
    bool distinct = false;
    bool star = false;
};

/// convert(char(8), value, 112).
struct Convert {
    Name type;
    int length = 0;
    ExpressionPtr value;
    int style = 0;
};

enum class Operator {
    Or,
    And,
    Not,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Plus,
    Minus,
    Times,
    Divide,
    Negate,
};

struct Unary {
    Operator op = Operator::Not;
    ExpressionPtr operand;
};

/// Arithmetic and comparisons.
struct Binary {
    Operator op = Operator::Plus;
    ExpressionPtr left;
    ExpressionPtr right;
};

/// Conditions joined one after another by the same AND or OR, kept as one list: however long a chain is, it lies one
/// level deep.
struct Logical {
    Operator op = Operator::And;
    /// Two or more, in the order written.
    std::vector<ExpressionPtr> operands;
};

struct Like {
    ExpressionPtr value;
    ExpressionPtr pattern;
    bool negated = false;
};

struct Between {
    ExpressionPtr value;
    ExpressionPtr low;
    ExpressionPtr high;
    bool negated = false;
};

struct InList {
    ExpressionPtr value;
    std::vector<ExpressionPtr> items;
    bool negated = false;
};

struct InSelect {
    ExpressionPtr value;
    SelectPtr select;
    bool negated = false;
};

struct IsNull {
    ExpressionPtr value;
    bool negated = false;
};

struct Exists {
    SelectPtr select;
};

/// A sub-query in brackets that gives one value.
struct Scalar {
    SelectPtr select;
};

struct Expression {
    /// Where it starts and ends in the statement, for messages that quote it.
    int at = 0;
    int end = 0;
    /// How many levels of the tree lie below and in it; the parser keeps it within the limit.
    int depth = 1;
    std::variant<Literal, ColumnRef, Function, Convert, Unary, Binary, Logical, Like, Between, InList, InSelect, IsNull,
                 Exists, Scalar>
        form;
};

struct SelectItem {
    enum class Kind { Value, All, AllOf };
    Kind kind = Kind::Value;
    /// For `Value`.
    ExpressionPtr value;
    std::optional<Name> alias;
    /// For `AllOf`: the table or alias before ".*".
    std::optional<Name> source;
};

/// A table or a sub-query in FROM, with its alias.
struct Source {
    std::optional<Name> table;
    SelectPtr select;
    std::optional<Name> alias;
};

struct Join {
    bool left = false;
    Source source;
    ExpressionPtr on;
};

/// One item of FROM's comma list: a source and the sources joined to it.
struct FromItem {
    Source first;
    std::vector<Join> joins;
};

/// One SELECT ... FROM ... WHERE ... GROUP BY ... HAVING: a member of a UNION.
struct QuerySpec {
    bool distinct = false;
    std::optional<qint64> top;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExpressionPtr where;
    std::vector<ExpressionPtr> groupBy;
    ExpressionPtr having;
};

struct OrderItem {
    ExpressionPtr value;
    bool descending = false;
};

/// SELECT, UNION of SELECTs, and the ORDER BY of the whole.
struct Select {
    int depth = 1;
    std::vector<QuerySpec> members;
    /// Between member i and i + 1: whether the UNION keeps duplicates.
    std::vector<bool> unionAll;
    std::vector<OrderItem> orderBy;
};

struct Insert {
    Name table;
    std::vector<Name> columns;
    std::vector<std::vector<ExpressionPtr>> rows;
    SelectPtr select;
};

struct Assignment {
    std::optional<Name> qualifier;
    Name column;
    ExpressionPtr value;
};

struct Update {
    Name table;
    std::vector<Assignment> assignments;
    std::vector<FromItem> from;
    ExpressionPtr where;
};

struct Delete {
    Name table;
    ExpressionPtr where;
};

struct If {
    bool negated = false;
    SelectPtr select;
    std::unique_ptr<Statement> then;
    std::unique_ptr<Statement> otherwise;
};

struct Call {
    Name procedure;
    std::vector<ExpressionPtr> arguments;
};

struct Statement {
    int depth = 1;
    std::variant<Select, Insert, Update, Delete, If, Call> form;
};

} // namespace pellora::server::sql::syntax
