// Queries: FROM and its names, the select list, grouping, UNION, ORDER BY and TOP.

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/sql/binder.h"

#include <algorithm>

namespace pellora::server::sql {
namespace {

/// The name that the SQL gives a result column, so that a query in FROM can be read by position.
QString ItemAlias(size_t index)
{
    // The index counts from zero and the name from one, so column 0 is c1. MemberSql writes these
    // names and CompileSource reads them back, so both must go through this function.
    return QString("c%1").arg(index + 1);
}

} // namespace

/// One SELECT of a UNION, before the UNION settles the types of its columns.
struct Binder::Member {
    bool distinct = false;
    std::optional<qint64> top;
    // Kept after the member is compiled, because CompileOrderBy still binds expressions against
    // the first member's sources.
    Scope scope;
    // Stars are already expanded here. The entries run parallel to names: position i in both is
    // the same column.
    std::vector<Typed> items;
    /// What each column is called: its alias, or the column's own name.
    std::vector<QString> names;
    Fragment from;
    Fragment where;
    // The SQL of each GROUP BY expression. Select items and ORDER BY are matched against it by
    // comparing fragments, so it must be built the same way as theirs.
    std::vector<Fragment> groups;
    Fragment having;
    // True also without GROUP BY, when there is a HAVING or an aggregate among the items.
    bool grouped = false;
};

// Compiles every member on its own, then goes through the columns one at a time to settle type,
// folding and size across all members, and only then writes SQL. With columns given, the target
// table dictates the types; wanted is merely a preference.
CompiledSelect Binder::CompileSelect(const syntax::Select& select, const Scope* outer, Role role,
                                     std::optional<Type> wanted, const std::vector<Typed>* columns)
{
    std::vector<Member> members;
    for (const syntax::QuerySpec& spec : select.members)
        members.push_back(CompileMember(spec, outer));
    // Counted after stars are expanded, so SELECT * over a table of three columns matches a member
    // that lists three expressions.
    const size_t width = members.front().items.size();
    if (std::ranges::any_of(members, [&](const Member& member) { return member.items.size() != width; }))
        throw Error("UNION 的各个 SELECT 的列数不一致");
    if (columns && columns->size() != width)
        throw Error(QString("要写入 %1 列，而 SELECT 给出 %2 列").arg(columns->size()).arg(width));
    const bool union_ = members.size() > 1;

    CompiledSelect compiled;
    for (size_t i = 0; i < width; ++i) {
        ResultColumn result{.name = members.front().names[i]};
        if (columns) {
            // Rows for a table: each value in its column's type, as an UPDATE's would be.
            for (Member& member : members)
                member.items[i] = Assign(std::move(member.items[i]), (*columns)[i]);
            result.type = (*columns)[i].type;
        } else {
            // A literal takes the type of the first member that is no literal; then all take the widest.
            const auto settled = std::ranges::find_if(members, [&](const Member& m) { return !m.items[i].pending; });
            const Typed reference = settled == members.end()
                                        ? Natural(members.front().items[i])
                                        : Typed{.type = settled->items[i].type, .label = settled->items[i].label};
            Typed widest = reference;
            for (Member& member : members) {
                Typed& item = member.items[i];
                item = Meet(std::move(item), reference);
                // A newGuid item has no say in the widest type, and the conversion below passes it
                // over as well.
                if (!item.newGuid)
                    widest.type = Common(widest, item);
            }
            Type type = widest.type;
            // The caller's type is taken only if it is itself the common type of the two, so it
            // can widen the column but never narrow it.
            if (wanted && *wanted != type && Common(Typed{.type = *wanted}, widest) == *wanted)
                type = *wanted;
            for (Member& member : members)
                if (!member.items[i].newGuid)
                    member.items[i] = Convert(std::move(member.items[i]), type);
            result.type = type;
        }
        // A UNION drops duplicates and sorts by its first member's columns: text ignores case there too.
        for (Member& member : members) {
            // All members must be folded alike, or UNION would compare folded text with unfolded
            // text and keep duplicates. The flag is set so that the text is not folded twice and
            // so that the result column reports it.
            Typed& item = member.items[i];
            if (union_ && item.type == Type::Text && !item.folded && !item.newGuid) {
                item = Natural(std::move(item));
                item.sql = m_backend.Fold(item.sql);
                item.folded = true;
            }
        }
        const Typed& first = members.front().items[i];
        result.folded = first.folded;
        result.emptyIsNull = first.emptyIsNull;
        // A size survives only where the members agree: 20 and 20 give 20, while 20 and 30 give 0.
        result.size = std::ranges::all_of(members, [&](const Member& m) { return m.items[i].size == first.size; })
                          ? first.size
                          : 0;
        const auto newGuid = std::ranges::find_if(members, [&](const Member& m) { return m.items[i].newGuid; });
        if (newGuid != members.end()) {
            // The server fills such a column row by row, which it can do only for the rows that the client gets.
            if (role != Role::Result || union_)
                Operand(newGuid->items[i]);
            compiled.newGuidColumns.push_back(int(i));
        }
        // The enclosing query finds these columns by name, so each needs one and no two may share
        // it. Only earlier columns are compared, as the current one is appended at the end of the
        // loop.
        if (role == Role::Source) {
            if (result.name.isEmpty())
                throw Error(QString("FROM 中的子查询的第 %1 列没有名称，请给它一个别名").arg(i + 1));
            for (size_t j = 0; j < i; ++j)
                if (SameText(compiled.columns[j].name, result.name))
                    throw Error(QString("FROM 中的子查询有两列都叫 %1").arg(result.name));
        }
        compiled.columns.push_back(std::move(result));
    }

    // Must follow the loop above: ORDER BY looks for its expressions among the items by their SQL,
    // which conversion and folding may have changed.
    const Fragment orderBy = CompileOrderBy(select, members);
    // With a single member the LIMIT goes after ORDER BY, so TOP 5 takes the first five rows of
    // the sorted result. MemberSql is therefore told to leave TOP out.
    if (!union_) {
        compiled.sql = MemberSql(members.front(), false) + orderBy;
        if (members.front().top)
            compiled.sql += " LIMIT " + m_backend.Parameter(*members.front().top, Type::Integer);
        return compiled;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        // unionAll[i - 1] belongs to the operator between members i - 1 and i, so there is one
        // flag fewer than there are members.
        if (i > 0)
            compiled.sql += select.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        compiled.sql += MemberSql(members[i], true);
    }
    compiled.sql += orderBy;
    return compiled;
}

// The order of the steps matters: FROM fills the scope that every later clause looks names up in,
// and the groups must be complete before the items and HAVING are checked against them.
Binder::Member Binder::CompileMember(const syntax::QuerySpec& spec, const Scope* outer)
{
    Member member{.distinct = spec.distinct, .top = spec.top};
    member.scope.outer = outer;
    if (!spec.from.empty())
        member.from = CompileFrom(spec.from, member.scope);
    if (spec.where)
        member.where = Condition(*spec.where, Clause{.scope = &member.scope, .name = "WHERE"}).sql;
    for (const syntax::ExpressionPtr& group : spec.groupBy) {
        const Typed typed = Natural(Expr(*group, Clause{.scope = &member.scope, .name = "GROUP BY"}));
        Operand(typed);
        member.groups.push_back(typed.sql);
    }

    const Clause items{.scope = &member.scope, .aggregates = true, .groups = &member.groups};
    for (const syntax::SelectItem& item : spec.items) {
        if (item.kind == syntax::SelectItem::Kind::Value) {
            Typed typed = Expr(*item.value, items);
            if (typed.type == Type::Condition)
                throw Error(QString("%1 是条件，不能作为选择的列").arg(typed.label));
            // An expression without an alias may leave the name empty. CompileSelect objects to
            // that only for a subquery in FROM.
            member.names.push_back(item.alias ? item.alias->text : typed.name);
            member.items.push_back(std::move(typed));
            continue;
        }
        if (member.scope.sources.empty())
            throw Error("没有 FROM 时不能选择 *");
        // A plain * sets this at the first source, so the error below arises only for name.*,
        // where item.source is present.
        bool found = false;
        for (const SourceTable& source : member.scope.sources) {
            // The exposed name is the alias if there is one: after FROM t AS a, a.* finds the
            // table and t.* does not.
            if (item.kind == syntax::SelectItem::Kind::AllOf && !SameText(source.exposed, item.source->text))
                continue;
            found = true;
            for (const SourceColumn& column : source.columns) {
                member.names.push_back(column.name);
                member.items.push_back({.sql = source.alias + "." + column.sql,
                                        .type = column.type,
                                        .folded = column.folded,
                                        .name = column.name,
                                        .label = column.name,
                                        .size = column.size,
                                        .emptyIsNull = column.emptyIsNull,
                                        .loose = column.name});
                // A star of a grouped query stands for columns too: they are checked as the others below.
                if (std::ranges::find(member.groups, member.items.back().sql) != member.groups.end())
                    member.items.back().loose.clear();
            }
        }
        if (!found)
            throw Error(QString("表或别名 %1 不存在").arg(item.source->text));
    }
    if (spec.having)
        member.having =
            Condition(*spec.having,
                      Clause{.scope = &member.scope, .name = "HAVING", .aggregates = true, .groups = &member.groups})
                .sql;

    // SELECT kind, count(*) FROM t has no GROUP BY, yet the aggregate makes it grouped; kind is
    // then still loose and is refused below.
    member.grouped = !spec.groupBy.empty() || spec.having ||
                     std::ranges::any_of(member.items, [](const Typed& item) { return item.aggregate; });
    if (member.grouped)
        for (const Typed& item : member.items)
            if (!item.loose.isEmpty())
                throw Error(QString("列 %1 既不在 GROUP BY 中，也不在聚合函数中").arg(item.loose));
    return member;
}

// Each comma-separated item is compiled in a scope of its own, whose sources then move to the
// member's scope. In FROM a, b JOIN c ON ..., the ON sees b and c, but not a.
Fragment Binder::CompileFrom(const std::vector<syntax::FromItem>& from, Scope& scope)
{
    std::vector<Fragment> items;
    for (const syntax::FromItem& item : from) {
        // ON sees the sources of its own chain of joins, as T-SQL has it, and the queries around.
        Scope chain{.outer = scope.outer};
        // Given the outer scope and not the chain, so a subquery in FROM cannot refer to the
        // tables beside it.
        auto [first, sql] = CompileSource(item.first, scope.outer);
        AddSource(chain, std::move(first));
        for (const syntax::Join& join : item.joins) {
            auto [source, sourceSql] = CompileSource(join.source, scope.outer);
            // Added before ON is compiled, since the condition must see the joined table itself.
            // Tables joined later in the chain are not visible yet.
            AddSource(chain, std::move(source));
            const Typed on = Condition(*join.on, Clause{.scope = &chain, .name = "ON"});
            sql += (join.left ? " LEFT JOIN " : " JOIN ") + sourceSql + " ON " + on.sql;
        }
        // AddSource checks names again here, because the chain could only detect duplicates within
        // itself: FROM t, t gets past both chains and fails at this point.
        for (SourceTable& source : chain.sources)
            AddSource(scope, std::move(source));
        items.push_back(std::move(sql));
    }
    return Joined(items);
}

// Returns the names that other clauses can look up together with the SQL that stands in FROM; the
// same generated alias ties the two together.
std::pair<SourceTable, Fragment> Binder::CompileSource(const syntax::Source& source, const Scope* outer)
{
    if (source.table) {
        SourceTable table =
            TableSource(FindTable(*source.table), source.alias ? source.alias->text : source.table->text);
        // Built before the return, which moves table away and its alias with it.
        Fragment sql = Backend::Name(table.table->name) + " AS " + table.alias;
        return {std::move(table), std::move(sql)};
    }
    // Role::Source makes CompileSelect insist on named, distinct columns. The alias read next
    // without a check is compulsory in the grammar for a subquery.
    const CompiledSelect select = CompileSelect(*source.select, outer, Role::Source);
    SourceTable derived{.exposed = source.alias->text, .alias = NewAlias()};
    for (size_t i = 0; i < select.columns.size(); ++i) {
        const ResultColumn& column = select.columns[i];
        // The client's name and the SQL name part ways here: for (SELECT id, name FROM t) AS d,
        // d.name is looked up as name but read as c2.
        derived.columns.push_back({.name = column.name,
                                   .type = column.type,
                                   .size = column.size,
                                   .folded = column.folded,
                                   .emptyIsNull = column.emptyIsNull,
                                   .sql = ItemAlias(i)});
    }
    Fragment sql = "(" + select.sql + ") AS " + derived.alias;
    return {std::move(derived), std::move(sql)};
}

SourceTable Binder::TableSource(const TableSpec& table, const QString& exposed)
{
    // Keeps a pointer to the table's specification, which must outlive the source.
    SourceTable source{.exposed = exposed, .alias = NewAlias(), .table = &table};
    // The loop must go by reference: the key column is recognised by its address, which a copy
    // would not share.
    for (const ColumnSpec& column : table.columns)
        source.columns.push_back({.name = column.name,
                                  .type = TypeOf(column.type),
                                  .size = column.password ? 0 : column.size,
                                  .folded = column.type == FieldType::Text,
                                  .emptyIsNull = column.guid || &column == &table.Key(),
                                  .sql = Backend::Name(column.name)});
    return source;
}

// Names are compared as exposed, so a table can be joined to itself as long as an alias tells the
// two apart.
void Binder::AddSource(Scope& scope, SourceTable source) const
{
    for (const SourceTable& other : scope.sources)
        if (SameText(other.exposed, source.exposed))
            throw Error(QString("FROM 中的表名或别名 %1 重复").arg(source.exposed));
    scope.sources.push_back(std::move(source));
}

// Turns each order item into a position in the first member's select list where it can, and
// otherwise into an expression, which only a query without UNION may use.
Fragment Binder::CompileOrderBy(const syntax::Select& select, std::vector<Member>& members)
{
    if (select.orderBy.empty())
        return {};
    Member& first = members.front();
    const bool union_ = members.size() > 1;
    std::vector<Fragment> items;
    for (const syntax::OrderItem& order : select.orderBy) {
        const syntax::Expression& value = *order.value;
        // Counts from zero, unlike the number in the SQL: ORDER BY 2 is stored as 1 and written
        // out as 2 again.
        std::optional<size_t> position;
        const auto* literal = std::get_if<syntax::Literal>(&value.form);
        if (literal && literal->kind == syntax::Literal::Kind::Whole) {
            // Stays false for a number too large for 64 bits, which is then refused like 0 or a
            // position past the last column.
            bool fits = false;
            const qint64 number = literal->text.toLongLong(&fits);
            if (!fits || number < 1 || number > qint64(first.items.size()))
                throw Error(QString("ORDER BY 的 %1 不是选择列表中的列的位置").arg(Written(value)));
            // A qualified name such as t.name skips the alias lookup and is bound as an expression
            // below.
            position = size_t(number - 1);
        } else if (const auto* column = std::get_if<syntax::ColumnRef>(&value.form); column && !column->qualifier) {
            // An alias of the select list comes before a column of the same name.
            const auto named =
                std::ranges::find_if(first.names, [&](const QString& n) { return SameText(n, column->column.text); });
            if (named != first.names.end())
                position = size_t(named - first.names.begin());
        }
        Fragment sql;
        if (position) {
            sql = QString::number(*position + 1);
        } else if (union_) {
            throw Error(QString("UNION 的 ORDER BY 只能用选择列表中的列名或位置，%1 不是").arg(Written(value)));
        } else {
            // Aggregates are allowed only if the query is already grouped, because the check for
            // loose items has been made by now and ORDER BY could not turn the query into a
            // grouped one.
            Typed typed = Expr(value, Clause{.scope = &first.scope,
                                             .name = "ORDER BY",
                                             .aggregates = first.grouped,
                                             .groups = &first.groups});
            if (typed.pending)
                throw Error(QString("ORDER BY 中不能用常量 %1").arg(typed.label));
            Operand(typed);
            if (first.grouped && !typed.loose.isEmpty())
                throw Error(QString("列 %1 既不在 GROUP BY 中，也不在聚合函数中").arg(typed.loose));
            // An expression that is also selected is sorted by its position. DISTINCT depends on
            // this, as PostgreSQL sorts distinct rows only by what the select list contains.
            const auto same =
                std::ranges::find_if(first.items, [&](const Typed& item) { return item.sql == typed.sql; });
            if (same != first.items.end())
                sql = QString::number(same - first.items.begin() + 1);
            else if (first.distinct)
                throw Error(QString("有 DISTINCT 时，ORDER BY 的 %1 必须在选择列表中").arg(typed.label));
            else
                sql = typed.type == Type::Text && !typed.folded ? m_backend.Fold(typed.sql) : typed.sql;
        }
        items.push_back(sql + m_backend.Order(order.descending));
    }
    return " ORDER BY " + Joined(items);
}

// Writes one member without ORDER BY. With wrapTop it applies TOP itself; otherwise the caller has
// to add the LIMIT.
Fragment Binder::MemberSql(const Member& member, bool wrapTop)
{
    std::vector<Fragment> items;
    // Columns are always called c1, c2 and so on here; the client's names travel in ResultColumn
    // instead.
    for (size_t i = 0; i < member.items.size(); ++i)
        items.push_back(Natural(member.items[i]).sql + " AS " + ItemAlias(i));
    Fragment sql = Fragment(member.distinct ? "SELECT DISTINCT " : "SELECT ") + Joined(items);
    if (!member.from.IsEmpty())
        sql += " FROM " + member.from;
    if (!member.where.IsEmpty())
        sql += " WHERE " + member.where;
    if (!member.groups.empty()) {
        // By position where the select list has the expression, so that PostgreSQL sees the same expression even
        // when its literals are parameters of their own.
        std::vector<Fragment> groups;
        for (const Fragment& group : member.groups) {
            // SELECT count(*), kind ... GROUP BY kind gives GROUP BY 2. A group that is not
            // selected is written out in full.
            const auto same = std::ranges::find_if(member.items, [&](const Typed& item) { return item.sql == group; });
            groups.push_back(same == member.items.end() ? group
                                                        : Fragment(QString::number(same - member.items.begin() + 1)));
        }
        sql += " GROUP BY " + Joined(groups);
    }
    if (!member.having.IsEmpty())
        sql += " HAVING " + member.having;
    // A bare LIMIT inside a UNION would be a syntax error or cut the whole result, so the member
    // becomes a subquery: TOP 5 limits its own rows to five before the UNION combines them.
    if (wrapTop && member.top)
        sql = "SELECT * FROM (" + sql + " LIMIT " + m_backend.Parameter(*member.top, Type::Integer) + ") AS " +
              NewAlias();
    return sql;
}

} // namespace pellora::server::sql
