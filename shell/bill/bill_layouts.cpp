// The detail grid's layouts: the columns that the base adds for each, the widths that the configuration and
// "Bin\Grid.ini" set, the size columns shown as the user moves, and the rebuild when the user picks another layout.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "platform/files/ini_file.h"
#include "runtime/cache/cache.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

constexpr int kSizeWidth = 25;

/// Renumbers the column references of a module's formula: column s of the module's layout is now at `last` + s - 1.
/// All references are mapped at once, so no new number is mapped again.
QString Renumbered(const QString& formula, int last)
{
    static const QRegularExpression reference(QStringLiteral("\\[C([0-9]+)\\]"));
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(formula)) {
        result += formula.mid(from, match.capturedStart() - from);
        result += "[C" + QString::number(last + match.captured(1).toInt() - 1) + "]";
        from = match.capturedEnd();
    }
    return result + formula.mid(from);
}

/// The key of a size read from a text cell of the cached tables.
QString Key(const Row& row, const char* field)
{
    return row.Text(field).trimmed();
}

} // namespace

bool bill::IsSizeColumn(const TqxColumn& column)
{
    return column.IsMutiTitle() && column.FieldName().isEmpty();
}

int TfrmBill::ColorCol() const
{
    if (m_grid == nullptr || m_billGridType == btNormal || m_billGridType == btSizeHide)
        return -1;
    return m_grid->ColumnIndex("colorID");
}

std::pair<int, int> TfrmBill::SizeCols() const
{
    std::pair<int, int> found{-1, -1};
    if (m_grid == nullptr)
        return found;
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        if (!IsSizeColumn(*m_grid->Columns(col)))
            continue;
        if (found.first < 0)
            found.first = col;
        found.second = col;
    }
    return found;
}

int TfrmBill::RowTagCol() const
{
    if (m_grid == nullptr)
        return -1;
    for (int col = m_grid->ColCount() - 1; col > 0; --col) {
        const TqxColumn& column = *m_grid->Columns(col);
        if (column.FieldName().isEmpty() && !column.IsMutiTitle() && column.Hint() == kRowTagField)
            return col;
    }
    return -1;
}

void TfrmBill::AddRowTagColumn()
{
    if (m_grid == nullptr || RowTagCol() > 0)
        return;
    // Each row carries a tag of its own, which moves with it when rows are inserted or deleted, and which the records
    // of the row carry too: two rows of one style and colour never share their records, and a plain line finds the
    // record that it was loaded or picked with.
    TqxColumn& tag = *m_grid->AddColumn();
    tag.SetHint(kRowTagField);
    tag.SetReadOnly(true);
    tag.SetWidth(-1);
}

int TfrmBill::SizeColOf(const QString& groupID, const QString& sizeID) const
{
    if (m_grid == nullptr || sizeID.isEmpty())
        return -1;
    if (m_billGridType == btSizeExtend) {
        const int colorCol = ColorCol();
        for (const QString& line : m_groupSizeLines) {
            const QStringList keys = line.split(',');
            if (keys.value(0) != groupID)
                continue;
            const int position = static_cast<int>(keys.indexOf(sizeID));
            const int col = colorCol + position;
            if (position > 0 && col < m_grid->ColCount() && IsSizeColumn(*m_grid->Columns(col)))
                return col;
            return -1;
        }
        return -1;
    }
    if (m_billGridType == btSizeFullExtend) {
        const auto [first, last] = SizeCols();
        for (int col = first; first > 0 && col <= last; ++col) {
            if (m_grid->Columns(col)->Hint() == sizeID)
                return col;
        }
    }
    return -1;
}

void TfrmBill::AddSizeColumn()
{
    if (m_grid == nullptr || m_grid->ColCount() < 2)
        return;
    int anchor = 1;
    // The ingredient of a style: only where a row is one.
    if (Cache() != nullptr && Cache()->GetConfig().displayIngredient &&
        m_grid->Columns(1)->FieldName().compare(u"styleID", Qt::CaseInsensitive) == 0 &&
        m_grid->ColumnIndex("ingredientID") < 0) {
        TqxColumn& ingredient = *m_grid->InsertColumn(2);
        ingredient.SetFieldName("ingredientID");
        ingredient.SetCodeFieldName("ingredientNo");
        ingredient.SetDisplayFieldName("ingredientName");
        ingredient.SetLookupTable("TbsIngredients");
        ingredient.SetColumnType(ctLookUp);
        ingredient.SetWidth(180);
        ingredient.SetReadOnly(true);
        m_grid->Columns(1)->SetWidth(60);
        anchor = 2;
    } else if (m_grid->ColumnIndex("ingredientID") == 2) {
        anchor = 2;
    }

    const bool sized = m_billGridType == btSizeExtend || m_billGridType == btSizeFullExtend;
    if (sized && Cache() != nullptr && ColorCol() < 0) {
        m_grid->SetUseMutiTitle(true);
        TqxColumn& color = *m_grid->InsertColumn(anchor + 1);
        color.SetFieldName("colorID");
        color.SetCodeFieldName("colorNo");
        color.SetDisplayFieldName("colorName");
        color.SetLookupTable("TbsColors");
        color.SetColumnType(ctLookUp);
        color.SetAllowNull(false);
        color.SetWidth(60);
        color.SetReadOnly(true);
        color.SetTitle(Cache()->GetFieldDesc("colorName"));
        anchor += 1;
        const DataSet sizes = Cache()->DataSets("TbsSizes")->Unfiltered().OrderedBy({{"OrderBy"}});
        const auto newSize = [&](int col, const QString& title) {
            TqxColumn& size = *m_grid->InsertColumn(col);
            size.SetIsMutiTitle(true);
            size.SetIsInteger(true);
            size.SetTitle(title);
            return &size;
        };
        if (m_billGridType == btSizeExtend) {
            const DataSet groups = Cache()->DataSets("TbsGroups")->Unfiltered();
            const DataSet members = Cache()->DataSets("TbsGroupSizes")->Unfiltered();
            int g = 0;
            for (const Row group : groups) {
                ++g;
                const QString groupID = Key(group, "GroupID");
                QStringList line{groupID};
                int p = 1;
                for (const Row size : sizes) {
                    const QString sizeID = Key(size, "sizeID");
                    if (!members.Find({{"GroupID", groupID}, {"sizeID", sizeID}}))
                        continue;
                    const int col = anchor + p;
                    const QString name = size.Text("sizeName").trimmed();
                    if (g == 1 || col >= m_grid->ColCount() || !IsSizeColumn(*m_grid->Columns(col))) {
                        newSize(col, QString(g - 1, '|') + name)->SetWidth(kSizeWidth);
                    } else {
                        TqxColumn& column = *m_grid->Columns(col);
                        const int levels = static_cast<int>(column.Title().count('|'));
                        column.SetTitle(column.Title() + QString(std::max(g - 1 - levels, 0), '|') + name);
                    }
                    line << sizeID;
                    ++p;
                }
                m_groupSizeLines << line.join(',');
            }
        } else {
            // The expanded layout has a column for every size, hidden until a row shows sizes of its own.
            int col = anchor;
            for (const Row size : sizes.OrderedBy({{"OrderBy", true}})) {
                TqxColumn& column = *newSize(++col, size.Text("sizeName").trimmed());
                column.SetHint(Key(size, "sizeID"));
                column.SetWidth(-1);
            }
        }
    } else if (sized) {
        anchor = ColorCol();
    }

    // Column s of the module's layout has moved to L + s - 1, L being the last base column so far; the quantity
    // column adds the size columns up.
    int last = anchor;
    int levels = 0;
    QStringList sizeCells;
    for (int col = anchor + 1; col < m_grid->ColCount(); ++col) {
        TqxColumn& column = *m_grid->Columns(col);
        if (IsSizeColumn(column)) {
            sizeCells << "[C" + QString::number(col) + "]";
            const int own = static_cast<int>(column.Title().count('|'));
            levels = std::max(levels, own);
            if (own < levels)
                column.SetTitle(column.Title() + QString(levels - own, '|'));
            last = col;
        } else if (!column.Formula().isEmpty() && anchor > 1) {
            column.SetFormula(Renumbered(column.Formula(), last));
        }
    }
    // The two-dimensional layout keeps the module's quantity column as it is, whether it is shown from the start or
    // picked later: its cell is where the colour-by-size editor opens, and a read-only column opens that editor
    // read-only, so a bill in that layout could take no quantities at all.
    if (const int qty = m_qtyField.isEmpty() ? -1 : m_grid->ColumnIndex(m_qtyField); qty > 0 && sized) {
        TqxColumn& column = *m_grid->Columns(qty);
        column.SetFormula(sizeCells.join('+'));
        column.SetIsInteger(true);
        column.SetReadOnly(true);
    }
    if (levels > 0)
        m_grid->RaiseTitleLevels(levels + 1);
    AddRowTagColumn();
}

void TfrmBill::AdjustGridWidth()
{
    if (m_grid == nullptr || Cache() == nullptr)
        return;
    const TConfigInfo config = Cache()->GetConfig();
    for (const auto& [field, shown] : {std::pair{"unitID", config.displayUnit},
                                       {"taxRate", config.displayTaxRate},
                                       {"ingredientID", config.displayIngredient}}) {
        const int col = m_grid->ColumnIndex(field);
        if (!shown && col > 0)
            m_grid->Columns(col)->SetWidth(-1);
    }
    // The widths that a shop sets by hand beside the program, read after the hiding: a width shows a hidden column.
    const IniFile widths(FindFile(FindFile(Cache()->GetAppPath(), "Bin"), "Grid.ini"));
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        TqxColumn& column = *m_grid->Columns(col);
        const QString& field = column.FieldName();
        if (field.isEmpty() || widths.Read("Width", field).trimmed().isEmpty())
            continue;
        // A width that is no whole number leaves the column as it is.
        if (const int width = widths.ReadInt("Width", field, column.Width()); width != column.Width())
            column.SetWidth(width);
    }
}

void TfrmBill::ChangeGridType()
{
    if (State() != TqxState::isBrowser)
        Refuse(kPending);
    const TBillGridType chosen = m_billGridType;
    // The stamps sit on the detail grid, which goes.
    for (QLabel* stamp : {m_checked, m_finished})
        stamp->setParent(this);
    SetGrid(nullptr);
    delete MasterGrid();
    SetMasterGrid(nullptr);
    m_details.Close();
    ReplayInit();
    // A module's Init() may name its own layout: the one the user picked stands.
    m_billGridType = chosen;
    if (m_qtyField.isEmpty())
        m_qtyField = "qty";
    if (MasterGrid() != nullptr)
        MasterGrid()->SetDataSet(GetDataSet());
    m_grid->hide();
    m_qtyEditData.details = &m_details;
    // A row of the two-dimensional layout is a style whose records the bill keeps by row.
    m_qtyEditData.rowRecords = m_billGridType == btSizeHide ? static_cast<TQtyRowRecords*>(this) : nullptr;
    if (m_billGridType != btNormal && m_grid->ColCount() > 1)
        m_grid->Columns(1)->SetInsertOnly(true);
    if (m_billGridType == btSizeExtend || m_billGridType == btSizeFullExtend)
        AddSizeColumn();
    else
        AddRowTagColumn();
    RefreshLookupDataSet();
    RefreshCaption();
    FillGrid();
    DetailGridEditable(false);
    FormResize();
    m_grid->show();
    FillText();
}

void TfrmBill::ReplayInit()
{
    // What the first Init() made, by parent and name: the header's placeholders, a module's menu items.
    QHash<std::pair<QObject*, QString>, QList<QPointer<QObject>>> made;
    QSet<QObject*> before;
    for (QObject* object : findChildren<QObject*>()) {
        before.insert(object);
        if (!object->objectName().isEmpty())
            made[{object->parent(), object->objectName()}] << object;
    }
    Init();
    // Each object that Init() makes again takes the place of its twin of the first run, which goes.
    QList<QPointer<QObject>> again;
    for (QObject* object : findChildren<QObject*>()) {
        if (!before.contains(object) && !object->objectName().isEmpty())
            again << object;
    }
    for (const QPointer<QObject>& object : again) {
        if (object.isNull())
            continue;
        for (const QPointer<QObject>& twin : made.value({object->parent(), object->objectName()})) {
            if (!twin.isNull() && twin != object && twin->metaObject() == object->metaObject())
                delete twin.data();
        }
    }
}

void TfrmBill::N4Click()
{
    m_billGridType = btSizeHide;
    ChangeGridType();
}

void TfrmBill::B1Click()
{
    m_billGridType = btSizeExtend;
    ChangeGridType();
}

void TfrmBill::C1Click()
{
    m_billGridType = btSizeFullExtend;
    ChangeGridType();
}

void TfrmBill::OnSelectDetailGridCell(TqxGrid& grid, int col, int row, bool&)
{
    if (&grid != m_grid)
        return;
    const auto [first, last] = SizeCols();
    if (first < 0)
        return;
    if (m_billGridType == btSizeExtend) {
        for (int size = first; size <= last; ++size)
            grid.Columns(size)->SetWidth(col > last ? -1 : kSizeWidth);
        return;
    }
    if (m_billGridType != btSizeFullExtend || Cache() == nullptr)
        return;
    if (State() == TqxState::isBrowser) {
        for (int size = first; size <= last; ++size) {
            bool used = false;
            for (int data = 1; data <= grid.LastDataRow() && !used; ++data)
                used = !grid.Cells(size, data).trimmed().isEmpty();
            grid.Columns(size)->SetWidth(used ? kSizeWidth : -1);
        }
        return;
    }
    const QString style = grid.Cells(1, row).trimmed();
    const DataSet& styles = *Cache()->DataSets("TbsStyles");
    const std::optional<Row> found = style.isEmpty() ? std::nullopt : styles.Find("styleID", style);
    if (!found)
        return;
    const DataSet members = Cache()->DataSets("TbsGroupSizes")->Unfiltered();
    const QString groupID = found->Text("groupID").trimmed();
    for (int size = first; size <= last; ++size) {
        const bool member = members.Find({{"groupID", groupID}, {"sizeID", grid.Columns(size)->Hint()}}).has_value();
        grid.Columns(size)->SetWidth(member ? kSizeWidth : -1);
    }
}

void TfrmBill::OnScrollGrid(bool value)
{
    const auto [first, last] = SizeCols();
    for (int size = first; first > 0 && size <= last; ++size)
        m_grid->Columns(size)->SetWidth(value ? kSizeWidth : -1);
}

} // namespace pellora
