#pragma once

// Shared by the builder's tests: a program folder with a small course tree and 25 stored tests,
// scripted message boxes, and helpers to read the tables.

#include "CatalogueTestSupport.h"

#include "SecondProgram.h"
#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "selection/TestBuilderState.h"
#include "testbuilder/frmQuizloom.h"

class BuilderTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        modMainModule::UserCanDelete = 0;
        seedCourses();
        seedTests();
    }

    void TearDown() override
    {
        dialogs->whileOpen(nullptr); // what it did belonged to the test
        for (const char* name : { "frmQuizloom", "frmQuestionPreview" })
            Forms::unload(QLatin1String(name));
        CatalogueTest::TearDown();
    }

    // Boards North (classes One, Two) and South (class Three); one subject per class.
    void seedCourses()
    {
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')"));
        exec(QStringLiteral(
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 1, 'Two'), (3, 2, 'Three')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), "
                            "(2, 2, 'Chemistry'), (3, 3, 'Biology')"));
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
                            "(1, 1, 1, 'Motion'), (2, 1, 2, 'Heat'), (3, 2, 1, 'Atoms'), (4, 3, 1, 'Cells')"));
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES "
                            "(1, 1, 1, 'Speed'), (2, 1, 2, 'Force'), (3, 2, 1, 'Fire')"));
    }

    // The name of stored test n (1 to 25); the newest (25) lists first, so the first names stand on page 3.
    static QString testName(int n)
    {
        switch (n) {
        case 1:
            return QStringLiteral("Set [B]");
        case 2:
            return QStringLiteral("O'Hara");
        case 3:
            return QStringLiteral("\"x\"");
        case 4:
            return QStringLiteral("Half 50% _off");
        default:
            return QStringLiteral("Test %1").arg(n, 2, 10, QLatin1Char('0'));
        }
    }

    // Test n has subject (n - 1) % 3 + 1; test 5 (Chemistry) also Physics. Subject rows are stamped n minutes
    // after midnight, so the newest is test 25.
    void seedTests()
    {
        conn().begin();
        qint64 key = 1;
        for (int n = 1; n <= 25; ++n) {
            const int subject = (n - 1) % 3 + 1;
            exec(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                                "TotalMarks, Duration, LastUpdateDate, TestDetails) VALUES (?, ?, 2, ?, 10, 60, ?, ?)"),
                { n, testName(n), subject, QStringLiteral("2026-03-%1 10:00:00").arg(n, 2, 10, QLatin1Char('0')),
                    n == 6 ? QVariant() : QVariant(QStringLiteral("Test Type: 1) Unit Test")) });
            const QString stamp = QStringLiteral("2026-04-01 00:%1:00").arg(n, 2, 10, QLatin1Char('0'));
            exec(QStringLiteral("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, "
                                "LastUpdateDate) VALUES (?, ?, ?, ?)"),
                { key++, n, subject, stamp });
            if (n == 5)
                exec(QStringLiteral("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, "
                                    "LastUpdateDate) VALUES (?, 5, 1, ?)"),
                    { key++, stamp });
            for (int q = 1; q <= 2; ++q)
                exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (?, ?)"),
                    { n, n * 10 + q });
            exec(QStringLiteral("INSERT INTO T_Comment (CustomTestID, QuestionTypeID, comment) VALUES (?, 1, 'c')"),
                { n });
        }
        conn().commit();
    }

    QString storedQuestions(qint64 id)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(QuestionID) FROM (SELECT QuestionID FROM T_CustomTestQues "
                                    "WHERE CustomTestID = ? ORDER BY ID)"),
            { id })
            .toString();
    }

    // The test's rows of the four tables, as one text to compare before and after.
    QString snapshot(qint64 id)
    {
        return value(QStringLiteral("SELECT (SELECT GROUP_CONCAT(x, '|') FROM (SELECT CustomTestName || ';' || "
                                    "TotalMarks || ';' || IFNULL(TotalSolve, '') || ';' || Duration || ';' || "
                                    "IFNULL(TestDetails, '') AS x FROM T_CustomTest WHERE CustomTestID = ?1)) "
                                    "|| '#' || (SELECT GROUP_CONCAT(x) FROM (SELECT QuestionID AS x FROM "
                                    "T_CustomTestQues WHERE CustomTestID = ?1 ORDER BY ID)) "
                                    "|| '#' || (SELECT GROUP_CONCAT(x) FROM (SELECT TcustomSubjectID || '=' || "
                                    "SubjectID AS x FROM T_CustomTestSubject WHERE CustomTestID = ?1 ORDER BY 1))"),
            { id })
            .toString();
    }

    // While each message box is open, the other program saves a question (of Atoms, which no test here
    // draws from); what it answered goes to saves, "ok" for a save.
    void saveWhileBoxesOpen(SecondProgram& other, QStringList& saves, int firstQuestionId = 900)
    {
        dialogs->whileOpen([&other, &saves, firstQuestionId](const dialogs::Request&) {
            saves << other.run(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, "
                                              "Marks, IsApproved) VALUES (%1, 3, 1, 1, 1)")
                                   .arg(firstQuestionId + saves.size()));
        });
    }

    // Rows of all four kinds that a test has.
    qint64 rowsOf(int testId)
    {
        const QString w = QStringLiteral("CustomTestID = %1").arg(testId);
        return count(QStringLiteral("T_CustomTest"), w) + count(QStringLiteral("T_CustomTestSubject"), w)
            + count(QStringLiteral("T_CustomTestQues"), w) + count(QStringLiteral("T_Comment"), w);
    }

    // The builder as the menu opens it, on its list of tests.
    frmQuizloom* open()
    {
        auto* w = new frmQuizloom;
        w->Form_Activate();
        dialogs->clear();
        return w;
    }

    // The builder on its adding face.
    frmQuizloom* addingFace()
    {
        frmQuizloom* w = open();
        w->ExecuteAction(action::INT_ADD, -1);
        dialogs->clear();
        return w;
    }

    // The adding face with North, class One, Physics and its first chapter (Motion) ticked, and its
    // second (Heat) as well when asked.
    frmQuizloom* addingOnMotion(bool withHeat = false)
    {
        frmQuizloom* w = addingFace();
        tick(w->lstBoard(), 0);
        tick(w->lstClass(), 0);
        tick(w->lstSubject(), 0);
        tick(w->lstChapters(), 0);
        if (withHeat)
            tick(w->lstChapters(), 1);
        dialogs->clear();
        return w;
    }

public:
    // A tick as the user gives it: the item becomes current and changes its selection.
    static void tick(TwoColumnList* list, int index, bool on = true)
    {
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        list->setSelected(index, on);
    }

    // Chooses the entry of a combo list that shows the text, as a click does.
    static void choose(TwoColumnCombo* list, const QString& text)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i, 0) == text) {
                list->setListIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
};
