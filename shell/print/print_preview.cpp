// The print preview: the pages in a scroll area, a toolbar to page, zoom, set up and print, and the page shown.
#include "shell/print/print_preview.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "shell/print/print_engine.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace pellora {

namespace {

const QString kPdfFilter = QStringLiteral("PDF 文件 (*.pdf)");

/// The file name with ".pdf" when it has no suffix of its own.
QString PdfName(const QString& fileName)
{
    // An empty or blank name stays empty, which the callers read as no file chosen. "stock"
    // becomes "stock.pdf", while "stock.txt" keeps the suffix it has.
    const QString trimmed = fileName.trimmed();
    return trimmed.isEmpty() || !QFileInfo(trimmed).suffix().isEmpty() ? trimmed : trimmed + ".pdf";
}

} // namespace

// Builds the widgets and no pages. There is no controller until FormCreate() runs Preview(), and
// the handlers use it without a check, so FormCreate() must come before the window is used.
TfrmPrint::TfrmPrint(TfrmBasic& source) : TfrmBasic(&source), m_source(source)
{
    setObjectName("frmPrint");
    // Without an installed printer the output is a PDF. The flag also chooses between FileSetup()
    // and the printer's own dialog, and makes printing ask for a file name.
    m_toFile = QPrinterInfo::availablePrinters().isEmpty();
    if (m_toFile)
        m_printer.setOutputFormat(QPrinter::PdfFormat);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* bar = new QWidget(this);
    bar->setObjectName("Panel1");
    bar->setFixedHeight(24);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 1, 2, 1);
    buttons->setSpacing(0);
    // The buttons take no focus from the pages, which the paging keys scroll: each has its Alt key instead.
    AddButton(*bar, "spbZoomOut", "缩放(&Z)", &TfrmPrint::spbZoomOutClick);
    AddButton(*bar, "spbZoomIn", "缩小&I", &TfrmPrint::spbZoomInClick);
    AddButton(*bar, "spbFirst", "首页(&F)", &TfrmPrint::spbFirstClick);
    AddButton(*bar, "spbPrevious", "上一页(&U)", &TfrmPrint::spbPreviousClick);
    AddButton(*bar, "spbNext", "下一页(&N)", &TfrmPrint::spbNextClick);
    AddButton(*bar, "spbLast", "末页(&L)", &TfrmPrint::spbLastClick);
    AddButton(*bar, "spbSetup", "打印设置(&S)", &TfrmPrint::spbSetupClick);
    AddButton(*bar, "spbPrint", "打印(&P)", &TfrmPrint::spbPrintClick);
    AddButton(*bar, "spbClose", "退出(&X)", &TfrmPrint::spbCloseClick);
    buttons->addStretch();
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("ScrollBox1");
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The holder keeps the size PlacePages() gives it; made resizable, it would be fitted by the
    // scroll area instead.
    m_scroll->setWidgetResizable(false);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_pagesHolder = new QWidget;
    m_pagesHolder->setObjectName("pnlPages");
    m_pagesHolder->setBackgroundRole(QPalette::Dark);
    m_pagesHolder->setAutoFillBackground(true);
    m_scroll->viewport()->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pagesHolder);
    layout->addWidget(m_scroll, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    // A reference to the pointer, so that the loop fills the member array itself.
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(status);
        panel->setFixedWidth(200);
        status->addWidget(panel);
    }
    m_panels[0]->setObjectName("pnlPagePosition");
    layout->addWidget(status);
}

TfrmPrint::~TfrmPrint() = default;

// Appends a button to the bar's layout, which must already exist; the order of the calls is the
// order on screen. The click runs inside Guarded, so a SilentAbort thrown by a handler meets it
// before Qt's signal code.
QToolButton* TfrmPrint::AddButton(QWidget& bar, const QString& name, const QString& text, void (TfrmPrint::*click)())
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFixedSize(80, 22);
    button->setFocusPolicy(Qt::NoFocus);
    bar.layout()->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, click] { Guarded([&] { (this->*click)(); }); });
    return button;
}

void TfrmPrint::FormCreate()
{
    TfrmBasic::FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
    Preview();
    m_scroll->setFocus(Qt::OtherFocusReason);
}

// Lays the pages out anew from the source window, for the first showing and after a change of
// orientation, and goes back to the first page.
void TfrmPrint::Preview()
{
    const WaitCursor wait;
    // The old controller goes first; otherwise the new one would be made while the old one still
    // had its pages in the same holder.
    m_controller.reset();
    m_controller = std::make_unique<TqxPageController>(m_pagesHolder, m_printer);
    m_controller->SetDataSource(&m_source);
    // Copied from the printer before the layout, and compared with it in spbSetupClick() to tell
    // whether the pages are out of date.
    m_controller->SetOrientation(m_printer.pageLayout().orientation());
    m_controller->Prepare();
    PlacePages();
    // Set after Prepare(), because the controller's index is also the page that views are recorded
    // on during the layout.
    SetPageIndex(0);
}

// Sets the index and its text without scrolling, which is left to ShowPage(). The index is not
// checked here: the callers keep it in range.
void TfrmPrint::SetPageIndex(int index)
{
    m_controller->SetPageIndex(index);
    m_panels[0]->setText(PagePosition());
}

QString TfrmPrint::PagePosition() const
{
    // Without pages there is no page shown either.
    const int count = m_controller->GetPageCount();
    // The index counts from 0 and the text from 1: index 2 of five pages gives "3/5", and no pages
    // give "0/0".
    return QString("%1/%2").arg(count == 0 ? 0 : m_controller->PageIndex() + 1).arg(count);
}

void TfrmPrint::SetFileName(const QString& fileName)
{
    m_fileName = PdfName(fileName);
}

void TfrmPrint::ShowPage()
{
    m_panels[0]->setText(PagePosition());
    if (m_controller->GetPageCount() == 0)
        return;
    const TqxPage& page = *m_controller->GetPages(m_controller->PageIndex());
    // The ten pixels keep the gap above the page in view. A page at y 872 scrolls to 862; near the
    // end the scroll bar stops at its own maximum.
    m_scroll->verticalScrollBar()->setValue(page.y() - 10);
}

// Stacks the pages from the sizes they have now, then fits the holder around them. The first page
// stays where it is and each later one hangs from the one before, so they are placed in index
// order.
void TfrmPrint::PlacePages()
{
    int width = 0;
    int bottom = 0;
    for (int i = 0; i < m_controller->GetPageCount(); ++i) {
        TqxPage& page = *m_controller->GetPages(i);
        if (i > 0) {
            const TqxPage& previous = *m_controller->GetPages(i - 1);
            // A page 840 high has a widget 852 high with its frame and shadow; placed at y 10, it
            // puts the next page at 10 + 852 + 10 = 872.
            page.move(previous.x(), previous.y() + previous.height() + 10);
        }
        width = std::max(width, page.x() + page.width() + 10);
        bottom = page.y() + page.height() + 10;
    }
    // At least one pixel each way, for when there are no pages.
    m_pagesHolder->resize(std::max(width, 1), std::max(bottom, 1));
}

// Multiplies the present size and drops the fraction, so the two buttons do not undo each other: a
// width of 630 goes to 756 and then to 604. The recorded views keep their own measure, so the
// print is unaffected.
void TfrmPrint::Zoom(double factor)
{
    for (int i = 0; i < m_controller->GetPageCount(); ++i) {
        TqxPage& page = *m_controller->GetPages(i);
        page.SetPageWidth(static_cast<int>(std::trunc(page.PageWidth() * factor)));
        page.SetPageHeight(static_cast<int>(std::trunc(page.PageHeight() * factor)));
    }
    // The new heights leave the pages overlapping or too far apart until they are stacked again;
    // the current page has then moved, so it is scrolled to once more.
    PlacePages();
    ShowPage();
}

// Enlarges the pages, whatever its name suggests: 630 wide becomes 756.
void TfrmPrint::spbZoomOutClick()
{
    Zoom(1.2);
}

// Shrinks the pages: 630 wide becomes 504.
void TfrmPrint::spbZoomInClick()
{
    Zoom(0.8);
}

void TfrmPrint::spbFirstClick()
{
    if (m_controller->GetPageCount() == 0)
        return;
    SetPageIndex(0);
    ShowPage();
}

void TfrmPrint::spbPreviousClick()
{
    if (m_controller->PageIndex() <= 0)
        return;
    SetPageIndex(m_controller->PageIndex() - 1);
    ShowPage();
}

void TfrmPrint::spbNextClick()
{
    // This covers an empty preview too: with no pages the last index is -1, and index 0 is already
    // past it.
    if (m_controller->PageIndex() >= m_controller->GetPageCount() - 1)
        return;
    SetPageIndex(m_controller->PageIndex() + 1);
    ShowPage();
}

void TfrmPrint::spbLastClick()
{
    // Without this check an empty preview would get the index -1.
    if (m_controller->GetPageCount() == 0)
        return;
    SetPageIndex(m_controller->GetPageCount() - 1);
    ShowPage();
}

// Stands in for the printer's setup dialog when printing to a file. Returns whether it was
// accepted; on cancel the file name and the printer stay as they were.
bool TfrmPrint::FileSetup()
{
    QDialog dialog(this);
    dialog.setObjectName("dlgPrintSetup");
    dialog.setWindowTitle("打印设置");
    auto* form = new QFormLayout(&dialog);
    auto* file = new QWidget(&dialog);
    auto* fileRow = new QHBoxLayout(file);
    fileRow->setContentsMargins(0, 0, 0, 0);
    auto* fileName = new QLineEdit(m_fileName, file);
    fileName->setObjectName("edtFileName");
    fileName->setMinimumWidth(320);
    auto* browse = new QPushButton("浏览(&B)...", file);
    browse->setObjectName("spbBrowse");
    fileRow->addWidget(fileName, 1);
    fileRow->addWidget(browse);
    form->addRow("文件(&F):", file);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName("cbxOrientation");
    orientation->addItems({"纵向", "横向"});
    orientation->setCurrentIndex(m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
    form->addRow("方向(&O):", orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Push buttons in a dialog are auto-default, so without this Enter could open the file chooser
    // instead of accepting.
    browse->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString chosen = QFileDialog::getSaveFileName(&dialog, "打印到文件", fileName->text(), kPdfFilter,
                                                            nullptr, QFileDialog::DontUseNativeDialog);
        // A cancelled chooser returns an empty name, and what was typed before stays.
        if (!chosen.isEmpty())
            fileName->setText(chosen);
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A cleared field empties the stored name, so the next print asks for one.
    SetFileName(fileName->text());
    // Index 1 is landscape, in the order the items were added above.
    m_printer.setPageOrientation(orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

void TfrmPrint::spbSetupClick()
{
    if (m_toFile) {
        if (!FileSetup())
            return;
    } else {
        QPageSetupDialog dialog(&m_printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // Both dialogs write to the printer while the controller still holds the orientation it was
    // laid out with. When they agree the pages, their zoom and the current page are kept.
    if (m_printer.pageLayout().orientation() != m_controller->Orientation())
        Preview();
}

void TfrmPrint::spbPrintClick()
{
    if (m_controller->GetPageCount() == 0) {
        ShowHintMessage("没有任何可以打印的数据");
        throw SilentAbort();
    }
    if (m_toFile) {
        // Asked while no name is stored. The answer is kept, so later prints write to the same
        // file until the setup changes it.
        if (m_fileName.isEmpty())
            SetFileName(QFileDialog::getSaveFileName(this, "打印到文件", QString(), kPdfFilter, nullptr,
                                                     QFileDialog::DontUseNativeDialog));
        // Still empty means the chooser was cancelled, which ends the print without a message.
        if (m_fileName.isEmpty())
            return;
        m_printer.setOutputFileName(m_fileName);
    }
    // Set after the file chooser has closed, so that the wait cursor does not cover it.
    const WaitCursor wait;
    if (!m_controller->Print()) {
        ShowHintMessage(m_toFile ? QString("无法写入文件“%1”，打印没有完成").arg(m_fileName)
                                 : QString("打印机“%1”没有接受打印，打印没有完成").arg(m_printer.printerName()));
        throw SilentAbort();
    }
}

void TfrmPrint::spbCloseClick()
{
    close();
}

// The base class has the first say, and a key it accepts goes no further. The rest call the
// buttons' handlers under the same guard; a key not listed here is left unaccepted.
void TfrmPrint::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    if (key.isAccepted())
        return;
    switch (key.key()) {
    case Qt::Key_Home:
        Guarded([&] { spbFirstClick(); });
        break;
    case Qt::Key_PageUp:
        Guarded([&] { spbPreviousClick(); });
        break;
    case Qt::Key_PageDown:
        Guarded([&] { spbNextClick(); });
        break;
    case Qt::Key_End:
        Guarded([&] { spbLastClick(); });
        break;
    case Qt::Key_Plus:
        Guarded([&] { spbZoomOutClick(); });
        break;
    case Qt::Key_Minus:
        Guarded([&] { spbZoomInClick(); });
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        return;
    }
    key.accept();
}

// Runs the preview modally and returns once it is closed, so the source must live that long. The
// cache is handed over before FormCreate(), which already lays out the pages.
void PreviewPrint(TfrmBasic& source, const QString& caption)
{
    TfrmPrint preview(source);
    preview.setWindowTitle(caption);
    preview.SetCache(source.Cache());
    preview.FormCreate();
    preview.exec();
}

} // namespace pellora
