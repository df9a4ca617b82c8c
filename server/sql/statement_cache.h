#pragma once

// Statements compiled once for all statements of the same shape. A client that saves a bill sends an INSERT for each
// of its lines, alike but for their values: the first is compiled in full, and the others only have their literals
// read and taken in the types of their columns, as the compiler would take them.

#include "server/sql/compiler.h"
#include "server/sql/lexer.h"

#include <QHash>

#include <memory>

namespace pellora::server::sql {

/// The compiled INSERT ... VALUES statements of one connection, found by their shape: the statement's tokens with
/// the text of each literal left out. Each literal of a kept statement is a slot that the next statement of the same
/// shape fills with its own. A statement that is not kept (another kind of statement, or a long one), or whose values
/// do not fit, is compiled as Compile() does, and fails with its message. What it keeps names the tables of one schema:
/// it forgets all of it when it is asked with another schema or dialect, and when it holds too many shapes.
class StatementCache {
public:
    /// As Compile() does.
    Statement Compile(const QString& text, const CompileContext& context);

    /// How many shapes it holds, for tests.
    int Size() const { return static_cast<int>(m_shapes.size()); }

private:
    /// A kept statement: its table, columns and where each value of its rows comes from.
    struct Shape;

    /// The shape's key: each token's kind, with its text but for a literal's.
    static QString Key(const std::vector<Token>& tokens);
    /// The statement compiled in full, and its shape kept when it has one.
    Statement CompileAndKeep(const QString& text, const CompileContext& context, const std::vector<Token>& tokens,
                             const QString& key);
    /// The statement of that shape, with the literals of these tokens. Throws Error when a value does not fit.
    static Insert Fill(const Shape& shape, const std::vector<Token>& tokens, const CompileContext& context);

    const Schema* m_schema = nullptr;
    Dialect m_dialect = Dialect::Sqlite;
    QHash<QString, std::shared_ptr<const Shape>> m_shapes;
};

} // namespace pellora::server::sql
