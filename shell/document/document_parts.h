#pragma once

// What the files of the table window share: the names of a field's controls, its texts and the placing of fields.

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"

#include <QRect>
#include <QString>

namespace pellora {
class TfrmDocument;
class TqxGrid;
} // namespace pellora

namespace pellora::document {

inline const QString kLabel = QStringLiteral("lbl");
inline const QString kEdit = QStringLiteral("edt");
inline const QString kRadio = QStringLiteral("rad");
inline const QString kMemo = QStringLiteral("mem");
inline const QString kImage = QStringLiteral("img");
inline const QString kShowPicture = QStringLiteral("dmg");
inline const QString kEditPicture = QStringLiteral("emg");

inline const QString kPending = QStringLiteral("请先[ 保存 ]或[ 取消 ]上一步操作");
inline const QString kNoRight = QStringLiteral("你没有执行此项操作的权限");
inline const QString kOffline = QStringLiteral("对不起，无法连接服务器，请检查网络！");
inline const QString kFaultySearch = QStringLiteral("查询条件输入有误");

/// What the window leaves free below its last field.
inline constexpr int kBottomMargin = 50;

[[noreturn]] inline void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// Where the field at this place of a description goes when it gives no bounds: down the left column of fields,
/// then down the right one.
QRect FieldCell(int place);

/// Moves the window's rows to the row that the list shows at this row, found by its key.
void StandOnListRow(TfrmDocument& window, const TqxGrid& list, int row);

/// The code after the largest one: "0099" gives "0100", none gives "0001", and one that is no whole number none.
QString NextCode(const QString& largest);

} // namespace pellora::document
