#pragma once

// The custom-test store: the paged list of stored tests, the save and rename of a test row, the
// delete of a test with all its rows, the replacement of a test's question list, the subject rows of
// a new paper template and the small reads the picker and the builder need. It needs no window:
// the list is written into any FlexGrid, and the questions it must ask go through the message box.

#include "forms/CatalogueRecord.h"
#include "platform/Database.h"
#include "testbuilder/QuestionDraw.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class FlexGrid;

namespace testbuilder {

// What a new test is made from: the builder gathers it from its entry face and from the dialog of
// the test type, then the store writes the whole test (CreateTest).
struct CreateRequest
{
    qint64 testTypeId = 0; // the stored type (4 for a test made from a previous test)
    QString testTypeText; // the chosen row of the test-type list, for the summary
    QString testName; // trimmed
    QString subjectIds; // comma list; the first one goes into the test's row
    QString subjectNames; // as the subject list shows them, joined by " "
    int count = 0; // questions asked for (0 when marks are asked for)
    double marks = 0; // marks asked for (0 when a count is asked for)
    double durationMinutes = 0; // stored as the test's duration unless calculated from the questions
    QString typeString; // the draw's LevelIDList: the blueprint or the by-type selection string
    QString markString; // the draw's MarksList: the mark or level counts or the by-marks selection string
    QString chapterIds; // the chapters the draw takes from (for a previous test: that test's id)
    QString topicIds;
    QString questionIds; // a hand-picked test's questions in the picker's order
    QStringList panelLines; // "Mark: 2, Selected questions: 5" ... for mark- and level-wise tests
};

// A section comment row of a question-type-wise test, written with the test's questions.
struct CommentRow
{
    qint64 type = 0;
    double solve = 0; // the questions of the section to be answered
    double marks = 0;
    QString comment;
    QString font;
    QString section;
};

// What a generation drew, before any of it is written: the chooser's list, the minutes of the
// questions in it (a question without a duration counts 0) and the comment rows that go with them.
struct DrawnQuestions
{
    bool ok = false;
    QString entries; // as the chooser of the test type returns them
    double durationMinutes = 0;
    QList<CommentRow> comments;
    // The marks of the questions the draw read, and the file's data version before its first read;
    // unchanged under the store's transaction (and nothing written on this connection during the
    // draw), the questions are still as the draw read them.
    QHash<qint64, double> marks;
    qint64 dataVersion = -1; // -1: the questions are read again when stored
};

// What the manual picker hands back when it closes with Generate Test on a stored test.
struct PickedSelection
{
    QString questionIds; // in the picker's order, comma list
    QString sections; // the section of each question, same positions (question-type- and chapter-wise tests)
    qint64 questionCount = 0;
    double totalMarks = 0;
    double durationMinutes = 0; // the picker's duration, used unless calculated from the questions
    bool calculateFromQuestionDuration = false; // the picker's "Calculate Based on Question Duration"
    bool preserveOrder = false; // the picker's "Preserve Question order as Question Selected"
    QString subjectIds; // comma list
    QString chapterNumbers; // for the summary
    QString topicNumbers; // for the summary (topic-wise tests take the questions' own topics)
};

} // namespace testbuilder

class clsQuizloom : public CatalogueRecord
{
public:
    clsQuizloom();

    // --- the test row to save or rename ----------------------------------------------------------------
    qint64 CustomTestID = 0; // Update in adding mode sets the new id
    qint32 subjectID = 0;
    qint64 TestTypeID = 0;
    double TotalMarks = 0;
    qint16 duration = 0; // minutes
    QString TestName;
    QString DateCreated; // kept, never read here
    QString ChapterIDList; // kept, never read here
    // The picker's "Calculate Based on Question Duration": questions without a duration are asked about.
    bool CalculateFromQuestionDuration = false;
    // The question ids the last question-list check found without a duration, each followed by ",".
    QString MissingDurationIDList;

    // --- the list ------------------------------------------------------------------------------------
    // One page of the tests the filters let through, newest first (page selector 0 next, 1 previous,
    // 2 first, 3 last, -1 again from the first page). The filters are comma id lists ("" none) and
    // the name searched for; paging and the counter run over the tests they let through. The chapter
    // list is accepted and not used.
    bool RetriveGrid(FlexGrid* grid, const QString& subjectIds, const QString& chapterIds, const QString& testName,
        const QString& boardIds, const QString& classIds, qint64 p_navigate);

    // --- writes -------------------------------------------------------------------------------------
    // Mode 0 adds the test row (new id into CustomTestID); any other mode renames the test
    // CustomTestID to TestName (an empty name writes nothing). True when saved.
    bool Update(int mode);
    // The test with its subject, question and section rows, in one transaction; true when its row went.
    bool Delete(qint64 testId);
    // The rename of a stored test by its id, outside any transaction: the rows changed (0 when the
    // test is gone). Errors reach the caller.
    qint64 RenameTest(qint64 testId, const QString& name);
    // True when another test than exceptId has the name, letter case aside.
    bool TestNameTaken(const QString& name, qint64 exceptId);

    // The stored tests a new test may copy, in the order they were stored, with their question counts.
    // With an allowed subject list only tests whose every subject is in it.
    struct PreviousTest
    {
        qint64 id = 0;
        QString name;
        qint64 questionCount = 0;
    };
    QList<PreviousTest> PreviousTests(const QString& allowedSubjectIds);
    // T_CustomTest.Duration of a test as text, "0" when it has none.
    QString TestDurationText(qint64 testId);

    // Replacing a test's questions, all or nothing: ReplaceCustomTestQuestions asks about questions
    // without a duration first, then deletes the old question and subject rows and writes the new
    // questions in one transaction. The steps are public for callers that hold their own transaction:
    // they then write inside it and a false answer must roll it back.
    bool ReplaceCustomTestQuestions(
        qint64 testId, const QString& questionIds, const QString& sections = QString(), bool withSections = false);
    // Reads the questions' durations into TestDurationTotal and asks whether to go on when some have
    // none (only with CalculateFromQuestionDuration); false when the answer is not Yes.
    bool CheckQuestionDurations(const QString& questionIds);
    // Deletes the test's question rows, then its subject rows; true when some subject row went.
    // Errors reach the caller.
    bool DeleteAllCustomTestQuestions(qint64 testId);
    // The questions in list order as the test's question rows (with the section of the same position);
    // the duration check runs first unless it has just passed for the same list. True when every row
    // was written; a failure takes back the rows this call wrote.
    bool UpdateCustomTestQuestions(qint64 testId, const QString& questionIds);
    bool UpdateCustomTestQuestionsQueType(qint64 testId, const QString& questionIds, const QString& sections);

    // A new template id with a T_TemplateSubject row for every subject of the list; 0 after an error.
    // Written inside the caller's transaction when one is open. The other parameters are not used.
    qint32 GenerateCustomTestTemplate(const QString& subjectIds, qint32 testType = 0, qint32 questionCount = 0,
        double marks = 0, const QString& durationText = QString(), const QVariant& testName = QVariant());

    // One subject row of the template per subject of the list, replacing its rows when asked.
    // Errors reach the caller.
    bool WriteTemplateSubjects(qint64 templateId, const QString& subjectIds, bool replace);

    // The comprehension group of a question, 0 when it has none or does not exist.
    qint16 GetGroupIDFromChapter(double questionId);

    // The ids of a type or level by name, "" when there is none.
    static QString questionTypeIdByName(const QString& name);
    static QString levelIdByName(const QString& name);

    // --- generating a new test (clsQuizloomGenerate.cpp) ---------------------------------------------
    // What the draws read of the builder window; the caller fills it before GenerateCustomTest.
    testbuilder::GenerationContext Generation;

    // The new test's row and its subject rows, written in one short transaction (a savepoint inside
    // the caller's); the new CustomTestID, or 0 when nothing was written.
    qint32 GenerateCustomTest(const QString& subjectIds, qint64 testTypeId, int requestedCount, double requestedMarks,
        const QString& durationText, const QString& testName);
    // Draws the questions with the chooser of the test type while holding no lock on the file (its
    // questions and notices wait for the user), then stores them in paper order with the comment rows
    // and the test's total marks in one transaction. The test id when stored; 0 when the draw or the
    // write failed, and then a test row that GenerateCustomTest of this object wrote is taken back.
    // QuestionIDList: the hand-picked questions of a test of type 7, which are its questions.
    qint32 GenerateCustomQuestions(qint64 testId, qint64 testTypeId, int requestedCount, double requestedMarks,
        const QString& levelIdList, const QString& marksList, const QString& chapterIds, const QString& QuestionIDList,
        const QString& topicIds);

    // The draw of a generation, reading only: the chooser of the test type with its messages and
    // questions. A database error is told here and gives a draw that is not ok.
    testbuilder::DrawnQuestions DrawQuestions(qint64 testTypeId, int requestedCount, double requestedMarks,
        const QString& levelIdList, const QString& marksList, const QString& chapterIds, const QString& questionIds,
        const QString& topicIds);
    // Writes what a draw gave into the test: its comment rows, its questions in paper order and the
    // test's total marks. Runs inside the caller's transaction and asks nothing. False when no
    // question could be stored; database errors reach the caller.
    bool StoreDrawnQuestions(qint64 testId, qint64 testTypeId, const testbuilder::DrawnQuestions& drawn);

    // The choosers: comma lists of QuestionIDs ("QuestionID-section" for the question-type-wise and
    // chapter-wise ones); "" or a text holding "Error" when they could not deliver (after their message).
    QString GetAllChapterQuestions(const QString& chapterIds);
    QString GetUnitTestQuestions(const QString& chapterIds, int count, double marks, const QString& topicIds);
    QString GetRandomQ_Virtual_new(const QString& chapterIds, int count, double marks, const QString& topicIds);
    QString GetObjectiveTestQuestions(
        const QString& chapterIds, const QString& count, const QString& marks, const QString& topicIds);
    QString GetPreviousTestQuestions(const QString& testIds);
    QString GetLevelWiseQuestions(qint64 testId, const QString& chapterIds, const QString& levelIdList,
        const QString& marksList, int count, const QString& topicIds);
    QString GetChapterWiseQuestions(const QString& levelIdList, const QString& marksList);
    QString GetTopicWiseQuestions(const QString& levelIdList, const QString& marksList);
    QString GetSubjectWiseQuestions(const QString& levelIdList, const QString& marksList);
    QString GetMarkWiseQuestions(qint64 testId, const QString& chapterIds, const QString& levelIdList,
        const QString& marksList, int count, const QString& topicIds);
    QString GetQuestionTypeWiseQuestions(qint64 testId, const QString& chapterIds, const QString& levelIdList,
        const QString& marksList, int count, const QString& topicIds);

    // The random picking by its own names, over the same draw as the choosers. Each takes a candidate
    // query: a statement whose first column is the QuestionID (its values bound from params); only its
    // approved questions are drawn, and never one this generation has drawn already. A result is the
    // drawn ids joined by ",", or "" when the draw could not deliver (after its message); a passage hit
    // brings its whole group, and a draw ends when its candidates are used up.
    QString PickRandomQuestions(const QString& candidateQuery, qint16 count, const QVariantList& params = {});
    // As PickRandomQuestions, each entry "QuestionID-section"; the questions of the earlier entries
    // (a list of such entries) are left out.
    QString PickRandomQuestionsExcept(const QString& candidateQuery, qint16 count, const QString& section,
        const QString& earlierEntries, const QVariantList& params = {});
    // Questions worth the marks; only a passage takes the draw beyond them. The sum query of the older
    // draw is not needed: the draw knows what its candidates hold.
    QString PickRandomQuestionsToMarks(
        const QString& candidateQuery, double marks, const QString& sumQuery, const QVariantList& params = {});
    // The marks of one row of a mark-wise test.
    QString PickRandomQuestionsToRowMarks(const QString& candidateQuery, double marks, const QVariantList& params = {});
    // The questions still missing from a count draw that holds drawnCount of count in drawnSoFar: drawn
    // among the candidates not in it, as far as they go; each entry followed by ",".
    QString FillUpRandomQuestions(const QString& candidateQuery, qint16 count, const QString& drawnSoFar,
        qint16 drawnCount, const QVariantList& params = {});
    // The approved questions of the passage of a question (from the boards of the builder; with
    // marksFilter above 0 only those of those marks), joined by ","; "" when it belongs to no passage,
    // or when questions without a duration are refused at the question about them. A group larger than
    // the count target (less the drawnCount questions drawn) or worth more than the marks target is
    // still given whole.
    QString AddComprehensionGroup(
        qint64 questionId, double marksTarget, qint16 countTarget, qint16 drawnCount, double marksFilter);

    // --- a whole test (clsQuizloomCreate.cpp) -----------------------------------------------------------
    // Creates the test of the request. The draw comes first and only reads, so the file is free for
    // other users while its questions and notices wait; then the test's row and subject rows, its
    // questions, the summary and (when Generation asks for it) the duration of the drawn questions are
    // written in one transaction that asks nothing. The new CustomTestID, or 0 when nothing was
    // written; the summary written goes to *details. Database errors other than those of the draw
    // itself reach the caller, with nothing of the test left.
    qint64 CreateTest(const testbuilder::CreateRequest& request, QString* details = nullptr);
    // Rewrites a stored test with the picker's selection: its questions, subject rows, totals, duration
    // and summary, all or nothing. Questions without a duration are asked about first when the
    // selection calculates the duration; a No changes nothing. True when the test was rewritten;
    // database errors reach the caller with the test as it was.
    bool UpdateTestFromSelection(
        qint64 testId, const testbuilder::PickedSelection& selection, QString* details = nullptr);
    // True when a test other than exceptTestId (0: any test) has the name, compared without regard to
    // letter case. Errors reach the caller.
    static bool checkDuplicateTestName(const QString& name, qint64 exceptTestId = 0);

    // True when the id's number equals that of an entry of the list ("12-3" matches 12).
    static bool checkDuplicateID(const QString& id, const QString& list);

private:
    struct SelectionRow;
    testbuilder::QuestionDraw& draw();
    QString drawCountOrMarks(const CourseListWhere& where, const QString& orderTypes, int count, double marks);
    // A count draw over a candidate query: the ids drawn, none when it could not deliver.
    QList<qint64> pickToCount(
        const QString& candidateQuery, const QVariantList& params, int count, const QSet<qint64>& leftOut = {});
    // The candidates of a candidate query, less the questions listed.
    QList<testbuilder::Candidate> candidatesOf(
        const QString& candidateQuery, const QVariantList& params, const QSet<qint64>& leftOut = {});
    QString drawSelectionRows(const QList<SelectionRow>& rows, bool withSections);
    QString drawSelection(const QString& typeText, const QString& marksText, bool withSections,
        const std::function<void(SelectionRow&, const QString&, const QString&)>& read);
    bool storeQuestions(qint64 testId, qint64 testTypeId, const testbuilder::DrawnQuestions& drawn);

    // The test row and subject rows written for this generation; taken back when the draw fails.
    qint64 writeTestRow(const QString& subjectIds, qint64 testTypeId, double requestedMarks,
        const QString& durationText, const QString& testName);
    // The minutes of the approved questions of a list that no draw chose (each question once).
    double listedMinutes(const QString& questionIds);
    void keep(const testbuilder::DrawResult& r) { m_drawn.durationMinutes += r.durationMinutes; }

    std::unique_ptr<testbuilder::QuestionDraw> m_draw;
    testbuilder::DrawnQuestions m_drawn; // what the choosers of the current draw have gathered
    qint64 m_generationTestId = 0;

    // The list's filters as conditions over the tables of the row query.
    void addFilters(CourseListWhere& where, const QString& subjectIds, const QString& testName, const QString& boardIds,
        const QString& classIds) const;
    void fillRow(FlexGrid& grid, int row, qint64 testId, const QString& subjectIds, const QString& testName,
        const QString& boardIds, const QString& classIds) const;
    bool writeQuestions(qint64 testId, const QString& questionIds, const QStringList* sections);

    QString m_checkedList; // the list the duration check passed for
    bool m_checkPassed = false;
};

namespace modMainModule {
// The distinct subject ids of the tests' subject rows joined by ","; "" when there is none. Errors
// reach the caller.
QString GetSubjectsOfCustomTests(const QString& testIds);
} // namespace modMainModule

namespace modUtility {
// The question ids of a test's question rows in ascending id order, joined by ","; "" on any error.
QString GetCustomTestQuestionIDs(qint64 testId);
} // namespace modUtility
