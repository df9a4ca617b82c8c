// What a customer receives: a sale delivery of the sample chain, printed from its real window through the preview to
// a PDF file on this machine without a printer, and read back. And a table window's header, which names no bill.
#include "tests/shell/bill/bill_chain.h"
#include "tests/shell/print/print_fixture.h"

#include "controls/library/texts.h"
#include "platform/values/money.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>

namespace pellora {
namespace {

using testing::ChainDatabase;

/// The text of a PDF file as pdftotext lays it out, one string a page.
QStringList PdfPages(const QString& file)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(reader.waitForFinished(30000)) << "pdftotext";
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

/// The first page of a PDF file as a picture, to look at.
void SavePagePicture(const QString& file, const QString& picture)
{
    QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", file, picture});
}

/// A text as it reads: runs of blanks made one, as pdftotext may space a text it lays out, and in its compatible
/// form, since the text that a PDF gives back may spell an ideograph by the radical of the same shape.
QString Squeezed(const QString& text)
{
    // The radicals without a compatible form, as the simplified ideographs they stand for.
    static const std::pair<char16_t, char16_t> kRadicals[] = {
        {u'⻘', u'青'}, {u'⻩', u'黄'}, {u'⻢', u'马'}, {u'⻓', u'长'}, {u'⻋', u'车'}, {u'⻔', u'门'}, {u'⻜', u'飞'},
        {u'⻝', u'食'}, {u'⻅', u'见'}, {u'⻉', u'贝'}, {u'⻥', u'鱼'}, {u'⻦', u'鸟'}, {u'⻨', u'麦'}, {u'⻬', u'齐'},
        {u'⻮', u'齿'}, {u'⻰', u'龙'}, {u'⻳', u'龟'}, {u'⻚', u'页'}, {u'⻛', u'风'}, {u'⻙', u'韦'}, {u'⻆', u'角'}};
    QString read = text.normalized(QString::NormalizationForm_KC);
    for (const auto& [radical, ideograph] : kRadicals)
        read.replace(QChar(radical), QChar(ideograph));
    return read.replace(QRegularExpression("\\s+"), " ").trimmed();
}

class BillPrintTest : public testing::BillChainTest {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(SALE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Connect(ChainDatabase::Sqlite, true));
        m_cache->SetUserName("Public");
    }

    QString FirstKey(const QString& table, const QString& field, int skip = 0) const
    {
        DataSet* rows = m_cache->DataSets(table);
        if (rows == nullptr || rows->Unfiltered().RecordCount() <= skip) {
            ADD_FAILURE() << table.toStdString();
            return {};
        }
        const DataSet all = rows->Unfiltered();
        return all.At(skip).Text(field).trimmed();
    }

    /// The customer with the largest prepayment, which the chain's receipts have booked.
    QString Customer() const
    {
        return testing::StoredValue(*m_cache, "Select customerID From TslCustomers Order By depositSL Desc");
    }

    /// A delivery of one product of each of `lines` colours of styles, ten of each at 150.00, stored on the server.
    QString StoreDelivery(int lines)
    {
        QString delivery = testing::NewKey();
        const QString customer = Customer();
        const QString warehouse = FirstKey("TstWarehouses", "warehouseID");
        QString statements = ComposeSql(
            "Insert Into TslDelivery (deliveryID, deliveryNo, dateDelivered, customerID, warehouseID, orgID, operator, "
            "checker, status) Values (%D%, 'SD-PRINT-1', '2024-05-08', %C%, %W%, %O%, %E%, %K%, 'U')\n",
            {{"D", delivery},
             {"C", customer},
             {"W", warehouse},
             {"O", m_cache->OrgID()},
             {"E", FirstKey("TbsEmployees", "empID")},
             {"K", FirstKey("TbsEmployees", "empID", 1)}});
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        QSet<QString> colours;
        int item = 0;
        for (const Row product : products) {
            const QString colour = product.Text("styleID").trimmed() + '/' + product.Text("colorID").trimmed();
            if (item == lines || colours.contains(colour))
                continue;
            colours.insert(colour);
            ++item;
            statements += ComposeSql(
                "Insert Into TslDeliveryDetails (slDeliveryDetailID, deliveryID, itemNo, productID, unitID, qty, "
                "unitPrice, taxRate, discount, amount) Values (%L%, %D%, %I%, %P%, %U%, 10, 150, 0, 100, 1500)\n",
                {{"L", testing::NewKey()},
                 {"D", delivery},
                 {"I", QString("%1").arg(item, 4, 10, QChar('0'))},
                 {"P", product.Text("productID").trimmed()},
                 {"U", product.Text("unitID").trimmed()}});
        }
        EXPECT_EQ(item, lines) << "the chain has fewer colours of styles";
        Chain().Sql(statements);
        return delivery;
    }
};

TEST_F(BillPrintTest, ADeliveryOfThreePagesPrintsEveryLineOnceWithItsTotalsBalanceAndSignatures)
{
    const QString delivery = StoreDelivery(60);
    TfrmMain main;
    main.SetCache(m_cache.get());
    main.FormCreate();
    std::unique_ptr<TfrmBasic> made = main.CreateEditor("D06", delivery);
    auto* bill = qobject_cast<TfrmBill*>(made.get());
    ASSERT_NE(bill, nullptr);
    bill->show();
    ASSERT_TRUE(testing::ActivateWindow(*bill));
    const TqxGrid& grid = *bill->Grid();
    // The amount is a ledger amount, spelt in capital numerals under the lines.
    ASSERT_EQ(grid.MutiCurrencyToFloat(grid.ColumnIndex("amount"), grid.SumRow()).Fixed(2), "90000.00");

    QTemporaryDir folder;
    const QString file = folder.filePath("delivery.pdf");
    int pages = 0;
    testing::ModalSteps steps;
    steps
        .Then<TfrmPrint>([&](TfrmPrint& preview) {
            // A wide bill: landscape, set up before the print, which then asks for its file.
            QTest::mouseClick(preview.findChild<QToolButton*>("spbSetup"), Qt::LeftButton);
            pages = preview.Controller().GetPageCount();
            EXPECT_TRUE(preview.FileName().isEmpty());
            QTest::mouseClick(preview.findChild<QToolButton*>("spbPrint"), Qt::LeftButton);
            preview.grab().save(QString(SHELL_SCREENS) + "/print_preview_delivery.png");
            QTest::mouseClick(preview.findChild<QToolButton*>("spbClose"), Qt::LeftButton);
        })
        .Then<QDialog>([&](QDialog& setup) {
            EXPECT_EQ(setup.objectName(), "dlgPrintSetup");
            auto* orientation = setup.findChild<QComboBox*>("cbxOrientation");
            ASSERT_NE(orientation, nullptr);
            orientation->setFocus();
            QTest::keyClick(orientation, Qt::Key_Down);
            QTest::keyClick(orientation, Qt::Key_Return);
        })
        .Then<QFileDialog>([&](QFileDialog& dialog) {
            // This machine has no printer: the print asks for its file.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // Put in whole, as a name pasted: typed key by key, the dialog's completion list would take the Enter.
            name->setFocus();
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
    steps.Start();
    testing::PressKey(*bill, *bill, Qt::Key_F11);
    ASSERT_EQ(steps.Done(), 3u);
    const QStringList printed = PdfPages(file);
    QFile::remove(QString(SHELL_SCREENS) + "/print_delivery.pdf");
    QFile::copy(file, QString(SHELL_SCREENS) + "/print_delivery.pdf");
    ASSERT_EQ(pages, 3);
    SavePagePicture(file, QString(SHELL_SCREENS) + "/print_delivery_page1");
    ASSERT_EQ(printed.size(), 3);

    // Every line once, by its style and colour as the grid shows them.
    const int colour = grid.ColumnIndex("colorID");
    ASSERT_GT(colour, 0);
    int lines = 0;
    for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(1, row).isEmpty(); ++row, ++lines) {
        const QString style = grid.CellText(1, row);
        const QString colourName = grid.CellText(colour, row);
        int found = 0;
        for (const QString& page : printed)
            for (const QString& line : page.split('\n'))
                found +=
                    Squeezed(line).contains(Squeezed(style)) && Squeezed(line).contains(Squeezed(colourName)) ? 1 : 0;
        EXPECT_EQ(found, 1) << style.toStdString() << " " << colourName.toStdString();
    }
    EXPECT_EQ(lines, 60);

    // Asked from the server, as its books hold it; the sample's prepayments are no round figures.
    const Money deposit =
        Money::Parse(testing::StoredValue(*m_cache, "Select depositSL From TslCustomers Where customerID=%C%",
                                          {{"C", Customer()}}))
            .value_or(Money());
    ASSERT_FALSE(deposit.IsZero());
    const QString balance = AddThousandSeperator(deposit.Fixed(2));
    const QString operatorLine =
        bill->findChild<QLabel*>("dscoperator")->text() + ": " + bill->findChild<QLineEdit*>("edtoperator")->text();
    const QString checkerLine =
        bill->findChild<QLabel*>("dscchecker")->text() + ": " + bill->findChild<QLineEdit*>("edtchecker")->text();
    for (const QString& page : printed) {
        const QString text = Squeezed(page);
        EXPECT_TRUE(text.contains(Squeezed(m_cache->CompanyName()))) << text.toStdString();
        EXPECT_TRUE(text.contains(Squeezed("销售发货")));
        EXPECT_TRUE(text.contains(Squeezed("SD-PRINT-1")));
        EXPECT_TRUE(text.contains(Squeezed("销售预收款余额：" + balance))) << balance.toStdString();
        // The grand totals on every page: 60 lines of 10 at 150.00, ninety thousand yuan.
        EXPECT_TRUE(text.contains(Squeezed("合计 (大写) 玖萬元整 600 90,000.00 0"))) << text.toStdString();
        EXPECT_TRUE(text.contains(Squeezed(operatorLine))) << operatorLine.toStdString();
        EXPECT_TRUE(text.contains(Squeezed(checkerLine))) << checkerLine.toStdString();
        // Each column's title prints whole, however narrow the column is on the screen.
        for (int col = 0; col < grid.ColCount(); ++col) {
            const QString title = grid.Columns(col)->Title();
            if (grid.ColWidths(col) > 0 && !title.isEmpty() && !title.contains(u'|') &&
                grid.MutiCurrencyStart(col) < 0) {
                EXPECT_TRUE(text.contains(Squeezed(title))) << title.toStdString();
            }
        }
    }
}

TEST_F(BillPrintTest, ATableWindowPrintsTheCompanyAndProgramButNoBillLine)
{
    testing::TfrmPrintSource source;
    source.SetCache(m_cache.get());
    source.Fill(3);
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = testing::PaperOf(595, 842);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();
    ASSERT_EQ(pages.GetPageCount(), 1);
    const QStringList header = testing::TextsBelow(*pages.GetPages(0), 0).mid(0, 2);
    const QString company = m_cache->CompanyName();
    const QString organization = m_cache->OrgName();
    EXPECT_EQ(header,
              (QStringList{organization == company ? company : company + "(" + organization + ")", "打印测试"}));
    // The grid's titles follow at once: no bill's number, date or partner between.
    EXPECT_EQ(testing::Texts(*pages.GetPages(0)).value(2), "序号");
}

} // namespace
} // namespace pellora
