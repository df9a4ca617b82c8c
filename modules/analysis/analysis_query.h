#pragma once

// What the five analyses share: their conditions, the "依( … )汇总显示" row of group-by buttons, the scope of
// warehouses they ask for, and the call that takes the tenant first.

#include "shell/query/report_spec.h"

#include <vector>

class QRadioButton;
class QWidget;

namespace pellora::analysis {

/// One group-by button: the button's name, its caption and the result fields the procedure groups by.
struct GroupButton {
    const char* name;
    const char* caption;
    QString fields;
};

/// What the goods' group-by buttons group by beyond their own fields.
enum class PerWarehouse { No, Yes };

/// The group-by buttons of the analyses that group the goods, in their order: 货品, 款式, 类别, 尺码组, 尺码, 颜色,
/// 面料, 品牌, 年份, 布卡 and 季节, then 仓库 where the analysis has it. Each groups by its own code and name fields,
/// the goods by `byProduct`; per warehouse every grouping but the warehouse's also groups by the warehouse's name.
std::vector<GroupButton> GoodsGroupButtons(const QString& byProduct, bool byWarehouse,
                                           PerWarehouse perWarehouse = PerWarehouse::No);

/// The condition editor of an analysis field: the lookups, the period's days, the free texts and the warehouse scope,
/// each with its placeholder's hint. Value lists that differ between the analyses are given by the window itself.
FieldSpec AnalysisCondition(const QString& field);
std::vector<FieldSpec> AnalysisConditions(const QStringList& fields);
/// A value list of the analysis's own, whose items are separated by ",".
FieldSpec AnalysisList(const QString& field, const QString& items);

/// A whole number of a cell or a result value; what is empty or no number counts as 0.
qint64 WholeOf(const QString& text);

/// The base of the analyses. Their procedures take the tenant first and the grouping last but one, as the
/// comma-separated result fields of the checked group-by button; those that ask for stock name a warehouse or an
/// organisation, by the scope chosen in "edtwarehouseType", and are refused before anything is sent when the scope's
/// editor is empty.
class TfrmAnalysisQuery : public TfrmReport {
    Q_OBJECT

public:
    /// Which of the scope's editors must hold something before a query.
    enum class ScopeCheck { None, Warehouse, WarehouseOrOrganisation };

    TfrmAnalysisQuery(const ReportSpec& spec, QWidget* owner, ScopeCheck scope = ScopeCheck::None);

    /// After the base's: the group-by row under the conditions, inside their frame.
    void Init() override;
    /// The scope check, then the base's query.
    void Query() override;
    /// "@orgWarehouseID" by the scope, "@groupBy" by GroupByValue(), the others as the base finds them.
    QString ParameterValue(const QString& name) const override;
    /// Hides or shows the group-by row with the conditions.
    void ShowHide() override;

    /// The fields of the first checked group-by button; '' when none is checked.
    QString GetGroupBy() const;

protected:
    /// The buttons of the group-by row and the words after its brackets; the first button is checked. A window
    /// calls it in its constructor.
    void SetGroupButtons(std::vector<GroupButton> buttons, const QString& after);
    /// Buttons of the report base that the window does without, hidden by Init(); a window calls it in its
    /// constructor.
    void HideButtons(QStringList names) { m_hiddenButtons = std::move(names); }
    /// The name of the first checked group-by button; '' when none is checked.
    QString Grouping() const;
    /// What "@groupBy" sends: the checked button's fields, or for a window without buttons its condition of that name,
    /// unless the window groups otherwise.
    virtual QString GroupByValue() const;

    /// Puts the value list's item at the position into its editor, as choosing it does.
    void ChooseItem(const QString& field, int index);
    /// Puts a looked-up record's text and key into its editor.
    void ChooseRecord(const QString& field, const QString& text, const QString& key);

private:
    void BuildGroupRow();

    ScopeCheck m_scope;
    std::vector<GroupButton> m_buttons;
    QString m_after;
    QStringList m_hiddenButtons;
    QWidget* m_groupRow = nullptr;
    std::vector<QRadioButton*> m_radios;
};

} // namespace pellora::analysis
