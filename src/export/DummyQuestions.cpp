/*
 * Fills one subject of an open database with generated test rows: chapters, flash cards,
 * questions, year rows and answers. GenerateDummyQuestions first checks that the board, class and
 * subject ids belong together, then writes row by row inside one db::Transaction. Each row takes
 * its id from nextId just before it is written. Every text column except chapter names goes
 * through scrambled, the same EncryptText mode 1 that the export reads back with DecryptText. All
 * rows of a run share one time stamp and one submit date, taken once before the loops.
 */
#include "export/DummyQuestions.h"

#include "core/DatabaseFileRoutines.h"
#include "core/Ids.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

namespace DummyQuestions {

namespace {

// Indexed by kind k - 1, so the order matches the IsDemo, QuestionOnly and ProbableQuestion flags
// set for k = 1, 2 and 3. The fourth kind sets none of them.
const char* const kQuestionTexts[] = {
    "Demo Question - This is Question #",
    "Question Only - This is Question #",
    "Probable Question - This is Question #",
    "This is Question #",
};

QString scrambled(const QString& text)
{
    return modMainModule::EncryptText(text, 1);
}

// Every id is the table's highest + 1, read just before its row is written.
qint64 nextId(db::Connection& conn, const QString& column, const QString& table)
{
    return modMainModule::Max_ID(conn, column, table);
}

// Every insert must touch at least one row; a statement that reports zero changed rows raises
// platform::Error with code 0, which leaves the transaction uncommitted.
void insert(db::Connection& conn, const QString& sql, const QVariantList& values)
{
    if (conn.execute(sql, values) == 0)
        throw platform::Error(0, QString());
}

} // namespace

// Per chapter this writes 20 flash cards and 4 kinds × 3 types × questionsPerKind questions, each
// with one year row and four answers. For example, chapters = 2 and questionsPerKind = 5 give 2
// chapters, 40 flash cards, 120 questions, 120 year rows and 480 answers.
Counts GenerateDummyQuestions(db::Connection& conn, qint64 boardId, qint64 classId, qint64 subjectId, int chapters,
    int questionsPerKind, const Progress& progress)
{
    Counts counts;
    db::Transaction transaction(conn);
    // The joined lookup makes sure the subject sits under the given class and the class under the
    // given board. A mismatch returns all-zero counts without writing anything.
    const bool found = !conn.scalar(QStringLiteral("SELECT 1 FROM CC_Board b JOIN CC_Class c ON c.BoardID = b.BoardID "
                                                   "JOIN CC_Subject s ON s.ClassID = c.ClassID "
                                                   "WHERE b.BoardID = ? AND c.ClassID = ? AND s.SubjectID = ?"),
                                { boardId, classId, subjectId })
                            .isNull();
    // This return leaves before commit, so the transaction opened above writes nothing.
    if (!found)
        return counts;
    const QString subjectName
        = conn.scalar(QStringLiteral("SELECT SubjectName FROM CC_Subject WHERE SubjectID = ?"), { subjectId })
              .toString();
    const QVariant highest
        = conn.scalar(QStringLiteral("SELECT MAX(ChapterNumber) FROM CC_Chapter WHERE SubjectID = ?"), { subjectId });
    // Numbering continues after the subject's highest chapter: if the highest is 7, the new
    // chapters are 8, 9 and so on. A subject with no chapters starts at 1.
    qint64 number = highest.isNull() ? 1 : highest.toLongLong() + 1;
    const QString stamp = modUtility::DbTimeStamp();
    const QString today = modUtility::DbDate(QDate::currentDate());

    // c counts the chapters of this run and is what progress reports; number is the stored
    // ChapterNumber and goes up in step with c.
    for (int c = 1; c <= chapters; ++c, ++number) {
        const qint64 chapterId = nextId(conn, QStringLiteral("ChapterID"), QStringLiteral("CC_Chapter"));
        insert(conn,
            QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Description, "
                           "SubmitDate, Weightage, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ' ', ?, 10, ?, ?)"),
            { chapterId, subjectId, number, QStringLiteral("Chapter %1").arg(number), today, stamp,
                modRecordGUID::CreateGUID() });
        ++counts.chapters;
        for (int j = 1; j <= 20; ++j) {
            insert(conn,
                QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, LastUpdateDate, "
                               "RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                { nextId(conn, QStringLiteral("FlashCardID"), QStringLiteral("CC_FlashCard")), chapterId,
                    scrambled(QStringLiteral("This is highlight #%1  for chapter %2").arg(j).arg(number)), stamp,
                    modRecordGUID::CreateGUID() });
            ++counts.flashCards;
        }
        // pick is passed back into MixedRandom on each call, so each question's choice starts from
        // the previous question's value.
        qint16 pick = 4;
        for (int k = 1; k <= 4; ++k) {
            // The type t also sets QuestionLevelID, Marks and Duration, so a type-2 question has
            // level 2, 2 marks and a duration of 2.
            for (int t = 1; t <= 3; ++t) {
                for (int q = 1; q <= questionsPerKind; ++q) {
                    const qint64 questionId = nextId(conn, QStringLiteral("QuestionID"), QStringLiteral("CC_Question"));
                    const QString text
                        = QLatin1String(kQuestionTexts[k - 1]) + QStringLiteral("%1 of Chapter %2").arg(q).arg(number);
                    insert(conn,
                        QStringLiteral(
                            "INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionLevelID, "
                            "QuestionText, Hint, Marks, Explanation, IsDemo, QuestionOnly, ProbableQuestion, "
                            "LastUpdateDate, RecordGUID, Duration) "
                            "VALUES (?, ?, ?, ?, ?, ' ', ?, ' ', ?, ?, ?, ?, ?, ?)"),
                        { questionId, chapterId, t, t, scrambled(text), t, k == 1 ? 1 : 0, k == 2 ? 1 : 0,
                            k == 3 ? 1 : 0, stamp, modRecordGUID::CreateGUID(), t });
                    ++counts.questions;
                    insert(conn,
                        QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, "
                                       "LastUpdateDate, RecordGUID) VALUES (?, ?, '2000', ?, ?)"),
                        { nextId(conn, QStringLiteral("QuestionYearID"), QStringLiteral("CC_QuestionYear")), questionId,
                            stamp, modRecordGUID::CreateGUID() });
                    ++counts.years;
                    // A new pick is taken before each question's four answers and is compared with
                    // the answer index p, which runs 0 to 3.
                    pick = DatabaseFileRoutines::MixedRandom(1, 1, 4, pick);
                    for (int p = 0; p <= 3; ++p) {
                        // For type 1, only the answer at pick is correct. For type 2, answer 0 and
                        // the answer at pick are correct, so one or two answers are marked. For
                        // type 3, no answer is marked correct; instead CorrectSequence below
                        // numbers the answers 1 to 4.
                        const int correct = t == 1 ? (p == pick ? 1 : 0) : t == 2 ? ((p == 0 || p == pick) ? 1 : 0) : 0;
                        insert(conn,
                            QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                           "CorrectSequence, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            { nextId(conn, QStringLiteral("AnswerID"), QStringLiteral("CC_Answer")), questionId,
                                correct, scrambled(QStringLiteral("Answer #%1").arg(p)), t == 3 ? p + 1 : 0, stamp,
                                modRecordGUID::CreateGUID() });
                        ++counts.answers;
                    }
                    // The callback and the event processing run after every question, so the
                    // window stays responsive during a long run. Both happen inside the open
                    // transaction.
                    if (progress)
                        progress(subjectName, c, q);
                    QCoreApplication::processEvents();
                }
            }
        }
    }
    // Only reached when every insert succeeded; a throw from any insert leaves the transaction
    // uncommitted.
    transaction.commit();
    return counts;
}

} // namespace DummyQuestions
