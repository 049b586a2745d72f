/*
 * Builds the equation editor's help as one text and shows it in a scrolling box of a dialog.
 * HelpText assembles the lines in this order: fixed paragraphs, one line per formula keyword in
 * the order of a fixed list with descriptions taken from the FormulaKeywords table, the Greek
 * letter names found in that table, and the window's commands. The constructor sizes the dialog
 * and its text box and fills the box from HelpText once. Escape closes the dialog as a rejection.
 */
#include "richcontent/frmQuestionEditorHelp.h"

#include "richcontent/FormulaKeywords.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Scans FormulaKeywords in table order, so the first entry with a matching name wins, and drops
// the first character of its description; a keyword not in the table comes back as itself, so the
// help still lists it.
QString descriptionOf(const QString& keyword)
{
    for (const auto& entry : richcontent::FormulaKeywords)
        if (QLatin1String(entry.keyword) == keyword)
            return QString::fromLatin1(entry.description).mid(1);
    return keyword;
}

} // namespace

QString frmQuestionEditorHelp::HelpText()
{
    // The rule line of two blanks then 58 dashes, used around the title and under KEYWORDS.
    const QString dashes = QStringLiteral("  ") + QString(58, QLatin1Char('-'));
    QStringList lines { dashes, QStringLiteral("    EQUATION EDITOR 1.0.1 "), dashes, QString() };
    lines << QStringLiteral("    Formulas are typed as text: numbers, operators such as + - = / ( ), the names of the")
          << QStringLiteral("    Greek letters and the keywords below, each separated from the next by a blank.")
          << QString()
          << QStringLiteral("    Some keywords only move the pen: they pad the look where the change between the")
          << QStringLiteral("    Symbol and Courier fonts needs it. The right button of the text box cuts and pastes.")
          << QString() << QStringLiteral("    An example: beta = sqr alpha sup 2 + delta sup 2 esqr over  3")
          << QString()
          << QStringLiteral("    Square roots and inversions are started and ended explicitly (sqr ... esqr,")
          << QStringLiteral("    sinv ... inv ... einv); scripts and \"over\" end themselves, and \"over\" serves only")
          << QStringLiteral("    simple cases.") << QString() << QStringLiteral("    KEYWORDS:") << dashes << QString()
          << QStringLiteral("    @ - starts and ends a remark, which is not drawn");
    // The keywords in the order the help lists them; splitting on single blanks gives one entry
    // per name.
    const QStringList keywords = QStringLiteral(
        "times times2 divide over sqr esqr tsqr sqr2 esqr2 tsqr2 deg nospc sub sup ssub ssup +/- sinv inv einv sinv2 "
        "inv2 einv2 dnspc upspc dnhspc uphspc dnqspc upqspc dnespc upespc dnstspc upstspc dntsspc uptsspc crlf "
        "upaline tab5 tab10 tab20 back10 back20 cmmt inf inf2 subinf supinf ssubinf ssupinf bkspc hbkspc qspc qbkspc "
        "ebkspc stbkspc vbar sum int therefore noteql lessoreql greatoreql semieql vyeql approx tparl tparr tbktl "
        "tbktr lbkt rbkt lbkt2 rbkt2")
                                     .split(QLatin1Char(' '));
    // Keywords whose help line gets a full stop appended; the others are printed as the table
    // gives them.
    const QStringList stopped = QStringLiteral("times2 divide sqr tsqr sqr2 tsqr2 deg nospc sub sup ssub ssup +/- "
                                               "bkspc hbkspc qspc qbkspc ebkspc stbkspc vbar sum int")
                                    .split(QLatin1Char(' '));
    for (const QString& keyword : keywords) {
        QString line = QStringLiteral("    ") + descriptionOf(keyword);
        if (stopped.contains(keyword))
            line += QLatin1Char('.');
        if (keyword == QLatin1String("over")) {
            // Too long for one line: the rest goes under it, indented.
            const qsizetype cut = line.indexOf(QStringLiteral(", ")) + 1;
            // cut is one past the first ", ", so the comma stays on the first line and mid(cut +
            // 1) skips the blank; with no ", " indexOf gives -1, cut is 0 and the line is kept
            // whole. Example: "a, b" becomes "a," and twelve blanks followed by "b".
            if (cut > 0) {
                lines << line.left(cut) << QString(12, QLatin1Char(' ')) + line.mid(cut + 1);
                continue;
            }
        }
        lines << line;
    }
    lines << QString()
          << QStringLiteral("    Greek letters: an upper-case name (ALPHA) gives the upper-case letter, a lower-case")
          << QStringLiteral("    name (alpha) the lower-case one:");
    // greek turns on at the entry named alpha and stays on, and the loop stops after omega, so the
    // names printed are those from alpha to omega in table order, each followed by a bare dash.
    bool greek = false;
    for (const auto& entry : richcontent::FormulaKeywords) {
        const QLatin1String name(entry.keyword);
        greek = greek || name == QLatin1String("alpha");
        if (greek)
            lines << QStringLiteral("    ") + name + QStringLiteral(" - ");
        if (name == QLatin1String("omega"))
            break;
    }
    lines << QString()
          << QStringLiteral("    Remember: blanks separate keywords and variables, and quotation marks typed in the")
          << QStringLiteral("    formula break the saving of formulas.") << QString()
          << QStringLiteral("    Crop: drag a rectangle over the preview; the picture keeps what lies inside it.")
          << QStringLiteral("    Clear: empties the formula and the preview.")
          << QStringLiteral("    Reset Picture: empties the preview; the formula stays.")
          << QStringLiteral("    Load Formula and Save Formula: read and write the formula as a \".eqn\" file.")
          << QStringLiteral("    Save Image: saves the drawn formula as a black-and-white BMP picture.")
          << QStringLiteral("    Auto redraw on: turn it off to type a long formula without redrawing at each key.")
          << QString() << QStringLiteral("    Support: contact your Quizloom supplier.");
    // Carriage return and line feed go between lines, with none after the last.
    return lines.join(QStringLiteral("\r\n"));
}

frmQuestionEditorHelp::frmQuestionEditorHelp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuestionEditorHelp"));
    setWindowTitle(QStringLiteral("Equation Editor Help"));
    // Twips are divided by 15 to give pixels, with integer division: 60/15 = 4, 345/15 = 23,
    // 10770/15 = 718, 7350/15 = 490.
    setGeometry(60 / 15, 345 / 15, 10770 / 15, 7350 / 15);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    // The text box fills the dialog less a margin: 714 - 8 = 706 by 485 - 8 = 477 pixels, placed
    // at 4, 4.
    m_text1->setGeometry(60 / 15, 60 / 15, 10710 / 15 - 8, 7275 / 15 - 8);
    m_text1->setFont(QFont(QStringLiteral("Verdana"), 8));
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setPlainText(HelpText());
}

void frmQuestionEditorHelp::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects at once; every other key goes on to QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
