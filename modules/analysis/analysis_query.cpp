// The analyses' shared conditions, group-by row, scope check and call.

#include "modules/analysis/analysis_query.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "platform/values/money.h"
#include "runtime/cache/cache.h"
#include "shell/document/document.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <cstddef>
#include <iterator>

namespace pellora::analysis {
namespace {

/// The lookups of the analyses' conditions, by field.
const QHash<QString, QString>& Lookups()
{
    // Each value is the table, its key field, its code field and its name field, parted by colons.
    // The map is static so that the iterators from separate calls, as AnalysisCondition() compares
    // them, belong to the same container.
    static const QHash<QString, QString> lookups = {
        {"orgID", "TbsOrganizations:orgID:orgNo:orgName:4"},
        {"warehouseID", "TstWarehouses:warehouseID:warehouseNo:warehouseName"},
        {"styleID", "TbsStyles:styleID:styleNo:styleName"},
        {"classID", "TbsClasses:classID:classNo:className"},
        {"groupID", "TbsGroups:groupID:groupNo:groupName"},
        {"sizeID", "TbsSizes:sizeID:sizeNo:sizeName"},
        {"colorID", "TbsColors:colorID:colorNo:colorName"},
        {"ingredientID", "TbsIngredients:ingredientID:ingredientNo:ingredientName"},
        {"brandID", "TbsBrands:brandID:brandNo:brandName"},
        {"seasonID", "TbsSeasons:seasonID:seasonNo:seasonName"},
        {"empID", "TbsEmployees:empID:empNo:empName"},
        {"vipID", "TbsVipCustomers:vipID:vipNo:name"},
        {"orgTypeID", "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName"},
    };
    return lookups;
}

/// Fields whose place in the tab order is fixed, whatever the window's order of conditions.
const QHash<QString, int>& FixedOrders()
{
    // A field missing here gets order 0 in AnalysisCondition().
    static const QHash<QString, int> orders = {{"seasonID", 10}, {"orgTypeID", 3}};
    return orders;
}

/// The gap between the last row of conditions and the group-by row, and the row's height.
constexpr int kGroupRowGap = 4;
constexpr int kGroupRowHeight = 22;
// Kept free on both sides of the row: a frame 800 wide leaves 760 for the buttons.
constexpr int kGroupRowLeft = 20;
constexpr int kGroupRowSpacing = 8;

} // namespace

// A field that matches no case becomes a plain text editor, so a misspelt name raises no error
// here. The order of the "warehouseType" items matters: position 0 is the single warehouse, which
// Query() and ParameterValue() test for as "0".
FieldSpec AnalysisCondition(const QString& field)
{
    FieldSpec spec;
    if (const auto lookup = Lookups().constFind(field); lookup != Lookups().cend())
        spec = Lookup(field, *lookup);
    else if (field == "dateStarted" || field == "dateTo")
        spec = DateEdit(field);
    else if (field == "warehouseType")
        spec = ValueList(field, "当前仓库,当前机构的仓库,下属仓库");
    else
        spec = Text(field);
    // Set after the branches, because each of them replaces the whole spec.
    spec.order = FixedOrders().value(field, 0);
    return spec;
}

std::vector<FieldSpec> AnalysisConditions(const QStringList& fields)
{
    std::vector<FieldSpec> conditions;
    for (const QString& field : fields)
        conditions.push_back(AnalysisCondition(field));
    return conditions;
}

FieldSpec AnalysisList(const QString& field, const QString& items)
{
    return ValueList(field, items);
}

// Text that Money::Parse() rejects falls back to a default Money instead of failing.
qint64 WholeOf(const QString& text)
{
    return Money::Parse(text.trimmed()).value_or(Money()).Whole();
}

// With PerWarehouse::Yes the style button groups by "styleNo,styleName,warehouseName", while
// `byProduct` is taken unchanged, so the caller has to include the warehouse's name in it.
std::vector<GroupButton> GoodsGroupButtons(const QString& byProduct, bool byWarehouse, PerWarehouse perWarehouse)
{
    // The goods' button has to stay first: the loop below skips the first entry, and
    // BuildGroupRow() checks it.
    std::vector<GroupButton> buttons = {
        {"radByProduct", "货品", byProduct},
        {"radByStyle", "款式", "styleNo,styleName"},
        {"radByClass", "类别", "classNo,className"},
        {"radByGroup", "尺码组", "groupNo,groupName"},
        {"radBySize", "尺码", "sizeNo,sizeName"},
        {"radByColor", "颜色", "colorNo,colorName"},
        {"radByIngredient", "面料", "ingredientNo,ingredientName"},
        {"radByBrand", "品牌", "brandNo,brandName"},
        {"radByYear", "年份", "year"},
        {"radByGender", "布卡", "clothCode"},
        {"radBySeason", "季节", "seasonName"},
    };
    // The goods' fields are the window's own, the warehouse's name among them where it groups by warehouse.
    if (perWarehouse == PerWarehouse::Yes)
        for (auto button = std::next(buttons.begin()); button != buttons.end(); ++button)
            button->fields += ",warehouseName";
    // Added after the loop, so that its own warehouseName is not appended a second time.
    if (byWarehouse)
        buttons.push_back({"radByWarehouse", "仓库", "warehouseNo,warehouseName"});
    return buttons;
}

TfrmAnalysisQuery::TfrmAnalysisQuery(const ReportSpec& spec, QWidget* owner, ScopeCheck scope)
    : TfrmReport(spec, owner), m_scope(scope)
{
}

// Only stores the buttons; Init() builds the row from them. A call after that would change the
// fields GetGroupBy() looks up but not the radio buttons on the screen.
void TfrmAnalysisQuery::SetGroupButtons(std::vector<GroupButton> buttons, const QString& after)
{
    m_buttons = std::move(buttons);
    m_after = after;
}

void TfrmAnalysisQuery::Init()
{
    TfrmReport::Init();
    // The temporary Latin-1 copy lives until the end of the statement, long enough for Button() to
    // read the pointer.
    for (const QString& name : m_hiddenButtons)
        Button(name.toLatin1().constData()).hide();
    // Here rather than at creation: the frame of the conditions is measured once Init() is done, and the row is part
    // of it.
    if (!m_buttons.empty() && m_groupRow == nullptr)
        BuildGroupRow();
}

// Needs at least one button, since the first is checked without a test; Init() sees to that, and
// its null check keeps a repeated call from growing the frame twice. The row owns its labels and
// radio buttons, and m_radios merely points to them.
void TfrmAnalysisQuery::BuildGroupRow()
{
    QFrame& frame = ShapeBK();
    m_groupRow = new QWidget(this);
    m_groupRow->setObjectName("GroupBy");
    std::vector<QWidget*> items;
    auto* opening = new QLabel("依(", m_groupRow);
    opening->setObjectName("Label4");
    items.push_back(opening);
    auto* group = new QButtonGroup(m_groupRow);
    for (const GroupButton& button : m_buttons) {
        auto* radio = new QRadioButton(button.caption, m_groupRow);
        radio->setObjectName(button.name);
        group->addButton(radio);
        items.push_back(radio);
        m_radios.push_back(radio);
    }
    auto* closing = new QLabel(")" + m_after, m_groupRow);
    closing->setObjectName("Label4After");
    items.push_back(closing);
    // Gives Grouping() an answer before the user has clicked anything.
    m_radios.front()->setChecked(true);

    // The buttons run on in lines as wide as the frame, under the last row of conditions and inside their frame,
    // which grows by the lines. The closing text never starts a line alone: the last button goes on with it.
    const int width = frame.width() - 2 * kGroupRowLeft;
    int left = 0;
    int line = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        QWidget* item = items[index];
        const QSize size = item->sizeHint();
        // The item before the closing text reserves room for both. With 600 to fill, 500 used, a
        // button of 60 and a closing text of 70, 500 + 60 + 8 + 70 = 638 moves the button down,
        // although it would fit by itself.
        const int needed = index + 2 == items.size()
                               ? size.width() + kGroupRowSpacing + items.back()->sizeHint().width()
                               : size.width();
        // An item wider than the whole row stays where it is at the start of a line, as wrapping
        // it would only leave an empty line.
        if (left > 0 && left + needed > width) {
            left = 0;
            ++line;
        }
        // Centres the item in its line: one 16 high on the second line starts at 22 + 3 = 25.
        item->setGeometry(left, line * kGroupRowHeight + (kGroupRowHeight - size.height()) / 2, size.width(),
                          size.height());
        left += size.width() + kGroupRowSpacing;
    }
    const int height = (line + 1) * kGroupRowHeight;
    // bottom() is the last pixel inside, hence the + 1. A frame at 40 with height 100 ends at 140,
    // so the row starts at 134; with two lines the frame grows by 48 to 188 and the row ends at
    // 178, keeping 10 below it.
    const int top = frame.geometry().bottom() + 1 - 10 + kGroupRowGap;
    m_groupRow->setGeometry(kGroupRowLeft, top, width, height);
    frame.resize(frame.width(), frame.height() + kGroupRowGap + height);
    // The row is a child of the window, not of the frame, so it must be stacked above the frame to
    // be seen.
    m_groupRow->raise();
}

QString TfrmAnalysisQuery::Grouping() const
{
    for (const QRadioButton* radio : m_radios) {
        if (radio->isChecked())
            return radio->objectName();
    }
    return {};
}

// Finds the fields by the radio button's object name, so names must be unique within the row: the
// first match wins.
QString TfrmAnalysisQuery::GetGroupBy() const
{
    const QString checked = Grouping();
    for (const GroupButton& button : m_buttons) {
        if (checked == QLatin1StringView(button.name))
            return button.fields;
    }
    return {};
}

// Calls the base's ParameterValue() by name, since this class's own sends "groupBy" back here and
// would recurse without end.
QString TfrmAnalysisQuery::GroupByValue() const
{
    // Without buttons the grouping is a condition like any other.
    return m_buttons.empty() ? TfrmReport::ParameterValue("groupBy") : GetGroupBy();
}

// For the warehouse or organisation it sends the key held with the editor, not the text shown, and
// an empty string if the window lacks that editor.
QString TfrmAnalysisQuery::ParameterValue(const QString& name) const
{
    if (name.compare("orgWarehouseID", Qt::CaseInsensitive) == 0) {
        // One warehouse names the warehouse; the organisation's own and its subtree's name the organisation.
        const QString field = TfrmReport::ParameterValue("warehouseType") == "0" ? "warehouseID" : "orgID";
        auto* edit = FindNamed<QLineEdit>(*this, "edt" + field);
        return edit != nullptr ? KeyHint(*edit).trimmed() : QString();
    }
    if (name.compare("groupBy", Qt::CaseInsensitive) == 0)
        return GroupByValue();
    return TfrmReport::ParameterValue(name);
}

// The check looks at the editor's text, and a missing editor counts as empty.
// ScopeCheck::Warehouse lets an empty organisation pass. The abort is thrown after the notice, so
// the base's query never starts.
void TfrmAnalysisQuery::Query()
{
    if (m_scope != ScopeCheck::None) {
        const auto empty = [this](const QString& field) {
            auto* edit = FindNamed<QLineEdit>(*this, "edt" + field);
            return edit == nullptr || edit->text().trimmed().isEmpty();
        };
        if (TfrmReport::ParameterValue("warehouseType") == "0") {
            if (empty("warehouseID")) {
                ShowHintMessage("请选择一个仓库");
                throw SilentAbort();
            }
        } else if (m_scope == ScopeCheck::WarehouseOrOrganisation && empty("orgID")) {
            ShowHintMessage("请选择一个机构");
            throw SilentAbort();
        }
    }
    TfrmReport::Query();
}

// The base goes first, because the row's visibility is read from the height the frame has
// afterwards: it shows only at the full height of the conditions.
void TfrmAnalysisQuery::ShowHide()
{
    TfrmReport::ShowHide();
    if (m_groupRow != nullptr)
        m_groupRow->setVisible(ShapeBK().height() == ConditionHeight());
}

// The position counts from 0 and is stored as the editor's key, so item 0 gets the key "0". A
// field without an editor is passed over silently.
void TfrmAnalysisQuery::ChooseItem(const QString& field, int index)
{
    if (auto* edit = FindNamed<QLineEdit>(*this, "edt" + field)) {
        edit->setText(ItemString(*edit, index));
        SetKeyHint(*edit, QString::number(index));
    }
}

// Text and key must belong to the same record, as nothing here compares them: Query() tests the
// text, while "@orgWarehouseID" sends the key.
void TfrmAnalysisQuery::ChooseRecord(const QString& field, const QString& text, const QString& key)
{
    if (auto* edit = FindNamed<QLineEdit>(*this, "edt" + field)) {
        edit->setText(text);
        SetKeyHint(*edit, key);
    }
}

} // namespace pellora::analysis
