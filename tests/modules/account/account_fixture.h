#pragma once

// The money windows against the sample chain: a bill or a record typed as the user types it, the kinds of receipt and
// payment by their numbers, and what the server holds afterwards.

#include "controls/grid/grid.h"
#include "runtime/forms/field_names.h"
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_typing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace pellora {

class AccountTest : public PartnersTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUp());
        SetEnabled(true);
    }

    TfrmDocument& Window() const { return *qobject_cast<TfrmDocument*>(m_window.get()); }
    /// A key pressed in the window where its focus is.
    void KeyIn(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testing::PressKey(*m_window, *m_window, key, modifiers);
    }

    /// A field of the first of the cached rows.
    QString First(const char* table, const char* field) const
    {
        const DataSet rows = m_cache->DataSets(table)->Unfiltered();
        return rows.At(0).Text(field).trimmed();
    }
    /// The key of the cached row whose field holds the text.
    QString KeyOf(const QString& table, const QString& field, const QString& text, const QString& keyField) const
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(field, text);
        return row ? row->Get(keyField).Text().trimmed() : QString();
    }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments = {})
    {
        return testing::StoredValue(*m_cache, pattern, arguments);
    }
    /// The field of the window's current row as the server holds it.
    QString StoredField(const QString& field)
    {
        const TfrmDocument& window = Window();
        return Stored(QString("Select %1 From %2 Where %3=%K%").arg(field, window.TableName(), window.KeyField()),
                      {{"K", Window().GetDataSet()->Get(window.KeyField())}});
    }
    /// Runs statements on the tenant's database as the operator's console does, one a line; each must be taken.
    static void Sql(const QString& statements)
    {
        const testing::Ran ran = s_server->RunOnData({"sql"}, {"--tenant", "Zero"}, statements);
        ASSERT_EQ(ran.code, 0) << ran.err.toStdString();
        for (const QString& line : ran.out.trimmed().split('\n'))
            EXPECT_FALSE(QJsonDocument::fromJson(line.toUtf8()).object().contains("error")) << line.toStdString();
    }

    static QString Last(const MessageBoxAnswerer& answerer)
    {
        return answerer.Texts().isEmpty() ? QString() : answerer.Texts().last();
    }
    /// What the window said while the action ran.
    static QStringList Said(const MessageBoxAnswerer& answerer, const std::function<void()>& action)
    {
        const qsizetype before = answerer.Texts().size();
        action();
        return answerer.Texts().mid(before);
    }
    QColor LabelColor(const QString& field) const
    {
        return Child<QLabel>(kLabelPrefix + field).property(kColor).value<QColor>();
    }
    /// The status button's caption, or "" while it is hidden.
    QString Button() const
    {
        const auto& button = Child<QToolButton>("spbConfirm");
        return button.isHidden() ? QString() : button.text();
    }
};

} // namespace pellora
