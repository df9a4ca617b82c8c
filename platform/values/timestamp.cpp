#include "platform/values/timestamp.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <ctime>

namespace pellora {
namespace {

constexpr qint64 kJulianDayOf1970 = 2'440'588;

/// The number that one to `mostDigits` digits spell, or -1.
int Digits(QStringView text, int mostDigits)
{
    const bool valid = !text.isEmpty() && text.size() <= mostDigits &&
                       std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
    return valid ? text.toInt() : -1;
}

QDate ParseDate(QStringView text)
{
    QList<QStringView> items = text.split(u'-');
    if (items.size() == 1 && text.size() == 8)
        items = {text.first(4), text.sliced(4, 2), text.last(2)};
    if (items.size() != 3 || items[0].size() != 4 || Digits(items[0], 4) < 1)
        return {};
    return {Digits(items[0], 4), Digits(items[1], 2), Digits(items[2], 2)};
}

QTime ParseTime(QStringView text)
{
    const QList<QStringView> items = text.split(u':');
    if (items.size() != 2 && items.size() != 3)
        return {};
    return {Digits(items[0], 2), Digits(items[1], 2), items.size() == 3 ? Digits(items[2], 2) : 0};
}

qint64 SecondOfDay(qint64 seconds)
{
    return (seconds % Timestamp::kSecondsPerDay + Timestamp::kSecondsPerDay) % Timestamp::kSecondsPerDay;
}

} // namespace

Timestamp::Timestamp(QDate date, QTime time)
    : m_seconds((date.toJulianDay() - kJulianDayOf1970) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000)
{
}

Timestamp Timestamp::Now()
{
    // The C library reads the time zone once, where the local time of QDateTime looks at the zone's file again on
    // every call: a server stamps each row that it writes.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // A leap second is the last second of its minute.
    return Timestamp(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)));
}

std::optional<Timestamp> Timestamp::Parse(QStringView text)
{
    text = text.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    const QDate date = ParseDate(blank < 0 ? text : text.first(blank));
    const QTime time = blank < 0 ? QTime(0, 0) : ParseTime(text.sliced(blank).trimmed());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return Timestamp(date, time);
}

QDate Timestamp::Date() const
{
    const qint64 days = m_seconds / kSecondsPerDay - (m_seconds % kSecondsPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(kJulianDayOf1970 + days);
}

QTime Timestamp::Time() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(SecondOfDay(m_seconds) * 1000));
}

QString Timestamp::Text() const
{
    return DateText(Date()) + u' ' + Time().toString(Qt::ISODate);
}

QString DateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

} // namespace pellora
