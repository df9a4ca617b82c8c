#pragma once

// The sample chain served by the real server, on SQLite or on PostgreSQL, for the bill base's rules: one server for
// each database while the suite runs, and a client folder of each test's own, online with its cache loaded.

#include "controls/editors/lookup_list.h"
#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill.h"
#include "shell/main/main_window.h"
#include "tests/shell/bill/bill_typing.h"
#include "tests/support/printers.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <map>
#include <memory>

namespace pellora::testing {

enum class ChainDatabase { Sqlite, Postgres };

inline std::string ChainDatabaseName(const ::testing::TestParamInfo<ChainDatabase>& info)
{
    return info.param == ChainDatabase::Sqlite ? "Sqlite" : "Postgres";
}

/// One data folder of the sample chain and the server that serves it on a loopback port.
class ServedChain {
public:
    static constexpr const char* kPassword = "Chain-pass-1";

    explicit ServedChain(ChainDatabase database) : m_server(m_folder.filePath("data"), kPassword)
    {
        QStringList options{"--sample"};
        if (database == ChainDatabase::Postgres) {
            const QString url = QProcessEnvironment::systemEnvironment().value("PELLORA_TEST_POSTGRES");
            if (url.isEmpty()) {
                ADD_FAILURE() << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test";
                return;
            }
            // Each chain of the run has a prefix of its own: a binary that makes two must not meet its first one.
            static int chains = 0;
            options << "--database" << url << "--prefix"
                    << QString("pellora_bill%1_%2_").arg(QCoreApplication::applicationPid()).arg(++chains);
        }
        Make(options);
    }

    /// A data folder made by "init" with the options, at `data` rather than in a folder of its own when it is given;
    /// the server's commands and serving run under the `launcher` when there is one.
    ServedChain(const QStringList& options, const QString& data, QStringList launcher = {})
        : m_server(data.isEmpty() ? m_folder.filePath("data") : data, kPassword)
    {
        m_server.SetLauncher(std::move(launcher));
        Make(options);
    }

    bool Ready() const { return m_ready; }
    QString Installation() const { return m_folder.filePath("Installation.ini"); }
    ServerProcess& Server() { return m_server; }

    void Serve()
    {
        m_server.Serve(m_port);
        ServerProcess::WaitUntilServing(m_port);
    }
    void Stop() { m_server.Stop(); }

    /// Runs statements on the tenant's database as the operator's console does, one a line; each must be taken.
    /// Returns the rows of the last one that has any.
    QJsonArray Sql(const QString& statements) const
    {
        const Ran ran = m_server.RunOnData({"sql"}, {"--tenant", "Zero"}, statements);
        EXPECT_EQ(ran.code, 0) << ran.err.toStdString();
        QJsonArray rows;
        for (const QString& line : ran.out.trimmed().split('\n')) {
            const QJsonObject answer = QJsonDocument::fromJson(line.toUtf8()).object();
            EXPECT_FALSE(answer.contains("error")) << line.toStdString();
            if (answer.contains("rows"))
                rows = answer["rows"].toArray();
        }
        return rows;
    }

private:
    /// Makes the data folder, enrols an installation of the operator's tenant and serves.
    void Make(const QStringList& options)
    {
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

    QTemporaryDir m_folder;
    ServerProcess m_server;
    quint16 m_port = 0;
    bool m_ready = false;
};

/// A cache object of the client folder for the chain, with the chain's "Installation.ini" unless the folder has one,
/// its notices kept and its questions declined; not connected yet.
inline void MakeClientCache(const ServedChain& chain, const QString& client, std::unique_ptr<TfrmCache>& cache,
                            QStringList& notices)
{
    ASSERT_TRUE(chain.Ready());
    if (!QFile::exists(client + "Installation.ini")) {
        ASSERT_TRUE(QFile::copy(chain.Installation(), client + "Installation.ini"));
    }
    cache = std::make_unique<TfrmCache>();
    cache->SetAppPath(client);
    cache->SetTimeLimit(std::chrono::seconds(5));
    cache->SetNotifier([&notices](const QString& notice) { notices << notice; });
    cache->SetQuestion([](const QString&) { return false; });
}

/// Connects the cache once the server answers and, when asked, loads every table.
inline void ConnectCache(TfrmCache& cache, const QStringList& notices, bool load)
{
    for (int attempt = 0; attempt < 100 && !cache.Connect(true); ++attempt)
        QThread::msleep(100);
    ASSERT_TRUE(cache.IsOnline()) << cache.LastError().toStdString();
    if (load) {
        ASSERT_TRUE(cache.UpdateCache({}, {}, false)) << notices.join('\n').toStdString();
    }
}

/// A cache object of the client folder for the chain, as MakeClientCache() makes it, connected once the server
/// answers and, when asked, with every table loaded.
inline void ConnectClient(const ServedChain& chain, const QString& client, std::unique_ptr<TfrmCache>& cache,
                          QStringList& notices, bool load)
{
    ASSERT_NO_FATAL_FAILURE(MakeClientCache(chain, client, cache, notices));
    ASSERT_NO_FATAL_FAILURE(ConnectCache(*cache, notices, load));
}

/// A test's client of a chain: its own folder with the chain's installation, and a cache object online.
class BillChainTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_chains.clear(); }

    /// The chain on the database, served from its first use until the suite ends.
    static ServedChain& Chain(ChainDatabase database = ChainDatabase::Sqlite)
    {
        std::unique_ptr<ServedChain>& chain = s_chains[database];
        if (!chain)
            chain = std::make_unique<ServedChain>(database);
        return *chain;
    }

    /// A cache object of the test's folder for the chain, connected and, when asked, with every table loaded.
    void Connect(ChainDatabase database, bool load)
    {
        ASSERT_TRUE(m_folder.isValid());
        m_client = m_folder.path() + '/';
        ASSERT_NO_FATAL_FAILURE(ConnectClient(Chain(database), m_client, m_cache, m_notices, load));
    }

    inline static std::map<ChainDatabase, std::unique_ptr<ServedChain>> s_chains;

    QTemporaryDir m_folder;
    QString m_client;
    std::unique_ptr<TfrmCache> m_cache;
    QStringList m_notices;
};

/// An installation of a served chain: a client folder of its own with the chain's "Installation.ini", its cache
/// object online and loaded, and the bill window that its main window's factory opens for a user, driven by keys.
class ChainInstallation {
public:
    /// Connects once the server answers, and loads every cached table. Fails the test when it cannot.
    void Connect(ServedChain& chain)
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_NO_FATAL_FAILURE(ConnectClient(chain, m_folder.path() + '/', m_cache, m_notices, true));
    }

    TfrmCache& Cache() const { return *m_cache; }
    const QStringList& Notices() const { return m_notices; }

    /// A switch of the configuration in this installation's copy, where its windows read it.
    void Switch(const QString& field, bool on) const { SetConfigurationSwitch(*m_cache, field, on); }

    /// The program's bill window as the factory makes it for the user, shown and active; the one before is closed.
    TfrmBill& Open(const QString& program, const QString& user = "Public")
    {
        Close();
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        std::unique_ptr<TfrmBasic> made = m_main->CreateEditor(program);
        if (qobject_cast<TfrmBill*>(made.get()) == nullptr)
            throw std::runtime_error("no bill window for " + program.toStdString());
        m_window.reset(static_cast<TfrmBill*>(made.release()));
        m_window->show();
        Activate();
        return *m_window;
    }
    void Close()
    {
        m_window.reset();
        m_main.reset();
    }
    TfrmBill& Window() const { return *m_window; }

    /// The window active, as the user finds it after a message or after working in another window.
    void Activate() const { EXPECT_TRUE(ActivateWindow(*m_window)); }
    /// A key pressed in the window, where its focus is.
    void Key(Qt::Key key) const
    {
        Activate();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : m_window.get(), key);
    }
    /// Picks a record by its code or name from the pop-up that a header field's Down key opens.
    void PickField(const QString& field, const QString& text) const { testing::PickField(*m_window, field, text); }
    /// Types into a cell of the detail grid as the user does, and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text) const
    {
        testing::TypeCell(*m_window, *m_window->Grid(), col, row, text);
    }
    /// The row of a product's style and colour in the stacked layout, and the column of its size; -1, -1 when the
    /// grid shows no such cell.
    std::pair<int, int> CellOf(const QString& product) const
    {
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        const std::optional<Row> found = products.Find("productID", product);
        if (!found)
            return {-1, -1};
        const QString style = found->Text("styleID").trimmed();
        const QString color = found->Text("colorID").trimmed();
        const QString size = found->Text("sizeID").trimmed();
        const QString group =
            m_cache->DataSets("TbsStyles")->Unfiltered().Lookup("styleID", style, "groupID").Text().trimmed();
        const TqxGrid& grid = *m_window->Grid();
        const int colorCol = grid.ColumnIndex("colorID");
        int position = -1;
        for (const QString& line : m_window->GroupSizeLines())
            if (line.split(',').value(0) == group)
                position = static_cast<int>(line.split(',').indexOf(size));
        for (int row = 1; row <= grid.LastDataRow() && position > 0 && colorCol > 0; ++row)
            if (grid.Cells(1, row).trimmed() == style && grid.Cells(colorCol, row).trimmed() == color)
                return {row, colorCol + position};
        return {-1, -1};
    }
    /// The products that the window's stacked layout can show: a colour of their style and a size of its group.
    QStringList ProductsInLayout() const
    {
        const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
        const DataSet colors = m_cache->DataSets("TbsStyleColors")->Unfiltered();
        QStringList found;
        for (const Row product : m_cache->DataSets("TbsProducts")->Unfiltered()) {
            const QString style = product.Text("styleID").trimmed();
            const QString group = styles.Lookup("styleID", style, "groupID").Text().trimmed();
            bool sized = false;
            for (const QString& line : m_window->GroupSizeLines())
                sized = sized || (line.split(',').value(0) == group &&
                                  line.split(',').mid(1).contains(product.Text("sizeID").trimmed()));
            if (sized && colors.Find({{"styleID", style}, {"colorID", product.Text("colorID").trimmed()}}))
                found << product.Text("productID").trimmed();
        }
        return found;
    }
    /// A new bill of the product's quantity, typed in the stacked layout with a price on each row and saved; the
    /// state it leaves is the test's to check.
    void EnterBill(const QString& product, int quantity, const QString& price) const
    {
        ASSERT_NO_FATAL_FAILURE(TypeBill(product, quantity, price));
        Key(Qt::Key_F3);
    }
    /// The same, typed and not saved yet.
    void TypeBill(const QString& product, int quantity, const QString& price) const
    {
        Key(Qt::Key_F1);
        ASSERT_EQ(m_window->State(), TqxState::isInsert);
        // A stock bill names its kind of movement, the first of the chain's.
        const QString kind = m_window->KeyField().chopped(2);
        if (m_window->findChild<QLineEdit*>("edt" + kind + "TypeID") != nullptr) {
            const DataSet types = m_cache->DataSets(m_window->TableName() + "Types")->Unfiltered();
            ASSERT_FALSE(types.IsEmpty());
            ASSERT_NO_FATAL_FAILURE(PickField(kind + "TypeID", types.At(0).Text(kind + "TypeNo").trimmed()));
        }
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        const std::optional<Row> found = products.Find("productID", product);
        ASSERT_TRUE(found) << product.toStdString();
        const QString styleNo = m_cache->DataSets("TbsStyles")
                                    ->Unfiltered()
                                    .Lookup("styleID", found->Text("styleID").trimmed(), "styleNo")
                                    .Text()
                                    .trimmed();
        ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, styleNo));
        const auto [row, col] = CellOf(product);
        ASSERT_GT(row, 0) << styleNo.toStdString();
        ASSERT_NO_FATAL_FAILURE(TypeCell(col, row, QString::number(quantity)));
        const TqxGrid& grid = *m_window->Grid();
        for (int each = 1; each <= grid.LastDataRow() && !grid.Cells(1, each).isEmpty(); ++each)
            ASSERT_NO_FATAL_FAILURE(TypeCell(grid.ColumnIndex("stockPrice"), each, price));
    }

    /// The first value that the server answers to the query, "" when none.
    QString Value(const QString& pattern, const std::vector<SqlArgument>& arguments) const
    {
        return StoredValue(*m_cache, pattern, arguments);
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TfrmCache> m_cache;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBill> m_window;
    QStringList m_notices;
};

} // namespace pellora::testing
