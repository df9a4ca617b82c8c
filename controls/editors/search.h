#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <optional>

class QKeyEvent;
class QWidget;

namespace pellora {

class DataSet;
class TqxGrid;

/// What the user types into a list to find a row in it: characters that follow each other quickly make one text, and
/// a pause starts a new one.
class TypeAhead {
public:
    /// Whether the key types a character of a search, or takes one back with Backspace.
    static bool IsTyping(const QKeyEvent& key);

    /// The text with these characters typed on.
    const QString& Add(const QString& typed);
    /// Acts on a key that IsTyping() accepted.
    const QString& Key(const QKeyEvent& key);
    const QString& Text() const { return m_text; }
    void Clear() { m_text.clear(); }
    /// Starts the text anew with these characters, when what came before them finds nothing.
    const QString& Restart(const QString& typed);

private:
    QString m_text;
    QElapsedTimer m_last;
};

/// Finds rows of a grid that shows a data set row for row, by a text in some of their fields, and makes the row found
/// current. It looks the rows up in the data set, so a whole text costs a hash look-up.
class RowSearch {
public:
    RowSearch() = default;
    /// The fields in the order they are tried; empty names are passed over.
    RowSearch(TqxGrid& grid, DataSet& rows, const QStringList& fields);

    /// The first row from the current one on that holds the text, trimmed, in one of the fields, without regard to
    /// case; false when there is none.
    bool FindText(const QString& text);
    /// The first row whose first field begins with the text, or else whose second field does, and so on.
    bool FindBeginning(const QString& text);

private:
    void GoTo(int position);

    TqxGrid* m_grid = nullptr;
    DataSet* m_rows = nullptr;
    QStringList m_fields;
};

/// Asks the user for a text in a small modal box with the caption given; none when the box is cancelled.
std::optional<QString> AskText(QWidget* parent, const QString& caption);

} // namespace pellora
