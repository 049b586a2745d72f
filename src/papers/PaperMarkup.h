#pragma once

// The pieces of a paper that come before a question's options: the paper table, the instruction
// block, subject, section and type headings, comment rows, passage and question rows and the
// reference row. Each piece is a function of the few values it shows; the builders decide when
// and where each one is written.

#include "papers/PaperLayoutOptions.h"

#include <QString>

namespace papers {

QString PaperTableOpening(const PaperLayoutOptionsRecord& options);
QString InstructionBlock(const QString& cleanedInstructions);

// threeColumns: a question-type-wise or section test printed with its sections.
QString SubjectNameRow(bool threeColumns, bool oneLine, const QString& subjectName);
QString SubjectTipsRow(bool threeColumns, bool oneLine, const QString& cleanedTips);

QString SectionHeading(bool resetQtypeNumbering, bool oneLine, bool firstSection, const QString& sectionNumber);

// Nothing marks the start of a chapter: its tips were never printed, and a bare chapter line would
// sit between the type headings it belongs under.
inline QString ChapterBlock()
{
    return QString();
}

QString NumberedTypeHeading(int headingNumber, const QString& typeName, const QString& count, const QString& mark,
    const QString& total, bool oneLine);
QString PlainTypeHeading(const QString& typeName);
QString CommentRow(bool oneLine, const QString& comment, const QString& commentFont);

// The values a question's rows show.
struct QuestionRowValues
{
    bool marks = false; // IncludeMarks
    bool chapter = false; // IncludeChapterID
    bool oneLine = false; // AnsOptionsOneLine
    bool numberedTypes = false; // test type 6 or 8 under ResetQtypeNumbering
    QString passageNumber;
    QString passageText; // empty: the question opens no passage
    QString questionNumber;
    QString questionText;
    QString marksText;
    QString chapterNumber;
};

// The passage row (when the question opens a passage and the options do not share its line) and
// the question row.
QString QuestionRows(const QuestionRowValues& q);
QString ReferenceRow(const QString& reference);

} // namespace papers
