#pragma once

#include "runtime/forms/editor.h"

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QMenu;

namespace pellora {

class TqxColumn;
class TqxGrid;
class TfrmDocument;

/// A column of a table window's list: the field it shows and its width.
struct ListColumn {
    QString fieldName;
    int width = 100;
};

/// What a table window is, as data: its table, key and code, the fields filled on insert, the fields it shows and the
/// columns of its list. A field without bounds is placed in the next free cell of two columns of fields, in the order
/// given; its tab order is its place in the list unless it says otherwise.
///
///     DocumentSpec Colors()
///     {
///         return {.tableName = "TbsColors", .keyField = "colorID", .codeField = "colorNo",
///                 .fields = {Required("colorNo"), Required("colorName"), Text("remark")},
///                 .columns = {{"colorName", 150}, {"remark", 200}}};
///     }
struct DocumentSpec {
    QString tableName;
    QString keyField;
    /// Numbered on insert, checked for uniqueness, and shown in the list's first column.
    QString codeField;
    QString dateField;
    QString orgField;
    QString wareHouseField;
    std::vector<FieldSpec> fields;
    /// The list's columns after the code.
    std::vector<ListColumn> columns;
    /// For a table that holds rows of several tenants, such as the tenant register: the condition that a search on
    /// the server puts in place of the logged-in tenant's. Empty for the tenant's own rows, as every other table has.
    QString tenantCondition;
};

// The fields of a description, by kind.

FieldSpec Text(const QString& fieldName, FieldMark mark = FieldMark::Ordinary);
FieldSpec Required(const QString& fieldName);
FieldSpec ReadOnly(const QString& fieldName);
/// `lookup` is "table:key field:code field:name field".
FieldSpec Lookup(const QString& fieldName, const QString& lookup, FieldMark mark = FieldMark::Ordinary);
/// `kind` is "Date", "Time" or "DateTime".
FieldSpec DateEdit(const QString& fieldName, const QString& kind = QStringLiteral("Date"),
                   FieldMark mark = FieldMark::Ordinary);
/// `items` are separated by ","; the position of the chosen one, from 0, is stored.
FieldSpec ValueList(const QString& fieldName, const QString& items, FieldMark mark = FieldMark::Ordinary);
FieldSpec Radio(const QString& fieldName, const QString& items, FieldMark mark = FieldMark::Ordinary);
FieldSpec Whole(const QString& fieldName, FieldMark mark = FieldMark::Ordinary);
FieldSpec Decimal(const QString& fieldName, FieldMark mark = FieldMark::Ordinary);

/// The list's column of the field, or null.
TqxColumn* ListColumnOf(TqxGrid& grid, const QString& fieldName);
/// Makes the list's column of a key field show the record it names; `lookup` is "table:key field:code field:name
/// field", as a lookup field has it.
void ShowLookedUp(TqxGrid& grid, const QString& fieldName, const QString& lookup);

/// The base of every window that keeps the rows of one table through field editors: master data, code tables and,
/// through the bill base, every business document. To the editor base it adds the editors filled from the current
/// row and written back to it, a list of the rows found that takes the editors' place, navigation, a search typed
/// into the same editors, numbering of new codes, the checks before a save, the guard against deleting a row that
/// others refer to, printing and the list's settings.
///
/// The rows are the shared cached table where the cache keeps the table: a change that is not stored on the server
/// does not stay in it, and the filter it had is put back when the window closes.
class TfrmDocument : public TfrmEditor {
    Q_OBJECT

public:
    explicit TfrmDocument(QWidget* owner = nullptr);
    ~TfrmDocument() override;

    /// Runs Init() and then builds the editors of its fields.
    void FormCreate() override;
    /// The list's column titles too.
    void RefreshCaption() override;
    /// Creates the list; a derived window calls it first and then describes itself.
    void Init() override;

    void Insert() override;
    /// Refused, after cancelling, on a row without code.
    void Edit() override;
    /// Stores the row on the server; when that fails, the window is still editing what was typed.
    void Save() override;
    void Cancle() override;
    /// Refused while other rows refer to the row, or when that cannot be checked; a row the server does not delete
    /// comes back.
    void Delete() override;
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// Required fields, dates, and lookups whose typed text names no record.
    void CheckError(QString& message) override;
    /// Refuses a code that the tenant already uses, and puts the row's back.
    void EditExist(const TFieldInfo& fieldInfo) override;

    // The operations a table window adds, in the order a derived window meets them

    /// Binds the lookup columns of the list.
    virtual void RefreshLookupDataSet();
    virtual void First();
    virtual void Previous();
    virtual void Next();
    virtual void Last();
    virtual void Print();
    /// Finds the rows that the editors' texts describe, within the user's scopes.
    virtual void Search();
    /// Empties all editors and grids.
    virtual void Clear();
    /// Copies the current row into the editors.
    virtual void FillText();
    /// Nothing here: the bill base fills its lines.
    virtual void FillGrid();
    /// Switches between the list and the editors.
    virtual void ShowHide();
    /// The column settings of the list.
    virtual void ShowSetting();

    /// Stands on the row of the key when the window opens: on it in a cached table, whose other rows stay, or on
    /// the one row read from the server.
    void OpenKey(const QString& key);
    /// Text blue while editing, black otherwise.
    void EnableEdit(bool on);
    /// Binds a grid's lookup columns: "Self" to its own table, any other to its cached rows. A cached table is looked
    /// up whole, in a copy taken now, whatever a search or the user's shop narrows it to; a table that is not cached
    /// has only the rows read.
    void InnerRefreshLookUpDataSet(TqxGrid& grid);

    const QString& SavedFilter() const { return m_savedFilter; }
    const QString& CodeField() const { return m_codeField; }
    void SetCodeField(const QString& field) { m_codeField = field; }
    const QString& DateField() const { return m_dateField; }
    void SetDateField(const QString& field) { m_dateField = field; }
    const QString& OrgField() const { return m_orgField; }
    void SetOrgField(const QString& field) { m_orgField = field; }
    const QString& WareHouseField() const { return m_wareHouseField; }
    void SetWareHouseField(const QString& field) { m_wareHouseField = field; }
    /// See DocumentSpec::tenantCondition.
    const QString& TenantCondition() const { return m_tenantCondition; }
    void SetTenantCondition(const QString& condition) { m_tenantCondition = condition; }
    TqxGrid* MasterGrid() const { return m_masterGrid; }
    /// Not owned.
    void SetMasterGrid(TqxGrid* grid) { m_masterGrid = grid; }
    /// Appends a column to the list.
    void AddListColumn(const QString& fieldName, int width);

    QToolButton* spbQuery() const { return m_query; }
    QToolButton* spbFirst() const { return m_first; }
    QToolButton* spbPrevious() const { return m_previous; }
    QToolButton* spbNext() const { return m_next; }
    QToolButton* spbLast() const { return m_last; }
    QToolButton* spbPrint() const { return m_print; }
    QToolButton* spbShowHide() const { return m_showHide; }
    QToolButton* spbSetting() const { return m_setting; }
    QMenu* popFind() const { return m_popFind; }
    QMenu* popSetting() const { return m_popSetting; }

protected:
    /// What the save must refuse in the field editors of the container: an empty required field, a date that is none,
    /// a lookup whose text names no record. The base checks the fields placed on the window; a window whose fields
    /// stand in panels checks those too.
    QStringList FieldFaults(const QWidget& container, Qt::FindChildOptions options) const;
    /// Configures the window from its description: table, key, code and the filled fields, the fields placed on the
    /// window, and the list's columns. For Init(), after the inherited one.
    void Describe(const DocumentSpec& spec);
    /// Whether a save or delete goes to the server from here; the bill base sends its bills its own way.
    void SetSendsRows(bool on) { m_sendsRows = on; }

    virtual void FormShow();
    /// Whether the window may close: a pending change is saved when the user wants it, and stays when that fails.
    virtual bool FormClose();
    virtual void FormResize();
    /// F6 to F11 after the editor's keys.
    void FormKeyDown(QKeyEvent& key) override;
    void GridOnClick();
    void GridOnDBClick();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

    /// After a save that the server refused: the row is edited again with what the editors hold.
    void EditAgain(DataSet& rows, TqxState state, const std::vector<Value>& typed);

private:
    QToolButton* AddBarButton(QWidget& bar, const QString& name, const QString& text, const char* glyph);
    void PlaceButtons();
    /// The editors' texts into the current row, which is being edited.
    void WriteEditors(DataSet& rows);
    /// The server takes the row's changes, or they are taken back out of the rows and false returned.
    bool SendChanges(DataSet& rows);
    void RefreshList();
    /// The conditions of the search, each joined with " And ".
    QString SearchConditions();
    void SearchFailed(DataSet& rows, bool cached);
    bool ListShown() const;

    QString m_savedFilter;
    QList<SortKey> m_savedOrder;
    QString m_codeField;
    QString m_dateField;
    QString m_orgField;
    QString m_wareHouseField;
    QString m_tenantCondition;
    QString m_openedKey;
    bool m_sendsRows = true;
    bool m_formShown = false;
    /// Fields placed without bounds so far.
    int m_placedFields = 0;
    /// The whole rows of the cached tables that the list's lookup columns name, by table name in lower case.
    std::map<QString, DataSet> m_lookupRows;

    TqxGrid* m_masterGrid = nullptr;
    QFrame* m_shapeBK = nullptr;
    QLabel* m_programDescLabel = nullptr;
    QToolButton* m_query = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_showHide = nullptr;
    QToolButton* m_setting = nullptr;
    QMenu* m_popFind = nullptr;
    QMenu* m_popSetting = nullptr;
};

/// A table window that is nothing but its description: a code table, or any window without rules of its own.
class TfrmSpecDocument : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmSpecDocument(DocumentSpec spec, QWidget* owner = nullptr);
    void Init() override;

private:
    DocumentSpec m_spec;
};

/// Registers a window described by data under its class name, for as long as it lives: a module holds one for each
/// such window, as a static object of its entry file.
///
///     const DocumentRegistration colors{"TfrmTbsColors", Colors};
class DocumentRegistration {
public:
    DocumentRegistration(const char* name, std::function<DocumentSpec()> describe);
    ~DocumentRegistration();
    DocumentRegistration(const DocumentRegistration&) = delete;
    DocumentRegistration& operator=(const DocumentRegistration&) = delete;

private:
    QString m_name;
};

} // namespace pellora
