#pragma once

// The reads and the one write of the upload screen: the rows of each entity for its grid, the course
// lists, the chapter list with its counts, the uploaded and waiting counts, the re-queuing of uploaded
// questions and flash cards, and the ids a question or flash-card upload sends. Every statement runs
// on the connection given (the database in the program folder); values are bound, and id lists pass
// the strict id-list check before they are written into a statement as numbers. What a user with a
// subject limit sees is cut to the subjects allowed to them; a limit that is not a well-formed id
// list lets them see nothing. Database errors go to the caller.

#include "core/UserRights.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace upload {

// The entity options of the upload screen, in their order; the caption is the engine's entity name.
enum UploadEntity {
    EntityBoards = 0,
    EntityClasses,
    EntitySubjects,
    EntityChapters,
    EntityTopics,
    EntityQuestions,
    EntityCustomTest,
    EntityQuestionTypes,
    EntityFlashcards,
    EntityCount
};
QString EntityCaption(int entity);

struct UploadListRow
{
    qint64 id = 0;
    QString name;
};

// One item of the chapter list: "<number>) <name>(Que:<count>)" or "(Flashcard:<count>)".
struct ChapterItem
{
    qint64 id = 0;
    QString text;
    qint64 count = 0;
};

class UploadListQueries
{
public:
    // limit: the subjects the signed-in user may see (UserRights::subjectLimit()).
    UploadListQueries(db::Connection& connection, const SubjectLimit& limit);

    bool limited() const { return m_limited; }

    // The grid rows of a grid entity, every row or only those changed since their last upload. The
    // question and flash-card entities list nothing here (they use the chapter list).
    QList<UploadListRow> gridRows(int entity, bool modifiedOnly) const;

    // The course lists of the combos: boards, the classes of a board, the subjects of a class.
    QList<UploadListRow> boards() const;
    QList<UploadListRow> classes(qint64 boardId) const;
    QList<UploadListRow> subjects(qint64 classId) const;
    // The chapter ids of a subject (nothing for a subject outside the limit).
    QList<qint64> subjectChapterIds(qint64 subjectId) const;

    // Which chapters of the subject the chapter list holds: all of them, those holding questions or
    // flash cards, or those holding rows changed since their last upload.
    enum class ChapterFilter { All, HoldingRows, HoldingChangedRows };
    // The subject's chapters by chapter number with the count of their questions of the approval
    // state (approved true or false) or of their flash cards.
    QList<ChapterItem> chapterItems(bool flashcards, qint64 subjectId, ChapterFilter filter, bool approved) const;
    // The topics of chapters, by chapter and topic number: "<number>) <name>".
    QList<UploadListRow> topics(const QList<qint64>& chapterIds) const;

    // Counts over chapters: every question of the approval state (every flash card), those waiting
    // for the upload, and those uploaded. A topic list limits the question counts to those topics.
    qint64 totalCount(bool flashcards, const QList<qint64>& chapterIds, bool approved) const;
    qint64 waitingCount(
        bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds, bool approved) const;
    qint64 uploadedCount(
        bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds, bool approved) const;

    // Queues the questions of the approval state (within the topics when given) or the flash cards
    // of the chapters for the next upload again. Which rows: every one (Requeue::All), those not
    // already in the given state (AllNotIn), or those never marked (NeverMarked). Answers the rows
    // queued.
    enum class Requeue { All, AllNotIn, NeverMarked };
    qint64 requeue(bool flashcards, const QList<qint64>& chapterIds, const QList<qint64>& topicIds, bool approved,
        Requeue which = Requeue::All, const QString& notIn = QString()) const;

    // What a question upload sends: the waiting questions of the chapters and approval state. For
    // flash cards: those changed since their last upload, or every one.
    QList<qint64> questionIdsToSend(const QList<qint64>& chapterIds, bool approved) const;
    QList<qint64> flashcardIdsToSend(const QList<qint64>& chapterIds, bool modifiedOnly) const;

    // The latest LastUpdateDate of an upload table as the date part of its text ("" for none).
    QString latestUpdateDate(const QString& table) const;

    // What a preview shows of a question (its text, hint, explanation and answers by AnswerID) or of
    // a flash card: the stored texts restored, their pictures pointed at the picture folder. found is
    // false for a row that is not there.
    struct PreviewTexts
    {
        bool found = false;
        QString text;
        QString hint;
        QString explanation;
        QStringList answers;
    };
    PreviewTexts questionPreview(qint64 questionId) const;
    PreviewTexts flashcardPreview(qint64 flashCardId) const;

private:
    QString subjectCondition(const QString& column) const;

    db::Connection& m_connection;
    SubjectLimit m_limit;
    bool m_limited = false;
    QList<qint64> m_allowed;
};

} // namespace upload
