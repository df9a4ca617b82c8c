// The till's day file of pending sales and its upload to the real server on both databases: the file's bytes, what the
// reader tells from a damaged block, each sale stored exactly once (also after an answer lost on the way, and across a
// server that is down), refused sales and damaged blocks set aside while the others arrive, a sale that the server
// could not store for now left waiting, and sale numbers that the installation never gives twice.

#include "modules/retail/sale/pending_sales.h"
#include "modules/retail/sale/till_files.h"

#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/text/code_page.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "runtime/login/splash.h"
#include "shell/bill/waiting_folder.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/shell/bill/store_fault.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QUuid>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pellora::retail {
namespace {

using testing::ChainDatabase;

// PendingSalesFileName turns this day into RS20240507.txt. The date inside each test sale is fixed
// text in Sale, so saving under another day changes only the file a sale goes to, not its
// dateSelled.
const QDate kDay(2024, 5, 7);

// The arguments stand in the order of a line's fields in the file: product, brandPrice, discount,
// actPrice, unitPrice, qty, remark. Four of them in a row are Money, so two swapped by mistake
// would still compile.
RetailSaleLine Line(const QString& product, Money brandPrice, Money discount, Money actPrice, Money unitPrice, int qty,
                    const QString& remark = {})
{
    return {.productID = product,
            .brandPrice = brandPrice,
            .discount = discount,
            .actPrice = actPrice,
            .unitPrice = unitPrice,
            .qty = qty,
            .remark = remark};
}

/// A sale paid in cash, the whole of its lines.
RetailSale Sale(const QString& key, const QString& number, std::vector<RetailSaleLine> lines)
{
    // Fields not named here, such as vipID, seller and remark, keep their defaults. Tests that
    // need them set them on the returned sale.
    RetailSale sale{.slID = key,
                    .slNo = number,
                    .dateSelled = "2024-05-07 14:30:05",
                    .orgID = "{0A000000-0000-0000-0000-000000000001}",
                    .warehouseID = "{0B000000-0000-0000-0000-000000000001}",
                    .operatorID = "{0E000000-0000-0000-0000-000000000001}",
                    .lines = std::move(lines)};
    // Sums over sale.lines, since the parameter was moved from just above. Lines of 1 at 10 and 2
    // at 20 give qtyTotal 3 and actTotal 50; a line of quantity -1 lowers both.
    for (const RetailSaleLine& line : sale.lines) {
        sale.qtyTotal += line.qty;
        sale.actTotal += line.unitPrice * line.qty;
    }
    sale.amountCash = sale.actTotal;
    return sale;
}

QString Key(int n)
{
    // Pads the number with zeros to the twelve digits of a GUID's last group, so Key(1) ends in
    // 000000000001 and is a valid key that differs for each n.
    return QString("{5A000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

/// The file's lines as text.
QStringList TextLines(const QByteArray& bytes)
{
    QStringList lines;
    // Splits the bytes first and decodes each line by itself. The CR LF that ends the last line
    // gives no empty line at the end, unlike a plain split of the whole text.
    for (const QByteArray& line : SplitFileLines(bytes))
        lines << FromCodePage(line);
    return lines;
}

/// A client folder whose cache object has never reached a server: everything it saves waits.
class OfflineTill : public ::testing::Test {
protected:
    // Points the cache at a temporary folder of the test's own and gathers its notices, so that a
    // test can also check that the cashier was told nothing. No Connect follows, which is what
    // keeps the cache offline.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_cache.SetAppPath(m_folder.path() + '/');
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        m_dayFile = WaitingFolder(m_cache).Path() + PendingSalesFileName(kDay);
    }

    // Declared before the cache, so it is destroyed after it: the folder still exists while the
    // cache is being torn down.
    QTemporaryDir m_folder;
    TfrmCache m_cache;
    QStringList m_notices;
    QString m_dayFile;
};

TEST_F(OfflineTill, TwoSalesMakeTheirBlocksInTheDaysFile)
{
    // The three lines bring a price cut, a discount of 90 with a comma in the remark, and a gift
    // at price 0. Their quantities add up to the 4 in the expected header.
    RetailSale first = Sale(Key(1), "RS-001-20240507-0001",
                            {Line("{P1}", 199, 100, 199, 179, 1), Line("{P2}", 100, 90, 90, 90, 2, "次品, 八折"),
                             Line("{P3}", 80.5_money, 100, 80.5_money, 0, 1, "赠品")});
    // A comma would split the header into one field more and a line break would end it early. The
    // file therefore keeps the comma as a full-width one and the break as a single space, while
    // the quote stays as it is.
    first.remark = "客户'自提, 满意\r\n次日来取";
    first.amountCash = 300;
    first.amountBank = 200;
    // Not the sum of the lines, which is 179 + 2 * 90 + 0 = 359. The expected header shows 500.00:
    // the writer takes the sale's own total and does not add it up anew.
    first.actTotal = 500;
    RetailSale second =
        Sale(Key(2), "RS-001-20240507-0002", {Line("{P1}", 199, 100, 199, 199, 1), Line("{P4}", 0, 100, 0, 0, -1)});
    // An empty warehouse becomes an empty field between two commas. It must not be dropped, for
    // the reader tells the fields by their place.
    second.warehouseID.clear();
    second.seller = "{0E000000-0000-0000-0000-000000000002}";
    second.vipID = "{0F000000-0000-0000-0000-000000000001}";
    second.amountBill = 50;
    second.amountCard = 0.25_money;

    // The summary counts every sale that waits, not just the one being saved: 1 after the first, 2
    // after the second.
    EXPECT_EQ(SaveSale(m_cache, first, kDay).waiting, 1);
    EXPECT_EQ(SaveSale(m_cache, second, kDay).waiting, 2) << "offline both wait";
    EXPECT_EQ(QFileInfo(m_dayFile).fileName(), "RS20240507.txt");

    const QString org = first.orgID, warehouse = first.warehouseID, cashier = first.operatorID;
    // A block is its ordinal, a header of 16 fields and one line of 8 fields for each product.
    // Header and lines all begin with the sale's key, and the last header field is empty. The
    // closing empty string stands for what follows the final CR LF.
    const QStringList expected{
        "1",
        Key(1) + ",RS-001-20240507-0001,2024-05-07 14:30:05," + org + "," + warehouse + "," + cashier +
            ",,,客户'自提， 满意 次日来取,4,500.00,300.00,200.00,0.00,0.00,",
        Key(1) + ",{P1},199.00,100,199.00,179.00,1,",
        Key(1) + ",{P2},100.00,90,90.00,90.00,2,次品， 八折",
        Key(1) + ",{P3},80.50,100,80.50,0.00,1,赠品",
        "2",
        Key(2) + ",RS-001-20240507-0002,2024-05-07 14:30:05," + org + ",," + cashier + "," + second.seller + "," +
            second.vipID + ",,0,199.00,199.00,0.00,50.00,0.25,",
        Key(2) + ",{P1},199.00,100,199.00,199.00,1,",
        Key(2) + ",{P4},0.00,100,0.00,0.00,-1,",
        "",
    };
    const QByteArray bytes = ReadFile(m_dayFile);
    // Compared as text first, so that a failure shows which line differs; the next check compares
    // the bytes, which also covers the encoding.
    EXPECT_EQ(FromCodePage(bytes).split("\r\n"), expected);
    EXPECT_EQ(bytes, ToCodePage(expected.join("\r\n"))) << "in the code page, each line ended by CR LF";

    // The reader gives back each sale as the file keeps its texts.
    const std::vector<PendingBlock> blocks = ReadPendingSales(bytes);
    ASSERT_EQ(blocks.size(), 2u);
    // The replaced comma and line break are not turned back on reading, so the expected sale takes
    // the remarks in the form the file holds.
    first.remark = "客户'自提， 满意 次日来取";
    first.lines[1].remark = "次品， 八折";
    EXPECT_EQ(blocks[0].sale, first) << blocks[0].damage.toStdString();
    EXPECT_EQ(blocks[1].sale, second) << blocks[1].damage.toStdString();
    EXPECT_EQ(blocks[1].firstLine, 6);

    // A sale without a key gets a new one; the ordinal is the first free, whatever stands in the file.
    WriteFileDurably(m_dayFile, QByteArray(bytes).replace("\r\n2\r\n", "\r\n3\r\n"));
    // The ordinals in the file are now 1 and 3, so the new sale gets 2 although its block is
    // appended after 3. The nine old lines stay in front, which puts the new ordinal at index 9,
    // its header at 10 and its one line at 11.
    SaveSale(m_cache, Sale({}, "RS-001-20240507-0003", {Line("{P1}", 1, 100, 1, 1, 1)}), kDay);
    const QStringList lines = TextLines(ReadFile(m_dayFile));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[9], "2");
    // QUuid::fromString gives a null id for text that is no GUID, so this covers both a missing
    // and a malformed key.
    EXPECT_FALSE(QUuid::fromString(lines[10].section(',', 0, 0)).isNull()) << lines[10].toStdString();
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST(PendingSalesFile, TheNextOrdinalIsTheFirstWholeNumberThatNoLineIs)
{
    struct Case {
        QByteArrayList lines;
        int ordinal;
    };
    // A gap is filled, so 1 and 3 give 2. The line "01" does not take the number 1: an ordinal
    // counts only as it is written, not by its value.
    const Case cases[] = {
        {{}, 1},
        {{"1", "{K},h", "{K},l"}, 2},
        {{"1", "a,b", "2", "a,b", "3", "a,b"}, 4},
        {{"1", "a,b", "3", "a,b"}, 2},
        {{"01", "a,b", " 2"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextOrdinal(c.lines), c.ordinal) << c.lines.join('|').toStdString();
}

TEST(PendingSalesFile, ADamagedBlockIsToldFromTheGoodOnesAroundIt)
{
    // The blocks have 3, 4 and 3 lines. The damage goes into the middle one, so that a good sale
    // stands on either side of it.
    const RetailSale sales[] = {
        Sale(Key(1), "RS-001-20240507-0001", {Line("{P1}", 10, 100, 10, 10, 1)}),
        Sale(Key(2), "RS-001-20240507-0002", {Line("{P1}", 10, 100, 10, 10, 1), Line("{P2}", 20, 100, 20, 20, 2)}),
        Sale(Key(3), "RS-001-20240507-0003", {Line("{P3}", 30, 100, 30, 30, 3)}),
    };
    QByteArrayList good;
    for (int n = 0; n < 3; ++n)
        good << SaleBlock(sales[n], n + 1);
    // The changes below reach lines by fixed index. This stops the test if the layout of a block
    // ever changes, before they hit the wrong lines.
    ASSERT_EQ(good.size(), 10);
    // The second sale: its ordinal at line 4, its header at 5, its lines at 6 and 7.
    const auto damaged = [&](const std::function<void(QByteArrayList&)>& change) {
        // Each case changes a fresh copy, so it carries one damage only.
        QByteArrayList lines = good;
        change(lines);
        return lines;
    };
    // The text in told is a part of the expected damage message, not the whole of it.
    struct Case {
        const char* what;
        QByteArrayList lines;
        const char* told;
    };
    const Case cases[] = {
        {"a header short of a field", damaged([](auto& l) { l[4].chop(l[4].size() - l[4].lastIndexOf(',')); }),
         "第 5 行的表头有 15 个字段"},
        {"no header", damaged([](auto& l) { l.remove(4, 3); }), "只有序号"},
        {"a line of nine fields", damaged([](auto& l) { l[6] += ",x"; }), "第 7 行有 9 个字段"},
        {"an empty line", damaged([](auto& l) { l.insert(6, ""); }), "第 7 行有 1 个字段"},
        {"a price that is no number", damaged([](auto& l) { l[5].replace(",10.00,100,", ToCodePage(u",十,100,")); }),
         "第 6 行的[ brandPrice ]“十”不是数字"},
        {"a quantity that is no whole number", damaged([](auto& l) { l[6].replace(",20.00,2,", ",20.00,2.5,"); }),
         "第 7 行的[ qty ]“2.5”不是整数"},
        {"a total that is no number", damaged([](auto& l) { l[4].replace(",3,50.00,", ",3,5O,"); }),
         "[ actTotal ]“5O”不是数字"},
        {"a line of another sale", damaged([](auto& l) { l[6].replace(Key(2).toLatin1(), Key(9).toLatin1()); }),
         "第 7 行属于另一笔销售"},
        {"a key that is none", damaged([](auto& l) {
             // The key is changed in the header and in both lines alike. Changed in the header
             // only, the lines would seem to belong to another sale and the wrong damage could be
             // reported.
             l[4].replace(Key(2).toLatin1(), "RS-2");
             l[5].replace(Key(2).toLatin1(), "RS-2");
             l[6].replace(Key(2).toLatin1(), "RS-2");
         }),
         "关键字“RS-2”无效"},
    };
    for (const Case& c : cases) {
        const std::vector<PendingBlock> blocks = ReadPendingSales(JoinFileLines(c.lines));
        // The number of blocks holds even where a case adds or removes lines, because an ordinal
        // on a line of its own begins the next block. That is what confines the damage to one
        // sale.
        ASSERT_EQ(blocks.size(), 3u) << c.what;
        EXPECT_EQ(blocks[0].sale, sales[0]) << c.what;
        EXPECT_FALSE(blocks[1].sale) << c.what;
        EXPECT_TRUE(blocks[1].damage.contains(QString::fromUtf8(c.told)))
            << c.what << ": " << blocks[1].damage.toStdString();
        EXPECT_EQ(blocks[1].firstLine, 4) << c.what;
        EXPECT_EQ(blocks[2].sale, sales[2]) << c.what << " " << blocks[2].damage.toStdString();
    }

    // Lines before the first ordinal are a block of their own, and the sales after them are whole.
    QByteArrayList stray = good;
    // The line holds a comma, so it cannot pass for an ordinal. With the lone ordinal 4 added at
    // the end, the file gives five blocks: the stray line, the three sales and the one cut short.
    stray.prepend(ToCodePage(u"{5A},断开的一行"));
    const std::vector<PendingBlock> blocks = ReadPendingSales(JoinFileLines(stray) + "4\r\n");
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_FALSE(blocks[0].sale);
    // The message names a range of lines even for a single one, hence 1 to 1.
    EXPECT_EQ(blocks[0].damage, "第 1 至 1 行不属于任何一笔销售");
    EXPECT_EQ(blocks[3].sale, sales[2]);
    EXPECT_FALSE(blocks[4].sale) << "an ordinal alone, cut short after it";
}

/// Makes a folder unwritable for as long as it lasts, also to a process that may write anywhere.
class UnwritableFolder {
public:
    // Takes away the write permission and then tries whether that was enough. Root may write in
    // spite of the permission bits, so for it the folder is also made immutable. That can fail
    // where the file system or the process's rights do not allow it, so a caller has to ask
    // Writable before relying on the folder.
    explicit UnwritableFolder(const QString& path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        // Reading and entering stay allowed, so the files in the folder can still be opened and
        // listed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (Writable())
            m_immutable = SetImmutable(true);
    }
    // The immutable flag goes first: while it is set, the system refuses to change the folder's
    // permissions, and the temporary folder could not be deleted either.
    ~UnwritableFolder()
    {
        if (m_immutable)
            SetImmutable(false);
        QFile::setPermissions(m_path, m_permissions);
    }
    Q_DISABLE_COPY_MOVE(UnwritableFolder)

    bool Writable() const
    {
        // Creates a new entry, for that is what needs write access to the folder. With O_EXCL an
        // existing file of this name makes the call fail, so the unlink below removes only what
        // was created here.
        const QByteArray probe = QFile::encodeName(m_path + "/probe");
        const int file = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (file < 0)
            return false;
        ::close(file);
        ::unlink(probe.constData());
        return true;
    }

private:
    // Returns whether the flag was really changed; the constructor keeps the answer, so that the
    // destructor clears only what this object has set.
    bool SetImmutable(bool on) const
    {
        const int folder = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (folder < 0)
            return false;
        // Setting the flags replaces the whole set, so the present ones are read first and only
        // the immutable bit is changed. If reading fails, nothing is written.
        int flags = 0;
        bool done = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(folder);
        return done;
    }

    QString m_path;
    QFile::Permissions m_permissions;
    bool m_immutable = false;
};

TEST_F(OfflineTill, ASaleThatCannotBeWrittenLeavesTheFileAsItWas)
{
    // This sale is saved while the folder can still be written, so there is a file whose bytes the
    // failed save could harm.
    SaveSale(m_cache, Sale(Key(1), "RS-001-20240507-0001", {Line("{P1}", 10, 100, 10, 10, 1)}), kDay);
    const QByteArray before = ReadFile(m_dayFile);
    const QString folder = QFileInfo(m_dayFile).absolutePath();
    {
        const UnwritableFolder unwritable(folder);
        // Skipping returns from the test at once, and the destructor still gives the folder its
        // permissions back.
        if (unwritable.Writable())
            GTEST_SKIP() << "this process may write into any folder";
        // A sale that could not be written must reach the caller as an Error and not as a count of
        // waiting sales, since nothing on disk would hold it.
        EXPECT_THROW(SaveSale(m_cache, Sale(Key(2), "RS-001-20240507-0002", {Line("{P1}", 10, 100, 10, 10, 1)}), kDay),
                     Error);
    }
    EXPECT_EQ(ReadFile(m_dayFile), before);
    // Hidden files are listed too, so a draft under a name with a leading dot would be seen.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"RS20240507.txt"}) << "no draft left";
}

/// The lines that splash windows show as they are painted.
class SplashLines : public QObject {
public:
    // A filter on the application sees the events of all widgets, so it also catches a splash
    // window that is made and destroyed inside the call under test.
    SplashLines() { QApplication::instance()->installEventFilter(this); }
    ~SplashLines() override { QApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(SplashLines)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A text is noted when the window paints it, so one that was set but never shown does not
        // count. Painting the same text again adds nothing.
        if (auto* splash = qobject_cast<TfrmSplash*>(watched); splash && event->type() == QEvent::Paint)
            if (shown.isEmpty() || shown.last() != splash->Msg())
                shown << splash->Msg();
        // The event goes on to its window; returning true would keep the splash from being
        // painted.
        return false;
    }
    QStringList shown;
};

// Runs each test against the real server on the database given as parameter. The cache and the
// list of notices come from the base class; this class adds paths in the waiting folder, sales of
// products that the database really has, and queries for what the server holds.
class TillFilesTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    void SetUp() override
    {
        // A fatal failure inside Connect returns only from Connect. The macro ends the set-up as
        // well, so it does not go on without a server.
        ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), false));
        m_folder = std::make_unique<WaitingFolder>(*m_cache);
        // Three products, because ChainSale picks them by n % 3. They are read while the server is
        // up, so sales can still be made after a test has stopped it.
        const QJsonArray products = Chain(GetParam()).Sql("Select Top 3 productID From TbsProducts Order By productNo");
        ASSERT_EQ(products.size(), 3);
        for (const QJsonValue product : products)
            m_products << product["productID"].toString();
    }

    /// A sale of the chain's products under a new key, one piece of each at 100 less 10 for each line before it.
    RetailSale ChainSale(const QString& number, int lines)
    {
        // Products and prices start over after three lines: 100, 90, 80, then 100 again. Two lines
        // make a total of 190. The key is new on each call, so sales of different tests do not
        // meet in the database.
        std::vector<RetailSaleLine> made;
        made.reserve(lines);
        for (int n = 0; n < lines; ++n)
            made.push_back(Line(m_products[n % 3], 100, 100, 100, 100 - 10 * (n % 3), 1));
        return Sale(NewGuid(), number, std::move(made));
    }

    /// The named fields of the rows that the server answers, "a|b; c|d".
    QString Select(const QString& pattern, const std::vector<SqlArgument>& arguments, const QStringList& fields)
    {
        // NULL is written as "null", so that a test can tell it from an empty text, as in a line
        // without a remark. toString gives an empty text for a JSON number, so the comparison
        // relies on the server answering its values as strings.
        QStringList rows;
        for (const QJsonValue row : Chain(GetParam()).Sql(ComposeSql(pattern, arguments))) {
            QStringList values;
            for (const QString& field : fields)
                values << (row[field].isNull() ? "null" : row[field].toString());
            rows << values.join('|');
        }
        return rows.join("; ");
    }
    /// How many rows of the sale and of its lines the server holds: "1/3".
    QString Stored(const RetailSale& sale)
    {
        // The lines are counted apart from the sale, so lines stored twice, or left behind without
        // their sale, show in the second number.
        return Select("Select Count(*) As n From TrtSale Where slID=%Key%", {{"Key", sale.slID}}, {"n"}) + '/' +
               Select("Select Count(*) As n From TrtSaleDetails Where slID=%Key%", {{"Key", sale.slID}}, {"n"});
    }

    QString DayFile(QDate day = kDay) const { return m_folder->Path() + PendingSalesFileName(day); }
    // Bears the same name as the day's file but lies in the folder for refused sales.
    QString RefusedFile(QDate day = kDay) const { return m_folder->RefusedPath() + PendingSalesFileName(day); }

    /// Connects again as the program does at its next start.
    void Reconnect()
    {
        // A server just started may not answer yet. Up to 100 attempts, each followed by a pause
        // of a tenth of a second, give it at least ten seconds; the check after the loop ends the
        // test if that was not enough.
        for (int attempt = 0; attempt < 100 && !m_cache->Connect(false); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache->IsOnline()) << m_cache->LastError().toStdString();
    }

    std::unique_ptr<WaitingFolder> m_folder;
    QStringList m_products;
};

// The three numbers are stored, waiting and set aside, in this order. A sale that the server turns
// out to hold already counts as stored.
void ExpectSummary(const UploadSummary& summary, int stored, int waiting, int setAside)
{
    EXPECT_EQ(summary.stored, stored);
    EXPECT_EQ(summary.waiting, waiting);
    EXPECT_EQ(summary.setAside, setAside);
}

TEST_P(TillFilesTest, ASaleArrivesAsTheShopTypedIt)
{
    // The name comes back below as the creator of the stored row.
    m_cache->SetUserName("Public");
    RetailSale plain = ChainSale("RS-001-20240507-0101", 2);
    plain.warehouseID.clear();
    // The text "%remark%" looks like a placeholder of the SQL pattern and the quote could end an
    // SQL text. Both must arrive as plain characters.
    plain.remark = "客户'自提, 满意\r\n%remark%";
    plain.lines[1].remark = "赠品, 'A'";
    plain.amountCash = 100;
    plain.amountBank = 90.5_money;
    plain.amountBill = 0.25_money;
    plain.amountCard = 3;
    // The four payments together: 100 + 90.5 + 0.25 + 3.
    plain.actTotal = 193.75_money;
    ExpectSummary(SaveSale(*m_cache, plain, kDay), 1, 0, 0);
    EXPECT_FALSE(QFileInfo::exists(DayFile())) << "gone once its sale is stored";
    // Retired under a hidden name of its own, which the next save removes.
    const auto files = [&] { return QDir(m_folder->Path()).entryList(QDir::Files | QDir::Hidden); };
    // Hidden files are listed too, so the retired file is found although the day's file is gone.
    const QStringList retired = files();
    EXPECT_EQ(retired.size(), 1) << retired.join(' ').toStdString();

    // Shows what the server's row gets for fields the sale leaves empty: NULL for vipID, seller
    // and warehouseID. The operator is entered as the checker too, and partitionID gets the GUID
    // that stands for none.
    EXPECT_EQ(Select("Select slNo, vipID, seller, operator, checker, orgID, warehouseID, partitionID, qtyTotal, "
                     "actTotal, amountCash, amountBank, amountBill, amountCard, cardID, remark, creator, status From "
                     "TrtSale Where slID=%Key%",
                     {{"Key", plain.slID}},
                     {"slNo", "vipID", "seller", "operator", "checker", "orgID", "warehouseID", "partitionID",
                      "qtyTotal", "actTotal", "amountCash", "amountBank", "amountBill", "amountCard", "cardID",
                      "remark", "creator", "status"}),
              QStringList({"RS-001-20240507-0101", "null", "null", plain.operatorID, plain.operatorID, plain.orgID,
                           "null", kNoneGuid, "2", "193.75", "100", "90.5", "0.25", "3", "null",
                           "客户'自提， 满意 %remark%", "Public", "C"})
                  .join('|'));
    // Cut to 19 characters and with a blank for the T, so that one expected text fits whichever
    // way a database writes its times.
    EXPECT_EQ(Select("Select dateSelled From TrtSale Where slID=%Key%", {{"Key", plain.slID}}, {"dateSelled"})
                  .left(19)
                  .replace('T', ' '),
              "2024-05-07 14:30:05");
    EXPECT_EQ(Select("Select itemNo, productID, unitID, qty, qtyRejected, brandPrice, unitPrice, actPrice, discount, "
                     "remark, status From TrtSaleDetails Where slID=%Key% Order By itemNo",
                     {{"Key", plain.slID}},
                     {"itemNo", "productID", "unitID", "qty", "qtyRejected", "brandPrice", "unitPrice", "actPrice",
                      "discount", "remark", "status"}),
              "0001|" + m_products[0] + '|' + kNoneGuid + "|1|0|100|100|100|100||N; 0002|" + m_products[1] + '|' +
                  kNoneGuid + "|1|0|100|90|100|100|赠品， 'A'|N");

    // A VIP customer, a salesperson and a warehouse are kept; the twelfth line is numbered "0012".
    const QJsonArray named =
        Chain(GetParam()).Sql("Select Top 1 A.vipID, B.empID From TbsVipCustomers A, TbsEmployees B");
    ASSERT_EQ(named.size(), 1);
    RetailSale full = ChainSale("RS-001-20240507-0102", 12);
    full.vipID = named[0]["vipID"].toString();
    full.seller = named[0]["empID"].toString();
    ExpectSummary(SaveSale(*m_cache, full, kDay), 1, 0, 0);
    const QStringList retiredNext = files();
    EXPECT_EQ(retiredNext.size(), 1) << retiredNext.join(' ').toStdString();
    // There is again one hidden file but under another name: the second save removed the first
    // one's and left its own.
    EXPECT_NE(retiredNext, retired);
    RemoveRetiredFiles(m_folder->Path());
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(Select("Select vipID, seller, warehouseID, qtyTotal From TrtSale Where slID=%Key%", {{"Key", full.slID}},
                     {"vipID", "seller", "warehouseID", "qtyTotal"}),
              full.vipID + '|' + full.seller + '|' + full.warehouseID + "|12");
    // Max compares itemNo as text. Only the leading zeros make "0012" the largest; without them
    // "9" would come after "12".
    EXPECT_EQ(Select("Select Max(itemNo) As last From TrtSaleDetails Where slID=%Key%", {{"Key", full.slID}}, {"last"}),
              "0012");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(TillFilesTest, SalesSavedWhileTheServerIsDownArriveOnceItAnswers)
{
    testing::ServedChain& chain = Chain(GetParam());
    chain.Stop();
    const RetailSale yesterday = ChainSale("RS-001-20240506-0001", 1);
    const RetailSale first = ChainSale("RS-001-20240507-0001", 3);
    const RetailSale second = ChainSale("RS-001-20240507-0002", 2);
    // This sale goes to the file of the day before, so the sending later has two files to go
    // through.
    ExpectSummary(SaveSale(*m_cache, yesterday, kDay.addDays(-1)), 0, 1, 0);
    // The cache learns that the server is gone from the failed save itself; the test does not tell
    // it.
    EXPECT_FALSE(m_cache->IsOnline());
    // The waiting sales of all days are counted, so yesterday's is among the 2.
    ExpectSummary(SaveSale(*m_cache, first, kDay), 0, 2, 0);
    ExpectSummary(SaveSale(*m_cache, second, kDay), 0, 3, 0);
    // Today's file alone: 2 + 3 lines for the first sale and 2 + 2 for the second.
    EXPECT_EQ(TextLines(ReadFile(DayFile())).size(), 9);

    // The program starts again once the server is back, and sends what waits.
    chain.Serve();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ExpectSummary(SendWaitingSales(*m_cache), 3, 0, 0);
    EXPECT_FALSE(QFileInfo::exists(DayFile()));
    EXPECT_FALSE(QFileInfo::exists(DayFile(kDay.addDays(-1))));
    EXPECT_EQ(Stored(yesterday), "1/1");
    EXPECT_EQ(Stored(first), "1/3");
    EXPECT_EQ(Stored(second), "1/2");
    // Nothing is left to send, so a second call counts nothing, not even as stored.
    ExpectSummary(SendWaitingSales(*m_cache), 0, 0, 0);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(TillFilesTest, ASaleSavedAnewThatTheServerHoldsAlreadyIsStoredOnce)
{
    // A sale just added to its file goes to the server without a question first. One that the server holds all the
    // same, as when the cashier checks out again a sale whose earlier save was reported failed, and its file has gone
    // to the server meanwhile, is refused as a copy: that refusal is no reason to set it aside.
    Chain(GetParam());
    const RetailSale sale = ChainSale("RS-001-20240507-0211", 3);
    ExpectSummary(SaveSale(*m_cache, sale, kDay), 1, 0, 0);
    ASSERT_FALSE(QFileInfo::exists(DayFile()));
    // The same key goes into the next day's file. The count of 1 shows that the refused copy is
    // taken as a stored sale, and its file goes away as after any other.
    ExpectSummary(SaveSale(*m_cache, sale, kDay.addDays(1)), 1, 0, 0);
    EXPECT_EQ(Stored(sale), "1/3");
    EXPECT_FALSE(QFileInfo::exists(DayFile(kDay.addDays(1))));
    // The folder for refused sales does not even exist, for nothing has been set aside.
    EXPECT_FALSE(QFileInfo::exists(m_folder->RefusedPath()));
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(TillFilesTest, ASaleThatTheServerHoldsIsNotSentAgain)
{
    testing::ServedChain& chain = Chain(GetParam());
    chain.Stop();
    const RetailSale sent = ChainSale("RS-001-20240507-0201", 3);
    SaveSale(*m_cache, sent, kDay);
    // The file's bytes are kept while the sale still waits, to be put back later as if the till
    // had never heard of the success.
    const QByteArray file = ReadFile(DayFile());
    chain.Serve();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ExpectSummary(SendWaitingSales(*m_cache), 1, 0, 0);
    ASSERT_FALSE(QFileInfo::exists(DayFile()));

    // The server stored the sale, but its answer was lost: the file is still there, and another sale joins it.
    WriteFileDurably(DayFile(), file);
    const RetailSale next = ChainSale("RS-001-20240507-0202", 2);
    // Both blocks count as stored, though only the new sale adds rows: the other one still has its
    // single row and three lines.
    ExpectSummary(SaveSale(*m_cache, next, kDay), 2, 0, 0);
    EXPECT_EQ(Stored(sent), "1/3");
    EXPECT_EQ(Stored(next), "1/2");
    EXPECT_FALSE(QFileInfo::exists(DayFile()));
    EXPECT_FALSE(QFileInfo::exists(m_folder->RefusedPath()));
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(TillFilesTest, ARefusedSaleAndADamagedBlockAreSetAsideWhileTheOthersArrive)
{
    const RetailSale first = ChainSale("RS-001-20240507-0301", 2);
    RetailSale refused = ChainSale("RS-001-20240507-0302", 2);
    // 48 characters, more than the 38 of a GUID in braces. The server refuses the sale, and the
    // notice names productID as the reason.
    refused.lines[1].productID = QString("不是商品").repeated(12);
    const RetailSale last = ChainSale("RS-001-20240507-0304", 1);
    const QByteArrayList damaged{"3", ToCodePage(Key(7) + ",RS-001-20240507-0303,只有三个字段")};
    const QByteArray file = JoinFileLines(SaleBlock(first, 1) + SaleBlock(refused, 2) + damaged + SaleBlock(last, 4));
    WriteFileDurably(DayFile(), file);

    ExpectSummary(SendWaitingSales(*m_cache), 2, 0, 2);
    EXPECT_EQ(Stored(first), "1/2");
    EXPECT_EQ(Stored(refused), "0/0") << "the batch is taken whole or not at all";
    EXPECT_EQ(Stored(last), "1/1");
    EXPECT_FALSE(QFileInfo::exists(DayFile()));

    // Both are kept, as the file held them, in a file of the day's own.
    const QByteArray setAside = JoinFileLines(SaleBlock(refused, 1) + QByteArrayList{"2"} + damaged.mid(1));
    EXPECT_EQ(ReadFile(RefusedFile()), setAside);
    ASSERT_EQ(m_notices.size(), 2) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(m_notices[0].contains("RS-001-20240507-0302") && m_notices[0].contains("productID") &&
                m_notices[0].contains(RefusedFile()))
        << m_notices[0].toStdString();
    EXPECT_TRUE(m_notices[1].contains("RS20240507.txt 中第 9 行起") && m_notices[1].contains("有 3 个字段"))
        << m_notices[1].toStdString();

    // Had the till stopped before the file was rewritten, the same file comes again: nothing is stored or kept twice.
    WriteFileDurably(DayFile(), file);
    // The summary is the same as the first time, but the refused file has not grown: blocks it
    // already holds are counted as set aside and not added again.
    ExpectSummary(SendWaitingSales(*m_cache), 2, 0, 2);
    EXPECT_EQ(ReadFile(RefusedFile()), setAside);
    EXPECT_EQ(Stored(first), "1/2");
}

TEST_P(TillFilesTest, ASaleThatTheServerCouldNotStoreForNowWaitsInItsFileWhileTheOthersArrive)
{
    if (GetParam() != ChainDatabase::Sqlite)
        GTEST_SKIP() << "the server answers a failing database alike on both; the till's side is tested once";
    const RetailSale first = ChainSale("RS-001-20240507-0351", 2);
    const RetailSale second = ChainSale("RS-001-20240507-0352", 1);
    WriteFileDurably(DayFile(), JoinFileLines(SaleBlock(first, 1) + SaleBlock(second, 2)));
    // Optional, so that the fault can be lifted in the middle of the test and the same sale sent
    // again.
    std::optional<testing::StoreFault> fault;
    // The condition names the first sale's number, so the second can be stored while the fault
    // lasts.
    fault.emplace(Chain(GetParam()), "TrtSale", "NEW.slNo = '" + first.slNo + "'");

    ExpectSummary(SendWaitingSales(*m_cache), 1, 1, 0);
    // A sale that could not be stored is not a lost connection; were the cache to go offline here,
    // the second sale would not have arrived.
    EXPECT_TRUE(m_cache->IsOnline());
    // The file is written anew without the stored sale, so a later sending does not meet it again.
    EXPECT_EQ(ReadFile(DayFile()), JoinFileLines(SaleBlock(first, 1)));
    EXPECT_FALSE(QFileInfo::exists(RefusedFile())) << "nothing is set aside";
    ASSERT_EQ(m_notices.size(), 1) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(m_notices[0].contains(first.slNo) && m_notices[0].contains("稍后会再次发送"))
        << m_notices[0].toStdString();
    EXPECT_EQ(Stored(first), "0/0");
    EXPECT_EQ(Stored(second), "1/1");

    fault.reset();
    ExpectSummary(SendWaitingSales(*m_cache), 1, 0, 0);
    EXPECT_EQ(Stored(first), "1/2");
    EXPECT_FALSE(QFileInfo::exists(DayFile()));
}

TEST_P(TillFilesTest, AServerLostOnTheWayLeavesWhatWaitsInItsFile)
{
    testing::ServedChain& chain = Chain(GetParam());
    // An older day's file goes first; the server is lost as its refused sale is reported.
    RetailSale refused = ChainSale("RS-001-20240506-0401", 1);
    refused.lines[0].productID = QString(60, u'P');
    const RetailSale older = ChainSale("RS-001-20240506-0402", 1);
    // The refused sale stands before the good one, so its notice comes while the good one is still
    // unsent.
    WriteFileDurably(DayFile(kDay.addDays(-1)), JoinFileLines(SaleBlock(refused, 1) + SaleBlock(older, 2)));
    const RetailSale today = ChainSale("RS-001-20240507-0401", 2);
    WriteFileDurably(DayFile(), JoinFileLines(SaleBlock(today, 1)));
    // The notice serves as the moment of the loss: the server stops between two sales of the same
    // file.
    m_cache->SetNotifier([&](const QString& notice) {
        m_notices << notice;
        chain.Stop();
    });
    // Waiting are the rest of the older file and today's file, which is not sent any more; the
    // refused sale was set aside before the loss.
    ExpectSummary(SendWaitingSales(*m_cache), 0, 2, 1);
    // The sale that waits moves up from ordinal 2 to 1, as the file is written anew with what is
    // left.
    EXPECT_EQ(ReadFile(DayFile(kDay.addDays(-1))), JoinFileLines(SaleBlock(older, 1))) << "what waits, and only that";
    EXPECT_EQ(ReadFile(DayFile()), JoinFileLines(SaleBlock(today, 1)));
    EXPECT_EQ(ReadFile(RefusedFile(kDay.addDays(-1))), JoinFileLines(SaleBlock(refused, 1)));

    // The notifier that stops the server has to go, or a further notice would take it down again.
    m_cache->SetNotifier([&](const QString& notice) { m_notices << notice; });
    chain.Serve();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ExpectSummary(SendWaitingSales(*m_cache), 2, 0, 0);
    EXPECT_EQ(Stored(older), "1/1");
    EXPECT_EQ(Stored(today), "1/2");
    EXPECT_EQ(Stored(refused), "0/0");
    // The one notice is that of the refused sale; losing the server gave none, and neither did the
    // second sending.
    EXPECT_EQ(m_notices.size(), 1) << m_notices.join('\n').toStdString();
    // Hidden files are not listed here, so a retired file does not count.
    EXPECT_TRUE(QDir(m_folder->Path()).entryList(QDir::Files).isEmpty());
}

TEST_P(TillFilesTest, AFileOfMoreThanEightyLinesShowsHowFarItHasCome)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    // Each sale takes its lines and two more, the ordinal and the header: 8 sales of 8 lines make
    // 80, 9 sales of 7 make 81. The returned size is the number of lines, not of bytes.
    const auto write = [&](int sales, int lines) {
        QByteArrayList file;
        for (int n = 1; n <= sales; ++n)
            file << SaleBlock(ChainSale(QString("RS-001-20240507-%1").arg(500 + n), lines), n);
        WriteFileDurably(DayFile(), JoinFileLines(file));
        return file.size();
    };
    {
        // Exactly 80 lines are still sent without a splash. The block around it ends this watcher
        // before the second one starts.
        ASSERT_EQ(write(8, 8), 80);
        const SplashLines splash;
        ExpectSummary(SendWaitingSales(*m_cache, &owner), 8, 0, 0);
        EXPECT_TRUE(splash.shown.isEmpty()) << splash.shown.join('\n').toStdString();
    }
    ASSERT_EQ(write(9, 7), 81);
    const SplashLines splash;
    ExpectSummary(SendWaitingSales(*m_cache, &owner), 9, 0, 0);
    QStringList expected{"正在向服务器提交数据，请稍候..."};
    // One step for each sale, cut to whole percent: 1 of 9 is 11, 8 of 9 is 88 and not 89, and the
    // last gives 100.
    for (int percent : {11, 22, 33, 44, 55, 66, 77, 88, 100})
        expected << QString("正在向服务器上传数据，已完成[ %1% ]").arg(percent);
    EXPECT_EQ(splash.shown, expected);
    EXPECT_TRUE(owner.findChildren<TfrmSplash*>().isEmpty()) << "gone once the file is sent";
}

TEST_P(TillFilesTest, TheInstallationNeverGivesASaleNumberTwice)
{
    // Days of their own, which no other test numbers sales on.
    const QDate day(2031, 3, 1);
    const QString prefix = "RS-001-20310301-";
    Chain(GetParam())
        .Sql(ComposeSql("Insert Into TrtSale (slID, slNo, dateSelled) Values (newid(), %N%, %D%)",
                        {{"N", prefix + "0041"}, {"D", day}}));
    // The server's row with 0041 is the only source of a number for this day so far.
    EXPECT_EQ(NextSaleNumber(*m_cache, day), prefix + "0042") << "after the server's largest";
    // No sale was saved under 0042, so neither the server nor a day's file knows it; the
    // installation itself has to remember what it gave.
    EXPECT_EQ(NextSaleNumber(*m_cache, day), prefix + "0043") << "a number held or cancelled is not given again";

    // A sale goes to the server and its day's file is deleted; then the server is lost.
    RetailSale sale = ChainSale(NextSaleNumber(*m_cache, day), 1);
    EXPECT_EQ(sale.slNo, prefix + "0044");
    ExpectSummary(SaveSale(*m_cache, sale, day), 1, 0, 0);
    EXPECT_FALSE(QFileInfo::exists(DayFile(day)));
    Chain(GetParam()).Stop();
    // With the server lost and the day's file deleted, only the installation's own memory leads on
    // from 0044.
    EXPECT_EQ(NextSaleNumber(*m_cache, day), prefix + "0045");
    // Asking for the number was enough for the cache to notice the loss, and the number was given
    // all the same.
    EXPECT_FALSE(m_cache->IsOnline());
    EXPECT_EQ(NextSaleNumber(*m_cache, day), prefix + "0046");
    Chain(GetParam()).Serve();
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    // The server's largest is 0044 again, but 0045 and 0046 were given offline. The higher of the
    // two memories counts, hence 0047.
    EXPECT_EQ(NextSaleNumber(*m_cache, day), prefix + "0047");

    const QDate later = day.addDays(1);
    Chain(GetParam())
        .Sql(ComposeSql("Insert Into TrtSale (slID, slNo, dateSelled) Values (newid(), %N%, %D%)",
                        {{"N", "RS-001-20310302-9999"}, {"D", later}}));
    // Four digits are the least and not the most: after 9999 the number grows to five.
    EXPECT_EQ(NextSaleNumber(*m_cache, later), "RS-001-20310302-10000");
    // The numbers must be compared by value. As text, 10000 comes before the server's 9999, and
    // 10000 would be given a second time.
    EXPECT_EQ(NextSaleNumber(*m_cache, later), "RS-001-20310302-10001");
}

// Runs every TEST_P above once for each database, with the database's name in the test's name; the
// tests of OfflineTill and PendingSalesFile need no server and run once.
INSTANTIATE_TEST_SUITE_P(BothDatabases, TillFilesTest,
                         ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres), testing::ChainDatabaseName);

} // namespace
} // namespace pellora::retail
