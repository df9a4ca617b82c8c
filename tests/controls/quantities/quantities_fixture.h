#pragma once

#include "controls/grid/column.h"
#include "platform/data/data_set.h"

#include <QStringList>

namespace pellora::testing {

/// Rows whose fields are text unless `types` says otherwise.
inline DataSet TypedRows(const QStringList& fields, const QList<QList<Value>>& rows,
                         const QHash<QString, FieldType>& types = {})
{
    QList<Field> described;
    for (const QString& name : fields)
        described << Field{name, types.value(name, FieldType::Text)};
    Table table(described);
    for (const QList<Value>& row : rows)
        table.AppendRow(std::vector<Value>(row.begin(), row.end()));
    return DataSet(table);
}

/// The tables of a bill window's quantity matrices. Style ST1 has the sizes S, M, L of group G1 and the colours RED
/// and BLK, with a product for every colour and size but BLK in L. Style ST2 has the size XL and two colours that are
/// both called 红. The details hold 2 of ST1 RED S, 4 of ST1 BLK M and 7 of ST2 RED XL.
struct QuantityTables {
    DataSet styles = TypedRows({"styleID", "styleNo", "GroupID"}, {{"ST1", "A001", "G1"}, {"ST2", "A002", "G2"}});
    DataSet sizes =
        TypedRows({"sizeID", "sizeName", "OrderBy"}, {{"L", "L", 3}, {"S", "S", 1}, {"XL", "XL", 4}, {"M", "M", 2}},
                  {{"OrderBy", FieldType::Integer}});
    DataSet groupSizes = TypedRows({"GroupID", "sizeID"}, {{"G1", "S"}, {"G1", "L"}, {"G1", "M"}, {"G2", "XL"}});
    DataSet colors = TypedRows({"colorID", "colorName"}, {{"RED", "红"}, {"BLK", "黑"}, {"RED2", "红"}});
    DataSet styleColors =
        TypedRows({"StyleID", "colorID"}, {{"ST1", "RED"}, {"ST1", "BLK"}, {"ST2", "RED"}, {"ST2", "RED2"}});
    DataSet products = TypedRows({"productID", "styleID", "colorID", "sizeID"}, {{"P1RS", "ST1", "RED", "S"},
                                                                                 {"P1RM", "ST1", "RED", "M"},
                                                                                 {"P1RL", "ST1", "RED", "L"},
                                                                                 {"P1BS", "ST1", "BLK", "S"},
                                                                                 {"P1BM", "ST1", "BLK", "M"},
                                                                                 {"P2RX", "ST2", "RED", "XL"},
                                                                                 {"P2R2X", "ST2", "RED2", "XL"}});
    DataSet details = TypedRows({"productID", "styleID", "colorID", "sizeID", "groupID", "qty"},
                                {{"P1RS", "ST1", "RED", "S", "G1", 2},
                                 {"P1BM", "ST1", "BLK", "M", "G1", 4},
                                 {"P2RX", "ST2", "RED", "XL", "G2", 7}},
                                {{"qty", FieldType::Integer}});

    TQtyEditData Data() { return {&styles, &products, &details, &styleColors, &groupSizes, &colors, &sizes}; }

    /// The details as "colour size qty" lines, in their order.
    QStringList Lines() const
    {
        QStringList lines;
        for (const Row detail : details.Unfiltered())
            lines << QString("%1 %2 %3 %4")
                         .arg(detail.Text("styleID"), detail.Text("colorID"), detail.Text("sizeID"),
                              detail.Text("qty"));
        return lines;
    }
};

} // namespace pellora::testing
