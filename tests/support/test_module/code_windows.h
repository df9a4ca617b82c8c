#pragma once

// The windows of a module for tests, until the product's own modules exist: small editors over cached code tables,
// each with its code and name as placeholder fields.

#include "runtime/forms/editor.h"

namespace pellora::testing {

/// An editor of one cached code table, by its table, key, code and name fields.
class TfrmCodeTable : public TfrmEditor {
    Q_OBJECT

public:
    TfrmCodeTable(QWidget* owner, QString tableName, QString keyField, QString codeField, QString nameField);

    void FormCreate() override;
    void Init() override;

private:
    QString m_table;
    QString m_key;
    QString m_code;
    QString m_name;
};

class TfrmTestColors : public TfrmCodeTable {
    Q_OBJECT

public:
    explicit TfrmTestColors(QWidget* owner = nullptr)
        : TfrmCodeTable(owner, "TbsColors", "colorID", "colorNo", "colorName")
    {
    }
};

class TfrmTestSizes : public TfrmCodeTable {
    Q_OBJECT

public:
    explicit TfrmTestSizes(QWidget* owner = nullptr) : TfrmCodeTable(owner, "TbsSizes", "SizeID", "SizeNo", "SizeName")
    {
    }
};

class TfrmTestUnits : public TfrmCodeTable {
    Q_OBJECT

public:
    explicit TfrmTestUnits(QWidget* owner = nullptr) : TfrmCodeTable(owner, "TbsUnits", "UnitID", "UnitNo", "UnitName")
    {
    }
};

} // namespace pellora::testing
