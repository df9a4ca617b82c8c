// A client's statement as the server takes it: compiled against the tenant's schema for both databases, and what
// compiles run on an empty SQLite tenant. The compiler refuses with Error or gives SQL that the database accepts.

#include "fuzz/fuzz_input.h"
#include "server/sql/compiler.h"
#include "server/store/ddl.h"
#include "server/store/sql_database.h"
#include "server/store/tables/tables.h"

namespace pellora::fuzz {
namespace {

using namespace server;

// One tenant serves the whole run. Its members are built in the order they are declared, so the
// schema and the database both exist when the constructor's body creates a table for each spec.
struct Tenant {
    Tenant()
    {
        for (const TableSpec& table : schema.Tables())
            CreateTable(database, table);
    }

    Application application;
    Schema schema = tables::TenantSchema();
    SqliteDatabase database{":memory:"};
};

Tenant& TheTenant()
{
    // Built on the first call and kept for later inputs. Check hands the database a statement's
    // queries, but not its inserted rows, updates or deletions, so one input leaves no rows behind
    // for the next.
    static Tenant tenant;
    return tenant;
}

void CheckQuery(const sql::Query& query)
{
    Require(!query.sql.isEmpty() && query.sql.size() <= sql::kMaxCompiledLength, "a query is within its length");
    Require(query.parameters.size() <= size_t(sql::kMaxParameters), "a query has no more values than allowed");
}

void Run(const sql::Query& query)
{
    try {
        TheTenant().database.Query(query.sql, query.parameters, query.fields);
    } catch (const StoreError& error) {
        // The SQL is printed first, since the requirement's own text does not tell which query was
        // turned down.
        std::fprintf(stderr, "%s\n%s\n", error.what(), qPrintable(query.sql));
        Require(false, "the database takes what the compiler gives");
    }
}

/// Checks the statement's queries, and runs them when `run`.
void Check(const sql::Statement& statement, bool run)
{
    const auto check = [&](const sql::Query& query) {
        CheckQuery(query);
        if (run)
            Run(query);
    };
    if (const auto* query = std::get_if<sql::Query>(&statement.form)) {
        check(*query);
    } else if (const auto* insert = std::get_if<sql::Insert>(&statement.form)) {
        Require(insert->table != nullptr, "an insert names its table");
        for (const std::vector<Value>& row : insert->rows)
            Require(row.size() == insert->columns.size(), "an inserted row has a value for each column");
        if (insert->select)
            check(*insert->select);
    } else if (const auto* update = std::get_if<sql::Update>(&statement.form)) {
        Require(update->table != nullptr, "an update names its table");
        // An update is tried only through the query for its rows, and a delete through the one for
        // its keys; neither change is carried out.
        check(update->rows);
    } else if (const auto* erase = std::get_if<sql::Delete>(&statement.form)) {
        Require(erase->table != nullptr, "a delete names its table");
        check(erase->keys);
    } else if (const auto* branch = std::get_if<sql::IfExists>(&statement.form)) {
        check(branch->condition);
        Require(branch->then != nullptr, "a branch has its statement");
        // Both branches are checked, whatever the condition would yield on the empty tables.
        Check(*branch->then, run);
        if (branch->otherwise)
            Check(*branch->otherwise, run);
    }
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    // Made outside the try below, so that a failure to create the tables is not mistaken for a
    // refused statement.
    Tenant& tenant = TheTenant();
    const QString text = QString::fromUtf8(Bytes(data, size));
    // A fixed time, so that an input compiles the same way on each run.
    const Timestamp now(QDate(2024, 5, 8), QTime(12, 0));
    bool compiled[2] = {};
    for (const server::Dialect dialect : {server::Dialect::Sqlite, server::Dialect::Postgres}) {
        try {
            const server::sql::Statement statement =
                server::sql::Compile(text, {.schema = tenant.schema, .dialect = dialect, .now = now});
            Check(statement, dialect == server::Dialect::Sqlite);
            // Reached only when Compile and Check have both returned. The dialect's number is the
            // index, so the two dialects must be 0 and 1.
            compiled[int(dialect)] = true;
        } catch (const Error&) {
            // Refused, with its reason.
        }
    }
    Require(compiled[0] == compiled[1], "a statement compiles for both databases or for neither");
    return 0;
}
