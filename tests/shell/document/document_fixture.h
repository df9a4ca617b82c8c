#pragma once

// The table windows of these tests, over tables of the sample chain, and a server whose programs open them, with the
// rights that the sample's roles hold to them.

#include "controls/grid/event_guard.h"
#include "platform/text/sql_text.h"
#include "shell/document/document.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

namespace pellora {

/// Colours: a cached code table.
inline DocumentSpec TestColors()
{
    return {.tableName = "TbsColors",
            .keyField = "colorID",
            .codeField = "colorNo",
            .fields = {Required("colorNo"), Required("colorName"), Text("remark")},
            .columns = {{"colorName", 150}, {"remark", 200}}};
}

/// Shoe trees: a cached code table that the sample leaves to the tests.
inline DocumentSpec TestShoeTrees()
{
    return {.tableName = "TbsShoeTrees",
            .keyField = "ShoeTreeID",
            .codeField = "ShoeTreeNo",
            .fields = {Required("ShoeTreeNo"), Required("ShoeTreeName")},
            .columns = {{"ShoeTreeName", 150}}};
}

/// VIP customers: a cached table that a clerk sees narrowed to the own shop.
inline DocumentSpec TestVips()
{
    return {.tableName = "TbsVipCustomers",
            .keyField = "vipID",
            .codeField = "vipNo",
            .fields = {Required("vipNo"), Required("name"), ValueList("sex", "男,女"), Whole("discount"),
                       Lookup("orgID", "TbsOrganizations:orgID:orgNo:orgName")},
            .columns = {{"name", 100}, {"sex", 60}}};
}

/// VIP gifts: a table of the server, not cached, with a field in a panel of its own.
class TfrmTestGifts : public TfrmDocument {
public:
    using TfrmDocument::TfrmDocument;
    void Init() override
    {
        TfrmDocument::Init();
        Describe({.tableName = "TslVIPPresents",
                  .keyField = "presentID",
                  .fields = {Required("presentName"), Lookup("vipID", "TbsVipCustomers:vipID:vipNo:name"),
                             DateEdit("presentDate")},
                  .columns = {{"presentName", 200}, {"remark", 200}}});
        auto* panel = new QFrame(this);
        panel->setObjectName("pnlRemark");
        panel->setGeometry(100, 300, 400, 40);
        AddPlaceholder(*panel, {.fieldName = "remark", .order = 3, .bounds = {10, 10, 250, 16}});
    }
};

/// Organisations: a cached table whose list names each organisation's parent, looked up in the table itself.
class TfrmTestOrganisations : public TfrmDocument {
public:
    using TfrmDocument::TfrmDocument;
    void Init() override
    {
        TfrmDocument::Init();
        Describe({.tableName = "TbsOrganizations",
                  .keyField = "orgID",
                  .codeField = "orgNo",
                  .fields = {Required("orgNo"), Required("orgName"),
                             Lookup("parentOrgID", "TbsOrganizations:orgID:orgNo:orgName")},
                  .columns = {{"orgName", 150}, {"parentOrgID", 150}}});
        ShowLookedUp(*MasterGrid(), "parentOrgID", "Self:orgID:orgNo:orgName");
    }
};

class DocumentTest : public ShellTest, protected testing::ProgramWindows {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(CreateChain(kPassword));
        testing::ProgramRows rows = testing::TestModulePrograms();
        rows.modules.push_back({"qxTestDocuments", "测试表单", 3});
        for (const auto& [code, caption, object] : {std::tuple{"T11", "颜色测试", "DocumentColors"},
                                                    {"T12", "礼品测试", "DocumentGifts"},
                                                    {"T13", "楦头测试", "DocumentShoeTrees"},
                                                    {"T14", "会员测试", "DocumentVips"},
                                                    {"T15", "机构测试", "DocumentOrganisations"}}) {
            rows.programs.push_back({code, caption, "qxTestDocuments", "F", 1});
            rows.objects.push_back({code, "M", object});
        }
        for (const char* function : {"F03", "F04", "F05", "F06", "F10"})
            rows.grants.push_back({"营业员", "T12", function});
        for (const char* function : {"F03", "F04", "F13"})
            rows.grants.push_back({"店长", "T12", function});
        rows.grants.push_back({"采购员", "T12", "F14"});
        rows.grants.push_back({"营业员", "T14", "F04"});
        ASSERT_NO_THROW(testing::AddProgramRows(s_server->Data(), "Zero", rows));
        ServeChain();
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        m_cache = NewCache();
        LoadOnline(*m_cache);
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// Types into a field as the user does: clicks it, replaces its text, and leaves it with Tab.
    void Type(const QString& field, const QString& text)
    {
        Activate();
        QLineEdit& edit = Edit(field);
        edit.setFocus(Qt::MouseFocusReason);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // QTest types ASCII only; any other character comes as a key event that carries it, as an input
            // method's committed text would.
            if (c.unicode() < 0x80)
                QTest::keyClick(&edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    /// The window gets the focus back after a message box, as the desktop gives it back to the user.
    void Activate()
    {
        if (QApplication::activeWindow() == m_window.get())
            return;
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void Key(Qt::Key key)
    {
        Activate();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), key);
    }

    void Grab(const QString& name) { m_window->grab().save(Screens() + "/document-" + name + ".png"); }
};

} // namespace pellora
