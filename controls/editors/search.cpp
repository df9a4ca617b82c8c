/*
 * Collects typed characters into a text and finds the row of a grid that matches it. TypeAhead
 * only keeps the text and the time of the last key; its user passes the text on to RowSearch.
 * RowSearch moves the data set's cursor to a hit to learn its position, then moves the grid there.
 * It keeps pointers to the grid and the rows, so both must outlive it.
 */
#include "controls/editors/search.h"

#include "controls/grid/grid.h"
#include "platform/data/data_set.h"

#include <QInputDialog>
#include <QKeyEvent>

namespace pellora {
namespace {

/// Longer than between two keys of one word, shorter than a look at the list.
constexpr qint64 kPauseMs = 1500;

} // namespace

bool TypeAhead::IsTyping(const QKeyEvent& key)
{
    // Shift is not excluded, since capitals need it.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.key() == Qt::Key_Backspace)
        return true;
    const QString text = key.text();
    return text.size() == 1 && text[0].isPrint() && !text[0].isSpace();
}

const QString& TypeAhead::Add(const QString& typed)
{
    // With "a" typed, "b" after 400 ms gives "ab", but after 2000 ms just "b".
    if (!m_last.isValid() || m_last.elapsed() > kPauseMs)
        m_text.clear();
    m_text += typed;
    m_last.start();
    return m_text;
}

const QString& TypeAhead::Restart(const QString& typed)
{
    m_text = typed;
    m_last.start();
    return m_text;
}

const QString& TypeAhead::Key(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Backspace)
        return Add(key.text());
    // Backspace ignores the pause: it shortens even an old text, and restarting the clock lets the
    // next key continue it.
    m_text.chop(1);
    m_last.start();
    return m_text;
}

RowSearch::RowSearch(TqxGrid& grid, DataSet& rows, const QStringList& fields) : m_grid(&grid), m_rows(&rows)
{
    for (const QString& field : fields) {
        if (!field.isEmpty())
            m_fields << field;
    }
}

void RowSearch::GoTo(int position)
{
    // The grid shows the row at position p of the data set in its row p + 1, below the titles.
    m_grid->FocusCellEdit(m_grid->Col(), position + 1);
}

bool RowSearch::FindText(const QString& text)
{
    const QString wanted = text.trimmed();
    if (!m_rows || wanted.isEmpty() || !m_rows->IsOpen())
        return false;
    // The current row itself counts: in grid row 3 the search starts at position 2. On the title
    // row it starts at 0.
    const int from = std::max(m_grid->Row() - 1, 0);
    int nearest = -1;
    for (const QString& field : m_fields) {
        for (const Row& row : m_rows->FindAll({{field, wanted}}, loCaseInsensitive)) {
            m_rows->MoveTo(row);
            // The hits of all fields compete: from position 2, hits at 1, 7 and 4 give 4.
            if (const int position = m_rows->Position(); position >= from && (nearest < 0 || position < nearest))
                nearest = position;
        }
    }
    if (nearest >= 0)
        GoTo(nearest);
    return nearest >= 0;
}

bool RowSearch::FindBeginning(const QString& text)
{
    if (!m_rows || text.isEmpty() || !m_rows->IsOpen())
        return false;
    // A field is searched through all rows before the next one, so a code further down wins over a
    // name higher up.
    for (const QString& field : m_fields) {
        if (const std::optional<Row> row = m_rows->Find(field, text, LocateOptions(loCaseInsensitive) | loPartialKey)) {
            m_rows->MoveTo(*row);
            GoTo(m_rows->Position());
            return true;
        }
    }
    return false;
}

std::optional<QString> AskText(QWidget* parent, const QString& caption)
{
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(caption);
    box.setInputMode(QInputDialog::TextInput);
    // The buttons speak Chinese whether or not Qt's own translation has been loaded.
    box.setOkButtonText("确定");
    box.setCancelButtonText("取消");
    // Cancelling gives no value, which differs from confirming an empty text.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace pellora
