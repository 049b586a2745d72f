#pragma once

// The title of a test as its papers show it: the test's name, subjects, date, time and marks. The
// preview opens with it, and so does every exported question paper.

#include <QString>

namespace papers {

struct PaperTitle
{
    bool hasQuestions = false; // a test without questions shows no title at all
    QString name;
    QString subjects; // the subjects' names in upper case, joined by ", "
    QString date; // dd/mm/yyyy; empty when the test has none
    QString duration; // as the builder writes durations; empty when the test has none
    QString marks; // TotalSolve for a question-type-wise test, else TotalMarks; empty when missing
};

// The title of a stored test; an unknown test gives an empty title without questions.
PaperTitle ReadPaperTitle(qint64 customTestId);

// The title block that opens an exported paper: the name and the subjects centred, the date with the
// marks at the right, then the time; it fits a column of a two-column page. Empty for a test
// without questions.
QString PaperTitleBlock(const PaperTitle& title);

} // namespace papers
