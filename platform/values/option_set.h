#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <type_traits>

namespace pellora {

/// A set of the options of an enumeration, one bit each (bit = 1 << option), as windows write such sets: by number.
template <typename Option>
requires std::is_enum_v<Option>
class OptionSet {
public:
    constexpr OptionSet() = default;
    constexpr OptionSet(std::initializer_list<Option> options)
    {
        for (const Option option : options)
            m_bits |= Bit(option);
    }
    static constexpr OptionSet FromBits(quint8 bits)
    {
        OptionSet options;
        options.m_bits = bits;
        return options;
    }

    constexpr quint8 Bits() const { return m_bits; }
    constexpr bool Contains(Option option) const { return (m_bits & Bit(option)) != 0; }
    constexpr void Add(Option option) { m_bits |= Bit(option); }
    constexpr void Remove(Option option) { m_bits &= static_cast<quint8>(~Bit(option)); }
    friend constexpr bool operator==(OptionSet, OptionSet) = default;

private:
    static constexpr quint8 Bit(Option option) { return static_cast<quint8>(1u << option); }

    quint8 m_bits = 0;
};

} // namespace pellora
