#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pellora {

/// One band of a multi-level title row: a level of a title, drawn once across the neighbouring columns that share it.
struct TitleBand {
    int firstCol = 0;
    int lastCol = 0;
    int level = 0;
    /// The deepest level of its title, which reaches down to the bottom of the title row.
    bool deepest = false;
    QString text;
};

/// The bands of the titles of columns `firstCol` to `lastCol`, those in view. `titleOf` gives a column's title and
/// `shown` whether it has a width. A band spans the neighbours whose titles agree with it on this level and on every
/// level above it, even beyond the columns in view, so that a shared upper level is one band. Titles without "|" have
/// no bands: they fill their cell.
std::vector<TitleBand> TitleBands(int firstCol, int lastCol, int colCount,
                                  const std::function<QString(int col)>& titleOf,
                                  const std::function<bool(int col)>& shown);

} // namespace pellora
