#pragma once

// Inside the compiler: names looked up, types settled, and the database's SQL written.

#include "server/sql/backend.h"
#include "server/sql/compiler.h"
#include "server/sql/syntax.h"

#include <optional>

namespace pellora::server::sql {

/// A literal whose type is settled by what it meets: '5' is a whole number beside a quantity, and a date beside a
/// date. getDate() waits likewise, so that it is a day beside a date and a moment beside a moment.
struct Pending {
    enum class Kind { Text, Number, Null, Moment };
    Kind kind = Kind::Null;
    /// In its own type: text, a whole number or an amount, null, a moment.
    Value value;
    /// As it was written, for a number that meets text.
    QString written;
};

/// An expression with its SQL and what is known of it.
struct Typed {
    Fragment sql;
    Type type = Type::Null;
    /// Text that compares, groups and sorts without regard to case already.
    bool folded = false;
    /// The column's name as the schema spells it, which a result field takes; empty for what is computed.
    QString name;
    /// What a message calls it: the column's name, or the expression as written.
    QString label;
    /// The most characters of the column's text; 0 when nothing limits it.
    int size = 0;
    /// A key or a date, where '' stands for null.
    bool emptyIsNull = false;
    std::optional<Pending> pending;
    /// Holds an aggregate of the query at hand.
    bool aggregate = false;
    /// newid(), which the server gives each row, since SQLite has no such function.
    bool newGuid = false;
    /// A column of the query at hand outside any aggregate: what GROUP BY must cover. Its name, or empty.
    QString loose;
    /// For convert(char(8), e, 112): the date or moment e, as its SQL and type. Compared with a day written
    /// YYYYMMDD, the text stands for e, which is then compared itself, so that an index on it serves.
    std::optional<std::pair<Fragment, Type>> compactDayOf;
};

/// A column of a table or of a sub-query in FROM, as a name in the query finds it.
struct SourceColumn {
    QString name;
    Type type = Type::Text;
    int size = 0;
    bool folded = false;
    bool emptyIsNull = false;
    /// How the SQL names it inside its source.
    QString sql;
};

/// A table or sub-query of FROM: the name by which the query calls it, and the alias that the SQL gives it.
struct SourceTable {
    QString exposed;
    QString alias;
    const TableSpec* table = nullptr;
    std::vector<SourceColumn> columns;
};

/// The sources whose columns a name may mean, innermost first, then the queries around.
struct Scope {
    std::vector<SourceTable> sources;
    const Scope* outer = nullptr;
};

/// What an expression may hold where it stands.
struct Clause {
    const Scope* scope = nullptr;
    /// "WHERE", "GROUP BY" ...: where an aggregate is refused.
    const char* name = "";
    bool aggregates = false;
    /// In a grouped query: its GROUP BY expressions, which cover the columns that they hold.
    const std::vector<Fragment>* groups = nullptr;
    bool inAggregate = false;
};

/// A result column of a compiled query.
struct ResultColumn {
    QString name;
    Type type = Type::Text;
    int size = 0;
    bool folded = false;
    bool emptyIsNull = false;
};

struct CompiledSelect {
    Fragment sql;
    std::vector<ResultColumn> columns;
    std::vector<int> newGuidColumns;
};

/// Compiles one statement: resolves its names in the schema, settles its types and writes the database's SQL. Its
/// parts live in three files: statements in compiler.cpp, queries in queries.cpp, expressions in expressions.cpp.
class Binder {
public:
    Binder(const CompileContext& context, const QString& text);

    Statement CompileStatement(const syntax::Statement& statement);

    /// A literal as written, its type settled later by what it meets. Throws Error for a number too large.
    static Typed Literal(const syntax::Literal& literal);

private:
    /// What a query's rows are for: the client's result, a source in FROM, or a value or set in an expression.
    enum class Role { Result, Source, Subquery };

    struct Member;

    // Statements (compiler.cpp).
    Query CompileQuery(const syntax::Select& select);
    Insert CompileInsert(const syntax::Insert& insert);
    Update CompileUpdate(const syntax::Update& update);
    Delete CompileDelete(const syntax::Delete& deletion);
    IfExists CompileIf(const syntax::If& condition);
    Call CompileCall(const syntax::Call& call);
    const TableSpec& FindTable(const syntax::Name& name) const;
    /// A value of INSERT ... VALUES: a literal, getDate() or newid().
    Pending Constant(const syntax::Expression& expression) const;
    Query Finish(const Fragment& sql, QList<Field> fields, std::vector<int> newGuidColumns = {}) const;

    // Queries (queries.cpp).
    /// `wanted` widens a one-column query to the type of what is looked for in it; `columns` gives each result
    /// column the type of the column it is written to.
    CompiledSelect CompileSelect(const syntax::Select& select, const Scope* outer, Role role,
                                 std::optional<Type> wanted = std::nullopt,
                                 const std::vector<Typed>* columns = nullptr);
    Member CompileMember(const syntax::QuerySpec& spec, const Scope* outer);
    Fragment CompileFrom(const std::vector<syntax::FromItem>& from, Scope& scope);
    std::pair<SourceTable, Fragment> CompileSource(const syntax::Source& source, const Scope* outer);
    SourceTable TableSource(const TableSpec& table, const QString& exposed);
    void AddSource(Scope& scope, SourceTable source) const;
    Fragment CompileOrderBy(const syntax::Select& select, std::vector<Member>& members);
    Fragment MemberSql(const Member& member, bool wrapTop);
    QString NewAlias() { return QString("t%1").arg(++m_aliases); }
    Typed Condition(const syntax::Expression& expression, const Clause& clause);

    // Expressions (expressions.cpp).
    Typed Expr(const syntax::Expression& expression, const Clause& clause);
    Typed Column(const syntax::Expression& expression, const syntax::ColumnRef& column, const Clause& clause);
    Typed FunctionCall(const syntax::Expression& expression, const syntax::Function& function, const Clause& clause);
    Typed Aggregate(const syntax::Expression& expression, const syntax::Function& function, const char* name,
                    const Clause& clause);
    Typed ConvertCall(const syntax::Expression& expression, const syntax::Convert& convert, const Clause& clause);
    Typed Unary(const syntax::Expression& expression, const syntax::Unary& unary, const Clause& clause);
    Typed Binary(const syntax::Expression& expression, const syntax::Binary& binary, const Clause& clause);
    Typed Logical(const syntax::Expression& expression, const syntax::Logical& logical, const Clause& clause);
    Typed Comparison(syntax::Operator op, Typed left, Typed right, const QString& label);
    /// convert(char(8), e, 112) compared with a literal day YYYYMMDD, as a range of e; none for any other comparison.
    std::optional<Typed> DayRange(syntax::Operator op, const Typed& left, const Typed& right,
                                  const QString& label) const;
    Typed Arithmetic(syntax::Operator op, Typed left, Typed right, const QString& label);
    Typed LikeOf(const syntax::Expression& expression, const syntax::Like& like, const Clause& clause);
    Typed BetweenOf(const syntax::Expression& expression, const syntax::Between& between, const Clause& clause);
    Typed InListOf(const syntax::Expression& expression, const syntax::InList& in, const Clause& clause);
    Typed InSelectOf(const syntax::Expression& expression, const syntax::InSelect& in, const Clause& clause);

    // Types (expressions.cpp).
    Typed Natural(Typed typed) const;
    /// A literal settled by what it is compared with or computed with; anything else as it is.
    Typed Meet(Typed typed, const Typed& other) const;
    /// A value for a column: a literal taken as Field::Accept() takes it, anything else converted to its type.
    Typed Assign(Typed typed, const Typed& column) const;
    Typed Convert(Typed typed, Type type) const;
    /// Text beside a number in arithmetic, read as a number of its type, as T-SQL ranks numbers above text. A literal
    /// is read here and refused when it is no number; other text is read by the database, which stops the statement
    /// at a value that is no number.
    Typed TextAsNumber(Typed text, const Typed& number, syntax::Operator op) const;
    /// The type that two values of these types are compared or added in.
    Type Common(const Typed& a, const Typed& b) const;
    /// Gives literals on either side the type of the other side.
    void SettleLiterals(Typed& a, Typed& b) const;
    /// Settles both sides of a comparison to one type.
    void Unify(Typed& a, Typed& b) const;
    Typed Parameter(const Value& value, Type type) const;
    /// An expression as the client wrote it, for a message.
    QString Written(const syntax::Expression& expression) const;
    /// Refuses what may only stand alone: newid(), and a condition where a value belongs.
    static const Typed& Operand(const Typed& typed);
    static Typed Described(Typed typed, const QString& label);

    const CompileContext& m_context;
    const QString& m_text;
    Backend m_backend;
    int m_aliases = 0;
};

/// A table's column as the target of a value.
Typed Target(const TableSpec& table, int column);

/// A literal or getDate() in the type of the column or expression that it goes into, as Field::Accept() takes it;
/// '' is null for a key.
Value Accepted(const Pending& pending, const Typed& target);

/// The type's name in a message: "整数", "日期".
QString TypeText(Type type);

} // namespace pellora::server::sql
