/*
 * Splits a SELECT into its clauses with a light tokenizer rather than a parser. tokenize() records
 * each token's kind, its span in the text and its parenthesis depth. orderByToken() and
 * plainOrderBy() find the last top-level ORDER BY that has only sort terms after it. splitSelect()
 * then checks the tokens before it against a narrow shape, gives positional parameters to clauses
 * by marker position, and cuts the clause texts out of the original string by token spans. Any
 * failed check returns a default SelectShape, whose simple is false. withoutClosingOrderBy()
 * applies the same checks to cut the ORDER BY off.
 */
#include "platform/SqlShape.h"

namespace db {

namespace {

struct Token
{
    enum Kind { Word, Param, NamedParam, Comma, Semicolon, Other };
    Kind kind;
    qsizetype begin;
    qsizetype end;
    int depth; // parentheses open around the token
};

bool isWordChar(QChar c)
{
    // Any character above ASCII counts, so an identifier with such letters stays one Word token.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 127;
}

// Tokens of the statement; false when a quote, comment or parenthesis is left open.
bool tokenize(const QString& sql, QList<Token>& out)
{
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    // Enters with i on the opening quote and leaves i one past the closing one; in 'it''s' the
    // doubled quote is skipped, while ']' has no doubled form.
    auto closeQuote = [&](QChar close) {
        for (++i; i < n; ++i) {
            if (sql.at(i) == close) {
                // A doubled quote stands for itself inside the text.
                if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                    ++i;
                    continue;
                }
                ++i;
                return true;
            }
        }
        return false;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs to the newline and yields no token.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // A block comment without its close makes the whole statement fail.
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0)
                return false;
            i = close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            if (!closeQuote(c == QLatin1Char('[') ? QLatin1Char(']') : c))
                return false;
            out.append({ Token::Other, start, i, depth });
        } else if (c == QLatin1Char('(')) {
            // Both parentheses carry the depth outside them: '(' is recorded before depth rises,
            // and ')' after it falls.
            out.append({ Token::Other, start, ++i, depth });
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A ')' with no open '(' fails at once.
            if (--depth < 0)
                return false;
            out.append({ Token::Other, start, ++i, depth });
        } else if (c == QLatin1Char('?')) {
            ++i;
            // A bare ? is positional (Param); ?3 is numbered and treated like a named parameter.
            bool numbered = false;
            while (i < n && sql.at(i).isDigit()) {
                ++i;
                numbered = true;
            }
            out.append({ numbered ? Token::NamedParam : Token::Param, start, i, depth });
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < n
            && isWordChar(sql.at(i + 1))) {
            // A ':' '@' or '$' followed by a word character is a named parameter; alone it falls
            // through to Other.
            for (++i; i < n && isWordChar(sql.at(i)); ++i) { }
            out.append({ Token::NamedParam, start, i, depth });
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            out.append({ Token::Word, start, i, depth });
        } else if (c == QLatin1Char(',')) {
            out.append({ Token::Comma, start, ++i, depth });
        } else if (c == QLatin1Char(';')) {
            out.append({ Token::Semicolon, start, ++i, depth });
        } else {
            out.append({ Token::Other, start, ++i, depth });
        }
    }
    // A parenthesis still open at the end fails the statement.
    return depth == 0;
}

bool isWord(const QString& sql, const Token& t, const char* word)
{
    return t.kind == Token::Word
        && QStringView(sql).mid(t.begin, t.end - t.begin).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Where the closing top-level ORDER BY starts (index of ORDER), or -1.
qsizetype orderByToken(const QString& sql, const QList<Token>& tokens)
{
    // Keeps the last match at depth 0, so an ORDER BY inside parentheses is never chosen.
    qsizetype found = -1;
    for (qsizetype k = 0; k + 1 < tokens.size(); ++k)
        if (tokens.at(k).depth == 0 && isWord(sql, tokens.at(k), "ORDER") && isWord(sql, tokens.at(k + 1), "BY"))
            found = k;
    return found;
}

// The tokens after ORDER BY hold sort terms only: no LIMIT, no parameter, no second statement.
bool plainOrderBy(const QString& sql, const QList<Token>& tokens, qsizetype orderAt)
{
    for (qsizetype k = orderAt + 2; k < tokens.size(); ++k) {
        const Token& t = tokens.at(k);
        // Parameters refuse even inside parentheses after ORDER BY; LIMIT, OFFSET and NULLS refuse
        // only at the top level.
        if (t.kind == Token::Param || t.kind == Token::NamedParam || t.kind == Token::Semicolon)
            return false;
        if (t.depth == 0 && (isWord(sql, t, "LIMIT") || isWord(sql, t, "OFFSET") || isWord(sql, t, "NULLS")))
            return false;
    }
    return true;
}

} // namespace

SelectShape splitSelect(const QString& sql, const QVariantList& params)
{
    SelectShape shape;
    QList<Token> tokens;
    if (!tokenize(sql, tokens) || tokens.isEmpty() || !isWord(sql, tokens.first(), "SELECT"))
        return shape;

    qsizetype columnsAt = 1;
    // SELECT ALL is read as plain SELECT; the columns start after ALL.
    if (columnsAt < tokens.size() && isWord(sql, tokens.at(columnsAt), "ALL"))
        ++columnsAt;
    qsizetype fromAt = -1, whereAt = -1;
    const qsizetype orderAt = orderByToken(sql, tokens);
    if (orderAt < 0 || !plainOrderBy(sql, tokens, orderAt))
        return shape;
    for (qsizetype k = 1; k < orderAt; ++k) {
        const Token& t = tokens.at(k);
        // Positional ? markers are allowed before ORDER BY, but numbered or named ones and a
        // second statement refuse.
        if (t.kind == Token::NamedParam || t.kind == Token::Semicolon)
            return shape;
        // Only top-level words are checked, so a subquery in parentheses may hold any of these
        // keywords.
        if (t.depth != 0 || t.kind != Token::Word)
            continue;
        for (const char* other :
            { "DISTINCT", "GROUP", "HAVING", "LIMIT", "UNION", "INTERSECT", "EXCEPT", "VALUES", "WINDOW", "SELECT" })
            if (isWord(sql, t, other))
                return shape;
        // The first FROM, then a WHERE after it; a LEFT between them marks a left join, and a
        // second FROM or WHERE, or a WHERE before any FROM, refuses.
        if (fromAt < 0 && isWord(sql, t, "FROM"))
            fromAt = k;
        else if (fromAt >= 0 && whereAt < 0 && isWord(sql, t, "WHERE"))
            whereAt = k;
        else if (fromAt >= 0 && whereAt < 0 && isWord(sql, t, "LEFT"))
            shape.leftJoin = true;
        else if (isWord(sql, t, "FROM") || isWord(sql, t, "WHERE"))
            return shape;
    }
    // At least one column token must lie between SELECT and FROM; "SELECT FROM t" refuses.
    if (fromAt < 0 || fromAt <= columnsAt)
        return shape;

    // The parameters of each clause, by the positions of their markers.
    const qsizetype fromEndAt = whereAt >= 0 ? whereAt : orderAt;
    int seen = 0;
    // Markers are given out in order: for "SELECT ?, a FROM t WHERE b = ? ORDER BY a" the first
    // goes to columnParams, the second to whereParams.
    for (qsizetype k = 0; k < orderAt; ++k) {
        if (tokens.at(k).kind != Token::Param)
            continue;
        if (seen >= params.size())
            return shape;
        const QVariant& value = params.at(seen++);
        if (k < fromAt)
            shape.columnParams << value;
        else if (k < fromEndAt)
            shape.fromParams << value;
        else
            shape.whereParams << value;
    }
    // The marker count must equal params.size(); too few or too many both refuse.
    if (seen != params.size())
        return shape;

    // Spans from the first token's start to the last token's end, so comments inside are kept and
    // the outer whitespace is dropped; it needs toToken > fromToken.
    auto text = [&](qsizetype fromToken, qsizetype toToken) {
        const qsizetype begin = tokens.at(fromToken).begin;
        const qsizetype end = tokens.at(toToken - 1).end;
        return sql.mid(begin, end - begin);
    };
    shape.columns = text(columnsAt, fromAt);
    // An empty FROM clause, or an empty WHERE below, refuses.
    if (fromEndAt <= fromAt + 1)
        return shape;
    shape.from = text(fromAt + 1, fromEndAt);
    if (whereAt >= 0) {
        if (orderAt <= whereAt + 1)
            return shape;
        shape.where = text(whereAt + 1, orderAt);
    }

    // The sort terms, split at the commas outside parentheses.
    qsizetype termStart = orderAt + 2;
    // k reaches tokens.size() so the last term closes at the end of the statement.
    for (qsizetype k = termStart; k <= tokens.size(); ++k) {
        if (k < tokens.size() && !(tokens.at(k).kind == Token::Comma && tokens.at(k).depth == 0))
            continue;
        qsizetype termEnd = k;
        // An empty term refuses, as with a trailing comma or "a,,b".
        if (termEnd <= termStart)
            return shape;
        SortTerm term;
        const Token& lastWord = tokens.at(termEnd - 1);
        // A trailing ASC or DESC is stripped; a term that is only DESC refuses.
        if (isWord(sql, lastWord, "DESC") || isWord(sql, lastWord, "ASC")) {
            term.descending = isWord(sql, lastWord, "DESC");
            --termEnd;
            if (termEnd <= termStart)
                return shape;
        }
        term.expression = text(termStart, termEnd);
        // A number alone names a result column by its place, which a WHERE cannot repeat.
        bool digits = true;
        for (const QChar c : term.expression)
            digits = digits && c.isDigit();
        if (digits)
            return shape;
        // True when every token is a word or a '.': "t.name" is bare, "lower(name)" is not.
        term.bareName = true;
        for (qsizetype m = termStart; m < termEnd; ++m) {
            const Token& t = tokens.at(m);
            const bool dot = t.kind == Token::Other && sql.at(t.begin) == QLatin1Char('.');
            if (!(t.kind == Token::Word || dot))
                term.bareName = false;
        }
        shape.order.append(term);
        termStart = k + 1;
    }
    shape.simple = !shape.order.isEmpty();
    return shape;
}

QString withoutClosingOrderBy(const QString& sql)
{
    QList<Token> tokens;
    if (!tokenize(sql, tokens))
        return sql;
    const qsizetype orderAt = orderByToken(sql, tokens);
    if (orderAt < 0 || !plainOrderBy(sql, tokens, orderAt))
        return sql;
    // Cut at ORDER's start, so "SELECT a FROM t ORDER BY a" gives "SELECT a FROM t " with its
    // space.
    return sql.left(tokens.at(orderAt).begin);
}

} // namespace db
