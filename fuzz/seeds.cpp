// Writes the seed inputs of every fuzz target with the product's own writers: `fuzz_seeds <folder>` fills
// <folder>/<target>/ with a few small, well-formed inputs from which the fuzzer starts.

#include "fuzz/samples.h"
#include "modules/retail/sale/pending_sales.h"
#include "platform/data/data_set.h"
#include "platform/text/code_page.h"
#include "platform/wire/frame.h"
#include "platform/wire/message.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace pellora {
namespace {

// Set by main before the first writer runs, and only read after that. Every path is built as root
// + '/' + target, so a writer called while it is still empty would write at the root of the file
// system.
QString root;

// Makes the target's folder if needed and replaces a file of the same name. Files that an earlier
// run left under other names stay, so a renamed seed leaves its old copy behind.
void Write(const QString& target, const QString& name, QByteArrayView bytes)
{
    QDir().mkpath(root + '/' + target);
    QFile file(root + '/' + target + '/' + name);
    // A short write counts as a failure like a file that does not open. Either ends the whole
    // program with status 1, and the seeds already written stay.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.toByteArray()) != bytes.size()) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

/// Each text in a file of its own, "<name>-1", "<name>-2", ...
void WriteEach(const QString& target, const QString& name, std::initializer_list<const char*> texts)
{
    // The number is the text's place in the list, so a text put in the middle renames all that
    // follow it. Each text ends at its terminating zero, so a seed with a zero byte inside has to
    // go through Write with a QByteArray.
    int n = 0;
    for (const char* text : texts)
        Write(target, QString("%1-%2").arg(name).arg(++n), text);
}

/// A few rows of every field type, nulls among them.
Table Styles()
{
    // Rows give their values by position, so a change in the order of these fields must be made in
    // both rows too. The size 38 just holds a key: 36 characters and two braces.
    Table table({{.name = "styleID", .type = FieldType::Text, .size = 38},
                 {.name = "styleName", .type = FieldType::Text},
                 {.name = "year", .type = FieldType::Integer},
                 {.name = "purchasePrice", .type = FieldType::Money},
                 {.name = "isStop", .type = FieldType::Boolean},
                 {.name = "dateIn", .type = FieldType::Date},
                 {.name = "dateCreated", .type = FieldType::DateTime},
                 {.name = "pic", .type = FieldType::Blob}});
    const QDate day(2024, 5, 7);
    // Money counts 10,000 units to one, as in TillSale, where 199 at 90 percent is 1'791'000
    // units; this price is 125.50.
    table.AppendRow({"{0a000000-0000-0000-0000-000000000001}", "羊毛衫", 2024, Money::FromUnits(1'255'000), true, day,
                     Timestamp(day, QTime(14, 30, 5)), Value::FromBytes("\x89PNG\r\n")});
    // Five values for eight fields: year is given as null, and the date, the time and the picture
    // are left out.
    table.AppendRow({"{0a000000-0000-0000-0000-000000000002}", "Boots", Value(), Money(-3), false});
    return table;
}

// One change of each kind: an insert has only the row after it, a delete only the row before it,
// an update both. The update turns row 1 into row 0, which differs in every field, the key
// included.
Delta Changes()
{
    // The fields and the rows come from one table because encoding checks each value against its
    // field; an Error thrown there is not caught here.
    const Table table = Styles();
    return {.fields = table.Fields(),
            .changes = {{.kind = RowChange::Kind::Insert, .after = table.RowValues(0)},
                        {.kind = RowChange::Kind::Update, .before = table.RowValues(1), .after = table.RowValues(0)},
                        {.kind = RowChange::Kind::Delete, .before = table.RowValues(1)}}};
}

void Frames()
{
    using namespace wire;
    // Hello stays first: the stream keeps this order, and the frame target reads a stream's first
    // frame under the limits of a greeting.
    const std::vector<Request> requests{
        Hello{.clientNo = "001", .secret = "k3y", .tenant = "Zero"},
        UseTenant{"Zero"},
        Query{"Select styleNo,styleName From TbsStyles Where styleNo like 'A%'"},
        Execute{"Delete From TbsColors Where colorID='{0c000000-0000-0000-0000-000000000001}'"},
        Batch{{"Delete From TslOrders Where slOrderID='{1}'", "Insert Into TslOrders(slOrderID) Values ('{1}')"}},
        Apply{.table = "TbsStyles", .delta = Changes()},
        GetVersion{},
        GetFileVersions{"qxCTL30.bpl,qxSale.bpl"},
        DownLoad{.file = "TbsStyles.dat", .start = 1000, .chunkSize = 1000},
    };
    QByteArray stream;
    quint32 id = 0;
    for (const Request& request : requests) {
        // One counter numbers requests and replies alike, so the nine requests get ids 1 to 9 and
        // the eight replies 10 to 17, in their file names as well.
        const QByteArray message = EncodeRequest({.id = ++id, .request = request});
        Write("frame", QString("request-%1").arg(id), message);
        stream += PackFrame(message);
    }
    Write("frame", "stream", stream);

    // The chunk is a middle piece: with the request's start of 1000, its 1000 bytes end at 2000 of
    // 2500.
    const std::vector<std::variant<Result, Refusal>> outcomes{
        Result{Welcome{.clientNo = "001", .tenants = {"Zero", "One"}, .versions = "TbsStyles=12,3;TbsColors=4,0"}},
        Result{Versions{"TbsStyles=12,3"}},
        Result{Rows{Styles()}},
        Result{Done{}},
        Result{FileVersions{"3.0.0.1,3.0.0.2"}},
        Result{Chunk{.total = 2500, .bytes = QByteArray(1000, 'x')}},
        Refusal{.reason = "你没有执行此项操作的权限"},
        Refusal{.reason = "数据库忙", .passing = true},
    };
    // Each reply is written bare, which the target decodes directly, and framed, which it reaches
    // by reading the input as a stream.
    for (const auto& outcome : outcomes) {
        const QByteArray message = EncodeReply({.id = ++id, .outcome = outcome});
        Write("frame", QString("reply-%1").arg(id), message);
        Write("frame", QString("reply-%1-framed").arg(id), PackFrame(message));
    }
}

void Packets()
{
    Write("packet", "styles", Styles().ToPacket());
    // Fields without rows: the packet still decodes, and the target skips its lookup of first
    // values.
    Write("packet", "empty", Table(Styles().Fields()).ToPacket());
    Write("packet", "changes", Changes().ToPacket());
}

void CacheFiles()
{
    TfrmCache cache;
    const QString folder = root + "/cache_file";
    // The cache writes its files itself, not through Write, so the folder has to be made here.
    QDir().mkpath(folder);
    cache.Compress(DataSet(Styles()), folder + "/TbiStyles.dat");
    cache.Compress(DataSet(Table(Styles().Fields())), folder + "/empty.dat");
}

void Statements()
{
    // Adjacent literals join into one statement, and only a comma starts the next; a lost comma
    // would merge two seeds into one.
    WriteEach(
        "sql", "statement",
        {
            "Select A.*,B.productNo,B.productName From TslOrderDetails A,TbsProducts B Where A.productID=B.productID "
            "and A.slOrderID='{1}' Order By A.itemNo",
            "select top 10 styleNo, count(*) as n, sum(purchasePrice) from TbsStyles where year between 2020 and 2024 "
            "group by styleNo having count(*) > 1 order by 2 desc",
            "Select distinct S.styleName From TbsStyles S left outer join TbsProducts P on P.styleID=S.styleID where "
            "P.productID is null or S.styleNo not in (select styleNo from TbsStyles where year<2000)",
            "select convert(char(8), getDate(), 112), Left(styleNo, 2), Right(styleName, 1), newid() from TbsStyles",
            "Select styleNo From TbsStyles union all select productNo from TbsProducts where productName like '%衫'",
            "Insert Into TbsColors (colorID,colorNo,colorName) Values (newid(),'01','红'), (newid(),'02','-1')",
            "Update TbsStyles Set purchasePrice=purchasePrice*1.1, styleName='A''B' Where styleID='{1}'",
            "update TslOrderDetails set TslOrderDetails.qty=B.qty from TslOrderDetails, TslOrders B where "
            "TslOrderDetails.slOrderID=B.slOrderID",
            "Delete From TslOrders Where slOrderID='{0a000000-0000-0000-0000-000000000001}';",
            "If Not Exists (Select * From TbsColors Where colorNo='01') Insert Into TbsColors (colorID,colorNo) Values "
            "(newid(),'01') Else Update TbsColors Set colorName='红' Where colorNo='01'",
            "exec SpCheckFK 'TbsColors', 'colorID', '{1}'",
        });
}

void Filters()
{
    // The names are fields of the filter target's own table, not of Styles; a filter on another
    // name would not get past parsing there.
    WriteEach("filter", "filter",
              {
                  "styleCode = 'A01'",
                  "qty >= 0 and not (isStop = 1) or unitPrice < 12.5",
                  "styleCode like '羊%' and dateIn > '2024-01-01'",
                  "qty in (1, 12, -3) or dateCreated is null",
                  "(styleCode <> '' and picture is not null) or styleCode = ''",
              });
}

void Formulas()
{
    // Operands go no higher than C7, which keeps them inside the target's row of eight cells.
    WriteEach("formula", "formula",
              {
                  "[C1]*[C2]",
                  "[C1]*[C2]*[C3]/100",
                  "abs([C4]-[C5])+sqrt([C2])^2",
                  "-(sin([C1])+cos([C2]))*h([C4])/ln(exp(1))",
                  "sgn([C6])*arctg([C7])-th(0.5)+ch(1)",
              });
}

void BillFiles()
{
    // Values stand as SQL literals, with text quoted and its quotes doubled, while keyValue is
    // bare. They match their fields by position, six in the header and five in each line. Two
    // lines make four statements.
    const BillFile bill{.masterTable = "TslOrders",
                        .keyField = "slOrderID",
                        .keyValue = "{0a000000-0000-0000-0000-000000000001}",
                        .masterFields = {"slOrderID", "aspID", "slOrderNo", "dateOrdered", "deposit", "remark"},
                        .masterValues = {"'{0a000000-0000-0000-0000-000000000001}'", "'Zero'", "'SO-001-0001'",
                                         "'2024-05-07'", "12.5", "'它''s'"},
                        .detailTable = "TslOrderDetails",
                        .detailFields = {"productID", "qty", "unitPrice", "discount", "remark"},
                        .lines = {{"'{0d000000-0000-0000-0000-000000000001}'", "10", "100", "100", "'次品'"},
                                  {"NULL", "-2", "0.5", "90", "''"}}};
    Write("bill_file", "SO240507143005.txt", EncodeBillFile(bill));
    BillFile header = bill;
    // Without lines only the header's two statements remain, the smallest bill that the target
    // expects.
    header.lines.clear();
    Write("bill_file", "SO240507143006.txt", EncodeBillFile(header));
}

void PendingSales()
{
    using namespace retail;
    // Serials 1 and 2 keep clear of 9, which the target gives to the sale it adds to the file.
    const RetailSale sale = fuzz::TillSale(1);
    QByteArrayList lines = SaleBlock(sale, 1);
    RetailSale second = fuzz::TillSale(2);
    second.lines.pop_back();
    // NextOrdinal sees only the first block, since its argument is worked out before the lines are
    // appended.
    lines += SaleBlock(second, NextOrdinal(lines));
    Write("pending_sales", "RS20240507.txt", JoinFileLines(lines));
}

void SaleTargets()
{
    // As the targets window writes a plan from its grid: the month and its owner, then a target a line.
    Write("sale_targets", "OT2405.txt",
          ToCodePage(u"2024-05-01,{0a000000-0000-0000-0000-000000000001},1\r\n"
                     "2024-05-1,{0a000000-0000-0000-0000-000000000002},1500\r\n"
                     "2024-05-31,{0a000000-0000-0000-0000-000000000003},2000.50\r\n"));
    // The last day of February in a leap year, with amounts of zero. The target reads every input
    // under one fixed name, so the names here only tell the seeds apart.
    Write("sale_targets", "OT2402.txt",
          ToCodePage(u"2024-02-01,{0a000000-0000-0000-0000-000000000001},0\r\n"
                     "2024-02-29,{0e000000-0000-0000-0000-000000000001},0\r\n"));
}

} // namespace
} // namespace pellora

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Status 2 means a wrong call, as against 1 for a file that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fuzz_seeds <folder>\n");
        return 2;
    }
    pellora::root = QString::fromLocal8Bit(argv[1]);
    // The writers share nothing but root and each fills a folder of its own, so their order is
    // free.
    pellora::Frames();
    pellora::Packets();
    pellora::CacheFiles();
    pellora::Statements();
    pellora::Filters();
    pellora::Formulas();
    pellora::BillFiles();
    pellora::PendingSales();
    pellora::SaleTargets();
    return 0;
}
