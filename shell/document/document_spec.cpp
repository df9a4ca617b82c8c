// Table windows as data: the kinds of fields a description lists, where fields without bounds go, the numbering of
// new codes, and the window and registration that need nothing but a description.
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"

namespace pellora {

namespace document {

// Each column holds nine fields, 30 apart, and after both are full the next eighteen go below.
// Place 8 lands at (110, 380), place 9 at (405, 140), place 18 at (110, 410) and place 27 at (405,
// 410).
QRect FieldCell(int place)
{
    constexpr int kTop = 140;
    constexpr int kRowHeight = 30;
    constexpr int kRows = 9;
    constexpr int kWidth = 190;
    // Room on the left of each column for the fields' captions.
    const int left = place / kRows % 2 == 0 ? 110 : 405;
    // The second term moves down nine rows for each full pair of columns: place 20 gives 2 + 1 * 9
    // = 11.
    const int row = place % kRows + place / (2 * kRows) * kRows;
    return {left, kTop + row * kRowHeight, kWidth, 16};
}

QString NextCode(const QString& largest)
{
    if (largest.trimmed().isEmpty())
        return QStringLiteral("0001");
    bool whole = false;
    const qint64 number = largest.trimmed().toLongLong(&whole);
    if (!whole)
        return {};
    // The precision pads to at least four digits and cuts nothing: "7" gives "0008", "9999" gives
    // "10000".
    return QString::asprintf("%.4lld", number + 1);
}

} // namespace document

FieldSpec Text(const QString& fieldName, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagText, .mark = mark};
}

FieldSpec Required(const QString& fieldName)
{
    return Text(fieldName, FieldMark::Required);
}

FieldSpec ReadOnly(const QString& fieldName)
{
    return Text(fieldName, FieldMark::ReadOnly);
}

FieldSpec Lookup(const QString& fieldName, const QString& lookup, FieldMark mark)
{
    // The meaning of the hint depends on the tag: a lookup here, the kind of a date, or the items
    // of a list or radio group.
    return {.fieldName = fieldName, .tag = kTagLookUp, .hint = lookup, .mark = mark};
}

FieldSpec DateEdit(const QString& fieldName, const QString& kind, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagDate, .hint = kind, .mark = mark};
}

FieldSpec ValueList(const QString& fieldName, const QString& items, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagList, .hint = items, .mark = mark};
}

FieldSpec Radio(const QString& fieldName, const QString& items, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagRadio, .hint = items, .mark = mark};
}

FieldSpec Whole(const QString& fieldName, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagInteger, .mark = mark};
}

FieldSpec Decimal(const QString& fieldName, FieldMark mark)
{
    return {.fieldName = fieldName, .tag = kTagFloat, .mark = mark};
}

TfrmSpecDocument::TfrmSpecDocument(DocumentSpec spec, QWidget* owner) : TfrmDocument(owner), m_spec(std::move(spec)) {}

// The description waits in m_spec from construction until here, and is applied on top of what the
// base has set up.
void TfrmSpecDocument::Init()
{
    TfrmDocument::Init();
    Describe(m_spec);
}

// Every described window shares one class, so the registered name alone tells them apart; the form
// factory finds it as "Tfrm" plus the object name. The description is built anew for each window
// made, not at registration.
DocumentRegistration::DocumentRegistration(const char* name, std::function<DocumentSpec()> describe)
    : m_name(QString::fromLatin1(name))
{
    RegisterClass(m_name, TfrmSpecDocument::staticMetaObject,
                  [describe = std::move(describe)](QWidget* owner) -> QObject* {
                      return new TfrmSpecDocument(describe(), owner);
                  });
}

DocumentRegistration::~DocumentRegistration()
{
    UnRegisterClass(m_name);
}

TqxColumn* ListColumnOf(TqxGrid& grid, const QString& fieldName)
{
    // Columns count from 1, as in the window's own loops over the grid, so a smaller index means
    // no such column.
    const int col = grid.ColumnIndex(fieldName);
    return col >= 1 ? grid.Columns(col) : nullptr;
}

void ShowLookedUp(TqxGrid& grid, const QString& fieldName, const QString& lookup)
{
    TqxColumn* column = ListColumnOf(grid, fieldName);
    if (column == nullptr)
        return;
    // The order is table:key:code:display. Missing parts become empty strings: "Units:id" sets
    // table and key and leaves code and display field empty.
    const QStringList parts = lookup.split(u':');
    column->SetLookupTable(parts.value(0));
    column->SetLookUpKeyField(parts.value(1));
    column->SetCodeFieldName(parts.value(2));
    column->SetDisplayFieldName(parts.value(3));
}

} // namespace pellora
