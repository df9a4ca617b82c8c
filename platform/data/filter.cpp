/*
 * Turns the text of a row filter into a tree of tests and finds the table rows that pass it. The
 * constructor parses once by recursive descent: "or" chains hold "and" chains, these hold
 * operands, and field names become positions. Evaluate() walks the tree for one row in
 * three-valued logic, and the row is accepted when the root comes out as Yes. Rows() first looks
 * for an equality that the whole filter depends on; with one it tests just the candidates of the
 * column store, otherwise it tests each row in turn.
 */
#include "platform/data/filter.h"

#include "platform/data/column_store.h"
#include "platform/error.h"
#include "platform/text/collation.h"

#include <algorithm>
#include <array>

namespace pellora {

// The kind decides which members count: And, Or and Not use the operands, Constant one value, and
// the field tests the field and, except for IsNull, at least one value. TestValue() relies on that
// when it takes values.front().
struct Filter::Node {
    enum class Kind { And, Or, Not, In, Like, IsNull, Less, LessOrEqual, Greater, GreaterOrEqual, Constant };

    Kind kind;
    int field = -1;
    /// The literals, in the field's type; sorted for In, which is also how "=" is kept.
    std::vector<Value> values;
    std::vector<Node> operands;
};

namespace {

using Node = Filter::Node;
using enum Node::Kind;

bool Before(const Value& a, const Value& b)
{
    return CompareValues(a, b) < 0;
}

// Each method takes what it recognises off the front of m_rest. Text and table are held by view
// and reference, so both must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const Table& table) : m_text(text), m_rest(text), m_table(table) {}

    Node Whole()
    {
        Node root = Disjunction();
        // Without this, "a = 1 b = 2" would pass as "a = 1" and the rest would be ignored.
        Expect(m_rest.trimmed().isEmpty());
        return root;
    }

private:
    static constexpr int kDeepest = 100;

    Node Disjunction() { return Chain(Or, u"or", &Parser::Conjunction); }
    Node Conjunction() { return Chain(And, u"and", &Parser::Operand); }

    // A single operand is returned bare, so "a = 1" becomes an In node, not an Or around an And.
    // NarrowestEquality() depends on this, since it does not look inside an Or.
    Node Chain(Node::Kind kind, QStringView word, Node (Parser::*operand)())
    {
        Node chain{.kind = kind};
        do
            chain.operands.push_back((this->*operand)());
        while (TakeWord(word));
        return chain.operands.size() == 1 ? std::move(chain.operands.front()) : std::move(chain);
    }

    Node Operand()
    {
        // Counts nested brackets and nots, which bounds the recursion here and in Evaluate(). The
        // decrement below keeps operands side by side from adding up.
        Expect(++m_depth <= kDeepest);
        Node node;
        if (TakeWord(u"not")) {
            // Takes just the next operand: "not a = 1 and b = 2" means "(not a = 1) and b = 2".
            node = Negated(Operand());
        } else if (TakeSymbol(u"(")) {
            node = Disjunction();
            Expect(TakeSymbol(u")"));
        } else {
            node = NextWord().isEmpty() || NextWord().front().isDigit() ? ConstantTest() : FieldTest();
        }
        --m_depth;
        return node;
    }

    /// 1=1 and 1=2, which stand for all rows and for none.
    Node ConstantTest()
    {
        const Value left = Literal();
        Expect(TakeSymbol(u"="));
        return {.kind = Constant, .values = {Value(left == Literal())}};
    }

    Node FieldTest()
    {
        const int field = m_table.FieldIndex(Take(NextWord().size()).toString());
        if (TakeWord(u"is")) {
            const bool negated = TakeWord(u"not");
            Expect(TakeWord(u"null"));
            const Node test{.kind = IsNull, .field = field};
            return negated ? Negated(test) : test;
        }
        if (TakeWord(u"not"))
            return Negated(SetTest(field));
        if (TakeSymbol(u"<>") || TakeSymbol(u"!="))
            return Negated(Comparison(In, field));

        // The longer symbols come first: with "<" ahead of "<=", the "=" would be left standing
        // before the literal.
        static constexpr std::array<std::pair<QStringView, Node::Kind>, 5> kComparisons{
            {{u"<=", LessOrEqual}, {u">=", GreaterOrEqual}, {u"<", Less}, {u">", Greater}, {u"=", In}}};
        for (const auto& [symbol, kind] : kComparisons) {
            if (TakeSymbol(symbol))
                return Comparison(kind, field);
        }
        return SetTest(field);
    }

    Node Comparison(Node::Kind kind, int field)
    {
        return {.kind = kind, .field = field, .values = {LiteralFor(field)}};
    }

    Node SetTest(int field)
    {
        // The pattern is not converted to the field's type, because TestValue() matches it against
        // the value's text.
        if (TakeWord(u"like"))
            return {.kind = Like, .field = field, .values = {Literal()}};
        Expect(TakeWord(u"in") && TakeSymbol(u"("));
        Node test{.kind = In, .field = field};
        do
            test.values.push_back(LiteralFor(field));
        while (TakeSymbol(u","));
        Expect(TakeSymbol(u")"));
        // TestValue() does a binary search with the same Before, so both must keep to one order.
        std::ranges::sort(test.values, Before);
        return test;
    }

    Value LiteralFor(int field)
    {
        const std::optional<Value> value = Literal().As(m_table.Fields()[field].type);
        Expect(value.has_value());
        return *value;
    }

    Value Literal()
    {
        if (TakeWord(u"true"))
            return true;
        if (TakeWord(u"false"))
            return false;
        if (TakeSymbol(u"'"))
            return RestOfText();
        const auto end = std::ranges::find_if(m_rest, [](QChar c) { return !c.isDigit() && c != u'.' && c != u'-'; });
        const auto number = Money::Parse(Take(end - m_rest.begin()));
        Expect(number.has_value());
        return *number;
    }

    // A doubled quote stands for one. In 'O''Brien' the first round takes O, finds a second quote
    // and adds it, and the next round takes Brien. Blanks inside the quotes are kept, and a
    // missing closing quote throws.
    QString RestOfText()
    {
        QString text;
        while (true) {
            const qsizetype quote = m_rest.indexOf(u'\'');
            Expect(quote >= 0);
            text += Take(quote + 1).chopped(1);
            if (!m_rest.startsWith(u'\''))
                return text;
            text += Take(1);
        }
    }

    static Node Negated(Node operand) { return {.kind = Not, .operands = {std::move(operand)}}; }

    QStringView Take(qsizetype length) { return std::exchange(m_rest, m_rest.sliced(length)).first(length); }

    QStringView NextWord()
    {
        m_rest = m_rest.trimmed();
        const auto end = std::ranges::find_if(m_rest, [](QChar c) { return !c.isLetterOrNumber() && c != u'_'; });
        return m_rest.first(end - m_rest.begin());
    }

    // Compares the whole next word, so a field called "note" is not read as "not". Take() is
    // called for its effect; its result is not empty for a word that has letters.
    bool TakeWord(QStringView word) { return SameText(NextWord(), word) && !Take(word.size()).isEmpty(); }

    bool TakeSymbol(QStringView symbol)
    {
        m_rest = m_rest.trimmed();
        return m_rest.startsWith(symbol) && !Take(symbol.size()).isEmpty();
    }

    void Expect(bool condition) const
    {
        if (!condition)
            throw Error("筛选条件有误：" + m_text.left(200));
    }

    const QString& m_text;
    QStringView m_rest;
    const Table& m_table;
    int m_depth = 0;
};

/// A test of a null is neither true nor false. In this order "and" is the minimum and "or" the maximum.
enum class Truth { No, Unknown, Yes };

Truth TruthOf(bool holds)
{
    return holds ? Truth::Yes : Truth::No;
}

Truth TestValue(const Node& test, const Value& value)
{
    if (test.kind == IsNull)
        return TruthOf(value.IsNull());
    const Value& literal = test.values.front();
    // "<>" is a Not over In, and Not leaves Unknown as it is, so a null passes neither a = 'x' nor
    // a <> 'x'.
    if (value.IsNull())
        return test.kind == In && literal.Text().isEmpty() ? Truth::Yes : Truth::Unknown;
    switch (test.kind) {
    case In:
        return TruthOf(std::ranges::binary_search(test.values, value, Before));
    case Like:
        return TruthOf(MatchesLike(value.Text(), literal.Text()));
    case Less:
        return TruthOf(Before(value, literal));
    case LessOrEqual:
        return TruthOf(!Before(literal, value));
    case Greater:
        return TruthOf(Before(literal, value));
    default:
        return TruthOf(!Before(value, literal));
    }
}

Truth Evaluate(const Node& node, const Table& table, int row)
{
    switch (node.kind) {
    case And: {
        Truth all = Truth::Yes;
        // Only No ends the loop early, as a later No must still lower an Unknown. With a null in
        // a, "not (a = 1 and 1=2)" gives min(Unknown, No) = No, and so Yes.
        for (auto operand = node.operands.begin(); operand != node.operands.end() && all != Truth::No; ++operand)
            all = std::min(all, Evaluate(*operand, table, row));
        return all;
    }
    case Or: {
        Truth any = Truth::No;
        for (auto operand = node.operands.begin(); operand != node.operands.end() && any != Truth::Yes; ++operand)
            any = std::max(any, Evaluate(*operand, table, row));
        return any;
    }
    case Not: {
        const Truth truth = Evaluate(node.operands.front(), table, row);
        return truth == Truth::Unknown ? truth : TruthOf(truth == Truth::No);
    }
    case Constant:
        return TruthOf(node.values.front().Bool());
    default:
        return TestValue(node, table.At(row, node.field));
    }
}

/// The equality that every accepted row passes and that the fewest rows do, if there is one.
const Node* NarrowestEquality(const Node& node, const Table& table, qint64& fewestRows)
{
    const Node* narrowest = nullptr;
    // Only And is entered: under Or or Not a row may pass without meeting the equality. fewestRows
    // carries the best bound along, so a later find beats the earlier ones: starting from 1000
    // rows, a bound of 40 and then one of 7 leave the second chosen.
    if (node.kind == And) {
        for (const Node& operand : node.operands) {
            if (const Node* found = NarrowestEquality(operand, table, fewestRows))
                narrowest = found;
        }
    } else if (node.kind == In) {
        qint64 rows = 0;
        for (const Value& value : node.values)
            rows += table.Store(node.field).CandidateBound(value);
        if (rows < fewestRows) {
            fewestRows = rows;
            narrowest = &node;
        }
    }
    return narrowest;
}

} // namespace

Filter::Filter(const QString& text, const Table& table) : m_root(std::make_shared<Node>(Parser(text, table).Whole())) {}

// The tree holds field positions, not names, so the table must have its fields in the same order
// as the one given to the constructor.
bool Filter::Accepts(const Table& table, int row) const
{
    return Evaluate(*m_root, table, row) == Truth::Yes;
}

std::vector<int> Filter::Rows(const Table& table) const
{
    std::vector<int> rows;
    // Starting from the row count means that an equality is used only when it promises fewer rows
    // than the full scan.
    qint64 fewestRows = table.RowCount();
    const Node* equality = NarrowestEquality(*m_root, table, fewestRows);
    if (!equality) {
        for (int row = 0; row < table.RowCount(); ++row) {
            if (Accepts(table, row))
                rows.push_back(row);
        }
        return rows;
    }

    for (const Value& value : equality->values) {
        std::ranges::copy_if(table.Store(equality->field).Candidates(value), std::back_inserter(rows),
                             [&](int row) { return Accepts(table, row); });
    }
    // Candidates arrive literal by literal, and "in (5, 5)" brings the same rows twice. Sorting
    // gives the ascending order and puts duplicates side by side for unique.
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace pellora
