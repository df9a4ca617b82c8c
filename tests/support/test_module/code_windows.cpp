#include "tests/support/test_module/code_windows.h"

#include "runtime/forms/class_registry.h"

#include <QLabel>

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

    // Which build of the module runs: an update that has been put in place shows its own.
    auto* release = new QLabel(QString("测试模块 %1").arg(TEST_MODULE_RELEASE), this);
    release->setObjectName("txtRelease");
    release->setGeometry(12, 276, 200, 20);
}

namespace {

// The module's windows, registered by name for as long as the package is loaded.
const FormRegistration<TfrmTestColors> colors{"TfrmTestColors"};
const FormRegistration<TfrmTestSizes> sizes{"TfrmTestSizes"};
const FormRegistration<TfrmTestUnits> units{"TfrmTestUnits"};

} // namespace

} // namespace pellora::testing
