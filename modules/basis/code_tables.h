#pragma once

// The code tables: the small tables of codes and names that the rest of the product looks up (brands, classes,
// colours, sizes, units ...). They are one window and one table of rows.

#include "shell/document/document.h"

#include <memory>
#include <vector>

namespace pellora::basis {

/// One code table as its window shows it.
struct CodeTableSpec {
    /// The window's class name: "Tfrm" + the table's.
    const char* className;
    const char* tableName;
    const char* keyField;
    const char* codeField;
    const char* nameField;
    /// The width of the name's column in the list.
    int nameWidth = 100;
    /// The fields after the code and the name.
    std::vector<FieldSpec> extraFields;
    /// The list's columns after the name.
    std::vector<ListColumn> extraColumns;
    /// Whether the form shows the row's status beside its creator.
    bool showsStatus = true;
};

/// Every code table: adding one is one row here.
const std::vector<CodeTableSpec>& CodeTables();

/// The window's description of one code table: its code and name are required, its own fields follow, then who
/// made the row and when.
DocumentSpec DescribeCodeTable(const CodeTableSpec& table);

/// The window of a code table: a table window over its description, whose list shows the code 120 wide.
class TfrmCodeTable : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmCodeTable(const CodeTableSpec& table, QWidget* owner = nullptr);
    void Init() override;

private:
    const CodeTableSpec& m_table;
};

/// Registers the window of every code table under its class name, for as long as it lives.
class CodeTableRegistrations {
public:
    CodeTableRegistrations();
    ~CodeTableRegistrations();
    CodeTableRegistrations(const CodeTableRegistrations&) = delete;
    CodeTableRegistrations& operator=(const CodeTableRegistrations&) = delete;
};

} // namespace pellora::basis
