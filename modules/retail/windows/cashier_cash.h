#pragma once

#include "shell/bill/audited_document.h"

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
class TfrmCashierCash : public TfrmAuditedDocument {
    Q_OBJECT

public:
    TfrmCashierCash(CashDocumentKind kind, QWidget* owner);
    ~TfrmCashierCash() override;

    /// After the inherited one: the number and the date as the title of the document.
    void FormCreate() override;
    void Init() override;
    const CashDocumentKind& Kind() const { return m_kind; }

private:
    CashDocumentKind m_kind;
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
