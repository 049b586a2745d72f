#pragma once

// The option block of a paper question: its answer options laid out by the print options (one per
// line, all in one line, or two per line), with what each answer row gives the key cell and the
// correct-answer rows. The answers of fill-in-the-blanks and integer questions are answers, not
// options: they are never shown, but they still feed the key and the correct rows. A multistep
// question's answer is the order of its steps, each option's label and place ("a-2, b-1").

#include "papers/PaperLayoutOptions.h"
#include "papers/PictureSize.h"

#include <QList>
#include <QString>

namespace core {
class RandomSource;
}

namespace papers {

struct AnswerRowData
{
    qint64 answerId = 0;
    QString answerText; // as stored (scrambled)
    bool isCorrect = false;
    int correctSequence = 0; // the option's place in the right order of a multistep question; 0 for none
};

// The answer rows of a question in AnswerID order.
QList<AnswerRowData> ReadAnswerRows(qint64 questionId);

struct OptionQuestion
{
    qint64 questionId = 0;
    int answerType = 0; // the base type the question is printed as
    int subQuestionType = 0; // the base type of a passage question's own question
    QString typeName; // the base type name of the question's group
    QString ownTypeName; // the name of the question's own type
    QList<AnswerRowData> answers;
};

struct OptionBlockResult
{
    QString block; // closed: ready to follow the question rows
    QString keyEntries; // what the rows add to the key cell
    QString correctRows;
    bool built = false; // the question had answer rows of a type that lays options out
};

// The first label's character code: "a", or "1" for numbered options.
QChar OptionLabel(const PaperLayoutOptionsRecord& options, int index);

// The answer ids are shuffled (every order equally likely) when shuffleOptions is set; labels follow
// the printed order, the key and the correct rows follow the moved options.
OptionBlockResult BuildOptionBlock(const OptionQuestion& question, const PaperLayoutOptionsRecord& options,
    bool shuffleOptions, core::RandomSource& random, WidePictureReport& wide, PaperKind kind = PaperKind::Standard);

bool IsComprehension(const QString& typeName);
// True for the types whose questions are answered in writing: no option, no key.
bool IsDescriptiveAnswerType(int answerType);

} // namespace papers
