#pragma once

#include "server/store/writer.h"

#include <optional>

namespace pellora::server {

/// Who may step a bill's status, checked by the server as the client checks it before it asks: an audit ("U" to
/// "C") needs the function "F07" of the bill's program, an undo ("C" to "U") "F08" and a close ("R" to "M") "F12",
/// granted to the user or to a role of the user. An administrator holds them all. A user's alert settings are
/// written by that user alone, an administrator too; without a login, by nobody.
///
/// The user is the one whose login the connection's client recorded last (as a login succeeds it writes the user's
/// `lastSucceded` and an entry of `TscLog`), once that write has been committed. A connection that has recorded no
/// login has no user to check, and its steps are not checked here.
class StatusRights : public WriteObserver {
public:
    void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override;

    /// The transaction of the writes told ended so: a login recorded in it stands, or is forgotten.
    void Committed();
    void RolledBack() { m_recorded.reset(); }

    /// The user of the connection: the one whose login the transaction under way recorded, or else the last one
    /// committed; none before a login.
    const std::optional<Value>& User() const { return m_recorded ? m_recorded : m_user; }

private:
    /// The user of the connection, by `userID`; none before a login is recorded.
    std::optional<Value> m_user;
    /// A login recorded in the transaction under way.
    std::optional<Value> m_recorded;
};

/// Whether the user may use the function in the program: an administrator may use all of them; anyone else when the
/// user, or a role of the user, is granted it.
bool Granted(Database& database, const Value& user, const QString& program, const QString& function);

} // namespace pellora::server
