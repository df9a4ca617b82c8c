/*
 * Turns the text of one statement into a flat list of tokens, in one pass from left to right
 * without stepping back. Run skips white space and calls Next, which picks a reader by the next
 * character or two; the reader moves the shared position past the token, and Make records that
 * position as its end. Keywords are not told apart from names here. Every refusal is an Error that
 * begins with the line and column worked out by Where.
 */
#include "server/sql/lexer.h"

#include "platform/error.h"
#include "platform/text/collation.h"

namespace pellora::server::sql {
namespace {

/// T-SQL's longest name.
constexpr int kLongestName = 128;

bool StartsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool InName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// ASCII digits only, unlike InName, so a digit of another script may stand inside a name but
// begins no number.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        // About a token for every four characters, as a statement of values has.
        tokens.reserve(static_cast<size_t>(m_text.size() / 4 + 2));
        for (;;) {
            while (m_at < m_text.size() && m_text[m_at].isSpace())
                ++m_at;
            if (m_at == m_text.size())
                break;
            tokens.push_back(Next());
        }
        // The list is closed even for an empty text, so a reader can stop at End and need not test
        // for an empty list.
        tokens.push_back({.kind = Token::Kind::End, .at = int(m_text.size()), .end = int(m_text.size())});
        return tokens;
    }

private:
    // Needs m_at on a character that is not white space, as Run leaves it. Symbols of two
    // characters are tried before those of one, or <= would come out as < and =.
    Token Next()
    {
        const int start = m_at;
        const QChar c = m_text[m_at];
        if (StartsName(c))
            return Make(Token::Kind::Name, start, ReadName());
        if (c == u'\'')
            return Make(Token::Kind::Text, start, ReadText());
        // A point begins a number only before a digit: .5 is one token, while the point of t.name
        // is a symbol.
        if (IsDigit(c) || (c == u'.' && m_at + 1 < m_text.size() && IsDigit(m_text[m_at + 1])))
            return Make(Token::Kind::Number, start, ReadNumber());
        // Only these characters begin a comment or a symbol of two.
        if (QStringView(u"-/<>!").contains(c)) {
            if (Follows(u"--") || Follows(u"/*"))
                Fail(start, "语句中不能有注释");
            for (const QStringView symbol : {u"<=", u">=", u"<>", u"!="})
                if (Follows(symbol)) {
                    m_at += 2;
                    return Make(Token::Kind::Symbol, start, symbol.toString());
                }
        }
        // A statement has a comma or a bracket for every value: each is the same text, shared.
        static const QStringList kSymbols = [] {
            QStringList symbols;
            for (const QChar symbol : QStringView(u"(),.;*+-/=<>"))
                symbols.append(QString(symbol));
            return symbols;
        }();
        // The position in this string is the index in kSymbols, so both must list the same
        // characters in the same order.
        if (const qsizetype symbol = QStringView(u"(),.;*+-/=<>").indexOf(c); symbol >= 0) {
            ++m_at;
            return Make(Token::Kind::Symbol, start, kSymbols[symbol]);
        }
        Fail(start, QString("不能识别的字符“%1”").arg(c));
    }

    Token Make(Token::Kind kind, int start, QString text) const
    {
        return {.kind = kind, .text = std::move(text), .at = start, .end = m_at};
    }

    bool Follows(QStringView symbol) const { return QStringView(m_text).sliced(m_at).startsWith(symbol); }

    QString ReadName()
    {
        const int start = m_at;
        while (m_at < m_text.size() && InName(m_text[m_at]))
            ++m_at;
        if (m_at - start > kLongestName)
            Fail(start, QString("名称超过%1个字").arg(kLongestName));
        return m_text.sliced(start, m_at - start);
    }

    QString ReadText()
    {
        const int start = m_at++;
        QString text;
        // 'it''s' takes two rounds: the first adds it and a single quote, the second adds s and
        // finds no quote after the closing one. '' gives an empty text.
        for (;;) {
            const qsizetype quote = m_text.indexOf(u'\'', m_at);
            if (quote < 0)
                Fail(start, "字符串缺少结尾的单引号");
            text += QStringView(m_text).sliced(m_at, quote - m_at);
            m_at = int(quote) + 1;
            if (m_at < m_text.size() && m_text[m_at] == u'\'') {
                text += u'\'';
                ++m_at;
                continue;
            }
            return text;
        }
    }

    QString ReadNumber()
    {
        const int start = m_at;
        while (m_at < m_text.size() && IsDigit(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            while (m_at < m_text.size() && IsDigit(m_text[m_at]))
                ++m_at;
        }
        // 1e5 is a float, and 12abc no number at all.
        if (m_at < m_text.size() && InName(m_text[m_at]))
            Fail(start, "数字的写法不正确");
        return m_text.sliced(start, m_at - start);
    }

    [[noreturn]] void Fail(int at, const QString& reason) const { throw Error(Where(m_text, at) + reason); }

    const QString& m_text;
    int m_at = 0;
};

} // namespace

bool Token::Is(Kind other, QStringView spelling) const
{
    return kind == other && SameText(text, spelling);
}

std::vector<Token> Tokenize(const QString& text)
{
    return Lexer(text).Run();
}

QString Where(const QString& text, int at)
{
    const QStringView before = QStringView(text).first(std::min<qsizetype>(at, text.size()));
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return QString("第 %1 行第 %2 个字：").arg(before.count(u'\n') + 1).arg(at - lineStart + 1);
}

} // namespace pellora::server::sql
