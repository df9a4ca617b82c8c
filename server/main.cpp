// pellora-server: serves the chain's tenants, and gives the operator the commands to set them up and look after them.

#include "server/admin/commands.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace pellora::server::admin;

// Reads the text as UTF-8.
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
    // One variable for every command that takes --data. CLI11 writes to it through a reference
    // while it parses, so the object must outlive the parsing.
    std::string data;

    // The default shown in the help is taken from `data` at this call, so `data` must hold it
    // beforehand.
    void AddTo(CLI::App& command)
    {
        command.add_option("--data", data, "The server's data folder")->capture_default_str();
    }
};

} // namespace

// CLI11 throws out of here only for a mistake in the options below, which every run would show at once.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    QCoreApplication application(argc, argv);
    // Set before the data folder is worked out below: Qt puts the application's name into
    // AppDataLocation, and without this call it would take the name of the executable.
    QCoreApplication::setApplicationName("pellora-server");

    CLI::App app{"The Pellora server: tenants' databases, enrolled installations and the wire they speak."};
    // Exactly one command must be given; the last line of main relies on it.
    app.require_subcommand(1);
    Common common{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()};

    // The options of several commands write to the same variables. That works because one command
    // runs at a time, but a default changed here changes for each command that uses it.
    std::string database, prefix = "pellora_", listen = "127.0.0.1", host = "127.0.0.1", out, update, tenant, name,
                          roleName, program, function;
    std::vector<std::string> tenants, files;
    bool sample = false, isAdmin = false;
    // Shared by serve and enrol, so an installation enrolled without --port expects the port that
    // serve takes without one.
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
    // Both "--tenant a,b" and "--tenant a --tenant b" name two tenants.
    enrol.add_option("--tenant", tenants, "The tenants it may use")->delimiter(',');
    enrol.add_option("--host", host, "The server's address as the installation reaches it")->capture_default_str();
    enrol.add_option("--port", port, "The server's port")->capture_default_str();
    auto* outOption = enrol.add_option("--out", out, "The installation file to write");
    auto* updateOption =
        enrol.add_option("--update", update, "An installation file to point at this host and port, as enrolled");
    // Giving both is an error while parsing. Giving neither is not, and Enrol then gets two empty
    // paths.
    outOption->excludes(updateOption);

    CLI::App& publish = *app.add_subcommand("publish", "Signs program files and offers them to the installations");
    common.AddTo(publish);
    // Each path is checked during parsing, so one missing file stops the command before Publish is
    // called.
    publish.add_option("files", files, "The files")->required()->check(CLI::ExistingFile);

    // Filled in two steps: the callback of the command that was given sets subject and action
    // during parsing, and the branch after it copies in the rest.
    SecurityOptions security;
    // "user" and "role" take the same words, each of a user or a role.
    const auto securityCommands = [&](const char* word, const char* about, SecurityOptions::Subject subject,
                                      const char* whose) -> CLI::App& {
        CLI::App& group = *app.add_subcommand(word, about);
        // A bare "user" or "role" is an error, so one of the callbacks has set the action by the
        // time Security runs.
        group.require_subcommand(1);
        const auto command = [&, subject](const char* verb, const std::string& text,
                                          SecurityOptions::Action action) -> CLI::App& {
            CLI::App& sub = *group.add_subcommand(verb, text);
            common.AddTo(sub);
            sub.add_option("--tenant", tenant, "The tenant")->required();
            // The callback runs in app.parse, long after this lambda has returned, so it holds
            // subject and action by value. It may refer to `security`, which lives until main
            // ends.
            sub.callback([&security, subject, action] {
                security.subject = subject;
                security.action = action;
            });
            return sub;
        };
        command("add", std::string("Adds a ") + whose, SecurityOptions::Action::Add)
            .add_option("name", name)
            ->required();
        command("list", std::string("Lists the ") + whose + "s", SecurityOptions::Action::List);
        for (const auto& [verb, text, action] :
             {std::tuple{"grant", "Grants the %1 a program or function", SecurityOptions::Action::Grant},
              std::tuple{"revoke", "Takes a right back from the %1", SecurityOptions::Action::Revoke}}) {
            // The %1 becomes the subject's word, as in "Grants the user a program or function".
            CLI::App& sub = command(verb, QString(text).arg(whose).toStdString(), action);
            sub.add_option("name", name)->required();
            sub.add_option("program", program)->required();
            sub.add_option("function", function, "A function code such as F03; none for the program itself");
        }
        // Returned so that the user group can be given what roles do not have.
        return group;
    };
    CLI::App& user = securityCommands("user", "Adds and lists a tenant's users, sets passwords and rights",
                                      SecurityOptions::Subject::User, "user");
    // Finds the command that securityCommands has just made by its name; CLI11 throws if there is
    // no "add".
    CLI::App* userAdd = user.get_subcommand("add");
    userAdd->description("Adds a user; the password comes from PELLORA_PASSWORD, or is made and shown once");
    // This flag and the role belong to "user add" alone. For the other commands they keep false
    // and empty, and are passed on like that.
    userAdd->add_flag("--admin", isAdmin, "An administrator, who may use every program");
    userAdd->add_option("--role", roleName, "The role the user has");
    CLI::App& password = *user.add_subcommand("password", "Sets a user's password, as a new user gets one");
    common.AddTo(password);
    password.add_option("--tenant", tenant, "The tenant")->required();
    password.add_option("name", name)->required();
    // This command is made without the helper above, which is local to securityCommands, so it has
    // to set subject and action itself.
    password.callback([&security] {
        security.subject = SecurityOptions::Subject::User;
        security.action = SecurityOptions::Action::Password;
    });
    CLI::App& role = securityCommands("role", "Adds and lists a tenant's roles and grants them rights",
                                      SecurityOptions::Subject::Role, "role");

    CLI::App& verify = *app.add_subcommand("verify", "Recomputes the books from the bills and names what disagrees");
    common.AddTo(verify);
    // Left out, the name stays empty, which Verify takes as all tenants.
    verify.add_option("--tenant", tenant, "One tenant; all of them without it");

    CLI::App& sql = *app.add_subcommand("sql", "Reads statements, one a line, and answers each with a JSON line");
    common.AddTo(sql);
    sql.add_option("--tenant", tenant, "The tenant")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here as well. CLI11 prints the help or the mistake and gives
        // the exit code, which is 0 for help.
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
    // Both groups end in the same call; `security` already says which of them was given and what
    // to do.
    if (user.parsed() || role.parsed()) {
        security.data = data;
        security.tenant = Q(tenant);
        security.name = Q(name);
        security.admin = isAdmin;
        security.role = Q(roleName);
        security.program = Q(program);
        security.function = Q(function);
        return Security(security);
    }
    if (verify.parsed())
        return Verify({.data = data, .tenant = Q(tenant)});
    // Only sql is left here, since one command is required and the others have returned. A new
    // command needs its own branch above, or it would run as sql.
    return Sql({.data = data, .tenant = Q(tenant)});
}
