// A client's folder fills up: a till sale that cannot be kept is told to the cashier and stays on screen, a bill that
// cannot be saved is told to the user and stays in edit, a cache refresh that cannot write keeps the cache files it
// had, an export or a print to a PDF that finds no room says so, and the files already there (sales and bills waiting
// to upload, cached tables, workbooks and PDF files) stay whole and readable.

#include "controls/grid/export/grid_export.h"
#include "controls/grid/grid.h"
#include "modules/retail/sale/pending_sales.h"
#include "modules/retail/sale/till_files.h"
#include "platform/files/file_io.h"
#include "shell/bill/waiting_folder.h"
#include "shell/main/main_window.h"
#include "shell/print/print_engine.h"
#include "tests/controls/grid/grid_fixture.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/reliability/full_disk/disk_chain.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/shell/bill/bill_typing.h"
#include "tests/shell/print/print_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLibrary>
#include <QToolButton>

#include <map>

namespace pellora::testing {
namespace {

/// Every file under the folder, with its bytes.
std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); each.hasNext();) {
        const QString path = each.next();
        files[QDir(folder).relativeFilePath(path)] = ReadFile(path);
    }
    return files;
}

/// Pays cash at checkout, with the keys of the pay window, whenever it opens.
class Checkout {
public:
    explicit Checkout(QString cash) : m_cash(std::move(cash))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* pay = QApplication::activeModalWidget();
            if (pay == nullptr || pay->objectName() != "frmPay" || pay->property("answered").toBool() ||
                QApplication::activeWindow() != pay)
                return;
            pay->setProperty("answered", true);
            auto* field = pay->findChild<QLineEdit*>("edtCash");
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, m_cash);
            QTest::mouseClick(pay->findChild<QToolButton*>("spbOK"), Qt::LeftButton);
        });
        m_timer.start();
    }

private:
    QString m_cash;
    QTimer m_timer;
};

/// The sample chain served from a roomy disk, and a client folder on a small one.
class FullClientDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override
    {
        m_disk = std::make_unique<SmallDisk>(64 << 20);
        if (!m_disk->Failure().isEmpty())
            GTEST_SKIP() << m_disk->Failure().toStdString();
        m_chain = std::make_unique<ServedChain>(ChainDatabase::Sqlite);
        ASSERT_TRUE(m_chain->Ready());
        m_folder = m_disk->Path() + "/client/";
        ASSERT_TRUE(QDir().mkpath(m_folder));
        ASSERT_NO_FATAL_FAILURE(Online());
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// A new cache object of the folder, online and refreshed.
    void Online()
    {
        m_client = std::make_unique<DiskClient>(*m_chain, m_folder);
        ASSERT_NO_FATAL_FAILURE(m_client->Connect());
    }
    /// A new cache object of the folder while the server is away: it works from its cache files.
    void Offline()
    {
        m_window.reset();
        m_main.reset();
        m_chain->Server().Stop();
        m_client = std::make_unique<DiskClient>(*m_chain, m_folder);
        m_client->Cache().SetTimeLimit(std::chrono::seconds(2));
        ASSERT_FALSE(m_client->Cache().Connect(true));
        m_client->Cache().SetUserName("zhaomin");
    }

    /// The till as the factory makes it for the cashier, shown and active.
    QWidget& OpenTill()
    {
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(&m_client->Cache());
        m_main->FormCreate();
        m_window = m_main->CreateEditor("F02");
        if (!m_window)
            throw std::runtime_error("no till");
        m_window->show();
        EXPECT_TRUE(ActivateWindow(*m_window));
        return *m_window;
    }
    /// Typed into the till's bar-code box, ended with Enter.
    void Scan(const QString& text)
    {
        ASSERT_TRUE(ActivateWindow(*m_window));
        auto* box = m_window->findChild<QLineEdit*>("edtBarCode");
        ASSERT_NE(box, nullptr);
        for (int wait = 0; wait < 20 && QApplication::focusWidget() != box; ++wait)
            QTest::qWait(10);
        ASSERT_EQ(QApplication::focusWidget(), box);
        TypeKeys(*box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    /// The sale's number in the till's status bar.
    QString Number() const
    {
        return m_window->findChild<QLabel*>("StatusBar0Panel0")->text().section(u'：', 1).trimmed();
    }
    /// The lines of the sale on screen.
    int Lines() const
    {
        const auto* grid = m_window->findChild<TqxGrid*>("sgdSale");
        int lines = 0;
        while (lines < grid->LastDataRow() && !grid->Cells(1, lines + 1).isEmpty())
            ++lines;
        return lines;
    }
    QString ProductNo()
    {
        const DataSet products = m_client->Cache().DataSets("TbsProducts")->Unfiltered();
        return products.At(0).Text("productNo").trimmed();
    }
    QString DayFile() const { return m_folder + "Cache/Update/" + retail::PendingSalesFileName(QDate::currentDate()); }

    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<ServedChain> m_chain;
    QString m_folder;
    std::unique_ptr<DiskClient> m_client;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

TEST_F(FullClientDisk, TheTillTellsTheCashierAndKeepsTheSaleOnScreenAndTheFilesWhole)
{
    // A sale checked out while the server is away waits in the day's file.
    ASSERT_NO_FATAL_FAILURE(Offline());
    MessageBoxAnswerer boxes;
    const Checkout checkout("500");
    OpenTill();
    const QString product = ProductNo();
    Scan(product);
    const QString first = Number();
    Scan("1/");
    ASSERT_EQ(Lines(), 0) << boxes.Texts().join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(DayFile()));
    const std::map<QString, QByteArray> before = Files(m_folder);

    m_disk->Fill();
    Scan(product);
    const QString second = Number();
    EXPECT_NE(second, first);
    Scan("1/");
    ASSERT_EQ(boxes.Texts().size(), 1);
    const QString told = boxes.Texts()[0];
    EXPECT_TRUE(told.startsWith("本次销售没有保存，请重新结帐")) << told.toStdString();
    EXPECT_TRUE(told.contains("磁盘空间不足")) << told.toStdString();
    EXPECT_EQ(Lines(), 1) << "the sale stays on screen";
    EXPECT_EQ(Number(), second);

    // What was there is as it was, and nothing half-written is left beside it.
    EXPECT_EQ(Files(m_folder), before);
    const std::vector<retail::PendingBlock> waiting = retail::ReadPendingSales(ReadFile(DayFile()));
    ASSERT_EQ(waiting.size(), 1u);
    ASSERT_TRUE(waiting[0].sale) << waiting[0].damage.toStdString();
    EXPECT_EQ(waiting[0].sale->slNo, first);

    // With room again the cashier checks out once more, and both sales reach the server, once each.
    m_disk->Free();
    Scan("1/");
    EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join('\n').toStdString();
    EXPECT_EQ(Lines(), 0);
    m_window.reset();
    m_main.reset();
    m_chain->Serve();
    ASSERT_NO_FATAL_FAILURE(Online());
    const retail::UploadSummary sent = retail::SendWaitingSales(m_client->Cache());
    EXPECT_EQ(sent.stored, 2);
    EXPECT_EQ(sent.waiting + sent.setAside, 0);
    for (const QString& number : {first, second})
        EXPECT_EQ(m_client->Stored(ComposeSql("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}})), "1")
            << number.toStdString();
}

TEST_F(FullClientDisk, TheDaysFirstSaleThatFindsNoRoomLeavesNoFileAndArrivesOnceThereIsRoom)
{
    // Online, with no file of the day yet: the sale makes the file, which finds no room.
    MessageBoxAnswerer boxes;
    const Checkout checkout("500");
    OpenTill();
    Scan(ProductNo());
    const QString number = Number();
    m_disk->Fill();
    Scan("1/");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains("磁盘空间不足")) << boxes.Texts()[0].toStdString();
    EXPECT_EQ(Lines(), 1) << "the sale stays on screen";
    EXPECT_FALSE(QFile::exists(DayFile())) << "nothing half-written is left";
    EXPECT_EQ(m_client->Stored(ComposeSql("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}})), "0");

    m_disk->Free();
    Scan("1/");
    EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join('\n').toStdString();
    EXPECT_EQ(Lines(), 0);
    EXPECT_FALSE(QFile::exists(DayFile())) << "gone with its sale to the server";
    EXPECT_EQ(m_client->Stored(ComposeSql("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}})), "1");
}

TEST_F(FullClientDisk, ARefreshThatCannotWriteKeepsTheCacheFilesItHad)
{
    const std::map<QString, QByteArray> before = Files(m_folder + "Cache");
    ASSERT_FALSE(before.empty());
    m_disk->Fill();
    // Loaded whole, every table's file would be written anew.
    EXPECT_FALSE(m_client->Cache().UpdateCache({}, {}, true));
    ASSERT_FALSE(m_client->Notices().isEmpty());
    EXPECT_TRUE(m_client->Notices().last().startsWith("更新本地缓存失败")) << m_client->Notices().last().toStdString();
    EXPECT_TRUE(m_client->Notices().last().contains("磁盘空间不足")) << m_client->Notices().last().toStdString();
    EXPECT_FALSE(m_client->Cache().UpdateCache({}, "TbsProducts", true));
    EXPECT_EQ(Files(m_folder + "Cache"), before);

    // Offline, the installation works from them as before.
    const int products = m_client->Cache().DataSets("TbsProducts")->Unfiltered().RecordCount();
    ASSERT_NO_FATAL_FAILURE(Offline());
    const DataSet* cached = m_client->Cache().DataSets("TbsProducts");
    ASSERT_NE(cached, nullptr) << m_client->Notices().join('\n').toStdString();
    EXPECT_EQ(cached->Unfiltered().RecordCount(), products);
}

TEST(FullClientDiskBill, ABillThatCannotBeSavedIsToldAndStaysInEditWithTheWaitingOnesWhole)
{
    static QLibrary package(STOCK_PACKAGE);
    ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    SmallDisk disk(64 << 20);
    if (!disk.Failure().isEmpty())
        GTEST_SKIP() << disk.Failure().toStdString();
    ServedChain chain(ChainDatabase::Sqlite);
    ChainInstallation client;
    ASSERT_NO_FATAL_FAILURE(client.Connect(chain));
    // The installation's folder, its cache files with it, moves onto the small disk.
    const QString folder = disk.Path() + "/client/";
    for (const auto& [name, bytes] : Files(client.Cache().GetAppPath()))
        WriteFileDurably(folder + name, bytes);
    client.Cache().SetAppPath(folder);
    client.Switch("operatorAndChecker", false);

    // A stock-in saved while the server is away waits in its file.
    MessageBoxAnswerer boxes;
    TfrmBill& window = client.Open("E03");
    const QString product = client.ProductsInLayout().value(0);
    ASSERT_NO_FATAL_FAILURE(client.TypeBill(product, 3, "12.5"));
    chain.Stop();
    client.Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << boxes.Texts().join('\n').toStdString();
    const WaitingFolder waiting(client.Cache());
    ASSERT_EQ(waiting.Waiting("II").size(), 1);
    const QString key = window.GetDataSet()->Get("siID").Text();
    const std::map<QString, QByteArray> before = Files(folder);

    // Changed and saved on a full disk: the user is told, and the bill stays in edit as typed.
    client.Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    auto [row, col] = client.CellOf(product);
    ASSERT_NO_FATAL_FAILURE(client.TypeCell(col, row, "5"));
    disk.Fill();
    client.Key(Qt::Key_F3);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("无法写入文件")) << boxes.Texts()[0].toStdString();
    EXPECT_TRUE(boxes.Texts()[0].contains("磁盘空间不足")) << boxes.Texts()[0].toStdString();
    EXPECT_EQ(window.State(), TqxState::isEdit);
    EXPECT_EQ(window.Grid()->Cells(col, row), "5");
    EXPECT_EQ(Files(folder), before);

    // With room again the same save goes through, and back online the server holds the bill once, as last saved.
    disk.Free();
    client.Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join('\n').toStdString();
    EXPECT_EQ(waiting.Waiting("II").size(), 2);
    chain.Serve();
    ASSERT_TRUE(client.Cache().Connect(false)) << client.Cache().LastError().toStdString();
    client.Open("E03");
    EXPECT_TRUE(waiting.Waiting("II").isEmpty());
    EXPECT_EQ(client.Value("Select count(*) From TstStockIn Where siID=%K%", {{"K", key}}), "1");
    EXPECT_EQ(client.Value("Select Sum(qtyIn) From TstStockInDetails Where siID=%K%", {{"K", key}}), "5");
}

/// A grid of a few rows, exported to a workbook on a small disk.
class FullDiskWorkbook : public GridFixture {
protected:
    FullDiskWorkbook()
    {
        AddColumns(2);
        grid->SetRowCount(11);
        for (int row = 1; row <= 10; ++row) {
            grid->SetCells(1, row, QString("款%1").arg(row));
            grid->SetCells(2, row, QString::number(row));
        }
    }
};

TEST_F(FullDiskWorkbook, AnExportThatFindsNoRoomSaysSoAndLeavesTheWorkbookThatWasThere)
{
    SmallDisk disk(4 << 20);
    if (!disk.Failure().isEmpty())
        GTEST_SKIP() << disk.Failure().toStdString();
    const QString path = disk.Path() + "/明细.xlsx";
    ASSERT_EQ(WriteWorkbook(*grid, path), std::nullopt);
    const QByteArray before = ReadFile(path);

    grid->SetCells(1, 1, "改过");
    disk.Fill();
    const std::optional<QString> failure = WriteWorkbook(*grid, path);
    ASSERT_TRUE(failure) << "a workbook was written on a full disk";
    EXPECT_TRUE(failure->contains("磁盘")) << failure->toStdString();
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(disk.Path()).entryList({"*.xlsx*"}, QDir::Files | QDir::Hidden), QStringList{"明细.xlsx"});
}

TEST(FullDiskPrint, APdfThatFindsNoRoomIsReportedUnprintedAndLeavesThePdfThatWasThere)
{
    SmallDisk disk(4 << 20);
    if (!disk.Failure().isEmpty())
        GTEST_SKIP() << disk.Failure().toStdString();
    TfrmPrintSource source;
    source.Fill(300);
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = PaperOf(595, 842);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();
    const QString path = disk.Path() + "/单据.pdf";
    paper->setOutputFileName(path);
    ASSERT_TRUE(pages.Print());
    const QByteArray before = ReadFile(path);

    disk.Fill();
    EXPECT_FALSE(pages.Print()) << "a print on a full disk was reported done";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "单据.pdf"}));
    EXPECT_EQ(paper->outputFileName(), path);
}

} // namespace
} // namespace pellora::testing
