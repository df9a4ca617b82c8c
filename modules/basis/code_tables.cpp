/*
 * Drives a family of simple code and name windows from one table of descriptions instead of a
 * class for each. Every entry is registered under its class name with a factory that makes a
 * TfrmCodeTable for it, and the window's Init turns the entry into the document's fields and list
 * columns.
 */
#include "modules/basis/code_tables.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"

namespace pellora::basis {

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid; the registered factories rely on that.
const std::vector<CodeTableSpec>& CodeTables()
{
    static const std::vector<CodeTableSpec> tables = {
        {"TfrmTbsBrands", "TbsBrands", "brandID", "brandNo", "brandName"},
        {"TfrmTbsClasses", "TbsClasses", "classID", "classNo", "className", 120},
        {"TfrmTbsColors", "TbsColors", "colorID", "colorNo", "colorName"},
        {"TfrmTbsHeelPieces", "TbsHeelPieces", "heelID", "heelNo", "heelName"},
        {"TfrmTbsIngredients", "TbsIngredients", "ingredientID", "ingredientNo", "ingredientName"},
        {"TfrmTbsOrganizationTypes", "TbsOrganizationTypes", "orgTypeID", "orgTypeNo", "orgTypeName"},
        {"TfrmTbsRejectReasons", "TbsRejectReasons", "RejectReasonID", "RejectReasonNo", "RejectReasonName"},
        {"TfrmTbsRejectTypes", "TbsRejectTypes", "RejectTypeID", "RejectTypeNo", "RejectTypeName"},
        {"TfrmTbsSettleMethods", "TbsSettleMethods", "methodID", "methodNo", "methodName"},
        {"TfrmTbsShoeTrees", "TbsShoeTrees", "ShoeTreeID", "ShoeTreeNo", "ShoeTreeName"},
        // A size's place in the order of all sizes: the product grid orders a style's sizes by it.
        {"TfrmTbsSizes", "TbsSizes", "SizeID", "SizeNo", "SizeName", 100, {Whole("orderBy")}},
        {"TfrmTbsUnits", "TbsUnits", "UnitID", "UnitNo", "UnitName"},
        // The discount, in whole percent, goes to a VIP customer of the type and is given at the till.
        {"TfrmTbsVIPtypes",
         "TbsVIPtypes",
         "vipTypeID",
         "vipTypeNo",
         "vipTypeName",
         200,
         {Whole("discount"), Text("remark")},
         {{"discount", 80}},
         false},
        {"TfrmTbsSeasons", "TbsSeasons", "seasonID", "seasonNo", "seasonName"},
    };
    return tables;
}

// The field order is code, name, extras, then the read-only ones. TbsSizes gives SizeNo, SizeName,
// orderBy, creator, dateCreated and status.
DocumentSpec DescribeCodeTable(const CodeTableSpec& table)
{
    DocumentSpec spec{.tableName = table.tableName, .keyField = table.keyField, .codeField = table.codeField};
    spec.fields = {Required(table.codeField), Required(table.nameField)};
    // A table with extra fields gets no automatic remark and has to list its own, as TbsVIPtypes
    // does.
    if (table.extraFields.empty())
        spec.fields.push_back(Text("remark"));
    for (const FieldSpec& field : table.extraFields)
        spec.fields.push_back(field);
    spec.fields.push_back(ReadOnly("creator"));
    spec.fields.push_back(ReadOnly("dateCreated"));
    if (table.showsStatus)
        spec.fields.push_back(ReadOnly("status"));
    spec.columns.push_back({table.nameField, table.nameWidth});
    for (const ListColumn& column : table.extraColumns)
        spec.columns.push_back(column);
    return spec;
}

TfrmCodeTable::TfrmCodeTable(const CodeTableSpec& table, QWidget* owner) : TfrmDocument(owner), m_table(table) {}

void TfrmCodeTable::Init()
{
    TfrmDocument::Init();
    Describe(DescribeCodeTable(m_table));
    MasterGrid()->Columns(1)->SetWidth(120);
}

// Each factory keeps a reference to its entry, not a copy, which holds because the list is static.
CodeTableRegistrations::CodeTableRegistrations()
{
    for (const CodeTableSpec& table : CodeTables())
        RegisterClass(table.className, TfrmCodeTable::staticMetaObject,
                      [&table](QWidget* owner) -> QObject* { return new TfrmCodeTable(table, owner); });
}

// Takes back the same names the constructor registered. The list is still there even when this
// object is static, because the constructor finished building it first and statics are destroyed
// in reverse order.
CodeTableRegistrations::~CodeTableRegistrations()
{
    for (const CodeTableSpec& table : CodeTables())
        UnRegisterClass(table.className);
}

} // namespace pellora::basis
