/*
 * Builds the syntax tree of one statement by recursive descent, from the loosest binding to the
 * tightest, without stepping back. Parse checks the length, the Parser splits the text into
 * tokens, and Run takes one statement and lets only a semicolon follow. The methods share the
 * position m_at: Accept takes a token if it fits, Expect refuses if it does not, and Make ends a
 * node at the last token taken, so it must be called right after the node's own tokens. Two
 * measures limit nesting: m_nesting counts the levels now open, and depth the height of the tree
 * built.
 */
#include "server/sql/parser.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/sql/lexer.h"
#include "server/sql/limits.h"

#include <algorithm>
#include <array>

namespace pellora::server::sql {
namespace {

using namespace syntax;
using Kind = Token::Kind;

/// Words that give a statement its shape, so that none of them is taken for a name or an alias.
constexpr std::array kReserved{u"select", u"from",     u"where",  u"group", u"by",     u"having", u"order",   u"union",
                               u"all",    u"distinct", u"top",    u"as",    u"on",     u"join",   u"inner",   u"left",
                               u"right",  u"outer",    u"full",   u"cross", u"and",    u"or",     u"not",     u"in",
                               u"like",   u"between",  u"is",     u"null",  u"exists", u"insert", u"into",    u"values",
                               u"update", u"set",      u"delete", u"if",    u"else",   u"exec",   u"execute", u"asc",
                               u"desc",   u"case",     u"when",   u"then",  u"end",    u"begin"};

// Holds wherever the word stands; left and right, which name functions too, are let through in
// ParsePrimary.
bool IsReserved(const Token& token)
{
    return token.kind == Kind::Name &&
           std::ranges::any_of(kReserved, [&](const char16_t* word) { return SameText(token.text, word); });
}

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text), m_tokens(Tokenize(text)) {}

    // Both messages are about text left over. In "select 1; x" a semicolon stands before x, and in
    // "select 1 delete t" the rest starts a statement, so both are told that only one runs at a
    // time; "select 1 )" is a syntax error. Looking at m_at - 1 is sound because ParseStatement
    // takes at least one token or throws.
    Statement Run()
    {
        Statement statement = ParseStatement();
        if (Peek().IsSymbol(u";"))
            Advance();
        if (Peek().kind != Kind::End)
            Fail(Peek(), StartsStatement(Peek()) || m_tokens[m_at - 1].IsSymbol(u";") ? "一次只能执行一条语句"
                                                                                      : SyntaxError(Peek()));
        return statement;
    }

private:
    /// Counts how deep the parser has gone, so that brackets in their thousands end in a refusal, not a crash.
    class Nest {
    public:
        // Throws at the 129th open level. The destructor of a Nest that threw does not run, but
        // the Error ends the whole parse, so the count is not needed again.
        explicit Nest(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > kMaxNesting)
                m_parser.TooDeep();
        }
        ~Nest() { --m_parser.m_nesting; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& m_parser;
    };

    // Tokens.

    const Token& Peek(int ahead = 0) const { return m_tokens[std::min<size_t>(m_at + ahead, m_tokens.size() - 1)]; }
    // Does not move past End, so m_at stays a valid index, and Peek, which stops at the last
    // token, can look ahead from anywhere. The reference stays good after later calls because
    // m_tokens is not changed once the parser is built.
    const Token& Advance()
    {
        const Token& token = m_tokens[m_at];
        if (token.kind != Kind::End)
            ++m_at;
        return token;
    }
    bool Accept(QStringView keyword)
    {
        if (!Peek().IsKeyword(keyword))
            return false;
        Advance();
        return true;
    }
    bool AcceptSymbol(QStringView symbol)
    {
        if (!Peek().IsSymbol(symbol))
            return false;
        Advance();
        return true;
    }
    void Expect(QStringView keyword)
    {
        if (!Accept(keyword))
            Unexpected();
    }
    void ExpectSymbol(QStringView symbol)
    {
        if (!AcceptSymbol(symbol))
            Unexpected();
    }
    // Refuses a reserved word, so the missing table in "update set a = 1" is reported at set,
    // which would otherwise be read as the table's name.
    Name ExpectName()
    {
        if (Peek().kind != Kind::Name || IsReserved(Peek()))
            Unexpected();
        const Token& token = Advance();
        return {.text = token.text, .at = token.at};
    }
    /// The end of the last token taken.
    int End() const { return m_at == 0 ? 0 : m_tokens[m_at - 1].end; }

    static bool StartsStatement(const Token& token)
    {
        return std::ranges::any_of(std::array{u"select", u"insert", u"update", u"delete", u"if", u"exec", u"execute"},
                                   [&](const char16_t* keyword) { return token.IsKeyword(keyword); });
    }

    // Quotes the statement and not the token's text, so a string shows its quotes; the limit of 20
    // characters keeps a long string from filling the message.
    QString SyntaxError(const Token& token) const
    {
        if (token.kind == Kind::End)
            return "语句不完整";
        return QString("“%1”附近有语法错误").arg(m_text.mid(token.at, std::min(token.end - token.at, 20)));
    }
    [[noreturn]] void Unexpected() const { Fail(Peek(), SyntaxError(Peek())); }
    [[noreturn]] void Fail(const Token& token, const QString& reason) const
    {
        throw Error(Where(m_text, token.at) + reason);
    }
    [[noreturn]] void TooDeep() const
    {
        throw Error(Where(m_text, Peek().at) + QString("语句嵌套太深（最多%1层）").arg(kMaxNesting));
    }
    // Gives the depth of a holder whose deepest part has this depth: 127 gives 128, and 128 is
    // refused.
    int Deeper(int depth) const
    {
        if (depth + 1 > kMaxNesting)
            TooDeep();
        return depth + 1;
    }

    // Statements.

    Statement ParseStatement()
    {
        // An IF holds statements and comes back here, so IFs within IFs count against the limit.
        const Nest nest(*this);
        Statement statement;
        const Token& first = Peek();
        // SELECT is only looked at, since ParseMember takes the word itself; INSERT, UPDATE,
        // DELETE and IF are taken before their methods run.
        if (first.IsKeyword(u"select")) {
            Select select = ParseSelect();
            statement.depth = select.depth;
            statement.form = std::move(select);
        } else if (Accept(u"insert")) {
            statement.form = ParseInsert(statement.depth);
        } else if (Accept(u"update")) {
            statement.form = ParseUpdate(statement.depth);
        } else if (Accept(u"delete")) {
            statement.form = ParseDelete(statement.depth);
        } else if (Accept(u"if")) {
            statement.form = ParseIf(statement.depth);
        } else if (Accept(u"exec") || Accept(u"execute") || (first.kind == Kind::Name && !IsReserved(first))) {
            // A name that is not reserved calls a procedure without EXEC. It is still the current
            // token then, and ParseCall reads it as the procedure.
            statement.form = ParseCall(statement.depth);
        } else {
            Unexpected();
        }
        return statement;
    }

    // INTO may be left out, and without a bracket the column list stays empty. A bracket after the
    // table can only open column names, so a select that supplies the rows must stand without
    // brackets. Rows are kept as written; their lengths are not compared here.
    Insert ParseInsert(int& depth)
    {
        Insert insert;
        Accept(u"into");
        insert.table = ExpectName();
        if (AcceptSymbol(u"(")) {
            do
                insert.columns.push_back(ExpectName());
            while (AcceptSymbol(u","));
            ExpectSymbol(u")");
        }
        if (Peek().IsKeyword(u"select")) {
            insert.select = std::make_unique<Select>(ParseSelect());
            depth = Deeper(insert.select->depth);
            return insert;
        }
        Expect(u"values");
        do {
            ExpectSymbol(u"(");
            std::vector<ExpressionPtr> row;
            do
                row.push_back(Note(ParseExpression(), depth));
            while (AcceptSymbol(u","));
            ExpectSymbol(u")");
            insert.rows.push_back(std::move(row));
        } while (AcceptSymbol(u","));
        return insert;
    }

    Update ParseUpdate(int& depth)
    {
        Update update;
        update.table = ExpectName();
        Expect(u"set");
        do {
            Assignment assignment;
            Name first = ExpectName();
            // A point shows that the name just read was the qualifier: t.price = 2 gives qualifier
            // t and column price.
            if (AcceptSymbol(u".")) {
                assignment.qualifier = std::move(first);
                assignment.column = ExpectName();
            } else {
                assignment.column = std::move(first);
            }
            ExpectSymbol(u"=");
            assignment.value = Note(ParseExpression(), depth);
            update.assignments.push_back(std::move(assignment));
        } while (AcceptSymbol(u","));
        if (Accept(u"from"))
            update.from = ParseFromList(depth);
        if (Accept(u"where"))
            update.where = Note(ParseExpression(), depth);
        return update;
    }

    Delete ParseDelete(int& depth)
    {
        Delete deletion;
        Accept(u"from");
        deletion.table = ExpectName();
        if (Accept(u"where"))
            deletion.where = Note(ParseExpression(), depth);
        return deletion;
    }

    // Each part is one level below the IF, which takes the deepest: a select of depth 2 and a
    // statement of depth 4 give 5. An ELSE goes to the innermost IF still open, whose call sees it
    // first. A semicolon before ELSE ends the whole statement, and Run then refuses the ELSE.
    If ParseIf(int& depth)
    {
        If condition;
        condition.negated = Accept(u"not");
        Expect(u"exists");
        ExpectSymbol(u"(");
        condition.select = std::make_unique<Select>(ParseSelect());
        ExpectSymbol(u")");
        depth = Deeper(condition.select->depth);
        condition.then = std::make_unique<Statement>(ParseStatement());
        depth = std::max(depth, Deeper(condition.then->depth));
        if (Accept(u"else")) {
            condition.otherwise = std::make_unique<Statement>(ParseStatement());
            depth = std::max(depth, Deeper(condition.otherwise->depth));
        }
        return condition;
    }

    // Arguments are read by ParseUnary, which leaves operators between values alone: p -1, 'x' is
    // a call, while p 1 + 2 leaves the + for a refusal and has to be written p (1 + 2).
    Call ParseCall(int& depth)
    {
        Call call;
        call.procedure = ExpectName();
        // ELSE is among the ends so that a call without arguments can be the first branch of an
        // IF; ParseUnary would refuse the word.
        const auto ends = [this] {
            return Peek().kind == Kind::End || Peek().IsSymbol(u";") || Peek().IsKeyword(u"else");
        };
        if (ends())
            return call;
        do
            call.arguments.push_back(Note(ParseUnary(), depth));
        while (AcceptSymbol(u","));
        return call;
    }

    // Queries.

    Select ParseSelect()
    {
        const Nest nest(*this);
        Select select;
        // unionAll[i] tells how members[i] and members[i + 1] are joined, so it is one shorter
        // than members: a UNION ALL b UNION c gives true, false.
        select.members.push_back(ParseMember(select.depth));
        while (Accept(u"union")) {
            select.unionAll.push_back(Accept(u"all"));
            select.members.push_back(ParseMember(select.depth));
        }
        // Read after the last member, so the order belongs to the whole union and not to its last
        // select.
        if (Accept(u"order")) {
            Expect(u"by");
            do {
                OrderItem item{.value = Note(ParseExpression(), select.depth)};
                if (Accept(u"desc"))
                    item.descending = true;
                else
                    Accept(u"asc");
                select.orderBy.push_back(std::move(item));
            } while (AcceptSymbol(u","));
        }
        return select;
    }

    // The order of these tests fixes the order of the clauses: one out of place is not taken here,
    // and whoever reads on refuses it. HAVING is taken without GROUP BY as well.
    QuerySpec ParseMember(int& depth)
    {
        QuerySpec member;
        Expect(u"select");
        member.distinct = Accept(u"distinct");
        if (Accept(u"top")) {
            // A sign is a token of its own, so TOP -1 is refused here along with TOP 1.5.
            if (Peek().kind != Kind::Number || Peek().text.contains(u'.'))
                Fail(Peek(), "TOP 后面应是一个整数");
            bool fits = false;
            member.top = Advance().text.toLongLong(&fits);
            // The number has been taken already, so the message points at the token before the
            // current one.
            if (!fits)
                Fail(m_tokens[m_at - 1], "TOP 的数太大");
        }
        do
            member.items.push_back(ParseItem(depth));
        while (AcceptSymbol(u","));
        if (Accept(u"from"))
            member.from = ParseFromList(depth);
        if (Accept(u"where"))
            member.where = Note(ParseExpression(), depth);
        if (Accept(u"group")) {
            Expect(u"by");
            do
                member.groupBy.push_back(Note(ParseExpression(), depth));
            while (AcceptSymbol(u","));
        }
        if (Accept(u"having"))
            member.having = Note(ParseExpression(), depth);
        return member;
    }

    SelectItem ParseItem(int& depth)
    {
        if (AcceptSymbol(u"*"))
            return {.kind = SelectItem::Kind::All};
        // Looks at three tokens before taking one, because t.* and t.name begin alike and a name
        // once taken cannot be put back.
        if (Peek().kind == Kind::Name && !IsReserved(Peek()) && Peek(1).IsSymbol(u".") && Peek(2).IsSymbol(u"*")) {
            SelectItem item{.kind = SelectItem::Kind::AllOf, .source = ExpectName()};
            Advance();
            Advance();
            return item;
        }
        SelectItem item{.value = Note(ParseExpression(), depth)};
        item.alias = ParseAlias();
        return item;
    }

    // A name that is not reserved is an alias even without AS. In "from a left join b" this works
    // only because left is reserved: taken as the alias of a, it would turn the outer join into an
    // inner one.
    std::optional<Name> ParseAlias()
    {
        if (Accept(u"as"))
            return ExpectName();
        if (Peek().kind == Kind::Name && !IsReserved(Peek()))
            return ExpectName();
        return std::nullopt;
    }

    std::vector<FromItem> ParseFromList(int& depth)
    {
        std::vector<FromItem> list;
        do {
            FromItem item{.first = ParseSource(depth)};
            // Joins gather on the source before them, and a comma starts a new item. RIGHT, FULL
            // and CROSS end the loop and are left standing, so they are refused further on.
            for (;;) {
                Join join;
                if (Accept(u"left")) {
                    Accept(u"outer");
                    join.left = true;
                } else if (!Accept(u"inner") && !Peek().IsKeyword(u"join")) {
                    break;
                }
                // LEFT, OUTER and INNER are gone by now and a bare JOIN was only looked at, so the
                // word is due in each case.
                Expect(u"join");
                join.source = ParseSource(depth);
                Expect(u"on");
                join.on = Note(ParseExpression(), depth);
                item.joins.push_back(std::move(join));
            }
            list.push_back(std::move(item));
        } while (AcceptSymbol(u","));
        return list;
    }

    // A bracket here must hold a select, which costs a level and needs an alias; a table costs
    // none and may go without.
    Source ParseSource(int& depth)
    {
        Source source;
        if (AcceptSymbol(u"(")) {
            source.select = std::make_unique<Select>(ParseSelect());
            depth = std::max(depth, Deeper(source.select->depth));
            ExpectSymbol(u")");
            source.alias = ParseAlias();
            if (!source.alias)
                Fail(Peek(), "FROM 中的子查询需要别名");
        } else {
            source.table = ExpectName();
            source.alias = ParseAlias();
        }
        return source;
    }

    // Expressions, from the loosest binding to the tightest.

    /// Keeps the depth of what holds the expression up to date.
    ExpressionPtr Note(ExpressionPtr expression, int& depth) const
    {
        // The holder is one level above the expression: a column of depth 1 makes its select at
        // least 2 deep.
        depth = std::max(depth, Deeper(expression->depth));
        return expression;
    }

    template <typename Form>
    ExpressionPtr Make(int at, int depth, Form form) const
    {
        auto expression = std::make_unique<Expression>(Expression{.at = at, .end = End(), .form = std::move(form)});
        // A chain such as 1 + 2 + 3 is built in a loop that opens no further calls, so Nest does
        // not see it grow and this test stops it. Without a limit, a tree of thousands of levels
        // would be freed by as many nested destructor calls.
        if (depth > kMaxNesting)
            TooDeep();
        expression->depth = depth;
        return expression;
    }

    ExpressionPtr MakeBinary(Operator op, ExpressionPtr left, ExpressionPtr right) const
    {
        // The place and the depth are read first, since the moves below leave left and right null.
        const int at = left->at;
        const int depth = std::max(left->depth, right->depth) + 1;
        return Make(at, depth, Binary{.op = op, .left = std::move(left), .right = std::move(right)});
    }

    /// Operands joined by one operator make one list, a level deeper than the deepest of them: a search of a thousand
    /// ORs is as shallow as one of two, while each change between AND and OR is a level.
    ExpressionPtr MakeLogical(Operator op, std::vector<ExpressionPtr> operands) const
    {
        // A lone operand goes through unchanged, so the AND and OR steps add no level where
        // neither word is written.
        if (operands.size() == 1)
            return std::move(operands.front());
        const int at = operands.front()->at;
        // In a = 1 OR b = 2 AND c = 3 each comparison is 2 deep, the AND 3 and the OR 4.
        int depth = 0;
        for (const ExpressionPtr& operand : operands)
            depth = std::max(depth, operand->depth);
        return Make(at, depth + 1, Logical{.op = op, .operands = std::move(operands)});
    }

    ExpressionPtr ParseExpression()
    {
        // Brackets, function arguments and the items of IN all come back here. Brackets leave no
        // node, so ((((1)))) has depth 1 and only this count limits them.
        const Nest nest(*this);
        std::vector<ExpressionPtr> operands;
        operands.push_back(ParseAnd());
        while (Accept(u"or"))
            operands.push_back(ParseAnd());
        return MakeLogical(Operator::Or, std::move(operands));
    }

    ExpressionPtr ParseAnd()
    {
        std::vector<ExpressionPtr> operands;
        operands.push_back(ParseNot());
        while (Accept(u"and"))
            operands.push_back(ParseNot());
        return MakeLogical(Operator::And, std::move(operands));
    }

    // NOT takes a whole comparison but stops before AND: NOT a = 1 AND b = 2 is (NOT a = 1) AND b
    // = 2.
    ExpressionPtr ParseNot()
    {
        const int at = Peek().at;
        if (Accept(u"not")) {
            const Nest nest(*this);
            ExpressionPtr operand = ParseNot();
            const int depth = operand->depth + 1;
            return Make(at, depth, Unary{.op = Operator::Not, .operand = std::move(operand)});
        }
        return ParsePredicate();
    }

    ExpressionPtr ParsePredicate()
    {
        ExpressionPtr value = ParseAdditive();
        const int at = value->at;
        static const std::array<std::pair<QStringView, Operator>, 7> kComparisons{{
            {u"=", Operator::Equal},
            {u"<>", Operator::NotEqual},
            {u"!=", Operator::NotEqual},
            {u"<", Operator::Less},
            {u"<=", Operator::LessOrEqual},
            {u">", Operator::Greater},
            {u">=", Operator::GreaterOrEqual},
        }};
        // Comparisons do not chain: after a = b, a second = is left standing and refused further
        // on. The order of the table does not matter, because <= comes as one token and does not
        // match <.
        for (const auto& [symbol, op] : kComparisons)
            if (AcceptSymbol(symbol))
                return MakeBinary(op, std::move(value), ParseAdditive());
        if (Accept(u"is")) {
            const bool negated = Accept(u"not");
            Expect(u"null");
            const int depth = value->depth + 1;
            return Make(at, depth, IsNull{.value = std::move(value), .negated = negated});
        }
        // NOT is taken only when LIKE, BETWEEN or IN follows, so in "select a not b" the refusal
        // points at NOT.
        const bool negated = Peek().IsKeyword(u"not") &&
                             (Peek(1).IsKeyword(u"like") || Peek(1).IsKeyword(u"between") || Peek(1).IsKeyword(u"in"));
        if (negated)
            Advance();
        if (Accept(u"like")) {
            ExpressionPtr pattern = ParseAdditive();
            const int depth = std::max(value->depth, pattern->depth) + 1;
            return Make(at, depth, Like{.value = std::move(value), .pattern = std::move(pattern), .negated = negated});
        }
        if (Accept(u"between")) {
            // The bounds are read below the level of AND. In x BETWEEN 1 AND 2 AND y = 3 the first
            // AND parts the bounds, and the second is left for ParseAnd.
            ExpressionPtr low = ParseAdditive();
            Expect(u"and");
            ExpressionPtr high = ParseAdditive();
            const int depth = std::max({value->depth, low->depth, high->depth}) + 1;
            return Make(
                at, depth,
                Between{.value = std::move(value), .low = std::move(low), .high = std::move(high), .negated = negated});
        }
        if (Accept(u"in")) {
            ExpectSymbol(u"(");
            if (Peek().IsKeyword(u"select")) {
                SelectPtr select = std::make_unique<Select>(ParseSelect());
                ExpectSymbol(u")");
                const int depth = std::max(value->depth, select->depth) + 1;
                return Make(at, depth,
                            InSelect{.value = std::move(value), .select = std::move(select), .negated = negated});
            }
            // The list needs at least one item, and each may be a full expression. It stands one
            // level above its deepest part, so its length costs no depth.
            InList list{.value = std::move(value), .negated = negated};
            int depth = list.value->depth;
            do {
                list.items.push_back(ParseExpression());
                depth = std::max(depth, list.items.back()->depth);
            } while (AcceptSymbol(u","));
            ExpectSymbol(u")");
            return Make(at, depth + 1, std::move(list));
        }
        if (negated)
            Unexpected();
        return value;
    }

    // Each result becomes the left side of the next: 10 - 3 - 2 is (10 - 3) - 2, and every
    // operator adds a level. Products are read whole as operands, so 2 + 3 * 4 is 2 + (3 * 4).
    ExpressionPtr ParseAdditive()
    {
        ExpressionPtr left = ParseMultiplicative();
        for (;;) {
            if (AcceptSymbol(u"+"))
                left = MakeBinary(Operator::Plus, std::move(left), ParseMultiplicative());
            else if (AcceptSymbol(u"-"))
                left = MakeBinary(Operator::Minus, std::move(left), ParseMultiplicative());
            else
                return left;
        }
    }

    // Works from left to right like ParseAdditive, so 12 / 3 * 2 is (12 / 3) * 2. A sign binds
    // tighter: -a * b is (-a) * b.
    ExpressionPtr ParseMultiplicative()
    {
        ExpressionPtr left = ParseUnary();
        for (;;) {
            if (AcceptSymbol(u"*"))
                left = MakeBinary(Operator::Times, std::move(left), ParseUnary());
            else if (AcceptSymbol(u"/"))
                left = MakeBinary(Operator::Divide, std::move(left), ParseUnary());
            else
                return left;
        }
    }

    ExpressionPtr ParseUnary()
    {
        const int at = Peek().at;
        const bool negative = AcceptSymbol(u"-");
        if (!negative && !AcceptSymbol(u"+"))
            return ParsePrimary();
        // Signs can be stacked, as in - - - a, so each counts as an open level, a plus too
        // although it leaves no node.
        const Nest nest(*this);
        ExpressionPtr operand = ParseUnary();
        if (!negative)
            return operand;
        // A negative number is a literal of its own, as the client writes an amount below zero.
        if (auto* literal = std::get_if<Literal>(&operand->form);
            literal && (literal->kind == Literal::Kind::Whole || literal->kind == Literal::Kind::Decimal)) {
            // A second minus takes the first away: - -5 gives 5, while --5 does not get here,
            // since the lexer refuses it as a comment. A number in brackets is folded as well, so
            // -(5) gives -5.
            literal->text = literal->text.startsWith(u'-') ? literal->text.mid(1) : "-" + literal->text;
            operand->at = at;
            return operand;
        }
        const int depth = operand->depth + 1;
        return Make(at, depth, Unary{.op = Operator::Negate, .operand = std::move(operand)});
    }

    ExpressionPtr ParsePrimary()
    {
        const Token& token = Peek();
        const int at = token.at;
        switch (token.kind) {
        case Kind::Text:
            Advance();
            return Make(at, 1, Literal{.kind = Literal::Kind::Text, .text = token.text});
        case Kind::Number:
            Advance();
            return Make(at, 1,
                        Literal{.kind = token.text.contains(u'.') ? Literal::Kind::Decimal : Literal::Kind::Whole,
                                .text = token.text});
        case Kind::Symbol:
            if (AcceptSymbol(u"(")) {
                // A bracket before SELECT makes the query a value; any other only groups.
                if (Peek().IsKeyword(u"select")) {
                    SelectPtr select = std::make_unique<Select>(ParseSelect());
                    ExpectSymbol(u")");
                    const int depth = select->depth + 1;
                    return Make(at, depth, Scalar{.select = std::move(select)});
                }
                ExpressionPtr inner = ParseExpression();
                ExpectSymbol(u")");
                // The brackets leave no node, but the range of the inner expression is widened to
                // take them in, so its text in the statement has both.
                inner->at = at;
                inner->end = End();
                return inner;
            }
            break;
        case Kind::Name:
            if (Accept(u"null"))
                return Make(at, 1, Literal{.kind = Literal::Kind::Null});
            if (Accept(u"exists")) {
                ExpectSymbol(u"(");
                SelectPtr select = std::make_unique<Select>(ParseSelect());
                ExpectSymbol(u")");
                const int depth = select->depth + 1;
                return Make(at, depth, Exists{.select = std::move(select)});
            }
            // A bracket after a name makes it a function. The words left and right are reserved
            // for joins yet name functions too, so they are let through here. CONVERT has its own
            // method because its first argument is a type and not an expression.
            if (Peek(1).IsSymbol(u"(") && (!IsReserved(token) || token.IsKeyword(u"left") || token.IsKeyword(u"right")))
                return token.IsKeyword(u"convert") ? ParseConvert() : ParseFunction();
            if (!IsReserved(token))
                return ParseColumn();
            break;
        default:
            break;
        }
        // Whatever begins no expression ends here: the other symbols, the other reserved words and
        // the end of the text.
        Unexpected();
    }

    ExpressionPtr ParseColumn()
    {
        const int at = Peek().at;
        ColumnRef column{.column = ExpectName()};
        // The name read first becomes the qualifier, and the column is filled anew. Only one
        // qualifier is taken: a.b.c leaves .c standing, to be refused further on.
        if (AcceptSymbol(u".")) {
            column.qualifier = std::move(column.column);
            column.column = ExpectName();
        }
        return Make(at, 1, std::move(column));
    }

    ExpressionPtr ParseFunction()
    {
        const int at = Peek().at;
        Function function{.name = {.text = Peek().text, .at = at}};
        // Taken with Advance, since ExpectName would refuse left and right. With * or with no
        // arguments the depth below stays 0, so count(*) is 1 deep, like a column.
        Advance();
        ExpectSymbol(u"(");
        int depth = 0;
        if (AcceptSymbol(u"*")) {
            function.star = true;
        } else if (!Peek().IsSymbol(u")")) {
            function.distinct = Accept(u"distinct");
            do {
                function.arguments.push_back(ParseExpression());
                depth = std::max(depth, function.arguments.back()->depth);
            } while (AcceptSymbol(u","));
        }
        ExpectSymbol(u")");
        return Make(at, depth + 1, std::move(function));
    }

    // Reads a type, perhaps with a length in brackets, then the value and perhaps a style, as in
    // convert(varchar(20), price, 2). The type may be any name that is not reserved; whether it is
    // a known one is not asked here.
    ExpressionPtr ParseConvert()
    {
        const int at = Peek().at;
        Advance();
        ExpectSymbol(u"(");
        Convert convert{.type = ExpectName()};
        if (AcceptSymbol(u"(")) {
            convert.length = ExpectWhole();
            ExpectSymbol(u")");
        }
        ExpectSymbol(u",");
        convert.value = ParseExpression();
        if (AcceptSymbol(u","))
            convert.style = ExpectWhole();
        ExpectSymbol(u")");
        const int depth = convert.value->depth + 1;
        return Make(at, depth, std::move(convert));
    }

    // Fails before the token is taken, so the message points at it. A sign is a separate token, so
    // the result is not below zero; 1.5 and 2147483648 are refused because toInt cannot read them.
    int ExpectWhole()
    {
        bool fits = false;
        const int number = Peek().kind == Kind::Number ? Peek().text.toInt(&fits) : 0;
        if (!fits)
            Fail(Peek(), "这里应是一个整数");
        Advance();
        return number;
    }

    // A reference, kept for messages, so the text must outlive the parser, as it does in Parse.
    const QString& m_text;
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    int m_nesting = 0;
};

} // namespace

syntax::Statement Parse(const QString& text)
{
    // Tested before any token is made, which bounds the work and keeps every position within an
    // int.
    if (text.size() > kMaxStatementLength)
        throw Error(QString("语句太长（最多%1个字）").arg(kMaxStatementLength));
    return Parser(text).Run();
}

} // namespace pellora::server::sql
