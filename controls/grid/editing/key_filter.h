#pragma once

#include <QString>

#include <optional>

namespace pellora {

class TqxColumn;

/// What may be typed into the edit box of a column.
enum class KeyRule {
    /// Anything.
    Free,
    /// Digits and one "-".
    Integer,
    /// Digits only: a ledger amount.
    Digits,
    /// Digits and one ".": a minus sign comes only with a pasted number.
    Currency,
    /// A whole percent, two digits or 100.
    Percent,
    Date,
    Time,
    DateTime,
};

KeyRule KeyRuleOf(const TqxColumn& column);

/// Whether a typed character may join the box's text, for the number rules.
bool AcceptsKey(KeyRule rule, const QString& boxText, QChar key);

/// Whether a box text is one that the cells of a number rule can hold: empty, one digit for a ledger digit, or else a
/// number of the rule's kind within what an amount holds. While it is `typing`, a lone sign or point also passes.
/// Rules other than the number ones hold any text.
bool HoldsNumber(KeyRule rule, const QString& text, bool typing);

/// What pasting gives the edit box: its text with the pasted one in place of the selection. In a number column,
/// thousands separators and blanks are taken out and the result must be a number of the column's kind, sign included
/// (the one way to a negative amount), and held by an amount; a ledger digit takes one digit in place of its own; in a
/// date or time column, a whole valid date or time. Nothing when the result is not fit for the column, and the box
/// stays as it was.
std::optional<QString> PastedNumber(KeyRule rule, const QString& boxText, int selectionStart, int selectionLength,
                                    const QString& pasted);

} // namespace pellora
