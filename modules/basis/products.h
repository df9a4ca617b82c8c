#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

#include <QStringList>

#include <vector>

class QToolButton;

namespace pellora {
class TqxGrid;
}

namespace pellora::basis {

/// What a style's products are made of: its number, name, unit, cost, and what its product numbers begin with.
struct StyleFacts {
    QString styleID;
    QString styleNo;
    QString styleName;
    QString unitID;
    QString unitName;
    QString groupID;
    Money costPrice;
    QString year;
    /// "M" for a style that either gender wears, "F" otherwise.
    QString genderLetter;
};

/// The number of a product, which is also its bar code: the style's year, "R", the gender letter, the style's number,
/// the colour's name and the size's name, each trimmed. 2006, "M", "A01", "R1" and "38" give "2006RMA01R138".
QString ProductNumber(const StyleFacts& style, const QString& colorName, const QString& sizeName);

/// The products of one saved style: a matrix of its colours by the sizes of its size group, where a ticked cell is a
/// product, with the number, name and bar code of the product of the current cell and its stock limits in a
/// warehouse. A double-click or the space bar on a cell makes or removes its product.
///
/// What is changed waits, in the shared cached colours and products of the style and in a queue of the limits'
/// statements, until "保存(&S)", or the Yes when the window closes; a No takes it all back.
class TfrmTbsProducts : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmTbsProducts(QWidget* owner = nullptr);
    ~TfrmTbsProducts() override;

    void FormCreate() override;
    /// The style whose products are shown; before the window is shown.
    void SetStyleID(const QString& styleID);
    const StyleFacts& Style() const { return m_style; }

    /// The colour picked in the list of colours joins the style.
    void AfterSetData(QObject& sender) override;
    /// Entering a limit remembers both, and without a warehouse goes to the warehouse first.
    void EditEnter(const TFieldInfo& fieldInfo) override;
    /// A changed number, name or bar code goes into the product; changed limits into the queue.
    void EditExist(const TFieldInfo& fieldInfo) override;

    /// The matrix from the style's colours and products.
    void FillGrid();
    /// The fields show the product of the cell and its limits in the chosen warehouse, or nothing.
    void GridClick(int col, int row);
    /// Makes or removes the product of the current cell.
    void GridDblClick();
    void spbAddColorClick();
    void spbDeleteColorClick();
    void spbAllClick();
    void spbClearClick();
    /// Stores the colours, then the products, then runs the queued limits in order. Refused offline.
    void spbSaveClick();
    /// "全部使用当前上下限": the limits in the fields for every product of the matrix.
    void SpeedButton4Click();
    /// The warehouse chosen in the field; empty for none.
    QString GetwarehouseID() const;

    TqxGrid* Grid() const { return m_grid; }
    /// Whether something waits to be saved.
    bool HasPendingChanges() const;

protected:
    virtual void FormShow();
    /// Whether the window may close: pending changes are saved when the user wants it, and stay when that fails.
    virtual bool FormClose();
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Axis {
        QString id;
        QString no;
        QString name;
    };

    DataSet& Cached(const QString& table) const;
    /// A private copy of all cached products, whatever filter another window has set on the shared table: the
    /// window's look-ups go through one, and the rows found in it stay valid for as long as the copy lives.
    DataSet AllProducts() const;
    /// The product of the cell among `products` (see AllProducts()); none outside the matrix.
    std::optional<Row> ProductAt(const DataSet& products, int col, int row) const;
    /// Whether the product has a stock row in any warehouse.
    bool HasStock(const QString& productID) const;
    /// Refuses a delete while the style's stock could not be read: without it, no product is known to have none.
    void RequireStockRead() const;
    /// Appends the product of the cell; `separator` goes between the parts of its name.
    void AppendProduct(int col, int row, const QString& separator);
    /// The limits in the fields for the product, into the stock copy and the queue; `onlyChanged` skips limits that
    /// the user has not touched since entering them.
    void QueueLimits(const QString& productID, bool onlyChanged);
    void ShowCurrentCell();
    void ClearFields();
    void CancelChanges();
    QLineEdit* Field(const QString& name) const;

    StyleFacts m_style;
    std::vector<Axis> m_sizes;
    std::vector<Axis> m_colors;
    DataSet m_stock;
    /// Whether m_stock holds what the server keeps; otherwise why not.
    bool m_stockRead = false;
    QString m_stockFailure;
    QStringList m_queue;
    QString m_enteredMin;
    QString m_enteredMax;
    bool m_shown = false;

    TqxGrid* m_grid = nullptr;
    QToolButton* m_addColor = nullptr;
    QToolButton* m_deleteColor = nullptr;
    QToolButton* m_all = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_useLimits = nullptr;
};

} // namespace pellora::basis
