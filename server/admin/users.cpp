/*
 * Adds and lists a tenant's users and roles, sets passwords, and grants or takes back rights. The
 * entry point opens the tenant, picks the tables and columns that fit a user or a role, and then
 * runs one action. Names become keys first, and an unknown one throws before anything is written.
 * Reads go straight to the database, while changes go through the writer inside a transaction.
 * What the operator is told comes after the commit.
 */
#include "server/admin/commands.h"
#include "server/admin/common.h"

namespace pellora::server::admin {
namespace {

/// A tenant's users, roles and rights, which clients only read: the operator keeps them here.
class Rights {
public:
    // Each member is built from those before it: the tenant's id is resolved in the store, the
    // database opened by that id, and the writer set on that database.
    Rights(const QString& data, const QString& tenant)
        : m_store(OpenStore(ServerFolder(data))), m_tenant(ExistingTenant(*m_store, tenant)),
          m_database(m_store->Open(m_tenant)),
          m_writer(*m_database, m_store->GetSchema(), m_tenant, Writer::Author::Server)
    {
    }

    Database& Db() { return *m_database; }
    Writer& Write() { return m_writer; }
    const TableSpec& Table(const char* name) { return m_writer.TableNamed(QString::fromLatin1(name)); }

    /// The key of the row whose `field` is `value`, without regard to case. Throws Error naming `what`.
    Value KeyOf(const char* table, const char* field, const QString& value, const QString& what)
    {
        const TableSpec& spec = Table(table);
        // Table and column names are put into the text because parameters can stand for values
        // alone; they come from constants in this code, while the operator's value is bound. The
        // type is written pellora::Table since the method Table() hides it inside this class.
        const pellora::Table found = m_database->Query(
            QString("select %1 from %2 where %3 = ?").arg(spec.Key().name, spec.name, QString::fromLatin1(field)),
            {value}, {{spec.Key().name}});
        if (found.RowCount() == 0)
            throw Error("没有" + what + " " + value);
        return found.At(0, 0);
    }

    /// Grants the program, or one of its functions, unless that very right is there already.
    void Grant(const char* table, const char* owner, const Value& key, const QString& program, const QString& function)
    {
        // The look and the insert share one transaction. A row for the whole program does not
        // count as the right to one function: with P1 there, granting P1 F1 still adds a row, and
        // granting it again adds none.
        Transaction transaction(*m_database);
        if (Matching(table, owner, key, program, function, Match::Exactly).RowCount() == 0)
            m_writer.Insert(Table(table), {{owner, key}, {"programName", program}, {"functionName", function}});
        transaction.Commit();
    }

    /// Takes back the program with all its functions, or one of its functions.
    int Revoke(const char* table, const char* owner, const Value& key, const QString& program, const QString& function)
    {
        // The keys are collected before the first delete. No transaction is opened here, so the
        // caller must hold one for the rows to go together; no match gives 0.
        const pellora::Table rows = Matching(table, owner, key, program, function, Match::Within);
        for (int row = 0; row < rows.RowCount(); ++row)
            (void)m_writer.Delete(Table(table), rows.At(row, 0));
        return rows.RowCount();
    }

private:
    /// Within: a program's rights are all its rows; exactly: only the row of the program itself, or of the function.
    enum class Match { Within, Exactly };

    // Returns the keys of the matching rights. With rows P1 and P1 F1, asking for P1 without a
    // function finds both rows Within and just the first Exactly; asking for P1 F1 finds the
    // second in either mode.
    pellora::Table Matching(const char* table, const char* owner, const Value& key, const QString& program,
                            const QString& function, Match match)
    {
        const TableSpec& spec = Table(table);
        QString sql =
            QString("select %1 from %2 where %3 = ? and programName = ?").arg(spec.Key().name, spec.name, owner);
        // The values stand in the order of the question marks, so a condition added to the text
        // must add its value at the same time.
        std::vector<Value> parameters{key, program};
        if (!function.isEmpty()) {
            sql += " and functionName = ?";
            parameters.push_back(function);
        } else if (match == Match::Exactly) {
            // A right to the program itself may be stored with null or with an empty text, and
            // both count.
            sql += " and (functionName is null or functionName = '')";
        }
        return m_database->Query(sql, parameters, {{spec.Key().name}});
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the writer goes before its database, and the database before the store.
    std::unique_ptr<TenantStore> m_store;
    QString m_tenant;
    std::unique_ptr<Database> m_database;
    Writer m_writer;
};

// Program P1 with function F1 reads "P1 F1"; without a function, just "P1".
QString Right(const QString& program, const QString& function)
{
    return function.isEmpty() ? program : program + " " + function;
}

/// Where the rights of a user or of a role are kept, and how the operator names them.
struct Subject {
    const char* table;
    const char* nameColumn;
    // The table that holds the rights, one row for each.
    const char* rights;
    // The column of the rights table that holds the user's or role's key.
    const char* owner;
    QString word;
};

// The values are matched to the fields by position, so their order must follow the struct's.
Subject SubjectOf(SecurityOptions::Subject subject)
{
    if (subject == SecurityOptions::Subject::User)
        return {"TscUsers", "userName", "TscUserPermissions", "userID", "用户"};
    return {"TscRoles", "roleName", "TscRolePermissions", "roleID", "角色"};
}

void Add(Rights& rights, const SecurityOptions& options)
{
    // A new user and its place in a role are one write: an unknown role throws in KeyOf() and the
    // commit is never reached.
    Transaction transaction(rights.Db());
    if (options.subject == SecurityOptions::Subject::Role) {
        rights.Write().Insert(rights.Table("TscRoles"), {{"roleName", options.name}});
    } else {
        const NewPassword password("用户 " + options.name);
        // The first value that Insert() gives back serves as the new user's key in the role's row.
        const std::vector<Value> user = rights.Write().Insert(
            rights.Table("TscUsers"),
            {{"userName", options.name}, {"password", password.Text()}, {"isAdmin", options.admin}});
        if (!options.role.isEmpty())
            rights.Write().Insert(
                rights.Table("TscRoleUsers"),
                {{"roleID", rights.KeyOf("TscRoles", "roleName", options.role, "角色")}, {"userID", user.front()}});
        transaction.Commit();
        // After the commit, so that a password is shown just for a user who exists.
        password.Announce();
        return;
    }
    transaction.Commit();
}

void List(Rights& rights, SecurityOptions::Subject subject)
{
    if (subject == SecurityOptions::Subject::User) {
        // The left joins keep users without a role. A user with two roles takes two lines.
        const Table users = rights.Db().Query(
            "select u.userName, u.isAdmin, r.roleName from TscUsers u left join TscRoleUsers ru on ru.userID = "
            "u.userID left join TscRoles r on r.roleID = ru.roleID order by u.userName, r.roleName",
            {}, {{"userName"}, {"isAdmin", FieldType::Boolean}, {"roleName"}});
        for (int row = 0; row < users.RowCount(); ++row)
            Say(users.At(row, 0).Text() + (users.At(row, 1).Bool() ? "  管理员" : "") +
                (users.At(row, 2).IsNull() ? "" : "  " + users.At(row, 2).Text()));
        return;
    }
    // A role takes a line for each right, so three rights give three lines; one without rights
    // still has one.
    const Table roles = rights.Db().Query(
        "select r.roleName, p.programName, p.functionName from TscRoles r left join TscRolePermissions p on "
        "p.roleID = r.roleID order by r.roleName, p.programName, p.functionName",
        {}, {{"roleName"}, {"programName"}, {"functionName"}});
    for (int row = 0; row < roles.RowCount(); ++row)
        Say(roles.At(row, 0).Text() + "  " + Right(roles.At(row, 1).Text(), roles.At(row, 2).Text()));
}

} // namespace

int Security(const SecurityOptions& options)
{
    return RunCommand([&] {
        Rights rights(options.data, options.tenant);
        const Subject subject = SubjectOf(options.subject);
        switch (options.action) {
        case SecurityOptions::Action::Add:
            Add(rights, options);
            Say("已经添加" + subject.word + " " + options.name);
            break;
        case SecurityOptions::Action::List:
            List(rights, options.subject);
            break;
        case SecurityOptions::Action::Password: {
            // The name is looked up before a password is made, so an unknown user ends the command
            // with nothing generated.
            const Value user = rights.KeyOf("TscUsers", "userName", options.name, "用户");
            const NewPassword password("用户 " + options.name);
            Transaction transaction(rights.Db());
            (void)rights.Write().Update(rights.Table("TscUsers"), user, {{"password", password.Text()}});
            transaction.Commit();
            password.Announce();
            Say("已经改了用户 " + options.name + " 的密码");
            break;
        }
        case SecurityOptions::Action::Grant:
            // Grant() brings its own transaction, unlike Revoke(). The message below is the same
            // whether the right was new or there already.
            rights.Grant(subject.rights, subject.owner,
                         rights.KeyOf(subject.table, subject.nameColumn, options.name, subject.word), options.program,
                         options.function);
            Say(subject.word + " " + options.name + " 可以使用 " + Right(options.program, options.function));
            break;
        case SecurityOptions::Action::Revoke: {
            const Value key = rights.KeyOf(subject.table, subject.nameColumn, options.name, subject.word);
            Transaction transaction(rights.Db());
            // Counts rows: taking back P1 when P1, P1 F1 and P1 F2 are there gives 3. With nothing
            // to take back it is 0, which is reported and is no failure.
            const int taken = rights.Revoke(subject.rights, subject.owner, key, options.program, options.function);
            transaction.Commit();
            Say(QString("收回了%1 %2 的 %3 项权限").arg(subject.word, options.name).arg(taken));
            break;
        }
        }
    });
}

} // namespace pellora::server::admin
