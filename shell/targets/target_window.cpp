/*
 * Lays out the two frames of a sale target window and turns changes of its organisation, year and
 * month editors into calls of the window's rebuild callback. Start() fills the editors first and
 * binds them afterwards, so filling leads to one Changed() rather than one per editor. From then
 * on the spin boxes call Changed() directly, while a new organisation key arrives through the
 * event filter and the event queue.
 */
#include "shell/targets/target_window.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/basic.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>

namespace pellora {

void TargetFrames::Resize(const QWidget& window) const
{
    // Shape1 is resized first because Shape2 copies its width. In a window 800 wide, with Shape1
    // at x 8, both become 777 wide.
    shape1->resize(window.width() - shape1->x() - 15, shape1->height());
    shape2->resize(shape1->width(), window.height() - shape2->y() - 35);
}

QRect TargetFrames::GridArea() const
{
    return shape2->geometry().adjusted(1, 1, -1, -1);
}

TargetFrames AddTargetFrames(QWidget& window, int conditionsTop, int conditionsHeight, int gridTop)
{
    TargetFrames frames;
    frames.shape1 = new QFrame(&window);
    frames.shape1->setObjectName("Shape1");
    frames.shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    frames.shape1->setGeometry(8, conditionsTop, 0, conditionsHeight);
    frames.shape2 = new QFrame(&window);
    frames.shape2->setObjectName("Shape2");
    frames.shape2->setAutoFillBackground(true);
    QPalette black = frames.shape2->palette();
    black.setColor(QPalette::Window, Qt::black);
    frames.shape2->setPalette(black);
    frames.shape2->setGeometry(8, gridTop, 0, 0);
    frames.Resize(window);
    return frames;
}

OrgMonthChooser::OrgMonthChooser(TfrmBasic& window, const MonthSpins& spins, Rebuild rebuild)
    : QObject(&window), m_window(window), m_spins(spins), m_rebuild(std::move(rebuild))
{
}

void OrgMonthChooser::SetOrgEditor(QLineEdit* editor)
{
    if (m_org != nullptr)
        m_org->removeEventFilter(this);
    m_org = editor;
    if (m_org != nullptr)
        m_org->installEventFilter(this);
}

void OrgMonthChooser::Start()
{
    TfrmCache& cache = *m_window.Cache();
    if (m_org != nullptr) {
        m_org->setText(cache.OrgName());
        SetKeyHint(*m_org, cache.OrgID());
    }
    const QDate today = QDate::currentDate();
    m_spins.year->setValue(std::clamp(today.year(), kFirstYear, kLastYear));
    m_spins.month->setValue(today.month());
    connect(m_spins.year, &QSpinBox::valueChanged, this, [this] { Guarded([&] { Changed(); }); });
    connect(m_spins.month, &QSpinBox::valueChanged, this, [this] { Guarded([&] { Changed(); }); });
    m_bound = true;
    Changed();
}

// Offline, or with no organisation chosen, it returns without calling the callback; a chooser
// without an organisation editor therefore never rebuilds.
void OrgMonthChooser::Changed()
{
    if (!m_window.OnLine())
        return;
    const QString orgID = ChosenOrg();
    if (orgID.isEmpty())
        return;
    m_rebuild(Month(), orgID, PerOrg());
}

QString OrgMonthChooser::ChosenOrg() const
{
    return m_org != nullptr ? KeyHint(*m_org).trimmed() : QString();
}

bool OrgMonthChooser::PerOrg() const
{
    return HasChildOrganisations(*m_window.Cache(), ChosenOrg());
}

// The rebuild is queued, so it runs after the code that is setting the key has returned. Comparing
// with m_built ignores changes of the editor's other dynamic properties once Built() has recorded
// the present key.
bool OrgMonthChooser::eventFilter(QObject* watched, QEvent* event)
{
    // The organisation has changed once its editor keeps another key.
    if (watched == m_org && m_bound && event->type() == QEvent::DynamicPropertyChange && ChosenOrg() != m_built)
        QMetaObject::invokeMethod(
            this, [this] { Guarded([&] { Changed(); }); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace pellora
