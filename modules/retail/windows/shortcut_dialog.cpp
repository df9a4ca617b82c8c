/*
 * Keeps the till's shortcut codes in an ini file and lets the cashier edit them in a grid. A code
 * has no name beside it in the file: its position in the comma-joined list alone ties it to a
 * command, so names, defaults, grid rows and stored items all share one order. The dialog itself
 * neither reads nor writes the file. It works on the caller's list, which SetCommandList() must
 * hand over before closing can return any edits.
 */
#include "modules/retail/windows/shortcut_dialog.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/texts.h"
#include "platform/files/ini_file.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pellora::retail {
namespace {

const QString kSection = QStringLiteral("ShortCut");
const QString kKey = QStringLiteral("ShortCut");

// Column 0 holds the row number, so the named columns start at 1 and kShortCutCols comes out as
// the column count, 3.
enum ShortCutCol {
    kNameCol = 1,
    kCodeCol,
    kShortCutCols,
};

QString CommandListFile(const QString& appPath)
{
    return FindFile(FindFile(appPath, "Cache"), "ShortCut.ini");
}

QStringList DefaultCodes()
{
    QStringList codes;
    for (int position = 1; position <= kCommandCount; ++position)
        codes << QString::number(position);
    return codes;
}

} // namespace

const QStringList& CommandNames()
{
    // Must hold kCommandCount names, since the constructor indexes one for each row. Moving a name
    // would attach the codes already stored to other commands.
    static const QStringList names = {
        "结帐",     "取消销售", "VIP客户",  "销售仓库", "营业员",   "计算器",       "快捷键",   "添加货品", "删除货品",
        "设为赠品", "修改单价", "修改数量", "当前折扣", "整单折扣", "查看销售情况", "查看图片", "锁定系统", "退出系统",
    };
    return names;
}

QStringList ReadCommandList(const QString& appPath)
{
    QStringList codes = DefaultCodes();
    const QString stored = IniFile(CommandListFile(appPath)).Read(kSection, kKey);
    if (stored.trimmed().isEmpty())
        return codes;
    const QStringList items = StrToList(u',', stored);
    // Overwrites the defaults from the front: a stored "A,B" gives "A", "B", "3" and so on to
    // "18", while items past the 18th are ignored.
    for (int position = 0; position < std::min<int>(items.size(), kCommandCount); ++position)
        codes[position] = items[position];
    return codes;
}

void WriteCommandList(const QString& appPath, const QStringList& codes)
{
    QStringList items;
    for (const QString& code : codes)
        items << QString(code).remove(u',').trimmed();
    IniFile file(CommandListFile(appPath));
    file.Write(kSection, kKey, items.join(u','));
    file.Save();
}

TfrmShortCut::TfrmShortCut(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmShortCut");
    setWindowTitle("定义快捷键");

    auto* frame = new QFrame(this);
    frame->setObjectName("Panel1");
    frame->setFrameShape(QFrame::StyledPanel);
    m_grid = new TqxGrid(frame);
    m_grid->setObjectName("Grid");
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->SetGridStyle({gsColorRow, gsShowEditor});
    m_grid->SetColCount(kShortCutCols);
    TqxColumn& number = *m_grid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    m_grid->SetColWidths(0, 40);
    m_grid->Columns(kNameCol)->SetTitle("功能名称");
    m_grid->Columns(kNameCol)->SetWidth(100);
    m_grid->Columns(kNameCol)->SetReadOnly(true);
    m_grid->Columns(kCodeCol)->SetTitle("快捷键");
    m_grid->Columns(kCodeCol)->SetWidth(100);
    // Row 0 is the title row, so command n stands in row n and at index n - 1 of the lists.
    m_grid->SetRowCount(kCommandCount + 1);
    for (int row = 1; row <= kCommandCount; ++row)
        m_grid->SetCells(kNameCol, row, CommandNames()[row - 1]);
    // The list is written joined by ",": a comma in a code would shift every later command.
    m_grid->Events().OnCellKeyPress = [](QLineEdit&, QChar& key) {
        if (key == u',')
            key = QChar();
    };

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame);
    // Every command in view, and nothing beside them.
    resize(40 + 100 + 100 + 2 + 16 + 24, m_grid->TitleRowHeight() + kCommandCount * m_grid->DefaultRowHeight() + 24);
}

void TfrmShortCut::FormCreate()
{
    TfrmBasic::FormCreate();
}

void TfrmShortCut::SetCommandList(QStringList& codes)
{
    m_codes = &codes;
    // value() yields an empty string past the end, so a list shorter than kCommandCount leaves
    // blank cells.
    for (int row = 1; row <= kCommandCount; ++row)
        m_grid->SetCells(kCodeCol, row, codes.value(row - 1).trimmed());
}

void TfrmShortCut::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    m_grid->setFocus();
    m_grid->FocusCellEdit(kCodeCol, 1);
}

void TfrmShortCut::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        close();
    }
}

// Ignores the result, so closing with Escape keeps the edits too. The return without a list leaves
// only the lambda, and the dialog still closes.
void TfrmShortCut::done(int result)
{
    Guarded([&] {
        if (m_codes == nullptr)
            return;
        // The code being typed counts as typed.
        m_grid->ApplyEditText();
        // Collected apart and assigned in one go, so the caller's list is not left half updated if
        // reading a cell throws.
        QStringList edited;
        for (int row = 1; row <= kCommandCount; ++row)
            edited << m_grid->Cells(kCodeCol, row).trimmed();
        *m_codes = edited;
    });
    TfrmBasic::done(result);
}

} // namespace pellora::retail
