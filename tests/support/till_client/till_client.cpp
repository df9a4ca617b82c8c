// A till of the tests' own: seeded sales, made with the till's own sale model and kept and sent through the till's own
// file and upload, in a program of its own, so that a test can kill it, kill its server or cut its connection at any
// step of a save or an upload, and start it again. What it says and how it is run: till_protocol.h.

#include "tests/support/till_client/till_protocol.h"

#include "modules/retail/sale/till_files.h"
#include "modules/retail/sale/till_sale.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "runtime/cache/cache.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>
#include <QTime>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include <unistd.h>

namespace pellora::testing::till {
namespace {

using retail::RetailSale;
using retail::TillHeader;
using retail::TillPayment;
using retail::TillSale;

/// One line to the test, written at once: a till killed a moment later has said it.
void Say(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes.replace('\n', " / ").replace('\r', ' ');
    bytes += '\n';
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t now = ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (now < 0)
            ::_exit(kAbandoned);
        written += now;
    }
}

/// Waits for the test's "go".
void AwaitGo()
{
    std::string line;
    if (!std::getline(std::cin, line) || QString::fromStdString(line).trimmed() != kGo)
        ::_exit(kAbandoned);
}

/// The step of a save or an upload at which the till stands still for the test: by its number, or as the first whose
/// text holds some words; 0 or empty for none.
int g_pauseAt = 0;
QString g_pauseOn;
bool g_paused = false;
int g_steps = 0;
QtMessageHandler g_otherMessages = nullptr;
QLoggingCategory::CategoryFilter g_otherCategories = nullptr;

bool IsTillStep(const char* category)
{
    return category != nullptr && QByteArrayView(category).startsWith("pellora.retail.");
}

/// The till's files log each step of a save and an upload; here each is counted, told, and may be the one to stop at.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg || !IsTillStep(context.category)) {
        g_otherMessages(type, context, text);
        return;
    }
    Say(QString("%1 %2 %3").arg(kStep).arg(++g_steps).arg(text));
    if (!g_paused && (g_steps == g_pauseAt || (!g_pauseOn.isEmpty() && text.contains(g_pauseOn)))) {
        g_paused = true;
        Say(QString("%1 %2").arg(kPause).arg(g_steps));
        AwaitGo();
    }
}

/// The steps are logged whatever the logging rules of the environment say.
void ShowTillSteps(QLoggingCategory* category)
{
    if (g_otherCategories != nullptr)
        g_otherCategories(category);
    if (IsTillStep(category->categoryName()))
        category->setEnabled(QtDebugMsg, true);
}

struct Product {
    QString id;
    Money price;
};

struct Vip {
    QString id;
    Value discount;
};

struct Catalogue {
    QString user;
    QString org;
    QString warehouse;
    QString cashier;
    QStringList sellers;
    std::vector<Vip> vips;
    std::vector<Product> products;
};

Catalogue ReadCatalogue(const QString& path)
{
    const QJsonObject object = QJsonDocument::fromJson(ReadFile(path)).object();
    Catalogue catalogue{.user = object["user"].toString(),
                        .org = object["org"].toString(),
                        .warehouse = object["warehouse"].toString(),
                        .cashier = object["cashier"].toString()};
    for (const QJsonValue seller : object["sellers"].toArray())
        catalogue.sellers << seller.toString();
    for (const QJsonValue vip : object["vips"].toArray())
        catalogue.vips.push_back({vip["id"].toString(), Value(vip["discount"].toString())});
    for (const QJsonValue product : object["products"].toArray())
        catalogue.products.push_back(
            {product["id"].toString(), Money::Parse(product["price"].toString()).value_or(Money())});
    if (catalogue.products.empty() || catalogue.cashier.isEmpty())
        throw Error("目录中没有商品或收银员：" + path);
    return catalogue;
}

/// A product key longer than any that the server takes: a sale that names it is refused whole.
const QString kRefusedProduct(60, u'P');

/// The sales of one run, each from the seed.
class SaleMaker {
public:
    SaleMaker(const Catalogue& catalogue, quint32 seed, QString tag)
        : m_catalogue(catalogue), m_random(seed), m_tag(std::move(tag))
    {
    }

    /// A customer's sale as the cashier rings it up and the customer pays it.
    RetailSale Make(const QString& number, QDate day, bool refused)
    {
        TillSale sale;
        const int lines = 1 + Below(4);
        for (int n = 0; n < lines; ++n) {
            const Product& product = m_catalogue.products[Below(int(m_catalogue.products.size()))];
            // Now and then a piece comes back within a sale.
            const int qty = Below(8) == 0 ? -1 : 1 + Below(3);
            const int at = sale.Add({.productID = product.id,
                                     .brandPrice = product.price,
                                     .discount = Money(100),
                                     .unitPrice = product.price,
                                     .qty = qty});
            switch (Below(6)) {
            case 0:
                sale.SetDiscount(at, Money(90));
                break;
            case 1:
                sale.SetDiscount(at, 75.5_money);
                break;
            case 2:
                if (qty > 0)
                    sale.MakeGift(at);
                break;
            default:
                break;
            }
        }
        TillHeader header{.slNo = number,
                          .dateSelled = day.toString("yyyy-MM-dd") + ' ' +
                                        QTime(9 + Below(12), Below(60), Below(60)).toString("HH:mm:ss"),
                          .orgID = m_catalogue.org,
                          .warehouseID = Below(4) == 0 ? QString() : m_catalogue.warehouse,
                          .operatorID = m_catalogue.cashier,
                          .remark = m_tag};
        if (!m_catalogue.sellers.isEmpty() && Below(2) == 0)
            header.seller = m_catalogue.sellers[Below(int(m_catalogue.sellers.size()))];
        if (!m_catalogue.vips.empty() && Below(2) == 0) {
            const Vip& vip = m_catalogue.vips[Below(int(m_catalogue.vips.size()))];
            header.vipID = vip.id;
            sale.VipDiscount(vip.discount);
        }
        if (refused)
            sale.Add({.productID = kRefusedProduct, .brandPrice = Money(10), .unitPrice = Money(10), .qty = 1});

        const Money due = sale.AmountTotal();
        TillPayment payment{.received = due > Money() ? due + Money(Below(10)) : due};
        payment.bankCard = Below(3) == 0 && due > Money() ? due : Money();
        payment.cash = payment.received - payment.bankCard;
        return sale.Record(header, payment);
    }

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    const Catalogue& m_catalogue;
    std::mt19937 m_random;
    QString m_tag;
};

Money Amount(const RetailSale& sale)
{
    Money amount;
    for (const auto& line : sale.lines)
        amount += line.unitPrice * Money(line.qty);
    return amount;
}

/// Numbers, keeps and sends one sale, telling the test before and after.
void Sell(TfrmCache& cache, SaleMaker& maker, QDate day, bool refused)
{
    const RetailSale sale = maker.Make(retail::NextSaleNumber(cache, day), day, refused);
    Say(QString("%1 %2 %3 %4 %5 %6 %7")
            .arg(kMade, sale.slID, sale.slNo)
            .arg(sale.lines.size())
            .arg(sale.qtyTotal)
            .arg(Amount(sale).Text(), refused ? kBad : kGood));
    try {
        const retail::UploadSummary summary = retail::SaveSale(cache, sale, day);
        Say(QString("%1 %2").arg(kKept, sale.slID));
        Say(QString("%1 %2 %3 %4").arg(kSummary).arg(summary.stored).arg(summary.waiting).arg(summary.setAside));
    } catch (const Error& error) {
        Say(QString("%1 %2").arg(kNotice, error.Message()));
    }
}

int Run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument("mode", "sell or send");
    const QCommandLineOption folder("folder", "the installation's folder", "path");
    const QCommandLineOption catalogue("catalogue", "the chain's products, customers and staff", "file");
    const QCommandLineOption day("day", "the day of the sales", "yyyy-MM-dd");
    const QCommandLineOption seed("seed", "the seed of the sales", "number");
    const QCommandLineOption tag("tag", "the remark of the run's sales", "text");
    const QCommandLineOption pauseAt("pause-at", "the step to stand still at", "number");
    const QCommandLineOption pauseOn("pause-on", "words of the step to stand still at", "text");
    parser.addOptions({folder, catalogue, day, seed, tag, pauseAt, pauseOn});
    parser.process(arguments);
    const QString mode = parser.positionalArguments().value(0);
    if ((mode != "sell" && mode != "send") || !parser.isSet(folder) || !parser.isSet(catalogue)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(parser.helpText()));
        return kUsage;
    }
    g_pauseAt = parser.value(pauseAt).toInt();
    g_pauseOn = parser.value(pauseOn);
    const Catalogue chain = ReadCatalogue(parser.value(catalogue));

    TfrmCache cache;
    cache.SetAppPath(parser.value(folder) + '/');
    cache.SetTimeLimit(std::chrono::seconds(10));
    cache.SetNotifier([](const QString& notice) { Say(QString("%1 %2").arg(kNotice, notice)); });
    cache.SetQuestion([](const QString&) { return false; });
    cache.SetHostPrompt([](const QString&, const QString&) { return std::optional<QString>(); });

    if (mode == "send") {
        // As the program starts: it tries its server a few times.
        for (int attempt = 0; attempt < 50 && !cache.Connect(attempt == 0); ++attempt)
            QThread::msleep(100);
        if (!cache.IsOnline())
            return kNeverOnline;
        cache.SetUserName(chain.user);
        const retail::UploadSummary summary = retail::SendWaitingSales(cache);
        Say(QString("%1 %2 %3 %4").arg(kSummary).arg(summary.stored).arg(summary.waiting).arg(summary.setAside));
        return 0;
    }

    const QDate today = QDate::fromString(parser.value(day), "yyyy-MM-dd");
    if (!today.isValid())
        return kUsage;
    SaleMaker maker(chain, parser.value(seed).toUInt(), parser.value(tag));
    if (!cache.Connect(true))
        Say(kOffline);
    cache.SetUserName(chain.user);
    Sell(cache, maker, today.addDays(-1), false);
    Sell(cache, maker, today, false);
    Sell(cache, maker, today, true);

    Say(kWaitOnline);
    AwaitGo();
    if (cache.Connect(false)) {
        const retail::UploadSummary summary = retail::SendWaitingSales(cache);
        Say(QString("%1 %2 %3 %4").arg(kSummary).arg(summary.stored).arg(summary.waiting).arg(summary.setAside));
    }
    Sell(cache, maker, today, false);
    Sell(cache, maker, today, false);
    return 0;
}

} // namespace
} // namespace pellora::testing::till

int main(int argc, char** argv)
{
    using namespace pellora::testing::till;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_otherMessages = qInstallMessageHandler(OnMessage);
    g_otherCategories = QLoggingCategory::installFilter(ShowTillSteps);
    QApplication application(argc, argv);
    try {
        return Run(QApplication::arguments());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
