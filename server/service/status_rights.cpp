#include "server/service/status_rights.h"

#include "platform/text/collation.h"
#include "server/books/bill.h"
#include "server/store/ddl.h"
#include "server/store/tables/alert_kinds.h"

namespace pellora::server {
namespace {

/// The function that a status step needs, and how a refusal names the step; none for a step that the books refuse
/// whoever asks.
std::optional<std::pair<QString, QString>> StepFunction(const books::BillKind& kind, const QString& from,
                                                        const QString& to)
{
    if (from == u"U" && to == u"C")
        return std::pair<QString, QString>{"F07", "审核"};
    if (from == u"C" && to == u"U")
        return std::pair<QString, QString>{"F08", "反审核"};
    if ((from == u"R" || (from == u"C" && kind.closesAudited)) && to == u"M")
        return std::pair<QString, QString>{"F12", "结案"};
    return std::nullopt;
}

bool Found(Database& database, const QString& sql, const std::vector<Value>& parameters)
{
    return database.Query(sql, parameters, {{.name = "found", .type = FieldType::Integer}}).RowCount() > 0;
}

/// A user's alert settings are the user's own: a client writes only rows of its login user, before the change and
/// after it. An administrator is no exception, since each user sets their own.
void CheckOwnSettings(const TableSpec& table, const RowChange& change, const std::optional<Value>& user)
{
    if (!tables::AlertKindOf(table.name))
        return;
    if (!user || user->IsNull())
        throw Error("请先登录，再修改报警设置");
    const int column = table.FindColumn(u"UserID");
    for (const std::vector<Value>* row : {&change.before, &change.after})
        if (!row->empty() && (*row)[column].Text() != user->Text())
            throw Error("只能修改自己的报警设置");
}

} // namespace

bool Granted(Database& database, const Value& user, const QString& program, const QString& function)
{
    const Table users = database.Query(QString("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QuoteName(u"isAdmin"), QuoteName(u"TscUsers"), QuoteName(u"userID")),
                                       {user}, {{.name = "isAdmin", .type = FieldType::Boolean}});
    if (users.RowCount() == 0)
        return false;
    if (users.At(0, 0).Bool())
        return true;
    // Codes are compared as the client compares them: trimmed, without regard to case.
    const QString sameProgram = QString("UPPER(TRIM(p.%1)) = ? AND UPPER(TRIM(p.%2)) = ?")
                                    .arg(QuoteName(u"programName"), QuoteName(u"functionName"));
    const std::vector<Value> parameters{user, program.toUpper(), function.toUpper()};
    return Found(database,
                 QString("SELECT 1 FROM %1 p WHERE p.%2 = ? AND %3 LIMIT 1")
                     .arg(QuoteName(u"TscUserPermissions"), QuoteName(u"userID"), sameProgram),
                 parameters) ||
           Found(database,
                 QString("SELECT 1 FROM %1 p JOIN %2 r ON r.%3 = p.%3 WHERE r.%4 = ? AND %5 LIMIT 1")
                     .arg(QuoteName(u"TscRolePermissions"), QuoteName(u"TscRoleUsers"), QuoteName(u"roleID"),
                          QuoteName(u"userID"), sameProgram),
                 parameters);
}

void StatusRights::RowWritten(Writer& writer, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    // The log's entry is written at every login, even when the login time reads as it did.
    if (SameText(table.name, u"TscLog") && change.kind == RowChange::Kind::Insert) {
        const Table users =
            writer.GetDatabase().Query(QString("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QuoteName(u"userID"), QuoteName(u"TscUsers"), QuoteName(u"userName")),
                                       {change.after[table.FindColumn(u"userName")]}, {{.name = "userID"}});
        // A name that is no user's is a user who may do nothing.
        m_recorded = users.RowCount() > 0 ? users.At(0, 0) : Value();
        return;
    }
    CheckOwnSettings(table, change, User());
    if (change.kind != RowChange::Kind::Update)
        return;
    if (SameText(table.name, u"TscUsers")) {
        const int succeeded = table.FindColumn(u"lastSucceded");
        if (change.after[succeeded] != change.before[succeeded] && !change.after[succeeded].IsNull())
            m_recorded = change.after[0];
        return;
    }
    const books::BillKind* kind = books::KindOfHeader(table.name);
    if (!kind)
        return;
    const books::BillHeader before = books::ReadHeader(*kind, table, change.before);
    const books::BillHeader after = books::ReadHeader(*kind, table, change.after);
    const auto step = StepFunction(*kind, before.status, after.status);
    const std::optional<Value>& user = User();
    if (!step || !user)
        return;
    if (!Granted(writer.GetDatabase(), *user, kind->program, step->first))
        throw Error(QString("你没有执行此项操作的权限：不能%1单据%2").arg(step->second, before.Named()));
}

void StatusRights::Committed()
{
    if (m_recorded)
        m_user = std::move(m_recorded);
    m_recorded.reset();
}

} // namespace pellora::server
