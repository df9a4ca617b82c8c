/*
 * Compiles a client's statement into one of several forms and runs it by that form. Queries go
 * straight to the database; inserts, updates and deletes go through the writer a row at a time,
 * after a query has found the rows where one is needed. No transaction is opened here, so a caller
 * asks Writes before Run and opens one itself.
 */
#include "server/service/statements.h"

#include "platform/values/guid.h"

namespace pellora::server {
namespace {

// `columns` holds indexes into the table's columns, and `values` runs parallel to it from `first`
// on. With columns {2, 5} and first 1, column 2 gets values[1] and column 5 gets values[2], so
// `values` needs at least first plus columns.size() entries.
ColumnValues Named(const TableSpec& table, const std::vector<int>& columns, const std::vector<Value>& values,
                   size_t first = 0)
{
    ColumnValues named;
    named.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        named.push_back({table.columns[columns[i]].name, values[first + i]});
    return named;
}

} // namespace

sql::Statement StatementRunner::Compile(const QString& statement)
{
    // Built anew for each call, so the time it carries is that of this compile, not of a later
    // run.
    const sql::CompileContext context{m_schema, m_writer.GetDatabase().GetDialect(), Timestamp::Now()};
    return m_compiled.Compile(statement, context);
}

bool StatementRunner::Writes(const sql::Statement& statement) const
{
    if (const auto* call = std::get_if<sql::Call>(&statement.form))
        return m_procedures.Writes(call->procedure);
    // An IfExists counts as a write whatever its branches hold, because the branch is not chosen
    // until it runs.
    return !std::holds_alternative<sql::Query>(statement.form);
}

Table StatementRunner::Run(const sql::Statement& statement)
{
    struct Visitor {
        StatementRunner& runner;

        Table operator()(const sql::Query& query) const { return runner.Select(query); }
        Table operator()(const sql::Insert& insert) const { return runner.Write(insert), Table(); }
        Table operator()(const sql::Update& update) const { return runner.Write(update), Table(); }
        Table operator()(const sql::Delete& remove) const { return runner.Write(remove), Table(); }
        Table operator()(const sql::IfExists& choice) const
        {
            // The condition holds when its query finds at least one row. The branch not taken may
            // be missing or not; a chosen one that is missing answers with an empty table.
            const sql::Statement* chosen =
                runner.Select(choice.condition).RowCount() > 0 ? choice.then.get() : choice.otherwise.get();
            return chosen ? runner.Run(*chosen) : Table();
        }
        Table operator()(const sql::Call& call) const
        {
            ProcedureCall procedureCall{runner.m_writer, runner.m_tenants, call.arguments};
            // Read at the time of the call, so a login recorded earlier in the same transaction
            // already counts.
            if (runner.m_rights)
                procedureCall.user = runner.m_rights->User();
            return runner.m_procedures.Run(call.procedure, procedureCall);
        }
    };
    return std::visit(Visitor{*this}, statement.form);
}

Table StatementRunner::Select(const sql::Query& query)
{
    Table rows = m_writer.GetDatabase().Query(query.sql, query.parameters, query.fields);
    // Filled in after the rows are back, so that each row gets a GUID of its own: three rows with
    // one such column take three.
    for (const int column : query.newGuidColumns)
        for (int row = 0; row < rows.RowCount(); ++row)
            rows.Set(row, column, NewGuid());
    return rows;
}

void StatementRunner::Write(const sql::Insert& insert)
{
    const TableSpec& table = *insert.table;
    if (!insert.select) {
        for (const std::vector<Value>& row : insert.rows)
            m_writer.Insert(table, Named(table, insert.columns, row));
        return;
    }
    // All rows are read before the first insert, so a table can be copied into itself without
    // meeting its own new rows.
    const Table rows = Select(*insert.select);
    for (int row = 0; row < rows.RowCount(); ++row)
        m_writer.Insert(table, Named(table, insert.columns, rows.RowValues(row)));
}

void StatementRunner::Write(const sql::Update& update)
{
    const TableSpec& table = *update.table;
    const Table rows = Select(update.rows);
    for (int row = 0; row < rows.RowCount(); ++row) {
        // The first value is the row's key and the rest are the new values in the order of
        // update.columns, hence the offset of 1 below.
        const std::vector<Value> values = rows.RowValues(row);
        // The rows were found in this transaction, so each is still there.
        (void)m_writer.Update(table, values.front(), Named(table, update.columns, values, 1));
    }
}

void StatementRunner::Write(const sql::Delete& remove)
{
    const Table keys = Select(remove.keys);
    for (int row = 0; row < keys.RowCount(); ++row)
        // A row may already have gone with its master, deleted just before.
        (void)m_writer.Delete(*remove.table, keys.At(row, 0));
}

} // namespace pellora::server
