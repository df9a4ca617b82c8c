#pragma once

#include "runtime/dialogs/multi_select.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;

namespace pellora {

/// The bulk adjustment of sale prices: the styles chosen on the first page, one organisation and, for each of the six
/// price fields, a rise or fall by a percentage or an amount, or one value for all, become one UPDATE of the tenant's
/// prices. No style chosen, or "所有", adjusts every style; no organisation, every organisation.
///
/// After OK, SelectValue() holds the statement, or nothing when nothing is to change.
class TfrmTslPriceAdjust : public TfrmMutiSelect {
    Q_OBJECT

public:
    explicit TfrmTslPriceAdjust(QWidget* owner = nullptr);

    /// Composes the statement; a box that holds no number refuses, and the dialog stays open.
    void DoEvent() override;
    /// The assignment of one price field, or nothing when its boxes ask for no change.
    QString GetCommand(const QString& field);

    QCheckBox* chkTime() const { return m_chkTime; }
    QDateEdit* dtpStartDate() const { return m_dtpStartDate; }
    QDateEdit* dtpEndDate() const { return m_dtpEndDate; }
    QToolButton* spbOrg() const { return m_spbOrg; }
    QLineEdit* edtOrg() const { return m_edtOrg; }

protected:
    void FormShow();
    void chkTimeClick();
    /// The classes, of which the one chosen lists its styles.
    void spbListClick();
    /// Enter lists the styles of the chosen class, or those without a class when none is chosen.
    void edtTreeKeyPress(QKeyEvent& key) override;
    void spbOrgClick();

    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakePriceGroup(const QString& field, const QString& caption);
    QLineEdit* Box(const QString& field, const QString& which) const;
    /// What the field's boxes set it to, as an expression of the field; nothing when they ask for no change.
    QString NewValue(const QString& field);
    /// Refuses, before anything is written, a fall that would take a price in `scope` (the statement's condition)
    /// below zero, or that cannot be checked.
    void RefuseBelowZero(const QString& scope);

    QCheckBox* m_chkTime = nullptr;
    QDateEdit* m_dtpStartDate = nullptr;
    QDateEdit* m_dtpEndDate = nullptr;
    QToolButton* m_spbOrg = nullptr;
    QLineEdit* m_edtOrg = nullptr;
    bool m_shown = false;
};

} // namespace pellora
