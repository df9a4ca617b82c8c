#include "server/sql/statement_cache.h"

#include "platform/text/collation.h"
#include "platform/values/guid.h"
#include "server/sql/binder.h"
#include "server/sql/parser.h"

#include <algorithm>

namespace pellora::server::sql {
namespace {

/// How many shapes a connection keeps: more than the tables whose rows a client inserts line by line.
constexpr qsizetype kKeptShapes = 64;
/// The longest statement that is kept, so that what a connection keeps stays small: a line of a bill takes a few
/// hundred characters.
constexpr qsizetype kLongestKept = 16'384;

bool IsLiteral(const Token& token)
{
    return token.kind == Token::Kind::Text || token.kind == Token::Kind::Number;
}

/// Whether the statement begins with INSERT, the only kind that is kept.
bool IsInsert(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    return trimmed.size() > 6 && trimmed.left(6).compare(u"insert", Qt::CaseInsensitive) == 0 &&
           !trimmed[6].isLetterOrNumber() && trimmed[6] != u'_';
}

} // namespace

struct StatementCache::Shape {
    /// Where a value of a row comes from.
    struct Source {
        enum class Kind { Literal, Null, Now, NewGuid };
        Kind kind = Kind::Null;
        /// The literal's token, among the statement's tokens.
        int token = 0;
        /// A number written after a minus.
        bool negated = false;
    };

    const TableSpec* table = nullptr;
    std::vector<int> columns;
    /// Each column as the target of its values.
    std::vector<Typed> targets;
    std::vector<std::vector<Source>> rows;
};

QString StatementCache::Key(const std::vector<Token>& tokens)
{
    QString key;
    // The key is never longer than the tokens' names and symbols, with two characters for each.
    qsizetype length = 0;
    for (const Token& token : tokens)
        length += 2 + (IsLiteral(token) ? 0 : token.text.size());
    key.reserve(length);
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::End)
            break;
        key += QChar(u'a' + static_cast<int>(token.kind));
        // No name or symbol holds a NUL, so that the key reads back as one sequence of tokens only.
        if (!IsLiteral(token))
            key += token.text;
        key += QChar(0);
    }
    return key;
}

Statement StatementCache::Compile(const QString& text, const CompileContext& context)
{
    if (m_schema != &context.schema || m_dialect != context.dialect) {
        m_shapes.clear();
        m_schema = &context.schema;
        m_dialect = context.dialect;
    }
    if (!IsInsert(text) || text.size() > kLongestKept)
        return sql::Compile(text, context);
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(text);
    } catch (const Error&) {
        return sql::Compile(text, context);
    }
    QString key = Key(tokens);
    if (const auto found = m_shapes.constFind(key); found != m_shapes.cend()) {
        try {
            return {Fill(**found, tokens, context)};
        } catch (const Error&) {
            // A value that its column does not take: the compiler says so, where and why.
            return sql::Compile(text, context);
        }
    }
    return CompileAndKeep(text, context, tokens, key);
}

Statement StatementCache::CompileAndKeep(const QString& text, const CompileContext& context,
                                         const std::vector<Token>& tokens, const QString& key)
{
    const syntax::Statement parsed = Parse(text);
    Statement compiled = Binder(context, text).CompileStatement(parsed);
    const auto* insert = std::get_if<syntax::Insert>(&parsed.form);
    const auto* result = std::get_if<Insert>(&compiled.form);
    if (!insert || !result || insert->select || result->select)
        return compiled;

    // Every literal of the statement is a value of a row, found by where it stands.
    std::vector<int> literals;
    for (int i = 0; i < std::ssize(tokens); ++i)
        if (IsLiteral(tokens[i]))
            literals.push_back(i);
    std::vector<bool> used(tokens.size(), false);
    using Source = Shape::Source;
    Shape shape{.table = result->table, .columns = result->columns};
    for (const int column : result->columns)
        shape.targets.push_back(Target(*result->table, column));
    for (const std::vector<syntax::ExpressionPtr>& row : insert->rows) {
        std::vector<Source> sources;
        for (const syntax::ExpressionPtr& value : row) {
            if (const auto* literal = std::get_if<syntax::Literal>(&value->form)) {
                if (literal->kind == syntax::Literal::Kind::Null) {
                    sources.push_back({.kind = Source::Kind::Null});
                    continue;
                }
                const auto at = std::ranges::find_if(literals, [&](int i) { return tokens[i].at >= value->at; });
                if (at == literals.end() || used[*at] || tokens[*at].end > value->end)
                    return compiled;
                const Token& token = tokens[*at];
                const bool negated = literal->text != token.text;
                if (negated && (token.kind != Token::Kind::Number || literal->text != "-" + token.text))
                    return compiled;
                used[*at] = true;
                sources.push_back({.kind = Source::Kind::Literal, .token = *at, .negated = negated});
            } else if (const auto* function = std::get_if<syntax::Function>(&value->form);
                       function && function->arguments.empty() && !function->star && !function->distinct &&
                       (SameText(function->name.text, "getdate") || SameText(function->name.text, "newid"))) {
                sources.push_back(
                    {.kind = SameText(function->name.text, "getdate") ? Source::Kind::Now : Source::Kind::NewGuid});
            } else {
                return compiled;
            }
        }
        shape.rows.push_back(std::move(sources));
    }
    if (!std::ranges::all_of(literals, [&](int i) { return used[i]; }))
        return compiled;
    if (m_shapes.size() >= kKeptShapes)
        m_shapes.clear();
    m_shapes.insert(key, std::make_shared<const Shape>(std::move(shape)));
    return compiled;
}

Insert StatementCache::Fill(const Shape& shape, const std::vector<Token>& tokens, const CompileContext& context)
{
    Insert insert{.table = shape.table, .columns = shape.columns};
    insert.rows.reserve(shape.rows.size());
    using Source = Shape::Source;
    for (const std::vector<Source>& sources : shape.rows) {
        std::vector<Value> values;
        values.reserve(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            const Source& source = sources[i];
            Pending pending;
            switch (source.kind) {
            case Source::Kind::Literal: {
                // As the parser reads a literal: a number with a point has decimals.
                const Token& token = tokens[source.token];
                syntax::Literal literal{.kind = syntax::Literal::Kind::Text, .text = token.text};
                if (token.kind == Token::Kind::Number) {
                    literal.kind =
                        token.text.contains(u'.') ? syntax::Literal::Kind::Decimal : syntax::Literal::Kind::Whole;
                    if (source.negated)
                        literal.text.prepend(u'-');
                }
                pending = *Binder::Literal(literal).pending;
                break;
            }
            case Source::Kind::Null:
                pending = {.kind = Pending::Kind::Null};
                break;
            case Source::Kind::Now:
                pending = {.kind = Pending::Kind::Moment, .value = context.now};
                break;
            case Source::Kind::NewGuid:
                pending = {.kind = Pending::Kind::Text, .value = NewGuid()};
                break;
            }
            values.push_back(Accepted(pending, shape.targets[i]));
        }
        insert.rows.push_back(std::move(values));
    }
    return insert;
}

} // namespace pellora::server::sql
