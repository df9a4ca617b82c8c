/*
 * Turns a bill into a text of literals, and that text back into the SQL statements that store it.
 * MakeBillFile() fixes the form of each value by its field type or column form, EncodeBillFile()
 * lays the result out as lines, and DecodeBillFile() splits the lines again. BillStatements() then
 * parses each literal once more and rebuilds it as SqlText, so nothing read from a file goes into
 * a statement as raw text. The steps share no state but the BillFile, whose lists of names and
 * values must keep equal length and order.
 */
#include "shell/bill/bill_file.h"

#include "controls/grid/column.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/text/code_page.h"
#include "platform/text/collation.h"
#include "platform/text/sql_text.h"

#include <algorithm>

namespace pellora {
namespace {

/// The file's lines before the first line of the bill's lines.
constexpr int kHeadLines = 7;
constexpr const char* kLineEnd = "\r\n";
/// The lines take the ingredient from their style: the detail tables hold none.
constexpr const char* kIngredient = "ingredientID";
/// The line's discount in whole percent, 100 being none.
constexpr const char* kDiscount = "discount";

/// A value on one line of the file: a line break becomes a blank.
QString OneLine(QString text)
{
    // The pair goes first, so that one CR LF becomes one blank and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString Quoted(const QString& text)
{
    return QuotedStr(OneLine(text));
}

QString HeaderLiteral(const Field& field, const Value& value, bool isKey)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Money:
        return value.IsNull() ? QStringLiteral("0") : value.Text();
    case FieldType::Boolean:
        return value.Bool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        // Blanks alone count as empty here, but a key that has text is quoted untrimmed.
        // LiteralOf() takes this spelling and the NULL of the cells alike.
        if (isKey && value.Text().trimmed().isEmpty())
            return QStringLiteral("Null");
        return Quoted(value.Text());
    }
}

// Works on the trimmed text for numbers and keys, while a Text cell keeps its outer blanks.
QString CellLiteral(const BillFileColumn& column, const QString& cell)
{
    const QString text = OneLine(cell).trimmed();
    switch (column.form) {
    case BillCell::Number:
    case BillCell::Whole: {
        // This comes before `whenEmpty`, so a column with both set writes NULL.
        if (text.isEmpty() && column.nullWhenEmpty)
            return QStringLiteral("NULL");
        QString number = text.isEmpty() ? column.whenEmpty : text;
        // The default goes through the same check as a typed cell. For Number the parse is only a
        // check: the text itself is written, so "12.50" stays "12.50".
        const std::optional<Money> amount = Money::Parse(number);
        if (!amount)
            throw Error(QString("明细[ %1 ]的“%2”不是数字").arg(column.field, cell));
        if (column.form == BillCell::Whole)
            return QString::number(amount->Rounded(0).Whole());
        return number;
    }
    case BillCell::Key:
        return text.isEmpty() ? QStringLiteral("NULL") : QuotedStr(text);
    case BillCell::Text:
        break;
    }
    return Quoted(cell);
}

/// The literals of a value list, as the file writes them: quoted texts with their inner quotes doubled, and bare
/// numbers or nulls, separated by commas. Throws Error where a quote is left open or followed by anything but a comma.
QStringList SplitLiterals(QStringView line)
{
    // An empty line is a list of no values; the loop below would make one empty literal of it.
    QStringList literals;
    if (line.isEmpty())
        return literals;
    qsizetype at = 0;
    // Each turn takes one literal, from `at` up to the comma or the end. The line 'a''b,c',5 gives
    // 'a''b,c' and 5, since a comma inside quotes does not separate. A comma at the very end gives
    // a last, empty literal.
    while (true) {
        qsizetype end = at;
        if (end < line.size() && line[end] == u'\'') {
            ++end;
            while (true) {
                if (end >= line.size())
                    throw Error("单据文件中的引号没有结束");
                if (line[end] == u'\'') {
                    // Two quotes in a row stand for one inside the text, so the literal goes on
                    // after them.
                    if (end + 1 < line.size() && line[end + 1] == u'\'') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            if (end < line.size() && line[end] != u',')
                throw Error("单据文件中的引号之后不是逗号");
        } else {
            while (end < line.size() && line[end] != u',')
                ++end;
        }
        // The outer quotes and the doubled inner ones stay; LiteralOf() needs the first to tell a
        // text from a number and undoes the doubling.
        literals << line.mid(at, end - at).toString();
        if (end >= line.size())
            return literals;
        at = end + 1;
    }
}

QStringList SplitNames(const QString& line)
{
    // Splitting an empty string would give one empty name, and the count would no longer match an
    // empty value list.
    return line.isEmpty() ? QStringList{} : line.split(u',');
}

/// A literal of the file, checked as the statement takes it.
SqlText LiteralOf(const QString& literal)
{
    // Expects the closing quote that SplitLiterals() has made sure of: 'it''s' loses its outer
    // quotes and becomes it's.
    if (literal.startsWith(u'\''))
        return SqlText(Value(literal.sliced(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"))));
    if (SameText(literal, "null"))
        return SqlText(Value());
    return SqlText::Number(literal);
}

std::vector<SqlText> Literals(const QStringList& literals)
{
    std::vector<SqlText> items;
    // Room for the two items that BillStatements() appends to each line, the key and the item
    // number.
    items.reserve(literals.size() + 2);
    for (const QString& literal : literals)
        items.push_back(LiteralOf(literal));
    return items;
}

std::vector<SqlText> Names(const QStringList& names)
{
    std::vector<SqlText> items;
    items.reserve(names.size() + 2);
    for (const QString& name : names)
        items.push_back(SqlText::Name(name.trimmed()));
    return items;
}

} // namespace

BillFileColumn BillFileColumnOf(const TqxColumn& column)
{
    BillFileColumn written{.field = column.FieldName()};
    // The quantity type is tested first, so a quantity column that is also marked as integer is
    // still rounded to a whole number.
    if (column.ColumnType() == ctQty)
        written.form = BillCell::Whole;
    else if (column.IsPercent() || column.IsInteger() || column.IsCurrency())
        written.form = BillCell::Number;
    else if (column.IsGuid())
        written.form = BillCell::Key;
    // An empty discount is none, whatever a window offers new lines by default (a sale bill the customer's own).
    if (SameText(written.field, kDiscount))
        written.whenEmpty = QStringLiteral("100");
    else if (Money::Parse(column.DefaultValue()))
        written.whenEmpty = column.DefaultValue().trimmed();
    return written;
}

BillFile MakeBillFile(const QString& masterTable, const QString& keyField, const DataSet& header,
                      const QSet<QString>& keyFields, const BillLines& lines)
{
    BillFile file{.masterTable = masterTable, .keyField = keyField, .detailTable = lines.table};
    // Kept without quotes, unlike the same key among the header's values; BillStatements() makes a
    // literal of it.
    file.keyValue = OneLine(header.Get(keyField).Text()).trimmed();
    if (file.keyValue.isEmpty())
        throw Error(QString("单据的[ %1 ]为空，不能保存").arg(keyField));

    const auto isKey = [&](const QString& name) {
        return std::ranges::any_of(keyFields, [&](const QString& key) { return SameText(key, name); });
    };
    // Name and value are added in the same turn, which keeps the two lists in step.
    for (const Field& field : header.Fields()) {
        file.masterFields << field.name;
        file.masterValues << HeaderLiteral(field, header.Get(field.name), isKey(field.name));
    }

    // Holds positions in the full column list, because the rows still carry the ingredient's cell.
    // With the ingredient at 1 of three columns, 0 and 2 are written.
    std::vector<int> written;
    for (int column = 0; column < int(lines.columns.size()); ++column) {
        if (!SameText(lines.columns[column].field, kIngredient)) {
            written.push_back(column);
            file.detailFields << lines.columns[column].field;
        }
    }
    for (const QStringList& row : lines.rows) {
        QStringList& line = file.lines.emplace_back();
        // A row shorter than the columns yields empty cells, which are written by the rules for
        // empty ones.
        for (const int column : written)
            line << CellLiteral(lines.columns[column], row.value(column));
    }
    return file;
}

QByteArray EncodeBillFile(const BillFile& file)
{
    // The order of these seven entries is the one that DecodeBillFile() reads by index.
    QStringList text{OneLine(file.masterTable),    OneLine(file.keyField),       OneLine(file.keyValue),
                     file.masterFields.join(u','), file.masterValues.join(u','), OneLine(file.detailTable),
                     file.detailFields.join(u',')};
    for (const QStringList& line : file.lines)
        text << line.join(u',');
    // The join puts line ends only between lines; the last line gets its own here.
    return ToCodePage(text.join(QLatin1String(kLineEnd)) + QLatin1String(kLineEnd));
}

BillFile DecodeBillFile(QByteArrayView bytes)
{
    // Splitting at LF and dropping a CR afterwards reads both kinds of line end. The final line
    // end leaves one empty piece, which is not a line.
    QStringList text = FromCodePage(bytes).split(u'\n');
    if (!text.isEmpty() && text.last().isEmpty())
        text.removeLast();
    for (QString& line : text) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // Exactly seven lines are a complete bill without detail lines.
    if (text.size() < kHeadLines)
        throw Error(QString("单据文件只有 %1 行，不完整").arg(text.size()));

    BillFile file{.masterTable = text[0],
                  .keyField = text[1],
                  .keyValue = text[2],
                  .masterFields = SplitNames(text[3]),
                  .masterValues = SplitLiterals(text[4]),
                  .detailTable = text[5],
                  .detailFields = SplitNames(text[6])};
    // A header without fields would make a statement that stores nothing.
    if (file.masterFields.isEmpty())
        throw Error("单据文件的表头没有字段");
    if (file.masterFields.size() != file.masterValues.size())
        throw Error(QString("单据文件的表头有 %1 个字段，却有 %2 个值")
                        .arg(file.masterFields.size())
                        .arg(file.masterValues.size()));
    // The message counts lines from 1 over the whole file, so the first detail line is number 8.
    for (qsizetype at = kHeadLines; at < text.size(); ++at) {
        QStringList line = SplitLiterals(text[at]);
        if (line.size() != file.detailFields.size())
            throw Error(QString("单据文件的第 %1 行有 %2 个值，应有 %3 个")
                            .arg(at + 1)
                            .arg(line.size())
                            .arg(file.detailFields.size()));
        file.lines << std::move(line);
    }
    return file;
}

QStringList BillStatements(const BillFile& file)
{
    const SqlText master = SqlText::Name(file.masterTable.trimmed());
    const SqlText keyField = SqlText::Name(file.keyField.trimmed());
    const SqlText key(Value(file.keyValue.trimmed()));
    // With an empty key the delete below would look for headers whose key is empty.
    if (file.keyValue.trimmed().isEmpty())
        throw Error("单据文件中单据的关键字为空");

    // The delete comes first, so a bill stored before is replaced instead of meeting its own key
    // on insert.
    QStringList statements{
        ComposeSql("Delete From %Table% Where %KeyField%=%Key%",
                   {{"Table", master}, {"KeyField", keyField}, {"Key", key}}),
        ComposeSql("Insert Into %Table%(%Fields%) Values (%Values%)",
                   {{"Table", master},
                    {"Fields", SqlText::List(Names(file.masterFields))},
                    {"Values", SqlText::List(Literals(file.masterValues))}}),
    };
    // Without lines the detail table's name is not used, and so not checked either.
    if (file.lines.isEmpty())
        return statements;

    const SqlText detail = SqlText::Name(file.detailTable.trimmed());
    std::vector<SqlText> names = Names(file.detailFields);
    // Key and item number go last, in the same order as they are appended to each line's literals.
    names.push_back(keyField);
    names.push_back(SqlText::Name("itemNo"));
    const SqlText fields = SqlText::List(names);
    int itemNo = 0;
    for (const QStringList& line : file.lines) {
        std::vector<SqlText> literals = Literals(line);
        literals.push_back(key);
        // Four digits are the least width: 12 becomes "0012", while 10000 keeps its five.
        literals.push_back(SqlText(Value(QString("%1").arg(++itemNo, 4, 10, QLatin1Char('0')))));
        const SqlText values = SqlText::List(literals);
        statements << ComposeSql("Insert Into %Table% (%Fields%) Values (%Values%)",
                                 {{"Table", detail}, {"Fields", fields}, {"Values", values}});
    }
    return statements;
}

} // namespace pellora
