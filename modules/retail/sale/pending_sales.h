#pragma once

// The day's file of pending sales, "RS20240507.txt" in "Cache\Update\": one block a sale, in the order of saving,
// each line ended by CR LF, in the code page.
//
//     1                                                    the sale's ordinal in the file
//     {5A..01},RS-001-20240507-0001,2024-05-07 14:30:05,...  the header: 16 fields
//     {5A..01},{0D..01},199.00,100,199.00,179.00,1,         one line a sale line: 8 fields
//     2
//     ...
//
// Header: slID, slNo, dateSelled, orgID, warehouseID, operator, seller, vipID, remark, qtyTotal, actTotal,
// amountCash, amountBank, amountBill, amountCard, cardID. Line: slID, productID, brandPrice, discount, actPrice,
// unitPrice, qty, remark. Fields are joined by "," with no quoting: a text never holds a comma, which becomes the
// full-width "，", nor a line break, which becomes a blank. Amounts are written to the cent, as the till's grid shows
// them, and read in any form of a number. Only an ordinal line is a bare number.

#include "modules/retail/sale/sale_record.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellora::retail {

/// The name of the day's file: "RS20240507.txt".
QString PendingSalesFileName(QDate day);
/// The day of a file of pending sales, or an invalid date when the name is none ("RS" and a day, ".txt", in any case).
QDate PendingSalesDay(const QString& fileName);

/// A text as the file keeps it: without commas, line breaks or blanks at its ends.
QString FileText(const QString& text);

/// One sale's block of a file.
struct PendingBlock {
    /// As the file holds them, without line ends: the ordinal line first, unless the block is lines that stand before
    /// the file's first ordinal.
    QByteArrayList lines;
    /// The line of the file at which the block begins, from 1.
    qsizetype firstLine = 0;
    /// The sale, when the block is whole.
    std::optional<RetailSale> sale;
    /// Why the block is not a sale; empty when it is.
    QString damage;
};

/// The blocks of a file in their order: a block begins at each ordinal line. A block is damaged when its header lacks
/// or has not 16 fields, a line has not 8, a number is none, or a line's key is not the header's key; or when the
/// header's key is no key, since the server is asked about each sale by it.
std::vector<PendingBlock> ReadPendingSales(QByteArrayView bytes);
/// The file's lines, without line ends.
QByteArrayList SplitFileLines(QByteArrayView bytes);
/// The lines of a file: each ended by CR LF.
QByteArray JoinFileLines(const QByteArrayList& lines);

/// The first whole number from 1 that no line of the file is: the ordinal of the next sale.
int NextOrdinal(const QByteArrayList& lines);
/// The sale's block under the ordinal. Texts are kept as FileText() writes them; prices are never empty.
QByteArrayList SaleBlock(const RetailSale& sale, int ordinal);
/// The same block under another ordinal, its other lines untouched.
QByteArrayList Renumbered(const PendingBlock& block, int ordinal);

/// The statements that store the sale, to be sent as one batch: its header into `TrtSale`, audited and created by the
/// user, then each line into `TrtSaleDetails` with its number from "0001", all by position. Every value is placed
/// once and checked as it is: texts quoted, numbers as numbers, an empty key null.
QStringList SaleStatements(const RetailSale& sale, const QString& aspID, const QString& creator);

} // namespace pellora::retail
