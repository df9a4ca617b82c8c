#pragma once

// The print preview that every table window, bill and report opens from its print command.

#include "runtime/forms/basic.h"

#include <QPrinter>

#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;

namespace pellora {

class TqxPageController;

/// Shows the pages that the window to print lays out, lets the user page through and zoom them, choose the printer's
/// settings and print. On a machine without a printer the pages go to a PDF file, whose name the settings or the
/// print command ask for.
///
/// Keys: Home, Page Up, Page Down and End move through the pages, + and - zoom, Escape closes.
class TfrmPrint : public TfrmBasic {
    Q_OBJECT

public:
    /// The window to print, which owns the preview.
    explicit TfrmPrint(TfrmBasic& source);
    ~TfrmPrint() override;

    /// The base's creation, then the pages.
    void FormCreate() override;
    /// Lays the pages out afresh, in the printer's orientation, and shows the first.
    void Preview();
    /// Makes the page current and shows where it stands, "2/3".
    void SetPageIndex(int index);

    TqxPageController& Controller() const { return *m_controller; }
    /// Whether the pages go to a PDF file, as they do where the machine has no printer.
    bool ToFile() const { return m_toFile; }
    /// The PDF file the pages are printed to; empty until the settings or the print command ask for it.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName);
    /// The first panel of the status bar: the current page against the number of pages.
    QString PagePosition() const;

    void spbZoomOutClick();
    void spbZoomInClick();
    void spbFirstClick();
    void spbPreviousClick();
    void spbNextClick();
    void spbLastClick();
    void spbSetupClick();
    void spbPrintClick();
    void spbCloseClick();

protected:
    void FormKeyDown(QKeyEvent& key) override;

private:
    QToolButton* AddButton(QWidget& bar, const QString& name, const QString& text, void (TfrmPrint::*click)());
    /// Multiplies every page's size, and stacks them again.
    void Zoom(double factor);
    /// Stacks the pages 10 pixels apart and sizes the area that holds them.
    void PlacePages();
    void ShowPage();
    /// Without a printer: the file and the orientation, in a dialog of the preview's own. Whether the user took it.
    bool FileSetup();

    TfrmBasic& m_source;
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_toFile = false;
    QString m_fileName;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_pagesHolder = nullptr;
    QLabel* m_panels[3] = {};
    std::unique_ptr<TqxPageController> m_controller;
};

/// Opens the print preview of a window, under the caption, and closes it again: the result grid of a report, the
/// lines of a bill, or the list of a table window.
void PreviewPrint(TfrmBasic& source, const QString& caption);

} // namespace pellora
