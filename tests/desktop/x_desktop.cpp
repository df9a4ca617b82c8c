#include "tests/desktop/x_desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace pellora::testing {
namespace {

const QStringList kPrograms = {"Xvfb", "xauth",    "openbox", "xdotool",  "xmodmap",
                               "xwd",  "xwininfo", "xprop",   "pdftotext"};

/// Ends a program of the desktop: asked first, then killed.
void End(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    process.reset();
}

/// A display number that no X server of this machine holds.
int FreeDisplay(int after)
{
    for (int number = after + 1;; ++number)
        if (!QFile::exists(QString("/tmp/.X%1-lock").arg(number)) &&
            !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
            return number;
}

QString Hex(XWindow window)
{
    return "0x" + QString::number(window, 16);
}

/// Polls until the test holds, or the limit has passed.
template <typename Test>
bool AwaitTrue(std::chrono::milliseconds limit, Test test)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (test())
            return true;
        if (waited.elapsed() >= limit.count())
            return false;
        QThread::msleep(50);
    }
}

} // namespace

QStringList XDesktop::Missing()
{
    QStringList missing;
    for (const QString& program : kPrograms)
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    return missing;
}

XDesktop::~XDesktop()
{
    Stop();
}

QString XDesktop::Start(QSize screen, int dpi)
{
    if (!m_folder.isValid())
        return "no folder for the desktop's files";
    const QString authority = m_folder.filePath("Xauthority");
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie.data()), cookie.size() / 4);

    // Another server may take a number between the look and the start: the next number is tried then.
    int number = 90;
    for (int attempt = 0; attempt < 10; ++attempt) {
        number = FreeDisplay(number);
        m_display = QString(":%1").arg(number);
        QProcess xauth;
        xauth.start("xauth", {"-f", authority, "add", m_display, "MIT-MAGIC-COOKIE-1", cookie.toHex()});
        if (!xauth.waitForFinished(10'000) || xauth.exitCode() != 0)
            return "xauth did not take the key: " + QString::fromLocal8Bit(xauth.readAllStandardError());

        // The server writes its number to its output once it takes connections. It keeps its resources when the last
        // program leaves it, as between two starts of the program.
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::SeparateChannels);
        m_server->start(
            "Xvfb", {m_display, "-screen", "0", QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-dpi",
                     QString::number(dpi), "-noreset", "-nolisten", "tcp", "-auth", authority, "-displayfd", "1"});
        if (!m_server->waitForStarted(10'000))
            return "Xvfb did not start: " + m_server->errorString();
        const bool ready = AwaitTrue(std::chrono::seconds(20), [&] {
            m_server->waitForReadyRead(50);
            return m_server->canReadLine() || m_server->state() == QProcess::NotRunning;
        });
        if (ready && m_server->state() == QProcess::Running)
            break;
        const QString reason = QString::fromLocal8Bit(m_server->readAllStandardError());
        End(m_server);
        if (attempt == 9)
            return "Xvfb did not serve a display: " + reason;
    }

    // Programs take the desktop's dots per inch from its resources, as a desktop session sets them, and scale by it.
    const bool dotsSet = AwaitTrue(std::chrono::seconds(10), [&] {
        Run("xprop",
            {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", QString("Xft.dpi:\t%1\n").arg(dpi)});
        return Run("xprop", {"-root", "RESOURCE_MANAGER"}).contains("Xft.dpi:\\t" + QByteArray::number(dpi));
    });
    if (!dotsSet)
        return "the desktop's dots per inch could not be set in its resources";

    // The window manager runs its start-up command once it manages the screen.
    const QString managed = m_folder.filePath("managed");
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
    m_windowManager->setStandardOutputFile(m_folder.filePath("openbox.log"));
    m_windowManager->setStandardErrorFile(m_folder.filePath("openbox.log"));
    m_windowManager->start("openbox", {"--sm-disable", "--startup", "touch " + managed});
    if (!m_windowManager->waitForStarted(10'000))
        return "openbox did not start: " + m_windowManager->errorString();
    if (!AwaitTrue(std::chrono::seconds(20), [&] { return QFile::exists(managed); }))
        return "openbox did not manage the screen within 20 s";
    return {};
}

void XDesktop::Stop()
{
    End(m_windowManager);
    End(m_server);
}

QProcessEnvironment XDesktop::Environment(QProcessEnvironment base) const
{
    base.insert("DISPLAY", m_display);
    base.insert("XAUTHORITY", m_folder.filePath("Xauthority"));
    return base;
}

QByteArray XDesktop::Run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit) const
{
    QProcess process;
    process.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
    process.start(program, arguments);
    if (!process.waitForStarted(10'000))
        return {};
    if (!process.waitForFinished(int(limit.count()))) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? process.readAllStandardOutput()
                                                                                   : QByteArray();
}

XWindow XDesktop::AwaitWindow(const QString& titlePattern, std::chrono::milliseconds limit) const
{
    XWindow found = 0;
    AwaitTrue(limit, [&] {
        const QList<QByteArray> windows =
            Run("xdotool", {"search", "--onlyvisible", "--name", titlePattern}).split('\n');
        for (const QByteArray& window : windows)
            if (!window.trimmed().isEmpty())
                found = window.trimmed().toULongLong();
        return found != 0;
    });
    return found;
}

bool XDesktop::AwaitGone(const QString& titlePattern, std::chrono::milliseconds limit) const
{
    return AwaitTrue(limit, [&] {
        return Run("xdotool", {"search", "--onlyvisible", "--name", titlePattern}).trimmed().isEmpty();
    });
}

XWindow XDesktop::ActiveWindow() const
{
    return Run("xdotool", {"getactivewindow"}).trimmed().toULongLong();
}

bool XDesktop::AwaitActive(XWindow window, std::chrono::milliseconds limit) const
{
    return AwaitTrue(limit, [&] { return ActiveWindow() == window; });
}

QString XDesktop::Title(XWindow window) const
{
    return QString::fromUtf8(Run("xdotool", {"getwindowname", QString::number(window)})).trimmed();
}

QRect XDesktop::Geometry(XWindow window) const
{
    const QString info = QString::fromUtf8(Run("xwininfo", {"-id", Hex(window)}));
    const auto number = [&](const QString& label) {
        const QRegularExpressionMatch match = QRegularExpression(label + R"(:\s*(-?\d+))").match(info);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

void XDesktop::MapLetters(const QString& text)
{
    if (m_freeKeys.isEmpty() && m_mappedLetters.isEmpty())
        for (const QString& line : QString::fromUtf8(Run("xmodmap", {"-pke"})).split('\n'))
            if (const QRegularExpressionMatch free = QRegularExpression(R"(^keycode\s+(\d+)\s*=\s*$)").match(line);
                free.hasMatch())
                m_freeKeys << free.captured(1).toInt();
    QStringList mappings;
    for (const QChar letter : text) {
        const bool mapped =
            std::ranges::any_of(m_mappedLetters, [&](const auto& each) { return each.first == letter; });
        if (letter.unicode() < 0x80 || mapped)
            continue;
        // Without a free key, the letter longest mapped and not in this text gives up its key.
        int key = -1;
        if (!m_freeKeys.isEmpty()) {
            key = m_freeKeys.takeFirst();
        } else {
            for (qsizetype i = 0; i < m_mappedLetters.size() && key < 0; ++i)
                if (!text.contains(m_mappedLetters[i].first))
                    key = m_mappedLetters.takeAt(i).second;
        }
        if (key < 0)
            break;
        m_mappedLetters.append({letter, key});
        const QString keysym = QString("U%1").arg(letter.unicode(), 4, 16, QChar('0'));
        mappings << "-e" << QString("keycode %1 = %2 %2").arg(key).arg(keysym);
    }
    if (!mappings.isEmpty())
        Run("xmodmap", mappings);
}

void XDesktop::Type(const QString& text)
{
    // Letters outside the keyboard's map would be put on a key one at a time as they are typed, and every change of
    // the map reaches each program of the desktop: on a busy machine the letters then come further apart than a menu
    // takes them as one name.
    MapLetters(text);
    Run("xdotool", {"type", "--delay", "40", "--", text}, std::chrono::seconds(30));
}

void XDesktop::Key(const QStringList& keys) const
{
    for (const QString& key : keys)
        Run("xdotool", {"key", "--delay", "60", key});
}

void XDesktop::Click(XWindow window, QPoint at) const
{
    const QPoint point = Geometry(window).topLeft() + at;
    Run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
    Run("xdotool", {"click", "1"});
}

QImage XDesktop::Picture() const
{
    QImage screen = ReadWindowDump(Run("xwd", {"-root", "-silent"}));
    if (screen.isNull())
        return {};
    // The screen's own copy shows a window mapped after the first one as black, while the window holds what it drew:
    // each window the window manager manages is laid over the screen, the lowest first.
    const QString stacking = QString::fromUtf8(Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
    QPainter painter(&screen);
    for (const QRegularExpressionMatch& match : QRegularExpression("0x[0-9a-f]+").globalMatch(stacking)) {
        const XWindow window = match.captured().toULongLong(nullptr, 16);
        const QString info = QString::fromUtf8(Run("xwininfo", {"-id", Hex(window)}));
        if (!info.contains("IsViewable"))
            continue;
        const QImage drawn = ReadWindowDump(Run("xwd", {"-id", Hex(window), "-silent"}));
        if (!drawn.isNull())
            painter.drawImage(Geometry(window).topLeft(), drawn);
    }
    return screen;
}

bool XDesktop::Shot(const QString& path) const
{
    const QImage picture = Picture();
    return !picture.isNull() && QDir().mkpath(QFileInfo(path).path()) && picture.save(path, "PNG");
}

QImage ReadWindowDump(const QByteArray& dump)
{
    // The header is 25 big-endian 32-bit words, the window's name after it, then the colour map, then the pixels.
    constexpr qsizetype kWords = 25;
    if (dump.size() < kWords * 4)
        return {};
    const auto word = [&](qsizetype i) { return qFromBigEndian<quint32>(dump.constData() + i * 4); };
    const quint32 headerSize = word(0);
    const int width = int(word(4));
    const int height = int(word(5));
    const bool mostSignificantFirst = word(7) != 0;
    const int bitsPerPixel = int(word(11));
    const qsizetype bytesPerLine = word(12);
    const quint32 colours = word(19);
    constexpr int kColourEntry = 12;
    const qsizetype pixels = qsizetype(headerSize) + qsizetype(colours) * kColourEntry;
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width <= 0 || height <= 0 ||
        pixels + bytesPerLine * height > dump.size())
        return {};
    const qsizetype bytes = bitsPerPixel / 8;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const uchar*>(dump.constData() + pixels + bytesPerLine * y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = line + x * bytes;
            // Blue, green, red from the least significant byte; the other way round when the server wrote it so.
            out[x] = mostSignificantFirst ? qRgb(pixel[bytes - 3], pixel[bytes - 2], pixel[bytes - 1])
                                          : qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
    return image;
}

} // namespace pellora::testing
