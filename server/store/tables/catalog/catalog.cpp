/*
 * Gathers the modules' program lists into one catalog and turns it into the rows of five tables.
 * ProductCatalog() joins the lists with the functions and modules declared here; CatalogRows()
 * checks functions and modules first, because each program is then checked against their codes.
 * The first fault throws through Refuse(), so a caller gets either the rows of the whole catalog
 * or none.
 */
#include "server/store/tables/catalog/catalog.h"

#include "platform/error.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace pellora::server::tables {
namespace {

// The rights that windows test. F10, F13 and F14 narrow what a search finds, and hold for no administrator.
const CatalogFunction kFunctions[] = {
    {"F03", "新增"},           {"F04", "修改"},
    {"F05", "删除"},           {"F06", "打印"},
    {"F07", "审核"},           {"F08", "反审核"},
    {"F10", "只查本人单据"},   {"F12", "结案"},
    {"F13", "只查本机构单据"}, {"F14", "只查本机构及下级单据"},
};

// The menu's modules, in its order. "A" holds the basic data that several modules keep: organisations, staff,
// warehouses, suppliers, customers, VIP customers and their codes.
const CatalogModule kModules[] = {
    {"A", "基本资料"}, {"B", "货品资料"}, {"D", "销售管理"}, {"F", "零售管理"}, {"C", "采购管理"}, {"E", "库存管理"},
    {"G", "配送管理"}, {"I", "帐款管理"}, {"L", "系统管理"}, {"J", "统计分析"}, {"H", "报警提示"},
};

/// The namespace of the keys that catalog rows are given: the same row has the same key in every database.
const QUuid kCatalogKeys("{6A1E4C52-3B7F-4E0A-9C1D-5F2B8A7E3D90}");

// A version 5 UUID is a hash of the namespace and the text, so the same text gives the same key on
// every run. The text for a right is, for example, "TscProgramFunctions/G04/F03"; the table's name
// in front keeps the keys of different tables apart. Changing the namespace, the separator or a
// table name changes the keys of rows already stored.
QString KeyFor(const QString& table, const QString& what)
{
    return QUuid::createUuidV5(kCatalogKeys, table + '/' + what).toString(QUuid::WithBraces).toUpper();
}

// Never returns, so each check can rely on those before it without an else.
[[noreturn]] void Refuse(const QString& what)
{
    throw Error("程序目录有误：" + what);
}

// Returns the codes it accepted, which CheckProgram() uses to test what the programs offer.
QSet<QString> CheckFunctions(const Catalog& catalog)
{
    static const QRegularExpression kCode("^F[0-9]{2}$");
    QSet<QString> codes;
    for (const CatalogFunction& function : catalog.functions) {
        if (!kCode.match(function.code).hasMatch())
            Refuse("功能代码“" + function.code + "”应为 F 加两位数字");
        if (codes.contains(function.code))
            Refuse("功能 " + function.code + " 重复");
        if (function.name.trimmed().isEmpty())
            Refuse("功能 " + function.code + " 没有名称");
        codes.insert(function.code);
    }
    return codes;
}

QSet<QString> CheckModules(const Catalog& catalog)
{
    // Exactly one letter, because a program finds its module by the first character of its code.
    static const QRegularExpression kLetter("^[A-Z]$");
    QSet<QString> letters;
    for (const CatalogModule& module : catalog.modules) {
        if (!kLetter.match(module.letter).hasMatch())
            Refuse("模块“" + module.letter + "”应为一个大写字母");
        if (letters.contains(module.letter))
            Refuse("模块 " + module.letter + " 重复");
        if (module.name.trimmed().isEmpty())
            Refuse("模块 " + module.letter + " 没有名称");
        letters.insert(module.letter);
    }
    return letters;
}

/// The program's functions, each once, after checking it.
QStringList CheckProgram(const CatalogProgram& program, const QSet<QString>& letters, const QSet<QString>& functions)
{
    static const QRegularExpression kCode("^[A-Z][0-9]{2}$");
    const QString& code = program.code;
    if (!kCode.match(code).hasMatch())
        Refuse("程序代码“" + code + "”应为模块字母加两位数字");
    // The pattern above has already ensured a first letter, so "G04" looks for module "G".
    if (!letters.contains(code.left(1)))
        Refuse("程序 " + code + " 所属的模块 " + code.left(1) + " 不在目录中");
    if (program.caption.trimmed().isEmpty())
        Refuse("程序 " + code + " 没有名称");
    // The client puts "Tfrm" before the name itself, so a name written with it would ask for a
    // class that begins with "TfrmTfrm".
    if (program.object.trimmed().isEmpty() || program.object.startsWith("Tfrm", Qt::CaseInsensitive))
        Refuse("程序 " + code + " 的窗口应写作类名去掉开头的 Tfrm");

    // Extra blanks between codes do no harm, while a string of blanks gives an empty list and is
    // refused below.
    const QStringList offered = program.functions.split(' ', Qt::SkipEmptyParts);
    if (offered.isEmpty())
        Refuse("程序 " + code + " 没有提供任何功能，无法授权使用");
    // Keeps the declared order. A repeated function is refused, not dropped, since it would
    // produce two rows with the same key.
    QStringList once;
    for (const QString& function : offered) {
        if (!functions.contains(function))
            Refuse("程序 " + code + " 提供的功能 " + function + " 不在目录中");
        if (once.contains(function))
            Refuse("程序 " + code + " 的功能 " + function + " 重复");
        once << function;
    }
    return once;
}

} // namespace

CatalogProgram Form(const QString& code, const QString& caption, const QString& object, const QString& functions)
{
    return {
        .code = code, .caption = caption, .kind = CatalogProgram::Kind::Form, .object = object, .functions = functions};
}

CatalogProgram Report(const QString& code, const QString& caption, const QString& object, const QString& functions)
{
    return {.code = code,
            .caption = caption,
            .kind = CatalogProgram::Kind::Report,
            .object = object,
            .functions = functions};
}

Catalog ProductCatalog()
{
    Catalog catalog{.functions = {std::begin(kFunctions), std::end(kFunctions)},
                    .modules = {std::begin(kModules), std::end(kModules)}};
    // A module's programs reach the catalog only through this list, so a new module file needs its
    // function added here. The order does not shape the menu, which goes by the module's position
    // and the number in the program's code.
    for (auto module : {MasterDataPrograms, SalePrograms, RetailPrograms, ProcurementPrograms, StockPrograms,
                        DistributionPrograms, AccountPrograms, SystemPrograms, AnalysisPrograms, AlertPrograms})
        std::ranges::move(module(), std::back_inserter(catalog.programs));
    return catalog;
}

QStringList CatalogTables()
{
    // These names have to match the ones that CatalogRows() gives its rows. Functions, modules and
    // programs stand before the two tables whose rows name them.
    return {"TscFunctions", "TscModules", "TscPrograms", "TscProgramObjects", "TscProgramFunctions"};
}

std::vector<TableRow> CatalogRows(const Catalog& catalog)
{
    // Both sets have to be complete before the first program is looked at.
    const QSet<QString> functions = CheckFunctions(catalog);
    const QSet<QString> letters = CheckModules(catalog);

    std::vector<TableRow> rows;
    for (const CatalogFunction& function : catalog.functions)
        rows.push_back({"TscFunctions", {{"functionName", function.code}, {"functionDsc", function.name}}});
    // Counts from 1 in the order of the declaration, not of the alphabet: "A" gets 1, "B" 2 and
    // "D" 3.
    qint64 position = 0;
    for (const CatalogModule& module : catalog.modules)
        rows.push_back(
            {"TscModules", {{"moduleName", module.letter}, {"moduleDsc", module.name}, {"orderBy", ++position}}});

    QSet<QString> codes;
    for (const CatalogProgram& program : catalog.programs) {
        const QStringList offered = CheckProgram(program, letters, functions);
        // Comes after CheckProgram(), so the code is known to be well formed. Two programs with
        // one code would share their `programName` and the keys derived from it.
        if (codes.contains(program.code))
            Refuse("程序 " + program.code + " 重复");
        codes.insert(program.code);

        // Decides both type letters below. The rest of the row comes from the code: "G04" goes to
        // module "G" with `orderBy` 4.
        const bool form = program.kind == CatalogProgram::Kind::Form;
        // The menu shows a form as "F", a report as "R"; the factory opens an "M" row as a window, an "R" row as a
        // report window.
        rows.push_back({"TscPrograms",
                        {{"programName", program.code},
                         {"programDsc", program.caption.trimmed()},
                         {"moduleName", program.code.left(1)},
                         {"programType", form ? "F" : "R"},
                         {"orderBy", qint64(program.code.mid(1).toInt())}}});
        // The key depends on the program's code alone, so a program that is given another window
        // keeps the key of this row.
        rows.push_back({"TscProgramObjects",
                        {{"programObjectID", KeyFor("TscProgramObjects", program.code)},
                         {"programName", program.code},
                         {"ObjectType", form ? "M" : "R"},
                         {"objectName", program.object.trimmed()}}});
        // One row for each function offered. A bill with the ten codes of kBillFunctions therefore
        // comes to twelve rows: the program, its window and ten rights.
        for (const QString& function : offered)
            rows.push_back({"TscProgramFunctions",
                            {{"programFunctionID", KeyFor("TscProgramFunctions", program.code + '/' + function)},
                             {"programName", program.code},
                             {"functionName", function}}});
    }
    return rows;
}

} // namespace pellora::server::tables
