#pragma once

// The rows that describe the programs of an installation: its modules, programs, the windows that open them, and the
// rights of roles to them. They are the installation's, not a tenant's data, so tests write them into the tenant's
// database themselves, as the server writes its own rows.

#include <QString>

#include <vector>

namespace pellora::testing {

struct ModuleRow {
    QString moduleName;
    QString moduleDsc;
    int orderBy = 0;
};

struct ProgramRow {
    QString programName;
    QString programDsc;
    QString moduleName;
    /// "F" for a window, "R" for a report.
    QString programType = "F";
    int orderBy = 0;
};

struct ProgramObjectRow {
    QString programName;
    /// "M" for a window, "R" for a report window; other kinds are not opened.
    QString objectType = "M";
    /// The window's class name less its leading "Tfrm".
    QString objectName;
};

/// A right of a role of the tenant, named as the tenant names the role.
struct RoleGrant {
    QString roleName;
    QString programName;
    QString functionName;
};

struct ProgramRows {
    std::vector<ModuleRow> modules;
    std::vector<ProgramRow> programs;
    std::vector<ProgramObjectRow> objects;
    std::vector<RoleGrant> grants;
};

/// The programs of the test module's windows: colours and sizes in one module, granted to the shop clerks, and a
/// module of its own for units, granted to nobody.
ProgramRows TestModulePrograms();

/// The file name of the test module's package, as LoadModule() finds it in "Bin".
inline constexpr char kTestModuleFile[] = "qxTestModule.bpl";

/// Writes the rows into the tenant's database of a server's data folder, in one transaction, through the server's
/// own writer, so that their versions reach the clients' next refresh. Throws Error.
void AddProgramRows(const QString& serverData, const QString& tenant, const ProgramRows& rows);

} // namespace pellora::testing
