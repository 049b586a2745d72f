// The store's part of the builder's Generate: a whole new test in one transaction, the rewrite of a
// stored test from the manual picker, the duplicate-name check and the subjects of earlier tests.

#include "testbuilder/clsQuizloom.h"

#include "core/CustomTestFormats.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/SharedConnection.h"
#include "core/TimeStamps.h"
#include "platform/Error.h"
#include "selection/TestBuilderState.h"

namespace {

// Writes finished tests to the store. CreateTest draws the questions without holding a write lock,
// then in one transaction writes the test row and its subject rows, stores the questions, reads
// back the marks they came to and writes the summary text. UpdateTestFromSelection runs the
// duration check first, then in one transaction replaces a stored test's questions, totals,
// summary and subject rows with a manual pick. The duplicate-name check and the subject list of
// earlier tests only read. Each new key here is the table's largest key plus one, read inside the
// writing transaction, and withoutTrailingComma drops one final comma from the builder's lists.
QString withoutTrailingComma(const QString& text)
{
    return text.endsWith(QLatin1Char(',')) ? text.chopped(1) : text;
}

// The next free key of the test subject rows; taken inside the writing transaction.
qint64 subjectKeyBase(db::Connection& c)
{
    // With keys 1, 2 and 7 present this gives 8, and on an empty table IFNULL makes it 1. Further
    // rows are numbered upward from it, so it is read before any of them is written.
    return c.scalar(QStringLiteral("SELECT IFNULL(MAX(TcustomSubjectID), 0) + 1 FROM T_CustomTestSubject"))
        .toLongLong();
}

void insertSubjectRow(db::Connection& c, qint64 key, qint64 testId, qint64 subjectId)
{
    // execute reports the rows changed; zero throws, which skips the enclosing transaction's
    // commit.
    if (c.execute(QStringLiteral("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, "
                                 "LastUpdateDate) VALUES (?, ?, ?, ?)"),
            { key, testId, subjectId, modUtility::DbTimeStamp() })
        == 0)
        throw platform::Error(3022, QStringLiteral("The subject row of the test was not written."));
}

} // namespace

qint64 clsQuizloom::CreateTest(const testbuilder::CreateRequest& r, QString* details)
{
    // With neither a count nor marks above zero nothing is read or written, and 0 tells the caller
    // no test was made.
    if (r.count <= 0 && r.marks <= 0)
        return 0;

    // The draw reads only: while its questions and notices wait for the user, other users of the
    // file save as usual.
    const testbuilder::DrawnQuestions drawn
        = DrawQuestions(r.testTypeId, r.count, r.marks, withoutTrailingComma(r.typeString),
            withoutTrailingComma(r.markString), r.chapterIds, r.questionIds, r.topicIds);
    // Nothing has been written yet, so a failed draw needs no undoing.
    if (!drawn.ok)
        return 0;

    db::Connection& c = connection();
    // The test's rows, its questions, its summary and its duration stand or fall together.
    db::Transaction tx(c);
    // The row starts with the requested marks; StoreDrawnQuestions then overwrites TotalMarks with
    // the sum of the marks of the questions it kept.
    const qint64 id
        = writeTestRow(r.subjectIds, r.testTypeId, r.marks, customtest::numberText(r.durationMinutes), r.testName);
    // Returning here happens before tx.commit(), so the test row above is not committed.
    if (!StoreDrawnQuestions(id, r.testTypeId, drawn))
        return 0;

    // Read back after storing, so the summary shows the marks of the stored questions rather than
    // r.marks; both stay 0 if no row is found.
    double storedMarks = 0;
    double storedDuration = 0;
    {
        db::Statement st(c, QStringLiteral("SELECT TotalMarks, Duration FROM T_CustomTest WHERE CustomTestID = ?"));
        st.bindAll({ id });
        if (st.step()) {
            storedMarks = st.value(0).toDouble();
            storedDuration = st.value(1).toDouble();
        }
    }
    const bool calculated = Generation.calculateFromQuestionDuration;
    customtest::CreatedSummary s;
    s.testTypeText = r.testTypeText;
    s.subjectNames = r.subjectNames;
    s.panelLines = r.panelLines;
    s.totalMarks = storedMarks;
    // In the calculated case the draw's total replaces the duration the row was written with;
    // otherwise the stored value made from r.durationMinutes is used.
    s.durationMinutes = calculated ? drawn.durationMinutes : storedDuration;
    s.chapterList = r.chapterIds;
    s.topicList = r.topicIds;
    const QString summary = customtest::testDetailsAtCreation(s);

    QString sql = QStringLiteral("UPDATE T_CustomTest SET TestDetails = ?");
    QVariantList params { summary };
    // Duration is rewritten only in the calculated case, so the column and the summary agree
    // either way.
    if (calculated) {
        sql += QStringLiteral(", Duration = ?");
        params << drawn.durationMinutes;
    }
    sql += QStringLiteral(" WHERE CustomTestID = ?");
    params << id;
    // Zero rows changed throws before the commit, so the questions stored above are not committed
    // either.
    if (c.execute(sql, params) == 0)
        throw platform::Error(3022, QStringLiteral("The summary of the test was not written."));
    tx.commit();
    if (details)
        *details = summary;
    return id;
}

bool clsQuizloom::UpdateTestFromSelection(
    qint64 testId, const testbuilder::PickedSelection& selection, QString* details)
{
    db::Connection& c = connection();
    // A missing test and a test whose type is null both give a null value and end the update
    // before anything is written.
    const QVariant storedType
        = c.scalar(QStringLiteral("SELECT TestTypeID FROM T_CustomTest WHERE CustomTestID = ?"), { testId });
    if (storedType.isNull())
        return false;
    const int testTypeId = storedType.toInt();

    // An empty pick leaves the stored test untouched rather than rewriting it with no questions.
    const QList<qint64> questions = core::parseIdsOrFail(selection.questionIds);
    if (questions.isEmpty())
        return false;
    const QString questionList = core::joinIds(questions);

    // The subjects that exist, in their order, with their names for the summary.
    QList<qint64> subjects;
    QStringList subjectNames;
    const QList<qint64> askedSubjects = core::parseIdsOrFail(selection.subjectIds);
    if (!askedSubjects.isEmpty()) {
        // Ids missing from CC_Subject drop out, and the rest come back in SubjectID order, not the
        // order asked; subjects and subjectNames stay index-aligned.
        db::Statement st(c,
            QStringLiteral("SELECT SubjectID, SubjectName FROM CC_Subject WHERE SubjectID IN (%1) ORDER BY SubjectID")
                .arg(core::joinIds(askedSubjects)));
        while (st.step()) {
            subjects << st.value(0).toLongLong();
            subjectNames << st.value(1).toString();
        }
    }
    QString topics = selection.topicNumbers;
    // For type 10 the summary's topic list comes from the picked questions themselves: questions
    // in topics 4, 9 and 4 give "4,9".
    if (testTypeId == 10) {
        QList<qint64> questionTopics;
        db::Statement st(c,
            QStringLiteral("SELECT DISTINCT TopicID FROM CC_Question WHERE QuestionID IN (%1) ORDER BY TopicID")
                .arg(questionList));
        while (st.step())
            questionTopics << st.value(0).toLongLong();
        topics = core::joinIds(questionTopics);
    }

    // The question about missing durations comes before anything is written, and no write lock is
    // held while it is open.
    CalculateFromQuestionDuration = selection.calculateFromQuestionDuration;
    // The flag is assigned just before the check; a false result ends the update before the
    // transaction opens.
    if (!CheckQuestionDurations(questionList))
        return false;

    // Questions, subject rows and the test's row together: a failure leaves the test as it was.
    db::Transaction tx(c);
    // Read first inside the transaction; the subject rows below take keyBase, keyBase+1 and so on
    // in the order of subjects.
    const qint64 keyBase = subjectKeyBase(c);
    // Each false return from here on comes before tx.commit(), so the deletion is not committed
    // either.
    if (!DeleteAllCustomTestQuestions(testId))
        return false;
    // Types 6 and 8 keep a section name with each question, so their writer also receives
    // selection.sections.
    const bool withSections = testTypeId == 6 || testTypeId == 8;
    const bool written = withSections ? UpdateCustomTestQuestionsQueType(testId, questionList, selection.sections)
                                      : UpdateCustomTestQuestions(testId, questionList);
    if (!written)
        return false;

    // TestDurationTotal is read only in the calculated case; otherwise the duration typed in the
    // picker is used.
    const double duration
        = selection.calculateFromQuestionDuration ? modMainModule::TestDurationTotal : selection.durationMinutes;
    customtest::EditedSummary s;
    s.testTypeId = testTypeId;
    s.subjectNames = subjectNames.join(QLatin1Char(','));
    s.questionCount = selection.questionCount;
    s.totalMarks = selection.totalMarks;
    s.durationMinutes = duration;
    s.chapterList = selection.chapterNumbers;
    s.topicList = topics;
    const QString summary = customtest::testDetailsAfterEdit(s);

    QString sql = QStringLiteral("UPDATE T_CustomTest SET TotalMarks = ?, TotalSolve = ?, Duration = ?, "
                                 "TestDetails = ?, DataSyncState = 1");
    // TotalSolve receives the same total as TotalMarks.
    QVariantList params { selection.totalMarks, selection.totalMarks, duration, summary };
    // Only type 7 stores whether the pick's question order is kept, as 1 or 0.
    if (testTypeId == 7) {
        sql += QStringLiteral(", PreserveQuestionOrder = ?");
        params << (selection.preserveOrder ? 1 : 0);
    }
    sql += QStringLiteral(" WHERE CustomTestID = ?");
    params << testId;
    if (c.execute(sql, params) == 0)
        return false;
    // Subject rows are added after the test row's update; insertSubjectRow throws if one is not
    // written, which skips the commit.
    for (int i = 0; i < subjects.size(); ++i)
        insertSubjectRow(c, keyBase + i, testId, subjects.at(i));
    tx.commit();
    if (details)
        *details = summary;
    return true;
}

bool clsQuizloom::checkDuplicateTestName(const QString& name, qint64 exceptTestId)
{
    // The match uses the FOLDCASE collation, so names differing only in what that collation folds
    // count as equal.
    QString sql = QStringLiteral("SELECT CustomTestName FROM T_CustomTest WHERE CustomTestName = ? COLLATE FOLDCASE");
    QVariantList params { name };
    // An exceptTestId of 0 checks every test; any other id leaves that test out, so a test does
    // not collide with its own name.
    if (exceptTestId != 0) {
        sql += QStringLiteral(" AND CustomTestID <> ?");
        params << exceptTestId;
    }
    db::Statement st(connection(), sql);
    st.bindAll(params);
    // Only a non-empty stored name counts, so a match on an empty name gives false.
    while (st.step())
        if (!st.value(0).toString().isEmpty())
            return true;
    return false;
}

namespace modMainModule {

QString GetSubjectsOfCustomTests(const QString& testIds)
{
    // An empty id list gives an empty string without querying.
    const QList<qint64> tests = core::parseIdsOrFail(testIds);
    if (tests.isEmpty())
        return QString();
    QList<qint64> subjects;
    db::Statement st(SharedConnection(),
        QStringLiteral("SELECT DISTINCT SubjectID FROM T_CustomTestSubject WHERE CustomTestID IN (%1) "
                       "ORDER BY SubjectID")
            .arg(core::joinIds(tests)));
    // Null subject ids are skipped; tests with subjects 3, 1 and 3 give "1,3", each subject once,
    // ascending.
    while (st.step())
        if (!st.value(0).isNull())
            subjects << st.value(0).toLongLong();
    return core::joinIds(subjects);
}

} // namespace modMainModule
