/*
 * Turns till sales into the lines of a daily text file, reads them back, and composes the SQL
 * statements that insert them into the sale tables. In the file a sale is a block: a line with its
 * ordinal, a header line and one line per item, with commas between the fields. SaleBlock() writes
 * a block under a number that NextOrdinal() can supply. ReadPendingSales() cuts the bytes into
 * blocks at the ordinals and has BlockReader turn each into a sale or a message about its damage.
 * The code works on bytes and texts alone; opening files and running statements is left to the
 * callers.
 */
#include "modules/retail/sale/pending_sales.h"

#include "platform/text/code_page.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace pellora::retail {
namespace {

// PendingSalesDay() spells the prefix and the extension out again in its pattern, so a change here
// has to be made there too.
constexpr const char* kPrefix = "RS";
constexpr const char* kDay = "yyyyMMdd";
constexpr const char* kExtension = ".txt";
// Both counts have to agree with the enums, the name tables and the lists in SaleBlock(). A name
// too many would not compile, but one too few would leave a null pointer at the end of its table.
constexpr qsizetype kHeaderFields = 16;
constexpr qsizetype kLineFields = 8;

/// Where each field stands in the header.
struct HeaderAt {
    // The enum has no name of its own, so its values index a field list without a cast, while the
    // struct keeps its SlID and Remark apart from those of LineAt. The order is the file's order
    // and must match the header that SaleBlock() writes.
    enum : int {
        SlID,
        SlNo,
        DateSelled,
        OrgID,
        WarehouseID,
        Operator,
        Seller,
        VipID,
        Remark,
        QtyTotal,
        ActTotal,
        AmountCash,
        AmountBank,
        AmountBill,
        AmountCard,
        CardID,
    };
};

/// Where each field stands in a sale line.
struct LineAt {
    // The order of the cells in SaleBlock(), which is not the order of the columns in the insert
    // statement: there qty comes before the prices and discount after them.
    enum : int { SlID, ProductID, BrandPrice, Discount, ActPrice, UnitPrice, Qty, Remark };
};

// Indexed by HeaderAt, as kLineNames is by LineAt; the messages about unreadable numbers name the
// field from here.
const char* const kHeaderNames[kHeaderFields] = {
    "slID",   "slNo",     "dateSelled", "orgID",      "warehouseID", "operator",   "seller",     "vipID",
    "remark", "qtyTotal", "actTotal",   "amountCash", "amountBank",  "amountBill", "amountCard", "cardID"};
const char* const kLineNames[kLineFields] = {"slID",     "productID", "brandPrice", "discount",
                                             "actPrice", "unitPrice", "qty",        "remark"};

// Tells the line that starts a block from all others. A header or an item line holds commas and so
// never passes, and neither does an empty line or a number with a blank or a sign.
bool IsOrdinal(QByteArrayView line)
{
    return !line.isEmpty() && std::ranges::all_of(line, [](char c) { return c >= '0' && c <= '9'; });
}

/// An amount as the till's grid shows it, to the cent: "199.90". One finer than a cent, which the till never makes,
/// keeps all of its digits. A discount is no amount: it stays as the grid shows it, "90".
QString Amount(Money amount)
{
    return amount.Rounded(2) == amount ? amount.Fixed(2) : amount.Text();
}

/// A text of the file that is no field may still be told in a message: cut short, it stays readable.
QString Shown(const QString& text)
{
    constexpr qsizetype kShown = 40;
    return text.size() > kShown ? text.first(kShown) + "..." : text;
}

/// Reads the block's header and lines into a sale, or tells why it cannot.
class BlockReader {
public:
    // Keeps a reference only, so the block has to outlive the reader.
    explicit BlockReader(const PendingBlock& block) : m_block(block) {}

    // Stops at the first line that does not fit and gives no sale at all then, so a caller never
    // gets half of one. The reason is in Damage() afterwards.
    std::optional<RetailSale> Read()
    {
        const qsizetype header = m_block.lines.size() > 1 ? 1 : -1;
        if (header < 0)
            return Fail("销售单只有序号，没有表头");
        const QStringList fields = Fields(header);
        // The count is checked before any field is taken by its place, since the HeaderAt indexes
        // are valid only for a full header.
        if (fields.size() != kHeaderFields)
            return Fail(QString("第 %1 行的表头有 %2 个字段，应有 %3 个")
                            .arg(LineNo(header))
                            .arg(fields.size())
                            .arg(kHeaderFields));
        RetailSale sale;
        sale.slID = fields[HeaderAt::SlID];
        // QUuid gives a null value for text that is no GUID, and the all-zero GUID is null as
        // well, so both are refused.
        if (QUuid::fromString(sale.slID).isNull())
            return Fail(QString("第 %1 行的销售单关键字“%2”无效").arg(LineNo(header)).arg(Shown(sale.slID)));
        // The texts are taken over as they stand; dateSelled is not parsed as a date here.
        sale.slNo = fields[HeaderAt::SlNo];
        sale.dateSelled = fields[HeaderAt::DateSelled];
        sale.orgID = fields[HeaderAt::OrgID];
        sale.warehouseID = fields[HeaderAt::WarehouseID];
        sale.operatorID = fields[HeaderAt::Operator];
        sale.seller = fields[HeaderAt::Seller];
        sale.vipID = fields[HeaderAt::VipID];
        sale.remark = fields[HeaderAt::Remark];
        sale.cardID = fields[HeaderAt::CardID];
        // All six numbers are read before any is tested. If several are bad, the message is about
        // the last of them, as each failure replaces the text of the one before.
        const std::optional<int> qtyTotal = WholeAt(header, fields, HeaderAt::QtyTotal, kHeaderNames);
        const std::optional<Money> actTotal = AmountAt(header, fields, HeaderAt::ActTotal, kHeaderNames);
        const std::optional<Money> cash = AmountAt(header, fields, HeaderAt::AmountCash, kHeaderNames);
        const std::optional<Money> bank = AmountAt(header, fields, HeaderAt::AmountBank, kHeaderNames);
        const std::optional<Money> bill = AmountAt(header, fields, HeaderAt::AmountBill, kHeaderNames);
        const std::optional<Money> card = AmountAt(header, fields, HeaderAt::AmountCard, kHeaderNames);
        if (!qtyTotal || !actTotal || !cash || !bank || !bill || !card)
            return std::nullopt;
        sale.qtyTotal = *qtyTotal;
        sale.actTotal = *actTotal;
        sale.amountCash = *cash;
        sale.amountBank = *bank;
        sale.amountBill = *bill;
        sale.amountCard = *card;

        // A block that ends after its header gives a sale without lines. An empty line inside a
        // block counts as one field and damages the block.
        for (qsizetype at = header + 1; at < m_block.lines.size(); ++at) {
            const QStringList cells = Fields(at);
            if (cells.size() != kLineFields)
                return Fail(
                    QString("第 %1 行有 %2 个字段，应有 %3 个").arg(LineNo(at)).arg(cells.size()).arg(kLineFields));
            // Each item repeats the key of its sale. If the ordinal between two sales is lost, the
            // second header already fails by its 16 fields, and a stray item fails here. The texts
            // are compared exactly, so case matters.
            if (cells[LineAt::SlID] != sale.slID)
                return Fail(QString("第 %1 行属于另一笔销售“%2”").arg(LineNo(at)).arg(Shown(cells[LineAt::SlID])));
            RetailSaleLine& line = sale.lines.emplace_back();
            line.productID = cells[LineAt::ProductID];
            line.remark = cells[LineAt::Remark];
            const std::optional<Money> brandPrice = AmountAt(at, cells, LineAt::BrandPrice, kLineNames);
            const std::optional<Money> discount = AmountAt(at, cells, LineAt::Discount, kLineNames);
            const std::optional<Money> actPrice = AmountAt(at, cells, LineAt::ActPrice, kLineNames);
            const std::optional<Money> unitPrice = AmountAt(at, cells, LineAt::UnitPrice, kLineNames);
            const std::optional<int> qty = WholeAt(at, cells, LineAt::Qty, kLineNames);
            if (!brandPrice || !discount || !actPrice || !unitPrice || !qty)
                return std::nullopt;
            line.brandPrice = *brandPrice;
            line.discount = *discount;
            line.actPrice = *actPrice;
            line.unitPrice = *unitPrice;
            line.qty = *qty;
        }
        return sale;
    }

    // Empty as long as nothing failed, since Fail() alone sets it.
    const QString& Damage() const { return m_damage; }

private:
    // Returning nullopt_t lets the same call end functions that return an optional sale, amount or
    // whole number.
    std::nullopt_t Fail(const QString& why)
    {
        m_damage = why;
        return std::nullopt;
    }

    qsizetype LineNo(qsizetype index) const { return m_block.firstLine + index; }

    QStringList Fields(qsizetype index) const
    {
        // The split keeps empty fields, so a sale without a VIP customer or a card still has its
        // full count.
        QStringList fields = FromCodePage(m_block.lines[index]).split(u',');
        for (QString& field : fields)
            field = field.trimmed();
        return fields;
    }

    std::optional<Money> AmountAt(qsizetype index, const QStringList& fields, int field, const char* const names[])
    {
        if (const std::optional<Money> amount = Money::Parse(fields[field]))
            return amount;
        // The last arg() call fills in both texts at once, so a "%1" that happens to stand in the
        // file's text is not taken for a placeholder.
        return Fail(QString("第 %1 行的[ %2 ]“%3”不是数字").arg(LineNo(index)).arg(names[field], Shown(fields[field])));
    }

    std::optional<int> WholeAt(qsizetype index, const QStringList& fields, int field, const char* const names[])
    {
        // The number is read as an amount first and must have no fraction: "3" and "3.00" both
        // give 3, while "2.5" is refused. The range is tested before the cast, which would
        // otherwise change a value too large for an int. Negative numbers pass.
        const std::optional<Money> amount = Money::Parse(fields[field]);
        if (amount && amount->Units() % Money::kScale == 0 && amount->Whole() >= std::numeric_limits<int>::min() &&
            amount->Whole() <= std::numeric_limits<int>::max())
            return int(amount->Whole());
        return Fail(QString("第 %1 行的[ %2 ]“%3”不是整数").arg(LineNo(index)).arg(names[field], Shown(fields[field])));
    }

    const PendingBlock& m_block;
    QString m_damage;
};

SqlText TextValue(const QString& text)
{
    return SqlText(Value(text));
}

/// A key that the sale may leave empty: null then.
SqlText KeyOrNull(const QString& key)
{
    return key.isEmpty() ? SqlText(Value()) : TextValue(key);
}

SqlText NumberOf(Money amount)
{
    return SqlText::Number(amount.Text());
}

SqlText NumberOf(int whole)
{
    return SqlText::Number(QString::number(whole));
}

} // namespace

QString PendingSalesFileName(QDate day)
{
    // 5 March 2024 gives "RS20240305.txt". An invalid day gives "RS.txt", which PendingSalesDay()
    // does not accept.
    return kPrefix + day.toString(kDay) + kExtension;
}

QDate PendingSalesDay(const QString& fileName)
{
    // The anchors demand the whole name, so a path in front or a further ending does not match.
    // Eight digits that are no date, as in "RS20240230.txt", match but still give an invalid
    // QDate.
    static const QRegularExpression kName(R"(\ARS(\d{8})\.txt\z)", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kName.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), kDay) : QDate();
}

QString FileText(const QString& text)
{
    // The pair goes first, so that a Windows line end becomes one blank and not two. A line break
    // left in a field would split the sale's line in the file.
    QString kept = text;
    kept.replace(QLatin1String("\r\n"), QLatin1String(" "));
    kept.replace(u'\r', u' ');
    kept.replace(u'\n', u' ');
    // The full-width comma reads the same to the shop, and is no separator of the file.
    kept.replace(u',', u'，');
    return kept.trimmed();
}

QByteArrayList SplitFileLines(QByteArrayView bytes)
{
    // No byte of a multi-byte character of the code page is a line feed, so the bytes split where the text does.
    QByteArrayList lines = bytes.toByteArray().split('\n');
    // The line feed at the end of the file leaves an empty last piece, which is no line. Only that
    // one is dropped: blank lines before it stay, so line numbers in messages remain right. An
    // empty file gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        // Lines ended by a line feed alone are read just like those with a carriage return before
        // it.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

QByteArray JoinFileLines(const QByteArrayList& lines)
{
    // The last line gets its line end too, so that another block can be put straight behind these
    // bytes.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

std::vector<PendingBlock> ReadPendingSales(QByteArrayView bytes)
{
    const QByteArrayList lines = SplitFileLines(bytes);
    std::vector<PendingBlock> blocks;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (blocks.empty() || IsOrdinal(lines[at]))
            blocks.push_back({.firstLine = at + 1});
        blocks.back().lines << lines[at];
    }
    for (PendingBlock& block : blocks) {
        // Only the first block can lack an ordinal, since each later one was opened by one. Its
        // lines are kept, but are not read as a sale.
        if (!IsOrdinal(block.lines.first())) {
            block.damage = QString("第 %1 至 %2 行不属于任何一笔销售")
                               .arg(block.firstLine)
                               .arg(block.firstLine + block.lines.size() - 1);
            continue;
        }
        BlockReader reader(block);
        block.sale = reader.Read();
        block.damage = reader.Damage();
    }
    return blocks;
}

int NextOrdinal(const QByteArrayList& lines)
{
    // Finds the smallest free number, wherever the ordinals stand: 1, 2 and 4 give 3, and a file
    // without any gives 1. The bytes are compared, so "01" does not take the place of 1.
    QSet<QByteArray> taken;
    for (const QByteArray& line : lines)
        if (IsOrdinal(line))
            taken.insert(line);
    int ordinal = 1;
    while (taken.contains(QByteArray::number(ordinal)))
        ++ordinal;
    return ordinal;
}

QByteArrayList SaleBlock(const RetailSale& sale, int ordinal)
{
    // The key is cleaned once and then written to the header and every item alike, because
    // BlockReader refuses an item whose key differs from the header's.
    const QString key = FileText(sale.slID);
    const QStringList header{key,
                             FileText(sale.slNo),
                             FileText(sale.dateSelled),
                             FileText(sale.orgID),
                             FileText(sale.warehouseID),
                             FileText(sale.operatorID),
                             FileText(sale.seller),
                             FileText(sale.vipID),
                             FileText(sale.remark),
                             QString::number(sale.qtyTotal),
                             Amount(sale.actTotal),
                             Amount(sale.amountCash),
                             Amount(sale.amountBank),
                             Amount(sale.amountBill),
                             Amount(sale.amountCard),
                             FileText(sale.cardID)};
    QByteArrayList block{QByteArray::number(ordinal), ToCodePage(header.join(u','))};
    for (const RetailSaleLine& line : sale.lines) {
        const QStringList cells{key,
                                FileText(line.productID),
                                Amount(line.brandPrice),
                                line.discount.Text(),
                                Amount(line.actPrice),
                                Amount(line.unitPrice),
                                QString::number(line.qty),
                                FileText(line.remark)};
        block << ToCodePage(cells.join(u','));
    }
    return block;
}

QByteArrayList Renumbered(const PendingBlock& block, int ordinal)
{
    // Works on a copy of the raw lines, so a damaged block can be carried over as well. Lines that
    // had no ordinal get one in front; if they begin with a sound header, they can be read as a
    // sale the next time.
    QByteArrayList lines = block.lines;
    if (!lines.isEmpty() && IsOrdinal(lines.first()))
        lines.first() = QByteArray::number(ordinal);
    else
        lines.prepend(QByteArray::number(ordinal));
    return lines;
}

// Gives the header's statement first and then one for each item. The inserts name no columns, so
// the values have to stand in the order of the table's columns, and a changed table needs a
// changed statement.
QStringList SaleStatements(const RetailSale& sale, const QString& aspID, const QString& creator)
{
    const SqlText zero = SqlText::Number("0");
    const SqlText key = TextValue(sale.slID);
    // Stands where the sale has no partition or unit to give, in place of a null.
    const SqlText none = TextValue(kNoneGuid);
    // The columns set to zero are figures that the file does not hold, such as total and
    // amountRecieve. The creation time is the server's clock through GetDate(), while dateSelled
    // comes from the sale.
    QStringList statements{ComposeSql(
        "Insert Into TrtSale Values (%slID%,%aspID%,%slNo%,%vipID%,%seller%,%dateSelled%,%operator%,%checker%,"
        "%orgID%,%warehouseID%,%partitionID%,%qtyTotal%,%total%,%discount%,%vipDiscount%,%actTotal%,"
        "%amountRecieve%,%amountReturn%,%amountDeducted%,%amountVipDeducted%,%amountCash%,%amountBank%,"
        "%amountBill%,%amountCard%,%cardID%,%remark%,%creator%,GetDate(),%status%)",
        {{"slID", key},
         {"aspID", TextValue(aspID)},
         {"slNo", TextValue(sale.slNo)},
         {"vipID", KeyOrNull(sale.vipID)},
         {"seller", KeyOrNull(sale.seller)},
         {"dateSelled", TextValue(sale.dateSelled)},
         {"operator", TextValue(sale.operatorID)},
         // The cashier audits his own sale.
         {"checker", TextValue(sale.operatorID)},
         {"orgID", TextValue(sale.orgID)},
         {"warehouseID", KeyOrNull(sale.warehouseID)},
         {"partitionID", none},
         {"qtyTotal", NumberOf(sale.qtyTotal)},
         {"total", zero},
         {"discount", zero},
         {"vipDiscount", zero},
         {"actTotal", NumberOf(sale.actTotal)},
         {"amountRecieve", zero},
         {"amountReturn", zero},
         {"amountDeducted", zero},
         {"amountVipDeducted", zero},
         {"amountCash", NumberOf(sale.amountCash)},
         {"amountBank", NumberOf(sale.amountBank)},
         {"amountBill", NumberOf(sale.amountBill)},
         {"amountCard", NumberOf(sale.amountCard)},
         {"cardID", KeyOrNull(sale.cardID)},
         {"remark", TextValue(sale.remark)},
         {"creator", TextValue(creator)},
         {"status", TextValue("C")}})};
    // Items are numbered from 1 in the order of the sale and padded to four digits: the first is
    // "0001", the twelfth "0012". As texts they thus sort in that order up to "9999".
    int itemNo = 0;
    for (const RetailSaleLine& line : sale.lines) {
        statements << ComposeSql(
            "Insert Into TrtSaleDetails Values (%slID%,%itemNo%,%productID%,%unitID%,%qty%,%qtyRejected%,"
            "%costPrice%,%brandPrice%,%unitPrice%,%actPrice%,%discount%,%remark%,%status%)",
            {{"slID", key},
             {"itemNo", TextValue(QString("%1").arg(++itemNo, 4, 10, QLatin1Char('0')))},
             {"productID", TextValue(line.productID)},
             {"unitID", none},
             {"qty", NumberOf(line.qty)},
             {"qtyRejected", zero},
             {"costPrice", zero},
             {"brandPrice", NumberOf(line.brandPrice)},
             {"unitPrice", NumberOf(line.unitPrice)},
             {"actPrice", NumberOf(line.actPrice)},
             {"discount", NumberOf(line.discount)},
             {"remark", TextValue(line.remark)},
             {"status", TextValue("N")}});
    }
    return statements;
}

} // namespace pellora::retail
