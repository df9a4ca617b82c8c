#pragma once

// The sample chain served by the real server on a loopback port, and clients of it, for what a full disk does on
// either side: the server's data folder, or a client's folder, on a small file system of its own.

#include "modules/retail/sale/sale_record.h"
#include "platform/data/data_set.h"
#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"
#include "tests/support/small_disk/small_disk.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <memory>
#include <optional>

namespace pellora::testing {

/// The sample chain, or without `sample` the operator's tenant alone, served. Its data folder is on `disk` when one is
/// given, and the server runs within the disk's namespace, where that folder is; its databases are on PostgreSQL
/// when `postgres` gives the server's URL.
class DiskChain {
public:
    static constexpr const char* kPassword = "Chain-pass-1";

    explicit DiskChain(const SmallDisk* disk = nullptr, const QString& postgres = {}, bool sample = true)
        : m_server((disk ? disk->InsidePath() : m_folder.path()) + "/data", kPassword)
    {
        if (disk)
            m_server.SetLauncher(disk->Within());
        QStringList options;
        if (sample)
            options << "--sample";
        if (!postgres.isEmpty())
            options << "--database" << postgres << "--prefix"
                    << QString("pellora_disk%1_").arg(QCoreApplication::applicationPid());
        const Ran made = m_server.RunOnData({"init"}, options);
        if (made.code != 0) {
            ADD_FAILURE() << made.err.toStdString();
            return;
        }
        m_port = ServerProcess::FreePort();
        m_server.Enrol(m_port, Installation());
        Serve();
        m_ready = true;
    }

    bool Ready() const { return m_ready; }
    QString Installation() const { return m_folder.filePath("Installation.ini"); }
    ServerProcess& Server() { return m_server; }

    void Serve()
    {
        m_server.Serve(m_port);
        ServerProcess::WaitUntilServing(m_port);
    }

private:
    QTemporaryDir m_folder;
    ServerProcess m_server;
    quint16 m_port = 0;
    bool m_ready = false;
};

/// A client folder of the chain with its cache object, its notices kept and its questions declined.
class DiskClient {
public:
    /// The folder must exist; it gets the chain's "Installation.ini" unless it has one.
    DiskClient(const DiskChain& chain, QString folder) : m_folder(std::move(folder))
    {
        if (!m_folder.endsWith('/'))
            m_folder += '/';
        if (!QFile::exists(m_folder + "Installation.ini")) {
            EXPECT_TRUE(QFile::copy(chain.Installation(), m_folder + "Installation.ini"));
        }
        m_cache.SetAppPath(m_folder);
        m_cache.SetTimeLimit(std::chrono::seconds(5));
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        m_cache.SetQuestion([](const QString&) { return false; });
    }

    /// Connects once the server answers and loads every cached table, for the user, by default the sample's cashier
    /// "zhaomin"; an empty name logs nobody in.
    void Connect(const QString& user = "zhaomin")
    {
        for (int attempt = 0; attempt < 100 && !m_cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache.IsOnline()) << m_cache.LastError().toStdString();
        ASSERT_TRUE(m_cache.UpdateCache({}, {}, false)) << m_notices.join('\n').toStdString();
        if (!user.isEmpty())
            m_cache.SetUserName(user);
    }

    TfrmCache& Cache() { return m_cache; }
    const QString& Folder() const { return m_folder; }
    QStringList& Notices() { return m_notices; }

    /// A sale of one product at the cashier's shop, paid in cash, with a key of its own and the serial in its number.
    retail::RetailSale Sale(int serial)
    {
        const DataSet products = m_cache.DataSets("TbsProducts")->Unfiltered();
        const Money price(100);
        return {.slID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper(),
                .slNo = QString("RS-%1-%2-%3")
                            .arg(m_cache.ClientNo(), QDate::currentDate().toString("yyyyMMdd"))
                            .arg(serial, 4, 10, QLatin1Char('0')),
                .dateSelled = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                .orgID = m_cache.OrgID(),
                .warehouseID = m_cache.WareHouseID(),
                .operatorID = m_cache.EmpID(),
                .seller = m_cache.EmpID(),
                .qtyTotal = 1,
                .actTotal = price,
                .amountCash = price,
                .lines = {{.productID = products.At(0).Text("productID").trimmed(),
                           .brandPrice = price,
                           .actPrice = price,
                           .unitPrice = price,
                           .qty = 1}}};
    }

    /// The first value that the server answers to the query, "" when none.
    QString Stored(const QString& statement) { return m_cache.GetValue(statement); }

private:
    QString m_folder;
    TfrmCache m_cache;
    QStringList m_notices;
};

} // namespace pellora::testing
