#pragma once

#include "shell/bill/bill.h"

#include <functional>

namespace pellora::account {

/// What one of the simple money bills is: its tables and fields, the header, the list and the lines.
struct MoneyBillSpec {
    QString tableName;
    QString keyField;
    QString detailTableName;
    QString codeField;
    QString dateField;
    QString billCode;
    std::vector<FieldSpec> header;
    /// The list's columns after the number, and the lookups of those that hold a key: field, width and lookup.
    std::vector<ListColumn> columns;
    std::vector<std::tuple<QString, int, QString>> listLookups;
    /// Adds the columns of the lines after the row number.
    std::function<void(TqxGrid&)> lines;
};

/// A bill of money that settles no partner's bills: other income into an account, an expense out of one, or an
/// adjustment of the value of stock. Its lines are typed; a new one belongs to the user's organisation and employee.
class TfrmMoneyBill : public TfrmBill {
    Q_OBJECT

public:
    TfrmMoneyBill(MoneyBillSpec spec, QWidget* owner);

    void Init() override;
    /// After the inherited one: the user's organisation and employee.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;

protected:
    void FormShow() override;

private:
    MoneyBillSpec m_spec;
};

/// Other income "I05": money into an account, by type of income.
class TfrmTacOtherGathering : public TfrmMoneyBill {
    Q_OBJECT

public:
    explicit TfrmTacOtherGathering(QWidget* owner = nullptr);
};

/// An expense "I04": money out of an account, by type of expense.
class TfrmTacOtherPaying : public TfrmMoneyBill {
    Q_OBJECT

public:
    explicit TfrmTacOtherPaying(QWidget* owner = nullptr);
};

/// A money adjustment "I06": the value of a product's stock in a warehouse changed by an amount, its quantity left.
class TfrmTacMoneyAdjustment : public TfrmMoneyBill {
    Q_OBJECT

public:
    explicit TfrmTacMoneyAdjustment(QWidget* owner = nullptr);
};

} // namespace pellora::account
