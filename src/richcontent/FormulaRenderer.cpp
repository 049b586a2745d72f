/*
 * Draws a formula written as space-separated tokens onto a FormulaSurface. The tokenizer splits
 * the text, and preScan looks ahead for fractions and inversions to choose the first line's
 * height. interpret then handles each token in turn: it moves the pen, starts scripts, draws
 * fraction, vector, inversion and root lines, or swaps a keyword for its sign, and printToken
 * prints whatever is left. All state lives in one FormulaRenderer made for each drawing, and the
 * surface's pen is the shared position, with y growing downward.
 */
#include "richcontent/FormulaRenderer.h"

#include "core/Alert.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/WaitCursor.h"
#include "richcontent/FormulaKeywords.h"
#include "richcontent/FormulaSurface.h"

#include <cmath>

namespace richcontent {

namespace {

// The font for sign characters. printToken compares m_font with it to space signs differently from
// text.
const QString kSymbolFont = QStringLiteral("Symbol");
// Point size for sub- and superscript tokens; the text size returns when the script ends.
constexpr int kScriptSize = 8;

struct Move
{
    const char* keyword;
    double dx;
    double dy;
};

// Pen moves for the spacing keywords, with positive y downward. For example, back10 is five bkspc
// steps: 5 × -450 = -2250.
constexpr Move kMoves[] = {
    { "nospc", -150, 0 },
    { "dnspc", 0, 450 },
    { "upspc", 0, -450 },
    { "dnhspc", 0, 225 },
    { "uphspc", 0, -225 },
    { "dnqspc", 0, 112 },
    { "upqspc", 0, -112 },
    { "dnespc", 0, 56 },
    { "upespc", 0, -56 },
    { "dnstspc", 0, 28 },
    { "upstspc", 0, -28 },
    { "dntsspc", 0, 14 },
    { "uptsspc", 0, -14 },
    { "back10", -2250, 0 },
    { "back20", -4500, 0 },
    { "bkspc", -450, 0 },
    { "hbkspc", -300, 0 },
    { "qbkspc", -150, 0 },
    { "ebkspc", -75, 0 },
    { "stbkspc", -37, 0 },
    { "qspc", 75, 0 },
};

// An infinity sign: a dot and two rings, each placed from the centre of the one before.
struct Infinity
{
    const char* keyword;
    double firstDx, firstDy, ringRadius, secondRingDx, penDx;
};

// firstDx and firstDy place the dot relative to the pen, ringRadius sizes both rings, secondRingDx
// spaces them, and penDx is where the pen goes from the anchor afterwards.
constexpr Infinity kInfinities[] = {
    { "inf", 225, 150, 50, 115, 450 },
    { "supinf", 225, 50, 27, 60, 450 },
    { "subinf", 225, 250, 27, 60, 450 },
    { "ssupinf", 0, -150, 27, 60, 250 },
    { "ssubinf", 0, 500, 27, 60, 250 },
};

bool isLineBreak(const QString& token)
{
    // The editor's text may end its lines with CR LF or LF alone.
    return token == QLatin1String("\r\n") || token == QLatin1String("\n");
}

double whole(double value)
{
    // std::round rounds halves away from zero, so 150.5 gives 151.
    return std::round(value);
}

} // namespace

// Lays out one formula; made afresh for every drawing.
class FormulaRenderer
{
public:
    FormulaRenderer(FormulaSurface& surface, const QString& textFont, int textSize);

    // Throws on failure; what was drawn up to then stays on the surface.
    void draw(const QString& formula);

private:
    void preScan(const QStringList& tokens);
    // Returns false when the token was consumed and is not to be printed.
    bool interpret(QString& token);
    void endScripts();
    void startScripts();
    bool applyMove(const QString& token);
    bool applyScript(const QString& token);
    bool applyFraction(const QString& token);
    bool applyDrawnSymbol(QString& token);
    void substituteSymbol(QString& token);
    void printToken(const QString& token);
    void drawOverBar();

    void moveBy(double dx, double dy);
    void moveTo(double x, double y);
    double x() const;
    double y() const;

    FormulaSurface& m_surface;
    const QString m_textFont;
    const int m_textSize;
    // The font and size the next token is printed in. They start as the text font and size and are
    // reset after each print or script.
    QString m_font;
    int m_size;

    // @ toggles a remark, whose tokens are skipped; cmmt toggles a comment, whose tokens are
    // printed as plain text.
    bool m_remark = false;
    bool m_comment = false;
    // Where the last anchored sign started, from which esqr closes a root. A second root opened
    // with sqr2 or tsqr2 keeps its own anchor.
    QPointF m_anchor;
    QPointF m_secondRootAnchor;
    // The rounded x of the last "=". over moves the pen for the denominator to this value + 300,
    // and the fraction bar starts at + 450.
    double m_equalsX = 0;
    // The furthest x any printed token reached; the fraction bar ends there.
    double m_rightExtent = 0;
    int m_sub = 0, m_sup = 0, m_ssub = 0, m_ssup = 0; // 0 off, 1 set, 2 applies to this token

    // Set by preScan when an over appears and by over, vs or os; cleared by ve and oe. drawOverBar
    // draws only while it is set.
    bool m_overActive = false;
    bool m_overSeen = false;
    // m_inversionBeforeOver comes from preScan. The other flags track inversions met after the
    // first over, vs or os during drawing.
    bool m_inversionBeforeOver = false;
    bool m_firstInversionAfterOver = false;
    bool m_secondInversionAfterOver = false;
    bool m_inversionEndedAfterOver = false;
    double m_firstInversionStartX = 0, m_firstInversionEndX = 0;
    double m_secondInversionStartX = 0, m_secondInversionEndX = 0;
    double m_vectorStartX = 0;
    bool m_vectorJustEnded = false;

    bool m_plusMinusPending = false;
    bool m_previousWasPlusOrMinus = false;
    bool m_previousWasScript = false;
    bool m_symbolShift = false;
};

QStringList FormulaTokenizer::tokenize(const QString& text)
{
    // Each single space ends a token, so two spaces give an empty token between them, and text
    // without spaces is one token. A space arriving once MaxTokens tokens exist throws error 9.
    QStringList tokens { QString() };
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (tokens.size() == MaxTokens)
                throw platform::Error(9, QStringLiteral("Subscript out of range"));
            tokens.append(QString());
        } else {
            tokens.last().append(c);
        }
    }
    return tokens;
}

FormulaRenderer::FormulaRenderer(FormulaSurface& surface, const QString& textFont, int textSize)
    : m_surface(surface)
    , m_textFont(textFont)
    , m_textSize(textSize)
    , m_font(textFont)
    , m_size(textSize)
{
}

double FormulaRenderer::x() const
{
    return m_surface.pen().x();
}

double FormulaRenderer::y() const
{
    return m_surface.pen().y();
}

void FormulaRenderer::moveTo(double x, double y)
{
    m_surface.setPen(QPointF(x, y));
}

void FormulaRenderer::moveBy(double dx, double dy)
{
    moveTo(x() + dx, y() + dy);
}

void FormulaRenderer::draw(const QString& formula)
{
    // The pen starts at the origin; preScan then sets only its y.
    m_surface.setPen(QPointF(0, 0));
    const QStringList tokens = FormulaTokenizer::tokenize(formula);
    preScan(tokens);
    for (QString token : tokens) {
        if (interpret(token))
            printToken(token);
        // Applied after the token, whether or not it was printed.
        if (m_plusMinusPending) {
            m_plusMinusPending = false;
            moveBy(-150, 0);
        }
    }
    // The fraction bar is drawn last, once m_rightExtent holds the widest token.
    drawOverBar();
}

void FormulaRenderer::preScan(const QStringList& tokens)
{
    bool inversionAfterOver = false;
    for (const QString& token : tokens) {
        // The comment and remark keywords toggle before the skip test, and tokens inside either
        // never count as over or inv.
        if (token == QLatin1String("cmmt"))
            m_comment = !m_comment;
        if (token == QLatin1String("@"))
            m_remark = !m_remark;
        if (m_comment || m_remark)
            continue;
        if (token == QLatin1String("over"))
            m_overActive = true;
        if (token == QLatin1String("inv") || token == QLatin1String("inv2")) {
            if (m_overActive)
                inversionAfterOver = true;
            else
                m_inversionBeforeOver = true;
        }
    }
    // Reset so drawing starts outside any comment. m_overActive stays set for drawOverBar.
    m_comment = false;
    m_remark = false;

    // The first line is lowered to leave room for what a fraction or an inversion puts above it.
    double firstY = 0;
    if (m_overActive)
        firstY = inversionAfterOver ? (m_inversionBeforeOver ? 780 : 800) : (m_inversionBeforeOver ? 500 : 550);
    else if (m_inversionBeforeOver)
        firstY = 350;
    moveTo(x(), firstY);
}

bool FormulaRenderer::interpret(QString& token)
{
    bool consumed = false;
    if (token == QLatin1String("@")) {
        // Both @ tokens and everything between them print nothing.
        consumed = true;
        m_remark = !m_remark;
    }
    if (m_remark)
        return false;

    if (token == QLatin1String("cmmt")) {
        consumed = true;
        m_comment = !m_comment;
        // Opening a comment saves the pen as m_anchor.
        if (m_comment)
            m_anchor = m_surface.pen();
    }
    // A line break goes to x 150 one line (280) lower, and upaline goes to x 150, 300 higher.
    // These moves and the tabs act even inside a comment.
    if (token == QLatin1String("crlf") || isLineBreak(token)) {
        consumed = true;
        moveTo(150, y() + 280);
    } else if (token == QLatin1String("upaline")) {
        consumed = true;
        moveTo(150, y() - 300);
    } else if (token == QLatin1String("tab5") || token == QLatin1String("tab10") || token == QLatin1String("tab20")) {
        consumed = true;
        moveBy(token == QLatin1String("tab5") ? 750 : token == QLatin1String("tab10") ? 1500 : 3000, 0);
    }
    if (m_comment)
        return !consumed;

    // Scripts are ended before new ones start, so a script keyword affects only the next token.
    // For "x sub 2 y", sub drops the pen 100 at size 8, "2" is printed there, and at "y"
    // endScripts lifts the pen 100 and restores the text size.
    endScripts();
    startScripts();
    if (applyMove(token) || applyScript(token))
        consumed = true;
    if (applyFraction(token))
        consumed = true;
    if (applyDrawnSymbol(token))
        consumed = true;
    // Runs even after a consumed keyword, which is then not printed anyway.
    substituteSymbol(token);
    return !consumed;
}

void FormulaRenderer::endScripts()
{
    const auto end = [this](int& state, double dy) {
        if (state == 2) {
            moveBy(0, dy);
            m_size = m_textSize;
            state = 0;
        }
    };
    // Each end undoes only its keyword's vertical move: sub dropped 100, sup rose 50, ssub dropped
    // 400 and ssup rose 230. The horizontal pull-back stays.
    end(m_sub, -100);
    end(m_sup, 50);
    end(m_ssub, -400);
    end(m_ssup, 230);
}

void FormulaRenderer::startScripts()
{
    // State 1 becomes 2 on the token after the keyword, which is the token drawn at script size.
    for (int* state : { &m_sub, &m_sup, &m_ssub, &m_ssup })
        if (*state == 1)
            *state = 2;
}

bool FormulaRenderer::applyMove(const QString& token)
{
    for (const Move& move : kMoves) {
        if (token == QLatin1String(move.keyword)) {
            moveBy(move.dx, move.dy);
            return true;
        }
    }
    return false;
}

bool FormulaRenderer::applyScript(const QString& token)
{
    struct Script
    {
        const char* keyword;
        int* state;
        double dx, dy;
    };
    // Each keyword pulls the pen left and moves it down (sub, ssub) or up (sup, ssup) for the next
    // token.
    const Script scripts[] = {
        { "sub", &m_sub, -70, 100 },
        { "ssub", &m_ssub, -300, 400 },
        { "sup", &m_sup, -70, -50 },
        { "ssup", &m_ssup, -250, -230 },
    };
    for (const Script& script : scripts) {
        if (token == QLatin1String(script.keyword)) {
            *script.state = 1;
            moveBy(script.dx, script.dy);
            m_size = kScriptSize;
            return true;
        }
    }
    return false;
}

bool FormulaRenderer::applyFraction(const QString& token)
{
    const auto is = [&token](const char* keyword) { return token == QLatin1String(keyword); };
    bool consumed = false;

    if (is("inv") && m_overSeen)
        m_firstInversionAfterOver = true;
    if (is("inv2") && m_overSeen)
        m_secondInversionAfterOver = true;
    // over puts the pen for the denominator 300 right of the last "=", at a fixed y of 710, or 910
    // when an inversion came before the over.
    if (is("over") && !m_inversionBeforeOver) {
        consumed = m_overActive = m_overSeen = true;
        moveTo(m_equalsX + 300, 710);
    }
    if (is("vs") || is("os")) {
        consumed = m_overActive = m_overSeen = true;
        // vs rounds the start of its line and os keeps it exact; the matching ve or oe draws from
        // that start to the pen.
        m_vectorStartX = is("vs") ? whole(x() + 100) : x() + 100;
    }
    if (is("ve")) {
        // ve draws the vector line at the pen's height and prints ">" 100 higher. It then goes
        // back to the line's end x, 50 higher still, and marks that a vector just ended, so a
        // following einv raises its bar.
        consumed = true;
        m_overActive = false;
        m_vectorJustEnded = true;
        const double startX = x(), startY = y();
        m_surface.line(QPointF(m_vectorStartX, startY), QPointF(startX, startY));
        moveBy(0, -100);
        m_surface.print(QStringLiteral(">"), m_font, m_size, true);
        moveTo(startX, y() - 50);
    }
    if (is("oe")) {
        consumed = true;
        m_overActive = false;
        m_surface.line(QPointF(m_vectorStartX, y()), QPointF(x(), y()));
    }
    if (is("over") && m_inversionBeforeOver) {
        consumed = m_overActive = m_overSeen = true;
        moveTo(m_equalsX + 300, 910);
    }
    if (is("sinv") && m_overSeen)
        m_firstInversionAfterOver = true;
    if (is("sinv2") && m_overSeen)
        m_secondInversionAfterOver = true;

    // Starts an inversion bar at the rounded pen x + 150 and moves the pen to just before it. The
    // pen normally moves 150 up. After an over it moves 150 down, or 150 up when an inversion has
    // already ended after that over.
    const auto startInversion = [this](double& startX, bool afterOver) {
        startX = whole(x() + 150);
        double dy = -150;
        if (afterOver)
            dy = m_inversionEndedAfterOver ? 150 - 300 : 150;
        moveTo(startX - 150, y() + dy);
    };
    if (is("sinv")) {
        consumed = true;
        startInversion(m_firstInversionStartX, m_firstInversionAfterOver);
    }
    if (is("sinv2")) {
        consumed = true;
        startInversion(m_secondInversionStartX, m_secondInversionAfterOver);
    }
    // inv and inv2 return to the start of their inversion on a lower line: 300 lower, or 356 after
    // a script.
    if (is("inv") || is("inv2")) {
        consumed = true;
        moveTo((is("inv") ? m_firstInversionStartX : m_secondInversionStartX) - 150,
            y() + (m_previousWasScript ? 356 : 300));
    }
    if (is("einv")) {
        consumed = true;
        m_firstInversionEndX = x();
        // The bar is drawn 30 above the pen, or 190 when a vector just ended. The pen then goes
        // 150 right of the bar's end and 150 up, or 340 up after a vector.
        const double rise = m_vectorJustEnded ? 190 : 30;
        const double startY = y();
        m_surface.line(QPointF(m_firstInversionStartX, startY - rise), QPointF(m_firstInversionEndX, startY - rise));
        moveTo(m_firstInversionEndX + 150, startY - (m_vectorJustEnded ? 340 : 150));
        m_vectorJustEnded = false;
        if (m_overSeen)
            m_inversionEndedAfterOver = true;
    }
    if (is("einv2")) {
        consumed = true;
        m_secondInversionEndX = x();
        const double startY = y();
        m_surface.line(QPointF(m_secondInversionStartX, startY - 30), QPointF(m_secondInversionEndX, startY - 30));
        moveTo(m_secondInversionEndX + 150, startY - 150);
        if (m_overSeen)
            m_inversionEndedAfterOver = true;
    }
    // An "=" records where a later over places its denominator and starts its bar.
    if (is("="))
        m_equalsX = whole(x());
    return consumed;
}

bool FormulaRenderer::applyDrawnSymbol(QString& token)
{
    const auto is = [&token](const char* keyword) { return token == QLatin1String(keyword); };
    const auto lineAt
        = [this](double x1, double y1, double x2, double y2) { m_surface.line(QPointF(x1, y1), QPointF(x2, y2)); };

    // esqr closes the root opened by the last anchored sign. Its bar runs from anchor + 300 to the
    // pen, and the pen returns to the anchor's height.
    if (is("esqr")) {
        const double ax = m_anchor.x(), ay = m_anchor.y(), endX = x();
        lineAt(ax + 300, ay, endX, ay);
        moveTo(endX, ay);
        return true;
    }
    if (is("esqr2")) {
        const double sx = m_secondRootAnchor.x(), sy = m_secondRootAnchor.y(), endX = x();
        lineAt(sx + 300, sy, endX, sy);
        moveTo(endX, sy);
        return true;
    }
    // A root sign: the top of the bar, the long stroke down and the short one back up.
    const auto root = [&](QPointF at, double depth, double hook, QPointF penAfter) {
        const double ax = at.x(), ay = at.y();
        // sqr uses depth 200 and hook 100; tsqr uses 600 and 400 for a taller sign.
        lineAt(ax + 300, ay, ax + 450, ay);
        lineAt(ax + 300, ay, ax + 200, ay + depth);
        lineAt(ax + 200, ay + depth, ax + 150, ay + hook);
        m_surface.setPen(penAfter);
    };
    if (is("sqr2") || is("tsqr2")) {
        // sqr2 and tsqr2 keep their own anchor, so a second root can open inside the first; esqr2
        // closes it.
        m_secondRootAnchor = m_surface.pen();
        const QPointF s = m_secondRootAnchor;
        if (is("sqr2"))
            root(s, 200, 100, s + QPointF(150, 0));
        else
            root(s, 600, 400, s + QPointF(300, 168));
        return true;
    }

    static const char* const anchored[] = { "sqr", "tsqr", "tparl", "tparr", "tbktl", "tbktr", "times2", "int", "sum",
        "inf", "supinf", "subinf", "ssupinf", "ssubinf" };
    bool anchors = false;
    for (const char* keyword : anchored)
        anchors = anchors || is(keyword);
    // Every anchored sign sets m_anchor to the pen, except ssubinf, which is anchored 300 to the
    // left. Other tokens keep the old anchor for esqr.
    if (anchors)
        m_anchor = is("ssubinf") ? m_surface.pen() - QPointF(300, 0) : m_surface.pen();
    const double ax = m_anchor.x(), ay = m_anchor.y();

    if (is("sqr")) {
        root(m_anchor, 200, 100, QPointF(ax + 150, ay));
    } else if (is("tsqr")) {
        root(m_anchor, 600, 400, QPointF(ax + 300, ay + 168));
    } else if (is("tparl") || is("tparr")) {
        // An arc of radius 1200, centred 1200 to the right for tparl or to the left for tparr,
        // forms a tall parenthesis.
        if (is("tparl"))
            m_surface.arc(QPointF(ax + 1200, ay + 300), 1200, 2.8888, 3.3912);
        else
            m_surface.arc(QPointF(ax - 1200, ay + 300), 1200, 6.0288, 0.2512);
        moveTo(ax + 150, ay);
    } else if (is("tbktl") || is("tbktr")) {
        // A tall bracket: a 1000-high upright with 100-long lips that point right for tbktl and
        // left for tbktr.
        const double lip = is("tbktl") ? 100 : -100;
        lineAt(ax, ay, ax, ay + 1000);
        lineAt(ax, ay, ax + lip, ay);
        lineAt(ax, ay + 1000, ax + lip, ay + 1000);
        moveTo(ax + 150, ay);
    } else if (is("times2")) {
        m_surface.circle(QPointF(ax + 100, ay + 150), 8);
        moveTo(ax + 50, ay);
    } else if (is("int")) {
        m_surface.arc(m_surface.pen() + QPointF(300, 0), 50, 0, 3.454);
        m_surface.arc(m_surface.pen() + QPointF(-100, 300), 50, 3.14, 6.2486);
        lineAt(ax + 250, ay, ax + 250, ay + 310);
        moveTo(ax + 300, ay);
    } else if (is("sum")) {
        lineAt(ax + 300, ay + 50, ax + 500, ay + 50);
        lineAt(ax + 300, ay + 250, ax + 500, ay + 250);
        lineAt(ax + 500, ay + 50, ax + 508, ay + 85);
        lineAt(ax + 500, ay + 250, ax + 508, ay + 215);
        lineAt(ax + 300, ay + 50, ax + 420, ay + 158);
        lineAt(ax + 300, ay + 250, ax + 420, ay + 142);
        moveTo(ax + 150, ay);
    } else if (!anchors) {
        // Tokens that are not drawn here are left for substitution and printing; only +/- is
        // rewritten.
        if (is("+/-")) {
            // Printed in the text font: the symbol substitution that follows finds no "±".
            m_plusMinusPending = true;
            m_font = kSymbolFont;
            token = QString(QChar(0x00B1));
        }
        return false;
    } else {
        for (const Infinity& inf : kInfinities) {
            if (!is(inf.keyword))
                continue;
            m_surface.circle(m_surface.pen() + QPointF(inf.firstDx, inf.firstDy), 5);
            m_surface.circle(m_surface.pen() + QPointF(-25, 0), inf.ringRadius);
            m_surface.circle(m_surface.pen() + QPointF(inf.secondRingDx, 0), inf.ringRadius);
            moveTo(ax + inf.penDx, ay);
        }
    }
    return true;
}

void FormulaRenderer::substituteSymbol(QString& token)
{
    // The symbol font is set first and kept only when the token is found; findFormulaSymbol
    // matches case exactly.
    m_font = kSymbolFont;
    if (const FormulaSymbol* symbol = findFormulaSymbol(token)) {
        // deg is pulled 25 left before its sign is printed.
        if (token == QLatin1String("deg"))
            moveBy(-25, 0);
        token = symbol->drawnText();
    } else {
        m_font = m_textFont;
    }
}

void FormulaRenderer::printToken(const QString& token)
{
    const bool symbolFont = m_font == kSymbolFont;
    const bool plus = token == QLatin1String("+");
    const bool minus = token == QLatin1String("-");
    // Spacing depends on the previous token. A sign after + or - moves 150 right, any other sign
    // 75 left, and a sign after a script a further 150 right. The first text token after a shifted
    // sign comes 150 back.
    if (symbolFont && m_previousWasPlusOrMinus)
        moveBy(150, 0);
    if (symbolFont && !m_previousWasPlusOrMinus) {
        moveBy(-75, 0);
        m_symbolShift = true;
    }
    if (symbolFont && m_previousWasScript) {
        moveBy(150, 0);
        m_symbolShift = true;
    }
    if (m_symbolShift && !m_previousWasScript && m_font == m_textFont) {
        moveBy(-150, 0);
        m_symbolShift = false;
    }
    // + gets +75 and then -75, for no net move. A - after a script moves 75 right, and a
    // plain-text - after unshifted text moves 75 left.
    if (plus || (minus && m_previousWasScript))
        moveBy(75, 0);
    if (plus || (minus && !m_symbolShift && !m_previousWasScript && m_font == m_textFont))
        moveBy(-75, 0);

    // Every token is printed with a leading blank, which gives the gap between words.
    m_surface.print(QStringLiteral(" ") + token, m_font, m_size);

    // Only sub and sup count as scripts here. After either, the pen is pulled back 125, and after
    // any + or -, 75.
    m_previousWasScript = m_sub != 0 || m_sup != 0;
    if (m_previousWasScript)
        moveBy(-125, 0);
    m_previousWasPlusOrMinus = plus || minus;
    if (m_previousWasPlusOrMinus)
        moveBy(-75, 0);
    // The font goes back to text for the next token.
    m_font = m_textFont;
    m_rightExtent = std::max(m_rightExtent, x());
}

void FormulaRenderer::drawOverBar()
{
    if (!m_overActive)
        return;
    // The bar's height above the pen's last y is 300 with inversions both before and after the
    // over, 100 before only and 250 after only; otherwise the bar sits on the pen line. It runs
    // from 150 right of where the denominator begins to the right extent.
    double rise = 0;
    if (m_inversionBeforeOver)
        rise = m_firstInversionAfterOver ? 300 : 100;
    else if (m_firstInversionAfterOver)
        rise = 250;
    const double barY = y() - rise;
    m_surface.line(QPointF(m_equalsX + 450, barY), QPointF(m_rightExtent, barY));
}

bool RenderFormula(
    const QString& formula, const QString& textFont, int textSize, FormulaSurface& surface, const QString& caption)
{
    long number = 0;
    QString description;
    {
        // The wait cursor is scoped, so it is gone before the alert shows.
        platform::WaitCursor wait;
        try {
            FormulaRenderer(surface, textFont, textSize).draw(formula);
            return true;
        } catch (const std::exception& e) {
            number = platform::errorNumber(e);
            description = platform::errorDescription(e);
        }
    }
    // The alert text is the error number, a blank and the description, for example "9 Subscript
    // out of range". It uses style 64, with the caller's caption as its title.
    modMainModule::ShowAlert(QString(), number, QString::number(number) + QLatin1Char(' ') + description, 64, caption);
    return false;
}

} // namespace richcontent
