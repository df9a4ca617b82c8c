/*
 * Works out which neighbouring columns share the levels of titles such as "Size|S" and "Size|M",
 * and returns the bands to draw for them. For each column in view and each level of its title, the
 * run is followed left to its first column and then right to its last. For those two titles that
 * gives one band "Size" over both columns and one band below it for each.
 */
#include "controls/grid/titles/title_bands.h"

#include <QSet>

#include <algorithm>

namespace pellora {
namespace {

/// Whether two titles agree on every level up to and including this one.
bool Shares(const QStringList& a, const QStringList& b, int level)
{
    // A title of one level shares with nobody, even when its text equals another's upper level.
    if (a.size() < 2 || b.size() < 2 || a.size() <= level || b.size() <= level)
        return false;
    for (int above = 0; above <= level; ++above) {
        // Equal text is not enough when a level above differs: "A|Sum|x" and "B|Sum|y" do not
        // share level 1.
        if (a[above] != b[above])
            return false;
    }
    return true;
}

} // namespace

std::vector<TitleBand> TitleBands(int firstCol, int lastCol, int colCount,
                                  const std::function<QString(int col)>& titleOf,
                                  const std::function<bool(int col)>& shown)
{
    // Holds each title once split, by column number, so every column asked for must be below
    // colCount. Splitting gives at least one part even for an empty title, so an empty list means
    // not yet split. The vector never grows, which keeps the returned references valid.
    std::vector<QStringList> levels(colCount);
    const auto levelsOf = [&](int col) -> const QStringList& {
        if (levels[col].isEmpty())
            levels[col] = titleOf(col).split(u'|');
        return levels[col];
    };

    std::vector<TitleBand> bands;
    // Every column of a run finds the same first column, so the pair of first column and level
    // tells that the band is already there.
    QSet<QPair<int, int>> drawn;
    for (int col = firstCol; col <= lastCol; ++col) {
        const QStringList& own = levelsOf(col);
        if (!shown(col) || own.size() < 2)
            continue;
        for (int level = 0; level < own.size(); ++level) {
            int first = col;
            for (int left = col - 1; left >= 1; --left) {
                // Hidden columns are stepped over and do not break a run.
                if (!shown(left))
                    continue;
                if (!Shares(levelsOf(left), own, level))
                    break;
                first = left;
            }
            if (drawn.contains({first, level}))
                continue;
            drawn.insert({first, level});
            int last = col;
            for (int right = col + 1; right < colCount; ++right) {
                if (!shown(right))
                    continue;
                if (!Shares(levelsOf(right), own, level))
                    break;
                last = right;
            }
            bands.push_back({first, last, level, level == own.size() - 1, own[level]});
        }
    }
    // Deeper levels are drawn last, over a shallower title that reaches down beside them.
    std::ranges::stable_sort(bands, {}, &TitleBand::level);
    return bands;
}

} // namespace pellora
