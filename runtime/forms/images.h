#pragma once

#include <QIcon>
#include <QList>

namespace pellora {

/// The glyphs of windows and of their created editors, by number: 0 lookup, 1 date, 5 value list, 8 online,
/// 9 offline, 11 the other lookup, 15 show picture, 16 edit picture. Another number gives an empty icon.
QIcon WindowImage(int index);

/// The 16 × 16 images that trees and menus share, by number: 1 a form, 4 a report, 20 a module.
const QList<QIcon>& SharedImages();

} // namespace pellora
