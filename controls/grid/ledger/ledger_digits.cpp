#include "controls/grid/ledger/ledger_digits.h"

#include "platform/error.h"

namespace pellora::ledger {
namespace {

/// Ten-thousandths of each cell's digit: 10^8 yuan down to one cent.
constexpr std::array<qint64, kDigits> kWeights = {
    1'000'000'000'000, 100'000'000'000, 10'000'000'000, 1'000'000'000, 100'000'000, 10'000'000,
    1'000'000,         100'000,         10'000,         1'000,         100,
};

constexpr std::array<QChar, 10> kCapitalDigits = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

/// The unit of the digit standing for 10^power yuan, from cents (-2) up. A digit's place within its group of four
/// gives 拾, 佰 or 仟; the first place of a group carries the group's own unit.
QChar UnitOf(int power)
{
    if (power == -2)
        return u'分';
    if (power == -1)
        return u'角';
    static constexpr std::array<QChar, 4> kGroupUnits = {u'元', u'萬', u'亿', u'萬'};
    switch (power % 4) {
    case 1:
        return u'拾';
    case 2:
        return u'佰';
    case 3:
        return u'仟';
    default:
        return kGroupUnits[(power / 4) % 4];
    }
}

} // namespace

LedgerCells Spread(Money amount)
{
    QString digits = amount.Fixed(2);
    digits.remove(u'.');
    LedgerCells cells;
    if (digits.size() > kDigits) {
        cells.fill(QString(kNoRoom));
        cells[0] = kNoRoom + amount.Fixed(2);
        return cells;
    }
    for (int offset = kDigits - 1; offset >= 0 && !digits.isEmpty(); --offset) {
        cells[offset] = digits.back();
        digits.chop(1);
    }
    return cells;
}

bool IsTooLong(const LedgerCells& cells)
{
    return cells[0].startsWith(kNoRoom);
}

Money Amount(const LedgerCells& cells)
{
    if (IsTooLong(cells)) {
        if (const std::optional<Money> whole = Money::Parse(QStringView(cells[0]).sliced(1)))
            return *whole;
        throw Error(QStringLiteral("金额“%1”无法读取").arg(cells[0]));
    }
    qint64 units = 0;
    bool negative = false;
    for (int offset = 0; offset < kDigits; ++offset) {
        const QString cell = cells[offset].trimmed();
        if (cell.isEmpty())
            continue;
        if (cell == u"-") {
            negative = true;
        } else if (cell.size() == 1 && cell[0].isDigit() && cell[0].unicode() < 128) {
            units += (cell[0].unicode() - u'0') * kWeights[offset];
        } else {
            throw Error(QStringLiteral("金额的数位“%1”不是数字").arg(cell));
        }
    }
    return Money::FromUnits(negative ? -units : units);
}

QString CapitalNumerals(Money amount)
{
    if (amount.Rounded(2).IsZero())
        return QStringLiteral("零元整");
    // Cents, then the digits from the highest place down.
    QString digits = amount.Abs().Fixed(2);
    digits.remove(u'.');
    const int highest = static_cast<int>(digits.size()) - 3;
    const auto digitAt = [&](int power) { return digits[highest - power].unicode() - u'0'; };
    // Whether any digit from `from` up to `to` (powers of ten, inclusive) is not zero.
    const auto anyIn = [&](int from, int to) {
        for (int power = from; power <= std::min(to, highest); ++power) {
            if (digitAt(power) != 0)
                return true;
        }
        return false;
    };

    QString text;
    for (int power = highest; power >= -2; --power) {
        const int digit = digitAt(power);
        if (digit != 0) {
            // A run of zeros between two written digits reads as one 零.
            if (!text.isEmpty() && power < highest && digitAt(power + 1) == 0)
                text += u'零';
            text += kCapitalDigits[digit];
            text += UnitOf(power);
            continue;
        }
        // A zero writes nothing, but the unit of its group still stands when the group holds a digit: 壹拾萬,
        // 贰佰元. The yuan and the hundred millions also stand for everything above them.
        const bool groupUnit = power >= 0 && power % 4 == 0;
        const bool upward = power == 0 || power == 8;
        if (groupUnit && (upward ? anyIn(power, highest) : anyIn(power, power + 3)))
            text += UnitOf(power);
    }
    if (!text.contains(u'角') && !text.contains(u'分'))
        text += u'整';
    if (amount < Money())
        text.prepend(u'负');
    return text;
}

} // namespace pellora::ledger
