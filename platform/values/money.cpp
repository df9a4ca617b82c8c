/*
 * Does decimal arithmetic on whole ten-thousandths. Sums, products and quotients are worked out in
 * 128 bits and brought back to 64 by Narrow(), which throws when the result does not fit. Parse()
 * returns none for such text instead, and Fixed() rounds by the same rule as the arithmetic.
 */
#include "platform/values/money.h"

#include "platform/error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pellora {
namespace {

using Wide = __int128_t;

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

/// How many ten-thousandths the last of so many decimals is worth.
qint64 Step(int decimals)
{
    constexpr std::array<qint64, Money::kDecimals + 1> kSteps{10'000, 1'000, 100, 10, 1};
    // at() throws std::out_of_range for decimals outside 0 to 4.
    return kSteps.at(decimals);
}

[[noreturn]] void Overflow()
{
    throw Error("数值超出范围");
}

qint64 Narrow(Wide units)
{
    // The lowest 64-bit number is refused too, so that an amount let through here can change its
    // sign.
    if (units > kLargest || units < -kLargest)
        Overflow();
    return static_cast<qint64>(units);
}

Wide DivideRounding(Wide dividend, Wide divisor)
{
    if (divisor < 0)
        return DivideRounding(-dividend, -divisor);
    // Division cuts towards zero, so half the divisor is added to the magnitude and the sign put
    // back: -25 by 10 is -((25 + 5) / 10) = -3.
    return dividend < 0 ? -((-dividend + divisor / 2) / divisor) : (dividend + divisor / 2) / divisor;
}

} // namespace

Money Money::FromReal(long double real, int decimals)
{
    // A binary fraction falls short of the decimal half that it stands for by far less than this.
    constexpr long double kRepresentationSlack = 1e-17L;
    constexpr long double kCancellationSlack = 1e-10L;

    const qint64 step = Step(decimals);
    // A step divides the scale, so that the steps in one are whole.
    const qint64 stepsInOne = kScale / step;
    const long double scaled = std::abs(real) * static_cast<long double>(stepsInOne);
    // The negated test also catches NaN, and it comes before the cast, which is undefined for a
    // number out of range.
    if (!(scaled < static_cast<long double>(kLargest)))
        Overflow();
    const long double slack = std::min(scaled * kRepresentationSlack + kCancellationSlack, 0.01L);
    const auto steps = static_cast<Wide>(std::round(scaled + slack));
    return FromUnits(Narrow((real < 0 ? -steps : steps) * step));
}

std::optional<Money> Money::Parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);

    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if ((whole.isEmpty() && fraction.isEmpty()) || !std::ranges::all_of(whole, isDigit) ||
        !std::ranges::all_of(fraction, isDigit))
        return std::nullopt;

    Wide units = 0;
    for (const QChar digit : whole) {
        units = units * 10 + digit.digitValue();
        // Checked at each digit, so that a long run of them cannot overflow even the 128 bits.
        if (units > kLargest)
            return std::nullopt;
    }
    for (int place = 0; place < kDecimals; ++place)
        units = units * 10 + (place < fraction.size() ? fraction[place].digitValue() : 0);
    // 12.34567 gives 123456 and then, for the 7, 123457; digits after the fifth change nothing.
    if (fraction.size() > kDecimals && fraction[kDecimals] >= u'5')
        ++units;
    if (units > kLargest)
        return std::nullopt;
    return FromUnits(static_cast<qint64>(negative ? -units : units));
}

Money Money::Scaled(qint64 numerator, qint64 denominator, int decimals) const
{
    if (denominator == 0)
        throw Error("除数不能为零");
    const qint64 step = Step(decimals);
    // The step joins the divisor so that rounding happens once: a third of 1.00 at two decimals is
    // (10000 + 150) / 300 = 33 steps of 100 units, 0.33.
    return FromUnits(Narrow(DivideRounding(Wide(m_units) * numerator, Wide(denominator) * step) * step));
}

QString Money::Text() const
{
    int decimals = 0;
    while (m_units % Step(decimals) != 0)
        ++decimals;
    return Fixed(decimals);
}

QString Money::Fixed(int decimals) const
{
    const Wide steps = DivideRounding(m_units, Step(decimals));
    QString text = QString::number(static_cast<quint64>(steps < 0 ? -steps : steps));
    if (decimals > 0) {
        text = text.rightJustified(decimals + 1, u'0');
        text.insert(text.size() - decimals, u'.');
    }
    // The sign comes from the rounded steps, so -0.004 at two decimals is 0.00 without a minus.
    return steps < 0 ? u'-' + text : text;
}

Money& Money::operator+=(Money other)
{
    m_units = Narrow(Wide(m_units) + other.m_units);
    return *this;
}

Money& Money::operator-=(Money other)
{
    m_units = Narrow(Wide(m_units) - other.m_units);
    return *this;
}

Money operator""_money(const char* digits)
{
    // The operator receives the literal's characters, so 199.90 never becomes a binary fraction.
    // What Parse() refuses, such as 1e3, throws std::bad_optional_access.
    return Money::Parse(QString::fromLatin1(digits).remove(u'\'')).value();
}

} // namespace pellora
