#pragma once

// A table window whose list is a grid that the test fills, the pages it prints, and the modal dialogs a print opens,
// answered as the user answers them.

#include "controls/grid/grid.h"
#include "shell/document/document.h"
#include "shell/print/print_engine.h"
#include "shell/print/print_preview.h"

#include <QApplication>
#include <QFont>
#include <QPrinter>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace pellora::testing {

/// A table window without a table: its list grid is the test's, "序号", "款号", "名称", "数量" with a totals row.
class TfrmPrintSource : public TfrmDocument {
public:
    explicit TfrmPrintSource(int width = 632)
    {
        resize(width, 443);
        // The list of a table window, without the table: its editors are not needed to print.
        TfrmBasic::FormCreate(); // NOLINT(bugprone-parent-virtual-call): TfrmDocument's would make the table
        SetProgramDesc("打印测试");
        m_list = new TqxGrid(this);
        SetMasterGrid(m_list);
        m_list->SetShowSum(true);
        QFont font("Noto Sans CJK SC");
        font.setPixelSize(12);
        m_list->setFont(font);
        m_list->SetDefaultRowHeight(20);
        m_list->SetColCount(4);
        m_list->Columns(0)->SetRowNo(true);
        m_list->Columns(0)->SetTitle("序号");
        m_list->SetColWidths(0, 40);
        for (const auto& [col, field, title, width] :
             {std::tuple{1, "code", "款号", 100}, {2, "name", "名称", 200}, {3, "qty", "数量", 60}}) {
            TqxColumn& column = *m_list->Columns(col);
            column.SetFieldName(field);
            column.SetTitle(title);
            column.SetWidth(width);
        }
        m_list->Columns(3)->SetIsInteger(true);
        m_list->Columns(3)->SetSumOn(true);
    }

    TqxGrid& List() const { return *m_list; }

    /// Rows "K001" …, each of quantity 2 and with the grid's totals; `firstEmpty` leaves column 1 of the first row
    /// empty, as a list with nothing found has it.
    void Fill(int rows, bool firstEmpty = false)
    {
        m_list->SetRowCount(std::max(rows, 1) + 3);
        for (int row = 1; row <= rows; ++row) {
            m_list->SetCells(1, row, firstEmpty && row == 1 ? QString() : Code(row));
            m_list->SetCells(2, row, QString("货品%1").arg(row));
            m_list->SetCells(3, row, "2");
        }
        m_list->RefreshSum();
    }

    static QString Code(int row) { return QString("K%1").arg(row, 3, 10, QChar('0')); }

private:
    TqxGrid* m_list = nullptr;
};

/// A PDF printer whose pages are `width` × `height` points, with no margins.
inline std::unique_ptr<QPrinter> PaperOf(double width, double height)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return printer;
}

/// The memo views of a page, in the order drawn.
inline std::vector<const TqxMemoView*> Memos(const TqxPage& page)
{
    std::vector<const TqxMemoView*> memos;
    for (int i = 0; i < page.GetObjectCount(); ++i)
        if (const auto* memo = dynamic_cast<const TqxMemoView*>(page.GetObjects(i)))
            memos.push_back(memo);
    return memos;
}

inline QStringList Texts(const TqxPage& page)
{
    QStringList texts;
    for (const TqxMemoView* memo : Memos(page))
        texts << memo->Text;
    return texts;
}

/// The texts written at or below a height of the page, left to right: its totals when the height is the band's.
inline QStringList TextsBelow(const TqxPage& page, int top)
{
    QStringList texts;
    for (const TqxMemoView* memo : Memos(page))
        if (memo->Bounds.top() >= top && !memo->Text.isEmpty())
            texts << memo->Text;
    return texts;
}

/// Steps that each act once on the modal window of their kind as soon as it is the active one, in order; a step
/// may open the next modal window itself, which the following step then answers.
class ModalSteps {
public:
    template <typename Window>
    ModalSteps& Then(std::function<void(Window&)> act)
    {
        m_steps.push_back([act](QWidget& modal) {
            auto* window = qobject_cast<Window*>(&modal);
            if (window == nullptr)
                return false;
            act(*window);
            return true;
        });
        return *this;
    }

    /// Looks for the next step's window every 20 ms: each look arms the next before it acts, so that a step that
    /// waits in a modal window still has the following one answered.
    void Start()
    {
        QTimer::singleShot(20, &m_context, [this] { Look(); });
    }

    std::size_t Done() const { return m_next; }

private:
    void Look()
    {
        if (m_next >= m_steps.size())
            return;
        QTimer::singleShot(20, &m_context, [this] { Look(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // The step is taken before it runs, since it may wait in a modal window of its own.
        const std::size_t step = m_next++;
        if (!m_steps[step](*modal))
            --m_next;
    }

    std::vector<std::function<bool(QWidget&)>> m_steps;
    std::size_t m_next = 0;
    QObject m_context;
};

} // namespace pellora::testing
