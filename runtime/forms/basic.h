#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;

namespace pellora {

class TfrmCache;
class TqxLookUpList;

/// The editing state of a window that edits rows.
enum class TqxState { isInsert = 0, isEdit = 1, isBrowser = 2 };

/// One configured field of a window, as its placeholder label describes it.
struct TFieldInfo {
    /// No placeholder label for the control, or an empty field name.
    bool IsNone = true;
    bool IsText = false;
    bool IsLookUp = false;
    bool IsDate = false;
    bool IsList = false;
    bool IsRadio = false;
    bool IsImage = false;
    bool IsMemo = false;
    bool IsFloat = false;
    bool IsInteger = false;
    QString FieldName;
    QString KeyField;
    QString CodeField;
    QString NameField;
    QString TableName;
    /// A value list's or radio group's values, separated by ",": a value's position, from 0, is what is stored.
    QString Items;
    int Width = 0;
    bool IsReadOnly = false;
    bool IsRequired = false;
    /// A date field's layout (0 date, 1 time, 2 date and time), or an organisation lookup's tree type.
    int Kind = 0;
    /// The field's place in the tab order of its container.
    int Order = 0;
};

/// What a placeholder label's `Tag` says the field is.
enum FieldTag {
    kTagDate = 901,
    kTagList = 902,
    kTagLookUp = 903,
    kTagRadio = 904,
    kTagLookUpOther = 905,
    kTagInteger = 906,
    kTagFloat = 907,
    kTagImage = 908,
    kTagMemo = 909,
    kTagText = 999,
};

/// How a placeholder label's colour marks its field.
enum class FieldMark { Ordinary, ReadOnly, Required };

/// Where a window places one field, and what it is: the description from which a placeholder label is made.
struct FieldSpec {
    QString fieldName;
    int tag = kTagText;
    /// Lookups: "table:key field:code field:name field", and for organisations a fifth item, the tree type. Dates:
    /// "Date", "Time" or "DateTime". Value lists and radio groups: the values, separated by ",".
    QString hint;
    FieldMark mark = FieldMark::Ordinary;
    /// The field's place in the tab order of its container, from 0.
    int order = 0;
    QRect bounds;
};

/// Makes the hidden placeholder label "lbl" + field of a field in the container, which CreateEditor() turns into the
/// field's editors. Its `Tag`, `Hint`, colour (`Color`, a QColor: cream read-only, red required, aqua ordinary) and
/// `HelpContext` are kept as properties of those names.
QLabel* AddPlaceholder(QWidget& container, const FieldSpec& field);

/// The parent of every window of the product. It carries what each window gets from its opener (the one cache
/// object, the opener itself, the program's code and caption, the input method) and turns the hidden placeholder
/// labels of a window's description into working field editors: an edit box (or radio group, memo or picture) named
/// "edt" + field, with its underline, its caption and its pop-up button, whose every step reaches the window through
/// six hooks.
///
/// The factory constructs a window and then calls FormCreate(), since a constructor cannot call overrides.
class TfrmBasic : public QDialog {
    Q_OBJECT

public:
    explicit TfrmBasic(QWidget* owner = nullptr);
    ~TfrmBasic() override;

    /// Runs once, after construction, before the opener hands the window anything. Overrides call it first.
    virtual void FormCreate();

    TfrmCache* Cache() const { return m_cache; }
    /// Also shows, on a child "spbConnect", when the cache's connection goes down.
    void SetCache(TfrmCache* cache);
    /// The window that opened this one: the factory gives the main window.
    QWidget* Data() const { return m_data; }
    void SetData(QWidget* opener) { m_data = opener; }
    const QString& ProgramName() const { return m_programName; }
    void SetProgramName(const QString& programName) { m_programName = programName; }
    const QString& ProgramDesc() const { return m_programDesc; }
    /// Also captions the window with the program and the company.
    void SetProgramDesc(const QString& programDesc);
    const QString& ImeName() const { return m_imeName; }
    void SetImeName(const QString& imeName) { m_imeName = imeName; }
    /// The window's width as it was made.
    int DesignWidth() const { return m_designWidth; }
    /// Whether the cache object is connected to its server.
    bool GetOnLine() const;
    bool OnLine() const { return GetOnLine(); }

    /// The window's glyphs by their number: 0 lookup, 1 date, 5 value list, 8 online, 9 offline, 11 the other lookup,
    /// 15 show picture, 16 edit picture.
    static QIcon imgList(int index);

    // The hooks, in the order a derived window meets them.

    /// Before a field's pop-up editor is made: an override may narrow what it offers, or refuse it with SilentAbort.
    virtual void BeforeGetData(const TFieldInfo& fieldInfo);
    /// A pop-up editor (the sender) has written its value.
    virtual void AfterSetData(QObject& sender);
    /// A field's editor has lost the focus, its shown text and key settled.
    virtual void EditExist(const TFieldInfo& fieldInfo);
    /// A field's editor has got the focus.
    virtual void EditEnter(const TFieldInfo& fieldInfo);
    /// Fills the captions of the fields; the base does it for the whole window.
    virtual void RefreshCaption();
    /// The edit button of a lookup list: opens the maintenance window of the looked-up table.
    virtual void EditLookUpClass(TqxLookUpList& list);

    // The field editors

    /// Builds the editors of every placeholder label in the container and in the containers inside it.
    void CreateEditorByConfig(QWidget& container);
    /// Builds the editors of one placeholder label, by its Tag.
    void CreateEditor(QLabel& label);
    /// A framed text field with a coloured caption panel, as bill headers have.
    void CreateTitleEditor(const QString& fieldName, const QString& caption, int left, int top);
    /// Fills the caption labels of the container's fields and puts their editors in tab order.
    void RefreshControlCaption(QWidget& container);
    /// Describes the field that a control belongs to, by its name after the first three characters.
    TFieldInfo GetFieldInfo(const QObject& control) const;
    /// The value at the position, from 0, of a value-list field's items; '' for other fields.
    QString ItemString(const QObject& control, int index) const;
    /// Pops up the read-only colour × size matrix of one style's stock in one warehouse.
    void ShowInventory(const QString& styleID, const QString& wareHouseID, const QRect& rect, QWidget& parent);
    /// Loads a stored picture into an image; leaves it as it was when there is none.
    void GetImage(QLabel& image, const QString& picID);

protected:
    /// Enter moves on from an edit box, a combo box or a radio group to the next control, and presses a focused
    /// button; a memo takes it as a new line, and a grid, list or tree its own way. Escape closes the window from an
    /// edit box placed directly on it, and from nowhere else. The window sees every key before the control that has
    /// the focus; an override calls this first. Marking the key accepted keeps it from the control.
    virtual void FormKeyDown(QKeyEvent& key);
    /// Keeps Escape from the dialog's own handling, which would close the window from any control.
    void keyPressEvent(QKeyEvent* event) override;

    // The handlers of the created editors.
    void EditOnEnter(QWidget& sender);
    void EditOnExist(QWidget& sender);
    /// Whether the typed character may go into the field; a refused one is swallowed.
    bool EditOnKeyPress(QWidget& sender, QChar& key);
    void EditOnKeyDown(QWidget& sender, QKeyEvent& key);
    void SpbPopClick(QWidget& sender);
    void ShowPicture(QWidget& sender);
    /// The picture editor of a picture field, over its image and the picture id that its buttons keep.
    void OpenPictureEditor(QLabel& image, const QString& picID);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusChanged(QWidget* now);
    bool PreviewKey(QWidget& receiver, QKeyEvent& key);
    /// An event of one of the created editors; true when it has been taken.
    bool FieldEvent(QWidget& editor, QEvent& event);

    void CreateLookUpEditor(QLabel& label);
    void CreateRadioEditor(QLabel& label);
    void CreateNormalEditor(QLabel& label);
    void CreateImageEditor(QLabel& label);
    void CreateMemoEditor(QLabel& label);
    void BindEditor(QWidget& editor, bool withFocusHandlers);

    TfrmCache* m_cache = nullptr;
    QPointer<QWidget> m_data;
    QString m_programDesc;
    QString m_programName;
    QString m_imeName;
    int m_designWidth = 0;
};

/// The control of a window with the name, found without regard to case, as the names of created controls are.
template <typename Control>
Control* FindNamed(const QObject& owner, const QString& name)
{
    if (Control* exact = owner.findChild<Control*>(name))
        return exact;
    for (Control* control : owner.findChildren<Control*>()) {
        if (control->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

} // namespace pellora
