#pragma once

// Storing imported questions: each question with its answers, operator row and passage stored whole
// or not at all, inside write transactions committed in batches (db::BatchedTransaction). The Word
// import, the workbook import and the database transfer store their questions through it. The rows
// are written by the question record (clsQuestionEntry), on the shared connection.
//
// A savepoint of its own for every question would copy every page the question changes once more,
// which costs about as much as the question's own rows. So a batch holds one savepoint, opened after
// the batch's transaction (and its hooks) began, and the store keeps the questions of the batch.
// Undoing a question that has written rows rolls the batch back to its savepoint and writes the
// questions kept before it again: the file is held throughout, so they get the same ids and groups.

#include "platform/Database.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

// The number a new passage group takes: the largest group number of the questions and of the
// passages, plus 1. A passage whose questions are gone still holds its number. Take it inside the
// transaction that stores the group's first question.
qint64 NextGroupId(db::Connection& conn);

class ImportQuestionStore
{
public:
    // A fill-in-the-blanks answer is stored as question entry stores it: not marked correct.
    static constexpr int kBlankAnswerIsCorrect = 0;

    struct Answer
    {
        QString text; // scrambled HTML, stored whole
        int isCorrect = 0;
        int correctSequence = 0; // a multistep answer's place in the sequence
    };

    struct Question
    {
        qint64 chapterId = 0;
        qint64 topicId = 0;
        qint64 typeId = 0;
        qint64 subTypeId = 0;
        qint64 levelId = 1;
        QString text; // scrambled HTML, as the hint, explanation and passage
        QString hint;
        double marks = 1;
        double duration = 1;
        QString explanation;
        QString recordGuid; // "" for a new one
        QString stamp; // the time stamp of every row; "" for now
        bool approved = false;
        QString operatorId;
        // The passage group: 0 for none. A group whose passage is not stored yet is started by the
        // question that stores it (`passage` set, groupId ignored): its number is taken then.
        qint64 groupId = 0;
        QString passage;
        QList<Answer> answers;
    };

    // A batch is committed when it holds batchRecords questions, or (batchMilliseconds not negative)
    // once it is that old, and at the end.
    explicit ImportQuestionStore(int batchRecords = 50, int batchMilliseconds = db::BatchedTransaction::kNoTimeLimit);
    ~ImportQuestionStore();

    // The batches' transaction, for the hooks that run in it (the import lock). A record of it is a
    // batch of questions.
    db::BatchedTransaction& batch() { return m_batch; }

    // Opens the question's savepoint (and the batch's transaction when none is open).
    void beginQuestion();
    // Writes the question inside the open savepoint; its id, and in `groupId` the group it joined or
    // started. Errors go to the caller, who rolls the question back.
    qint64 store(const Question& question, qint64* groupId = nullptr);
    // Keeps the question; the batch is committed when full (or old enough, with a time limit).
    void commitQuestion();
    // Undoes the open question alone.
    void RollbackQuestion();
    // Commits the questions kept since the last commit.
    void finish();
    // Undoes everything since the last commit.
    void abandon();

    db::Connection& connection() { return m_conn; }

    // The questions in the file: those committed, and those the open batch holds, which finish()
    // commits. A batch that is abandoned (its commit failed, or its questions could not be written
    // again after one of them was undone) takes its questions out of the count.
    int questionsStored() const { return m_committed + m_inBatch; }

private:
    qint64 write(const Question& question, qint64* groupId);

    db::Connection& m_conn;
    int m_batchRecords;
    qint64 m_batchMilliseconds;
    db::BatchedTransaction m_batch; // one record per batch of questions
    QElapsedTimer m_batchAge;
    QList<Question> m_kept; // the questions kept in the open batch, in order
    bool m_questionOpen = false;
    bool m_questionWriting = false; // the open question has begun to write rows
    bool m_questionKept = false; // and is written whole, the last of m_kept
    int m_committed = 0; // questions in committed batches
    int m_inBatch = 0; // questions written in the open batch's transaction
};
