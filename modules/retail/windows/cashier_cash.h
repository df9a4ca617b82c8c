#pragma once

#include "shell/bill/status_button.h"
#include "shell/document/document.h"

namespace pellora::retail {

/// What tells the two cash documents of a cashier apart: the table, its fields, and the code of its numbers.
struct CashDocumentKind {
    QString tableName;
    QString keyField;
    /// The number: the code, the installation's client number, the day and a serial, "RB-007-20240507-0001".
    QString codeField;
    QString dateField;
    QString billCode;
    QString amountField;
    QString accountField;
    /// Whether the document names how the money was settled.
    bool settled = false;
};

/// A cash document of a shop's cashier: the float that a cashier borrows, or the takings handed in. Each is one
/// header without lines, numbered as a bill is and stored as a table window stores its row, with the status button
/// of the bills: an open document is audited, an audited one taken back, and one that the server has taken further
/// closed.
class TfrmCashierCash : public TfrmDocument {
    Q_OBJECT

public:
    TfrmCashierCash(CashDocumentKind kind, QWidget* owner);
    ~TfrmCashierCash() override;

    /// After the inherited one: the number and the date as the title of the document.
    void FormCreate() override;
    void Init() override;
    /// After the inherited one: the number, the operator and status "U".
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// After the inherited one: the status button and the stamps.
    void FillText() override;
    /// The inherited save; then the installation remembers the number, for the next ones while the server is silent.
    void Save() override;

    /// The status button: audit, undo audit or close, by the document's status.
    virtual void spbConfirmClick();

    const CashDocumentKind& Kind() const { return m_kind; }
    QToolButton* spbConfirm() const { return m_status.Button(); }
    QLabel* imgChecked() const { return m_status.Checked(); }
    QLabel* imgFinished() const { return m_status.Finished(); }

protected:
    void FormResize() override;
    /// F12 presses the status button while it shows.
    void FormKeyDown(QKeyEvent& key) override;

private:
    CashDocumentKind m_kind;
    StatusButton m_status;
};

/// The cash float that a cashier borrows (program F04), paid out of an account.
class TfrmTrtCashierBorrowing : public TfrmCashierCash {
    Q_OBJECT

public:
    explicit TfrmTrtCashierBorrowing(QWidget* owner = nullptr);
};

/// The cash that a cashier hands in (program F05), into an account, by a settle method.
class TfrmTrtCashierReturning : public TfrmCashierCash {
    Q_OBJECT

public:
    explicit TfrmTrtCashierReturning(QWidget* owner = nullptr);
};

} // namespace pellora::retail
