#pragma once

// The rows the site synchronisation sends, read from the local database: one board, class,
// subject, chapter, topic, question type, question, flash card or custom test by its id, the
// answers, passage, test questions and test subjects that go with them, the id lists of a
// whole-database upload, and the marking of a row the site took. Rows come back as plain values,
// keyed by their column names; every failure of the file is raised.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
class BatchedTransaction;
} // namespace db

namespace upload {

// A local row: its columns by name, as the database holds them (Null for an empty column).
using LocalRow = QVariantMap;

class SiteSyncLocalRows
{
public:
    explicit SiteSyncLocalRows(db::Connection& db);

    // One row by its id; none when the id is not there.
    std::optional<LocalRow> board(qint64 id);
    std::optional<LocalRow> classRow(qint64 id);
    std::optional<LocalRow> subject(qint64 id);
    std::optional<LocalRow> chapter(qint64 id);
    std::optional<LocalRow> topic(qint64 id);
    std::optional<LocalRow> questionType(qint64 id);
    std::optional<LocalRow> question(qint64 id);
    std::optional<LocalRow> flashCard(qint64 id);
    std::optional<LocalRow> customTest(qint64 id);

    // The answers of a question, in AnswerID order.
    QList<LocalRow> answers(qint64 questionId);
    // A block of questions read at once, as a run reads them ahead of sending them: each row as
    // question() reads it, by QuestionID; and their answers as answers() reads them, by QuestionID
    // (a question without answers has no entry).
    QHash<qint64, LocalRow> questions(const QList<qint64>& questionIds);
    QHash<qint64, QList<LocalRow>> answersOf(const QList<qint64>& questionIds);
    // A number that changes whenever another connection has committed a change to the file since
    // (the file's PRAGMA data_version): rows read ahead stay good while it stays the same.
    qint64 dataVersion();
    // The passage (GroupID, QuestionText, RecordGUID) of the question with this RecordGUID.
    std::optional<LocalRow> passage(const QString& questionGuid);
    // The base type of a question type (see questionkinds::baseTypeOf).
    qint64 baseTypeOf(qint64 typeId);
    // The question rows of a custom test, in the order they were added.
    QList<LocalRow> testQuestions(qint64 testId);
    // The subject rows (SubjectID, LastUpdateDate) of a custom test.
    QList<LocalRow> testSubjects(qint64 testId);

    // A submitter's first and last names, empty when Null; none when the id is not there.
    struct SubmitterName
    {
        QString first;
        QString last;
    };
    std::optional<SubmitterName> submitterName(qint64 id);

    // The ids of a whole-database upload, each list in id order: every board, the classes of the
    // boards, the subjects of the classes, the chapters of the subjects, the flash cards and the
    // questions of the chapters, every custom test. The ids are bound, never spliced.
    QList<qint64> boardIds();
    QList<qint64> classIds(const QList<qint64>& boardIds);
    QList<qint64> subjectIds(const QList<qint64>& classIds);
    QList<qint64> chapterIds(const QList<qint64>& subjectIds);
    QList<qint64> flashCardIds(const QList<qint64>& chapterIds);
    QList<qint64> questionIds(const QList<qint64>& chapterIds);
    QList<qint64> customTestIds();

    // The rows the members without callers send.
    QList<LocalRow> formulas(qint64 subjectId);
    QList<LocalRow> submitters();
    QList<LocalRow> questionYears(qint64 questionId);

    // Marks the row of an entity ("Boards" … "Question Types", as the upload screen names them) as
    // uploaded: its dataSyncState 0, and a question's UploadStatus "done". With a batch, the mark is
    // one record of it. False for an entity that has no rows to mark.
    bool markUploaded(const QString& entity, qint64 id, db::BatchedTransaction* batch = nullptr);

private:
    std::optional<LocalRow> one(const QString& sql, const QVariantList& params);
    QList<LocalRow> rows(const QString& sql, const QVariantList& params = {});
    QList<qint64> ids(const QString& sql, const QVariantList& params = {});
    QList<qint64> idsIn(const QString& sqlWithList, const QList<qint64>& parents);

    db::Connection& m_db;
};

} // namespace upload
