#pragma once

// The sample chain is written in stages, each over one subject, in the order of this file: a stage refers only to
// rows of the stages before it, by the names they gave them. A later addition (bills, till sales, targets) is one
// more stage at the end.

#include "server/seed/seeder.h"

namespace pellora::server::seed {

// The chain's history, in days from today. It set itself up over a few weeks and switched the system on in the
// month of `kEnabled`, the last closed one, so that the months since then are open for bills.
/// Codes, organisations, staff and users.
inline constexpr int kSetUpBegins = -230;
/// Suppliers and customers.
inline constexpr int kPartnersEntered = -220;
/// The styles on sale when the system was switched on.
inline constexpr int kStylesEntered = -212;
inline constexpr int kEnabled = -200;
/// The styles of the coming season were added after the start.
inline constexpr int kNewSeason = -40;

/// The first day of the open period, some six months before today.
QDate OpenPeriodBegins(QDate today);

/// The chain's name, which its top organisation, the head office, bears.
inline const QString kChainName = QStringLiteral("衣尚服饰连锁");

// The chain's logins besides the administrator's.
inline const QString kBuyer = QStringLiteral("chenjing");
inline const QString kWarehouseKeeper = QStringLiteral("liwei");
inline const QString kShopManager = QStringLiteral("huangli");
inline const QString kShopClerk = QStringLiteral("zhaomin");
inline const QString kOtherShopClerk = QStringLiteral("wangfang");

/// The codes that the other stages look up: brands, classes, seasons, units, colours, fabrics, heel pieces, shoe
/// trees, reject reasons, stock-in and stock-out types, customer, supplier and VIP types, bank accounts, packages, and
/// the types of other income and expense.
void AddCodeTables(Seeder& seed);
/// The organisation tree under the top organisation, with its warehouses and who may use which.
void AddOrganisations(Seeder& seed);
/// The staff of every organisation.
void AddEmployees(Seeder& seed);
/// The chain's users, one role per job, and the roles' rights.
void AddUsers(Seeder& seed, const QString& password);
/// Sizes and size groups, styles in their colours, and a product for every colour and size of each.
void AddMerchandise(Seeder& seed);
/// Suppliers, wholesale customers and franchise shops, VIP customers and their gifts.
void AddPartners(Seeder& seed);
/// The sale prices of organisations: promotions of the head office, a region and shops, a supply price list.
void AddSalePrices(Seeder& seed);
/// The configuration row: the switches, and the system switched on with the open period behind it.
void AddConfiguration(Seeder& seed);
/// Some months of the chain's business since the system was switched on: the opening count, buying, selling and
/// stocking the shops, entered and audited as the clients do it, and the shops' till sales as their tills send them,
/// with the returns of their goods and the cashiers' floats and hand-ins; the goods that the shops ask for and send
/// back between the chain's organisations; the customers' and suppliers' money, the chain's other income and expense
/// and the transfers between its accounts. The books hold what they made of it. The bills of the last days are still
/// open.
void AddBills(Seeder& seed);
/// The daily sale targets of the present month and the three before: each region's for its shops, and each shop's for
/// its staff, near what they have been selling.
void AddSaleTargets(Seeder& seed);
/// The alerts of the logins that may read them, each kind switched on, and something for each kind to show: a shop
/// that keeps a minimum of a style, and a till sale of a piece that the shop's stock did not show.
void AddAlerts(Seeder& seed);

} // namespace pellora::server::seed
