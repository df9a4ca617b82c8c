#pragma once

// A served tenant's SQLite database that fails, inside the database, at inserts into one table: as a damaged database
// or a full disk fails, for no rule of the product. The server is left running and answers everything else.

#include "tests/shell/bill/bill_chain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace pellora::testing {

class StoreFault {
public:
    /// Breaks the inserts into `table` of the chain's tenant, or those of its rows that `when` holds for ("NEW.remark
    /// = 'x'"), until the fault goes. The chain's data folder, "data", stands beside its "Installation.ini", and holds
    /// the tenant's file in "tenants".
    StoreFault(const ServedChain& chain, const QString& table, const QString& when = "1")
    {
        m_file = QFileInfo(chain.Installation()).dir().filePath("data/tenants/Zero.db");
        EXPECT_TRUE(QFileInfo::exists(m_file)) << m_file.toStdString();
        Run(QString("CREATE TRIGGER store_fault BEFORE INSERT ON \"%1\" WHEN %2 BEGIN SELECT RAISE(ABORT, 'disk I/O "
                    "error'); END")
                .arg(table, when));
    }
    ~StoreFault() { Run("DROP TRIGGER IF EXISTS store_fault"); }
    StoreFault(const StoreFault&) = delete;
    StoreFault& operator=(const StoreFault&) = delete;

private:
    void Run(const QString& statement) const
    {
        const QString name = "store-fault";
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
            database.setDatabaseName(m_file);
            database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
            QSqlQuery query(database);
            EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_file;
};

} // namespace pellora::testing
