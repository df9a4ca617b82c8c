/*
 * Sets up the style form on top of the general document window: Init describes the table, its
 * fields, their places and the list columns, and the other overrides run the base step first and
 * then add what styles need. The picture field ties several of them together. InsertSystemField
 * and Edit write the style's own key into it, while FillText handles rows where it is still empty
 * without changing them. The products button opens a modal window for the current style, which
 * must be saved first.
 */
#include "modules/basis/styles.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "modules/basis/products.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLabel>
#include <QToolButton>

namespace pellora::basis {
namespace {

// Both the field's name in the data set and the ending of the control names that FillText looks
// up, so the two must stay the same.
const QString kPicture = QStringLiteral("pic");

// Never returns, so the code after a call can rely on the refused condition being false.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// A field of the style form at its place: `column` 0 or 1 of the fields, `line` from the top.
FieldSpec At(FieldSpec field, int column, int line, int order)
{
    field.order = order;
    field.bounds = {column == 0 ? 110 : 405, 140 + line * 30, 190, 16};
    return field;
}

// These three serve both the field's lookup and the list column, so form and list resolve an ID
// through the same table and fields.
const QString kGroups = QStringLiteral("TbsGroups:groupID:groupNo:groupName");
const QString kClasses = QStringLiteral("TbsClasses:classID:classNo:className");
const QString kBrands = QStringLiteral("TbsBrands:brandID:brandNo:brandName");

} // namespace

TfrmTbsStyles::TfrmTbsStyles(QWidget* owner) : TfrmDocument(owner)
{
    resize(860, 500);
}

void TfrmTbsStyles::Init()
{
    TfrmDocument::Init();
    FieldSpec picture{.fieldName = kPicture, .tag = kTagImage};
    picture.order = 8;
    // Placed by hand because At gives a fixed size; x 640 clears the second column, which ends at
    // 405 + 190 = 595.
    picture.bounds = {640, 160, 190, 220};
    Describe({.tableName = "TbsStyles",
              .keyField = "styleID",
              .codeField = "styleNo",
              .fields = {At(Required("styleNo"), 0, 0, 0),
                         At(Required("styleName"), 0, 1, 1),
                         At(Lookup("groupID", kGroups, FieldMark::Required), 0, 2, 2),
                         At(Lookup("classID", kClasses), 0, 3, 3),
                         At(Lookup("brandID", kBrands), 0, 4, 4),
                         At(Lookup("ingredientID", "TbsIngredients:ingredientID:ingredientNo:ingredientName"), 0, 5, 5),
                         At(Lookup("unitID", "TbsUnits:UnitID:UnitNo:UnitName", FieldMark::Required), 0, 6, 6),
                         At(Text("year"), 0, 7, 7),
                         picture,
                         At(Radio("gender", "不区分,男,女"), 0, 8, 9),
                         At(Lookup("seasonID", "TbsSeasons:seasonID:seasonNo:seasonName"), 0, 9, 10),
                         At(Decimal("costPrice"), 1, 0, 11),
                         At(Decimal("brandPrice"), 1, 1, 11),
                         At(Decimal("wholesalePrice"), 1, 2, 11),
                         At(Decimal("purchasePrice"), 1, 3, 12),
                         At(Decimal("retailPrice"), 1, 4, 12),
                         At(Text("clothCode"), 1, 5, 13),
                         At(Text("remark"), 1, 6, 13),
                         At(ReadOnly("creator"), 1, 7, 14),
                         At(ReadOnly("dateCreated"), 1, 8, 15)},
              .columns = {{"styleName", 120}, {"groupID", 80}, {"classID", 80}, {"brandID", 80}, {"costPrice", 80}}});
    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(80);
    ShowLookedUp(list, "groupID", kGroups);
    ShowLookedUp(list, "classID", kClasses);
    ShowLookedUp(list, "brandID", kBrands);
    if (const int cost = list.ColumnIndex("costPrice"); cost > 0)
        list.Columns(cost)->SetIsCurrency(true);

    m_products = new QToolButton(this);
    m_products->setObjectName("spbProducts");
    m_products->setText("货品定义(&P)");
    m_products->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_products, &QToolButton::clicked, this, [this] { Guarded([&] { spbProductsClick(); }); });
}

void TfrmTbsStyles::FormResize()
{
    TfrmDocument::FormResize();
    // A resize that comes before Init has made the button has nothing to place.
    if (m_products == nullptr)
        return;
    // At the right edge of the top bar, beside the list and settings buttons' row.
    m_products->adjustSize();
    // A button 80 wide gets max(100, 92) = 100, and in a window 860 wide it starts at 860 - 100 -
    // 4 = 756.
    const int width = std::max(100, m_products->width() + 12);
    m_products->setGeometry(this->width() - width - 4, spbShowHide()->y() + spbShowHide()->height() + 4, width, 22);
    m_products->raise();
}

void TfrmTbsStyles::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmDocument::InsertSystemField(dataSet, keyField);
    // Read after the base call, so a key set there is the one copied.
    dataSet.Set(kPicture, dataSet.Get(keyField));
}

void TfrmTbsStyles::Edit()
{
    TfrmDocument::Edit();
    DataSet& rows = *GetDataSet();
    // Fills only an empty picture field, and only if the base call really left the row in edit
    // mode; an existing value stays.
    if (rows.IsEditing() && rows.Get(kPicture).Text().trimmed().isEmpty())
        rows.Set(kPicture, rows.Get(KeyField()));
}

void TfrmTbsStyles::FillText()
{
    TfrmDocument::FillText();
    DataSet& rows = *GetDataSet();
    // An empty data set still counts while it is editing, as with the first row being added.
    if (!rows.IsOpen() || (rows.IsEmpty() && !rows.IsEditing()))
        return;
    if (!rows.Get(kPicture).Text().trimmed().isEmpty())
        return;
    const QString key = rows.Get(KeyField()).Text().trimmed();
    // The row is not in edit mode for certain here, so the key goes to the picture's controls as a
    // hint and the data stays unchanged.
    for (const char* prefix : {"emg", "dmg", "img"})
        if (auto* control = findChild<QWidget*>(prefix + kPicture))
            SetKeyHint(*control, key);
    if (auto* show = findChild<QToolButton*>("dmg" + kPicture)) {
        // The query is skipped offline or without a key, and the button is then hidden.
        const bool stored =
            OnLine() && !key.isEmpty() &&
            !Cache()
                 ->GetValue(ComposeSql("Select picID From TbsPictures Where picID=%picID%", {{"picID", key}}))
                 .isEmpty();
        show->setVisible(stored);
    }
}

void TfrmTbsStyles::spbProductsClick()
{
    if (!OnLine())
        Refuse("离线状态不能做操作");
    DataSet& rows = *GetDataSet();
    // Outside browse mode the row may hold unsaved values, and an empty list has no key to pass
    // on.
    if (State() != TqxState::isBrowser || !rows.IsOpen() || rows.IsEmpty())
        Refuse("请保存款式资料");
    TfrmTbsProducts products(this);
    products.FormCreate();
    products.SetCache(Cache());
    products.setWindowTitle("[" + rows.Get("styleNo").Text().trimmed() + "] " + rows.Get("styleName").Text().trimmed() +
                            " 款货品定义");
    products.SetStyleID(rows.Get(KeyField()).Text().trimmed());
    // Blocks until the window closes, so the local object lives as long as it is shown.
    products.exec();
}

} // namespace pellora::basis
