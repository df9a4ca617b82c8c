/*
 * Changes the case of text, orders it and matches it against "like" patterns. Case mapping has a
 * quick path for pure ASCII and leaves the rest to Qt. Comparison ranks single characters, with
 * Chinese ones in code page order from a table built on first use.
 */
#include "platform/text/collation.h"

#include "platform/text/code_page.h"

#include <vector>

namespace pellora {

namespace {

/// The text with the ASCII letters from `first` to `last` moved by `shift`, or `whole(text)` once it holds any other
/// than ASCII.
template <typename Whole>
QString MapAscii(const QString& text, char16_t first, char16_t last, int shift, Whole whole)
{
    qsizetype from = 0;
    for (; from < text.size(); ++from) {
        const char16_t c = text[from].unicode();
        if (c >= 0x80)
            return whole(text);
        if (c >= first && c <= last)
            break;
    }
    // Nothing to change: the returned string shares its data with the argument. Otherwise the
    // second loop goes on from the first letter to map, as in "Ab1", where it starts at b.
    if (from == text.size())
        return text;
    QString mapped = text;
    QChar* out = mapped.data();
    for (qsizetype at = from; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c >= 0x80)
            return whole(text);
        if (c >= first && c <= last)
            out[at] = QChar(c + shift);
    }
    return mapped;
}

} // namespace

QString UpperText(const QString& text)
{
    return MapAscii(text, u'a', u'z', u'A' - u'a', [](const QString& all) { return all.toUpper(); });
}

QString FoldedText(const QString& text)
{
    return MapAscii(text, u'A', u'Z', u'a' - u'A', [](const QString& all) { return all.toCaseFolded(); });
}
namespace {

constexpr char16_t kFirstHan = 0x4E00;
constexpr char16_t kLastHan = 0x9FA5;

/// The code page lists the common characters by pronunciation, and gives each of this range two bytes.
std::vector<quint16> HanCodes()
{
    QString characters;
    for (char16_t c = kFirstHan; c <= kLastHan; ++c)
        characters += QChar(c);
    const QByteArray bytes = ToCodePage(characters);

    std::vector<quint16> codes;
    // Two bytes make one code, high byte first: B0 A1 gives 0xB0A1. Rank() indexes the result by
    // distance from kFirstHan, so each character must yield exactly one entry.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        codes.push_back(quint8(bytes[i]) << 8 | quint8(bytes[i + 1]));
    return codes;
}

quint32 Rank(QChar c)
{
    if (c.unicode() < kFirstHan || c.unicode() > kLastHan)
        return c.toCaseFolded().unicode();
    static const std::vector<quint16> kCodes = HanCodes();
    // Other characters rank below 0x10000, so the offset puts these after them all.
    return 0x10000 + kCodes.at(c.unicode() - kFirstHan);
}

} // namespace

std::weak_ordering CompareText(QStringView a, QStringView b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (const auto order = Rank(a[i]) <=> Rank(b[i]); order != 0)
            return order;
    }
    // Reached when the common part ranks equal: "ab" comes before "ABC" because it is shorter,
    // while "ab" and "AB" are equivalent.
    return a.size() <=> b.size();
}

bool MatchesLike(QStringView text, QStringView pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    // Only the latest "%" ever needs to take more characters.
    qsizetype afterWildcard = -1;
    qsizetype takenUpTo = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            afterWildcard = ++p;
            takenUpTo = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p].toCaseFolded() == text[t].toCaseFolded())) {
            ++p;
            ++t;
        } else if (afterWildcard >= 0) {
            // On a mismatch the latest "%" takes one character more and matching resumes behind
            // it. For "aab" and "%ab", b fails against the second a, so "%" takes the first a and
            // "ab" then fits.
            p = afterWildcard;
            t = ++takenUpTo;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace pellora
