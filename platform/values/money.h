#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <optional>

namespace pellora {

/// An exact amount: a 64-bit count of ten-thousandths. Rounding is half away from zero; overflow throws Error.
class Money {
public:
    static constexpr int kDecimals = 4;
    static constexpr qint64 kScale = 10'000;

    constexpr Money() = default;
    /// A whole amount, such as a quantity.
    template <std::integral Whole>
    Money(Whole whole) : Money(FromUnits(kScale).Scaled(whole, 1))
    {
    }

    static constexpr Money FromUnits(qint64 tenThousandths)
    {
        Money amount;
        amount.m_units = tenThousandths;
        return amount;
    }
    /// Rounds a formula's result as the decimal number it stands for, so 1.005 gives 1.01 at two decimals.
    static Money FromReal(long double real, int decimals = kDecimals);
    /// Reads "12", "-0.5", ".5" or "3.", with blanks around it. Digits after the fourth decimal are rounded.
    static std::optional<Money> Parse(QStringView text);

    constexpr qint64 Units() const { return m_units; }
    constexpr bool IsZero() const { return m_units == 0; }
    /// The whole part, cut towards zero.
    constexpr qint64 Whole() const { return m_units / kScale; }
    long double Real() const { return static_cast<long double>(m_units) / kScale; }

    Money Abs() const { return m_units < 0 ? -*this : *this; }
    Money Rounded(int decimals = 2) const { return Scaled(1, 1, decimals); }
    /// The amount times numerator over denominator, rounded once.
    Money Scaled(qint64 numerator, qint64 denominator, int decimals = kDecimals) const;

    /// The shortest exact text: "12", "12.5".
    QString Text() const;
    /// Rounded to exactly so many decimals: "12.50".
    QString Fixed(int decimals = 2) const;

    Money operator-() const { return Money() - *this; }
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, Money b) { return a.Scaled(b.m_units, kScale); }
    friend Money operator/(Money a, Money b) { return a.Scaled(kScale, b.m_units); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    qint64 m_units = 0;
};

/// An amount written out in the source: 199.90_money.
Money operator""_money(const char* digits);

} // namespace pellora
