/*
 * Runs stored HTML texts through lists of named clean-up steps, and builds the option and
 * blank-answer cleaners on those lists. applyCleanSteps passes the text through each step in list
 * order, so every step sees what the steps before it left. CleanOptionText runs a start list,
 * drops a text that is only whitespace by then, and runs a finish list. CleanBlankAnswers splits
 * one scrambled answer into its blanks and cleans each blank as an option.
 */
#include "papers/PaperText.h"

#include "core/BlankAnswers.h"
#include "core/FormHelpers.h"
#include "core/QuestionImages.h"
#include "core/Scrambler.h"
#include "richcontent/modHTML.h"

#include <QRegularExpression>

namespace papers {

namespace {

// The left paragraph that P0 and P1 write; PP, PPt, PB and PBt match only these exact strings, so
// they find nothing unless P0 or P1 ran first.
const QString kLeft = QStringLiteral("<p style=\"vertical-align:left\">");
const QString kTop = QStringLiteral("<p style=\"vertical-align:top\">");
const QString kWordParagraph0 = QStringLiteral("<P class=MsoNormal style=\"MARGIN: 0in 0in 0pt\">");
const QString kWordParagraph1 = QStringLiteral("<P class=MsoNormal style=\"MARGIN: 1in 1in 1pt\">");

// The text is taken by value, so the caller's string is left as it was; every occurrence is
// replaced.
QString replaced(QString text, const QString& from, const QString& to)
{
    return text.replace(from, to, Qt::CaseSensitive);
}

// Both picture alignments become the given one; for example "align=baseline" with "Middle" gives
// "align=Middle". The A and a steps differ only in the letter case of that value.
QString aligned(const QString& text, const QString& middle)
{
    const QString to = QStringLiteral("align=") + middle;
    return replaced(replaced(text, QStringLiteral("align=absMiddle"), to), QStringLiteral("align=baseline"), to);
}

} // namespace

QString applyCleanStep(CleanStep step, const QString& text)
{
    switch (step) {
    case CleanStep::D:
        // A box left blank is stored as one unscrambled space, which is no text: unscrambled it
        // would print as a stray character.
        return text.trimmed().isEmpty() ? QString() : modMainModule::DecryptText(text, 1);
    case CleanStep::B:
        return modUtility::GetHTMLBody(text);
    case CleanStep::R:
        return modUtility::RebaseImagePaths(text, QString());
    case CleanStep::C1:
        return modHTML::CleanHTMLBody(text, QStringLiteral("<BR>"));
    case CleanStep::N:
        return replaced(text, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    case CleanStep::C2:
        return modHTML::CleanHTMLBody(text, QStringLiteral("&nbsp;"));
    case CleanStep::C3:
        return modHTML::CleanHTMLBody(text, kWordParagraph1);
    case CleanStep::A:
        return aligned(text, QStringLiteral("Middle"));
    case CleanStep::a:
        return aligned(text, QStringLiteral("middle"));
    case CleanStep::P0:
        return replaced(text, kWordParagraph0, kLeft);
    case CleanStep::P1:
        return replaced(text, kWordParagraph1, kLeft);
    case CleanStep::PP:
        // One pass, left to right, without overlaps: three left paragraphs in a row become two,
        // not one.
        return replaced(text, kLeft + kLeft, kLeft);
    case CleanStep::PPt:
        return replaced(text, kLeft + kTop, kLeft);
    case CleanStep::PB:
        return replaced(text, kLeft + QStringLiteral("<BR>"), kLeft);
    case CleanStep::PBt:
        return replaced(text, kLeft + QStringLiteral("<BR>"), kTop);
    case CleanStep::NN:
        return replaced(text, QStringLiteral("&nbsp;&nbsp;"), QString());
    case CleanStep::V:
        return modHTML::RemoveVMLShapeTypes(text);
    }
    // Reached only by a value that names none of the enumerators.
    return text;
}

QString applyCleanSteps(const CleanSteps& steps, QString text)
{
    // An empty list gives back the text unchanged.
    for (const CleanStep step : steps)
        text = applyCleanStep(step, text);
    return text;
}

bool IsBlankHtml(const QString& cleaned)
{
    // A text holding only a picture is not blank: the picture check comes before the tag-stripped
    // text is looked at.
    return !modHTML::HasImage(cleaned) && modHTML::IsBlankText(modHTML::StripHTMLTags(cleaned));
}

QString withoutLeadingBreaks(const QString& cleaned)
{
    // At least one break is required, so blanks with no break after them stay; "&nbsp;<BR>
    // <br/>&nbsp;Text" loses everything before "Text".
    static const QRegularExpression opening(QStringLiteral("^(?:\\s|&nbsp;|<BR\\s*/?>)*<BR\\s*/?>(?:\\s|&nbsp;)*"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = cleaned;
    const QRegularExpressionMatch m = opening.match(text);
    // When the match is the whole text, made of nothing but breaks and blanks, the text is kept as
    // it is rather than emptied.
    if (m.hasMatch() && m.capturedLength() < text.size())
        text.remove(0, m.capturedLength());
    return text;
}

QString CleanOptionText(const QString& stored, const CleanSteps& start, const CleanSteps& finish)
{
    const QString started = applyCleanSteps(start, stored);
    // A text that is empty after the start list never reaches the finish list.
    if (started.trimmed().isEmpty())
        return QString();
    const QString finished = applyCleanSteps(finish, started);
    // Checked again after the finish list, since steps such as NN can leave only blanks.
    return modHTML::IsBlankText(finished) ? QString() : finished;
}

QStringList CleanBlankAnswers(const QString& stored, const CleanSteps& start, const CleanSteps& finish)
{
    // The scrambler works character by character: a blank scrambled again is the stored text of it.
    QStringList answers;
    // Each part is scrambled back because both option start lists open with D, which unscrambles
    // it once more. Parts that clean to nothing are skipped, so the list can be shorter than the
    // number of blanks.
    for (const QString& part : modUtility::SplitBlankAnswers(modMainModule::DecryptText(stored, 1))) {
        const QString text = CleanOptionText(modMainModule::EncryptText(part, 1), start, finish);
        if (!text.isEmpty())
            answers << text;
    }
    return answers;
}

} // namespace papers
