#pragma once

// The clean-up every stored HTML text passes before it is written into a paper. Each kind of text
// (instructions, tips, passage, question, option, explanation) runs its own fixed list of small
// named steps; the preview reuses the same lists. All replacements are exact (letter case counts)
// and replace every occurrence.

#include <QString>
#include <QStringList>
#include <vector>

namespace papers {

enum class CleanStep {
    D, // unscramble the stored text; a blank one (a box left empty) is no text
    B, // the body of the document
    R, // picture paths rebased to our images folder
    C1, // paragraphs as breaks, leading "<BR>" dropped
    N, // "&nbsp;" as a space
    C2, // leading "&nbsp;" dropped
    C3, // leading "<P class=MsoNormal style=\"MARGIN: 1in 1in 1pt\">" dropped
    A, // picture alignment "Middle"
    a, // picture alignment "middle"
    P0, // word processor paragraphs (0in margins) as left paragraphs
    P1, // word processor paragraphs (1in margins) as left paragraphs
    PP, // a doubled left paragraph once
    PPt, // a left paragraph opening a top one, as a left one
    PB, // a left paragraph opening with a break, without it
    PBt, // a left paragraph opening with a break, as a top paragraph
    NN, // "&nbsp;&nbsp;" dropped
    V, // VML shape types dropped
};

using CleanSteps = std::vector<CleanStep>;

QString applyCleanStep(CleanStep step, const QString& text);
QString applyCleanSteps(const CleanSteps& steps, QString text);

namespace cleanup {
using enum CleanStep;
// Instructions are stored readable.
inline const CleanSteps Instructions { C1, C2, C3, A, P0, PP, PB, B };
inline const CleanSteps Tips { D, R, C1, C3, a, P0 };
inline const CleanSteps Passage { D, B, R, C1, C2, C3, a, P0, PP, PB, B };
inline const CleanSteps QuestionText { D, B, R, C1, N, C2, C3, A, P0, PPt, PBt, B };
// The mark-wise paper keeps its question paragraphs left-aligned.
inline const CleanSteps MarkwiseQuestionText { D, B, R, C1, N, C2, C3, A, P0, PP, PB, B };
// An option is finished only when something is left of it.
inline const CleanSteps OptionStart { D, B, C1, C2, C3 };
inline const CleanSteps OptionFinish { B, R, A, NN, P1, PP, PB };
// An explanation is finished only when it is not "No Explanation"; its pictures are measured
// between the rebasing and the rest.
inline const CleanSteps ExplanationStart { D, B, C1, C2, C3 };
inline const CleanSteps ExplanationRebase { R };
inline const CleanSteps ExplanationFinish { A, B, V, P0, PP, PB };
// The on-screen preview keeps the word processor's paragraphs: it cleans with shorter lists. Its
// hand-picked papers clean their questions and passages alike.
inline const CleanSteps PreviewPickedText { D, B, R, C1, C2, C3, a };
inline const CleanSteps PreviewQuestionText { D, R, C1, N, C2, C3, a, B };
inline const CleanSteps PreviewPassage { D, R, C1, C2, C3, a };
inline const CleanSteps PreviewOptionStart { D, C1, C2, C3 };
inline const CleanSteps PreviewOptionFinish { B, R, A };
} // namespace cleanup

// The text without the blanks and breaks it opens with: a paragraph the clean-up turned into a
// break leaves none in front of what follows it.
QString withoutLeadingBreaks(const QString& cleaned);

// True for a cleaned text that shows nothing: no picture, and only blanks, breaks and empty
// paragraphs.
bool IsBlankHtml(const QString& cleaned);

// The text of an answer option as the paper shows it; "" when nothing is left of it, blank
// spacing included.
QString CleanOptionText(const QString& stored, const CleanSteps& start = cleanup::OptionStart,
    const CleanSteps& finish = cleanup::OptionFinish);

// The answers of a fill-in-the-blanks question, one per blank, each cleaned as an option and the
// empty ones left out. They are stored as one scrambled text (modUtility::SplitBlankAnswers).
QStringList CleanBlankAnswers(const QString& stored, const CleanSteps& start = cleanup::OptionStart,
    const CleanSteps& finish = cleanup::OptionFinish);

} // namespace papers
