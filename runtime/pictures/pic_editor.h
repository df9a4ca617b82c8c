#pragma once

#include "controls/column_dialog/sizer.h"
#include "runtime/forms/basic.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>

class QAction;
class QFrame;
class QMenu;
class QScrollArea;
class QToolButton;

namespace pellora {

/// Shows the picture in a picture field's image, fitted into it in proportion, and keeps it whole beside: what the
/// picture editor hands back. A null picture clears the image.
void ShowWholePicture(QLabel& image, const QImage& picture);
/// The picture that a field's image shows: whole where ShowWholePicture() put it there and nothing has replaced it
/// since, else as shown; null when it shows none. What the picture editor starts from.
QImage WholePicture(const QLabel& image);

/// The editor of a record's picture, as a picture field shows it: a style's photo, an employee's, an organisation's.
/// The user loads pictures and types texts, moves and sizes them with the mouse or the arrow keys, zooms them, and
/// saves: the pieces are flattened into one picture, stored as JPEG in `TbsPictures` under the record's key, in one
/// request that replaces what was stored there, and handed back to the field's image. A piece may also be saved to a
/// file, and the pieces or the stored picture deleted.
///
/// Offline the save still composes the picture and hands it back, but stores nothing, and says so.
///
///     TfrmPicEditor editor(this);
///     editor.SetCache(Cache());
///     editor.SetPImage(image);
///     editor.SetKeyValue(styleID);
///     editor.exec();
class TfrmPicEditor : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmPicEditor(QWidget* owner = nullptr);
    ~TfrmPicEditor() override;

    /// The calling window's image, which the saved picture goes to; not owned. When it shows a picture, a copy becomes
    /// the first piece, selected in a sizer.
    void SetPImage(QLabel* image);
    QLabel* PImage() const { return m_pImage; }
    /// The key of the record whose picture this is: its `picID`.
    void SetKeyValue(const QString& key) { m_keyValue = key; }
    const QString& KeyValue() const { return m_keyValue; }

    // The pieces: the pictures and texts on the canvas, in the order in which they are drawn.

    /// Takes the control as the last piece, into the canvas.
    void Add(QWidget* piece);
    /// Frees the piece; nothing when it is none.
    void Delete(QWidget* piece);
    /// -1 when the control is no piece.
    int ItemIndex(const QWidget* piece) const;
    int GetCount() const { return int(m_pieces.size()); }
    QWidget* GetItems(int index) const { return m_pieces.value(index); }
    /// The piece last clicked or made; null for none.
    QWidget* Selected() const { return m_selected; }
    void SetSelected(QWidget* piece);
    /// The sizer around the selected piece; null when there is none.
    TSizer* Sizer() const { return m_sizer; }
    /// The picture behind the pieces: the stored one, read back when the field showed none.
    QImage BackgroundPicture() const;

    /// Whether the piece is a picture, and not a text.
    static bool IsPicture(const QWidget& piece);

    QToolButton* spbLoad() const { return m_spbLoad; }
    QToolButton* spbSave() const { return m_spbSave; }
    QToolButton* spbSaveAs() const { return m_spbSaveAs; }
    QToolButton* spbDelete() const { return m_spbDelete; }
    QToolButton* spbZoomOut() const { return m_spbZoomOut; }
    QToolButton* spbZoomIn() const { return m_spbZoomIn; }
    QToolButton* spbText() const { return m_spbText; }
    QToolButton* spbStyle() const { return m_spbStyle; }
    QFrame* ShapeBK() const { return m_shapeBK; }
    QScrollArea* ScrollBox1() const { return m_scrollBox; }
    /// What the pieces lie on, inside the scroll area.
    QWidget* Canvas() const { return m_canvas; }
    QWidget* imgBK() const { return m_imgBK; }
    /// The menu of "删除(&D)": the selected piece, or all.
    QMenu* DeleteMenu() const { return m_deleteMenu; }
    QAction* DeleteSelectedAction() const { return m_deleteSelected; }
    QAction* DeleteAllAction() const { return m_deleteAll; }

protected:
    // The handlers of the buttons and the menu.

    /// A picture file becomes a piece at (10, 10), at its own size.
    void spbLoadClick();
    /// Flattens the pieces into one picture, stores it and hands it back; nothing without a piece.
    void spbSaveClick();
    /// Writes the selected picture to a file; nothing when the selected piece is a text.
    void spbSaveAsClick();
    /// Opens the menu of what to delete, just below the button.
    void spbDeleteClick();
    /// The selected piece, or the background without one, grows by a fifth.
    void spbZoomOutClick();
    /// The same shrinks by a fifth, while it is wider than 10 pixels.
    void spbZoomInClick();
    /// A typed text becomes a piece at (10, 10).
    void spbTextClick();
    /// The selected text takes the chosen font.
    void spbStyleClick();
    void DeleteSelectedClick();
    /// Deletes every piece, the background and the stored picture, and clears the field's image.
    void DeleteAllClick();

    /// The first time: a field that showed no picture starts from the one stored under the key, as the background.
    void showEvent(QShowEvent* event) override;
    /// The background frame follows the window: its width less 28, its height less 75.
    void resizeEvent(QResizeEvent* event) override;
    /// A press on a piece selects it in a new sizer, and a piece that moves or changes size may widen the canvas.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const QString& text);
    /// Puts a new sizer around the piece, which it selects.
    void Wrap(QWidget* piece);
    void RemoveSizer();
    QWidget* AddPicture(const QImage& picture, const QRect& bounds);
    /// The picture or, without a selection, the background, by the factor.
    void Zoom(double factor);
    /// The canvas is large enough for every piece, and no smaller than the scroll area's view.
    void FitCanvas();
    /// The rectangle around the background (when it shows a picture) and all pieces.
    QRect Bounds() const;
    /// The pieces and the background drawn as they are shown, into a picture of the bounds and 2 pixels more.
    QImage Compose(const QRect& bounds) const;
    /// Replaces the picture stored under the key, all in one request; refuses with the server's reason.
    void Store(const QImage& picture);
    void LoadStored();

    QPointer<QLabel> m_pImage;
    QString m_keyValue;
    QList<QWidget*> m_pieces;
    QPointer<QWidget> m_selected;
    QPointer<TSizer> m_sizer;
    bool m_shown = false;

    QFrame* m_toolBar = nullptr;
    QToolButton* m_spbLoad = nullptr;
    QToolButton* m_spbSave = nullptr;
    QToolButton* m_spbSaveAs = nullptr;
    QToolButton* m_spbDelete = nullptr;
    QToolButton* m_spbZoomOut = nullptr;
    QToolButton* m_spbZoomIn = nullptr;
    QToolButton* m_spbText = nullptr;
    QToolButton* m_spbStyle = nullptr;
    QFrame* m_shapeBK = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_canvas = nullptr;
    QWidget* m_imgBK = nullptr;
    QMenu* m_deleteMenu = nullptr;
    QAction* m_deleteSelected = nullptr;
    QAction* m_deleteAll = nullptr;
};

} // namespace pellora
