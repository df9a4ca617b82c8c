// The views a page records and the page that shows them.
#include "shell/print/print_engine.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pellora {

namespace {

/// The lines of a memo: split at each carriage return, the rest after it trimmed of blanks and the line feed.
QStringList MemoLines(const QString& text)
{
    QStringList lines = text.split(u'\r');
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i] = lines[i].trimmed();
    return lines;
}

/// The factors from page pixels to the target's device pixels.
QPointF Factors(const TqxPage& page, QSizeF target)
{
    const QSize design = page.DesignSize();
    return {target.width() / std::max(1, design.width()), target.height() / std::max(1, design.height())};
}

} // namespace

void TqxLineView::Replay(QPainter& painter, const TqxPage& page, QSizeF target) const
{
    QPen pen = Pen;
    pen.setWidthF(std::max(1.0, Pen.widthF() * Factors(page, target).x()));
    painter.setPen(pen);
    painter.drawLine(page.Scale(QPointF(Left, Top), target), page.Scale(QPointF(Right, Bottom), target));
}

void TqxMemoView::Replay(QPainter& painter, const TqxPage& page, QSizeF target) const
{
    const QPointF factors = Factors(page, target);
    Lay(painter,
        QRectF(page.Scale(Bounds.topLeft(), target),
               page.Scale(Bounds.topLeft() + QPoint(Bounds.width(), Bounds.height()), target)),
        factors.x(), factors.y());
}

void TqxMemoView::Paint(QPainter& painter) const
{
    Lay(painter, QRectF(Bounds), 1, 1);
}

void TqxMemoView::Lay(QPainter& painter, QRectF bounds, double scaleX, double scaleY) const
{
    const QStringList lines = MemoLines(Text);
    const double inset = 2 * scaleX;
    const double room = std::max(0.0, bounds.width() - 2 * inset);
    QFont font = Font;
    // Set glyph by glyph: shaped runs of this font lose their figures when a PDF reader takes the text back.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    const double size = Font.pixelSize() * scaleY;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    // A text a little too wide for its cell is set smaller, down to seven tenths; what is still too wide is cut.
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, QFontMetricsF(font, painter.device()).horizontalAdvance(line));
    if (widest > room && widest > 0)
        font.setPixelSize(std::max(1, static_cast<int>(size * std::max(0.7, room / widest))));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(bounds);
    const QFontMetricsF metrics(font, painter.device());
    const double step = metrics.height() + 4 * scaleY;
    const double block = metrics.height() + (lines.size() - 1) * step;
    // Four pixels under the top, as long as the text still fits; centred otherwise, and for a centred text.
    double y = bounds.top() + 4 * scaleY;
    if (Alignment & Qt::AlignHCenter || y + block > bounds.bottom())
        y = bounds.top() + std::max(0.0, (bounds.height() - block) / 2);
    for (const QString& line : lines) {
        const QString shown = metrics.elidedText(line, Qt::ElideRight, room);
        const double width = metrics.horizontalAdvance(shown);
        double x = bounds.left() + inset;
        if (Alignment & Qt::AlignRight)
            x = bounds.right() - width - inset;
        else if (Alignment & Qt::AlignHCenter)
            x = bounds.left() + (bounds.width() - width) / 2;
        painter.drawText(QPointF(x, y + metrics.ascent()), shown);
        y += step;
    }
    painter.restore();
}

void TqxPictureView::Replay(QPainter& painter, const TqxPage& page, QSizeF target) const
{
    painter.drawImage(QRectF(page.Scale(QPointF(Left, Top), target), page.Scale(QPointF(Right, Bottom), target)),
                      Image);
}

TqxPage::TqxPage(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    move(10, 10);
    LayOut();
}

TqxPage::~TqxPage() = default;

void TqxPage::AddObject(std::unique_ptr<TqxView> view)
{
    m_views.push_back(std::move(view));
    m_views.back()->ID = GetObjectCount();
}

QImage& TqxPage::GetICanvas()
{
    if (m_image.isNull()) {
        m_image = QImage(m_pageWidth, m_pageHeight, QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    return m_image;
}

QSize TqxPage::DesignSize() const
{
    return m_image.isNull() ? QSize(m_pageWidth, m_pageHeight) : m_image.size();
}

void TqxPage::SetPageWidth(int width)
{
    m_pageWidth = width;
    LayOut();
}

void TqxPage::SetPageHeight(int height)
{
    m_pageHeight = height;
    LayOut();
}

void TqxPage::SetLandScape(bool on)
{
    if (on)
        std::swap(m_pageWidth, m_pageHeight);
    m_landScape = on;
    LayOut();
}

QPointF TqxPage::Scale(QPointF point, QSizeF target) const
{
    const QSize design = DesignSize();
    return {std::trunc(target.width() * point.x() / std::max(1, design.width())),
            std::trunc(target.height() * point.y() / std::max(1, design.height()))};
}

void TqxPage::ObjectToPrinter(QPainter& painter, QSizeF target) const
{
    for (const std::unique_ptr<TqxView>& view : m_views)
        view->Replay(painter, *this, target);
}

void TqxPage::LayOut()
{
    // The frame is the page and a pixel around it; the shadow behind it three pixels lower and to the right.
    resize(m_pageWidth + 2 + 10, m_pageHeight + 2 + 10);
    update();
}

void TqxPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame(0, 0, m_pageWidth + 2, m_pageHeight + 2);
    painter.fillRect(frame.translated(3, 3), Qt::black);
    painter.fillRect(frame, Qt::black);
    const QRect page(1, 1, m_pageWidth, m_pageHeight);
    if (m_image.isNull())
        painter.fillRect(page, Qt::white);
    else
        painter.drawImage(page, m_image);
}

} // namespace pellora
