// The search scopes of a program, as a member of staff meets them in the real program: messages and colours that
// people of the chain wrote, the scopes granted by the operator's command, and what the list shows after the search.
//
// The sample's people, by where they work:
//   衣尚服饰连锁 (head office)   chenjing, and the administrator Public
//     华南配送中心 (its child)     liwei
//     华南区 (its child)
//       广州天河店                 huangli, zhaomin
//     华东区 (its child)
//       上海南京路店               wangfang
// chenjing searches: her own organisation holds a colleague, a direct child holds another, and the shops lie two
// levels down, where no scope of hers reaches. zhaomin searches as a shop's clerk.

#include "tests/journeys/journey.h"

#include "platform/text/sql_text.h"

#include <QJsonObject>

namespace pellora::testing {
namespace {

/// Begins the subject of every message and the name of every colour of the journey, and is what the search is typed
/// with; the creator's login name follows it. The search looks for the typed text anywhere in the field with a "like":
/// the quote and the comma reach it intact, and the percent sign stands there for any text.
const QString kMarker = QStringLiteral("范围'50%,测试");
/// Begin the rows beside each of the journey's: one that the typed percent sign matches, and one without the quote,
/// which is never found.
const QString kAnyText = QStringLiteral("范围'50元,测试");
const QString kNoQuote = QStringLiteral("范围50%,测试");

const QStringList kEveryone = {"Public", "chenjing", "huangli", "liwei", "wangfang", "zhaomin"};

class ScopesJourney : public Journey {
protected:
    /// A message by each of the sample's people and by its administrator, written from the writer's organisation as
    /// the message window writes it, and colours by a few of them.
    void AddRows()
    {
        QHash<QString, QString> organisation;
        for (const QJsonObject& row : Rows("Select u.userName,e.orgID From TscUsers u Join TbsEmployees e On "
                                           "e.empID=u.empID"))
            organisation[row["userName"].toString()] = row["orgID"].toString();
        QStringList statements;
        int number = 0;
        for (const QString& creator : kEveryone) {
            ASSERT_TRUE(organisation.contains(creator)) << creator.toStdString();
            for (const QString& start : {kMarker, kAnyText, kNoQuote})
                statements << ComposeSql(
                    "Insert Into TmlMessages (messageID, aspID, messageNo, orgID, subject, text, creator, "
                    "dateCreated, status) Values (newid(), 'Zero', %No%, %Org%, %Subject%, %Text%, %Creator%, "
                    "'2026-06-01', 'N')",
                    {{"No", QString("S%1").arg(++number, 3, 10, QChar('0'))},
                     {"Org", organisation[creator]},
                     {"Subject", start + ' ' + creator},
                     {"Text", "本周到货安排"},
                     {"Creator", creator}});
        }
        for (const QString& creator : QStringList{"Public", "chenjing", "liwei"})
            for (const QString& start : {kMarker, kAnyText, kNoQuote})
                statements << ComposeSql(
                    "Insert Into TbsColors (colorID, aspID, colorNo, colorName, creator, dateCreated, status) Values "
                    "(newid(), 'Zero', %No%, %Name%, %Creator%, '2026-06-01', 'N')",
                    {{"No", QString("S%1").arg(++number, 3, 10, QChar('0'))},
                     {"Name", start + ' ' + creator},
                     {"Creator", creator}});
        Execute(statements);
    }

    /// The operator's command for each function of the program: "role grant", "user revoke" and so on.
    void Rights(const QString& verb, const QString& subject, const QString& name, const QString& program,
                const QStringList& functions)
    {
        for (const QString& function : functions)
            Command({subject, verb}, {"--tenant", "Zero", name, program, function});
    }

    /// The creators of the rows that the list shows and whose text begins so: the names after it, in any column.
    static QStringList Creators(const QList<QStringList>& cells, const QString& start)
    {
        QStringList creators;
        for (const QStringList& row : cells)
            for (const QString& cell : row)
                if (cell.startsWith(start + ' '))
                    creators << cell.mid(start.size() + 1);
        creators.sort();
        return creators;
    }
};

TEST_F(ScopesJourney, EachScopeShowsTheRowsOfItsPeople)
{
    ASSERT_NO_FATAL_FAILURE(AddRows());
    Serve();
    const struct {
        const char* name;
        QString program;
        /// The field that the search is typed into.
        QString field;
        QString user;
        /// Who holds the scopes: a role or, for the administrator, the user.
        QString subject;
        QString holder;
        QStringList scopes;
        QStringList creators;
    } cases[] = {
        // Her own rows only, on the server and in the cached colours.
        {"own", "L02", "edtsubject", "chenjing", "role", "采购员", {"F10"}, {"chenjing"}},
        {"own-cached", "B06", "edtcolorName", "chenjing", "role", "采购员", {"F10"}, {"chenjing"}},
        // Her organisation's people; for a shop's clerk, her shop's.
        {"organisation", "L02", "edtsubject", "chenjing", "role", "采购员", {"F13"}, {"Public", "chenjing"}},
        {"shop", "L02", "edtsubject", "zhaomin", "role", "营业员", {"F13"}, {"huangli", "zhaomin"}},
        // Her organisation and its direct children: the distribution centre, not the shops under the regions.
        {"children", "L02", "edtsubject", "chenjing", "role", "采购员", {"F14"}, {"Public", "chenjing", "liwei"}},
        // Both: each narrows, so the rows are those of her organisation.
        {"both", "L02", "edtsubject", "chenjing", "role", "采购员", {"F13", "F14"}, {"Public", "chenjing"}},
        // An administrator holding every scope is refused them, and sees everyone's.
        {"administrator", "L02", "edtsubject", "Public", "user", "Public", {"F10", "F13", "F14"}, kEveryone},
    };
    for (const auto& scope : cases) {
        SCOPED_TRACE(scope.name);
        Rights("grant", scope.subject, scope.holder, scope.program, scope.scopes);
        DriverScript script;
        // F6 opens the search menu: clear the fields, type what to look for, start; then the list shows the rows.
        Login(script, scope.user)
            .Wait("TfrmMain")
            .SelectByTip("tvwMenu", scope.program)
            .Key("tvwMenu", "Return")
            .Front("!TfrmMain")
            .Key(scope.field, "F6")
            .Key("popFind", "C")
            .Type(scope.field, kMarker)
            .Key(scope.field, "F6")
            .Key("popFind", "F")
            .Click("spbShowHide")
            .DumpCells("MasterGrid")
            .Shot(QString(SCREENS_DIR) + "/scopes-" + scope.name + ".png")
            .Close()
            .Front("TfrmMain");
        const DriverLog log = RunHost(Leave(script));
        ExpectNoTimeout(log);
        EXPECT_EQ(ExitCode(), 0);
        // The log holds every run of the journey: this one is the last process.
        EXPECT_EQ(log.Messages(log.Pids().value(log.Pids().size() - 1)), QStringList{"确定要退出本系统？"})
            << log.ToString().toStdString();
        QStringList expected = scope.creators;
        expected.sort();
        const QList<QStringList> shown = log.LastCells("MasterGrid");
        EXPECT_EQ(Creators(shown, kMarker), expected);
        EXPECT_EQ(Creators(shown, kAnyText), expected) << "the percent sign matches any text";
        EXPECT_EQ(Creators(shown, kNoQuote), QStringList{}) << "the quote is matched as typed";
        Rights("revoke", scope.subject, scope.holder, scope.program, scope.scopes);
    }
}

} // namespace
} // namespace pellora::testing
