#pragma once

#include "platform/data/table.h"

namespace pellora {

/// A parsed row filter, bound to the fields of a table.
///
/// It compares a field with a literal (=, <>, <, <=, >, >=, in, like, is null), and joins such tests with and, or,
/// not and brackets. As on the server, names and text ignore case, and a null is neither equal nor unequal to a value;
/// but = '' also finds a null.
class Filter {
public:
    /// Throws Error when the text is no filter, names no field of the table, or has a literal of the wrong kind.
    Filter(const QString& text, const Table& table);

    bool Accepts(const Table& table, int row) const;
    /// The accepted rows, ascending. An equality is answered from the field's hash index.
    std::vector<int> Rows(const Table& table) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace pellora
