#pragma once

// The quantities bought against those sold in a period, per organisation, grouped by one attribute of the goods.

#include "modules/analysis/analysis_query.h"

namespace pellora {

/// Purchases against sales: the grouping's columns, the purchased quantity, what each organisation sold (the result's
/// "O" + organisation number fields, titled with the organisations' names), the sold quantity, and "仓库", bought less
/// sold.
class TfrmSPstPrSlQuery : public analysis::TfrmAnalysisQuery {
    Q_OBJECT

public:
    explicit TfrmSPstPrSlQuery(QWidget* owner = nullptr);

    /// After the base's binding: grouped by goods each style and colour shown once per run, the organisations' titles,
    /// and "仓库".
    void FillGrid() override;
    /// After the base's: the seasons' names on the empty grid.
    void FormShow() override;

protected:
    /// The columns of the result; before the first query those of the goods.
    void DefineColumns(TqxGrid& grid) override;

private:
    void BlankRepeats(TqxGrid& grid) const;
};

} // namespace pellora
