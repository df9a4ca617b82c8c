// The pop-up editors that a field's button opens, the maintenance window behind a lookup list, the stock matrix of a
// style and the pictures of picture fields.
#include "runtime/forms/basic.h"
#include "runtime/forms/class_registry.h"
#include "runtime/forms/field_names.h"

#include "controls/editors/date_time_edit.h"
#include "controls/editors/list_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "controls/quantities/qty_edit.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/pictures/pic_editor.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace pellora {
namespace {

/// Whether the window's class derives from the report base, whose conditions may hold several records.
bool IsReportWindow(const QObject& window)
{
    for (const QMetaObject* parent = window.metaObject()->superClass(); parent != nullptr;
         parent = parent->superClass()) {
        if (QString::fromLatin1(parent->className()).section("::", -1) == u"TfrmQuery")
            return true;
    }
    return false;
}

/// A control's rectangle in the window's coordinates.
QRect InWindow(const QWidget& control, const QWidget& window)
{
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

} // namespace

void TfrmBasic::SpbPopClick(QWidget& sender)
{
    const TFieldInfo info = GetFieldInfo(sender);
    BeforeGetData(info);
    if (info.IsNone)
        return;
    QWidget& parent = *sender.parentWidget();
    auto* edit = FindControl<QLineEdit*>(*this, kEditPrefix + info.FieldName);

    TqxInplaceEdit* popup = nullptr;
    if (info.IsDate) {
        popup = new TqxDateTimeEdit(this);
    } else if (info.IsList) {
        auto* list = new TqxListEdit(this);
        list->resize(info.Width, list->height());
        list->SetItems(info.Items);
        popup = list;
    } else if (info.IsImage) {
        if (auto* image = FindControl<QLabel*>(*this, kImagePrefix + info.FieldName))
            OpenPictureEditor(*image, KeyHint(sender));
        return;
    } else if (info.IsLookUp) {
        DataSet* rows =
            m_cache != nullptr && m_cache->IsCache(info.TableName) ? m_cache->DataSets(info.TableName) : nullptr;
        if (rows == nullptr) {
            // A field that the column dictionary does not caption is named as it is.
            const QString caption = m_cache != nullptr ? m_cache->GetFieldDesc(info.FieldName) : QString();
            ShowHintMessage(QString("没有 %1 的资料可以选择").arg(caption.isEmpty() ? info.FieldName : caption));
            throw SilentAbort();
        }
        if (info.TableName == kOrganizations) {
            auto* tree = new TqxTreeEdit(this);
            tree->SetDataSet(rows);
            tree->SetKeyField(info.FieldName == u"parentOrgID" ? QStringLiteral("orgID") : info.KeyField);
            tree->SetCodeField(info.CodeField);
            tree->SetDisplayField(info.NameField);
            tree->SetParentField("parentOrgID");
            tree->SetTreeType(static_cast<TTreeType>(std::clamp(info.Kind, 0, int(ttCurrentSub))));
            tree->SetCurrentID(m_cache->OrgID());
            popup = tree;
        } else {
            auto* list = new TqxLookUpList(this);
            list->SetLookUpDataSet(rows);
            list->SetKeyField(info.KeyField);
            list->SetCodeField(info.CodeField);
            list->SetDisplayField(info.NameField);
            popup = list;
        }
        popup->SetMultiSelect(IsReportWindow(*this));
    } else {
        return;
    }
    popup->SetParentControl(edit);
    popup->SetOnSetData([this, edit = QPointer<QLineEdit>(edit)](QObject& editor) {
        // What the pop-up wrote is the field's text as the user settled it: leaving the field keeps its key.
        if (edit)
            edit->setProperty(kEnteredText, edit->text());
        AfterSetData(editor);
    });
    popup->PopupAt(*this, InWindow(sender, *this), InWindow(parent, *this));
}

void TfrmBasic::EditLookUpClass(TqxLookUpList& list)
{
    if (m_cache == nullptr || list.LookUpDataSet() == nullptr)
        return;
    QString table = list.LookUpDataSet()->TableName();
    if (table.startsWith(u"cds"))
        table.remove(0, 3);
    const DataSet* programs = m_cache->DataSets("TscProgramObjects");
    if (programs == nullptr || table.isEmpty())
        return;
    const std::optional<Row> program = programs->Find("objectName", table, loCaseInsensitive);
    if (!program || !m_cache->ProgramCanUsed(program->Text("programName").trimmed()))
        return;

    const RegisteredClass& registered = FindClass("Tfrm" + table);
    std::unique_ptr<QObject> made(registered.make(this));
    auto* window = qobject_cast<TfrmBasic*>(made.get());
    if (window == nullptr)
        return;
    window->FormCreate();
    window->SetCache(m_cache);
    window->SetProgramName(program->Text("programName").trimmed());
    // The title of the list's code column, which names the records: "客户编号" captions "客户资料".
    const TqxColumn* codeColumn = list.InnerGrid() != nullptr ? list.InnerGrid()->GetColumns(list.CodeCol()) : nullptr;
    QString caption = codeColumn != nullptr ? codeColumn->Title() : QString();
    if (const qsizetype at = caption.indexOf(u"编号"); at >= 0)
        caption.replace(at, 2, QStringLiteral("资料"));
    window->setWindowTitle(caption);
    window->exec();
    made.reset();
    // The list shows the records as the maintenance window left them, in a table made afresh that takes the focus.
    list.Popup();
    if (QWidget* rows = list.AControl())
        rows->show();
    list.setFocus();
}

void TfrmBasic::ShowInventory(const QString& styleID, const QString& wareHouseID, const QRect& rect, QWidget& parent)
{
    if (m_cache == nullptr)
        return;
    // The stock lives as long as the matrix that shows it.
    auto stock = std::make_shared<DataSet>();
    m_cache->GetData(*stock, ComposeSql(" Select A.qty,A.productID,B.styleID,B.sizeID,B.colorID From TstInventory "
                                        "A,TbsProducts B Where  A.productID in (Select ProductID from TbsProducts "
                                        "Where StyleID=%StyleID%)  And A.wareHouseID=%WareHouseID% And "
                                        "A.productID=B.productID",
                                        {{"StyleID", styleID}, {"WareHouseID", wareHouseID}}));
    auto* matrix = new TqxQtyEdit(this);
    connect(matrix, &QObject::destroyed, [stock] {});
    matrix->SetParentControl(&parent);
    matrix->SetStyles(m_cache->DataSets("TbsStyles"));
    matrix->SetProducts(m_cache->DataSets("TbsProducts"));
    matrix->SetStyleColors(m_cache->DataSets("TbsStyleColors"));
    matrix->SetGroupSizes(m_cache->DataSets("TbsGroupSizes"));
    matrix->SetColors(m_cache->DataSets("TbsColors"));
    matrix->SetSizes(m_cache->DataSets("TbsSizes"));
    matrix->SetDetails(stock.get());
    matrix->SetStyleID(styleID);
    matrix->SetQtyField("qty");
    matrix->SetTitle("< 当前库存量 >");
    matrix->SetReadOnly(true);
    const QRect anchor(parent.mapTo(this, rect.topLeft()), rect.size());
    matrix->PopupAt(*this, anchor, InWindow(parent, *this));
}

void TfrmBasic::GetImage(QLabel& image, const QString& picID)
{
    if (m_cache == nullptr || picID.isEmpty())
        return;
    const WaitCursor wait;
    DataSet rows;
    if (!m_cache->GetData(rows, ComposeSql(" Select * From TbsPictures Where picID=%picID%", {{"picID", picID}})) ||
        rows.IsEmpty() || rows.Get("pic").IsNull())
        return;
    QImage picture;
    if (!picture.loadFromData(rows.Get("pic").Bytes()))
        return;
    // Stretched into the frame, centred, in proportion.
    image.setPixmap(QPixmap::fromImage(picture.scaled(image.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    image.setToolTip(rows.Get("remark").Text());
}

void TfrmBasic::ShowPicture(QWidget& sender)
{
    const TFieldInfo info = GetFieldInfo(sender);
    if (auto* image = FindControl<QLabel*>(*this, kImagePrefix + info.FieldName))
        GetImage(*image, KeyHint(sender));
}

// The picture editor of a picture field: made owned by this window, given the cache, the image and the picture id,
// shown modally and freed.
void TfrmBasic::OpenPictureEditor(QLabel& image, const QString& picID)
{
    // Guarded, since the window that owns it might go while it is shown.
    QPointer<TfrmPicEditor> editor = new TfrmPicEditor(this);
    editor->FormCreate();
    editor->SetCache(m_cache);
    editor->SetPImage(&image);
    editor->SetKeyValue(picID);
    editor->exec();
    delete editor.data();
}

} // namespace pellora
