// What the analyses and the alerts cost on the chain's books of three years: a year's sale analysis by style and week,
// called as its window calls it, against the same sums by style written by hand in one GROUP BY over the same rows;
// and the eight alerts of a user who has them all on, one after another as the alert list asks for them, against that
// same GROUP BY.

#include "bench/reports/served_books.h"

#include "platform/error.h"

#include <benchmark/benchmark.h>

namespace pellora::server {
namespace {

using namespace bench;

const QDate kYearBegins(2025, 1, 1);
const QDate kYearEnds(2025, 12, 31);

/// The window's call text, with every condition empty but the year, all sales, weeks and styles.
QString SaleAnalysisOfTheYear()
{
    return ComposeReportCall(
        "SPanSaleAnalysis  @aspID,@dateStarted,@dateTo,@empID,@customerID,@orgID,@orgTypeID,@styleID,@classID,"
        "@groupID,@ingredientID,@brandID,@sizeID,@colorID,@year,@clothCode,@season,@saleType,@dateRange,@groupBy,"
        "@messageNo",
        {{"aspID", "Books"},
         {"dateStarted", kYearBegins.toString(Qt::ISODate)},
         {"dateTo", kYearEnds.toString(Qt::ISODate)},
         {"saleType", "2"},
         {"dateRange", "1"},
         {"groupBy", "1"}});
}

/// What each style sold in the year, its amount before tax and its profit: the audited delivery lines less the
/// audited return lines.
const QString kStylesByHand = QStringLiteral(
    "SELECT s.styleNo, s.styleName, SUM(x.qty), SUM(x.Damount), SUM(x.Damount - x.cost) FROM ("
    "SELECT l.productID, l.qty, l.Damount, l.cost FROM TslDelivery h JOIN TslDeliveryDetails l ON "
    "l.deliveryID = h.deliveryID WHERE h.status IN ('C', 'R', 'A', 'M') AND h.dateDelivered BETWEEN ? AND ? "
    "UNION ALL SELECT l.productID, -l.qty, -l.Damount, -l.cost FROM TslRejects h JOIN TslRejectDetails l ON "
    "l.rejectID = h.rejectID WHERE h.status IN ('C', 'R', 'A', 'M') AND h.dateRejected BETWEEN ? AND ?) x "
    "JOIN TbsProducts p ON p.productID = x.productID JOIN TbsStyles s ON s.styleID = p.styleID "
    "GROUP BY s.styleID, s.styleNo, s.styleName ORDER BY s.styleNo");

/// The kinds of alert, each a procedure called with the user and "0000", and its settings table.
const std::pair<const char*, const char*> kAlerts[] = {
    {"SPalProcurement", "TalProcurement"},     {"SPalSale", "TalSale"},
    {"SPalGathering", "TalGathering"},         {"SPalDistribution", "TalDistribution"},
    {"SPalLowInventory", "TalLowInventory"},   {"SPalNegativeInventory", "TalNegativeInventory"},
    {"SPalDiscreteSizes", "TalDiscreteSizes"}, {"SPalBirthdays", "TalBirthdays"},
};

/// The year's analysis through the server, the same sums by hand on a connection of their own to the same file, and
/// the eight alerts of the administrator with every kind on over the whole chain. The analysis's totals per style
/// are the hand-written ones, or the benchmarks stop.
class YearOfSales {
public:
    YearOfSales() : m_client(ConnectToBooks()), m_call(SaleAnalysisOfTheYear()), m_database(OpenBooks())
    {
        const Table report = Analysis();
        QStringList got;
        for (int row = 0; row < report.RowCount(); ++row)
            got << QStringList{report.At(row, "styleNo").Text(), report.At(row, "styleName").Text(),
                               report.At(row, "qtySum").Text(), report.At(row, "amountSum").Text(),
                               report.At(row, "profitSum").Text()}
                       .join(u'|');
        QStringList expected;
        const Table byHand = ByHand();
        for (int row = 0; row < byHand.RowCount(); ++row) {
            QStringList values;
            for (const Value& value : byHand.RowValues(row))
                values << value.Text();
            expected << values.join(u'|');
        }
        if (got.isEmpty() || got != expected)
            throw Error("一年的款式销售分析与直接分组求和的不同");
        // The analysis has a column for each week of the year besides its labels and totals.
        m_weeks = static_cast<int>(report.Fields().size()) - 5;
        m_rows = report.RowCount();
    }

    Table Analysis() { return RunReport(*m_client.connection, m_call); }
    Table ByHand()
    {
        const QString first = kYearBegins.toString(Qt::ISODate);
        const QString last = kYearEnds.toString(Qt::ISODate);
        return m_database->Query(kStylesByHand, {first, last, first, last},
                                 {{.name = "styleNo"},
                                  {.name = "styleName"},
                                  {.name = "qty", .type = FieldType::Integer},
                                  {.name = "amount", .type = FieldType::Money},
                                  {.name = "profit", .type = FieldType::Money}});
    }

    /// Turns every kind of alert on for the administrator, over the whole chain; an alert that the server does not
    /// know stops the benchmark.
    void TurnAlertsOn()
    {
        QStringList statements;
        for (const auto& [procedure, settings] : kAlerts) {
            const QString table = QString::fromLatin1(settings);
            const bool hasDays =
                table != "TalLowInventory" && table != "TalNegativeInventory" && table != "TalDiscreteSizes";
            const bool hasAmount = hasDays && table != "TalDistribution" && table != "TalBirthdays";
            statements << QString("Delete From %1 Where UserID='%2'").arg(table, m_client.user)
                       << QString("Insert Into %1 (UserID,aspID,isEnabled,isOnlyThisOrg%2) Values ('%3','Books',1,0%4)")
                              .arg(table, QString(hasDays ? ",days" : "") + (hasAmount ? ",amount" : ""), m_client.user,
                                   QString(hasDays ? ",0" : "") + (hasAmount ? ",0" : ""));
        }
        m_client.connection->Call<wire::Done>(wire::Batch{statements}, std::chrono::seconds(60));
    }

    /// The rows of the eight alerts.
    int Alerts()
    {
        int rows = 0;
        for (const auto& [procedure, settings] : kAlerts)
            rows +=
                RunReport(*m_client.connection, QString("%1  '%2','0000'").arg(QLatin1String(procedure), m_client.user))
                    .RowCount();
        return rows;
    }

    int Rows() const { return m_rows; }
    int Weeks() const { return m_weeks; }

private:
    BooksClient m_client;
    QString m_call;
    std::unique_ptr<Database> m_database;
    int m_rows = 0;
    int m_weeks = 0;
};

// Each runs the hand-written sums, or the analysis, untimed before its own, so that both meet the same load of a
// machine whose other work comes and goes.

void SaleAnalysisOfAYear(benchmark::State& state)
{
    try {
        YearOfSales sales;
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(sales.ByHand());
            state.ResumeTiming();
            benchmark::DoNotOptimize(sales.Analysis());
        }
        state.counters["rows"] = sales.Rows();
        state.counters["weeks"] = sales.Weeks();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(SaleAnalysisOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void StyleSalesOfAYearByHand(benchmark::State& state)
{
    try {
        YearOfSales sales;
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(sales.Analysis());
            state.ResumeTiming();
            benchmark::DoNotOptimize(sales.ByHand());
        }
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(StyleSalesOfAYearByHand)->Unit(benchmark::kMillisecond)->UseRealTime();

void EightAlerts(benchmark::State& state)
{
    try {
        YearOfSales sales;
        sales.TurnAlertsOn();
        int rows = sales.Alerts();
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(sales.ByHand());
            state.ResumeTiming();
            rows = sales.Alerts();
        }
        state.counters["rows"] = rows;
    } catch (const wire::RefusedError& error) {
        // Until every alert is there and takes its settings, this measures nothing and says why.
        state.SkipWithError(("报警过程尚未全部就绪：" + error.Message()).toStdString().c_str());
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(EightAlerts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellora::server
