#pragma once

// The eight kinds of alert, each with the table of its settings: one row per user, which that user's settings dialog
// writes and the kind's alert reads.

#include <QStringView>

namespace pellora::server::tables {

/// What a user's settings of a kind hold beside its switch and its scope.
enum class AlertThresholds {
    None,
    /// Days before a date (negative) or after it (positive).
    Days,
    /// The days, and an amount above which an order or a receivable counts.
    DaysAndAmount,
};

struct AlertKind {
    /// The table of the kind's settings.
    const char16_t* table;
    AlertThresholds thresholds;

    bool HasDays() const { return thresholds != AlertThresholds::None; }
    bool HasAmount() const { return thresholds == AlertThresholds::DaysAndAmount; }
};

inline constexpr AlertKind kAlertKinds[] = {
    {u"TalProcurement", AlertThresholds::DaysAndAmount},
    {u"TalSale", AlertThresholds::DaysAndAmount},
    {u"TalGathering", AlertThresholds::DaysAndAmount},
    {u"TalDistribution", AlertThresholds::Days},
    {u"TalLowInventory", AlertThresholds::None},
    {u"TalNegativeInventory", AlertThresholds::None},
    {u"TalDiscreteSizes", AlertThresholds::None},
    // Days before the birthday.
    {u"TalBirthdays", AlertThresholds::Days},
};

/// The kind whose settings the table holds, named without regard to case; none for any other table.
inline const AlertKind* AlertKindOf(QStringView table)
{
    for (const AlertKind& kind : kAlertKinds)
        if (table.compare(QStringView(kind.table), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

} // namespace pellora::server::tables
