/*
 * Provides the ApprovalTest fixture. SetUp builds on ProgramTest: it creates the scripted dialogs,
 * signs an administrator in and resets the modMainModule page and window globals. TearDown unloads
 * the approval-related forms before dropping the dialogs and signing out. Tests fill the database
 * through addCourses and addQuestion or addQuestions, which write through conn() to
 * modMainModule::DBConnection, and they read results back with value and approvedCount. Tests call
 * addCourses before adding questions, because the questions' chapter and topic ids point into its
 * tree.
 */
#pragma once

// Shared by the bulk approval and question bank summary tests: a program folder with a database,
// scripted message boxes, and a small course tree with questions.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "forms/CatalogueRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class ApprovalTest : public ProgramTest
{
protected:
    // These globals are module-wide and outlive a single test, so each is set again here; one page
    // test, for example, changes GridPageSize to 5 through the page combo.
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        signIn(true);
        modMainModule::GridPageSize = 10;
        modMainModule::PageLimitReached = 0;
        modMainModule::ApprovalFormOpen = false;
        modMainModule::ChildFormOpen = false;
        modMainModule::AppTitle = QStringLiteral("Quizloom");
    }

    // Forms are unloaded by name before the dialogs are dropped and the user signed out, the
    // reverse of the order SetUp builds them in.
    void TearDown() override
    {
        for (const char* name :
            { "frmApprovedQuestions", "frmQuestionBankSummary", "frmQuestionEntry", "frmProcessing" })
            Forms::unload(QLatin1String(name));
        dialogs.reset();
        UserRights::signOut();
        modMainModule::ApprovalFormOpen = false;
        modMainModule::ChildFormOpen = false;
        ProgramTest::TearDown();
    }

    // An administrator, or a normal user with the subjects given.
    static void signIn(bool admin, const QString& subjectIds = QString(), bool canApprove = true)
    {
        // subjectIds limits a normal user to the listed subjects: with '1', the approval window
        // lists only Physics under Class X. The record's values other than admin and canApprove
        // are fixed.
        UserRights::signIn(
            { QStringLiteral("admin"), QStringLiteral("Administrator"), admin ? 1 : 0, 1, 1, canApprove ? 1 : 0 },
            subjectIds);
    }

    // exec and value bind params to the '?' placeholders in order.
    db::Connection& conn() { return *modMainModule::DBConnection; }
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }

    // Board 1 "CBSE" > class 1 "Class X" > subject 1 "Physics" with chapters 1 to 5 (chapter 1 has
    // topics 1 and 2) and subject 3 "Drawing" without chapters; board 2 "ICSE" > class 2 > subject 2
    // "Biology" with chapter 6.
    void addCourses()
    {
        // Fixed ids let tests name chapters and topics directly. Physics' chapters 1 to 5 fill the
        // chapter list at positions 0 to 4, which openOn selects by.
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'CBSE'), (2, 'ICSE')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class X'), "
                            "(2, 2, 'Class IX')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), "
                            "(2, 2, 'Biology'), (3, 1, 'Drawing')"));
        for (int c = 1; c <= 5; ++c)
            exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                "VALUES (?, 1, ?, ?)"),
                { c, c, QStringLiteral("Chapter %1").arg(c) });
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "VALUES (6, 2, 1, 'Cells')"));
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES "
                            "(1, 1, 1, 'Motion'), (2, 1, 2, 'Rest')"));
        // A second user besides the signed-in admin.
        exec(QStringLiteral("INSERT INTO ADMIN_USER (UserID, UserName, Role) VALUES ('tester', 'Tester', 0)"));
    }

    // With its defaults, a one-mark, unapproved question in chapter 1, topic 0, entered by admin.
    struct Question
    {
        qint64 id = 0;
        qint64 chapter = 1;
        qint64 topic = 0;
        bool approved = false;
        QString html; // "" gives "Question <id>"
        QVariant marks = 1;
        int type = 1;
        int level = 1;
        QString inserted = QStringLiteral("2026-01-01 10:00:00");
        QString updated; // "" gives a time that orders by id, the newest last
        // One CC_Operator row per entry, so two entries give two rows for one question.
        QStringList operators = { QStringLiteral("admin") };
    };

    void addQuestion(const Question& q)
    {
        const QString html
            = q.html.isEmpty() ? QStringLiteral("<HTML><BODY><P>Question %1</P></BODY></HTML>").arg(q.id) : q.html;
        // The hour is id / 60 and the minute is id % 60, both zero-padded: id 75 gives hour 01 and
        // minute 15. The texts therefore sort in id order, and the highest id reads as the latest
        // change.
        const QString updated = q.updated.isEmpty() ? QStringLiteral("2026-02-01 %1:%2:00")
                                                          .arg(q.id / 60, 2, 10, QLatin1Char('0'))
                                                          .arg(q.id % 60, 2, 10, QLatin1Char('0'))
                                                    : q.updated;
        // The text is stored through EncryptText. UploadStatus and dataSyncState get fixed values,
        // which the approval tests check are left as they are.
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                            "QuestionLevelID, QuestionText, Marks, InsertedDate, LastUpdateDate, UploadStatus, "
                            "dataSyncState, IsApproved) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'done', 0, ?)"),
            { q.id, q.chapter, q.topic, q.type, q.level, modMainModule::EncryptText(html, 1), q.marks, q.inserted,
                updated, q.approved ? 1 : 0 });
        for (const QString& op : q.operators)
            exec(QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId, InsertedDate) VALUES (?, ?, ?)"),
                { op, q.id, q.inserted });
    }

    // Questions from..to in a chapter, all approved or not.
    void addQuestions(qint64 from, qint64 to, qint64 chapter = 1, bool approved = false)
    {
        // One transaction holds all the inserts. For example, addQuestions(26, 27, 2) adds
        // questions 26 and 27, unapproved, in chapter 2, otherwise with Question's defaults.
        conn().begin();
        for (qint64 id = from; id <= to; ++id) {
            Question q;
            q.id = id;
            q.chapter = chapter;
            q.approved = approved;
            addQuestion(q);
        }
        conn().commit();
    }

    qint64 approvedCount(const QString& where = QStringLiteral("1 = 1"))
    {
        // where is pasted into the SQL after AND, so it must be a complete condition; the default
        // counts every approved question.
        return value(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE IsApproved <> 0 AND ") + where)
            .toLongLong();
    }

    // Created in SetUp and destroyed in TearDown, so it exists for the whole test body.
    std::unique_ptr<ScriptedDialogs> dialogs;
};
