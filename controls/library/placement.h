#pragma once

#include <QRect>

class QWidget;

namespace pellora {

/// Places a pop-up under the control that opened it, right-aligned to it, within the limits of its parent, in the
/// parent's coordinates. It opens above the anchor when there is no room below, and loses height when it has no room
/// there either.
void AdjustPos(QWidget& popup, const QRect& anchor, int rightLimit, int bottomLimit);

} // namespace pellora
