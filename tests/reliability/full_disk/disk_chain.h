#pragma once

// Clients of the sample chain served by the real server on a loopback port, for what a full disk does on either
// side: the server's data folder, or a client's folder, on a small file system of its own.

#include "modules/retail/sale/sale_record.h"
#include "platform/data/data_set.h"
#include "runtime/cache/cache.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/support/server_process/server_process.h"
#include "tests/support/small_disk/small_disk.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QUuid>

#include <memory>

namespace pellora::testing {

/// The sample chain with its data folder on the disk, served within the disk's namespace, where that folder is.
inline std::unique_ptr<ServedChain> ChainOnDisk(const SmallDisk& disk)
{
    return std::make_unique<ServedChain>(QStringList{"--sample"}, disk.InsidePath() + "/data", disk.Within());
}

/// A client folder of the chain with its cache object, its notices kept and its questions declined.
class DiskClient {
public:
    /// The folder must exist; it gets the chain's "Installation.ini" unless it has one.
    DiskClient(const ServedChain& chain, QString folder) : m_folder(std::move(folder))
    {
        if (!m_folder.endsWith('/'))
            m_folder += '/';
        MakeClientCache(chain, m_folder, m_cache, m_notices);
    }

    /// Connects once the server answers and loads every cached table, for the user, by default the sample's cashier
    /// "zhaomin"; an empty name logs nobody in.
    void Connect(const QString& user = "zhaomin")
    {
        ASSERT_NO_FATAL_FAILURE(ConnectCache(*m_cache, m_notices, true));
        if (!user.isEmpty())
            m_cache->SetUserName(user);
    }

    TfrmCache& Cache() { return *m_cache; }
    const QString& Folder() const { return m_folder; }
    QStringList& Notices() { return m_notices; }

    /// A sale of one product at the cashier's shop, paid in cash, with a key of its own and the serial in its number.
    retail::RetailSale Sale(int serial)
    {
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        const Money price(100);
        return {.slID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper(),
                .slNo = QString("RS-%1-%2-%3")
                            .arg(m_cache->ClientNo(), QDate::currentDate().toString("yyyyMMdd"))
                            .arg(serial, 4, 10, QLatin1Char('0')),
                .dateSelled = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                .orgID = m_cache->OrgID(),
                .warehouseID = m_cache->WareHouseID(),
                .operatorID = m_cache->EmpID(),
                .seller = m_cache->EmpID(),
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
    QString Stored(const QString& statement) { return m_cache->GetValue(statement); }

private:
    QString m_folder;
    std::unique_ptr<TfrmCache> m_cache;
    QStringList m_notices;
};

} // namespace pellora::testing
