#pragma once

// The print engine: the pages of a window's grid, drawn once on images for the preview and recorded as views that
// the printer replays.

#include "runtime/forms/basic.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPen>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace pellora {

class TqxGrid;
class TqxPage;

/// One thing drawn on a page, kept so that the printer draws it again. Positions are in page pixels.
class TqxView {
public:
    virtual ~TqxView() = default;

    /// Draws the view on a device whose page is `target` device pixels, scaled from the page's own.
    virtual void Replay(QPainter& painter, const TqxPage& page, QSizeF target) const = 0;

    int Top = 0;
    int Left = 0;
    /// The view's place in its page's list, from 1.
    int ID = 0;
};

/// A line from (Left, Top) to (Right, Bottom).
class TqxLineView : public TqxView {
public:
    void Replay(QPainter& painter, const TqxPage& page, QSizeF target) const override;

    int Bottom = 0;
    int Right = 0;
    QPen Pen;
};

/// A text of one or more lines, separated by carriage return and line feed, whose first line starts at (Left, Top).
/// It is laid out in its rectangle, and stays inside it: a line too long for it is cut short with "…".
class TqxMemoView : public TqxView {
public:
    void Replay(QPainter& painter, const TqxPage& page, QSizeF target) const override;
    /// Draws it on its page's image, where one device pixel is one page pixel.
    void Paint(QPainter& painter) const;

    QString Text;
    /// Its size in pixels, as the page measures it.
    QFont Font;
    /// Where it was laid out, in page pixels: what it stays inside of.
    QRect Bounds;
    Qt::Alignment Alignment = Qt::AlignLeft;

private:
    void Lay(QPainter& painter, QRectF bounds, double scaleX, double scaleY) const;
};

/// An image stretched into the rectangle from (Left, Top) to (Right, Bottom).
class TqxPictureView : public TqxView {
public:
    void Replay(QPainter& painter, const TqxPage& page, QSizeF target) const override;

    QImage Image;
    int Bottom = 0;
    int Right = 0;
};

/// A page as the preview shows it: its image in a black frame over a shadow, and the views drawn on it.
///
/// The views are recorded in the pixels of the image, which is made at the page's size when it is first drawn on;
/// zooming the page afterwards stretches the image for the eye and changes nothing that prints.
class TqxPage : public QWidget {
    Q_OBJECT

public:
    explicit TqxPage(QWidget* parent = nullptr);
    ~TqxPage() override;

    /// Takes the view, numbering it.
    void AddObject(std::unique_ptr<TqxView> view);
    int GetObjectCount() const { return static_cast<int>(m_views.size()); }
    TqxView* GetObjects(int index) const { return m_views.at(index).get(); }

    /// What the page is drawn on; made white at the page's size on first use.
    QImage& GetICanvas();
    /// The size the views are recorded in: the image's, or the page's before it has one.
    QSize DesignSize() const;

    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    void SetPageWidth(int width);
    void SetPageHeight(int height);
    bool LandScape() const { return m_landScape; }
    /// Switching it swaps width and height.
    void SetLandScape(bool on);

    // Kept for the page's settings; the layout does not use them.
    int LeftSpace() const { return m_leftSpace; }
    void SetLeftSpace(int space) { m_leftSpace = space; }
    int TopSpace() const { return m_topSpace; }
    void SetTopSpace(int space) { m_topSpace = space; }
    int RightSpace() const { return m_rightSpace; }
    void SetRightSpace(int space) { m_rightSpace = space; }
    int ButtomSpace() const { return m_buttomSpace; }
    void SetButtomSpace(int space) { m_buttomSpace = space; }

    /// A point of the page on a device whose page is `target` device pixels.
    QPointF Scale(QPointF point, QSizeF target) const;
    /// Draws the views, in the order recorded, on a device whose page is `target` device pixels.
    void ObjectToPrinter(QPainter& painter, QSizeF target) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOut();

    std::vector<std::unique_ptr<TqxView>> m_views;
    QImage m_image;
    int m_pageWidth = 630;
    int m_pageHeight = 840;
    bool m_landScape = false;
    int m_leftSpace = 10;
    int m_topSpace = 10;
    int m_rightSpace = 10;
    int m_buttomSpace = 10;
};

/// Lays out the grid of a window over pages: a header with the company, the program and, for a bill, its number,
/// date and partner; the rows with the grand totals at the foot of every page; the operator and checker below. The
/// grid is read, never moved: its cells and shown texts, whatever part of it is in view.
class TqxPageController : public QObject {
    Q_OBJECT

public:
    /// The pages are shown in `owner`; the printer gives their proportions and prints them.
    TqxPageController(QWidget* owner, QPrinter& printer);
    ~TqxPageController() override;

    TfrmBasic* DataSource() const { return m_dataSource; }
    void SetDataSource(TfrmBasic* source) { m_dataSource = source; }
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    void SetOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    /// The current page, from 0, on which the views are recorded.
    int PageIndex() const { return m_pageIndex; }
    void SetPageIndex(int index) { m_pageIndex = index; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    TqxPage* GetPages(int index) const { return m_pages.at(index); }
    /// The grid being printed; null before Prepare() or when the window has none.
    TqxGrid* Grid() const { return m_grid; }

    /// The source window's grid, then its pages.
    void Prepare();
    /// Every page to the printer, one sheet each; nothing without pages. Whether the printer took them.
    bool Print();

    /// A new page of the source's width, in the printer's proportions, placed under the last one.
    TqxPage& NewPage();
    /// Lays out the grid over as many pages as it needs, from its first row; none when that row is empty.
    void ObjectToPage();
    void PrintHeader(QPainter& canvas, QRect rect);
    /// Prints rows from the next one not yet printed until the page is full, and the totals; always at least one. The
    /// titles, rows and totals are as high as the grid's rows, or lower when a page could not hold one row so.
    void PrintGrid(QPainter& canvas, TqxGrid& grid, QRect rect);
    void PrintFooter(QPainter& canvas, QRect rect);

    /// Drawing on the current page that is recorded on it too.
    void DrawText(QPainter& canvas, Qt::Alignment alignment, QRect rect, const QString& text);
    void DrawLine(QPainter& canvas, QPoint from, QPoint to);
    void DrawPicture(QPainter& canvas, QRect rect, const QImage& image);

    /// Frees every page.
    void Clear();

private:
    struct PrintedColumn;
    std::vector<PrintedColumn> Columns(const TqxGrid& grid, QRect rect) const;
    /// The totals in a band `height` high at the foot of the grid's rectangle.
    void PrintTotals(QPainter& canvas, const TqxGrid& grid, const std::vector<PrintedColumn>& columns, QRect rect,
                     int height);
    TqxPage& CurrentPage() const { return *m_pages.at(m_pageIndex); }

    QPointer<QWidget> m_owner;
    QPrinter& m_printer;
    /// Shown in the owner, which may have freed them first.
    std::vector<QPointer<TqxPage>> m_pages;
    TqxGrid* m_grid = nullptr;
    QPointer<TfrmBasic> m_dataSource;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    int m_pageIndex = 0;
    /// The next row to print.
    int m_row = 1;
};

} // namespace pellora
