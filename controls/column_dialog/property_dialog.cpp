#include "controls/column_dialog/property_dialog.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/glyphs.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace pellora {
namespace {

enum PropertyCol {
    kTitle = 1,
    kWidth,
    kDefault,
    kFormula,
    kAlignment,
    kReadOnly,
    kAllowNull,
    kAllowZero,
    kSumOn,
    kPropertyCols,
};

constexpr QSize kSize(632, 453);
constexpr QSize kButtonSize(100, 28);

/// The alignment as the dialog's list has it: 0 left, 1 right, 2 centre.
int AlignmentIndex(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

Qt::Alignment AlignmentOf(int index, Qt::Alignment before)
{
    const Qt::Alignment vertical = before & Qt::AlignVertical_Mask;
    switch (index) {
    case 1:
        return vertical | Qt::AlignRight;
    case 2:
        return vertical | Qt::AlignHCenter;
    default:
        return vertical | Qt::AlignLeft;
    }
}

QString Flag(bool on)
{
    return on ? "1" : "0";
}

QFrame* Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TfrmProperty::TfrmProperty(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmProperty");
    setWindowTitle("设置网格属性");
    resize(kSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QLabel("设置网格属性", this);
    top->setFixedHeight(30);
    top->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(top);
    layout->addWidget(Line(this));

    // The white ground that holds the grid, 10 pixels in from the sides.
    auto* ground = new QWidget(this);
    auto* groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(10, 15, 17, 38);
    m_gridFrame = new QWidget(ground);
    m_gridFrame->setAutoFillBackground(true);
    QPalette white = m_gridFrame->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_gridFrame->setPalette(white);
    auto* frameLayout = new QVBoxLayout(m_gridFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    groundLayout->addWidget(m_gridFrame);
    layout->addWidget(ground, 1);
    layout->addWidget(Line(this));

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(40);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(10, 0, 150 - kButtonSize.width(), 0);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_ok = new QPushButton(Glyph("Yes"), "确定(&Y)", bottom);
    m_ok->setObjectName("spbOK");
    m_cancel = new QPushButton(Glyph("No"), "取消(&N)", bottom);
    m_cancel->setObjectName("spbCancle");
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setMinimumSize(kButtonSize);
        // Enter belongs to the grid's cells; the buttons are pressed by click, mnemonic or the space bar.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addWidget(bottom);

    connect(m_ok, &QPushButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([&] { spbCancleClick(); }); });
}

TfrmProperty::~TfrmProperty() = default;

void TfrmProperty::BuildGrid()
{
    delete m_grid;
    m_grid = new TqxGrid(m_gridFrame);
    m_grid->setObjectName("PropertyGrid");
    m_gridFrame->layout()->addWidget(m_grid);
    // No row of the dialog may be deleted: each stands for a column of the target.
    m_grid->SetGridStyle({gsColorRow, gsShowEditor});
    m_grid->SetShowSum(true);
    m_grid->SetHScoll(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->SetColCount(kPropertyCols);

    TqxColumn& number = *m_grid->GetColumns(0);
    number.SetTitle("序号");
    number.SetRowNo(true);
    number.SetAlignment(Qt::AlignHCenter);
    const auto text = [&](int col, const char* title, int width) -> TqxColumn& {
        TqxColumn& column = *m_grid->GetColumns(col);
        column.SetTitle(title);
        column.SetWidth(width);
        return column;
    };
    text(kTitle, "列名", 100);
    text(kWidth, "列宽", 40).SetIsInteger(true);
    text(kDefault, "默认值", 60).SetAlignment(Qt::AlignRight);
    text(kFormula, "计算公式", 200);
    TqxColumn& alignment = text(kAlignment, "对齐方式", 80);
    alignment.SetColumnType(ctList);
    alignment.SetValueList("左对齐,右对齐,居中对齐");
    for (const auto& [col, title] : {std::pair{kReadOnly, "只读"}, std::pair{kAllowNull, "允许为空"},
                                     std::pair{kAllowZero, "允许为零"}, std::pair{kSumOn, "启用合计"}}) {
        TqxColumn& check = text(col, title, 60);
        check.SetColumnType(ctBoolean);
        check.SetAlignment(Qt::AlignHCenter);
    }
}

void TfrmProperty::SetGrid(TqxGrid& target)
{
    m_target = &target;
    BuildGrid();
    m_grid->SetRowCount(target.ColCount() + 3);

    m_targetCols.clear();
    for (int col = 1; col < target.ColCount(); ++col) {
        const TqxColumn& column = *target.GetColumns(col);
        if (column.IsMutiCurrency())
            continue;
        m_targetCols.push_back(col);
        const int row = static_cast<int>(m_targetCols.size());
        m_grid->SetCells(kTitle, row, column.Title());
        m_grid->SetCells(kWidth, row, QString::number(target.ColWidths(col)));
        m_grid->SetCells(kDefault, row, column.DefaultValue());
        m_grid->SetCells(kFormula, row, column.Formula());
        m_grid->SetCells(kAlignment, row, QString::number(AlignmentIndex(column.Alignment())));
        m_grid->SetCells(kReadOnly, row, Flag(column.ReadOnly()));
        m_grid->SetCells(kAllowNull, row, Flag(column.AllowNull()));
        m_grid->SetCells(kAllowZero, row, Flag(column.AllowZero()));
        m_grid->SetCells(kSumOn, row, Flag(column.SumOn()));
    }
    m_grid->SetRowCount(static_cast<int>(m_targetCols.size()) + 3);
    m_grid->FocusCellEdit(kTitle, 1);
}

int TfrmProperty::TargetCol(int row) const
{
    return row >= 1 && row <= static_cast<int>(m_targetCols.size()) ? m_targetCols[row - 1] : -1;
}

void TfrmProperty::spbOKClick()
{
    if (m_target && m_grid) {
        m_grid->ApplyEditText();
        for (int row = 1; row <= static_cast<int>(m_targetCols.size()); ++row) {
            TqxColumn* column = m_target->GetColumns(m_targetCols[row - 1]);
            if (!column)
                continue;
            column->SetTitle(m_grid->Cells(kTitle, row));
            // A width that is no whole number leaves the column as wide as it was.
            bool whole = false;
            if (const int width = m_grid->Cells(kWidth, row).trimmed().toInt(&whole); whole)
                column->SetWidth(width);
            column->SetDefaultValue(m_grid->Cells(kDefault, row));
            column->SetFormula(m_grid->Cells(kFormula, row));
            column->SetAlignment(AlignmentOf(m_grid->Cells(kAlignment, row).toInt(), column->Alignment()));
            column->SetReadOnly(m_grid->Cells(kReadOnly, row) == u"1");
            column->SetAllowNull(m_grid->Cells(kAllowNull, row) == u"1");
            column->SetAllowZero(m_grid->Cells(kAllowZero, row) == u"1");
            column->SetSumOn(m_grid->Cells(kSumOn, row) == u"1");
        }
        m_target->viewport()->update();
        m_target->horizontalHeader()->viewport()->update();
        m_target->update();
    }
    accept();
}

void TfrmProperty::spbCancleClick()
{
    reject();
}

} // namespace pellora
