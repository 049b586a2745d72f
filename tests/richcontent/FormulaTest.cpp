/*
 * Tests the formula language end to end: how the tokenizer splits text, where RenderFormula places
 * each item on a RecordingFormulaSurface, how errors end a drawing, the symbol and keyword tables,
 * and real painting into an image. Layout tests use width and height functions simple enough to
 * add up by hand, and compare a whole drawing as a list of one-line descriptions. The FormulaTest
 * fixture registers a main window and holds ScriptedDialogs, so an error box is caught and can be
 * inspected. Its draw helper clears the shared surface, renders at verdana 12 and expects no box.
 * The painter test lays the same formula out twice, once painted and once recorded with the
 * painter's measures, and compares ink against the recorded positions.
 */
#include "richcontent/FormulaKeywords.h"
#include "richcontent/FormulaRenderer.h"
#include "richcontent/FormulaSurface.h"

#include "ScriptedDialogs.h"
#include "core/Forms.h"
#include "platform/Error.h"
#include "platform/Twips.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest uses these PrintTo overloads to show QString and QStringList values as readable text
// in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "\n    " << list.join(QStringLiteral("\n    ")).toStdString();
}

namespace {

using namespace richcontent;
using Drawn = RecordingFormulaSurface::Drawn;
using Kind = RecordingFormulaSurface::Kind;

// This is the caption passed to RenderFormula, and the error box is expected to carry it.
const QString kCaption = QStringLiteral("Equation Editor");

// Widths to add up by hand: a blank is 5 twips per point of size, any other character 10
// (at 12: 60 and 120; at 8: 40 and 80); a line is 25 twips per point high.
double testWidth(const QString& text, const QString&, int size)
{
    double width = 0;
    for (QChar c : text)
        width += c == QLatin1Char(' ') ? size * 5 : size * 10;
    return width;
}

double testLineHeight(const QString&, const QString&, int size)
{
    return size * 25;
}

// QString::number with a double uses six significant digits by default, so 180.0 prints as "180"
// and 3.454 prints as written.
QString n(double v)
{
    return QString::number(v);
}

// One line per thing drawn, so that a whole drawing compares at once and reads in a failure.
QString describe(const Drawn& d)
{
    // Each kind prints only its own fields. For example, text " a" at the origin gives "\" a\" 0,0
    // verdana 12", and a circle gives "circle 100,150 r8".
    switch (d.kind) {
    case Kind::Text:
        return QStringLiteral("\"%1\" %2,%3 %4 %5").arg(d.text, n(d.at.x()), n(d.at.y()), d.font, n(d.size));
    case Kind::Line:
        return QStringLiteral("line %1,%2 %3,%4").arg(n(d.at.x()), n(d.at.y()), n(d.to.x()), n(d.to.y()));
    case Kind::Circle:
        return QStringLiteral("circle %1,%2 r%3").arg(n(d.at.x()), n(d.at.y()), n(d.radius));
    case Kind::Arc:
        return QStringLiteral("arc %1,%2 r%3 %4..%5").arg(n(d.at.x()), n(d.at.y()), n(d.radius), n(d.start), n(d.end));
    }
    // This line is reached only if kind holds a value outside the four cases. It returns an empty
    // line rather than falling off the end.
    return {};
}

QStringList describe(const QList<Drawn>& drawn)
{
    QStringList result;
    for (const Drawn& d : drawn)
        result.append(describe(d));
    return result;
}

// A main window stand-in, so that the message box reaches the scripted responder.
class FormulaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("mdiMain"));
        Forms::add(main.get());
    }

    // Draws on the test's surface and checks that no error was reported.
    QStringList draw(const QString& formula)
    {
        // The surface lives across one test's draws, so clearing it makes each result hold only
        // this formula's items.
        surface.clear();
        EXPECT_TRUE(RenderFormula(formula, QStringLiteral("verdana"), 12, surface, kCaption)) << formula.toStdString();
        // On failure, the texts of any boxes shown are joined with '|' to say what went wrong.
        EXPECT_EQ(script.count(), 0) << script.texts().join(QLatin1Char('|')).toStdString();
        return describe(surface.drawn());
    }

    std::unique_ptr<QWidget> main;
    ScriptedDialogs script;
    // Built with testWidth and testLineHeight, so every expected position below is a whole number
    // that can be worked out by hand.
    RecordingFormulaSurface surface { testWidth, testLineHeight };
};

// ---- tokenizer ----

struct TokenCase
{
    const char* name;
    QString text;
    QStringList tokens;
};

// Only ' ' splits text, and each blank ends a token. A leading or trailing blank therefore gives
// an empty token, n blanks give n+1 tokens, and empty text gives one empty token. CR, LF and tab
// stay inside whichever token holds them.
TEST(FormulaTokenizer, SplitsAtEveryBlank)
{
    const TokenCase cases[] = {
        { "starting text", QStringLiteral(" crlf  tab5 "), { "", "crlf", "", "tab5", "" } },
        { "empty text", QString(), { "" } },
        { "two blanks make an empty token", QStringLiteral("a  b"), { "a", "", "b" } },
        { "line break between blanks", QStringLiteral("a \r\n b"), { "a", "\r\n", "b" } },
        { "line break inside a word", QStringLiteral("a\r\nb c"), { "a\r\nb", "c" } },
        { "line break after a word", QStringLiteral("a\r\n b"), { "a\r\n", "b" } },
        { "tab is no blank", QStringLiteral("a\tb"), { "a\tb" } },
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(FormulaTokenizer::tokenize(c.text), c.tokens) << c.name;
}

TEST(FormulaTokenizer, StopsPastTwoThousandTokens)
{
    // 1999 blanks make 2000 tokens, which is the most accepted. 2000 blanks make 2001, and the
    // tokenizer throws platform::Error 9 "Subscript out of range".
    EXPECT_EQ(FormulaTokenizer::tokenize(QString(1999, QLatin1Char(' '))).size(), 2000);
    try {
        FormulaTokenizer::tokenize(QString(2000, QLatin1Char(' ')));
        FAIL() << "2,001 tokens were accepted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_EQ(e.description(), QStringLiteral("Subscript out of range"));
    }
}

// ---- errors ----

TEST_F(FormulaTest, TooManyTokensEndTheDrawingWithTheErrorReport)
{
    // RenderFormula catches the tokenizer's error itself and returns false. It shows one box
    // reading "number description" with style 64 and the given caption, and draws nothing.
    EXPECT_FALSE(RenderFormula(QString(2000, QLatin1Char(' ')), QStringLiteral("verdana"), 12, surface, kCaption));
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("9 Subscript out of range"));
    EXPECT_EQ(script.last().style, 64);
    EXPECT_EQ(script.last().caption, kCaption);
    EXPECT_TRUE(surface.drawn().isEmpty());

    script.clear();
    // After clearing the box record, 1999 blanks draw 2000 blank items, one per token.
    EXPECT_EQ(draw(QString(1999, QLatin1Char(' '))).size(), 2000) << "2,000 blank tokens are each printed";
}

// A picture that fails when asked for its first line.
class FailingSurface : public RecordingFormulaSurface
{
public:
    FailingSurface()
        : RecordingFormulaSurface(testWidth, testLineHeight)
    {
    }

protected:
    // Only line drawing throws; text still records as usual.
    void paintLine(QPointF, QPointF) override { throw platform::Error(6, QStringLiteral("Overflow")); }
};

TEST_F(FormulaTest, FailureKeepsWhatWasDrawnAndIsReported)
{
    FailingSurface failing;
    // " a" is 180 wide (blank 60 plus character 120), so " b" starts at 180. sqr's first line
    // throws, and the two texts drawn before it stay recorded.
    EXPECT_FALSE(RenderFormula(QStringLiteral("a b sqr c d"), QStringLiteral("verdana"), 12, failing, kCaption));
    EXPECT_EQ(describe(failing.drawn()), (QStringList { "\" a\" 0,0 verdana 12", "\" b\" 180,0 verdana 12" }));
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("6 Overflow"));
    EXPECT_EQ(script.last().style, 64);
    EXPECT_EQ(script.last().caption, kCaption);
}

// ---- layout ----

struct DrawCase
{
    const char* name;
    QString formula;
    QStringList drawn;
};

// Each DrawCase runs as its own test, named from its description by the generator below.
class FormulaDrawing : public FormulaTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(FormulaDrawing, DrawsAtExactPenPositions)
{
    // Both sides are whole lists, so a failure shows every line. For example, in "a  b" the empty
    // token draws " " at 180 (60 wide), which puts " b" at 240.
    EXPECT_EQ(draw(GetParam().formula), GetParam().drawn);
}

// Widths: " x" is 180 at 12 (blank 60, character 120) and 120 at 8 (40 + 80).
const DrawCase kDrawCases[] = {
    { "empty text prints one blank", "", { "\" \" 0,0 verdana 12" } },
    { "word typed after the starting keywords", " crlf  tab5 w",
        { "\" \" 0,0 verdana 12", "\" \" 150,280 verdana 12", "\" w\" 960,280 verdana 12" } },
    { "line break between blanks moves to the next line", "a \r\n b",
        { "\" a\" 0,0 verdana 12", "\" b\" 150,280 verdana 12" } },
    { "line feed alone between blanks moves too", "a \n b", { "\" a\" 0,0 verdana 12", "\" b\" 150,280 verdana 12" } },
    { "line break inside a word is printed with it", "a\r\nb", { "\" a\r\nb\" 0,0 verdana 12" } },
    { "two blanks print a blank token", "a  b",
        { "\" a\" 0,0 verdana 12", "\" \" 180,0 verdana 12", "\" b\" 240,0 verdana 12" } },
    { "fraction", "1 over x", { "\" 1\" 0,550 verdana 12", "\" x\" 300,710 verdana 12", "line 450,710 480,710" } },
    { "fraction after an equals sign starts at it", "y = 2 over z",
        { "\" y\" 0,550 verdana 12", "\" =\" 180,550 verdana 12", "\" 2\" 360,550 verdana 12",
            "\" z\" 480,710 verdana 12", "line 630,710 660,710" } },
    { "superscript", "x sup 2 y", { "\" x\" 0,0 verdana 12", "\" 2\" 110,-50 verdana 8", "\" y\" 105,0 verdana 12" } },
    { "subscript", "x sub 2 y", { "\" x\" 0,0 verdana 12", "\" 2\" 110,100 verdana 8", "\" y\" 105,0 verdana 12" } },
    { "double superscript is no script for the spacing", "x ssup 2 y",
        { "\" x\" 0,0 verdana 12", "\" 2\" -70,-230 verdana 8", "\" y\" 50,0 verdana 12" } },
    { "double subscript", "x ssub 2 y",
        { "\" x\" 0,0 verdana 12", "\" 2\" -120,400 verdana 8", "\" y\" 0,0 verdana 12" } },
    { "a script keyword after another is the token the first applies to", "a sub sup b c",
        { "\" a\" 0,0 verdana 12", "\" b\" 40,-50 verdana 12", "\" c\" 95,0 verdana 12" } },
    { "remark draws nothing", "@ a b @ c", { "\" c\" 0,0 verdana 12" } },
    { "remark is not interpreted", "@ crlf alpha sqr @ c", { "\" c\" 0,0 verdana 12" } },
    { "comment prints keywords as words and still moves the pen", "cmmt alpha crlf qbkspc tab5 sqr cmmt b",
        { "\" alpha\" 0,0 verdana 12", "\" qbkspc\" 150,280 verdana 12", "\" sqr\" 1680,280 verdana 12",
            "\" b\" 2100,280 verdana 12" } },
    { "upaline moves up a line", "a upaline b", { "\" a\" 0,0 verdana 12", "\" b\" 150,-300 verdana 12" } },
    { "quarter backspace", "a qbkspc b", { "\" a\" 0,0 verdana 12", "\" b\" 30,0 verdana 12" } },
    { "misspelt keyword is a word", "a qbkspace b",
        { "\" a\" 0,0 verdana 12", "\" qbkspace\" 180,0 verdana 12", "\" b\" 1200,0 verdana 12" } },
    { "vector over a fraction draws no over bar", "vs a over b ve",
        { "\" a\" 0,550 verdana 12", "\" b\" 300,710 verdana 12", "line 100,710 480,710",
            "\">\" 480,610 verdana 12" } },
    { "nested local inversions each draw their own bar", "sinv2 1 inv2 2 sinv a inv b einv einv2 c",
        { "\" 1\" 0,200 verdana 12", "\" 2\" 0,500 verdana 12", "\" a\" 180,350 verdana 12",
            "\" b\" 180,650 verdana 12", "line 330,620 360,620", "line 150,470 510,470",
            "\" c\" 660,350 verdana 12" } },
    { "inversion after a fraction lowers it and raises the bar", "1 over sinv a inv b einv",
        { "\" 1\" 0,800 verdana 12", "\" a\" 300,860 verdana 12", "\" b\" 300,1160 verdana 12",
            "line 450,1130 480,1130", "line 450,760 480,760" } },
    { "plus-minus prints in the text font and pulls back", "a +/- b",
        { "\" a\" 0,0 verdana 12", "\" \u00b1\" 180,0 verdana 12", "\" b\" 210,0 verdana 12" } },
    { "times is a blank and the multiplication sign", "a times b",
        { "\" a\" 0,0 verdana 12", "\"  \u00d7\" 105,0 Symbol 12", "\" b\" 195,0 verdana 12" } },
    { "a sign after plus or minus moves right", "a - alpha",
        { "\" a\" 0,0 verdana 12", "\" -\" 105,0 verdana 12", "\" \u03b1\" 360,0 Symbol 12" } },
    { "degree sign pulls in", "a deg", { "\" a\" 0,0 verdana 12", "\" \u00b0\" 80,0 Symbol 12" } },
    { "plus keeps its place", "a + b",
        { "\" a\" 0,0 verdana 12", "\" +\" 180,0 verdana 12", "\" b\" 285,0 verdana 12" } },
    { "square root", "a sqr b esqr c",
        { "\" a\" 0,0 verdana 12", "line 480,0 630,0", "line 480,0 380,200", "line 380,200 330,100",
            "\" b\" 330,0 verdana 12", "line 480,0 510,0", "\" c\" 510,0 verdana 12" } },
    { "tall square roots, the second nested", "tsqr2 tsqr a esqr esqr2",
        { "line 300,0 450,0", "line 300,0 200,600", "line 200,600 150,400", "line 600,168 750,168",
            "line 600,168 500,768", "line 500,768 450,568", "\" a\" 600,336 verdana 12", "line 600,168 780,168",
            "line 300,0 780,0" } },
    { "dot for times", "times2 a", { "circle 100,150 r8", "\" a\" 50,0 verdana 12" } },
    { "infinity", "inf a",
        { "circle 225,150 r5", "circle 200,150 r50", "circle 315,150 r50", "\" a\" 450,0 verdana 12" } },
    { "double subscript infinity is placed from the pen", "a ssubinf b",
        { "\" a\" 0,0 verdana 12", "circle 180,500 r5", "circle 155,500 r27", "circle 215,500 r27",
            "\" b\" 130,0 verdana 12" } },
    { "integral", "int a",
        { "arc 300,0 r50 0..3.454", "arc 200,300 r50 3.14..6.2486", "line 250,0 250,310", "\" a\" 300,0 verdana 12" } },
    { "tall parentheses", "tparl tparr",
        { "arc 1200,300 r1200 2.8888..3.3912", "arc -1050,300 r1200 6.0288..0.2512" } },
    { "tall square brackets", "tbktl tbktr",
        { "line 0,0 0,1000", "line 0,0 100,0", "line 0,1000 100,1000", "line 150,0 150,1000", "line 150,0 50,0",
            "line 150,1000 50,1000" } },
    { "summation", "sum",
        { "line 300,50 500,50", "line 300,250 500,250", "line 500,50 508,85", "line 500,250 508,215",
            "line 300,50 420,158", "line 300,250 420,142" } },
};

// Every character that is not a letter or digit becomes '_', since test names allow only letters,
// digits and underscores. The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaDrawing, ::testing::ValuesIn(kDrawCases), [](const ::testing::TestParamInfo<DrawCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct MoveCase
{
    const char* keyword;
    double dx;
    double dy;
};

TEST_F(FormulaTest, MovesShiftThePen)
{
    // Each move keyword draws nothing itself and only shifts the pen by dx, dy twips at size 12.
    const MoveCase cases[] = {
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
        { "tab5", 750, 0 },
        { "tab10", 1500, 0 },
        { "tab20", 3000, 0 },
    };
    for (const MoveCase& c : cases) {
        // " a" ends at 180, so " b" lands at 180+dx, dy. For example, tab5 gives 930,0 and bkspc
        // gives -270,0.
        const QStringList drawn = draw(QStringLiteral("a %1 b").arg(QLatin1String(c.keyword)));
        ASSERT_EQ(drawn.size(), 2) << c.keyword;
        EXPECT_EQ(drawn[1], QStringLiteral("\" b\" %1,%2 verdana 12").arg(n(180 + c.dx), n(c.dy))) << c.keyword;
    }
}

// Layout state must not carry over between calls. After "y = 2 over z", whose fraction starts at
// the equals sign, "1 over x" must draw as it did the first time.
TEST_F(FormulaTest, EveryDrawingStartsFromAFreshLayout)
{
    const QStringList fresh = draw(QStringLiteral("1 over x"));
    draw(QStringLiteral("y = 2 over z"));
    EXPECT_EQ(draw(QStringLiteral("1 over x")), fresh) << "the equals sign of the drawing before moved the fraction";

    const QStringList inversion = draw(QStringLiteral("a sinv b inv c einv"));
    draw(QStringLiteral("vs a ve sqr2 b esqr2 tsqr c esqr ssubinf"));
    EXPECT_EQ(draw(QStringLiteral("a sinv b inv c einv")), inversion);
    // Each closing keyword with no opener draws its bar from anchor positions that are still
    // fresh. Any leftover state from the drawings before would move these five lines.
    EXPECT_EQ(draw(QStringLiteral("esqr esqr2 einv einv2 oe")),
        (QStringList {
            "line 300,0 0,0", "line 300,0 0,0", "line 0,-30 0,-30", "line 0,-180 150,-180", "line 0,-300 300,-300" }))
        << "bars end where a fresh drawing's anchors are";
}

// ---- symbols and keywords as data ----

struct SignCase
{
    const char* keyword;
    const char* sign;
};

// The signs the formula language draws, as the user sees them.
const SignCase kSigns[] = {
    { "deg", "°" },
    { "times", " ×" },
    { "divide", " ÷" },
    { "therefore", "∴" },
    { "lbkt", "[" },
    { "rbkt", "]" },
    { "lbkt2", "{" },
    { "rbkt2", "}" },
    { "noteql", "≠" },
    { "lessoreql", "≤" },
    { "greatoreql", "≥" },
    { "semieql", "≅" },
    { "vyeql", "≡" },
    { "inf2", "∞" },
    { "approx", "≈" },
    { "vbar", "⏐" },
    { "ints", "∩" },
    { "angle", "∠" },
    { "triangle", "Δ" },
    { "itriangle", "∇" },
    { "union", "∪" },
    { "lints", "⊃" },
    { "rints", "⊂" },
    { "lintshb", "⊇" },
    { "rintshb", "⊆" },
    { "intsb", "⊄" },
    { "epsilonb", "∉" },
    { "dbbothsidearrow", "⇔" },
    { "dbleftarrow", "⇐" },
    { "dbuparrow", "⇑" },
    { "dbrightarrow", "⇒" },
    { "dbdownarrow", "⇓" },
    { "diamond", "◊" },
    { "forall", "∀" },
    { "bothsidearrow", "↔" },
    { "leftarrow", "←" },
    { "uparrow", "↑" },
    { "rightarrow", "→" },
    { "downarrow", "↓" },
    { "inversep", "∝" },
    { "perp", "⊥" },
    { "alpha", "α" },
    { "beta", "β" },
    { "gamma", "γ" },
    { "delta", "δ" },
    { "epsilon", "ε" },
    { "zeta", "ζ" },
    { "eta", "η" },
    { "theta", "θ" },
    { "iota", "ι" },
    { "kappa", "κ" },
    { "lambda", "λ" },
    { "mu", "μ" },
    { "nu", "ν" },
    { "xi", "ξ" },
    { "omicron", "ο" },
    { "pi", "π" },
    { "rho", "ρ" },
    { "sigma", "σ" },
    { "tau", "τ" },
    { "upsilon", "υ" },
    { "phi", "φ" },
    { "chi", "χ" },
    { "psi", "ψ" },
    { "omega", "ω" },
    { "ALPHA", "Α" },
    { "BETA", "Β" },
    { "GAMMA", "Γ" },
    { "DELTA", "Δ" },
    { "EPSILON", "Ε" },
    { "ZETA", "Ζ" },
    { "ETA", "Η" },
    { "THETA", "Θ" },
    { "IOTA", "Ι" },
    { "KAPPA", "Κ" },
    { "LAMBDA", "Λ" },
    { "MU", "Μ" },
    { "NU", "Ν" },
    { "XI", "Ξ" },
    { "OMICRON", "Ο" },
    { "PI", "Π" },
    { "RHO", "Ρ" },
    { "SIGMA", "Σ" },
    { "TAU", "Τ" },
    { "UPSILON", "Υ" },
    { "PHI", "Φ" },
    { "CHI", "Χ" },
    { "PSI", "Ψ" },
    { "OMEGA", "Ω" },
};

TEST_F(FormulaTest, SymbolKeywordsDrawTheirSigns)
{
    // "+/-" is the one symbol keyword drawn in the text font.
    EXPECT_EQ(draw(QStringLiteral("+/-")), QStringList { "\" \u00b1\" 0,0 verdana 12" });
    // "+/-" is marked as seen up front because it is checked on its own above rather than through
    // kSigns.
    QSet<QString> seen { QStringLiteral("+/-") };
    for (const SignCase& c : kSigns) {
        // Each sign keyword drawn alone gives a single text item in the Symbol font at size 12.
        const QStringList drawn = draw(QString::fromUtf8(c.keyword));
        ASSERT_EQ(drawn.size(), 1) << c.keyword;
        const double x = QLatin1String(c.keyword) == QLatin1String("deg") ? -100 : -75; // the degree sign pulls in
        EXPECT_EQ(drawn[0], QStringLiteral("\" %1\" %2,0 Symbol 12").arg(QString::fromUtf8(c.sign), n(x))) << c.keyword;
        seen.insert(QString::fromUtf8(c.keyword));
    }
    // Every keyword in FormulaSymbols must have been drawn above. A size of 90 (89 kSigns entries
    // plus "+/-") also requires kSigns to hold no duplicates.
    for (const FormulaSymbol& symbol : FormulaSymbols)
        EXPECT_TRUE(seen.contains(QLatin1String(symbol.keyword))) << symbol.keyword << " is not checked";
    EXPECT_EQ(seen.size(), 90);
}

TEST(FormulaData, SymbolTableInPaletteOrderWithFontCodes)
{
    // The table order is: "+/-" and eight signs, the first eight lowercase Greek names, eight more
    // signs, the other sixteen lowercase names, all 24 uppercase names, then 25 set and arrow
    // signs.
    const QString greek = QStringLiteral(
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon "
        "phi chi psi omega");
    const QStringList lower = greek.split(QLatin1Char(' '));
    QStringList expected { "+/-", "deg", "times", "divide", "therefore", "lbkt", "rbkt", "lbkt2", "rbkt2" };
    expected += lower.mid(0, 8);
    expected += QStringList { "noteql", "lessoreql", "greatoreql", "semieql", "vyeql", "inf2", "approx", "vbar" };
    expected += lower.mid(8);
    expected += greek.toUpper().split(QLatin1Char(' '));
    expected += QStringLiteral("ints angle triangle itriangle union lints rints lintshb rintshb intsb epsilonb "
                               "dbbothsidearrow dbleftarrow dbuparrow dbrightarrow dbdownarrow diamond forall "
                               "bothsidearrow leftarrow uparrow rightarrow downarrow inversep perp")
                    .split(QLatin1Char(' '));
    QStringList actual;
    for (const FormulaSymbol& symbol : FormulaSymbols)
        actual.append(QLatin1String(symbol.keyword));
    EXPECT_EQ(actual, expected);

    // The Greek names sit on the Latin letter of the same place in the Symbol font.
    const char letters[] = "abgdezhqiklmnxoprstufcyw";
    for (int i = 0; i < 24; ++i) {
        // The uppercase name's code is the uppercase of the lowercase name's letter.
        EXPECT_EQ(findFormulaSymbol(lower[i])->code, letters[i]) << lower[i].toStdString();
        EXPECT_EQ(findFormulaSymbol(lower[i].toUpper())->code, QChar(letters[i]).toUpper().toLatin1());
    }
    // Each code is written as a one-byte string and compared as unsigned char, because a plain
    // char may be signed and would make "\xb1" negative.
    const SignCase codes[] = { { "+/-", "\xb1" }, { "times", "\xb4" }, { "divide", "\xb8" }, { "therefore", "\x5c" },
        { "semieql", "\x40" }, { "vbar", "\xbd" }, { "intsb", "\xcb" }, { "forall", "\x22" }, { "diamond", "\xe0" },
        { "perp", "\x5e" } };
    for (const SignCase& c : codes)
        EXPECT_EQ(findFormulaSymbol(QLatin1String(c.keyword))->code, static_cast<unsigned char>(c.sign[0]))
            << c.keyword;
    // Lookup is case-sensitive, so "Alpha" is not found. It also finds only symbols, so a layout
    // keyword such as "sqr" gives nullptr.
    EXPECT_EQ(findFormulaSymbol(QStringLiteral("Alpha")), nullptr);
    EXPECT_EQ(findFormulaSymbol(QStringLiteral("sqr")), nullptr);
}

TEST(FormulaData, KeywordListInLoadOrderWithDescriptions)
{
    const QStringList order = QStringLiteral(
        "times times2 divide over sinv inv einv sinv2 inv2 einv2 sub ssub sup ssup sqr esqr tsqr sqr2 tsqr2 esqr2 "
        "therefore deg +/- inf inf2 subinf supinf ssubinf ssupinf bkspc hbkspc qbkspc ebkspc stbkspc dnspc upspc "
        "uphspc dnhspc upqspc dnqspc upespc dnespc upstspc dnstspc uptsspc dntsspc qspc nospc crlf upaline tab5 "
        "tab10 tab20 back10 back20 cmmt sum int vbar noteql lessoreql greatoreql semieql vyeql approx tparl tparr "
        "tbktl tbktr lbkt rbkt lbkt2 rbkt2 alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
        "omicron pi rho sigma tau upsilon phi chi psi omega ints angle triangle itriangle union lints rints lintshb "
        "rintshb intsb epsilonb dbbothsidearrow dbleftarrow dbuparrow dbrightarrow dbdownarrow diamond forall "
        "bothsidearrow leftarrow uparrow rightarrow downarrow inversep os oe vs ve perp")
                                  .split(QLatin1Char(' '));
    // These are the sign keywords whose descriptions carry text after " keyword -".
    const QStringList withText { "times", "divide", "deg", "therefore", "noteql", "lessoreql", "greatoreql", "semieql",
        "vyeql", "approx", "inf2", "vbar", "lbkt", "rbkt", "lbkt2", "rbkt2", "inversep", "perp" };
    QStringList actual;
    for (const FormulaKeyword& k : FormulaKeywords) {
        const QString keyword = QLatin1String(k.keyword);
        const QString description = QLatin1String(k.description);
        actual.append(keyword);
        // Every description begins with a blank, the keyword and " -", as in " alpha -".
        EXPECT_TRUE(description.startsWith(QLatin1Char(' ') + keyword + QStringLiteral(" -"))) << k.description;
        // The window splits the joined descriptions at full stops.
        EXPECT_FALSE(description.contains(QLatin1Char('.'))) << k.description;
        // Of the signs only these have a text; the Greek and set names have none.
        if (findFormulaSymbol(keyword) && keyword != QLatin1String("+/-")) {
            // The bare prefix alone means no text. A sign must have text exactly when it is listed
            // in withText.
            EXPECT_EQ(description != QLatin1Char(' ') + keyword + QStringLiteral(" -"), withText.contains(keyword))
                << k.description;
        }
    }
    EXPECT_EQ(actual, order);

    const SignCase samples[] = {
        { "alpha", " alpha -" },
        { "ints", " ints -" },
        { "perp", " perp -Perpendicular" },
        { "inversep", " inversep - Inversly proportionate" },
        { "bkspc", " bkspc -  backspace 1 character (use with subinf supinf)" },
        { "over",
            " over -  sets the breakpoint for the numerator to denominator, Only one divider bar per equation "
            "is allowed" },
        { "cmmt", " cmmt - use at start and end of text that you don't want tokenized" },
        { "+/-", " +/- - inserts a + over a - as a single character" },
        { "ve", " ve - End of Vector" },
    };
    for (const SignCase& s : samples) {
        // The keyword is found by exact comparison, and its whole description is then checked
        // character for character.
        const auto it = std::find_if(FormulaKeywords.begin(), FormulaKeywords.end(),
            [&](const FormulaKeyword& k) { return QLatin1String(k.keyword) == s.keyword; });
        ASSERT_NE(it, FormulaKeywords.end()) << s.keyword;
        EXPECT_EQ(QLatin1String(it->description), QLatin1String(s.sign));
    }
}

// ---- the picture ----

TEST(FormulaPainter, SignsComeFromAFontOnTheMachine)
{
    // fontFor gives the font used for "Symbol" signs. Each symbol's character must be covered by
    // at least one of its families that is installed on the machine running the test.
    const QStringList families = PainterFormulaSurface::fontFor(QStringLiteral("Symbol"), 12).families();
    for (const FormulaSymbol& symbol : FormulaSymbols) {
        const bool drawable = std::any_of(families.begin(), families.end(), [&](const QString& family) {
            return QFontDatabase::hasFamily(family) && QFontMetrics(QFont(family)).inFontUcs4(symbol.character);
        });
        EXPECT_TRUE(drawable) << symbol.keyword;
    }
}

TEST_F(FormulaTest, PainterDrawsInkWhereTheLayoutPutsIt)
{
    const QString formula = QStringLiteral("@ Quadratic solver @ Answer = -b +/-  sqr b sup 2 - 4ac esqr over      2a");
    // 8925 / 595 and 4635 / 309 are both 15 twips per pixel.
    QImage image(595, 309, QImage::Format_RGB32); // the preview, 8925 x 4635 twips
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterFormulaSurface painted(painter);
    ASSERT_TRUE(RenderFormula(formula, QStringLiteral("verdana"), 12, painted, kCaption));
    painter.end();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quadratic.png"));
    ASSERT_TRUE(image.save(file, "PNG"));
    // The checks read the image reloaded from the PNG, not the one painted in memory.
    const QImage grabbed(file);
    ASSERT_EQ(grabbed.size(), image.size());

    // The same layout with the painter's own measures.
    RecordingFormulaSurface recorded(
        [&](const QString& t, const QString& f, int s) { return painted.textWidth(t, f, s); },
        [&](const QString&, const QString& f, int s) { return painted.lineHeight(f, s); });
    ASSERT_TRUE(RenderFormula(formula, QStringLiteral("verdana"), 12, recorded, kCaption));
    // The recorded layout must hold the same 15 texts that were painted, so its positions describe
    // the image.
    ASSERT_EQ(recorded.texts().size(), 15) << "Answer = -b ± blank b 2 - 4ac, five blanks and 2a";

    // Twips are rounded to the nearest whole number before platform::tw turns them into pixels.
    const auto px = [](double twips) { return platform::tw(int(std::lround(twips))); };
    // A pixel counts as ink when its gray is below 160. valid() keeps any point outside the image
    // from counting.
    const auto inked = [&](int x, int y) { return grabbed.valid(x, y) && qGray(grabbed.pixel(x, y)) < 160; };

    // Where anything was put, ink may be; a word must have some.
    QImage allowed(grabbed.size(), QImage::Format_RGB32);
    allowed.fill(Qt::white);
    QPainter mask(&allowed);
    // A 5-pixel pen allows ink slightly to either side of each recorded line.
    mask.setPen(QPen(Qt::black, 5));
    for (const Drawn& d : recorded.drawn()) {
        if (d.kind == Kind::Line) {
            mask.drawLine(px(d.at.x()), px(d.at.y()), px(d.to.x()), px(d.to.y()));
            continue;
        }
        // This formula draws only texts and lines, so a circle or arc here stops the test.
        ASSERT_EQ(d.kind, Kind::Text);
        const QRect box(px(d.at.x()), px(d.at.y()), px(painted.textWidth(d.text, d.font, d.size)),
            px(painted.lineHeight(d.font, d.size)));
        // Each text box is widened by 2 pixels on every side, so glyph edges just outside the
        // measured width and height are not counted as stray.
        mask.fillRect(box.adjusted(-2, -2, 2, 2), Qt::black);
        // Blank texts reserve space in the mask but need no ink.
        if (d.text.trimmed().isEmpty())
            continue;
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += inked(x, y);
        // Ink is required in more than 3 pixels of each box.
        EXPECT_GT(ink, 3) << "no ink for" << d.text.toStdString() << " at " << box.x() << "," << box.y();
    }
    mask.end();
    int stray = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            stray += inked(x, y) && qGray(allowed.pixel(x, y)) > 128;
    EXPECT_EQ(stray, 0) << "ink where the layout put nothing";

    // The bar runs under the numerator's right part at the denominator's top.
    const QList<Drawn> lines = recorded.lines();
    ASSERT_FALSE(lines.isEmpty());
    // The fraction bar is the last line recorded. The recorded layout puts it at y 710, the
    // denominator's top.
    const Drawn bar = lines.last();
    EXPECT_EQ(bar.at.y(), 710);
    // Both checks sit 2 pixels in from the bar's ends, so they do not depend on how the end pixels
    // are drawn.
    EXPECT_TRUE(inked(px(bar.at.x()) + 2, px(710)));
    EXPECT_TRUE(inked(px(bar.to.x()) - 2, px(710)));
}

} // namespace
