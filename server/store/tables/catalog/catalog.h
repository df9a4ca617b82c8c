#pragma once

// The product's program catalog: the modules of the menu, the functions that rights grant, and each module's programs
// with the window that opens them. It is the same in every tenant's database, where the server keeps it current.
//
// A module adds a program with one row in its own file (catalog/sales.cpp ...):
//
//     Form("A08", "客户资料", "TslCustomers", kTableFunctions),
//
// The code's letter puts it in the menu's module of that letter, its number orders it there; the window is the class
// "Tfrm" + object name that the module's plug-in registers.

#include "server/store/tables/tables.h"

#include <vector>

namespace pellora::server::tables {

/// A right that a program may offer, by its code.
struct CatalogFunction {
    QString code;
    QString name;
};

/// A module of the menu: the letter that begins its programs' codes, and its caption.
struct CatalogModule {
    QString letter;
    QString name;
};

/// One program of the catalog.
struct CatalogProgram {
    enum class Kind { Form, Report };

    /// The module's letter and two digits: "B10".
    QString code;
    QString caption;
    Kind kind = Kind::Form;
    /// The class name of its window less the leading "Tfrm": "TbsStyles", "SPslCustomerSale".
    QString object;
    /// The codes of the functions that rights may grant in it, separated by blanks. A program is usable by those who
    /// hold any one of them, so it offers at least one.
    QString functions;
};

/// What a table window offers: insert, edit, delete and print, and the three search scopes.
inline constexpr char kTableFunctions[] = "F03 F04 F05 F06 F10 F13 F14";
/// What a bill offers: those of a table window, and audit, undo audit and close.
inline constexpr char kBillFunctions[] = "F03 F04 F05 F06 F07 F08 F10 F12 F13 F14";
/// What a report offers: it is printed.
inline constexpr char kReportFunctions[] = "F06";

/// A program whose window is a form: a table window, a bill or a window of its own.
CatalogProgram Form(const QString& code, const QString& caption, const QString& object, const QString& functions);
/// A program whose window is a report.
CatalogProgram Report(const QString& code, const QString& caption, const QString& object,
                      const QString& functions = kReportFunctions);

/// The catalog as it is declared, before it becomes rows.
struct Catalog {
    std::vector<CatalogFunction> functions;
    /// In the menu's order.
    std::vector<CatalogModule> modules;
    std::vector<CatalogProgram> programs;
};

// The programs of each module, in the files under catalog/.
std::vector<CatalogProgram> MasterDataPrograms();
std::vector<CatalogProgram> SalePrograms();
std::vector<CatalogProgram> RetailPrograms();
std::vector<CatalogProgram> ProcurementPrograms();
std::vector<CatalogProgram> StockPrograms();
std::vector<CatalogProgram> DistributionPrograms();
std::vector<CatalogProgram> AccountPrograms();
std::vector<CatalogProgram> SystemPrograms();
std::vector<CatalogProgram> AnalysisPrograms();
std::vector<CatalogProgram> AlertPrograms();

/// The product's catalog: its functions and modules, and every module's programs.
Catalog ProductCatalog();

/// The rows of `TscFunctions`, `TscModules`, `TscPrograms`, `TscProgramObjects` and `TscProgramFunctions` that a
/// catalog stands for. The rows that have a GUID key get one made from what they describe, so that every database
/// gives the same row the same key. Throws Error, naming the row, for a catalog that the client could not use: a code
/// that is not a letter and two digits, or is there twice; a program of a module that is not there, without a caption
/// or a window, or offering no function or one that is not there.
std::vector<TableRow> CatalogRows(const Catalog& catalog);

/// The tables that CatalogRows() fills.
QStringList CatalogTables();

} // namespace pellora::server::tables
