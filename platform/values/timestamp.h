#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <compare>
#include <optional>

namespace pellora {

/// A moment on a shop's wall clock, to the second. It has no time zone, so it reads the same on every machine.
class Timestamp {
public:
    static constexpr qint64 kSecondsPerDay = 86'400;

    constexpr Timestamp() = default;
    explicit Timestamp(QDate date, QTime time = QTime(0, 0));

    static Timestamp Now();
    /// From the seconds since 1970-01-01 00:00:00.
    static constexpr Timestamp FromSeconds(qint64 seconds)
    {
        Timestamp moment;
        moment.m_seconds = seconds;
        return moment;
    }
    /// Reads 2024-05-07, 2024-5-7 or 20240507, alone or followed by a blank and 9:30 or 09:30:15.
    static std::optional<Timestamp> Parse(QStringView text);

    constexpr qint64 Seconds() const { return m_seconds; }
    QDate Date() const;
    QTime Time() const;
    /// "YYYY-MM-DD HH:MM:SS".
    QString Text() const;

    friend constexpr auto operator<=>(Timestamp, Timestamp) = default;

private:
    qint64 m_seconds = 0;
};

/// "YYYY-MM-DD".
QString DateText(QDate date);

} // namespace pellora
