// Statements: what each of the client's statements becomes for the server to run.

#include "server/sql/compiler.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "platform/values/guid.h"
#include "server/sql/binder.h"
#include "server/sql/lexer.h"
#include "server/sql/parser.h"

#include <algorithm>

namespace pellora::server::sql {
namespace {

/// The position of each named column, refusing an unknown one and one named twice.
std::vector<int> Columns(const TableSpec& table, const std::vector<syntax::Name>& names)
{
    // An empty name list gives an empty result, which CompileInsert() reads as an insert without a
    // column list.
    std::vector<int> columns;
    for (const syntax::Name& name : names) {
        const int column = table.FindColumn(name.text);
        if (column < 0)
            throw Error(QString("表 %1 没有列 %2").arg(table.name, name.text));
        // Duplicates are found by position, so two spellings that FindColumn() resolves to the
        // same column count as one column named twice.
        if (std::ranges::find(columns, column) != columns.end())
            throw Error(QString("列 %1 写了两次").arg(name.text));
        columns.push_back(column);
    }
    return columns;
}

// The fields come in the order of `columns`, not of the table. Callers pass the result to Finish()
// beside a SELECT list, so the order must match that list item for item.
QList<Field> FieldsOf(const TableSpec& table, const std::vector<int>& columns)
{
    const QList<Field> all = table.Fields();
    QList<Field> fields;
    for (const int column : columns)
        fields.append(all[column]);
    return fields;
}

} // namespace

// Describes a place to write to, not an expression, so the SQL stays empty. Size 0 means no limit,
// which is what a password column gets here whatever its definition says. Column 0 counts as a key
// even when it is no GUID, so '' written to it stands for null.
Typed Target(const TableSpec& table, int column)
{
    const ColumnSpec& spec = table.columns[column];
    return {.type = TypeOf(spec.type),
            .name = spec.name,
            .label = spec.name,
            .size = spec.password ? 0 : spec.size,
            .emptyIsNull = spec.guid || column == 0};
}

// Both the context and the text are kept by reference and must outlive the Binder.
Binder::Binder(const CompileContext& context, const QString& text)
    : m_context(context), m_text(text), m_backend(context.dialect)
{
}

// Dispatches on the parsed form. CompileIf() calls back into this method for its branches, so
// nested statements share one Binder and its alias counter. The last branch takes whatever the
// others did not name, so a new form needs a test of its own above it.
Statement Binder::CompileStatement(const syntax::Statement& statement)
{
    return std::visit(
        [&](const auto& form) -> Statement {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, syntax::Select>)
                return {CompileQuery(form)};
            else if constexpr (std::is_same_v<Form, syntax::Insert>)
                return {CompileInsert(form)};
            else if constexpr (std::is_same_v<Form, syntax::Update>)
                return {CompileUpdate(form)};
            else if constexpr (std::is_same_v<Form, syntax::Delete>)
                return {CompileDelete(form)};
            else if constexpr (std::is_same_v<Form, syntax::If>)
                return {CompileIf(form)};
            else
                return {CompileCall(form)};
        },
        statement.form);
}

// The query has no outer scope, so its names resolve only within itself. A nameless column is
// numbered by its place in the result, not among the nameless ones: in a result of a name, a sum
// and another name, the sum becomes Column2.
Query Binder::CompileQuery(const syntax::Select& select)
{
    const CompiledSelect compiled = CompileSelect(select, nullptr, Role::Result);
    QList<Field> fields;
    for (size_t i = 0; i < compiled.columns.size(); ++i) {
        const ResultColumn& column = compiled.columns[i];
        // T-SQL leaves a computed column without a name; a data packet wants one.
        fields.append({.name = column.name.isEmpty() ? QString("Column%1").arg(i + 1) : column.name,
                       .type = FieldTypeOf(column.type),
                       .size = column.size});
    }
    return Finish(compiled.sql, std::move(fields), compiled.newGuidColumns);
}

Insert Binder::CompileInsert(const syntax::Insert& insert)
{
    const TableSpec& table = FindTable(insert.table);
    Insert compiled{.table = &table, .columns = Columns(table, insert.columns)};
    if (insert.select) {
        // Without a column list a SELECT is matched to all of the table's columns, the key
        // included, whereas VALUES below leaves out a key that the server keeps.
        if (compiled.columns.empty())
            for (int column = 0; column < table.columns.size(); ++column)
                compiled.columns.push_back(column);
        std::vector<Typed> targets;
        // Targets follow the order of the column list, because the SELECT's result columns are
        // paired with them by position.
        for (const int column : compiled.columns)
            targets.push_back(Target(table, column));
        const CompiledSelect select = CompileSelect(*insert.select, nullptr, Role::Result, std::nullopt, &targets);
        compiled.select = Finish(select.sql, FieldsOf(table, compiled.columns), select.newGuidColumns);
        return compiled;
    }

    const bool byPosition = compiled.columns.empty();
    // The first row sets the width, so a statement without a SELECT must hold at least one row.
    const size_t width = insert.rows.front().size();
    if (byPosition) {
        // By position the values fill the table's columns in order, after a key that the server makes itself; what
        // they leave must be the server's to fill.
        const qsizetype first = table.Key().serverKept ? 1 : 0;
        // With five columns and a server-kept key, `first` is 1 and `open` is 4. Three values then
        // fill columns 1 to 3, and column 4 must be server-kept or the insert is refused; five
        // values are too many.
        const qsizetype open = table.columns.size() - first;
        if (qsizetype(width) > open)
            throw Error(QString("表 %1 只有 %2 列，而要插入 %3 个值").arg(table.name).arg(open).arg(width));
        for (qsizetype column = first + qsizetype(width); column < table.columns.size(); ++column)
            if (!table.columns[column].serverKept)
                throw Error(QString("表 %1 有 %2 列，而只给了 %3 个值").arg(table.name).arg(open).arg(width));
        for (qsizetype column = first; column < first + qsizetype(width); ++column)
            compiled.columns.push_back(int(column));
    }
    for (const std::vector<syntax::ExpressionPtr>& row : insert.rows) {
        // Each row is held to the same column count, the first row's when inserting by position.
        // This also keeps the index into the column list below within range.
        if (row.size() != compiled.columns.size())
            throw Error(QString("要插入 %1 列，而给了 %2 个值").arg(compiled.columns.size()).arg(row.size()));
        std::vector<Value> values;
        // Values are settled now, not by the database: each newid() written yields its own GUID
        // here, while each getDate() takes the context's one moment.
        for (size_t i = 0; i < row.size(); ++i)
            values.push_back(Accepted(Constant(*row[i]), Target(table, compiled.columns[i])));
        compiled.rows.push_back(std::move(values));
    }
    return compiled;
}

// An UPDATE becomes a query that finds the rows to change: c1 is the row's key, and c2 onwards are
// the new values in the order of SET. The target is looked for first among the names that FROM
// exposes, then in the schema.
Update Binder::CompileUpdate(const syntax::Update& update)
{
    Scope scope;
    Fragment from;
    const SourceTable* target = nullptr;
    if (!update.from.empty()) {
        from = CompileFrom(update.from, scope);
        const auto named = std::ranges::find_if(
            scope.sources, [&](const SourceTable& source) { return SameText(source.exposed, update.table.text); });
        if (named != scope.sources.end()) {
            if (!named->table)
                throw Error(QString("%1 是子查询，不能修改").arg(update.table.text));
            // This points into the scope's vector, so no source may be added once the target is
            // set. The insertion further down runs only while there is no target, and takes its
            // pointer afterwards.
            target = &*named;
        }
    }
    if (!target) {
        const TableSpec& table = FindTable(update.table);
        if (std::ranges::any_of(scope.sources, [&](const SourceTable& source) { return source.table == &table; }))
            throw Error(QString("表 %1 在 FROM 中有别名，请用别名指明要修改的是哪一个").arg(update.table.text));
        // A target that FROM does not name is joined to what FROM names, as T-SQL does.
        SourceTable source = TableSource(table, update.table.text);
        const Fragment sql = Backend::Name(table.name) + " AS " + source.alias;
        from = from.IsEmpty() ? sql : sql + ", " + from;
        scope.sources.insert(scope.sources.begin(), std::move(source));
        target = &scope.sources.front();
    }
    const TableSpec& table = *target->table;

    Update compiled{.table = &table};
    std::vector<Fragment> values;
    std::vector<int> newGuidColumns;
    const Clause clause{.scope = &scope, .name = "SET"};
    for (const syntax::Assignment& assignment : update.assignments) {
        if (assignment.qualifier && !SameText(assignment.qualifier->text, target->exposed))
            throw Error(
                QString("SET 只能修改 %1 的列，不能修改 %2 的").arg(target->exposed, assignment.qualifier->text));
        const int column = table.FindColumn(assignment.column.text);
        if (column < 0)
            throw Error(QString("表 %1 没有列 %2").arg(table.name, assignment.column.text));
        if (std::ranges::find(compiled.columns, column) != compiled.columns.end())
            throw Error(QString("列 %1 赋值了两次").arg(assignment.column.text));
        compiled.columns.push_back(column);
        const Typed value = Assign(Expr(*assignment.value, clause), Target(table, column));
        // The index is a place in the result, where the key is 0. In SET a = 1, b = newid(), one
        // value is already stored when b is reached, so b is noted as 2, the column named c3.
        if (value.newGuid)
            newGuidColumns.push_back(int(values.size()) + 1);
        values.push_back(value.sql);
    }
    const Fragment where =
        update.where ? " WHERE " + Condition(*update.where, Clause{.scope = &scope, .name = "WHERE"}).sql : Fragment();

    const Fragment key = target->alias + "." + Backend::Name(table.Key().name);
    // Numbered aliases keep the names distinct, so that the outer SELECT of a join can pick out
    // each item whatever its expression is.
    std::vector<Fragment> items{key + " AS c1"};
    for (size_t i = 0; i < values.size(); ++i)
        items.push_back(values[i] + QString(" AS c%1").arg(i + 2));
    Fragment sql;
    // A single source is the target itself, so no row can turn up twice and no numbering is
    // needed.
    if (scope.sources.size() == 1) {
        sql = "SELECT " + Joined(items) + " FROM " + from + where;
    } else {
        // A join may find a target row more than once; it is changed once, with the values of one of them.
        std::vector<Fragment> outer;
        for (size_t i = 0; i < items.size(); ++i)
            outer.push_back(QString("c%1").arg(i + 1));
        // Numbering restarts for each key: a target row that meets three joined rows gets found =
        // 1, 2 and 3, and the first is kept. Without an ORDER BY in the window, which one that is
        // depends on the database. The WHERE stands inside, so that only matching rows are
        // numbered.
        sql = "SELECT " + Joined(outer) + " FROM (SELECT " + Joined(items) + ", ROW_NUMBER() OVER (PARTITION BY " +
              key + ") AS found FROM " + from + where + ") AS " + NewAlias() + " WHERE found = 1";
    }
    // Position 0 is the key, in step with c1; the assigned columns follow as c2 onwards.
    std::vector<int> fields{0};
    fields.insert(fields.end(), compiled.columns.begin(), compiled.columns.end());
    compiled.rows = Finish(sql, FieldsOf(table, fields), std::move(newGuidColumns));
    return compiled;
}

// Yields the keys of the rows to delete, not a DELETE of its own. Without a WHERE it selects the
// key of every row in the table.
Delete Binder::CompileDelete(const syntax::Delete& deletion)
{
    const TableSpec& table = FindTable(deletion.table);
    Scope scope;
    scope.sources.push_back(TableSource(table, deletion.table.text));
    const SourceTable& source = scope.sources.front();
    Fragment sql = "SELECT " + source.alias + "." + Backend::Name(table.Key().name) + " AS c1 FROM " +
                   Backend::Name(table.name) + " AS " + source.alias;
    if (deletion.where)
        sql += " WHERE " + Condition(*deletion.where, Clause{.scope = &scope, .name = "WHERE"}).sql;
    return {.table = &table, .keys = Finish(sql, FieldsOf(table, {0}))};
}

// The condition becomes a query that returns one row when it holds and none when it does not, with
// NOT already applied in the SQL. Both branches are compiled up front, so an unknown table in the
// branch that would not run still refuses the whole statement. Without an ELSE, `otherwise` stays
// null.
IfExists Binder::CompileIf(const syntax::If& condition)
{
    const CompiledSelect select = CompileSelect(*condition.select, nullptr, Role::Subquery);
    const Fragment sql =
        Fragment(condition.negated ? "SELECT 1 AS found WHERE NOT EXISTS (" : "SELECT 1 AS found WHERE EXISTS (") +
        select.sql + ")";
    IfExists compiled{.condition = Finish(sql, {Field{.name = "found", .type = FieldType::Integer}})};
    compiled.then = std::make_unique<Statement>(CompileStatement(*condition.then));
    if (condition.otherwise)
        compiled.otherwise = std::make_unique<Statement>(CompileStatement(*condition.otherwise));
    return compiled;
}

Call Binder::CompileCall(const syntax::Call& call)
{
    Call compiled{.procedure = call.procedure.text};
    for (const syntax::ExpressionPtr& argument : call.arguments) {
        const auto* literal = std::get_if<syntax::Literal>(&argument->form);
        if (!literal)
            throw Error(Where(m_text, argument->at) + "过程的参数只能是常量");
        // No column is there to settle the literal's type, so the argument keeps the type it was
        // written in.
        compiled.arguments.push_back(Literal(*literal).pending->value);
    }
    return compiled;
}

Pending Binder::Constant(const syntax::Expression& expression) const
{
    if (const auto* literal = std::get_if<syntax::Literal>(&expression.form))
        return *Literal(*literal).pending;
    // Only the bare call passes; one with arguments, a star or DISTINCT falls through to the error
    // at the end.
    if (const auto* function = std::get_if<syntax::Function>(&expression.form);
        function && function->arguments.empty() && !function->star && !function->distinct) {
        if (SameText(function->name.text, "getdate"))
            return {.kind = Pending::Kind::Moment, .value = m_context.now};
        if (SameText(function->name.text, "newid"))
            return {.kind = Pending::Kind::Text, .value = NewGuid()};
    }
    throw Error(Where(m_text, expression.at) + "VALUES 中只能写常量、getDate() 或 newid()");
}

const TableSpec& Binder::FindTable(const syntax::Name& name) const
{
    const TableSpec* table = m_context.schema.Find(name.text);
    if (!table)
        throw Error(QString("表 %1 不存在").arg(name.text));
    return *table;
}

// Each query passes here on its own, so the limits apply per query: an IF's condition and its
// branches are counted separately, and the literal rows of VALUES are not counted.
Query Binder::Finish(const Fragment& sql, QList<Field> fields, std::vector<int> newGuidColumns) const
{
    if (sql.parameters.size() > size_t(kMaxParameters))
        throw Error(QString("语句中的值太多（最多%1个）").arg(kMaxParameters));
    if (sql.text.size() > kMaxCompiledLength)
        throw Error("语句太复杂");
    return {.sql = sql.text,
            .parameters = sql.parameters,
            .fields = std::move(fields),
            .newGuidColumns = std::move(newGuidColumns)};
}

// The compiled forms hold pointers to the tables found in the context's schema, so those tables
// must outlive the returned statement. The text is needed only until this returns.
Statement Compile(const QString& text, const CompileContext& context)
{
    const syntax::Statement statement = Parse(text);
    return Binder(context, text).CompileStatement(statement);
}

} // namespace pellora::server::sql
