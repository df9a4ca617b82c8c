#include "tests/support/test_module/code_windows.h"

#include "runtime/forms/class_registry.h"

namespace pellora::testing {

TfrmCodeTable::TfrmCodeTable(QWidget* owner, QString tableName, QString keyField, QString codeField, QString nameField)
    : TfrmEditor(owner), m_table(std::move(tableName)), m_key(std::move(keyField)), m_code(std::move(codeField)),
      m_name(std::move(nameField))
{
    setWindowTitle("代码资料");
}

void TfrmCodeTable::Init()
{
    TfrmEditor::Init();
    SetTableName(m_table);
    SetKeyField(m_key);
}

void TfrmCodeTable::FormCreate()
{
    TfrmEditor::FormCreate();
    Init();
    resize(432, 303);
    AddPlaceholder(*this, {.fieldName = m_code, .tag = kTagText, .order = 0, .bounds = {120, 110, 200, 16}});
    AddPlaceholder(
        *this,
        {.fieldName = m_name, .tag = kTagText, .mark = FieldMark::Required, .order = 1, .bounds = {120, 150, 200, 16}});
    CreateEditorByConfig(*this);
}

namespace {

// The module's windows, registered by name for as long as the package is loaded.
const FormRegistration<TfrmTbsColors> colors{"TfrmTbsColors"};
const FormRegistration<TfrmTbsSizes> sizes{"TfrmTbsSizes"};
const FormRegistration<TfrmTbsUnits> units{"TfrmTbsUnits"};

} // namespace

} // namespace pellora::testing
