// Reports as data: the window that a description makes, the call composed from its conditions, its columns, and
// where its rows lead.
#include "shell/query/report_spec.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/class_registry.h"
#include "shell/main/main_window.h"
#include "shell/query/sale_details.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QToolButton>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(reports, "pellora.reports")

/// The type that the server gives a till sale's rows.
const QString kTillSale = QStringLiteral("零售单");

/// Where the conditions go: three columns of cells under the program's caption.
constexpr int kFirstRowTop = 72;
// With fields 20 high, a row of 28 leaves 8 pixels between one line of conditions and the next.
constexpr int kRowHeight = 28;
constexpr int kColumns = 3;
constexpr int kFieldHeight = 20;
constexpr int kFieldWidth = 160;
// Each field is 160 wide, so 95 pixels stay free between neighbours: the first ends at 260 and the
// second starts at 355.
constexpr int kFieldLefts[kColumns] = {100, 355, 610};

// Cells fill from left to right, then downwards, counting from 0. Place 4 is column 1 of row 1:
// left 355, top 72 + 1 * 28 = 100.
QRect ConditionCell(int place)
{
    return {kFieldLefts[place % kColumns], kFirstRowTop + place / kColumns * kRowHeight, kFieldWidth, kFieldHeight};
}

/// The parameters of a call text, each once, in the order they stand.
QStringList CallParameters(const QString& call)
{
    static const QRegularExpression kParameter(R"(@(\w+))");
    QStringList names;
    // Names come out without their "@". Those that differ only in case count as one and keep the
    // first spelling, so "P @a,@b,@A" gives a and b.
    for (const QRegularExpressionMatch& match : kParameter.globalMatch(call)) {
        const QString name = match.captured(1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

/// The condition a parameter takes its value from unless the report says otherwise.
QString DefaultField(const QString& name)
{
    // These pairs are only the starting point: ParameterValue() lets an entry in the report's
    // parameters replace them. A name outside the pairs is its own field.
    if (name.compare("orgIDselected", Qt::CaseInsensitive) == 0)
        return QStringLiteral("orgID");
    if (name.compare("dateBegin", Qt::CaseInsensitive) == 0)
        return QStringLiteral("dateStarted");
    if (name.compare("dateEnd", Qt::CaseInsensitive) == 0)
        return QStringLiteral("dateTo");
    return name;
}

} // namespace

ReportDrillDown ReportDrillDown::ByBillType(QHash<QString, QString> programs, int typeColumn)
{
    return {.kind = Kind::ByBillType, .programs = std::move(programs), .typeColumn = typeColumn};
}

// Types in the map still open their programs. spbGoClick() tests for the till sale first, so a map
// entry for that type would not be reached.
ReportDrillDown ReportDrillDown::ByBillTypeAndTillSale(QHash<QString, QString> programs, int typeColumn)
{
    ReportDrillDown drill = ByBillType(std::move(programs), typeColumn);
    drill.tillSales = true;
    return drill;
}

ReportDrillDown ReportDrillDown::Program(const QString& program)
{
    return {.kind = Kind::Program, .program = program};
}

ReportDrillDown ReportDrillDown::Report(const QString& program, const QString& keyField, QStringList texts,
                                        QStringList keys)
{
    return {.kind = Kind::Report,
            .program = program,
            .keyField = keyField,
            .texts = std::move(texts),
            .keys = std::move(keys)};
}

const QStringList& ProductFilterParameters()
{
    // Written without "@", as CallParameters() yields them. ParameterValue() consults the list
    // only after finding no editor, so a condition for one of these fields takes precedence.
    static const QStringList filters = {"ingredientID", "brandID", "yearFrom", "yearTo",
                                        "gender",       "season",  "sizeID",   "colorID"};
    return filters;
}

// Only a reference to the description is kept, so the description must outlive the window.
TfrmReport::TfrmReport(const ReportSpec& spec, QWidget* owner) : TfrmQuery(owner), m_spec(spec) {}

void TfrmReport::FormCreate()
{
    int place = 0;
    int bottom = 0;
    for (qsizetype i = 0; i < qsizetype(m_spec.conditions.size()); ++i) {
        // A copy, because the place and order filled in below belong to this window, while the
        // description is shared by every window made from it.
        FieldSpec condition = m_spec.conditions[i];
        // Only conditions without bounds use up a cell; one with its own bounds leaves no gap in
        // the sequence.
        if (condition.bounds.isEmpty())
            condition.bounds = ConditionCell(place++);
        // An order of 0 means unset and becomes the position in the list. Explicit orders are kept
        // and can therefore coincide with a position.
        if (condition.order == 0)
            condition.order = int(i);
        AddPlaceholder(*this, condition);
        bottom = std::max(bottom, condition.bounds.bottom());
    }
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. One line of cells has
    // its bottom at 72 + 20 - 1 = 91, so the panel ends at 92 + 10 = 102, whatever its own top is.
    if (bottom > 0)
        ShapeBK().resize(ShapeBK().width(), bottom + 1 - ShapeBK().y() + 10);
    TfrmQuery::FormCreate();
}

void TfrmReport::Init()
{
    TfrmQuery::Init();
    SetCommandText(m_spec.call);
    SetXField(m_spec.chartLabel);
    SetYField(m_spec.chartValue);
    Button("spbGo").setHidden(m_spec.drillDown.kind == ReportDrillDown::Kind::None);
    Button("spbGrphic").setHidden(m_spec.chartValue.isEmpty() && !m_spec.chartButton);
}

// Session values are answered first and cannot be redirected by the description. Other names are
// resolved to a field, then to its radio group, and last to its line edit.
QString TfrmReport::ParameterValue(const QString& name) const
{
    if (name.compare("userName", Qt::CaseInsensitive) == 0 || name.compare("userID", Qt::CaseInsensitive) == 0)
        return Cache()->UserID();
    if (name.compare("aspID", Qt::CaseInsensitive) == 0)
        return Cache()->AspID();
    if (name.compare("messageNo", Qt::CaseInsensitive) == 0)
        return QStringLiteral("0000");
    QString field = DefaultField(name);
    bool shownText = false;
    for (const ReportParameter& parameter : m_spec.parameters) {
        // The description writes the name with "@", which mid(1) drops before comparing. The loop
        // runs to the end, so of two entries for one parameter the later wins.
        if (parameter.name.mid(1).compare(name, Qt::CaseInsensitive) == 0) {
            field = parameter.field;
            shownText = parameter.shownText;
        }
    }
    // A radio group passes its zero-based position, or an empty text when nothing is chosen.
    if (auto* radio = FindNamed<TqxRadioGroup>(*this, "rad" + field)) {
        const int index = radio->GetItemIndex();
        return index < 0 ? QString() : QString::number(index);
    }
    auto* edit = FindNamed<QLineEdit>(*this, "edt" + field);
    if (edit == nullptr) {
        if (ProductFilterParameters().contains(name, Qt::CaseInsensitive))
            return {};
        // A misspelt field in a description surfaces here when the call is composed, rather than
        // reaching the server as an empty value.
        throw Error(QString("报表参数 @%1 没有对应的查询条件").arg(name));
    }
    const TFieldInfo info = GetFieldInfo(*edit);
    // Lookups pass the key behind the text, whatever shownText says. Value lists do so too unless
    // shownText is set; plain editors and dates pass what is displayed.
    if (info.IsLookUp || (info.IsList && !shownText))
        return KeyHint(*edit).trimmed();
    return edit->text().trimmed();
}

// The parameters are read from the current command text, not from the description, so a call
// replaced through SetCommandText() is composed correctly as well.
QString TfrmReport::ComposedCall() const
{
    std::vector<SqlArgument> arguments;
    for (const QString& name : CallParameters(CommandText()))
        arguments.push_back({name, ParameterValue(name)});
    return ComposeCall(CommandText(), arguments);
}

void TfrmReport::Query()
{
    // Composed before the data set is touched: a parameter without a source throws here, and
    // neither GetData() nor the base's query runs.
    const QString call = ComposedCall();
    if (!Cache()->GetData(GetDataSet(), call)) {
        // The grid then shows its columns alone; why is kept for whoever looks into it.
        qCWarning(reports) << call.section(u' ', 0, 0) << Cache()->LastError();
    }
    TfrmQuery::Query();
}

TqxColumn& TfrmReport::AddColumn(TqxGrid& grid, const ReportColumn& column)
{
    TqxColumn& added = *grid.AddColumn();
    added.SetFieldName(column.field);
    // The Key flag overrides any width given with it. Otherwise a width of 0 leaves the column as
    // the grid made it.
    if (column.flags.testFlag(ReportColumnFlag::Key))
        added.SetWidth(-1);
    else if (column.width != 0)
        added.SetWidth(column.width);
    added.SetIsCurrency(column.flags.testFlag(ReportColumnFlag::Money));
    added.SetIsInteger(column.flags.testFlag(ReportColumnFlag::Whole));
    added.SetIsPercent(column.flags.testFlag(ReportColumnFlag::Percent));
    added.SetSumOn(column.flags.testFlag(ReportColumnFlag::Sum));
    added.SetCountOn(column.flags.testFlag(ReportColumnFlag::Count));
    return added;
}

void TfrmReport::DefineColumns(TqxGrid& grid)
{
    for (const ReportColumn& column : m_spec.columns)
        AddColumn(grid, column);
}

void TfrmReport::FillGrid()
{
    TqxGrid& grid = *Grid();
    grid.SetGridStyle(m_spec.gridStyle);
    grid.SetHScoll(m_spec.hScroll);
    grid.setHorizontalScrollBarPolicy(m_spec.hScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Back to column 0 alone before defining. FormShow() or an earlier query may have added the
    // columns already, and adding them again would double them.
    grid.SetColCount(1);
    DefineColumns(grid);
    TfrmQuery::FillGrid();
}

void TfrmReport::FormShow()
{
    // The base goes first, so the defaults set below are what remains in the editors.
    TfrmQuery::FormShow();
    if (!m_spec.orgField.isEmpty()) {
        if (auto* org = FindNamed<QLineEdit>(*this, "edt" + m_spec.orgField)) {
            org->setText(Cache()->OrgName());
            SetKeyHint(*org, Cache()->OrgID());
        }
    }
    for (const FieldSpec& condition : m_spec.conditions) {
        // Text and key are set together because ParameterValue() reads one or the other, depending
        // on shownText. The key "0" is the position of the first item.
        if (condition.tag == kTagList) {
            if (auto* list = FindNamed<QLineEdit>(*this, "edt" + condition.fieldName)) {
                list->setText(ItemString(*list, 0));
                SetKeyHint(*list, QStringLiteral("0"));
            }
        } else if (condition.tag == kTagRadio) {
            if (auto* radio = FindNamed<TqxRadioGroup>(*this, "rad" + condition.fieldName))
                radio->SetItemIndex(0);
        }
    }
    if (m_spec.columnsOnShow) {
        TqxGrid& grid = *Grid();
        grid.SetGridStyle(m_spec.gridStyle);
        grid.SetHScoll(m_spec.hScroll);
        grid.setHorizontalScrollBarPolicy(m_spec.hScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        grid.SetColCount(1);
        DefineColumns(grid);
        RefreshCaption();
    }
}

void TfrmReport::spbGoClick()
{
    TfrmQuery::spbGoClick();
    TqxGrid& grid = *Grid();
    const int row = grid.Row();
    if (!grid.IsDataRow(row))
        return;
    // Column 1 must hold the key, so a description lists its key column first. Rows with an empty
    // key lead nowhere.
    const QString key = grid.Cells(1, row).trimmed();
    if (key.isEmpty())
        return;
    const ReportDrillDown& drill = m_spec.drillDown;
    switch (drill.kind) {
    case ReportDrillDown::Kind::None:
        return;
    case ReportDrillDown::Kind::ByBillType: {
        // The result may have fewer columns than the description expects; the type is then empty
        // and is looked up like any other.
        const QString type =
            drill.typeColumn < grid.ColCount() ? grid.Cells(drill.typeColumn, row).trimmed() : QString();
        if (drill.tillSales && type == kTillSale) {
            ShowTillSale(*this, key);
            return;
        }
        const QString program = drill.programs.value(type);
        if (!program.isEmpty())
            OpenBill(program, key);
        return;
    }
    case ReportDrillDown::Kind::Program:
        OpenBill(drill.program, key);
        return;
    case ReportDrillDown::Kind::Report:
        OpenReport(key);
        return;
    }
}

bool TfrmReport::MayOpen(const QString& program) const
{
    // The factory opens whatever it is asked for: like the menu, a row leads only where the user holds a right.
    return Cache() != nullptr && Cache()->ProgramCanUsed(program);
}

// Returns only when the program may be opened. Otherwise the hint is shown and the exception ends
// the whole action, so callers need no check of their own.
void TfrmReport::CheckMayOpen(const QString& program) const
{
    if (MayOpen(program))
        return;
    ShowHintMessage("你没有执行此项操作的权限");
    throw SilentAbort();
}

void TfrmReport::OpenBill(const QString& program, const QString& key)
{
    auto* main = qobject_cast<TfrmMain*>(Data());
    if (main == nullptr)
        return;
    CheckMayOpen(program);
    std::unique_ptr<TfrmBasic> bill;
    {
        // The inner block ends the wait cursor once the editor is made, before exec() hands
        // control to the user.
        const WaitCursor wait;
        bill = main->CreateEditor(program, key);
    }
    if (!bill)
        return;
    // A bill opened from a report is looked at and closed again before the report goes on. It is the report's, so
    // that it stands in front of the report, which stays on top of the other windows.
    bill->setParent(this, bill->windowFlags());
    // Blocks until the bill is closed; only then does the main window get it back to dispose of.
    bill->exec();
    main->FreeEditor(std::move(bill));
}

void TfrmReport::OpenReport(const QString& key)
{
    auto* main = qobject_cast<TfrmMain*>(Data());
    if (main == nullptr)
        return;
    CheckMayOpen(m_spec.drillDown.program);
    std::unique_ptr<TfrmBasic> window = main->CreateEditor(m_spec.drillDown.program);
    // A window of another kind is destroyed on this return, as the unique_ptr still owns it.
    if (qobject_cast<TfrmQuery*>(window.get()) == nullptr)
        return;
    // The main window keeps the report, which frees itself once closed.
    window->setParent(main, window->windowFlags());
    auto* const target = static_cast<TfrmQuery*>(window.release());
    // Shown before its conditions are written: a report's FormShow() puts the user's organisation
    // and first list items into the same editors and would overwrite the values handed over.
    target->show();
    const ReportDrillDown& drill = m_spec.drillDown;
    // A null pointer leaves that part of the editor alone, and a field the target lacks is
    // skipped.
    const auto write = [&](const QString& field, const QString* keyValue, const QString* text) {
        auto* edit = FindNamed<QLineEdit>(*target, "edt" + field);
        if (edit == nullptr)
            return;
        if (keyValue != nullptr) {
            // Only the key goes over: the target shows no text for it, but queries by it.
            edit->clear();
            SetKeyHint(*edit, *keyValue);
        }
        if (text != nullptr)
            edit->setText(*text);
    };
    write(drill.keyField, &key, nullptr);
    for (const QString& field : drill.texts) {
        if (auto* own = FindNamed<QLineEdit>(*this, "edt" + field)) {
            const QString text = own->text();
            write(field, nullptr, &text);
        }
    }
    // Keys come after texts, so a field named in both lists ends with its key and an empty text.
    for (const QString& field : drill.keys) {
        if (auto* own = FindNamed<QLineEdit>(*this, "edt" + field)) {
            const QString keys = KeyHint(*own);
            write(field, &keys, nullptr);
        }
    }
    // Paints the handed-over conditions at once, since the query that follows holds up the event
    // loop while it runs.
    target->repaint();
    target->spbQueryClick();
}

ReportRegistrations::ReportRegistrations(const std::vector<ReportSpec>& reports) : m_reports(reports)
{
    // Each factory captures a reference to its element of the table. Besides outliving this
    // object, the table must not grow or be reordered, or the references would point to the wrong
    // place.
    for (const ReportSpec& report : m_reports)
        RegisterClass(report.className, TfrmReport::staticMetaObject,
                      [&report](QWidget* owner) -> QObject* { return new TfrmReport(report, owner); });
}

ReportRegistrations::~ReportRegistrations()
{
    // Uses the same names and meta-object as the constructor, so exactly the entries made there
    // are withdrawn.
    for (const ReportSpec& report : m_reports)
        UnRegisterClass(report.className, TfrmReport::staticMetaObject);
}

} // namespace pellora
