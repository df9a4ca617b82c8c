#include "runtime/login/splash.h"

#include "runtime/images/pictures.h"

#include <QLabel>

namespace pellora {
namespace {

constexpr QSize kSize{453, 240};
constexpr QRect kMessageLine{50, 155, 400, 13};

} // namespace

TfrmSplash::TfrmSplash(QWidget* owner)
    : TfrmBasic(owner), m_message("欢迎使用Morvane软件"), m_background(new QLabel(this)),
      m_messageLine(new QLabel(m_message, this))
{
    setObjectName("frmSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(kSize);
    // It shows progress; the window that the user types into keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_background->setObjectName("imgBK");
    m_background->setGeometry(rect());
    m_background->setScaledContents(true);
    m_background->setPixmap(SplashPicture());

    // A fixed label without word wrap draws only what fits: a longer text is cut at its right edge.
    m_messageLine->setObjectName("lblMsg");
    m_messageLine->setGeometry(kMessageLine);
    m_messageLine->setFixedSize(kMessageLine.size());
    m_messageLine->setAttribute(Qt::WA_TranslucentBackground);
    m_messageLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = m_messageLine->font();
    font.setPixelSize(13);
    m_messageLine->setFont(font);
    QPalette colours = m_messageLine->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    m_messageLine->setPalette(colours);
}

void TfrmSplash::SetMsg(const QString& message)
{
    m_message = message;
    m_messageLine->setText(message);
    // The caller does not return to the event loop until its work is done: paint now, and only paint.
    if (isVisible())
        repaint();
}

} // namespace pellora
