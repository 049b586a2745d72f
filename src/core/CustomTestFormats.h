#pragma once

// The texts a custom test carries between the builder, the store, the selection dialogs and the
// papers: the duration text, the test types by list position, the summary (TestDetails), the
// mark or level counts of the builder's panel and the question-type blueprint. Pure functions, so
// every library that shows or stores a test uses the same text.

#include <QList>
#include <QString>

namespace modUtility {

// The nearest whole number, a half to the even one (durations, chapter and topic numbers).
double RoundHalfEven(double value);

// "45 Min.", "1 Hr. 30 Min.", "2 Hr. " (above 59 minutes: whole hours of the minutes rounded half
// to even, and the minutes left when there are any); below an hour the minutes as given.
QString FormatDuration(double minutes);

} // namespace modUtility

namespace customtest {

// A number in its shortest decimal text: 25, 12.5.
QString numberText(double value);

// The stored TestTypeID of a position of the builder's test-type list; 0 for no position.
int testTypeIdAt(int listPosition);
// The fixed display name of a stored TestTypeID ("1) Unit Test"); "" for the ids without one.
QString testTypeName(int testTypeId);

// The chapter and topic lines of a summary from the comma id lists the test was made from. A list
// longer than 100 characters is written alone, cut into lines of 100; otherwise the topic line (when
// there are topics) and then the chapter line. Every line ends in CR LF unless lastLineEnds is false.
QString courseLines(const QString& chapterList, const QString& topicList, bool lastLineEnds = true);

// One row of the mark-wise or level-wise panel: the mark as shown (or the level's id) and the count box.
struct PanelCount
{
    QString key;
    QString count;
};
// "2=5,4=3": the rows whose count is not blank, joined by "," without a trailing one.
QString markCountList(const QList<PanelCount>& rows);

// One row of the question-type-wise dialog, its type and level already looked up by name.
struct BlueprintRow
{
    QString typeName; // the "Question Type" cell
    QString typeId; // its QuestionTypeID, "" when no type has that name
    QString marks;
    QString selected;
    QString solve;
    QString comment;
    QString levelId; // "" when no level has the row's level name
    QString section; // "" stands for 0
};
// "1=2=5=5=Answer all=1=1/4=1=10=8=Any eight=2=2/": the rows with a type and a selection above "0".
QString typeWiseBlueprint(const QList<BlueprintRow>& rows);

// The summary of a test as the builder writes it after the draw.
struct CreatedSummary
{
    QString testTypeText; // the chosen row of the test-type list
    QString subjectNames; // the chosen subjects as the list shows them, joined by " "
    QStringList panelLines; // "Mark: 2, Selected questions: 5" ...
    double totalMarks = 0; // written only above 0
    double durationMinutes = 0;
    QString chapterList;
    QString topicList;
};
QString testDetailsAtCreation(const CreatedSummary& s);

// The summary of a test whose questions were chosen again by hand.
struct EditedSummary
{
    int testTypeId = 0;
    QString subjectNames; // joined by ","
    qint64 questionCount = 0;
    double totalMarks = 0;
    double durationMinutes = 0;
    QString chapterList;
    QString topicList;
};
QString testDetailsAfterEdit(const EditedSummary& s);

} // namespace customtest
