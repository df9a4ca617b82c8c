#pragma once

// The analyses over the sample chain: a window opened by its program for a user, and results made by hand in the
// shape the procedures return, shown through the window's own grid.

#include "controls/grid/column.h"
#include "controls/grid/grid.h"
#include "platform/values/money.h"
#include "shell/query/report_spec.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/modules/reports_fixture.h"

#include <QRadioButton>

namespace pellora {

class AnalysisTest : public ReportsTest {
protected:
    /// A result of text fields, one list of values per record.
    static Table Result(const QStringList& fields, const std::vector<QStringList>& records)
    {
        QList<Field> described;
        for (const QString& field : fields)
            described.push_back({.name = field});
        Table table(described);
        for (const QStringList& record : records) {
            std::vector<pellora::Value> values;
            for (const QString& value : record)
                values.emplace_back(value);
            table.AppendRow(values);
        }
        return table;
    }

    /// Shows a result as a query that returned it would: a new grid, defined and filled by the window.
    static void Show(TfrmReport& report, Table result)
    {
        report.GetDataSet().Open(std::move(result));
        report.TfrmQuery::Query();
    }

    void Group(const char* button) { Child<QRadioButton>(button).click(); }

    /// Chooses an item of a value list, as its pop-up writes it.
    void Choose(const QString& field, int index)
    {
        auto& report = dynamic_cast<TfrmReport&>(*m_window);
        Edit(field).setText(report.ItemString(Edit(field), index));
        SetKeyHint(Edit(field), QString::number(index));
    }

    /// The field names of the grid's columns from column 1 on.
    static QStringList Fields(const TqxGrid& grid)
    {
        QStringList fields;
        for (int col = 1; col < grid.ColCount(); ++col)
            fields << grid.Columns(col)->FieldName();
        return fields;
    }
    static QStringList Titles(const TqxGrid& grid)
    {
        QStringList titles;
        for (int col = 1; col < grid.ColCount(); ++col)
            titles << grid.Columns(col)->Title();
        return titles;
    }
    /// The cells of a column, data rows only.
    static QStringList Column(const TqxGrid& grid, int col)
    {
        QStringList cells;
        for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(1, row).isEmpty(); ++row)
            cells << grid.Cells(col, row);
        return cells;
    }
    static QStringList Column(const TqxGrid& grid, const QString& field)
    {
        return Column(grid, grid.ColumnIndex(field));
    }
    /// A quantity as a whole number, however it is written: "1,234", "1234" and "1234.0000" alike.
    static QString WholeText(QString text)
    {
        text.remove(u',');
        return QString::number(Money::Parse(text.trimmed()).value_or(Money()).Whole());
    }
    static QString Total(const TqxGrid& grid, int col) { return grid.Cells(col, grid.SumRow()).trimmed(); }

    /// The call as the window composes it, with the tenant, the organisation and the dates written "%A", "%O", "%B"
    /// and "%E".
    QString Pattern(const TfrmReport& report) const
    {
        const auto quoted = [](const QString& text) { return "'" + text + "'"; };
        QString call = report.ComposedCall().replace(quoted(m_cache->AspID()), "%A");
        if (!m_cache->OrgID().isEmpty())
            call.replace(quoted(m_cache->OrgID()), "%O");
        if (auto* from = m_window->findChild<QLineEdit*>("edtdateStarted"))
            call.replace(quoted(from->text()), "%B");
        if (auto* to = m_window->findChild<QLineEdit*>("edtdateTo"))
            call.replace(quoted(to->text()), "%E");
        return call;
    }
};

} // namespace pellora
