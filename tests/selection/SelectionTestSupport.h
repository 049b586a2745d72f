#pragma once

// Shared by the selection dialog tests: a program folder with two subjects, their chapters and
// topics, scripted message boxes and a helper that adds questions.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/FlexGrid.h"
#include "selection/SelectionDialog.h"
#include "selection/TestBuilderState.h"

#include <QLineEdit>
#include <QVariant>
#include <memory>

class SelectionTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        using namespace modMainModule;
        for (QString* s : { &TemplateChapterIDList, &TemplateQuestionCounts, &TemplateSubjectIDList,
                 &TemplateTopicIDList, &TemplateSectionNos, &TemplateQuestionTypeIDs, &ExcludedQuestionIDList })
            s->clear();
        TemplateEditInProgress = false;
        SelectionHostIsTestBuilder = true;
        // Physics (chapters 1 and 12), Chemistry (chapter 15); topics 1 and 2 in chapter 12, 3 in 15.
        exec("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')");
        exec("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')");
        exec("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), (2, 1, 'Chemistry')");
        exec("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
             "(1, 1, 1, 'Motion'), (12, 1, 12, 'Heat'), (15, 2, 3, 'Atoms')");
        exec("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES "
             "(1, 12, 1, 'Fire'), (2, 12, 2, 'Ice'), (3, 15, 1, 'Shells')");
    }

    void TearDown() override
    {
        for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
            SelectionDialog::unload(k);
        dialogs.reset();
        ProgramTest::TearDown();
    }

    void exec(const char* sql, const QVariantList& params = {})
    {
        modMainModule::DBConnection->execute(QLatin1String(sql), params);
    }

    // n questions of a chapter (and topic) of one type, marks and level; returns the first id.
    qint64 addQuestions(int chapter, int topic, int type, double marks, int level, int n, bool approved = true)
    {
        const qint64 first = m_nextId;
        for (int i = 0; i < n; ++i)
            exec("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, Marks, "
                 "IsApproved) VALUES (?, ?, ?, ?, ?, ?, ?)",
                { m_nextId++, chapter, topic, type, level, marks, approved ? 1 : 0 });
        return first;
    }

    // A stored earlier test of a subject holding the questions.
    void addEarlierTest(int testId, int subject, const QList<qint64>& questions)
    {
        exec("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID) VALUES (?, ?, 2, ?)",
            { testId, QStringLiteral("Old %1").arg(testId), subject });
        exec("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID) VALUES (?, ?, ?)",
            { testId, testId, subject });
        for (qint64 q : questions)
            exec("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (?, ?)", { testId, q });
    }

    // A dialog opened as the builder opens it, on the offered ids.
    SelectionDialog* open(SelectionKind kind, const QString& offered, const QString& subject = QStringLiteral("1"))
    {
        SelectionDialog* d = SelectionDialog::load(kind);
        d->subjectID = subject;
        d->setFormName(QStringLiteral("Test: Weekly"));
        if (kind == SelectionKind::ChapterWise)
            d->setChapterIDList(offered);
        else if (kind == SelectionKind::TopicWise)
            d->setTopicIDList(offered);
        else
            d->setSubjectIDList(offered);
        d->DefineGrid();
        d->FetchFirstTimeRecords();
        d->msfgQuestions_LeaveCell();
        return d;
    }

    // The grid's data rows, each row's visible cells joined by "|".
    static QStringList table(SelectionDialog* d, const QList<int>& columns)
    {
        QStringList out;
        for (int r = 1; r < d->msfgQuestions()->Rows(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << d->msfgQuestions()->TextMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Types a count into a row as the user does: the first digit opens the editor, the rest follow,
    // then the editor loses the focus.
    static void typeCount(SelectionDialog* d, int row, const QString& digits)
    {
        d->msfgQuestions()->setRow(row);
        d->msfgQuestions()->setCol(d->countColumn());
        d->msfgQuestions_KeyPress(digits.at(0).unicode());
        d->Text1()->setText(digits);
        d->Text1_LostFocus();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    qint64 m_nextId = 1;
};
