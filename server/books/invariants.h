#pragma once

#include "server/store/database.h"

#include <QStringList>

namespace pellora::server::books {

/// What always holds in the books, recomputed from the bills and journals: a stock row's quantity and value are the
/// sums of its journal entries; every line of an audited bill that moves stock has its entries, and an open bill has
/// none; a carried quantity is the sum of the audited lines that draw on it, and never exceeds a positive quantity;
/// what is outstanding on a bill, and a partner's, a cashier's and an account's balance, are what the journals say;
/// what a bill of money left in the journals is what its money and lines say; and a VIP customer's marks are what the
/// till sales and retail returns gave and took, less what was redeemed. Each broken rule names its row, one line each;
/// empty when all is well.
QStringList CheckBooks(Database& database);

} // namespace pellora::server::books
