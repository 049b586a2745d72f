#pragma once

// Turns one stored custom test into the three fragments of an exported set: the question paper,
// the key and the answers. The standard paper follows the test's subjects, sections, chapters and
// question types; the mark-wise paper orders each subject's questions by marks first, then type.
//
// Both builders read the print options handed in and take their chance from the given source, so
// one seed gives one paper. They leave HeaderMarksText, HeaderTimeText and TestInstructionsHtml for
// the documents, and CurrentAnswerType and CurrentSubQuestionType at the last question written.

#include "papers/PaperLayoutOptions.h"
#include "papers/PictureSize.h"

#include <QString>
#include <QStringList>

namespace core {
class RandomSource;
}

namespace papers {

struct PaperBuild
{
    QString paperHtml;
    QString keysHtml;
    QString answersHtml;
    WidePictureReport wide;
    // False when an error stopped the build: it has been reported, and the fragments are unfinished.
    bool completed = false;
};

PaperBuild BuildPaperHtml(qint64 customTestId, bool shuffleQuestions, bool shuffleOptions,
    const PaperLayoutOptionsRecord& options, core::RandomSource& random);
PaperBuild BuildMarkwisePaperHtml(qint64 customTestId, bool shuffleQuestions, bool shuffleOptions,
    const PaperLayoutOptionsRecord& options, core::RandomSource& random);

// True when a hand-picked test is to keep the order its questions were picked in.
bool PreserveOrder(qint64 customTestId);
// The section names of a test, in ascending order (numbers as numbers); a question outside any
// section gives "".
QStringList sections(qint64 customTestId);

QString FormatSectionNo(const QString& text, const PaperLayoutOptionsRecord& options);
QString FormatSubQuestionNo(const QString& text, const PaperLayoutOptionsRecord& options);
// The Roman numeral of a decimal digit string (1 to 3999), lower case when letterCase is "small";
// "" for "0", anything not a digit string, or a number out of range.
QString ToRoman(const QString& digits, const QString& letterCase);

} // namespace papers
