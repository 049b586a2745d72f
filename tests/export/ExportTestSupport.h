/*
 * Gives the export tests a fixture that seeds a program database and scripts message boxes. SetUp
 * runs the base setup first, then creates the dialogs and resets process-wide globals. TearDown
 * undoes this in reverse: it unloads the export form, drops the dialogs and clears the same
 * globals before the base teardown. The add helpers insert rows directly through the shared
 * connection. Question gathers column values through chained setters, and addQuestion reads its
 * private fields by friendship.
 */
#pragma once

// Shared by the export tests: a program folder with its database, scripted message boxes, and small
// writers of course rows, questions, answers and passages (texts stored scrambled, as the program
// stores them).

#include "ExportSeed.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "selection/TestBuilderState.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class ExportTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        // These globals are static and shared by every test, so they are reset here. Otherwise a
        // value left by an earlier test would leak into this one.
        modMainModule::AppTitle = QStringLiteral("Quizloom");
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::TemplateHasTopics = false;
        modMainModule::ChildFormOpen = false;
    }

    void TearDown() override
    {
        // The export form is unloaded while the dialogs still exist and before the base teardown
        // runs.
        Forms::unload(QStringLiteral("frmExportData"));
        dialogs.reset();
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::TemplateHasTopics = false;
        modMainModule::ChildFormOpen = false;
        ProgramTest::TearDown();
    }

    // This is only valid after ProgramTest::SetUp, because DBConnection is dereferenced without a
    // check.
    db::Connection& conn() { return *modMainModule::DBConnection; }
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }

    void addBoard(qint64 id, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (?, ?)"), { id, name });
    }
    void addClass(qint64 id, qint64 board, const QString& name)
    {
        exec(
            QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (?, ?, ?)"), { id, board, name });
    }
    void addSubject(qint64 id, qint64 classId, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (?, ?, ?)"),
            { id, classId, name });
    }
    // The number is a QVariant, so a test can pass a null QVariant and store Null, the same way
    // approval does.
    void addChapter(qint64 id, qint64 subject, const QVariant& number, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "VALUES (?, ?, ?, ?)"),
            { id, subject, number, name });
    }
    void addTopic(qint64 id, qint64 chapter, int number, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (?, ?, ?, ?)"),
            { id, chapter, number, name });
    }

public:
    // A question of the bank, with what the tests vary set by name: Question(7).chapter(2).type(6).
    class Question
    {
    public:
        explicit Question(qint64 id)
            : m_id(id)
        {
        }
        Question& chapter(qint64 v) { return set(m_chapter, v); }
        // The topic defaults to 0 rather than Null, so noTopic is the only way to store a Null
        // TopicID.
        Question& topic(qint64 v) { return set(m_topic, QVariant(v)); }
        Question& noTopic() { return set(m_topic, QVariant()); } // a Null topic
        Question& type(int v) { return set(m_type, v); }
        Question& approval(const QVariant& v) { return set(m_approved, v); } // a null QVariant stores Null
        Question& text(const QString& v) { return set(m_text, v); } // "" gives "Question <id>"
        Question& hint(const QString& v) { return set(m_hint, v); }
        Question& explanation(const QString& v) { return set(m_explanation, v); }
        Question& marks(const QVariant& v) { return set(m_marks, v); }
        Question& group(qint64 v) { return set(m_group, v); }
        Question& level(const QVariant& v) { return set(m_level, v); }
        Question& duration(const QVariant& v) { return set(m_duration, v); }
        Question& subType(int v) { return set(m_subType, v); }
        qint64 id() const { return m_id; }

    private:
        friend class ExportTest;
        // Assigns the value to the given field and returns the question, so setters chain. For
        // example, Question(7).chapter(2).type(6) changes two fields and keeps every other
        // default.
        template <typename T, typename V> Question& set(T& field, const V& value)
        {
            field = value;
            return *this;
        }
        qint64 m_id;
        // Defaults: chapter, type, approval, marks, level and duration are 1, while topic, group
        // and subType are 0.
        qint64 m_chapter = 1;
        QVariant m_topic = 0;
        int m_type = 1;
        QVariant m_approved = 1;
        QString m_text;
        QString m_hint;
        QString m_explanation;
        QVariant m_marks = 1;
        qint64 m_group = 0;
        QVariant m_level = 1;
        QVariant m_duration = 1;
        int m_subType = 0;
    };

    // The text as the editor stores it: a whole document.
    static QString document(const QString& body)
    {
        // Lines are separated by CRLF. For example, document("<P>x</P>") ends with
        // "<BODY>\r\n<P>x</P>\r\n</BODY></HTML>".
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD>"
                              "</HEAD>\r\n<BODY>\r\n")
            + body + QStringLiteral("\r\n</BODY></HTML>");
    }
    // Every text written by these helpers goes through this single call, with the second argument
    // fixed at 1.
    static QString scrambled(const QString& text) { return modMainModule::EncryptText(text, 1); }

    void addQuestion(const Question& q)
    {
        // An empty text is replaced, so Question(7) stores the scrambled document("<P>Question
        // 7</P>"). The hint and explanation are scrambled even when they are empty.
        const QString text = q.m_text.isEmpty() ? document(QStringLiteral("<P>Question %1</P>").arg(q.m_id)) : q.m_text;
        // The value list must follow the thirteen columns in the same order, because the
        // parameters are bound by position.
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                            "QuestionText, Hint, Explanation, Marks, GroupId, IsApproved, Duration, SubQuestionTypeId) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { q.m_id, q.m_chapter, q.m_topic, q.m_type, q.m_level, scrambled(text), scrambled(q.m_hint),
                scrambled(q.m_explanation), q.m_marks, q.m_group, q.m_approved, q.m_duration, q.m_subType });
    }

    // Answers in order: the stored text (scrambled here) with its correct flag and step.
    struct Answer
    {
        QString text;
        // Both the correct flag and the step default to 0 when a test leaves them unset.
        int correct = 0;
        int sequence = 0;
    };
    void addAnswers(qint64 questionId, const QList<Answer>& answers)
    {
        // Each answer becomes one INSERT, in list order, and an empty list inserts nothing.
        for (const Answer& a : answers)
            exec(QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect, CorrectSequence) "
                                "VALUES (?, ?, ?, ?)"),
                { questionId, scrambled(a.text), a.correct, a.sequence });
    }

    void addPassage(qint64 groupId, const QString& text)
    {
        // The passage is keyed by GroupID, so a question reaches it through the same value set
        // with Question::group.
        exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (?, ?)"),
            { groupId, scrambled(text) });
    }

protected:
    // The fixture owns the dialogs, which exist only between SetUp and TearDown.
    std::unique_ptr<ScriptedDialogs> dialogs;
};
