#pragma once

// The stock's master tables: warehouses and the types of stock-in and stock-out. They are one window and one table
// of rows.

#include "shell/document/document.h"

#include <vector>

namespace pellora::stock {

/// One of the stock's master tables as its window shows it.
struct StockTableSpec {
    /// The window's class name: "Tfrm" + the table's.
    const char* className;
    DocumentSpec (*describe)();
    /// The width of the code's column in the list.
    int codeWidth = 100;
};

DocumentSpec Warehouses();
DocumentSpec StockInTypes();
DocumentSpec StockOutTypes();

/// Every table: adding one is one row here.
const std::vector<StockTableSpec>& StockTables();

/// The window of one of the tables: a table window over its description.
class TfrmStockTable : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmStockTable(const StockTableSpec& table, QWidget* owner = nullptr);
    void Init() override;

private:
    const StockTableSpec& m_table;
};

/// Registers the window of every table under its class name, for as long as it lives.
class StockTableRegistrations {
public:
    StockTableRegistrations();
    ~StockTableRegistrations();
    StockTableRegistrations(const StockTableRegistrations&) = delete;
    StockTableRegistrations& operator=(const StockTableRegistrations&) = delete;
};

} // namespace pellora::stock
