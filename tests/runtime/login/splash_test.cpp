// The splash window's message line and the product's pictures, drawn offscreen and saved beside the build's other
// screens.

#include "runtime/images/pictures.h"
#include "runtime/login/splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace pellora {
namespace {

/// Where the pictures of windows go, to be looked at: "screens" in the build folder.
QString Screens()
{
    QString folder = QCoreApplication::applicationDirPath() + "/../screens/login/";
    QDir().mkpath(folder);
    return folder;
}

bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 160 && qRed(pixel) < 110 && qGreen(pixel) < 110;
}

/// Counts the paint events of a widget, and the text it showed at the last one.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QLabel& label) : m_label(label) { label.installEventFilter(this); }
    int count = 0;
    QString painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_label && event->type() == QEvent::Paint) {
            ++count;
            painted = m_label.text();
        }
        return false;
    }

private:
    QLabel& m_label;
};

/// The columns of the picture in which the rows hold a pixel of the message line's blue.
QList<int> BlueColumns(const QImage& image, const QRect& rows)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            if (IsBlue(image.pixel(x, y))) {
                columns << x;
                break;
            }
    return columns;
}

TEST(Splash, DrawsEachMessageAtOnceAndCutsALongOneAtTheLine)
{
    TfrmSplash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(splash.size(), QSize(453, 240));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.lblMsg().text(), "欢迎使用Morvane软件");
    EXPECT_EQ(splash.lblMsg().geometry(), QRect(50, 155, 400, 13));
    EXPECT_EQ(splash.lblMsg().font().pixelSize(), 13);
    EXPECT_FALSE(splash.imgBK().pixmap().isNull());
    splash.grab().save(Screens() + "splash.png");

    // A message is painted before the caller gives the event loop a chance, that is before SetMsg() returns.
    QApplication::processEvents();
    PaintCounter paints(splash.lblMsg());
    splash.SetMsg("正在与服务器进行第[ 1 ]次连接");
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(paints.painted, "正在与服务器进行第[ 1 ]次连接");
    EXPECT_EQ(splash.Msg(), "正在与服务器进行第[ 1 ]次连接");
    const QImage shown = splash.grab().toImage();
    const QList<int> columns = BlueColumns(shown, {50, 155, 400, 13});
    ASSERT_FALSE(columns.isEmpty()) << "the message is drawn in blue";
    EXPECT_GE(columns.first(), 50);

    const QString longMessage = QString("正在更新本地缓存数据，已完成[ 100% ]").repeated(4);
    splash.SetMsg(longMessage);
    EXPECT_EQ(splash.lblMsg().geometry(), QRect(50, 155, 400, 13)) << "the line keeps its size";
    EXPECT_EQ(splash.size(), QSize(453, 240));
    const QImage cut = splash.grab().toImage();
    const QList<int> cutColumns = BlueColumns(cut, {50, 155, 400, 13});
    ASSERT_FALSE(cutColumns.isEmpty());
    EXPECT_LT(cutColumns.last(), 450) << "nothing is drawn beyond the line's right edge";
    EXPECT_GT(cutColumns.last(), 400) << "the line is filled to its end";
    cut.save(Screens() + "splash_long_message.png");
}

TEST(Pictures, AreDrawnAtTheirSizes)
{
    const QPixmap splash = SplashPicture();
    EXPECT_EQ(splash.size(), QSize(453, 240));
    const QPixmap logo = LogoPicture();
    EXPECT_EQ(logo.size(), QSize(402, 105));
    const QIcon icon = AppIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));

    // The banner keeps its drawing's shape at any width, and goes on in its last colour on a wide screen.
    const QPixmap narrow = BannerPicture({1024, 72});
    const QPixmap wide = BannerPicture({2560, 72});
    EXPECT_EQ(narrow.size(), QSize(1024, 72));
    EXPECT_EQ(wide.size(), QSize(2560, 72));
    const QImage narrowImage = narrow.toImage();
    const QImage wideImage = wide.toImage();
    for (const QPoint at : {QPoint(30, 36), QPoint(120, 30), QPoint(600, 20)})
        EXPECT_EQ(narrowImage.pixel(at), wideImage.pixel(at)) << at.x();
    EXPECT_EQ(wideImage.pixelColor(2500, 20), wideImage.pixelColor(1930, 20));
    EXPECT_TRUE(BannerPicture({}).isNull());

    for (const auto& [name, picture] : {std::pair{"splash_picture", splash}, std::pair{"logo", logo},
                                        std::pair{"banner", wide}, std::pair{"icon", icon.pixmap(256, 256)}})
        EXPECT_TRUE(picture.save(Screens() + name + ".png")) << name;
    QImage icons(16 + 32 + 48 + 64 + 50, 64, QImage::Format_ARGB32);
    icons.fill(Qt::white);
    QPainter painter(&icons);
    int left = 0;
    for (const int side : {16, 32, 48, 64}) {
        painter.drawPixmap(left, 0, icon.pixmap(side, side));
        left += side + 10;
    }
    painter.end();
    icons.save(Screens() + "icon_sizes.png");
}

} // namespace
} // namespace pellora
