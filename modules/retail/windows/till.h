#pragma once

#include "modules/retail/sale/till_sale.h"
#include "runtime/forms/basic.h"

#include <QStringList>

#include <optional>

class QLineEdit;
class QToolButton;

namespace pellora {
class TqxGrid;
class TqxInplaceEdit;
class TqxQtyEdit;
} // namespace pellora

namespace pellora::retail {

class TillStatusBar;

/// The till (program F02): a full-screen window at which a cashier sells over the counter with a scanner and the
/// keyboard, also while the server does not answer. Products reach the sale by bar code, product number or style
/// number (a style opens its colour-by-size matrix) typed into the bar-code box, which also takes the command codes
/// of the command list ("1/" checks out). The sale itself, its lines, prices and discounts, is a TillSale that the
/// line grid shows; checkout keeps it in the day's file before the screen clears, and the file goes to the server
/// when it answers.
class TfrmTrtSale : public TfrmBasic {
    Q_OBJECT
    Q_PROPERTY(QString saleKey READ SaleKey)

public:
    explicit TfrmTrtSale(QWidget* owner = nullptr);
    ~TfrmTrtSale() override;

    /// Builds the screen, the line grid and the held sales.
    void FormCreate() override;

    const TillSale& Sale() const { return m_sale; }
    HeldSales& Held() { return m_held; }
    TqxGrid* Grid() const { return m_grid; }
    QLineEdit* edtBarCode() const { return m_barCode; }
    /// 0 the bottom bar (sale number, time, terminal), 1 (organisation, warehouse, cashier), 2 the top one
    /// (salesperson, VIP customer, remark).
    TillStatusBar& StatusBar(int index) const;
    /// The ids that the panels of the sale stand for; empty for none.
    const QString& WareHouseID() const { return m_wareHouseID; }
    const QString& VipID() const { return m_vipID; }
    /// The key under which the sale on screen goes to the day's file: made at its first checkout, so that a sale
    /// checked out again after it was reported unsaved keeps it and is never kept twice; empty before.
    const QString& SaleKey() const { return m_saleKey; }

    /// Keeps the panel's label and puts the value after it.
    static void SetPanelText(TillStatusBar& bar, int panel, const QString& value);
    /// The panel's text after its label, trimmed.
    static QString GetPanelText(const TillStatusBar& bar, int panel);

    /// Puts one product on a new line with the quantity, a whole number; nothing when the cache lacks the product.
    void InsertItem(const QString& productID, const QString& qty);
    /// The colour-by-size matrix of the style, each quantity of which becomes a line.
    void ShowQtyEdit(const QString& styleID);
    void ShowSeller();
    void ShowVipCustomer();
    void ShowWareHouse();
    void ShowDateSelled();
    /// What a pop-up of the till picked: a matrix's quantities, a style, a salesperson, a VIP customer, a warehouse
    /// or a sale day.
    void AfterSetData(QObject& sender) override;

    /// Prepares the screen for a new sale, with a number of its own. When no number can be had the cashier is told,
    /// and the number panel stays empty: checkout and hold refuse until a later Clear() finds one.
    void Clear();
    /// The number of the next sale; it is never given again, whatever becomes of the sale.
    QString CreateBillNo();

    // The handlers, by the names that the window's controls are bound to.

    void FormShow();
    void FormResize();
    /// Whether the till may close: a sale on screen or sales held are dropped only when the cashier says so.
    bool FormClose();
    /// Enter in the bar-code box: a bar code, product or style number, or a command code with "/".
    void edtBarCodeKeyPress();
    void spbProductClick();
    void spbDeleteClick();
    void spbZeroPriceClick();
    void spbPriceClick();
    void spbQtyClick();
    /// "当前折扣"
    void N1Click();
    /// "整单折扣"
    void N2Click();
    void spbSubMarkClick();
    void spbCalcClick();
    void spbHelpClick();
    /// "最小化"
    void SpeedButton7Click();
    /// "退出"
    void SpeedButton2Click();
    void StatusBar0MouseDown(int panel);
    void StatusBar1MouseDown(int panel);
    void StatusBar2MouseDown(int panel);
    void Edit1Exit();
    void spbCheckOutClick();
    void spbCancleClick();
    void spbHookClick();
    void spbGetClick();
    void spbFindClick();

protected:
    /// While the bar-code box has the focus: Enter takes its text, Up and Down move the current line, Escape closes
    /// the till. Enter presses a focused button, and never moves on to the next control.
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // The screen (till.cpp)
    void BuildScreen();
    void BuildGrid();
    QToolButton* AddButton(QWidget& strip, const char* name, const QString& text, const char* glyph = nullptr);
    /// Shows the sale's lines in the grid, with the current line; the grid keeps two empty rows above its totals.
    void ShowLines(int current);
    /// Gives the grid as many rows as its height holds, once its height changed.
    void FitRows();
    /// The index of the line on the current row; -1 when the row holds none.
    int CurrentLine() const;
    void FocusBarCode();
    /// Opens a pop-up of the till over the area, in the window's coordinates.
    void Open(TqxInplaceEdit& popup, const QRect& anchor);
    QRect InWindow(const QWidget& control) const;
    /// Whether a pop-up of the till is open.
    bool PopupOpen() const;

    // Entry and commands (till_entry.cpp)
    void RunCommand(int position);
    /// The matrix's quantities, size column first and colour row second, each a line.
    void InsertQuantities(const TqxQtyEdit& matrix);
    /// The number that the cashier typed into the number dialog; none when it was cancelled.
    std::optional<QString> AskNumber(const QString& title, bool integer, const QString& start);
    void SetVip(const QString& vipID, const QString& name);
    DataSet* Cached(const char* table) const;
    bool DefaultPrice() const;

    // Checkout and held sales (till_checkout.cpp)
    TillHeader Header() const;
    /// Shows the held sale that the viewer chose; `ask` asks first whether the sale on screen may go.
    void Recall(bool ask);
    bool Ask(const QString& question);
    /// Refuses the action while the sale on screen has no number.
    void NeedNumber(const QString& action) const;

    TillSale m_sale;
    HeldSales m_held;
    QString m_wareHouseID;
    QString m_sellerID;
    QString m_vipID;
    QString m_saleKey;
    bool m_shown = false;
    bool m_placing = false;

    TqxGrid* m_grid = nullptr;
    QLineEdit* m_barCode = nullptr;
    QLineEdit* m_remark = nullptr;
    QWidget* m_topStrip = nullptr;
    QWidget* m_entry = nullptr;
    QToolButton* m_spbProduct = nullptr;
    TillStatusBar* m_bars[3] = {};
};

} // namespace pellora::retail
