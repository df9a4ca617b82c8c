#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace pellora {

/// The behaviours a grid can be given. The numbers are part of the column descriptions of every window.
enum TGridStyle : quint8 {
    /// An entry grid: a changed cell in row RowCount - 4 adds a row, and no cell can be chosen below an empty row.
    gsAutoIncRow = 0,
    /// While the grid is not read-only, no other cell of the current row can be chosen.
    gsLockRow = 1,
    /// Banded rows, and the current row highlighted.
    gsColorRow = 2,
    /// A click on a title sorts by that column.
    gsTitleSort = 3,
    /// The edit box stands on the current cell, and the arrow keys move between cells.
    gsShowEditor = 4,
    /// The pop-up menu that deletes the current row.
    gsAllowDelete = 5,
};

/// A set of grid behaviours, one bit each (bit = 1 << style). Windows write it as a number: 52 for a new grid, 53 for
/// a bill's lines, 12 for a table form's list and 4 for a report.
class TGridStyles {
public:
    constexpr TGridStyles() = default;
    constexpr TGridStyles(std::initializer_list<TGridStyle> styles)
    {
        for (const TGridStyle style : styles)
            m_bits |= Bit(style);
    }
    static constexpr TGridStyles FromBits(quint8 bits)
    {
        TGridStyles styles;
        styles.m_bits = bits;
        return styles;
    }

    constexpr quint8 Bits() const { return m_bits; }
    constexpr bool Has(TGridStyle style) const { return m_bits & Bit(style); }
    friend constexpr bool operator==(TGridStyles, TGridStyles) = default;

private:
    static constexpr quint8 Bit(TGridStyle style) { return static_cast<quint8>(1u << style); }

    quint8 m_bits = 0;
};

} // namespace pellora
