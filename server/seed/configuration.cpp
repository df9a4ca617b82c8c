#include "server/seed/stages.h"

namespace pellora::server::seed {

QDate OpenPeriodBegins(QDate today)
{
    const QDate enabled = today.addDays(kEnabled);
    return QDate(enabled.year(), enabled.month(), 1).addMonths(1);
}

void AddConfiguration(Seeder& seed)
{
    // A small chain that checks credit and stock, fills in its own prices, and lets one person enter and audit a bill.
    seed.Update("TssConfiguration", seed.AspID(),
                {{"ExceedCredit", true},
                 {"ZeroStock", true},
                 {"NoPrice", true},
                 {"OperatorAndChecker", false},
                 {"NegativeStock", true},
                 {"DefaultPrice", true},
                 {"StockLimit", false},
                 {"autoCheck", false},
                 {"sizeExtended", true},
                 {"displayUnit", true},
                 {"displayTaxRate", false},
                 {"displayIngredient", false},
                 {"ClosingDay", 0},
                 {"IsEnabled", true},
                 {"DateEnabled", seed.At(kEnabled, QTime(18, 30))}});

    // The month in which the system was switched on is the last closed one. Moving the period is the server's (the
    // monthly closing does it), so it is not a client's write.
    const QDate closed = OpenPeriodBegins(seed.Today()).addMonths(-1);
    Writer& server = seed.ServerWriter();
    if (!server.Update(server.TableNamed(u"TssConfiguration"), seed.AspID(),
                       {{"ClosingYear", closed.year() - 2000}, {"ClosingMonth", closed.month()}}))
        throw Error("租户 " + seed.AspID() + " 没有系统配置");
}

} // namespace pellora::server::seed
