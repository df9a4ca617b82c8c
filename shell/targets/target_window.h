#pragma once

#include "shell/targets/month_calendar.h"

#include <QDate>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QFrame;
class QLineEdit;
class QWidget;

namespace pellora {

class TfrmBasic;

/// The frames of a window of sale targets: "Shape1" drawn round the conditions, and "Shape2", black, the area of the
/// grids below them.
struct TargetFrames {
    QFrame* shape1 = nullptr;
    QFrame* shape2 = nullptr;

    /// Shape1 reaches 15 pixels short of the window's right edge, and Shape2 is as wide and ends 35 pixels short of
    /// its bottom.
    void Resize(const QWidget& window) const;
    /// Where the grids go: Shape2 less its one-pixel border.
    QRect GridArea() const;
};
/// Makes the two frames of the window, Shape1 from `conditionsTop` and `conditionsHeight` high, Shape2 from `gridTop`;
/// both 8 pixels from the left and sized as by TargetFrames::Resize().
TargetFrames AddTargetFrames(QWidget& window, int conditionsTop, int conditionsHeight, int gridTop);

/// The organisation and the month that a window of sale targets is built for: the window's organisation editor
/// "edtorgID" and its year and month editors. Once started, a change of any of them rebuilds the window, while the
/// server answers and an organisation is chosen.
class OrgMonthChooser : public QObject {
public:
    /// How the window rebuilds: for the first day of the month, the organisation, and whether the organisation plans
    /// per child organisation (else per employee).
    using Rebuild = std::function<void(const QDate& month, const QString& orgID, bool perOrg)>;

    /// The spins are the window's, placed by AddMonthSpins().
    OrgMonthChooser(TfrmBasic& window, const MonthSpins& spins, Rebuild rebuild);

    /// Takes the organisation's editor once the window has made its field editors; null when it has none.
    void SetOrgEditor(QLineEdit* editor);
    /// Puts the user's organisation and the present month (its year within the editor's range) into the editors,
    /// binds their changes, and builds the window for them.
    void Start();
    /// Rebuilds the window for what the editors hold, when the server answers and an organisation is chosen.
    void Changed();

    /// The trimmed key of the chosen organisation; empty when there is none.
    QString ChosenOrg() const;
    /// The first day of the chosen month.
    QDate Month() const { return m_spins.Month(); }
    /// Whether the cached organisations hold a child of the chosen one.
    bool PerOrg() const;
    /// Records the organisation that the window has been built for, so that only another one rebuilds.
    void Built(const QString& orgID) { m_built = orgID; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmBasic& m_window;
    MonthSpins m_spins;
    Rebuild m_rebuild;
    QLineEdit* m_org = nullptr;
    QString m_built;
    /// Whether a change rebuilds: once the window has put its own organisation and month into the editors.
    bool m_bound = false;
};

} // namespace pellora
