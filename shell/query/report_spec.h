#pragma once

#include "controls/grid/grid_style.h"
#include "shell/query/query.h"

#include <QFlags>
#include <QHash>
#include <QStringList>

#include <vector>

namespace pellora {

class TqxColumn;

/// What a result column is, besides its field and width.
enum class ReportColumnFlag {
    /// The hidden key that leads on from the row: no width, never shown.
    Key = 0x01,
    /// An amount of money.
    Money = 0x02,
    /// Totalled in the last row.
    Sum = 0x04,
    /// The last row counts the rows here.
    Count = 0x08,
    /// A whole number, such as a quantity.
    Whole = 0x10,
    /// A percentage.
    Percent = 0x20,
};
Q_DECLARE_FLAGS(ReportColumnFlags, ReportColumnFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportColumnFlags)

/// A column of the result: the procedure's field it shows, its width (0 for the grid's own), and what it is.
struct ReportColumn {
    QString field;
    int width = 0;
    ReportColumnFlags flags;
};

/// Where a parameter of the call takes its value from, when not from the condition of its own name.
struct ReportParameter {
    /// As the call text writes it, with its "@".
    QString name;
    /// The condition's field: the editor "edt" + field, or the radio group "rad" + field.
    QString field;
    /// A value list passes its shown text rather than its position, as the lists of bill types do.
    bool shownText = false;
};

/// Where a double-click on a row leads: nowhere, to the bill of the row's type, to a fixed program on the row's key,
/// or to another report, opened on the row's key with some of this window's conditions.
struct ReportDrillDown {
    enum class Kind { None, ByBillType, Program, Report };
    Kind kind = Kind::None;
    /// ByBillType: the bill-type texts and the programs that open them; a type not here opens nothing.
    QHash<QString, QString> programs;
    /// ByBillType: the grid column that holds the type.
    int typeColumn = 2;
    /// ByBillType: a till sale ("零售单") is shown with its lines in the sale viewer, since no program opens a sale
    /// that was made: the till only makes new ones.
    bool tillSales = false;
    /// Program: the program opened on the key. Report: the report opened.
    QString program;
    /// Report: the target's condition that gets the row's key.
    QString keyField;
    /// Report: the conditions whose text the target gets from this window (the dates).
    QStringList texts;
    /// Report: the conditions whose key alone the target gets from this window (organisations, product groups).
    QStringList keys;

    static ReportDrillDown ByBillType(QHash<QString, QString> programs, int typeColumn = 2);
    /// ByBillType, and the till sales in the sale viewer.
    static ReportDrillDown ByBillTypeAndTillSale(QHash<QString, QString> programs, int typeColumn = 2);
    static ReportDrillDown Program(const QString& program);
    static ReportDrillDown Report(const QString& program, const QString& keyField, QStringList texts, QStringList keys);
};

/// One report as data: its call, its conditions, its columns, its chart and where its rows lead. From it TfrmReport
/// builds the whole window, so a report that needs nothing of its own is one entry of its module's table.
///
///     ReportSpec{.className = "TfrmSPslCustomerSale",
///                .call = "SPslCustomerSale @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,"
///                        "@messageNo",
///                .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), Lookup("orgTypeID", kOrgTypes),
///                               Lookup("orgID", kOrganizations), Lookup("customerID", kCustomers)},
///                .columns = {{"customerID", -1, Key}, {"customerNo", 150, Count}, ...},
///                .chartLabel = "customerNameBrief", .chartValue = "DTamount",
///                .gridStyle = {gsColorRow, gsTitleSort},
///                .drillDown = ReportDrillDown::Report("D22", "customerID", {"dateStarted", "dateTo"},
///                                                      {"orgID", "orgTypeID"})}
struct ReportSpec {
    /// The class name the window is registered under: "Tfrm" + the procedure.
    const char* className = "";
    /// The procedure's name, a blank, and its "@" parameters separated by commas.
    QString call;
    /// The condition fields, in tab order. A field without bounds is placed in the next cell of three columns.
    std::vector<FieldSpec> conditions;
    /// Parameters that take their value from a condition of another name. "@orgIDselected", "@dateBegin" and
    /// "@dateEnd" take "orgID", "dateStarted" and "dateTo" unless a report says otherwise; "@userName" and "@userID"
    /// are the user, "@aspID" the tenant, "@messageNo" '0000', and the product filters without a condition ''.
    std::vector<ReportParameter> parameters;
    /// The result's columns from column 1 on.
    std::vector<ReportColumn> columns;
    /// The chart's label and value columns; none for a report without a chart.
    QString chartLabel;
    QString chartValue;
    /// Shows "显示图表" even without chart columns.
    bool chartButton = false;
    TGridStyles gridStyle = {gsColorRow};
    /// A horizontal scroll bar, for results wider than the window.
    bool hScroll = false;
    /// The condition that opens with the user's organisation; empty for none.
    QString orgField = QStringLiteral("orgID");
    /// The columns are shown before the first query as well.
    bool columnsOnShow = true;
    ReportDrillDown drillDown;
};

/// The product filters that a call may name and a report need not offer: each is '' unless a condition gives it.
const QStringList& ProductFilterParameters();

/// A report window as its description makes it. A report that needs more than a description derives from it: it may
/// define its columns from the result (DefineColumns()), adjust the bound grid after the base's FillGrid(), or lead on
/// from a row in its own way (spbGoClick(), calling the base first).
class TfrmReport : public TfrmQuery {
    Q_OBJECT

public:
    explicit TfrmReport(const ReportSpec& spec, QWidget* owner = nullptr);

    /// The condition placeholders of the description, before the base builds their editors.
    void FormCreate() override;
    /// The call text and the chart's columns; the buttons that the report does not use are hidden.
    void Init() override;
    /// Composes the call from the conditions, reads the result into GetDataSet(), and then the base's query.
    void Query() override;
    /// The columns, the grid's style and scrolling, then the base's binding.
    void FillGrid() override;
    /// After the base's: the user's organisation, the first item of each value list and radio group, and the columns.
    void FormShow() override;
    /// After the base's: where the row leads, as the description says.
    void spbGoClick() override;

    /// The call as Query() sends it: every "@" parameter of the call text once, in its order, replaced by its value
    /// quoted. Throws Error for a parameter that nothing gives a value.
    QString ComposedCall() const;
    /// The value a parameter of the call takes, unquoted. A report whose parameters come from elsewhere than its
    /// conditions overrides it and asks the base for the others.
    virtual QString ParameterValue(const QString& name) const;

    const ReportSpec& Spec() const { return m_spec; }

protected:
    /// Defines the grid's columns from column 1 on; the base adds the description's.
    virtual void DefineColumns(TqxGrid& grid);
    /// Adds one column to the grid as a description gives it.
    static TqxColumn& AddColumn(TqxGrid& grid, const ReportColumn& column);

    /// Whether a row may lead to the program: only to one the user may use, as the menu offers it.
    bool MayOpen(const QString& program) const;
    /// Refuses with "你没有执行此项操作的权限" unless the row may lead to the program.
    void CheckMayOpen(const QString& program) const;

private:
    void OpenBill(const QString& program, const QString& key);
    void OpenReport(const QString& key);

    const ReportSpec& m_spec;
};

/// Registers a table of report descriptions, each under its class name as a TfrmReport, for as long as it lives; the
/// table must outlive it. A module holds one as a static object of its entry file.
class ReportRegistrations {
public:
    explicit ReportRegistrations(const std::vector<ReportSpec>& reports);
    ~ReportRegistrations();
    ReportRegistrations(const ReportRegistrations&) = delete;
    ReportRegistrations& operator=(const ReportRegistrations&) = delete;

private:
    const std::vector<ReportSpec>& m_reports;
};

} // namespace pellora
