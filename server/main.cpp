// pellora-server: serves the chain's tenants, and gives the operator the commands to set them up and look after them.

#include "server/admin/commands.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace pellora::server::admin;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList List(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list << Q(item);
    return list;
}

/// The options every command shares.
struct Common {
    std::string data;

    void AddTo(CLI::App& command)
    {
        command.add_option("--data", data, "The server's data folder")->capture_default_str();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("pellora-server");

    CLI::App app{"The Pellora server: tenants' databases, enrolled installations and the wire they speak."};
    app.require_subcommand(1);
    Common common{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()};

    std::string database, prefix = "pellora_", listen = "127.0.0.1", host = "127.0.0.1", out, update, tenant, name,
                          role, program, function;
    std::vector<std::string> tenants, files;
    bool sample = false, isAdmin = false;
    quint16 port = 188;

    CLI::App& init = *app.add_subcommand("init", "Creates the data folder and the operator's tenant \"Zero\"");
    common.AddTo(init);
    init.add_option("--database", database, "A PostgreSQL URL; SQLite files in the data folder without it");
    init.add_option("--prefix", prefix, "What begins the names of the tenants' databases on PostgreSQL")
        ->capture_default_str();
    init.add_flag("--sample", sample, "Adds a small garment and shoe chain to try the client with");

    CLI::App& serve = *app.add_subcommand("serve", "Serves enrolled installations until stopped");
    common.AddTo(serve);
    serve.add_option("--listen", listen, "The address to listen on")->capture_default_str();
    serve.add_option("--port", port, "The port to listen on")->capture_default_str();

    CLI::App& enrol = *app.add_subcommand("enrol", "Enrols an installation and writes its Installation.ini");
    common.AddTo(enrol);
    enrol.add_option("--tenant", tenants, "The tenants it may use")->delimiter(',');
    enrol.add_option("--host", host, "The server's address as the installation reaches it")->capture_default_str();
    enrol.add_option("--port", port, "The server's port")->capture_default_str();
    auto* outOption = enrol.add_option("--out", out, "The installation file to write");
    auto* updateOption =
        enrol.add_option("--update", update, "An installation file to point at this host and port, as enrolled");
    outOption->excludes(updateOption);

    CLI::App& publish = *app.add_subcommand("publish", "Signs program files and offers them to the installations");
    common.AddTo(publish);
    publish.add_option("files", files, "The files")->required()->check(CLI::ExistingFile);

    UserOptions userOptions;
    CLI::App& user = *app.add_subcommand("user", "Adds and lists a tenant's users, sets passwords and rights");
    user.require_subcommand(1);
    const auto userCommand = [&](const char* word, const char* about, UserOptions::Action action) -> CLI::App& {
        CLI::App& command = *user.add_subcommand(word, about);
        common.AddTo(command);
        command.add_option("--tenant", tenant, "The tenant")->required();
        command.callback([&userOptions, action] { userOptions.action = action; });
        return command;
    };
    CLI::App& userAdd = userCommand("add", "Adds a user; the password comes from PELLORA_PASSWORD or is asked",
                                    UserOptions::Action::Add);
    userAdd.add_option("name", name)->required();
    userAdd.add_flag("--admin", isAdmin, "An administrator, who may use every program");
    userAdd.add_option("--role", role, "The role the user has");
    userCommand("list", "Lists the users", UserOptions::Action::List);
    userCommand("password", "Sets a user's password", UserOptions::Action::Password)
        .add_option("name", name)
        ->required();
    for (const auto& [word, action] :
         {std::pair{"grant", UserOptions::Action::Grant}, std::pair{"revoke", UserOptions::Action::Revoke}}) {
        CLI::App& command = userCommand(word,
                                        word == std::string("grant") ? "Grants a user a program or function"
                                                                     : "Takes a right back from a user",
                                        action);
        command.add_option("name", name)->required();
        command.add_option("program", program)->required();
        command.add_option("function", function, "A function code such as F03; none for the program itself");
    }

    RoleOptions roleOptions;
    CLI::App& roleApp = *app.add_subcommand("role", "Adds and lists a tenant's roles and grants them rights");
    roleApp.require_subcommand(1);
    const auto roleCommand = [&](const char* word, const char* about, RoleOptions::Action action) -> CLI::App& {
        CLI::App& command = *roleApp.add_subcommand(word, about);
        common.AddTo(command);
        command.add_option("--tenant", tenant, "The tenant")->required();
        command.callback([&roleOptions, action] { roleOptions.action = action; });
        return command;
    };
    roleCommand("add", "Adds a role", RoleOptions::Action::Add).add_option("name", name)->required();
    roleCommand("list", "Lists the roles", RoleOptions::Action::List);
    for (const auto& [word, action] :
         {std::pair{"grant", RoleOptions::Action::Grant}, std::pair{"revoke", RoleOptions::Action::Revoke}}) {
        CLI::App& command = roleCommand(word,
                                        word == std::string("grant") ? "Grants a role a program or function"
                                                                     : "Takes a right back from a role",
                                        action);
        command.add_option("name", name)->required();
        command.add_option("program", program)->required();
        command.add_option("function", function, "A function code such as F03; none for the program itself");
    }

    CLI::App& verify = *app.add_subcommand("verify", "Recomputes the books from the bills and names what disagrees");
    common.AddTo(verify);
    verify.add_option("--tenant", tenant, "One tenant; all of them without it");

    CLI::App& sql = *app.add_subcommand("sql", "Reads statements, one a line, and answers each with a JSON line");
    common.AddTo(sql);
    sql.add_option("--tenant", tenant, "The tenant")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    const QString data = Q(common.data);
    if (init.parsed())
        return Init({.data = data, .database = Q(database), .prefix = Q(prefix), .sample = sample});
    if (serve.parsed())
        return Serve({.data = data, .listen = Q(listen), .port = port});
    if (enrol.parsed())
        return Enrol({.data = data,
                      .tenants = List(tenants),
                      .host = Q(host),
                      .port = port,
                      .out = Q(out),
                      .update = Q(update)});
    if (publish.parsed())
        return Publish({.data = data, .files = List(files)});
    if (user.parsed()) {
        userOptions.data = data;
        userOptions.tenant = Q(tenant);
        userOptions.name = Q(name);
        userOptions.admin = isAdmin;
        userOptions.role = Q(role);
        userOptions.program = Q(program);
        userOptions.function = Q(function);
        return User(userOptions);
    }
    if (roleApp.parsed()) {
        roleOptions.data = data;
        roleOptions.tenant = Q(tenant);
        roleOptions.name = Q(name);
        roleOptions.program = Q(program);
        roleOptions.function = Q(function);
        return Role(roleOptions);
    }
    if (verify.parsed())
        return Verify({.data = data, .tenant = Q(tenant)});
    return Sql({.data = data, .tenant = Q(tenant)});
}
