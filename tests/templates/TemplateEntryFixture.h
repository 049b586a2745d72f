/*
 * Seeds one board, one class, two subjects, three chapters and a set of questions, then opens the
 * template window in its add state with the first board, class and subject chosen and the given
 * chapter rows selected. Tests take the frmTemplate from openEntry and drive it with setPosition
 * and chooseMark. m_next keeps question ids distinct across every addQuestions call. TearDown
 * resets the scripted dialog driver and the three selection dialogs.
 */
#pragma once

// The template window opened on a small course tree with questions: board 1, class 1, subjects 1 and
// 2, chapters and topics, approved questions of 1 and 3 marks.

#include "TemplateTestSupport.h"

#include "core/ChildForm.h"
#include "core/Modal.h"
#include "platform/ComboList.h"
#include "selection/SelectionDialog.h"
#include "selection/TestBuilderState.h"
#include "templates/frmTemplate.h"

#include <QLineEdit>

class TemplateEntry : public TemplateTest
{
public:
    void SetUp() override
    {
        TemplateTest::SetUp();
        exec("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')");
        exec("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')");
        exec("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), (2, 1, 'Chemistry')");
        exec("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
             "(1, 1, 1, 'Motion'), (2, 1, 2, 'Heat'), (3, 2, 1, 'Atoms')");
        exec("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Speed'), (2, 2, 1, "
             "'Fire')");
        // Chapter 1: eight approved 1-mark and four 3-mark questions; noise the counts must leave out.
        addQuestions(1, 1, 1, 1, 8);
        addQuestions(1, 1, 1, 3, 4);
        addQuestions(1, 1, 1, 1, 5, false); // not approved
        addQuestions(1, 11, 1, 1, 3); // comprehension
        addQuestions(1, 1, 3, 1, 2); // level 3
        addQuestions(3, 1, 1, 1, 6); // another chapter
    }

    void TearDown() override
    {
        // Reset before the base teardown, so a driver or selection dialog left by one test is not
        // met by the next.
        core::clearModalDriver();
        for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
            SelectionDialog::unload(k);
        TemplateTest::TearDown();
    }

    void exec(const char* sql) { TemplateTest::exec(QLatin1String(sql)); }
    void addNamedTemplate(qint64 id, const QString& name) { addTemplate(id, name); }

    // Inserts n rows with TopicID 0 and ids taken in turn from m_next; with the calls in SetUp,
    // the eight 1-mark questions get ids 1 to 8 and the four 3-mark ones get 9 to 12.
    void addQuestions(int chapter, int type, int level, double marks, int n, bool approved = true)
    {
        for (int i = 0; i < n; ++i)
            TemplateTest::exec(
                QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                               "QuestionLevelID, Marks, IsApproved) VALUES (?, ?, 0, ?, ?, ?, ?)"),
                { m_next++, chapter, type, level, marks, approved ? 1 : 0 });
    }

    frmTemplate* open()
    {
        auto* w = new frmTemplate;
        // This object name is the one tests pass to Forms::unload to close the window between
        // cases.
        w->setObjectName(QStringLiteral("frmTemplate"));
        Forms::add(w);
        w->Form_Activate();
        return w;
    }

    // Add, then board, class and subject 1 chosen and chapters selected.
    frmTemplate* openEntry(const QList<int>& chapterRows = { 0 }, const QString& name = QStringLiteral("Weekly"))
    {
        frmTemplate* w = open();
        w->ExecuteAction(action::INT_ADD, -1);
        w->CboBoard()->setListIndex(0);
        w->CboClass()->setListIndex(0);
        w->lstSubject()->setListIndex(0);
        w->lstSubject()->setSelected(0, true);
        for (int r : chapterRows)
            w->lstChapters()->setSelected(r, true);
        w->txtTemplateName()->setText(name);
        return w;
    }

    static void setPosition(frmTemplate* w, int position) { w->CboTesttypes()->setListIndex(position); }

    // The row's click handler is called after the index is set, because the tests read the counts
    // it fills in; a mark the combo lacks gives findText -1, which clears the row's choice.
    static void chooseMark(frmTemplate* w, int row, const QString& mark)
    {
        w->cboRange(row)->setCurrentIndex(w->cboRange(row)->findText(mark));
        w->cboRange_Click(row);
    }

    qint64 m_next = 1;
};
