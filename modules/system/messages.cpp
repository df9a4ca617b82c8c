/*
 * Describes the message board to the general document window, which does the rest of the work.
 * Init lays out the fields and the list's columns; CheckError adds the one check made here, on the
 * text.
 */
#include "modules/system/messages.h"

#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

#include <QPlainTextEdit>

namespace pellora {
namespace {

// Table, key, code and name of the look-up. The list's organisation column names the same four in
// Init, so both must change together.
const QString kOrganisations = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");

} // namespace

void TfrmTmlMessages::Init()
{
    TfrmDocument::Init();
    // The text takes the width of both columns of fields, who wrote it and when stand below it.
    FieldSpec text{.fieldName = "text", .tag = kTagMemo, .mark = FieldMark::Required, .order = 3};
    // The right edge is 110 + 485 = 595, the same as that of the creation date below, 405 + 190.
    text.bounds = QRect(110, 230, 485, 120);
    FieldSpec creator = ReadOnly("creator");
    creator.order = 4;
    creator.bounds = QRect(110, 365, 190, 16);
    FieldSpec created = ReadOnly("dateCreated");
    created.order = 5;
    created.bounds = QRect(405, 365, 190, 16);
    Describe({.tableName = "Tmlmessages",
              .keyField = "messageID",
              .codeField = "messageNo",
              .orgField = "orgID",
              .fields = {ReadOnly("messageNo"), Lookup("orgID", kOrganisations, FieldMark::ReadOnly),
                         Required("subject"), text, creator, created},
              .columns = {{"orgID", 100}, {"subject", 100}}});
    // Columns are addressed by place: one inserted before them would receive these settings
    // instead.
    MasterGrid()->Columns(1)->SetWidth(80);
    // The organisation is shown by its name, the code beside it in the look-up.
    TqxColumn& organisation = *MasterGrid()->Columns(2);
    organisation.SetLookupTable("TbsOrganizations");
    organisation.SetLookUpKeyField("orgID");
    organisation.SetCodeFieldName("orgNo");
    organisation.SetDisplayFieldName("orgName");
}

// Adds to what the base class found, on a new line, so the user sees all complaints at once. A
// text of blanks alone counts as empty.
void TfrmTmlMessages::CheckError(QString& message)
{
    TfrmDocument::CheckError(message);
    const auto* text = findChild<QPlainTextEdit*>("memtext");
    if (text == nullptr || !text->toPlainText().trimmed().isEmpty())
        return;
    const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc("text") : QStringLiteral("text");
    if (!message.isEmpty())
        message += QChar(13);
    message += QString("[ %1 ]不允许为空！").arg(caption);
}

} // namespace pellora
