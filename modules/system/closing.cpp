#include "modules/system/closing.h"

#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLabel>

namespace pellora {
namespace {

/// The programs that open the bills of each code of the closing's list. The cashier's float and hand-in, and every
/// other code, open nothing here.
const QHash<QString, QString> kPrograms{
    {"AA", "I01"}, {"AP", "I02"}, {"AG", "I03"}, {"AO", "I04"}, {"AI", "I05"}, {"AT", "I06"},
    {"IP", "E07"}, {"II", "E03"}, {"IO", "E04"}, {"IT", "E05"}, {"IC", "E06"}, {"PO", "C03"},
    {"PA", "C04"}, {"PR", "C05"}, {"SO", "D05"}, {"SD", "D06"}, {"SR", "D07"}, {"DD", "G04"},
    {"DB", "G05"}, {"DR", "G09"}, {"DE", "G08"}, {"RR", "F03"},
};

} // namespace

QDate TfrmSPacClosingCheckMonthly::FreezeDate(int closedYear, int closedMonth, int closingDay)
{
    const QDate next = QDate(closedYear, closedMonth, 1).addMonths(1);
    const int last = next.daysInMonth();
    return next.addDays((closingDay <= 0 || closingDay > last ? last : closingDay) - 1);
}

TfrmSPacClosingCheckMonthly::TfrmSPacClosingCheckMonthly(QWidget* owner)
    : TfrmClosing({.title = "期末结帐",
                   .blocked = "以下单据未审核，请先审核，然后再进行月结操作！",
                   .questionIcon = QMessageBox::Information,
                   .failed = "月结没有完成：",
                   .done = "月结成功！"},
                  kPrograms, owner)
{
}

QString TfrmSPacClosingCheckMonthly::Question()
{
    const TConfigInfo config = Cache()->GetConfig();
    // The configuration's closing day as stored: the cached closing date has it fitted to the closed month already.
    const DataSet& configuration = *Cache()->DataSets("TssConfiguration");
    const int closingDay = static_cast<int>(
        (configuration.Position() >= 0 ? configuration.Get("ClosingDay") : configuration.At(0).Get("ClosingDay"))
            .Int());
    const QDate frozenBefore = FreezeDate(2000 + config.ClosingYear, config.ClosingMonth, closingDay);
    return QString("确定要冻结[ %BeginDate% ]以前的所有单据？")
        .replace("%BeginDate%", frozenBefore.toString("yyyy-MM-dd"));
}

bool TfrmSPacClosingCheckMonthly::MayClose()
{
    TfrmCache& cache = *Cache();
    if (!cache.GetConfig().negativeStock || cache.WareHouseID().isEmpty())
        return true;
    // A count that cannot be read refuses the closing as well.
    const QString below = cache.GetValue(
        ComposeSql(" Select count(*) From TstInventory Where aspID=%aspID% And wareHouseID=%wareHouseID% And Qty < 0",
                   {{"aspID", cache.AspID()}, {"wareHouseID", cache.WareHouseID()}}));
    if (below == "0")
        return true;
    ShowHintMessage("有负库存的货品，系统不允许月结");
    return false;
}

QString TfrmSPacClosingCheckMonthly::ClosingCall()
{
    const TfrmCache& cache = *Cache();
    return ComposeSql("SPacClosingCheckMonthly %aspID%,%orgID%,%messageNo%",
                      {{"aspID", cache.AspID()}, {"orgID", cache.OrgID()}, {"messageNo", "0000"}});
}

void TfrmSPacClosingCheckMonthly::Closed()
{
    TfrmCache& cache = *Cache();
    // The period is read from the cached configuration, so it must be the server's before anything shows it.
    cache.UpdateCache({}, "TssConfiguration", false);
    cache.UpdateCache({}, "TacClosingMonthly", false);
    const TConfigInfo config = cache.GetConfig();
    auto* status = Data() != nullptr ? Data()->findChild<QLabel*>("pnlStatus") : nullptr;
    if (status == nullptr)
        return;
    const QString text = status->text();
    const int at = text.indexOf("会计期间");
    const QString kept = at >= 0 ? text.left(std::max(0, at - 2)) : text;
    status->setText(
        QString("%1  会计期间[ %2年%3月 ]").arg(kept).arg(2000 + config.ClosingYear).arg(config.ClosingMonth));
}

} // namespace pellora
