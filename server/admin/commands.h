#pragma once

#include <QString>
#include <QStringList>

namespace pellora::server::admin {

// The operator's commands. Each returns the process's exit code, and reports a failure as one clear line.

struct InitOptions {
    QString data;
    /// A PostgreSQL URL; empty for SQLite files in the data folder.
    QString database;
    /// What begins the names of the tenants' databases on PostgreSQL.
    QString prefix = "pellora_";
    bool sample = false;
};
int Init(const InitOptions& options);

struct ServeOptions {
    QString data;
    QString listen = "127.0.0.1";
    quint16 port = 188;
};
int Serve(const ServeOptions& options);

struct EnrolOptions {
    QString data;
    QStringList tenants;
    QString host = "127.0.0.1";
    quint16 port = 188;
    /// The installation file to write.
    QString out;
    /// An installation file to point at another host or port, keeping its client number and secret.
    QString update;
};
int Enrol(const EnrolOptions& options);

struct PublishOptions {
    QString data;
    QStringList files;
};
int Publish(const PublishOptions& options);

/// The users and roles of a tenant, and their rights to programs and functions.
struct SecurityOptions {
    enum class Subject { User, Role };
    enum class Action { Add, List, Password, Grant, Revoke };
    QString data;
    QString tenant;
    Subject subject = Subject::User;
    Action action = Action::List;
    QString name;
    /// A new user's: whether an administrator, and the role.
    bool admin = false;
    QString role;
    /// A right: a program code, and a function code or none for the program itself.
    QString program;
    QString function;
};
int Security(const SecurityOptions& options);

struct VerifyOptions {
    QString data;
    /// Empty for every tenant.
    QString tenant;
};
int Verify(const VerifyOptions& options);

struct SqlOptions {
    QString data;
    QString tenant;
};
int Sql(const SqlOptions& options);

} // namespace pellora::server::admin
