#include "runtime/forms/basic.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/event_guard.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/images.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace pellora {
namespace {

/// Whether the widget lies inside an open pop-up editor, whose own keys come first.
bool InsidePopup(const QWidget* widget)
{
    for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<const TqxInplaceEdit*>(widget) != nullptr)
            return true;
    return false;
}

/// Whether the widget lies inside a grid, list or tree, whose edit box and keys are its own.
bool InsideItemView(const QWidget* widget)
{
    for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(widget) != nullptr)
            return true;
    return false;
}

bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TfrmBasic::TfrmBasic(QWidget* owner) : QDialog(owner)
{
    // The window sees every key before its controls do.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    resize(536, 348);
}

TfrmBasic::~TfrmBasic()
{
    // QDialog hides the window as it goes, which moves the focus: by then this window's members are gone, so it hears
    // of that no more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
}

void TfrmBasic::FormCreate()
{
    m_designWidth = width();
}

void TfrmBasic::SetCache(TfrmCache* cache)
{
    if (m_cache)
        disconnect(m_cache, &TfrmCache::Disconnected, this, nullptr);
    m_cache = cache;
    if (cache == nullptr)
        return;
    // A window made before it knew its cache shows the connection as it is once it does.
    if (auto* connection = findChild<QAbstractButton*>("spbConnect"))
        connection->setIcon(imgList(cache->IsOnline() ? 8 : 9));
    connect(cache, &TfrmCache::Disconnected, this, [this] {
        if (auto* connection = findChild<QAbstractButton*>("spbConnect"))
            connection->setIcon(imgList(9));
    });
}

void TfrmBasic::SetProgramDesc(const QString& programDesc)
{
    m_programDesc = programDesc;
    setWindowTitle(programDesc + " - " + (m_cache ? m_cache->CompanyName() : QString()));
}

bool TfrmBasic::GetOnLine() const
{
    return m_cache && m_cache->IsOnline();
}

QIcon TfrmBasic::imgList(int index)
{
    return WindowImage(index);
}

void TfrmBasic::BeforeGetData(const TFieldInfo& fieldInfo)
{
    Q_UNUSED(fieldInfo)
}

void TfrmBasic::AfterSetData(QObject& sender)
{
    Q_UNUSED(sender)
}

void TfrmBasic::EditExist(const TFieldInfo& fieldInfo)
{
    Q_UNUSED(fieldInfo)
}

void TfrmBasic::EditEnter(const TFieldInfo& fieldInfo)
{
    Q_UNUSED(fieldInfo)
}

void TfrmBasic::RefreshCaption()
{
    RefreshControlCaption(*this);
}

void TfrmBasic::FormKeyDown(QKeyEvent& key)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != this)
        return;
    if (IsEnter(key)) {
        // Enter goes from control to control; a memo is no line edit and keeps it, as a grid does for its edit box.
        if (InsideItemView(focused))
            return;
        if (qobject_cast<QPushButton*>(focused) != nullptr || qobject_cast<QToolButton*>(focused) != nullptr) {
            key.accept();
            static_cast<QAbstractButton*>(focused)->click();
        } else if (qobject_cast<QLineEdit*>(focused) != nullptr || qobject_cast<QComboBox*>(focused) != nullptr ||
                   qobject_cast<TqxRadioGroup*>(focused->parentWidget()) != nullptr) {
            // The buttons of a radio group are one stop in the tab order, which the focus leaves as a whole.
            key.accept();
            focusNextChild();
        }
    } else if (key.key() == Qt::Key_Escape) {
        if (qobject_cast<QLineEdit*>(focused) != nullptr && focused->parentWidget() == this) {
            close();
            key.accept();
        }
    }
}

void TfrmBasic::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmBasic::PreviewKey(QWidget& receiver, QKeyEvent& key)
{
    if (receiver.window() != this || InsidePopup(&receiver))
        return false;
    // The key goes on to the control as it came, accepted: Qt passes an ignored key on to the control's parents,
    // which would take a Tab a second time.
    const bool accepted = key.isAccepted();
    key.ignore();
    Guarded([&] { FormKeyDown(key); });
    if (key.isAccepted())
        return true;
    key.setAccepted(accepted);
    return false;
}

bool TfrmBasic::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return QDialog::eventFilter(watched, event);
    // A key reaches the application's filter once for the focused widget, and again for each parent that the widget
    // passes it on to: the window previews it only on its way to the focused one.
    if (event->type() == QEvent::KeyPress && widget == QApplication::focusWidget())
        if (PreviewKey(*widget, static_cast<QKeyEvent&>(*event)))
            return true;
    if (widget->window() == this && widget->property("fieldEditor").toBool())
        if (FieldEvent(*widget, *event))
            return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmBasic::FocusChanged(QWidget* now)
{
    // A lookup list that takes the focus gets its edit button pointed at the maintenance window of its table.
    for (QWidget* widget = now; widget != nullptr && widget->window() == this; widget = widget->parentWidget())
        if (auto* list = qobject_cast<TqxLookUpList*>(widget)) {
            list->SetOnEditClick([this](TqxLookUpList& sender) { Guarded([&] { EditLookUpClass(sender); }); });
            return;
        }
}

} // namespace pellora
