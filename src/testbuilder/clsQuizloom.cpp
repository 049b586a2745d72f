/*
 * Reads and writes the custom-test tables: the paged list of tests, the add, rename and delete of
 * a test row, the replacement of a test's question rows, the subject rows of a template and a few
 * lookups by name or id. The list is built in two passes. fillGrid pages over test ids grouped
 * from the subject rows, then fillRow reads each test's cells again under the same filters.
 * Replacing questions runs CheckQuestionDurations before any transaction opens, then deletes and
 * rewrites inside one. The check leaves m_checkedList and m_checkPassed behind, so writeQuestions
 * does not ask again about the same list. Nested db::Transaction objects serve as savepoints
 * inside the caller's transaction.
 */
#include "testbuilder/clsQuizloom.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Ids.h"
#include "core/SharedConnection.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "core/modRecordGUID.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "questions/clsQuestionEntry.h"
#include "selection/TestBuilderState.h"

#include <QCoreApplication>

namespace {

// Shown in a text cell whose field is null, whose stamp cannot be read, or whose test has been
// deleted.
const QString kNotAvailable = QStringLiteral("Not Available");

// The tables a test's row of the list is read from: its subject rows with their classes and boards.
const QString kRowTables
    = QStringLiteral(" FROM CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID"
                     " INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID"
                     " INNER JOIN T_CustomTestSubject ON CC_Subject.SubjectID = T_CustomTestSubject.SubjectID"
                     " INNER JOIN T_CustomTest ON T_CustomTest.CustomTestID = T_CustomTestSubject.CustomTestID");

// A field read as SQL NULL gives the fallback: 0 for the id columns and kNotAvailable for the text
// columns.
QVariant orDefault(const QVariant& v, const QVariant& fallback)
{
    return v.isNull() || !v.isValid() ? fallback : v;
}

// The entries of a comma list, blanks trimmed; empty entries are kept so positions stay.
QStringList entries(const QString& list)
{
    QStringList out;
    // Example: "12, 7,," gives "12", "7", "", "". The empty last entries let writeQuestions skip
    // the trailing comma while a section list keeps matching positions.
    for (const QString& e : list.split(QLatin1Char(',')))
        out << e.trimmed();
    return out;
}

// Parses one list entry as a 64-bit id. Text such as "12a" or "1.5" throws error 13, which the
// callers either catch or pass on.
qint64 wholeId(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok)
        throw platform::Error(13, QStringLiteral("Type mismatch: \"%1\" is no question id.").arg(text));
    return id;
}

} // namespace

clsQuizloom::clsQuizloom()
    : CatalogueRecord(QStringLiteral("clsQuizloom"))
{
}

// ---------------------------------------------------------------------------------------------------
// The list

void clsQuizloom::addFilters(CourseListWhere& where, const QString& subjectIds, const QString& testName,
    const QString& boardIds, const QString& classIds) const
{
    where.ids(QStringLiteral("CC_Board.BoardID"), boardIds);
    where.ids(QStringLiteral("CC_Class.ClassID"), classIds);
    where.subjects(QStringLiteral("CC_Subject.SubjectID"), subjectIds);
    where.nameContains(QStringLiteral("T_CustomTest.CustomTestName"), testName);
}

// The chapter list is ignored. Paging, counting and row filling are left to fillGrid with the two
// callbacks below.
bool clsQuizloom::RetriveGrid(FlexGrid* grid, const QString& subjectIds, const QString& /*chapterIds*/,
    const QString& testName, const QString& boardIds, const QString& classIds, qint64 p_navigate)
{
    // The list is read again at every call: page moves see tests added or deleted meanwhile, and the
    // search box as it stands now.
    dropList();
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            // Only the tests the filters let through are paged and counted; each test once, at the
            // time its subject rows were last written.
            CourseListWhere inner;
            // The inner conditions select the tests by board, class, subject and name over the
            // joined tables.
            addFilters(inner, subjectIds, testName, boardIds, classIds);
            CourseListWhere outer;
            // Subject rows outside the user's subject limit are dropped before grouping. A test
            // with no allowed subject therefore never appears, and its date is the latest among
            // its allowed rows only.
            outer.ids(QStringLiteral("T_CustomTestSubject.SubjectID"), UserRights::subjectLimit().idList());
            outer.condition(QStringLiteral("T_CustomTestSubject.CustomTestID IN (SELECT T_CustomTest.CustomTestID")
                    + kRowTables + inner.sql() + QLatin1Char(')'),
                inner.params());
            // ORDER BY 2 DESC, 1 DESC: the latest subject-row date first, and for equal dates the
            // higher id first, so page boundaries stay stable.
            const QString sql = QStringLiteral("SELECT T_CustomTestSubject.CustomTestID AS CustomTestID, "
                                               "MAX(T_CustomTestSubject.LastUpdateDate) AS LastUpdateDate "
                                               "FROM T_CustomTestSubject")
                + outer.sql() + QStringLiteral(" GROUP BY T_CustomTestSubject.CustomTestID ORDER BY 2 DESC, 1 DESC");
            rs.open(connection(), sql, outer.params());
        },
        [&](FlexGrid& g, int row, const db::Recordset& rs) {
            // The page query gives only the id. The cells come from a second read per test, which
            // also gathers its subject names.
            fillRow(g, row, rs.field(0).toLongLong(), subjectIds, testName, boardIds, classIds);
        });
}

void clsQuizloom::fillRow(FlexGrid& g, int row, qint64 testId, const QString& subjectIds, const QString& testName,
    const QString& boardIds, const QString& classIds) const
{
    // The same filters as the page query apply here, so the subject column lists only the subjects
    // that matched them.
    CourseListWhere where;
    where.condition(QStringLiteral("T_CustomTest.CustomTestID = ?"), { testId });
    addFilters(where, subjectIds, testName, boardIds, classIds);
    db::Recordset rs;
    rs.open(connection(),
        QStringLiteral("SELECT CC_Subject.SubjectName, CC_Board.BoardID, CC_Board.BoardName, CC_Class.ClassID, "
                       "CC_Class.ClassName, CC_Subject.SubjectID, T_CustomTest.CustomTestID, "
                       "T_CustomTest.CustomTestName, T_CustomTest.LastUpdateDate, T_CustomTest.TestDetails")
            + kRowTables + where.sql()
            + QStringLiteral(" GROUP BY CC_Subject.SubjectID ORDER BY MIN(T_CustomTestSubject.TcustomSubjectID)"),
        where.params());
    if (rs.eof()) {
        // Deleted since the list was read: the row says so rather than showing another test's cells.
        putCell(g, row, 0, testId);
        // Columns 1, 3 and 5 hold ids and get 0; the text columns get kNotAvailable.
        for (int c : { 1, 3, 5 })
            putCell(g, row, c, 0);
        for (int c : { 2, 4, 7, 8, 9 })
            putCell(g, row, c, kNotAvailable);
        return;
    }
    // Every column except 6 comes from the first record. With several subjects, the board and
    // class shown are those of the first subject.
    putCell(g, row, 0, orDefault(rs.field(6), 0));
    putCell(g, row, 1, orDefault(rs.field(1), 0));
    putCell(g, row, 2, orDefault(rs.field(2), kNotAvailable));
    putCell(g, row, 3, orDefault(rs.field(3), 0));
    putCell(g, row, 4, orDefault(rs.field(4), kNotAvailable));
    putCell(g, row, 5, orDefault(rs.field(5), 0));
    putCell(g, row, 7, orDefault(rs.field(7), kNotAvailable));
    const QVariant stamp = rs.field(8);
    // Both a null stamp and one that ParseStoredDate cannot turn into a valid date show
    // kNotAvailable.
    const QDateTime when = stamp.isNull() ? QDateTime() : modUtility::ParseStoredDate(stamp.toString());
    putCell(g, row, 8, when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy")) : kNotAvailable);
    putCell(g, row, 9, orDefault(rs.field(9), kNotAvailable));
    QStringList subjects;
    // The cursor is still on the first record, so every matched subject is collected, e.g.
    // "Physics,Chemistry" in column 6.
    for (; !rs.eof(); rs.moveNext())
        subjects << rs.text(0);
    putCell(g, row, 6, subjects.join(QLatin1Char(',')));
}

// ---------------------------------------------------------------------------------------------------
// Save, rename, delete

bool clsQuizloom::Update(int mode)
{
    const QString name = TestName.trimmed();
    // A rename with a blank name returns true without writing anything, so callers treat it as
    // saved.
    if (mode != 0 && name.isEmpty())
        return true;
    return writeInTransaction([&](db::Connection& c) -> qint64 {
        if (mode != 0)
            return c.execute(QStringLiteral("UPDATE T_CustomTest SET CustomTestName = ?, dataSyncState = 1 "
                                            "WHERE CustomTestID = ?"),
                { name, CustomTestID });
        // The id comes from Max_ID and is written explicitly into the new row.
        const qint64 id = modMainModule::Max_ID(QStringLiteral("CustomTestID"), QStringLiteral("T_CustomTest"));
        // An id of 0 or less stops the add by throwing AlreadyReported, so no row is inserted.
        if (id <= 0)
            throw AlreadyReported();
        const qint64 written = c.execute(
            QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, TotalMarks, "
                           "Duration, LastUpdateDate, RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            { id, name, TestTypeID, subjectID, TotalMarks, int(duration), modUtility::DbTimeStamp(),
                modRecordGUID::CreateGUID().trimmed() });
        // CustomTestID changes only when the insert wrote a row, so a failed add leaves the
        // previous id in place.
        if (written > 0)
            CustomTestID = id;
        return written;
    });
}

bool clsQuizloom::Delete(qint64 testId)
{
    // The child rows go first, then the test row is deleted with the statement given last, all
    // inside one transaction.
    return deleteInTransaction(
        testId,
        [testId](db::Connection& c) {
            // Subject, question and comment rows are removed so that none is left pointing at the
            // deleted test.
            c.execute(QStringLiteral("DELETE FROM T_CustomTestSubject WHERE CustomTestID = ?"), { testId });
            c.execute(QStringLiteral("DELETE FROM T_CustomTestQues WHERE CustomTestID = ?"), { testId });
            c.execute(QStringLiteral("DELETE FROM T_Comment WHERE CustomTestID = ?"), { testId });
            return true;
        },
        QStringLiteral("DELETE FROM T_CustomTest WHERE CustomTestID = ?"));
}

// ---------------------------------------------------------------------------------------------------
// A test's question list

bool clsQuizloom::ReplaceCustomTestQuestions(
    qint64 testId, const QString& questionIds, const QString& sections, bool withSections)
{
    try {
        // The question comes before anything is deleted, and no write lock is held while it is open.
        if (!CheckQuestionDurations(questionIds))
            return false;
        // The transaction is opened only after the check has returned, so no write lock is held
        // while the user is asked.
        db::Transaction tx(connection());
        // A test that had no subject rows gives false here, and the function returns without
        // committing.
        if (!DeleteAllCustomTestQuestions(testId))
            return false;
        // withSections chooses the writer that stores a section name for each question position.
        const bool written = withSections ? UpdateCustomTestQuestionsQueType(testId, questionIds, sections)
                                          : UpdateCustomTestQuestions(testId, questionIds);
        if (!written)
            return false;
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // Any error is reported under this method's name and gives false without a commit.
        report(QStringLiteral("ReplaceCustomTestQuestions"), e);
        return false;
    }
}

bool clsQuizloom::CheckQuestionDurations(const QString& questionIds)
{
    // All three results are reset first. After an early false, m_checkPassed stays false and
    // TestDurationTotal is back at 0.
    m_checkPassed = false;
    modMainModule::TestDurationTotal = 0;
    MissingDurationIDList.clear();
    QStringList given = entries(questionIds);
    // Empty entries are dropped, e.g. "5,9," becomes "5,9".
    given.removeAll(QString());
    const QString ids = given.join(QLatin1Char(','));
    if (!ids.isEmpty()) {
        // The list is checked before it is pasted into the IN clause, because it is spliced into
        // the SQL text rather than bound.
        if (!core::isIdList(ids, core::Blanks::Allowed))
            return false;
        db::Recordset rs;
        rs.open(connection(),
            QStringLiteral("SELECT Duration, QuestionID FROM CC_Question WHERE QuestionID IN (%1) ORDER BY QuestionID")
                .arg(ids));
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant d = rs.field(0);
            if (d.isNull())
                continue; // counts 0 and is not asked about
            modMainModule::TestDurationTotal += d.toDouble();
            // A duration of 0 or blank text counts as missing and is recorded as "17,", for
            // example.
            if (d.toString().trimmed().isEmpty() || d.toDouble() == 0)
                MissingDurationIDList += rs.text(1) + QLatin1Char(',');
        }
    }
    // The user is asked only when the duration is to be calculated from the questions; otherwise
    // missing durations pass silently.
    if (!MissingDurationIDList.isEmpty() && CalculateFromQuestionDuration) {
        // The trailing comma is dropped for the message, e.g. "17,23," becomes "17,23".
        const QString missing = MissingDurationIDList.left(MissingDurationIDList.size() - 1);
        if (modMainModule::ShowAlert(QString(), -1,
                QStringLiteral("Duration has not been set for questions id ") + missing
                    + QStringLiteral(" in the test. Do you want to continue?"),
                36, QString())
            != 6)
            return false;
    }
    // The raw string is stored exactly as given, because writeQuestions compares it character for
    // character.
    m_checkedList = questionIds;
    m_checkPassed = true;
    return true;
}

bool clsQuizloom::DeleteAllCustomTestQuestions(qint64 testId)
{
    db::Connection& c = connection();
    // Question rows go first. Only the count of deleted subject rows decides the result.
    c.execute(QStringLiteral("DELETE FROM T_CustomTestQues WHERE CustomTestID = ?"), { testId });
    return c.execute(QStringLiteral("DELETE FROM T_CustomTestSubject WHERE CustomTestID = ?"), { testId }) > 0;
}

bool clsQuizloom::UpdateCustomTestQuestions(qint64 testId, const QString& questionIds)
{
    return writeQuestions(testId, questionIds, nullptr);
}

bool clsQuizloom::UpdateCustomTestQuestionsQueType(qint64 testId, const QString& questionIds, const QString& sections)
{
    // Empty entries are kept, so section i belongs to question entry i.
    const QStringList sectionList = entries(sections);
    return writeQuestions(testId, questionIds, &sectionList);
}

bool clsQuizloom::writeQuestions(qint64 testId, const QString& questionIds, const QStringList* sections)
{
    // A check counts only if it passed for this exact string. Clearing the flag at once means each
    // pass is used at most once.
    const bool checked = m_checkPassed && m_checkedList == questionIds;
    m_checkPassed = false;
    try {
        if (!checked && !CheckQuestionDurations(questionIds))
            return false;
        // The flag is cleared again when the check had to run here, so the next call checks
        // afresh.
        m_checkPassed = false;
        db::Connection& c = connection();
        db::Transaction tx(c); // a savepoint inside the caller's transaction
        const QString stamp = modUtility::DbTimeStamp();
        const QStringList ids = entries(questionIds);
        qint64 written = 0;
        for (int i = 0; i < ids.size(); ++i) {
            if (ids.at(i).isEmpty())
                continue; // the "," after the last id
            // A non-numeric entry throws. The catch below returns false, and the savepoint is not
            // committed.
            const qint64 id = wholeId(ids.at(i));
            QVariantList params { testId, id, stamp, modRecordGUID::CreateGUID().trimmed() };
            QString sql = QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, LastUpdateDate, "
                                         "RecordGUID, dataSyncState");
            if (sections) {
                // Example: questions "4,8,9" with sections "A,B" have no section for 9. Error 9 is
                // thrown, and the call gives false.
                if (i >= sections->size())
                    throw platform::Error(
                        9, QStringLiteral("Subscript out of range: no section for question %1.").arg(id));
                sql += QStringLiteral(", SectionName) VALUES (?, ?, ?, ?, 1, ?)");
                params << sections->at(i);
            } else {
                sql += QStringLiteral(") VALUES (?, ?, ?, ?, 1)");
            }
            // A statement that wrote no row stops the loop before commit, so none of this call's
            // rows stay.
            if (c.execute(sql, params) == 0)
                return false;
            ++written;
        }
        // A list made only of empty entries writes nothing and counts as a failure.
        if (written == 0)
            return false;
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // No box here: the caller tells the user, and its transaction takes back the whole replacement.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Templates and small reads

qint32 clsQuizloom::GenerateCustomTestTemplate(const QString& subjectIds, qint32 /*testType*/, qint32 /*questionCount*/,
    double /*marks*/, const QString& /*durationText*/, const QVariant& /*testName*/)
{
    try {
        // Inside the caller's transaction when it holds one, so the subject rows stand or fall with the
        // template row written under the same id.
        db::Transaction tx(connection());
        const qint64 templateId = modMainModule::Max_ID(QStringLiteral("TemplateID"), QStringLiteral("T_Template"));
        // Only subject rows are written here, under the id from Max_ID. The id is narrowed to 32
        // bits on return.
        if (templateId <= 0 || !WriteTemplateSubjects(templateId, subjectIds, false))
            return 0;
        tx.commit();
        return qint32(templateId);
    } catch (const std::exception&) {
        return 0;
    }
}

bool clsQuizloom::WriteTemplateSubjects(qint64 templateId, const QString& subjectIds, bool replace)
{
    db::Connection& c = connection();
    db::Transaction tx(c);
    // With replace set, the template's existing subject rows are removed before the new ones are
    // inserted.
    if (replace)
        c.execute(QStringLiteral("DELETE FROM T_TemplateSubject WHERE TemplateID = ?"), { templateId });
    for (const QString& s : entries(subjectIds)) {
        if (s.isEmpty())
            continue;
        c.execute(
            QStringLiteral("INSERT INTO T_TemplateSubject (TemplateID, SubjectID, LastUpdateDate) VALUES (?, ?, ?)"),
            { templateId, wholeId(s), modUtility::DbTimeStamp() });
    }
    tx.commit();
    return true;
}

qint16 clsQuizloom::GetGroupIDFromChapter(double questionId)
{
    try {
        clsQuestionEntry question;
        // The double id is rounded to the nearest whole number, e.g. 12.6 becomes 13, and the
        // group is narrowed to 16 bits.
        return qint16(question.GetGroupID(qRound64(questionId)));
    } catch (const std::exception&) {
        // Any error shows a notice and gives 0, the same value as a question without a group.
        modMainModule::ShowAlert(QString(), -1, QStringLiteral("Required criteria not found"), 64, QString());
        return 0;
    }
}

QString clsQuizloom::questionTypeIdByName(const QString& name)
{
    // LIMIT 1 returns one id when several rows share the name. No match gives null, which becomes
    // "".
    const QVariant id = connection().scalar(
        QStringLiteral("SELECT QuestionTypeID FROM CC_QuestionType WHERE QuestionTypeName = ? LIMIT 1"), { name });
    return id.isNull() ? QString() : id.toString();
}

QString clsQuizloom::levelIdByName(const QString& name)
{
    const QVariant id = connection().scalar(
        QStringLiteral("SELECT QuestionLevelID FROM CC_QuestionLevel WHERE QuestionLevelName = ? LIMIT 1"), { name });
    return id.isNull() ? QString() : id.toString();
}

namespace modUtility {

QString GetCustomTestQuestionIDs(qint64 testId)
{
    try {
        db::Recordset rs;
        // Runs on the shared connection because it is a free function with no store object.
        rs.open(modMainModule::SharedConnection(),
            QStringLiteral("SELECT QuestionID FROM T_CustomTestQues WHERE CustomTestID = ? ORDER BY QuestionID"),
            { testId });
        QStringList ids;
        for (; !rs.eof(); rs.moveNext())
            ids << rs.text(0);
        return ids.join(QLatin1Char(','));
    } catch (const std::exception&) {
        // Any error gives "", the same as a test with no question rows.
        return QString();
    }
}

} // namespace modUtility
