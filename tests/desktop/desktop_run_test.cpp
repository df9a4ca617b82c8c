// The real program on a real X desktop with a window manager, worked by real key and mouse events as a user works it:
// the administrator logs in, enters a sale order by the keyboard and the mouse, saves and audits it, then runs a
// report and prints it to a PDF file; then the shop manager logs in and sells at the till. Once at 1366 x 768, and once
// on a screen of twice the pixels at twice the dots per inch, from which the program takes a scale of 200%. Every wait
// is on what appears: a window's title, the keyboard in a window, a file, the server's rows. A picture of the screen
// is kept at each step.

#include "tests/desktop/x_desktop.h"
#include "tests/journeys/journey.h"
#include "tests/support/patience.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace pellora::testing {
namespace {

using std::chrono::seconds;

struct Scale {
    const char* name;
    QSize screen;
    int dpi;
    /// Screen pixels to a logical pixel.
    int factor;
};
const Scale kNormal{"at100", {1366, 768}, 96, 1};
const Scale kDouble{"at200", {2732, 1536}, 192, 2};

const QString kLogin = "^欢迎使用Morvane分销管理V3";
const QString kMain = "^Morvane分销管理V3$";
const QString kQuestion = "^确认";

/// A wholesale customer of the sample, and a shirt of two colours in S to XXL.
const QString kCustomer = "0001";
const QString kShirt = "CS1002";
/// The shop manager who works the till, and a skirt at 219 and jeans at 299 that her shop stocks, by product number.
const QString kManager = "huangli";
const QString kSkirt = "2026RFBSQ2001黑色M";
const QString kJeans = "2026RFNZK1001浅蓝30";

class DesktopRun : public Journey, public ::testing::WithParamInterface<Scale> {
protected:
    void SetUp() override
    {
        const QStringList missing = XDesktop::Missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << "this machine has no X desktop to run on: " << missing.join(' ').toStdString()
                         << " missing (packages.txt lists them)";
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        const QString failed = m_desktop.Start(GetParam().screen, GetParam().dpi);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        m_shots = QString(SCREENS_DIR) + "/desktop/" + GetParam().name + "/";
        QDir(m_shots).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_shots));
        Serve();
    }

    void TearDown() override
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished();
        }
        m_desktop.Stop();
        Journey::TearDown();
    }

    /// A point of a window in logical pixels, as the screen's pixels.
    QPoint At(int x, int y) const { return QPoint(x, y) * GetParam().factor; }

    /// Starts the program of the client folder on the desktop, as a user starts it.
    void StartProgram()
    {
        QProcessEnvironment environment = m_desktop.Environment(QProcessEnvironment::systemEnvironment());
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("QT_SCALE_FACTOR");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", m_folder.path());
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(environment);
        m_program->setWorkingDirectory(Client());
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(Client("pellora"), {});
        ASSERT_TRUE(m_program->waitForStarted()) << m_program->errorString().toStdString();
    }

    /// Waits for the window to show and to have the keyboard, and keeps a picture of the screen.
    XWindow Await(const QString& title, const QString& shot, seconds limit = seconds(60))
    {
        const XWindow window = m_desktop.AwaitWindow(title, Patient(limit));
        EXPECT_NE(window, 0u) << "no window " << title.toStdString() << " within " << limit.count() << " s";
        if (window == 0) {
            Shoot("failed-" + shot);
            return 0;
        }
        const bool active = m_desktop.AwaitActive(window, Patient(seconds(10)));
        EXPECT_TRUE(active) << "the window " << m_desktop.Title(window).toStdString()
                            << " is shown but the keyboard is with "
                            << m_desktop.Title(m_desktop.ActiveWindow()).toStdString();
        Shoot(shot);
        return active ? window : 0;
    }

    void Shoot(const QString& name)
    {
        // What the program draws after an event reaches the screen at its next turn of the event loop.
        QThread::msleep(300);
        EXPECT_TRUE(m_desktop.Shot(m_shots + QString("%1-%2.png").arg(++m_shotCount, 2, 10, QChar('0')).arg(name)))
            << name.toStdString();
    }

    /// Waits until the statement gives the row count, as the server holds it.
    bool AwaitRows(const QString& statement, int count, seconds limit = seconds(30))
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < Patient(limit).count()) {
            if (Rows(statement).size() == count)
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    /// The text of a PDF file's pages, one page after the other, each ended by a form feed; empty while it is none.
    static QString PdfText(const QString& pdf)
    {
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        if (!text.waitForFinished(10'000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
            return {};
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    /// Waits until the file is a PDF of pages whose text has the customer's row.
    static bool AwaitPages(const QString& pdf)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < Patient(30'000)) {
            const QString text = PdfText(pdf);
            if (text.count('\f') >= 1 && text.contains(kCustomer))
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    /// Logs in: the user over the name given, the password, and Enter from field to field and on OK.
    void LogIn(const QString& user)
    {
        ASSERT_NE(Await(kLogin, "login"), 0u);
        m_desktop.Key({"ctrl+a"});
        m_desktop.Type(user);
        m_desktop.Key({"Tab"});
        m_desktop.Type(kSamplePassword);
        m_desktop.Key({"Return", "Return", "Return", "Return"});
        ASSERT_TRUE(m_desktop.AwaitGone(kLogin, Patient(seconds(30)))) << "the login window stays";
        ASSERT_NE(Await(kMain, "main-" + user), 0u);
    }

    /// Opens a program from the menu by typing its name into the menu tree, which goes to the item that begins with
    /// what was typed, and Enter.
    XWindow Open(const QString& program, const QString& shot, const QString& title = {})
    {
        m_desktop.Type(program);
        m_desktop.Key({"Return"});
        return Await(title.isEmpty() ? '^' + program + " - " : title, shot);
    }

    /// Leaves the program from the desktop: Escape, and Yes to the question.
    void Leave()
    {
        ASSERT_NE(Await(kMain, "desktop"), 0u);
        m_desktop.Key({"Escape"});
        ASSERT_NE(Await(kQuestion, "leave"), 0u);
        m_desktop.Key({"alt+y"});
        ASSERT_TRUE(m_program->waitForFinished(Patient(30'000))) << "the program did not end";
        EXPECT_EQ(m_program->exitCode(), 0);
        m_program.reset();
    }

    XDesktop m_desktop;
    std::unique_ptr<QProcess> m_program;
    QString m_shots;
    int m_shotCount = 0;
};

TEST_P(DesktopRun, EntersAndAuditsABillPrintsAReportAndSellsAtTheTill)
{
    const QString orders = "Select o.slOrderNo,o.status From TslOrders o Join TslCustomers c On "
                           "c.customerID=o.customerID Where c.customerNo='" +
                           kCustomer + "'";
    const QString audited = orders + " And o.status='C'";
    const int ordersBefore = int(Rows(orders).size());
    const int auditedBefore = int(Rows(audited).size());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(LogIn("Public"));

    // A sale order: a new bill, the customer and the delivery date clicked and typed, the shirt typed into the first
    // line, which brings its two colours, and quantities typed into sizes of both.
    const XWindow bill = Open("销售订单", "order");
    ASSERT_NE(bill, 0u);
    m_desktop.Key({"F1"});
    Shoot("order-new");
    m_desktop.Click(bill, At(175, 143));
    m_desktop.Type(kCustomer);
    m_desktop.Key({"Tab"});
    m_desktop.Click(bill, At(660, 143));
    m_desktop.Type(QDate::currentDate().addDays(20).toString("yyyy-MM-dd"));
    // Alt+1 puts the keyboard into the first line; the arrows go from cell to cell: past the colour to S and M of the
    // white shirt, then down to the blue one's M and on to its L.
    m_desktop.Key({"Tab", "alt+1"});
    m_desktop.Type(kShirt);
    m_desktop.Key({"Right", "Right"});
    m_desktop.Type("2");
    m_desktop.Key({"Right"});
    m_desktop.Type("3");
    m_desktop.Key({"Down", "Right"});
    m_desktop.Type("1");
    m_desktop.Key({"Left"});
    Shoot("order-lines");
    m_desktop.Key({"F3"});
    const bool saved = AwaitRows(orders, ordersBefore + 1);
    Shoot("order-saved");
    ASSERT_TRUE(saved) << "the order did not reach the server";
    m_desktop.Key({"F12"});
    ASSERT_TRUE(AwaitRows(audited, auditedBefore + 1)) << "the order was not audited";
    Shoot("order-audited");
    m_desktop.Key({"alt+F4"});
    ASSERT_TRUE(m_desktop.AwaitGone("^销售订单 - ", Patient(seconds(20)))) << "the order's window stays";

    // A report, run by its key and printed from its preview: the preview's print button clicked, and the file named
    // in the dialog that a machine without printers offers.
    ASSERT_NE(Await(kMain, "menu"), 0u);
    const XWindow report = Open("客户销售汇总", "report");
    ASSERT_NE(report, 0u);
    // The sample's sales are of this year and the last: the period begins two years back. A date box takes digits,
    // and puts the dashes in itself.
    m_desktop.Click(report, At(175, 82));
    m_desktop.Key({"ctrl+a", "BackSpace"});
    m_desktop.Type(QDate::currentDate().addYears(-2).toString("yyyyMMdd"));
    m_desktop.Key({"Tab", "alt+q"});
    Shoot("report-run");
    m_desktop.Key({"alt+p"});
    const XWindow preview = Await("^客户销售汇总 - 打印报表", "preview");
    ASSERT_NE(preview, 0u);
    // The toolbar's buttons are 80 pixels wide from 2 in, below a line; printing is the eighth.
    m_desktop.Click(preview, At(2 + 7 * 80 + 40, 13));
    ASSERT_NE(Await("^打印到文件", "print-file"), 0u);
    const QString pdf = m_folder.filePath("report.pdf");
    m_desktop.Type(pdf);
    Shoot("print-file-named");
    m_desktop.Key({"Return"});
    ASSERT_TRUE(AwaitPages(pdf)) << "no printed pages in " << pdf.toStdString() << " of " << QFileInfo(pdf).size()
                                 << " bytes";
    Shoot("printed");
    m_desktop.Key({"Escape"});
    ASSERT_TRUE(m_desktop.AwaitGone("^客户销售汇总 - 打印报表", Patient(seconds(20)))) << "the preview stays";
    ASSERT_NE(Await("^客户销售汇总 - ", "report-again"), 0u);
    m_desktop.Key({"alt+F4"});
    ASSERT_TRUE(m_desktop.AwaitGone("^客户销售汇总 - ", Patient(seconds(20)))) << "the report's window stays";

    Leave();

    // The till: the shop manager's two products scanned by their numbers, checkout, and the cash that is due.
    const QString sales = "Select slID From TrtSale";
    const int salesBefore = int(Rows(sales).size());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(LogIn(kManager));
    ASSERT_NE(Open("前台收银", "till", "^前台收银"), 0u);
    for (const QString& product : {kSkirt, kJeans}) {
        m_desktop.Type(product);
        m_desktop.Key({"Return"});
    }
    Shoot("till-lines");
    m_desktop.Type("1/");
    m_desktop.Key({"Return"});
    ASSERT_NE(Await("^结帐", "till-pay"), 0u);
    m_desktop.Type("518");
    m_desktop.Key({"Return"});
    ASSERT_TRUE(AwaitRows(sales, salesBefore + 1)) << "the sale did not reach the server";
    ASSERT_TRUE(m_desktop.AwaitGone("^结帐", Patient(seconds(20)))) << "the checkout stays";
    ASSERT_NE(Await("^前台收银", "till-paid"), 0u);
    EXPECT_EQ(Rows("Select slID From TrtSale Where actTotal=518").size(), 1u) << "the sale is of what was scanned";
    m_desktop.Key({"Escape"});
    ASSERT_TRUE(m_desktop.AwaitGone("^前台收银", Patient(seconds(20)))) << "the till stays";
    Leave();
}

INSTANTIATE_TEST_SUITE_P(Scales, DesktopRun, ::testing::Values(kNormal, kDouble),
                         [](const ::testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pellora::testing
