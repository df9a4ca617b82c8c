#pragma once

#include "shell/document/document.h"

class QTreeWidget;

namespace pellora {

/// The sale prices of each style at each organisation, within their dates: what the sale price rule finds for a bill
/// line. Beside the list stands the tree of organisations, which narrows the list to one of them, and "调价&A" opens
/// the bulk adjustment.
class TfrmTslSalePrice : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTslSalePrice(QWidget* owner = nullptr);
    void Init() override;
    /// The tree and its frame stand beside the list while it is shown; the editors give way to them.
    void ShowHide() override;

    QTreeWidget* tvwOrg() const { return m_tvwOrg; }
    QToolButton* spbAjustPrice() const { return m_spbAjustPrice; }
    /// The organisation whose prices the list shows; empty for all.
    const QString& OrgID() const { return m_orgID; }

protected:
    /// Builds the tree of organisations afresh.
    void FormShow() override;
    void FormResize() override;
    void tvwOrgClick();
    /// Runs the bulk adjustment that the dialog composes, and shows the prices that the server then holds.
    void spbAjustPriceClick();

private:
    /// The list shows only the prices of the organisation.
    void SetOrgID(const QString& orgID);
    /// The filter of the organisation's prices, within what the table showed when the window opened.
    QString OrgFilter() const;
    void RefreshRows();

    QString m_orgID;
    /// The width that the list's last column is described with.
    int m_lastColumnWidth = 0;
    QFrame* m_shpTree = nullptr;
    QTreeWidget* m_tvwOrg = nullptr;
    QToolButton* m_spbAjustPrice = nullptr;
};

} // namespace pellora
