#pragma once

#include <QString>

#include <compare>

namespace pellora {

/// Whether two names or texts are equal without regard to case.
inline bool SameText(QAnyStringView a, QAnyStringView b)
{
    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
}

/// The text in capitals, as QString::toUpper() writes it, and folded, as QString::toCaseFolded() does, without their
/// work for each character of a text of ASCII alone, as keys and codes are: there only the letters of one case change.
QString UpperText(const QString& text);
QString FoldedText(const QString& text);

/// Orders texts without regard to case, and Chinese characters by their pronunciation, whatever the locale.
std::weak_ordering CompareText(QStringView a, QStringView b);

/// SQL's "like" without regard to case: "%" stands for any run of characters and "_" for one.
bool MatchesLike(QStringView text, QStringView pattern);

} // namespace pellora
