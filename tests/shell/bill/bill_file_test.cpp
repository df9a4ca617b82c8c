// Bill files: what a saved bill's file holds, and its replay to the real server on both databases as one batch: in
// the order saved, set aside with its reason when refused, waiting while the server is down or cannot store it for
// now, and stored once after.

#include "shell/bill/waiting_folder.h"

#include "controls/grid/column.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/text/code_page.h"
#include "platform/text/sql_text.h"
#include "runtime/login/splash.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/shell/bill/store_fault.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace pellora {
namespace {

using testing::ChainDatabase;

// Checks bill files in two ways. The plain tests build a bill file from a header data set and rows
// of cells, and look at the written cells or at the statements that the decoded bytes give, with
// no server involved. The tests on BillFileTest run once per database: they write files into a
// WaitingFolder, send them in order, and read the rows back from the server to see what was
// stored. The order and delivery keys are fixed, so SetUp deletes the rows of earlier tests before
// each one. The remark tells the saves of one order apart, so reading it back shows which save
// won.
const QString kOrder = "{5F000000-0000-0000-0000-000000000001}";
const QString kOtherOrder = "{5F000000-0000-0000-0000-000000000002}";
const QString kDelivery = "{5F000000-0000-0000-0000-0000000000D1}";
// File names carry the time to the second, so the 250 ms are dropped: code SO gives
// SO240507143005.txt. They leave room for a second save 500 ms later, at 5.750, that falls in the
// same second.
const QDateTime kSavedAt(QDate(2024, 5, 7), QTime(14, 30, 5, 250));

/// A sale order's header as the window's data set holds it once posted: every field in the data set's order.
DataSet OrderHeader(const QString& key, const QString& customer, const QString& remark)
{
    // orgID, deposit, amountBilled and operator get no value below, so the file has to supply one:
    // Null for the two keys and 0 for the two money fields.
    DataSet header(Table({{.name = "slOrderID"},
                          {.name = "aspID"},
                          {.name = "slOrderNo"},
                          {.name = "dateOrdered", .type = FieldType::Date},
                          {.name = "customerID"},
                          {.name = "orgID"},
                          {.name = "deposit", .type = FieldType::Money},
                          {.name = "remark"},
                          {.name = "amountBilled", .type = FieldType::Money},
                          {.name = "status"},
                          {.name = "operator"}}));
    header.SetTableName("TslOrders");
    // The appended record counts as one pending change of the data set, which SaveBill is expected
    // to take over.
    header.AppendRecord({{"slOrderID", key},
                         {"aspID", "Zero"},
                         {"slOrderNo", "SO-001-20240507-0001"},
                         {"dateOrdered", QDate(2024, 5, 7)},
                         {"customerID", customer},
                         {"remark", remark},
                         {"status", "U"}});
    return header;
}

// The header fields that are keys. orgID and operator are named here and left unset by
// OrderHeader, and the file holds Null for both rather than an empty text.
const QSet<QString> kOrderKeys{"slOrderID", "customerID", "orgID", "operator"};

/// The order's lines as the stacked layout hands them over: product, quantity, unit, price, tax, discount, the
/// ingredient that the grid shows, and the remark.
BillLines OrderLines(const std::vector<QStringList>& rows)
{
    // Cells are matched to columns by position, so each row needs its eight strings in this order.
    // An empty discount becomes 100, not 0. The ingredient is handed over but left out of the
    // file: the sale order test passes "{I}" and expects neither the field nor the value.
    return {.table = "TslOrderDetails",
            .columns = {{"productID", BillCell::Key},
                        {"qty", BillCell::Whole},
                        {"unitID", BillCell::Key},
                        {"unitPrice", BillCell::Number},
                        {"taxRate", BillCell::Number},
                        {"discount", BillCell::Number, "100"},
                        {"ingredientID", BillCell::Key},
                        {"remark", BillCell::Text}},
            .rows = rows};
}

// Each case makes a bill of one column and one row, so the cell under test is the first value of
// the first line. The header is the same throughout and plays no part.
TEST(BillFileForms, CellsAreWrittenInTheirColumnsForms)
{
    struct Case {
        BillFileColumn column;
        QString cell;
        QString written;
    };
    // An empty or blank number takes the column's own default, or 0 without one; an empty key
    // becomes a bare NULL, and an empty text a quoted empty string. Quotes inside a text are
    // doubled. A line break becomes one space, and "\r\n" counts as one break, not two.
    const Case cases[] = {
        {{"qty", BillCell::Whole}, "12", "12"},
        {{"qty", BillCell::Whole}, "", "0"},
        {{"qty", BillCell::Whole}, "-3", "-3"},
        {{"unitPrice", BillCell::Number}, "80.5", "80.5"},
        {{"unitPrice", BillCell::Number}, " ", "0"},
        {{"discount", BillCell::Number, "100"}, "", "100"},
        {{"discount", BillCell::Number, "100"}, "95", "95"},
        {{"unitID", BillCell::Key}, "", "NULL"},
        {{"unitID", BillCell::Key}, "{U1}", "'{U1}'"},
        {{"remark", BillCell::Text}, "", "''"},
        {{"remark", BillCell::Text}, "客户'自提, 100%", "'客户''自提, 100%'"},
        {{"remark", BillCell::Text}, "第一行\r\n第二行\n第三行", "'第一行 第二行 第三行'"},
    };
    for (const Case& c : cases) {
        const BillFile file = MakeBillFile("TslOrders", "slOrderID", OrderHeader(kOrder, "{C}", ""), kOrderKeys,
                                           {.table = "TslOrderDetails", .columns = {c.column}, .rows = {{c.cell}}});
        EXPECT_EQ(file.lines.value(0).value(0), c.written)
            << c.column.field.toStdString() << " " << c.cell.toStdString();
    }
    // A cell that is no number raises an Error while the bill file is being made, so such a bill
    // never gets as far as a file in the folder.
    for (const BillCell form : {BillCell::Number, BillCell::Whole})
        EXPECT_THROW(MakeBillFile("TslOrders", "slOrderID", OrderHeader(kOrder, "{C}", ""), kOrderKeys,
                                  {.table = "TslOrderDetails", .columns = {{"qty", form}}, .rows = {{"十"}}}),
                     Error);
}

// Each case changes one setting of a fresh column and checks the form and the default derived from
// it. Of these, a quantity column alone is Whole; the integer, percent and currency columns are
// all Number.
TEST(BillFileForms, AGridColumnIsWrittenByItsType)
{
    struct Case {
        std::function<void(TqxColumn&)> set;
        BillCell form;
        QString whenEmpty;
    };
    const Case cases[] = {
        {[](TqxColumn& c) { c.SetColumnType(ctQty); }, BillCell::Whole, "0"},
        {[](TqxColumn& c) {
             c.SetIsPercent(true);
             c.SetDefaultValue("100");
         },
         BillCell::Number, "100"},
        {[](TqxColumn& c) { c.SetIsInteger(true); }, BillCell::Number, "0"},
        {[](TqxColumn& c) {
             c.SetIsCurrency(true);
             // A default that is no number cannot stand in a numeric column, so an empty cell
             // falls back to 0, whereas the percent column's "100" is kept.
             c.SetDefaultValue("已付");
         },
         BillCell::Number, "0"},
        {[](TqxColumn& c) { c.SetIsGuid(true); }, BillCell::Key, "0"},
        {[](TqxColumn&) {}, BillCell::Text, "0"},
    };
    for (const Case& c : cases) {
        TqxColumn column(nullptr, 3);
        column.SetFieldName("field");
        c.set(column);
        const BillFileColumn written = BillFileColumnOf(column);
        EXPECT_EQ(written.field, "field");
        EXPECT_EQ(written.form, c.form);
        EXPECT_EQ(written.whenEmpty, c.whenEmpty);
    }
}

// Starts from one good file and spoils one thing at a time, so that each refusal can be traced to
// that one change.
TEST(BillFileForms, ADamagedOrForgedFileIsRefusedBeforeAnythingIsSent)
{
    const QByteArray good =
        EncodeBillFile(MakeBillFile("TslOrders", "slOrderID", OrderHeader(kOrder, "{C}", "备注"), kOrderKeys,
                                    OrderLines({{"{P}", "1", "", "9", "0", "", "", ""}})));
    // The undamaged file has to pass first, or the refusals below would prove nothing. An order
    // with one line gives three statements.
    EXPECT_EQ(BillStatements(DecodeBillFile(good)).size(), 3);
    const QString text = FromCodePage(good);
    // By index: 0 to 4 are the header's table, key field, key, field names and values, 5 is the
    // lines' table, 6 their field names and 7 the one row. Keeping the first six therefore ends
    // the file right after the lines' table name.
    const QStringList lines = text.split("\r\n");

    // A replacement that finds nothing leaves the good text, which does not throw, so a case that
    // has gone stale fails instead of passing unnoticed. In the last case the line breaks around
    // the key limit the change to the key's own line; the same key among the header's values
    // follows a quote and stays.
    const QString cases[] = {
        QStringList(lines.mid(0, 6)).join("\r\n"),                            // cut short before the lines' fields
        QString(text).replace("'备注'", "'备注"),                             // a quote left open
        QString(text).replace("'{P}',1", "'{P}'1"),                           // a quote followed by more than a comma
        QString(text).replace("'{P}',1", "'{P}',1,2"),                        // more values than fields
        QString(text).replace("'{P}',1", "'{P}',1);Delete From TslOrders--"), // no literal
        QString(text).replace("TslOrderDetails", "TslOrderDetails;Drop"),     // no name
        QString(text).replace("\r\n" + kOrder + "\r\n", "\r\n\r\n"),          // no key
    };
    // Decoding and making the statements are checked together: either step may refuse the file, as
    // long as no statements come out.
    for (const QString& damaged : cases)
        EXPECT_THROW(BillStatements(DecodeBillFile(ToCodePage(damaged))), Error) << damaged.toStdString();
}

class BillFileTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    // Takes a real customer and two different products from the database, ordered by number so
    // that each run picks the same ones. The delivery is deleted before the orders because its
    // details name an order, and an order that a delivery draws on cannot be replaced.
    void SetUp() override
    {
        // A fatal failure inside Connect returns from Connect alone; the wrapper ends SetUp as
        // well, before the cache is used.
        ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), false));
        m_folder = std::make_unique<WaitingFolder>(*m_cache);
        m_customer = m_cache->GetValue("Select Top 1 customerID From TslCustomers Order By customerNo");
        const QJsonArray products = Chain(GetParam()).Sql("Select Top 2 productID From TbsProducts Order By productNo");
        ASSERT_FALSE(m_customer.isEmpty());
        ASSERT_EQ(products.size(), 2);
        m_product = products[0]["productID"].toString();
        m_otherProduct = products[1]["productID"].toString();
        // Each test stores its own orders.
        Chain(GetParam())
            .Sql(ComposeSql("Delete From TslDelivery Where deliveryID=%D%\n"
                            "Delete From TslOrders Where slOrderID In (%A%, %B%)",
                            {{"D", kDelivery}, {"A", kOrder}, {"B", kOtherOrder}}));
    }

    // An order for the customer found in SetUp. A later call with the same key stands for the same
    // order saved again, told apart by its remark.
    BillFile Order(const QString& key, const QString& remark, const std::vector<QStringList>& rows)
    {
        return MakeBillFile("TslOrders", "slOrderID", OrderHeader(key, m_customer, remark), kOrderKeys,
                            OrderLines(rows));
    }

    /// The named fields of the rows that the server answers, "a|b; c|d".
    QString Select(const QString& statement, const QStringList& fields)
    {
        QStringList rows;
        for (const QJsonValue row : Chain(GetParam()).Sql(statement)) {
            QStringList values;
            // A null is spelled out to tell it from an empty text. QJsonValue::toString gives an
            // empty string for anything but a JSON string, so this relies on the server answering
            // numbers as text.
            for (const QString& field : fields)
                values << (row[field].isNull() ? "null" : row[field].toString());
            rows << values.join('|');
        }
        return rows.join("; ");
    }

    // Empty when the order is not stored, since no rows join to an empty string. The tests use
    // this to show that nothing arrived, so their orders carry a remark that is not empty.
    QString Remark(const QString& key)
    {
        return Select(ComposeSql("Select remark From TslOrders Where slOrderID=%Key%", {{"Key", key}}), {"remark"});
    }
    // A count answers with a row even when nothing matches, so "0" stands both for an order
    // without lines and for no order at all.
    QString LineCount(const QString& key)
    {
        return Select(ComposeSql("Select Count(*) As lines From TslOrderDetails Where slOrderID=%Key%", {{"Key", key}}),
                      {"lines"});
    }

    std::unique_ptr<WaitingFolder> m_folder;
    QString m_customer;
    QString m_product;
    QString m_otherProduct;
};

TEST_P(BillFileTest, ASaleOrderIsWrittenInTheFilesFormAndArrivesAsTyped)
{
    ASSERT_FALSE(QFileInfo::exists(m_folder->Path())) << "the folder is made by the first save";
    // The quote, the percent sign and the line break are the characters most likely to be changed
    // between the window and the database, both in the file's literals and in composed statements.
    const QString remark = "客户'自提, 100% 满意\r\n次日送达";
    const BillFile order = Order(kOrder, remark,
                                 {{m_product, "10", "", "100", "13", "", "{I}", "次品, 退'换'\n50%"},
                                  {m_otherProduct, "2", "", "80.5", "0", "95", "", ""}});
    const QString path = m_folder->Write("SO", order, kSavedAt);
    EXPECT_EQ(QFileInfo(path).fileName(), "SO240507143005.txt");

    // The first row leaves its discount empty and gets 100, the second keeps its 95. Both empty
    // units become NULL. The remark's line break turns into a space and its quote is doubled. The
    // empty last entry gives the file its closing line break when the list is joined.
    const QStringList expected{
        "TslOrders",
        "slOrderID",
        kOrder,
        "slOrderID,aspID,slOrderNo,dateOrdered,customerID,orgID,deposit,remark,amountBilled,status,operator",
        "'" + kOrder + "','Zero','SO-001-20240507-0001','2024-05-07','" + m_customer +
            "',Null,0,'客户''自提, 100% 满意 次日送达',0,'U',Null",
        "TslOrderDetails",
        "productID,qty,unitID,unitPrice,taxRate,discount,remark",
        "'" + m_product + "',10,NULL,100,13,100,'次品, 退''换'' 50%'",
        "'" + m_otherProduct + "',2,NULL,80.5,0,95,''",
        "",
    };
    const QByteArray bytes = ReadFile(path);
    EXPECT_EQ(FromCodePage(bytes).split("\r\n"), expected);
    EXPECT_EQ(bytes, ToCodePage(expected.join("\r\n"))) << "in the code page";
    // A bill file already holds its values in written form, so decoding gives back an equal one
    // although the typed line breaks are gone.
    EXPECT_EQ(DecodeBillFile(bytes), order);

    const auto sent = m_folder->SendWaiting("SO");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, BillFileState::Stored);
    // A stored file leaves the folder, which keeps it from being sent again.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(Select(ComposeSql("Select slOrderNo, customerID, orgID, deposit, remark, status From TslOrders Where "
                                "slOrderID=%Key%",
                                {{"Key", kOrder}}),
                     {"slOrderNo", "customerID", "orgID", "deposit", "remark", "status"}),
              "SO-001-20240507-0001|" + m_customer + "|null|0|客户'自提, 100% 满意 次日送达|U");
    // The file has no item numbers; the stored lines are numbered by their place in it, 0001 and
    // 0002. The second row ends in "|" because its remark is empty.
    EXPECT_EQ(Select(ComposeSql("Select itemNo, productID, qty, unitPrice, taxRate, discount, remark From "
                                "TslOrderDetails Where slOrderID=%Key% Order By itemNo",
                                {{"Key", kOrder}}),
                     {"itemNo", "productID", "qty", "unitPrice", "taxRate", "discount", "remark"}),
              "0001|" + m_product + "|10|100|13|100|次品, 退'换' 50%; 0002|" + m_otherProduct + "|2|80.5|0|95|");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(BillFileTest, SavingTakesTheHeadersChangeAndTellsTheWindowTheBillIsStored)
{
    DataSet header = OrderHeader(kOrder, m_customer, "一");
    ASSERT_EQ(header.ChangeCount(), 1);
    const BillFile order = MakeBillFile("TslOrders", "slOrderID", header, kOrderKeys,
                                        OrderLines({{m_product, "3", "", "10", "0", "", "", ""}}));
    // SaveBill works on the folder of the same cache, so m_folder sees what it leaves behind.
    EXPECT_EQ(SaveBill(*m_cache, "SO", header, order), BillFileState::Stored);
    EXPECT_EQ(header.ChangeCount(), 0) << "a later apply of the data set sends no header of its own";
    EXPECT_TRUE(m_folder->Waiting("SO").isEmpty());
    EXPECT_EQ(LineCount(kOrder), "1");

    // A bill saved again replaces the stored one whole.
    header.Edit();
    header.Set("remark", "二");
    header.Post();
    // The new file is an argument, so it is made from the posted header before SaveBill runs and
    // takes the header's change.
    EXPECT_EQ(
        SaveBill(*m_cache, "SO", header, MakeBillFile("TslOrders", "slOrderID", header, kOrderKeys, OrderLines({}))),
        BillFileState::Stored);
    EXPECT_EQ(Remark(kOrder), "二");
    EXPECT_EQ(LineCount(kOrder), "0") << "a bill of no lines keeps none of its old ones";
}

TEST_P(BillFileTest, TwoSavesInOneSecondAreBothKeptAndTheLaterWins)
{
    // The three names show the rule. The first save gets second 05. The next falls in the same
    // second and moves on to 06. The third, a minute earlier by the clock, still goes to 07, after
    // the last file that waits. Name order is thus save order, on which sending relies.
    const QString first =
        m_folder->Write("SO", Order(kOrder, "先", {{m_product, "1", "", "1", "0", "", "", ""}}), kSavedAt);
    const QString second = m_folder->Write("SO", Order(kOrder, "后", {{m_product, "2", "", "1", "0", "", "", ""}}),
                                           kSavedAt.addMSecs(500));
    // A clock set back still files the save after those that wait.
    const QString third = m_folder->Write("SO", Order(kOtherOrder, "另", {}), kSavedAt.addSecs(-60));
    EXPECT_EQ(QFileInfo(second).fileName(), "SO240507143006.txt");
    EXPECT_EQ(QFileInfo(third).fileName(), "SO240507143007.txt");
    EXPECT_EQ(m_folder->Waiting("SO"), (QStringList{first, second, third}));
    EXPECT_EQ(m_folder->Waiting("so"), (QStringList{first, second, third})) << "file names ignore case";

    // Files of other codes and other kinds are not this window's.
    const QString others[] = {m_folder->Path() + "SOX240507143000.txt", m_folder->Path() + "SD240507143000.txt",
                              m_folder->Path() + "SO2405071430.txt", m_folder->Path() + "POS20240507.txt"};
    for (const QString& other : others)
        WriteFileDurably(other, EncodeBillFile(Order(kOrder, "别的", {})));

    const auto sent = m_folder->SendWaiting("SO");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& [path, state] : sent)
        EXPECT_EQ(state, BillFileState::Stored) << path.toStdString();
    EXPECT_EQ(Remark(kOrder), "后");
    EXPECT_EQ(Select(ComposeSql("Select qty From TslOrderDetails Where slOrderID=%Key%", {{"Key", kOrder}}), {"qty"}),
              "2");
    EXPECT_EQ(Remark(kOtherOrder), "另");
    for (const QString& other : others)
        EXPECT_TRUE(QFileInfo::exists(other)) << other.toStdString();
}

/// The lines that splash windows show as they are painted.
class SplashLines : public QObject {
public:
    // A filter on the application sees the events of all widgets in its thread, so the splash can
    // be watched although the folder creates it itself. It works as long as this object lives, so
    // it must exist before the sending starts.
    SplashLines() { QApplication::instance()->installEventFilter(this); }
    ~SplashLines() override { QApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(SplashLines)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint events are what counts: a text that was set but never drawn during the sending is
        // not recorded. Repaints of an unchanged text are recorded once.
        if (auto* splash = qobject_cast<TfrmSplash*>(watched); splash && event->type() == QEvent::Paint)
            if (shown.isEmpty() || shown.last() != splash->Msg())
                shown << splash->Msg();
        // False lets the event go on to its widget; true would keep the splash from being painted.
        return false;
    }
    QStringList shown;
};

TEST_P(BillFileTest, AWindowSendingSeveralFilesShowsTheShareOfThemSent)
{
    QWidget owner;
    owner.resize(400, 300);
    // The splash is a child of this window, and Qt paints a child only while its parent is
    // visible.
    owner.show();
    WaitingFolder folder(*m_cache, &owner);
    const auto write = [&](const QString& key, const QString& remark, int second) {
        folder.Write("SO", Order(key, remark, {{m_product, "1", "", "1", "0", "", "", ""}}), kSavedAt.addSecs(second));
    };
    {
        // One file is sent without a word.
        write(kOrder, "一", 0);
        // Limited to this block, so its filter is gone before the second one starts to record.
        const SplashLines splash;
        ASSERT_EQ(folder.SendWaiting("SO").size(), 1u);
        EXPECT_TRUE(splash.shown.isEmpty()) << splash.shown.join('\n').toStdString();
    }
    write(kOrder, "二", 10);
    write(kOtherOrder, "三", 11);
    write(kOrder, "四", 12);
    const SplashLines splash;
    const auto sent = folder.SendWaiting("SO");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& [path, state] : sent)
        EXPECT_EQ(state, BillFileState::Stored) << path.toStdString();
    // One text before the first file and one after each. The shares are cut, not rounded: of three
    // files, 1 gives 33 and 2 give 66.
    EXPECT_EQ(splash.shown,
              (QStringList{"正在向服务器上传数据，已完成[ 0% ]", "正在向服务器上传数据，已完成[ 33% ]",
                           "正在向服务器上传数据，已完成[ 66% ]", "正在向服务器上传数据，已完成[ 100% ]"}));
    // Looks for the children themselves, so a splash that was merely hidden would still be found.
    EXPECT_EQ(owner.findChildren<TfrmSplash*>().size(), 0) << "gone once the files are sent";
    EXPECT_EQ(Remark(kOrder), "四");
}

// Three files wait in turn: one that the database refuses, one that cannot be decoded, and a good
// one. The last must arrive although both before it fail, unlike a passing failure, which holds
// the later files back.
TEST_P(BillFileTest, ARefusedFileIsSetAsideWithItsReasonAndTheRestGoOn)
{
    // Written under the present time, but stored and removed at once. Left waiting, it would push
    // the names of the files below past 143005.
    ASSERT_EQ(m_folder->SaveToServer(
                  m_folder->Write("SO", Order(kOrder, "原单", {{m_product, "5", "", "1", "0", "", "", ""}}))),
              BillFileState::Stored);
    // A delivery draws on the order: it may no longer be replaced.
    Chain(GetParam())
        .Sql(ComposeSql(
            "Insert Into TslDelivery (deliveryID, deliveryNo, dateDelivered, customerID) Values (%D%, 'SD-1', '2024-05-08', "
            "%C%)\nInsert Into TslDeliveryDetails (deliveryID, itemNo, productID, qty, slOrderID, soItemNo) Values (%D%, "
            "'0001', %P%, 1, %O%, '0001')",
            {{"D", kDelivery}, {"C", m_customer}, {"P", m_product}, {"O", kOrder}}));

    const QString refused = m_folder->Write("SO", Order(kOrder, "改单", {}), kSavedAt);
    const QByteArray refusedBytes = ReadFile(refused);
    const QString damaged = m_folder->Path() + "SO240507143006.txt";
    // The text stops after the key field, so there is no key and no bill. It takes second 06 by
    // hand, which moves the next write to 07 and keeps it between the other two.
    WriteFileDurably(damaged, "TslOrders\r\nslOrderID\r\n");
    const QString other = m_folder->Write("SO", Order(kOtherOrder, "另单", {}), kSavedAt);

    const auto sent = m_folder->SendWaiting("SO");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, BillFileState::Refused);
    EXPECT_EQ(sent[1].second, BillFileState::Refused);
    EXPECT_EQ(sent[2].second, BillFileState::Stored);
    // The change had no lines. Had the batch been carried out in part, the remark or the line of
    // the stored order would be gone.
    EXPECT_EQ(Remark(kOrder), "原单") << "the stored bill stays whole";
    EXPECT_EQ(LineCount(kOrder), "1");
    EXPECT_EQ(Remark(kOtherOrder), "另单");

    EXPECT_TRUE(m_folder->Waiting("SO").isEmpty());
    EXPECT_EQ(ReadFile(m_folder->RefusedPath() + "SO240507143005.txt"), refusedBytes) << "kept as it was";
    EXPECT_TRUE(QFileInfo::exists(m_folder->RefusedPath() + "SO240507143006.txt"));
    // One notice for each refused file, in the order sent. The first has to name the file, the
    // table that still holds the order, and the folder where the file now lies.
    ASSERT_EQ(m_notices.size(), 2);
    EXPECT_TRUE(m_notices[0].contains("SO240507143005.txt") && m_notices[0].contains("TslDeliveryDetails") &&
                m_notices[0].contains(m_folder->RefusedPath()))
        << m_notices[0].toStdString();
    EXPECT_TRUE(m_notices[1].contains("SO240507143006.txt")) << m_notices[1].toStdString();

    // Refused again, a file of the same name is kept beside the first.
    WriteFileDurably(refused, refusedBytes);
    // The name is already taken among the refused files, so this one gets "-1" and neither
    // replaces the other.
    EXPECT_EQ(m_folder->SaveToServer(refused), BillFileState::Refused);
    EXPECT_EQ(ReadFile(m_folder->RefusedPath() + "SO240507143005-1.txt"), refusedBytes);
}

TEST_P(BillFileTest, AFileThatTheServerCouldNotStoreForNowWaitsWithTheLaterOnesAndArrivesInOrder)
{
    if (GetParam() != ChainDatabase::Sqlite)
        GTEST_SKIP() << "the server answers a failing database alike on both; the client's side is tested once";
    const QString first =
        m_folder->Write("SO", Order(kOrder, "先", {{m_product, "1", "", "1", "0", "", "", ""}}), kSavedAt);
    const QString second =
        m_folder->Write("SO", Order(kOrder, "后", {{m_product, "2", "", "1", "0", "", "", ""}}), kSavedAt);
    const QByteArray firstBytes = ReadFile(first);
    // Optional so that the fault can be lifted halfway through the test; it also ends if an
    // assertion leaves the test early.
    std::optional<testing::StoreFault> fault;
    // The database fails the first save alone, as one that the server reaches again at the next request.
    fault.emplace(Chain(GetParam()), "TslOrders", "NEW.remark = '先'");

    const auto sent = m_folder->SendWaiting("SO");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, BillFileState::Waiting);
    EXPECT_EQ(sent[1].second, BillFileState::Waiting) << "sent first, the later save would lose to the earlier";
    // The server did answer, so the cache stays online. The passing error is what makes the file
    // wait instead of being set aside.
    EXPECT_TRUE(m_cache->IsOnline());
    EXPECT_TRUE(m_cache->LastErrorIsPassing()) << m_cache->LastError().toStdString();
    EXPECT_EQ(m_folder->Waiting("SO"), (QStringList{first, second}));
    EXPECT_EQ(ReadFile(first), firstBytes);
    EXPECT_FALSE(QFileInfo::exists(m_folder->RefusedPath()));
    // One notice covers the whole run: it names the file that failed, not the one held back behind
    // it.
    ASSERT_EQ(m_notices.size(), 1) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(m_notices[0].contains("SO240507143005.txt") && m_notices[0].contains("稍后会再次发送"))
        << m_notices[0].toStdString();
    EXPECT_EQ(Remark(kOrder), "");

    fault.reset();
    const auto again = m_folder->SendWaiting("SO");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].second, BillFileState::Stored);
    EXPECT_EQ(again[1].second, BillFileState::Stored);
    // A successful store also clears the mark of the passing failure.
    EXPECT_FALSE(m_cache->LastErrorIsPassing());
    EXPECT_EQ(Remark(kOrder), "后");
    EXPECT_EQ(Select(ComposeSql("Select qty From TslOrderDetails Where slOrderID=%Key%", {{"Key", kOrder}}), {"qty"}),
              "2");
}

TEST_P(BillFileTest, WhileTheServerIsDownTheFileWaitsAndArrivesExactlyOnce)
{
    testing::ServedChain& chain = Chain(GetParam());
    chain.Stop();
    DataSet header = OrderHeader(kOrder, m_customer, "断网时保存");
    const BillFile order = MakeBillFile(
        "TslOrders", "slOrderID", header, kOrderKeys,
        OrderLines({{m_product, "4", "", "10", "0", "", "", ""}, {m_otherProduct, "6", "", "10", "0", "", "", ""}}));
    EXPECT_EQ(SaveBill(*m_cache, "SO", header, order), BillFileState::Waiting);
    EXPECT_FALSE(m_cache->IsOnline());
    // Saved again while offline: both wait, and nothing is sent.
    EXPECT_EQ(SaveBill(*m_cache, "SO", header, order), BillFileState::Waiting);
    const QStringList waiting = m_folder->Waiting("SO");
    ASSERT_EQ(waiting.size(), 2);
    // Unlike a database that fails for now, a server that is down brings up no notice; the
    // returned state tells the caller that the bill waits.
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();

    chain.Serve();
    // The cache went offline with the first save, so it has to connect again before the files are
    // sent.
    ASSERT_TRUE(m_cache->Connect(false)) << m_cache->LastError().toStdString();
    // Read before sending, since the stored file is removed and its bytes are needed below to send
    // it once more.
    const QByteArray bytes = ReadFile(waiting[0]);
    const auto sent = m_folder->SendWaiting("SO");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, BillFileState::Stored);
    EXPECT_EQ(sent[1].second, BillFileState::Stored);
    EXPECT_TRUE(m_folder->Waiting("SO").isEmpty());

    // A file sent once more, as when the answer to a stored batch was lost, stores the same bill in its own place.
    WriteFileDurably(waiting[0], bytes);
    EXPECT_EQ(m_folder->SaveToServer(waiting[0]), BillFileState::Stored);
    // One order and its two lines after three stores of the same key: each batch replaces the
    // order whole instead of adding to it.
    EXPECT_EQ(Select(ComposeSql("Select Count(*) As bills From TslOrders Where slOrderID=%Key%", {{"Key", kOrder}}),
                     {"bills"}),
              "1");
    EXPECT_EQ(LineCount(kOrder), "2");
    EXPECT_EQ(Remark(kOrder), "断网时保存");
}

TEST_P(BillFileTest, AFileIsWrittenWholeOrNotAtAllAndADraftIsNeverSent)
{
    // What a save that broke off leaves is a draft beside the files, which is no bill file.
    const QString draft = m_folder->Path() + ".5F0000000000000000000000000001.tmp";
    // The content is a complete bill, so it is the name alone that keeps the draft from being
    // sent.
    WriteFileDurably(draft, EncodeBillFile(Order(kOrder, "草稿", {})));
    EXPECT_TRUE(m_folder->Waiting("SO").isEmpty());
    EXPECT_TRUE(m_folder->SendWaiting("SO").empty());
    EXPECT_EQ(LineCount(kOrder), "0");
    EXPECT_EQ(Remark(kOrder), "");
    EXPECT_TRUE(QFileInfo::exists(draft));

    // A folder that cannot be made, since a file stands in its place, takes no file and leaves no draft.
    QDir(m_folder->Path()).removeRecursively();
    // Drops the trailing separator, so that the path can name a file where the folder would be.
    const QString blocker = QDir::cleanPath(m_folder->Path());
    WriteFileDurably(blocker, "");
    EXPECT_THROW(m_folder->Write("SO", Order(kOrder, "写不进", {}), kSavedAt), Error);
    // Hidden entries are listed too because a draft's name starts with a dot and would otherwise
    // go unseen. The one entry left is the blocking file itself.
    EXPECT_EQ(QDir(QFileInfo(blocker).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Update"});
    // With the blocker gone the folder could be made again, so the next Error comes from the slash
    // in the code.
    QFile::remove(blocker);
    EXPECT_THROW(m_folder->Write("S/O", Order(kOrder, "", {}), kSavedAt), Error) << "a code names no other folder";
}

// Each TEST_P runs once per database; the BillFileForms tests need none and run once.
INSTANTIATE_TEST_SUITE_P(BothDatabases, BillFileTest, ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

} // namespace
} // namespace pellora
