#pragma once

#include <QString>

#include <vector>

namespace pellora::server::sql {

struct Token {
    enum class Kind {
        Name,
        /// Between single quotes; `text` holds it with doubled quotes made single.
        Text,
        Number,
        /// One of ( ) , . ; * + - / = < > <= >= <> !=
        Symbol,
        End,
    };

    Kind kind = Kind::End;
    QString text;
    /// The character at which it starts in the statement.
    int at = 0;
    int end = 0;

    bool Is(Kind other, QStringView spelling) const;
    /// A name that is this keyword, in any case.
    bool IsKeyword(QStringView keyword) const { return Is(Kind::Name, keyword); }
    bool IsSymbol(QStringView symbol) const { return kind == Kind::Symbol && text == symbol; }
};

/// Splits a statement into tokens, ending with one of kind End. Throws Error, saying where, at a character that
/// begins no token, at a string without its closing quote, and at a comment.
std::vector<Token> Tokenize(const QString& text);

/// "第 2 行第 15 个字": where a character of the statement stands, as a message tells it.
QString Where(const QString& text, int at);

} // namespace pellora::server::sql
