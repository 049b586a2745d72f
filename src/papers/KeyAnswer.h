#pragma once

// The key fragment (each question's correct option labels, ten to a row) and the answer fragment
// (the questions again with their correct answers, ids and explanations) of a paper.

#include "papers/PaperLayoutOptions.h"
#include "papers/PictureSize.h"

#include <QString>
#include <QVariant>

namespace papers {

// The key numbering of one build; the row counter, the first-key mark and the type heading belong to
// the current type group.
struct KeyState
{
    int keyCounter = 0; // the questions keyed so far; a cell shows the paper's number instead
    int keyRowCounter = 0;
    bool firstKeyMarked = false;
    QString keyTypeHeading;

    void startGroup(const QString& typeHeading)
    {
        keyRowCounter = 0;
        firstKeyMarked = false;
        keyTypeHeading = typeHeading;
    }
};

QString KeyTypeHeading(const QString& typeName);

// Answered in writing (answer types 7 to 10, or a passage question whose own type is): no key. A
// fill-in-the-blanks question is keyed with the answers of its blanks.
bool QuestionHasKey(int answerType, int subQuestionType);

// The key cell up to the question's number ("...<B>Q7:"); advances the counters. numberedForm: a
// question-type-wise test under ResetQtypeNumbering, or a section test showing question types.
// The number is the question's number as the paper prints it, so the keys mark the paper question
// for question, after a passage too.
QString KeyCellStart(KeyState& key, bool hasKey, bool numberedForm, const QString& number);

// What a question adds to the key fragment after the pending headings.
QString KeyFragmentEntry(const QString& keyCell);

QString CorrectRow(QChar label, const QString& optionText);
// The correct row of an answer that is a value, not an option (a number, a blank's answer, the
// order of steps): the value alone, with no label.
QString NumberAnswerRow(const QString& value);
QString QuestionIdRow(qint64 questionId, PaperKind kind = PaperKind::Standard);

struct CorrectAnswerValues
{
    bool includeQuestionText = false;
    bool includeQID = false;
    bool optionBlockBuilt = false;
    QString questionNumber;
    qint64 questionId = 0;
    QString correctRows;
};
QString CorrectAnswerBlock(const CorrectAnswerValues& v, PaperKind kind = PaperKind::Standard);

struct AnswerRowValues
{
    bool includeQuestionText = false;
    bool includeMarks = false;
    bool oneLine = false;
    QString questionNumber;
    QString passageText; // empty: the question opens no passage
    QString questionText;
    QString marksText;
};
QString AnswerRow(const AnswerRowValues& v);

// The explanation of a question for the answer fragment; "" when it is Null, reads "No Explanation"
// or holds neither text nor a picture. A question that nothing before its explanation numbered (no
// question text, no marks, no correct answer) passes its number: the heading reads "3: Explanation :".
QString ExplanationBlock(const QVariant& storedExplanation, qint64 questionId, WidePictureReport& wide,
    PaperKind kind = PaperKind::Standard, const QString& unnumberedQuestion = QString());

} // namespace papers
