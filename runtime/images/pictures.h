#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace pellora {

// The product's own pictures, drawn as one family and compiled into the runtime package.

/// The background of the splash window, 453 × 240.
QPixmap SplashPicture();
/// The strip at the top of the login window, 402 × 105.
QPixmap LogoPicture();
/// The banner at the top of the main window, at the size asked: drawn to its height, cut or carried on in its last
/// colour to its width.
QPixmap BannerPicture(QSize size);
/// The application's icon ("APP"), at the sizes that title bars, task bars and desktops ask for.
QIcon AppIcon();

} // namespace pellora
