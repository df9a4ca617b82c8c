#pragma once

// What the files of the bill window share: its texts, and the rule that business bills wait for the system.

#include <QString>

namespace pellora {
class TfrmBill;
class DataSet;
class TqxColumn;
} // namespace pellora

namespace pellora::bill {

inline const QString kNotEnabledInsert = QStringLiteral("系统还未启用，期初数据不完整，不能录入业务单据！");
inline const QString kNotEnabledSave = QStringLiteral("系统还未启用，不允许做业务单据！");
inline const QString kNotOpen = QStringLiteral("资料已审核，不允许修改或删除");
inline const QString kEmptyBill = QStringLiteral("单据内容不能为空！");

/// The stock-take records the opening stock, so it is entered before the system is enabled.
inline const QString kStockTake = QStringLiteral("E06");

/// The status of a bill that may still be edited, deleted and audited.
inline const QString kOpen = QStringLiteral("U");

/// Whether the window may enter business bills yet: the system is enabled, or the window is the stock-take.
bool MayEnterBills(TfrmBill& window);

/// A size column: one of the base's, without a field of its own, titled by size.
bool IsSizeColumn(const TqxColumn& column);
/// Puts the lines in the order of their numbers, which are text to the server: "10" comes after "9".
void InNumberOrder(DataSet& lines);

} // namespace pellora::bill
