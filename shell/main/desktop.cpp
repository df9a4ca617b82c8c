// What the main window shows of the logged-in user: the menu of the programs that the user may use, the status line,
// the tenant's newest message, the alerts and the system initialisation.

#include "controls/grid/grid.h"
#include "controls/library/menu_tree.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/images.h"
#include "shell/main/main_window.h"
#include "shell/start/start_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

namespace pellora {
namespace {

/// The status line; each word of the template stands for a value of the logged-in identity.
const QString kStatusTemplate =
    " 客户编号 [ aspID ] |  公司 [ compName ]  |  机构 [ orgName ]  |  用户 [ userName ]  |  会计期间 [ account ] ";

/// The images of the menu's nodes.
enum MenuImage { kFormImage = 1, kReportImage = 4, kModuleImage = 20 };

/// The nodes of a tree, from the last to the first, so that a node may be deleted on the way.
QList<QTreeWidgetItem*> NodesFromLast(QTreeWidget& tree)
{
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* module = tree.topLevelItem(i);
        nodes << module;
        for (int j = 0; j < module->childCount(); ++j)
            nodes << module->child(j);
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

} // namespace

void TfrmMain::CreateTreeMenu()
{
    m_menu->clear();
    SetTreeImages(*m_menu, SharedImages());
    const DataSet* modules = Cache()->DataSets("TscModules");
    const DataSet* programs = Cache()->DataSets("TscPrograms");
    if (!modules)
        return;
    // The menu follows the order that the tables give their modules and programs, whatever their filters.
    const DataSet orderedModules = modules->Unfiltered().OrderedBy({{"orderBy"}, {"moduleName"}});
    std::optional<DataSet> orderedPrograms;
    if (programs)
        orderedPrograms = programs->Unfiltered().OrderedBy({{"orderBy"}, {"programName"}});
    AddTreeMenu(*m_menu, nullptr, 2, nullptr, nullptr, orderedPrograms ? &*orderedPrograms : nullptr, orderedModules);

    for (QTreeWidgetItem* node : NodesFromLast(*m_menu)) {
        const TNodeType kind = NodeOf(*node);
        if (kind.NodeKind == kProgramNode && !Cache()->ProgramCanUsed(kind.Key)) {
            delete node;
            continue;
        }
        // A program's node names its code, by which support staff and the programs themselves know it.
        if (kind.NodeKind == kProgramNode)
            node->setToolTip(0, kind.Key);
        if (kind.NodeKind == kModuleNode)
            SetImageIndex(*node, kModuleImage);
        else if (kind.NodeKind == kProgramNode && kind.ProgramType == 1)
            SetImageIndex(*node, kFormImage);
        else if (kind.NodeKind == kProgramNode && kind.ProgramType == 2)
            SetImageIndex(*node, kReportImage);
    }
    // A module of which the user may use no program is not shown at all.
    for (int i = m_menu->topLevelItemCount() - 1; i >= 0; --i)
        if (m_menu->topLevelItem(i)->childCount() == 0)
            delete m_menu->takeTopLevelItem(i);
    m_menu->expandAll();
    if (m_menu->topLevelItemCount() > 0)
        m_menu->setCurrentItem(m_menu->topLevelItem(0));
}

QString TfrmMain::StatusText()
{
    TfrmCache& cache = *Cache();
    const TConfigInfo config = cache.GetConfig();
    const QHash<QString, QString> values{
        {"aspID", cache.AspID()},
        {"compName", cache.CompanyName()},
        {"orgName", cache.OrgName()},
        {"userName", cache.UserName()},
        {"serverName", cache.Host()},
        {"account", QString("%1年%2月").arg(2000 + config.ClosingYear).arg(config.ClosingMonth)},
    };
    // One pass, so that a company or user named like a word of the template is shown as it is.
    static const QRegularExpression words("aspID|compName|orgName|userName|serverName|account");
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& word : words.globalMatch(kStatusTemplate)) {
        text += kStatusTemplate.mid(from, word.capturedStart() - from) + values.value(word.captured());
        from = word.capturedEnd();
    }
    return text + kStatusTemplate.mid(from);
}

void TfrmMain::DisplayMessage()
{
    m_message->clear();
    m_message->setFocusPolicy(Qt::NoFocus);
    m_messageID.clear();
    if (!OnLine())
        return;
    DataSet newest;
    const QString statement =
        ComposeSql("Select Top 1 messageID,subject from TmlMessages Where AspID=%aspID% order by dateCreated Desc",
                   {{"aspID", Cache()->AspID()}});
    if (!Cache()->GetData(newest, statement) || newest.IsEmpty())
        return;
    m_message->setText(newest.At(0).Text("subject").trimmed());
    m_message->setFocusPolicy(Qt::TabFocus);
    m_messageID = newest.At(0).Text("messageID");
}

void TfrmMain::ShowInit()
{
    if (Cache()->GetConfig().isEnabled || !HasProgram("L01"))
        return;
    std::unique_ptr<TfrmBasic> init = CreateEditor("L01");
    if (!init)
        return;
    init->SetData(this);
    RunModal(*init);
    FreeEditor(std::move(init));
}

void TfrmMain::ShowAlert()
{
    if (!OnLine() || !HasProgram("H02"))
        return;
    std::optional<WaitCursor> wait(std::in_place);
    std::unique_ptr<TfrmSplash> splash = ShowSplash(this, "正在载入报警数据...");
    QApplication::processEvents();
    std::unique_ptr<TfrmBasic> alerts = CreateEditor("H02");
    if (!alerts)
        return;
    auto* kinds = alerts->findChild<QWidget*>("Panel1");
    if (!kinds)
        return;
    // Each button of the alert list loads one kind of alert; the list opens on the first kind that has rows.
    for (QAbstractButton* kind : kinds->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        kind->click();
        for (const TqxGrid* grid : alerts->findChildren<TqxGrid*>())
            if (grid->RowCount() > 1 && grid->ColCount() > 1 && !grid->Cells(1, 1).isEmpty()) {
                wait.reset();
                splash.reset();
                // The list takes the whole desktop.
                alerts->setWindowState(alerts->windowState() | Qt::WindowMaximized);
                RunModal(*alerts);
                FreeEditor(std::move(alerts));
                return;
            }
    }
}

} // namespace pellora
