#include "runtime/images/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace pellora {
namespace {

/// The banner goes on in this colour to the right of its drawing.
const QColor kBannerEnd{0x4E, 0x87, 0x7F};
/// The light edge under the banner, across the whole width.
const QColor kBannerEdge{0xC1, 0xDB, 0xD2, 0x80};

QPixmap Render(const QString& name, QSize size)
{
    QSvgRenderer drawing(":/pictures/" + name);
    QPixmap picture(size.isValid() ? size : drawing.defaultSize());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawing.render(&painter, QRectF(QPointF(0, 0), picture.size()));
    return picture;
}

} // namespace

QPixmap SplashPicture()
{
    return Render("splash.svg", {});
}

QPixmap LogoPicture()
{
    return Render("logo.svg", {});
}

QPixmap BannerPicture(QSize size)
{
    QSvgRenderer drawing(QStringLiteral(":/pictures/banner.svg"));
    const QSize drawn = drawing.defaultSize();
    if (size.isEmpty() || drawn.isEmpty())
        return {};
    QPixmap banner(size);
    banner.fill(kBannerEnd);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaled to the height only, so that the name keeps its shape on any screen.
    const qreal scale = qreal(size.height()) / drawn.height();
    drawing.render(&painter, QRectF(0, 0, drawn.width() * scale, size.height()));
    painter.fillRect(QRect(0, size.height() - 2, size.width(), 2), kBannerEdge);
    return banner;
}

QIcon AppIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Render("app.svg", {side, side}));
    return icon;
}

} // namespace pellora
