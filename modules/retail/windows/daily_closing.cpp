#include "modules/retail/windows/daily_closing.h"

#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

namespace pellora::retail {
namespace {

/// The programs that open the bills that hold a day up: the cashier's float and hand-in, and the retail return.
const QHash<QString, QString> kPrograms{{"RB", "F04"}, {"RT", "F05"}, {"RR", "F03"}};

} // namespace

TfrmSPrtChainsDaily::TfrmSPrtChainsDaily(QWidget* owner)
    : TfrmClosing({.title = "门店日结",
                   .blocked = "以下单据未审核，请先审核，然后再进行日结操作！",
                   .questionIcon = QMessageBox::Question,
                   .failed = "日结没有完成：",
                   .done = "日结成功!"},
                  kPrograms, owner)
{
}

QString TfrmSPrtChainsDaily::ClosingCall()
{
    const TfrmCache& cache = *Cache();
    return ComposeSql(
        "SPrtChainsDaily %userName%,%aspID%,%orgID%,%messageNo%",
        {{"userName", cache.UserID()}, {"aspID", cache.AspID()}, {"orgID", cache.OrgID()}, {"messageNo", "0000"}});
}

QString TfrmSPrtChainsDaily::Question()
{
    return QStringLiteral("是否日结?");
}

} // namespace pellora::retail
