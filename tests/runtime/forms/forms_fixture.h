/*
 * Deflated table packets go into a Cache folder under a temporary directory, and a cache object is
 * then given that directory as its application path, so tests work on fixed rows without a server.
 * SetUp runs before each test: it writes the tables first, then sets the path and a notifier that
 * gathers notices in a list. Rows refer to one another by keys such as {O1}, so a changed key must
 * be changed in the other tables too.
 */
#pragma once

// Windows over a cache that works offline from cache files the test writes: a small chain of customers,
// organisations, users and captions, enough for the field editors and the editing operations.

#include "platform/data/bytes.h"
#include "platform/files/file_io.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/basic.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

namespace pellora {

/// One table of text fields, and a Boolean where the name says so.
inline void WriteCacheTable(const QString& folder, const QString& table, const QStringList& fields,
                            const QList<QStringList>& rows)
{
    QList<Field> columns;
    for (const QString& name : fields)
        columns.push_back({name, name.startsWith(u"is") ? FieldType::Boolean : FieldType::Text});
    Table content(columns);
    for (const QStringList& row : rows) {
        std::vector<Value> values;
        values.reserve(row.size());
        // The prefix test must match the one that chose the column types: under isAdmin, "1"
        // becomes true and "0" false, while under userName "1" would stay text. A row may not hold
        // more values than there are fields, as both are indexed by i.
        for (int i = 0; i < row.size(); ++i)
            values.push_back(fields[i].startsWith(u"is") ? Value(row[i] == u"1") : Value(row[i]));
        content.AppendRow(values);
    }
    // The name is appended directly, so the folder must end in a slash. An existing Cache folder
    // is no error, which lets each table call this again.
    QDir().mkpath(folder + "Cache");
    WriteFileDurably(folder + "Cache/" + table + ".dat", Deflate(content.ToPacket()));
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion returns from SetUp here, before any path is built from the folder.
        ASSERT_TRUE(m_folder.isValid());
        m_app = m_folder.path() + '/';
        // {C1} and {C2} share a brief name, so only the ID or number tells them apart.
        WriteCacheTable(m_app, "TslCustomers", {"customerID", "customerNo", "customerNameBrief"},
                        {{"{C1}", "C001", "华联商厦"}, {"{C2}", "C002", "华联商厦"}, {"{C3}", "C003", "百盛"}});
        // parentOrgID links {O3} to {O2} to {O1}, whose empty parent makes it the root; {O3} has
        // no warehouse.
        WriteCacheTable(m_app, "TbsOrganizations",
                        {"orgID", "orgCode", "orgName", "parentOrgID", "orgTypeID", "wareHouseID"},
                        {{"{O1}", "001", "总部", "", "0001", "{W1}"},
                         {"{O2}", "002", "华东区", "{O1}", "0002", "{W2}"},
                         {"{O3}", "003", "南京店", "{O2}", "0003", ""}});
        WriteCacheTable(m_app, "TscUsers", {"userID", "userName", "isAdmin", "empID"},
                        {{"{U1}", "admin", "1", "{E1}"}, {"{U2}", "clerk", "0", "{E2}"}});
        WriteCacheTable(m_app, "TbsEmployees", {"empID", "empName", "orgID"},
                        {{"{E1}", "王经理", "{O1}"}, {"{E2}", "李店员", "{O2}"}});
        WriteCacheTable(m_app, "TstWarehouses", {"wareHouseID", "wareHouseName", "orgID"},
                        {{"{W1}", "总仓", "{O1}"}, {"{W2}", "华东仓", "{O2}"}});
        WriteCacheTable(m_app, "TscUserPermissions", {"userID", "programName", "functionName"},
                        {{"{U2}", "A01", "F03"}, {"{U2}", "A01", "F05"}});
        WriteCacheTable(m_app, "TddColumns", {"columnName", "dscCn"},
                        {{"customerID", "客户"},
                         {"customerNo", "客户编号"},
                         {"orgID", "机构"},
                         {"billDate", "单据日期"},
                         {"billTime", "时间"},
                         {"payType", "付款方式"},
                         {"qty", "数量"},
                         {"price", "单价"},
                         {"remark", "备注"},
                         {"sex", "性别"},
                         {"picID", "图片"},
                         {"memo", "说明"},
                         {"billNo", "单号"}});
        m_cache.SetAppPath(m_app);
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
    }

    /// Where the pictures of windows go, beside the test program.
    static QString ScreenFile(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + "/../screens";
        QDir().mkpath(folder);
        return folder + '/' + name + ".png";
    }

    // Declared before the cache, so it is destroyed after it, and the files outlast the object
    // that uses them.
    QTemporaryDir m_folder;
    QString m_app;
    TfrmCache m_cache;
    QStringList m_notices;
};

} // namespace pellora
