// The till's file of pending sales, as the upload and the next checkout read it. Every block is a sale or says why it
// is none; a sale gives statements of the client's dialect; a sale added as the checkout adds one leaves the sales
// before it as they were and reads back as it was written; and a block moved under another ordinal reads the same.

#include "modules/retail/sale/pending_sales.h"
#include "fuzz/dialect.h"
#include "fuzz/samples.h"

namespace pellora::fuzz {
namespace {

using namespace retail;

void CheckStatements(const RetailSale& sale)
{
    const QStringList statements = SaleStatements(sale, "Zero", "管理员");
    Require(statements.size() == 1 + qsizetype(sale.lines.size()), "a sale is its header's statement and its lines'");
    for (const QString& statement : statements)
        RequireDialect(statement, "a sale's statements are of the client's dialect");
}

std::vector<RetailSale> Sales(const std::vector<PendingBlock>& blocks)
{
    std::vector<RetailSale> sales;
    for (const PendingBlock& block : blocks)
        if (block.sale)
            sales.push_back(*block.sale);
    return sales;
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    QByteArray bytes = Bytes(data, size).toByteArray();
    const std::vector<PendingBlock> blocks = ReadPendingSales(bytes);
    for (const PendingBlock& block : blocks) {
        Require(block.sale.has_value() == block.damage.isEmpty(), "a block is a sale or says why it is none");
        if (!block.sale)
            continue;
        CheckStatements(*block.sale);
        const std::vector<PendingBlock> moved = ReadPendingSales(JoinFileLines(Renumbered(block, 7)));
        Require(moved.size() == 1 && moved.front().sale == block.sale,
                "a block under another ordinal is the same sale");
    }

    // The next checkout, as it adds its sale to the day's file.
    const RetailSale sale = TillSale(9);
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += JoinFileLines(SaleBlock(sale, NextOrdinal(SplitFileLines(bytes))));
    std::vector<RetailSale> expected = Sales(blocks);
    expected.push_back(sale);
    Require(Sales(ReadPendingSales(bytes)) == expected, "a sale added to a file leaves the others and reads back");
    return 0;
}
