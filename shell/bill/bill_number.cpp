#include "shell/bill/bill_number.h"

#include "platform/data/data_set.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pellora {
namespace {

constexpr int kSerialDigits = 4;
/// The longest serial that a number may grow to: a billion bills of one code in a day on one installation.
constexpr int kLongestSerial = 9;

/// The last numbers that this installation saved, one for each tenant, bill code and client number, in the cache
/// folder beside the tables: `[Zero]` `SO-001=SO-001-20240507-0013`.
QString SavedNumbersFile(TfrmCache& cache)
{
    return FindFile(FindFile(cache.GetAppPath(), "Cache"), "BillNo.ini");
}

/// The serial of a number under the prefix, or none when the number is not the prefix, "-" and digits.
std::optional<int> SerialUnder(const QString& prefix, const QString& number)
{
    if (!number.startsWith(prefix + '-', Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView serial = QStringView(number).mid(prefix.size() + 1);
    if (serial.isEmpty() || serial.size() > kLongestSerial ||
        !std::ranges::all_of(serial, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return serial.toInt();
}

struct SavedNumber {
    QDate day;
    int serial = 0;
};

/// A number of this installation for the code: its day and serial.
std::optional<SavedNumber> ReadNumber(const QString& billCode, const QString& clientNo, const QString& number)
{
    const QString installation = billCode + '-' + clientNo + '-';
    if (!number.startsWith(installation, Qt::CaseInsensitive))
        return std::nullopt;
    const QDate day = QDate::fromString(number.mid(installation.size(), 8), "yyyyMMdd");
    if (!day.isValid())
        return std::nullopt;
    const std::optional<int> serial = SerialUnder(BillNumberPrefix(billCode, clientNo, day), number);
    if (!serial)
        return std::nullopt;
    return SavedNumber{day, *serial};
}

/// The last serial that this installation saved under the prefix of the day; 0 when none.
int SavedSerial(TfrmCache& cache, const QString& billCode, QDate day)
{
    const IniFile saved(SavedNumbersFile(cache));
    const QString number = saved.Read(cache.AspID(), billCode + '-' + cache.ClientNo());
    const std::optional<SavedNumber> last = ReadNumber(billCode, cache.ClientNo(), number);
    return last && last->day == day ? last->serial : 0;
}

/// The largest serial stored on the server under the prefix, 0 when there is none; none when the server did not
/// answer.
///
/// A serial is read by its length first: the text "9999" sorts after "10000". For each length of serial, one branch
/// takes the largest among the numbers exactly as long as the prefix, "-" and that many digits.
std::optional<int> StoredSerial(TfrmCache& cache, const QString& tableName, const QString& codeField,
                                const QString& prefix)
{
    const QString head = prefix + '-';
    QStringList branches;
    for (int digits = kSerialDigits; digits <= kLongestSerial; ++digits)
        branches << ComposeSql("Select Max(Right(%FieldName%,%Digits%)) From %TableName% Where "
                               "Left(%FieldName%,%Length%)=%Code% And %FieldName% Like %Shape% And AspID=%AspID%",
                               {{"FieldName", SqlText::Name(codeField)},
                                {"TableName", SqlText::Name(tableName)},
                                {"Digits", SqlText::Number(QString::number(digits))},
                                {"Length", SqlText::Number(QString::number(head.size()))},
                                {"Code", head},
                                {"Shape", QString(head.size() + digits, u'_')},
                                {"AspID", cache.AspID()}});
    DataSet largest;
    if (!cache.GetData(largest, branches.join(" Union All ")))
        return std::nullopt;
    int serial = 0;
    for (const Row row : largest)
        if (const std::optional<int> found = SerialUnder(prefix, head + row.Text(0)))
            serial = std::max(serial, *found);
    return serial;
}

} // namespace

QString BillNumberPrefix(const QString& billCode, const QString& clientNo, QDate day)
{
    return billCode + '-' + clientNo + '-' + day.toString("yyyyMMdd");
}

QString NextBillNumber(TfrmCache& cache, const QString& tableName, const QString& codeField, const QString& billCode,
                       QDate day)
{
    const QString prefix = BillNumberPrefix(billCode, cache.ClientNo(), day);
    const int stored = StoredSerial(cache, tableName, codeField, prefix).value_or(0);
    const int serial = std::max(stored, SavedSerial(cache, billCode, day)) + 1;
    return prefix + '-' + QString::number(serial).rightJustified(kSerialDigits, u'0');
}

void BillNumberSaved(TfrmCache& cache, const QString& billCode, const QString& number)
{
    const std::optional<SavedNumber> saved = ReadNumber(billCode, cache.ClientNo(), number.trimmed());
    if (!saved)
        return;
    IniFile file(SavedNumbersFile(cache));
    const QString key = billCode + '-' + cache.ClientNo();
    const std::optional<SavedNumber> last = ReadNumber(billCode, cache.ClientNo(), file.Read(cache.AspID(), key));
    // A bill numbered before midnight and saved after it must not take the place of the new day's numbers.
    if (last && (last->day > saved->day || (last->day == saved->day && last->serial >= saved->serial)))
        return;
    file.Write(cache.AspID(), key, number.trimmed());
    file.Save();
}

} // namespace pellora
