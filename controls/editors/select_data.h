#pragma once

#include "controls/editors/inplace_edit.h"
#include "controls/editors/search.h"
#include "platform/data/data_set.h"

namespace pellora {

struct TGetDataConfig;

/// A pop-up table of records from which the user picks one to fill several cells of the receiving grid's current row
/// at once: the n-th source field of the picked record goes into the column whose field is the n-th destination field.
/// A column that the grid's edit box stands on receives it in the edit box, and takes it when the user leaves the
/// cell. Enter or a double-click picks the row; typing the beginning of a value of a shown field finds one.
///
/// The records are read through a view of their own: the data set's cursor, filter and order stay as they were.
class TqxSelectData : public TqxInplaceEdit {
    Q_OBJECT

public:
    /// As wide as its columns.
    explicit TqxSelectData(QWidget* owner);

    const DataSet* GetDataSet() const { return m_source; }
    /// The records; not owned.
    void SetDataSet(const DataSet* rows) { m_source = rows; }
    /// Comma-separated field names.
    const QString& SourceList() const { return m_sourceList; }
    void SetSourceList(const QString& fields) { m_sourceList = fields; }
    const QString& DestList() const { return m_destList; }
    void SetDestList(const QString& fields) { m_destList = fields; }
    /// The three at once, from a record-picker column.
    void SetConfig(const TGetDataConfig& config);

    TqxGrid* InnerGrid() const { return m_grid; }

    void Popup() override;
    /// Tells the owner first, then fills the receiving grid's row.
    void DoEvent() override;

protected:
    bool TakesKey(const QKeyEvent& key) const override;
    void KeyTaken(const QKeyEvent& key) override;
    bool InputTaken(const QInputMethodEvent& event) override;

private:
    void Typed(QString typed, const QString& piece);

    const DataSet* m_source = nullptr;
    QString m_sourceList;
    QString m_destList;

    DataSet m_rows;
    TqxGrid* m_grid = nullptr;
    RowSearch m_search;
    TypeAhead m_typed;
};

} // namespace pellora
