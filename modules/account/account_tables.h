#pragma once

// The code tables of the money bills: the kinds of receipt and of payment, and the types of other income and expense.

#include "shell/document/document.h"

namespace pellora::account {

/// One code table of the money bills as its window shows it.
struct AccountTableSpec {
    /// The window's class name: "Tfrm" + the table's.
    const char* className;
    const char* tableName;
    const char* keyField;
    const char* codeField;
    const char* nameField;
    /// Whether the user types the code; else it is the next number, which the user cannot change.
    bool codeTyped = false;
};

const std::vector<AccountTableSpec>& AccountTables();

/// The window's description: the code, a whole number; the required name; the order, the remark, and who made the
/// row and when.
DocumentSpec DescribeAccountTable(const AccountTableSpec& table);

/// The window of one of the money bills' code tables: a table window over its description, whose list shows the
/// code 120 wide. A new row's code is the next after the tenant's largest, "0005" after "0004".
class TfrmAccountTable : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmAccountTable(const AccountTableSpec& table, QWidget* owner = nullptr);
    void Init() override;

private:
    const AccountTableSpec& m_table;
};

/// Registers the window of each code table under its class name, for as long as it lives.
class AccountTableRegistrations {
public:
    AccountTableRegistrations();
    ~AccountTableRegistrations();
    AccountTableRegistrations(const AccountTableRegistrations&) = delete;
    AccountTableRegistrations& operator=(const AccountTableRegistrations&) = delete;
};

} // namespace pellora::account
