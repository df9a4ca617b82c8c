// The form factory: every window of a business module is reached through its program code, never through its class.

#include "controls/library/notice.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/class_registry.h"
#include "shell/document/document.h"
#include "shell/main/main_window.h"

#include <QApplication>
#include <QMetaObject>

namespace pellora {
namespace {

/// The till sells while the server is away; every other program needs it.
const QString kOfflineProgram = QStringLiteral("F02");

/// The class name of the program's window less its leading "Tfrm": the object of its last window or report row.
QString ObjectName(const DataSet& objects, const QString& programName)
{
    QString objectName;
    const DataSet rows = objects.Where(ComposeSql("programName=%Program%", {{"Program", programName}}));
    for (const Row row : rows) {
        const QString type = row.Text("ObjectType");
        if (type == "M" || type == "R")
            objectName = row.Text("objectName").trimmed();
    }
    return objectName;
}

} // namespace

std::unique_ptr<TfrmBasic> TfrmMain::CreateEditor(const QString& programName, const QString& key)
{
    if (!OnLine() && programName != kOfflineProgram) {
        ShowHintMessage("系统在离线状态，不能使用此程序");
        return nullptr;
    }
    const DataSet* objects = Cache()->DataSets("TscProgramObjects");
    const QString objectName = objects ? ObjectName(*objects, programName) : QString();

    // A program without a window row looks up "Tfrm" alone, which nobody registers: its error names the gap.
    const RegisteredClass& registered = FindClass("Tfrm" + objectName);
    if (!registered.metaObject->inherits(&TfrmBasic::staticMetaObject))
        return nullptr;
    std::unique_ptr<TfrmBasic> editor(qobject_cast<TfrmBasic*>(registered.make(nullptr)));
    if (!editor)
        return nullptr;
    editor->FormCreate();

    editor->SetCache(Cache());
    editor->SetData(this);
    editor->SetImeName(TfrmBasic::ImeName());
    editor->SetProgramName(programName);
    // A program that the table does not describe keeps the window's own caption. The table calls the caption
    // "programDsc", as the menu reads it.
    if (const DataSet* programs = Cache()->DataSets("TscPrograms")) {
        const DataSet all = programs->Unfiltered();
        if (const std::optional<Row> program = all.Find("programName", programName))
            editor->SetProgramDesc(program->Text("programDsc").trimmed());
    }

    // A document or bill opened with a key stands on that record; no other window reads one.
    if (auto* document = qobject_cast<TfrmDocument*>(editor.get()); document != nullptr && !key.isEmpty())
        document->OpenKey(key);
    return editor;
}

void TfrmMain::FreeEditor(std::unique_ptr<TfrmBasic> editor)
{
    editor.reset();
}

bool TfrmMain::HasWindow(const QString& programName)
{
    const DataSet* objects = Cache() ? Cache()->DataSets("TscProgramObjects") : nullptr;
    const QString objectName = objects ? ObjectName(*objects, programName) : QString();
    return !objectName.isEmpty() && GetClass("Tfrm" + objectName) != nullptr;
}

bool TfrmMain::ShowBeside(const QString& programName)
{
    if (Cache() == nullptr || !Cache()->ProgramCanUsed(programName) || !HasWindow(programName))
        return false;
    std::unique_ptr<TfrmBasic> window = CreateEditor(programName);
    if (!window)
        return false;
    // A window that the modal loop of another would keep the user out of is that window's child: it stays modeless,
    // takes keys and clicks while the other runs, and goes with it at the latest.
    QWidget* owner = QApplication::activeModalWidget();
    window->setParent(owner != nullptr ? owner : this, window->windowFlags());
    TfrmBasic* const shown = window.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setModal(false);
    shown->show();
    return true;
}

} // namespace pellora
