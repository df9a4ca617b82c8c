#pragma once

#include "runtime/forms/basic.h"

class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;

namespace pellora {

class DataSet;

/// Which warehouses each organisation of the chain may use: the organisations' bills and look-ups offer those
/// warehouses. The tree picks an organisation; of the two lists beside it, the first holds the warehouses assigned to
/// it and the second the others, and a double-click (or Enter) moves a warehouse across. The moves wait in the cached
/// assignments until "确定(&Y)" sends them; closing without sending them takes them back.
class TfrmTstWarehouseOrgs : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmTstWarehouseOrgs(QWidget* owner = nullptr);
    ~TfrmTstWarehouseOrgs() override;

    void FormCreate() override;

    /// Makes the organisation current and lists its warehouses, assigned and not, in the order of the warehouses.
    void SetOrgID(const QString& orgID);
    const QString& OrgID() const { return m_orgID; }

    QTreeWidget& tvwOrgs() const { return *m_orgs; }
    QListWidget& lvwWareHouseOrg() const { return *m_assigned; }
    QListWidget& lvwWareHouse() const { return *m_others; }

    // The handlers, by the names that the window's controls are bound to.

    void FormShow();
    void tvwOrgsChange();
    /// Assigns the chosen warehouse to the organisation.
    void lvwWareHouseDblClick();
    /// Takes the chosen warehouse from the organisation.
    void lvwWareHouseOrgDblClick();
    /// Sends the moves and closes; a refusal keeps the window open with the moves, to be sent again or dropped.
    void spbOKClick();
    void spbCancleClick();
    void FormResize();
    /// Drops the moves that were not sent, and takes the assignments afresh from the server.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    /// The warehouse that an entry of either list stands for.
    static QString WarehouseOf(const QListWidgetItem& item);
    void AddEntry(QListWidget& list, const QString& warehouseID, const QString& caption, bool assigned);

    DataSet* m_warehouseOrgs = nullptr;
    DataSet* m_warehouses = nullptr;
    DataSet* m_organizations = nullptr;
    QString m_orgID;
    bool m_shown = false;

    QFrame* m_frames[3] = {};
    QTreeWidget* m_orgs = nullptr;
    QListWidget* m_assigned = nullptr;
    QListWidget* m_others = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace pellora
