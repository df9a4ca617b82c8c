// What an enrolled installation's statements do on a real server, over its socket, on both databases.

#include "tests/server/service/served_tenants.h"

#include "platform/data/bytes.h"
#include "platform/data/data_set.h"
#include "platform/values/guid.h"
#include "platform/wire/signature.h"
#include "server/service/checks.h"
#include "server/store/passwords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// Fixed keys let later statements refer to a row by its id. They are written in braces and
// capitals because results are compared as text, in the form the server returns.
const QString kRed = "{00000000-0000-0000-0000-0000000000C1}";
const QString kStyle = "{00000000-0000-0000-0000-0000000000A1}";

class Statements : public ServedTenants {};

// The steps share one tenant and build on each other's rows, so their order matters. The same
// conditional statement runs twice: first colour 03 is missing and is inserted, then it exists and
// is only updated, which keeps the count at 3. By the "like" query, 01 has been renamed to 深红 and
// no longer ends in 色, so 02 is the first match.
TEST_P(Statements, EachFormDoesWhatItSays)
{
    auto acme = Connect(m_a, "Acme");
    // Each step is a statement, and the rows of the query after it; an empty query checks nothing.
    const struct {
        // Empty for a step that only queries what earlier steps left.
        QString statement;
        QString query;
        // In the form that Rows produces: a price of 199.9, doubled and plain, reads
        // "S01|399.8|199.9".
        QString rows;
    } steps[] = {
        {"Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values ('" + kRed + "','Acme','01','红色')",
         "Select colorID, colorName From TbsColors", kRed + "|红色"},
        {"insert into tbscolors (colorID, aspID, colorNo, colorName, remark) values (newid(), 'Acme', '02', '黑色', "
         "'it''s')",
         "select colorno, remark, status from TbsColors where COLORNO in ('01','02') order by colorNo desc",
         "02|it's|N; 01|null|N"},
        {"Update TbsColors Set colorName='深红' Where colorNo='01'",
         "select colorName from TbsColors where colorNo='01'", "深红"},
        {"if exists(select * from TbsColors where colorNo='03') update TbsColors set colorName='灰色' where "
         "colorNo='03' else insert into TbsColors (colorID,aspID,colorNo,colorName) values (newid(),'Acme','03','白色')",
         "select colorName from TbsColors where colorNo='03'", "白色"},
        {"if exists(select * from TbsColors where colorNo='03') update TbsColors set colorName='灰色' where "
         "colorNo='03' else insert into TbsColors (colorID,aspID,colorNo,colorName) values (newid(),'Acme','03','白色')",
         "select count(*) from TbsColors", "3"},
        {"update TbsColors set TbsColors.remark=B.colorName from TbsColors, (select colorNo, colorName from TbsColors "
         "where colorNo='01') as B where TbsColors.colorNo=B.colorNo",
         "select remark from TbsColors where colorNo='01'", "深红"},
        {"", "Select Top 1 colorName From TbsColors Where colorName like '%色' Order By colorNo", "黑色"},
        {"",
         "select colorNo from TbsColors where colorNo='01' union select colorNo from TbsColors where colorNo<'03' "
         "order by colorNo",
         "01; 02"},
        {"Insert Into TbsStyles (styleID,aspID,styleNo,styleName,retailPrice) Values ('" + kStyle +
             "','Acme','S01','衬衫',199.9)",
         "select styleNo, retailPrice * 2, retailPrice from TbsStyles where retailPrice > 100", "S01|399.8|199.9"},
        {"insert into TbsStyleColors (styleColorID,aspID,styleID,colorID) values (newid(),'Acme','" + kStyle + "','" +
             kRed + "')",
         "select S.styleNo, C.colorName from TbsStyles S, TbsStyleColors SC, TbsColors C where S.styleID=SC.styleID "
         "and SC.colorID=C.colorID",
         "S01|深红"},
        {"", "Exec SpCheckFK 'TbsColors','colorID','" + kRed + "'", "1"},
        {"", "SpCheckFK 'TbsColors','colorID','{00000000-0000-0000-0000-000000000000}'", "0"},
        {"Delete From TbsColors Where colorNo='03'",
         "Select TableName From TscDeleted Where TableName='TbsColors' And AspID='Acme'", "TbsColors"},
        {"delete from TbsStyles where styleNo='S01'", "select count(*) from TbsStyleColors", "0"},
    };
    for (const auto& step : steps) {
        if (!step.statement.isEmpty()) {
            // A refused statement is reported with its text and the loop goes on, though later
            // steps may then fail as well because they lack its rows.
            EXPECT_NO_THROW(Execute(*acme, step.statement)) << step.statement.toStdString();
        }
        if (!step.query.isEmpty()) {
            EXPECT_EQ(Select(*acme, step.query), step.rows) << step.query.toStdString();
        }
    }
}

TEST_P(Statements, WhatIsNotUnderstoodIsRefusedAndChangesNothing)
{
    auto acme = Connect(m_a, "Acme");
    // This row is what the repeated number 01 below collides with, and what the two deletes in one
    // text would remove.
    Execute(*acme, "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','01','红色')");
    // Taken after the insert, so that only the refused statements could make a difference to it.
    const QString versions = acme->Call<wire::Versions>(wire::GetVersion{}, kAnswerLimit).list;
    const QString refused[] = {
        "Select * From TbsNothing",
        "select nothing from TbsColors",
        "Delete From TbsColors; Delete From TbsColors",
        "drop table TbsColors",
        "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','01','重复')",
        "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Other','09','别人的')",
        "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','" + QString(300, u'9') +
            "','太长')",
        "Update TbsStyles Set retailPrice='abc'",
        "Select * From TsrASPCustomers",
        "Update TscUsers Set isAdmin=0",
        "Exec SpNothing 'x'",
    };
    // The queries go through Execute as well. Only a refusal counts: an exception of another type
    // fails the expectation.
    for (const QString& statement : refused)
        EXPECT_THROW(Execute(*acme, statement), wire::RefusedError) << statement.toStdString();
    // A refusal is an answer and not a broken connection, so the same connection is used for the
    // checks that follow.
    EXPECT_TRUE(acme->IsOpen());
    EXPECT_EQ(Select(*acme, "select colorNo, colorName from TbsColors"), "01|红色");
    // The rows alone would not show a version that had moved although its change was undone.
    EXPECT_EQ(acme->Call<wire::Versions>(wire::GetVersion{}, kAnswerLimit).list, versions);
}

TEST_P(Statements, ABatchIsStoredWholeOrNotAtAll)
{
    auto acme = Connect(m_a, "Acme");
    const QString insert = "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','%1','%2')";
    // The first two inserts are valid and only the third repeats number 01, so a count of 0 shows
    // that the two before it were taken back.
    EXPECT_THROW(acme->Call(wire::Batch{{insert.arg("01", "红"), insert.arg("02", "黑"), insert.arg("01", "又红")}},
                            kAnswerLimit),
                 wire::RefusedError);
    EXPECT_EQ(Select(*acme, "select count(*) from TbsColors"), "0");

    // The same two numbers are accepted now, which they would not be if the refused batch had left
    // either behind.
    acme->Call<wire::Done>(wire::Batch{{insert.arg("01", "红"), insert.arg("02", "黑")}}, kAnswerLimit);
    EXPECT_EQ(Select(*acme, "select colorName from TbsColors order by colorNo"), "红; 黑");
}

// Four writers insert, rename and delete while a reader keeps a copy up to date by versions alone.
// A row that became visible only after the reader had moved past its version would never be
// fetched, and the copy would differ from the table at the end.
TEST_P(Statements, ARefreshByVersionsMissesNoRowWhileOthersWrite)
{
    constexpr int kWriters = 4;
    constexpr int kRowsEach = 40;
    // Counts the writers still at work; the reader refreshes until it reaches zero.
    std::atomic<int> writing = kWriters;
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int writer = 0; writer < kWriters; ++writer)
        writers.emplace_back([&, writer] {
            // Each thread talks over a connection of its own.
            auto connection = Connect(m_a, "Acme");
            for (int row = 0; row < kRowsEach; ++row) {
                const QString code = QString("%1-%2").arg(writer).arg(row);
                Execute(*connection,
                        "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','" + code +
                            "','新')");
                // Rows 1, 4, 7 and so on are renamed, so that a copy can be out of date and not
                // just incomplete.
                if (row % 3 == 1)
                    Execute(*connection, "Update TbsColors Set colorName='改' Where colorNo='" + code + "'");
                // Rows 2, 7, 12 up to 37 are deleted, 8 of each writer's 40. Row 7 is renamed
                // first and then deleted.
                if (row % 5 == 2)
                    Execute(*connection, "Delete From TbsColors Where colorNo='" + code + "'");
            }
            // Lowered after the writer's last statement has been answered, so zero means that
            // nothing more will be written.
            --writing;
        });

    // The client's refresh: the rows between the versions it holds and the server's, then the deletions.
    auto reader = Connect(m_a, "Acme");
    // Names by colour id; a row fetched again replaces its older name.
    std::map<QString, QString> copy;
    qint64 rowsHeld = 0;
    qint64 deletesHeld = 0;
    const auto refresh = [&] {
        // The upper bounds are fetched before the rows. What is written after this answer is left
        // to the next round.
        const QString list = reader->Call<wire::Versions>(wire::GetVersion{}, kAnswerLimit).list;
        // Cuts out the table's own entry: from "TbsColors=57,8;" it takes "57,8", which is row
        // version 57 and deletion version 8.
        const QString entry = list.section("TbsColors=", 1).section(u';', 0, 0);
        const qint64 rows = entry.section(u',', 0, 0).toLongLong();
        const qint64 deletes = entry.section(u',', 1, 1).toLongLong();
        // The lower bound is left out and the upper one included, so successive rounds neither
        // overlap nor leave a gap: with 40 held and 57 offered, this round takes 41 to 57 and the
        // next begins after 57.
        const Table changed =
            reader
                ->Call<wire::Rows>(wire::Query{QString("Select colorID, colorName From TbsColors Where Version>'%1' "
                                                       "And Version <='%2' and AspID='Acme'")
                                                   .arg(rowsHeld)
                                                   .arg(rows)},
                                   kAnswerLimit)
                .table;
        for (int row = 0; row < changed.RowCount(); ++row)
            copy[changed.At(row, 0).Text()] = changed.At(row, 1).Text();
        // A deleted row can no longer turn up among the changed ones, so its removal is read from
        // TscDeleted, which is followed by a version of its own.
        const Table deleted =
            reader
                ->Call<wire::Rows>(
                    wire::Query{
                        QString("Select * From TscDeleted Where Version>'%1' And Version <='%2' and AspID='Acme' and "
                                "TableName='TbsColors'")
                            .arg(deletesHeld)
                            .arg(deletes)},
                    kAnswerLimit)
                .table;
        // The first column is the deleted row's id. A row that came and went between two rounds
        // was never copied, and erasing it does nothing.
        for (int row = 0; row < deleted.RowCount(); ++row)
            copy.erase(deleted.At(row, 0).Text());
        // The bounds that were asked for are kept, not the highest version found, so a round
        // without rows moves on as well.
        rowsHeld = rows;
        deletesHeld = deletes;
    };
    // Refreshing during the writes is the point of the test; a single refresh afterwards would
    // read a table at rest.
    while (writing > 0)
        refresh();
    for (std::thread& writer : writers)
        writer.join();
    // The last round in the loop may have fetched its versions before the final writes, so one
    // more is needed now that all writers have ended.
    refresh();

    const Table all =
        reader->Call<wire::Rows>(wire::Query{"Select colorID, colorName From TbsColors"}, kAnswerLimit).table;
    std::map<QString, QString> expected;
    for (int row = 0; row < all.RowCount(); ++row)
        expected[all.At(row, 0).Text()] = all.At(row, 1).Text();
    // 4 * (40 - 40 / 5) is 128. Without this count, two equally incomplete maps would pass the
    // comparison below.
    EXPECT_EQ(all.RowCount(), kWriters * (kRowsEach - kRowsEach / 5));
    // Compares names as well as ids, so a missed rename fails just as a missed insert or delete
    // does.
    EXPECT_TRUE(copy == expected);
}

TEST_P(Statements, ATenantsRowsAreItsOwn)
{
    auto acme = Connect(m_a, "Acme");
    Execute(*acme, "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','A1','红色')");

    auto other = Connect(m_b, "Other");
    EXPECT_EQ(Select(*other, "select count(*) from TbsColors"), "0");
    // The refused change of tenant leaves the connection working in Other, as the next query
    // shows.
    EXPECT_THROW(other->Call(wire::UseTenant{"Acme"}, kAnswerLimit), wire::RefusedError);
    EXPECT_EQ(Select(*other, "select count(*) from TbsColors where colorNo='A1'"), "0");

    // An installation that names a tenant not its own is let in, and offered its own.
    wire::Connection asking;
    const wire::Welcome welcome =
        asking.Open(Address(), {.clientNo = m_b.clientNo, .secret = m_b.secret, .tenant = "acme"}, kAnswerLimit);
    EXPECT_EQ(welcome.tenants, QStringList{"Other"});
    // No tenant is in use yet, so there are no versions to report, and the query below is refused.
    EXPECT_TRUE(welcome.versions.isEmpty());
    EXPECT_THROW(asking.Call(wire::Query{"select count(*) from TbsColors"}, kAnswerLimit), wire::RefusedError);

    // Both halves exist, but the client number is A's and the secret is B's; they must belong
    // together.
    wire::Connection impostor;
    EXPECT_THROW(
        impostor.Open(Address(), {.clientNo = m_a.clientNo, .secret = m_b.secret, .tenant = "Acme"}, kAnswerLimit),
        wire::RefusedError);

    auto zero = Connect(m_a, kOperatorTenant);
    // The operator may read this table, which is refused to Acme. It is empty although three
    // tenants exist, since SetUp creates them without registering them here.
    EXPECT_EQ(Select(*zero, "select count(*) from TsrASPCustomers"), "0");
    EXPECT_EQ(Select(*zero, "select count(*) from TbsColors where colorNo='A1'"), "0");
}

TEST_P(Statements, ADownloadComesFromOneSnapshot)
{
    auto acme = Connect(m_a, "Acme");
    // Numbered 000 to 059, with long names, so that the download takes more than one chunk.
    for (int color = 0; color < 60; ++color)
        Execute(*acme, QString("Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','%1',"
                               "'一种很长的颜色名称用来填满下载的块')")
                           .arg(color, 3, 10, QChar(u'0')));
    // The state that the finished download has to match, read before any row is deleted.
    const Table before = acme->Call<wire::Rows>(wire::Query{"Select * From TbsColors"}, kAnswerLimit).table;

    auto writer = Connect(m_a, "Acme");
    QByteArray file;
    qint64 total = 0;
    do {
        // The bytes received so far are the offset of the next chunk, and 1000 is the most that is
        // asked for at once.
        const auto chunk = acme->Call<wire::Chunk>(wire::DownLoad{"tbscolors.DAT", file.size(), 1000}, kAnswerLimit);
        total = chunk.total;
        file += chunk.bytes;
        // Changes the table between chunks: after 1000 bytes colour 001 goes, after 2000 colour
        // 002. Chunks cut from the live table would no longer fit together.
        Execute(*writer,
                QString("Delete From TbsColors Where colorNo='%1'").arg(file.size() / 1000, 3, 10, QChar(u'0')));
    } while (file.size() < total);
    // With a single chunk no deletion would have fallen between two reads, and the comparison
    // would prove nothing.
    EXPECT_GT(total, 1000);
    EXPECT_EQ(Table::FromPacket(Inflate(file, 1 << 24)).ToPacket(), before.ToPacket());

    // A path out of the folder, an unknown table, the operator's table, a program that this test
    // has not published, and no name at all.
    for (const char* name : {"../Zero.db", "TbsNothing.dat", "TsrASPCustomers.dat", "qxSale.bpl", ""})
        EXPECT_THROW(acme->Call(wire::DownLoad{name, 0, 1000}, kAnswerLimit), wire::RefusedError) << name;
}

TEST_P(Statements, PublishedFilesComeWithTheirSignatures)
{
    const QByteArray program = "一个签了名的程序";
    {
        // Published directly in the operator's database while the server is running; the block
        // closes that database before the client asks.
        std::unique_ptr<Database> operatorDatabase = m_store->Open(kOperatorTenant);
        PublishedFiles(*operatorDatabase)
            .Publish({"qxSale.bpl", "3.0.0.7", wire::Sign(program, m_folder->SigningKeys().secretKey), program});
    }
    auto acme = Connect(m_a, "Acme");
    // The answer keeps a place for each name asked for, in order: the unpublished first file
    // leaves its place empty, hence the leading comma. The second name is found in spite of its
    // capitals.
    EXPECT_EQ(acme->Call<wire::FileVersions>(wire::GetFileVersions{"qxAccount.bpl,QXSALE.bpl"}, kAnswerLimit).list,
              ",3.0.0.7");
    // The program is far shorter than 1000 bytes, so one chunk holds all of it.
    const auto content = acme->Call<wire::Chunk>(wire::DownLoad{"qxSale.bpl", 0, 1000}, kAnswerLimit);
    // The ending ".sig" added to a published file's name fetches its signature.
    const auto signature = acme->Call<wire::Chunk>(wire::DownLoad{"qxSale.bpl.sig", 0, 1000}, kAnswerLimit);
    EXPECT_EQ(content.bytes, program);
    EXPECT_TRUE(wire::Verify(content.bytes, QString::fromLatin1(signature.bytes), m_folder->SigningKeys().publicKey));
}

TEST_P(Statements, OnlyTheOperatorClearsATenantThatIsNoLongerRegistered)
{
    auto acme = Connect(m_a, "Acme");
    // Refused because Acme is asking: the operator's same call for Other succeeds at the end of
    // the test.
    EXPECT_THROW(Execute(*acme, "exec SpClearAspData 'Other'"), wire::RefusedError);

    auto zero = Connect(m_a, kOperatorTenant);
    EXPECT_THROW(Execute(*zero, "exec SpClearAspData 'Zero'"), wire::RefusedError);
    // SetUp leaves Other unregistered, so it has to be registered first for the next refusal to
    // have its cause.
    Execute(*zero, "Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,password,customerNameFull) Values "
                   "('Other','乙','王','x','乙鞋业')");
    // The name is given in small letters here and below, and still means the tenant Other.
    EXPECT_THROW(Execute(*zero, "exec SpClearAspData 'other'"), wire::RefusedError);
    EXPECT_TRUE(m_store->Find(u"Other"));

    // Removing the registration does not remove the tenant; that takes the call after it.
    Execute(*zero, "Delete From TsrASPCustomers Where aspID='Other'");
    Execute(*zero, "exec SpClearAspData 'other'");
    EXPECT_FALSE(m_store->Find(u"Other"));
}

TEST_P(Statements, AppliedUpdatesTakeTheSameRoadAsStatements)
{
    auto acme = Connect(m_a, "Acme");
    const QString insert = "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Acme','%1','%2')";
    Execute(*acme, insert.arg("01", "红"));
    Execute(*acme, insert.arg("02", "黑"));

    // Loads afresh from the server, so that the second half starts from the stored rows and not
    // from the edits already applied.
    const auto load = [&] {
        return DataSet(
            acme->Call<wire::Rows>(wire::Query{"Select * From TbsColors Order By colorNo"}, kAnswerLimit).table);
    };
    DataSet colors = load();
    // Stops the test if the row is missing, since the edit would otherwise fall on another row or
    // on none.
    ASSERT_TRUE(colors.Locate("colorNo", "01"));
    colors.Edit();
    colors.Set("colorName", "大红");
    colors.Post();
    ASSERT_TRUE(colors.Locate("colorNo", "02"));
    colors.Delete();
    colors.AppendRecord({{"colorID", NewGuid()}, {"aspID", "Acme"}, {"colorNo", "03"}, {"colorName", "白"}});
    // One changed, one deleted and one new row travel in a single request.
    acme->Call<wire::Done>(wire::Apply{"tbscolors", colors.Changes()}, kAnswerLimit);
    EXPECT_EQ(Select(*acme, "select colorNo, colorName from TbsColors order by colorNo"), "01|大红; 03|白");
    // The deletion is recorded as one made by a statement is, so clients that refresh by versions
    // learn of it too.
    EXPECT_EQ(Select(*acme, "select count(*) from TscDeleted where TableName='TbsColors'"), "1");

    // A refusal of one row leaves the others as they were too.
    DataSet again = load();
    // The rows are ordered by number, so the first is 01 and the last 03.
    again.First();
    again.Edit();
    again.Set("colorName", "粉");
    again.Post();
    again.Last();
    again.Edit();
    // Turns 03 into a second 01, which is refused. The new name for the first row would be
    // acceptable by itself, so its absence afterwards shows that the whole request was undone.
    again.Set("colorNo", "01");
    again.Post();
    EXPECT_THROW(acme->Call(wire::Apply{"TbsColors", again.Changes()}, kAnswerLimit), wire::RefusedError);
    EXPECT_EQ(Select(*acme, "select colorNo, colorName from TbsColors order by colorNo"), "01|大红; 03|白");
}

TEST_P(Statements, ATenantsFirstApprovalMakesItsDatabase)
{
    auto zero = Connect(m_a, kOperatorTenant);
    Execute(*zero, "Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,password,customerNameFull,status) "
                   "Values ('Neu','新店','李','Neu-Pass','新店服饰','U')");
    // Registered with status U, the tenant has no database yet; the change to C below makes it.
    EXPECT_FALSE(m_store->Find(u"Neu"));
    // The password cannot be found in the form in which it was sent.
    EXPECT_EQ(Select(*zero, "select count(*) from TsrASPCustomers where password='Neu-Pass'"), "0");

    Execute(*zero, "Update TsrASPCustomers Set status='C' Where aspID='Neu'");
    // Must hold before the database is opened below.
    ASSERT_TRUE(m_store->Find(u"Neu"));
    {
        std::unique_ptr<Database> neu = m_store->Open(u"Neu");
        const Table admin = neu->Query("select password from tscusers where username = ?", {"PUBLIC"}, {{"password"}});
        ASSERT_EQ(admin.RowCount(), 1);
        // Sent as "Neu-Pass" and verified as "neu-pass": the case of the letters does not count.
        EXPECT_TRUE(VerifyPassword(admin.At(0, 0).Text(), u"neu-pass"));
        // A row of the tenant's own, to tell a kept database from one made anew.
        neu->Execute("insert into tbscolors (colorid, aspid, colorno, colorname) values (?, ?, ?, ?)",
                     {NewGuid(), "Neu", "01", "红"});
    }

    // Approved again after a withdrawal, the tenant keeps what it has.
    Execute(*zero, "Update TsrASPCustomers Set status='U' Where aspID='Neu'");
    Execute(*zero, "Update TsrASPCustomers Set status='C' Where aspID='Neu'");
    // A database created again at the second approval would have no colours, and the count would
    // be 0.
    EXPECT_EQ(m_store->Open(u"Neu")->Query("select count(*) from tbscolors", {}, {{"n", FieldType::Integer}}).At(0, 0),
              Value(1));
}

TEST_P(Statements, TheDeleteGuardSeesWhatRefersToARow)
{
    auto acme = Connect(m_a, "Acme");
    // A new tenant already has this organisation, so its id is read and not inserted.
    const QString top = Select(*acme, "select orgID from TbsOrganizations where orgNo='0001'");
    const QString region = "{00000000-0000-0000-0000-0000000000B2}";
    const QString shop = "{00000000-0000-0000-0000-0000000000B3}";
    const QString seller = "{00000000-0000-0000-0000-0000000000E1}";
    const QString idle = "{00000000-0000-0000-0000-0000000000E2}";
    const QString organization = "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                                 "('%1','Acme','%2','%3','%4')";
    // Parents come before children: the region stands under the top organisation and the shop
    // under the region, so the region is referred to and the shop is not.
    Execute(*acme, organization.arg(region, "0002", "华东区", top));
    Execute(*acme, organization.arg(shop, "0003", "一店", region));
    const QString employee =
        "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('%1','Acme','%2','%3','" + top + "')";
    // Both employees belong to the same organisation; only the customer inserted next sets them
    // apart, by naming the first as its sales person.
    Execute(*acme, employee.arg(seller, "0002", "王芳"));
    Execute(*acme, employee.arg(idle, "0003", "李明"));
    Execute(*acme, "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief,salesPerson) Values "
                   "(newid(),'Acme','C01','华联','" +
                       seller + "')");
    Execute(*acme,
            "Insert Into TbsStyles (styleID,aspID,styleNo,styleName) Values ('" + kStyle + "','Acme','S01','衬衫')");
    // No colour with this id exists in this test, yet the insert is accepted. The check at the end
    // depends on that.
    Execute(*acme, "Insert Into TbsStyleColors (styleColorID,aspID,styleID,colorID) Values (newid(),'Acme','" + kStyle +
                       "','" + kRed + "')");

    const struct {
        QString call;
        const char* answer;
    } guards[] = {
        {"Exec SpCheckFK 'TbsOrganizations','orgID','" + region + "'", "1"}, // its child organisation
        {"Exec SpCheckFK 'TbsOrganizations','orgID','" + shop + "'", "0"},
        {"Exec SpCheckFK 'TbsEmployees','empID','" + seller + "'", "1"}, // a customer's sales person
        {"Exec SpCheckFK 'TbsEmployees','empID','" + idle + "'", "0"},
        {"Exec SpCheckFK 'TbsStyles','styleID','" + kStyle + "'", "0"}, // its colours go with it
        {"Exec SpCheckFK 'TbsStyles','styleNo','S01'", "0"},            // the row itself is no reference
    };
    for (const auto& guard : guards)
        EXPECT_EQ(Select(*acme, guard.call), guard.answer) << guard.call.toStdString();

    // The style's colour names a colour that is not there, which the server's check names.
    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Runs on the tenant's database directly and not through the connection.
    const QStringList broken = CheckTenant(*database, Product::Get().Schemas().For(u"Acme"));
    // Exactly one finding also means that the other rows inserted here are consistent. It must
    // hold before the first entry is read.
    ASSERT_EQ(broken.size(), 1) << broken.join("\n").toStdString();
    // The row's own id comes from newid() and differs in each run, so only the text before and
    // after it is compared.
    EXPECT_TRUE(broken[0].startsWith("TbsStyleColors {") &&
                broken[0].endsWith("的 colorID " + kRed + " 在 TbsColors 中不存在"))
        << broken[0].toStdString();
}

// Tests written with TEST_P run only once their suite is instantiated with parameters.
PELLORA_ON_BOTH_DATABASES(Statements);

} // namespace
} // namespace pellora::server::testing
