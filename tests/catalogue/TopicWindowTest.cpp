// The topic window: whole topic numbers (halves to even) and their duplicates, the chapter combo's
// number default, moving a topic with its questions, and the rights of normal users.

#include "CatalogueTestSupport.h"
#include "SignedInUser.h"

#include "catalogue/clsTopic.h"
#include "catalogue/frmTopic.h"
#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

// Every test gets the board North, class One, subjects Maths (1) and Art (2), and chapters Sets
// and Sums under Maths and Colour under Art. TearDown unloads frmTopic and resets the user rights
// that ListFiltersAndNormalUsers changes.
class TopicWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets'),"
                 " (2, 1, 2, 'Sums'), (3, 2, 1, 'Colour')" })
            exec(QLatin1String(sql));
        ActiveFormTitle = QStringLiteral("Topic");
    }

    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmTopic"));
        resetRights();
        CatalogueTest::TearDown();
    }

    frmTopic* open()
    {
        // The window is made with new and not deleted here; TearDown's unload by name closes it.
        // Form_Activate runs as opening from the menu would, and fills the list the tests read at
        // once.
        auto* w = new frmTopic;
        w->Form_Activate();
        return w;
    }

    void addTopic(qint64 id, qint64 chapter, int number, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, TopicDescription) "
                            "VALUES (?, ?, ?, ?, 'd')"),
            { id, chapter, number, name });
    }

    // A failing ASSERT_GE only returns from this helper, so the calling test goes on with the
    // combo unchanged.
    static void choose(TwoColumnCombo* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setListIndex(index);
    }

    static void chooseChapter(frmTopic* w, const char* subject, const char* chapter)
    {
        // The combos are set top down, board first and chapter last.
        choose(w->CboBoard1(), QStringLiteral("North"));
        choose(w->cboClass(), QStringLiteral("One"));
        choose(w->cboSubject(), QLatin1String(subject));
        choose(w->cboChapter1(), QLatin1String(chapter));
    }

    QStringList listedNames(frmTopic* w)
    {
        QStringList names;
        // Column 10 holds the topic name; rows with an empty name there are skipped.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 10).isEmpty())
                names << w->grid()->TextMatrix(r, 10);
        return names;
    }

    // Returns the first row with that name, or -1 when no row has it.
    int rowOf(frmTopic* w, const QString& name)
    {
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 10) == name)
                return r;
        return -1;
    }
};

TEST_F(TopicWindow, NumbersAreStoredWholeAndTestedForDuplicatesAfterRounding)
{
    addTopic(1, 1, 4, QStringLiteral("Union"));
    frmTopic* w = open();

    struct Case
    {
        const char* what;
        const char* chapter;
        const char* number;
        const char* name;
        int result; // 0 saved, 2 refused, 1 not written
        const char* message; // section "frmTopic"; "" for the error box of the number's conversion
        int stored; // the number stored, -1 for nothing
    };
    // Numbers round half to even: 3.5 and 4.5 both become 4, which Union holds in Sets, so both
    // are refused; 2.5 becomes 2 and 5.5 becomes 6. "2.5.1" and "." fail to convert at all and
    // give result 1. In Sums, 3.5 is stored as 4, because numbers only clash within one chapter.
    const Case cases[] = {
        { "3.5 is 4, which is used", "1) Sets", "3.5", "Cut", 2, "duplicate_topicno", -1 },
        { "4.5 is 4, which is used", "1) Sets", "4.5", "Cut", 2, "duplicate_topicno", -1 },
        { "name used and number used", "1) Sets", "4", "UNION", 2, "duplicate_topic", -1 },
        { "two points", "1) Sets", "2.5.1", "Cut", 1, "", -1 },
        { "a lone point", "1) Sets", ".", "Cut", 1, "", -1 },
        { "blank number", "1) Sets", " ", "Cut", 2, "blank_topicno", -1 },
        { "2.5 is 2", "1) Sets", "2.5", "Cut", 0, "save", 2 },
        { "3.5 is 4 in another chapter", "2) Sums", "3.5", "Carry", 0, "save", 4 },
        { "5.5 is 6", "1) Sets", "5.5", "Complement", 0, "save", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        // Every case starts from a new record on the adding face.
        w->ExecuteAction(action::INT_ADD, -1);
        chooseChapter(w, "Maths", c.chapter);
        w->txtTopicNo()->setText(QLatin1String(c.number));
        w->txtTopicName()->setText(QLatin1String(c.name));
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
        // An empty message selects the conversion-error branch below.
        if (*c.message) {
            EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmTopic"), QLatin1String(c.message))), 1);
            EXPECT_EQ(dialogs->count(), 1) << "one message only";
        } else {
            // The error box of the number's conversion.
            EXPECT_EQ(boxesWith(QStringLiteral("Type mismatch")), 1);
            EXPECT_EQ(dialogs->last().style, 16);
        }
        if (c.stored >= 0) {
            EXPECT_EQ(
                value(QStringLiteral("SELECT TopicNo FROM CC_Topic WHERE TopicName = ?"), { QLatin1String(c.name) })
                    .toInt(),
                c.stored);
        }
        // After a failed save the dirty flag is cleared, so the list action meets no unsaved edit
        // and returns to the list.
        if (c.result != 0) {
            w->setIsDirty(false);
            w->ExecuteAction(action::INT_LIST, -1);
        }
    }
    // Four rows are Union plus Cut (2), Carry (4) and Complement (6). One topic numbered 4 in Sets
    // shows that none of the refused cases wrote anything.
    EXPECT_EQ(count(QStringLiteral("CC_Topic")), 4);
    EXPECT_EQ(count(QStringLiteral("CC_Topic"), QStringLiteral("ChapterID = 1 AND TopicNo = 4")), 1);
}

TEST_F(TopicWindow, ChoosingAChapterFillsTheNextNumber)
{
    addTopic(1, 1, 1, QStringLiteral("Union"));
    addTopic(2, 1, 3, QStringLiteral("Cut"));
    frmTopic* w = open();
    // Sets holds topics 1 and 3, so the next number is the highest plus one, 4, and the gap at 2
    // is not filled. Sums has no topics, so it gets 1.
    const QPair<const char*, const char*> cases[] = { { "1) Sets", "4" }, { "2) Sums", "1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        w->setIsDirty(false);
        w->ExecuteAction(action::INT_LIST, -1);
        chooseChapter(w, "Maths", c.first);
        // imgGo_Click applies the chosen chapter to the list, and INT_ADD then starts the new
        // record on that chapter.
        w->imgGo_Click();
        w->ExecuteAction(action::INT_ADD, -1);
        EXPECT_EQ(w->cboChapter1()->Text(), QLatin1String(c.first)) << "the list's chapter is preselected";
        EXPECT_EQ(w->txtTopicNo()->text(), QLatin1String(c.second));
    }
    // Another board choice empties the number.
    w->CboBoard1()->setListIndex(0);
    EXPECT_TRUE(w->txtTopicNo()->text().isEmpty());
}

TEST_F(TopicWindow, MovingATopicMovesItsQuestions)
{
    addTopic(1, 1, 1, QStringLiteral("Union"));
    addTopic(2, 1, 2, QStringLiteral("Cut"));
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, dataSyncState) VALUES "
                        "(1, 1, 1, 0), (2, 1, 1, 0), (3, 1, 2, 0), (4, 1, 0, 0)"));
    frmTopic* w = open();
    // The fields show row Row while RowSel is another row.
    const int row = rowOf(w, QStringLiteral("Union"));
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    w->grid()->setRowSel(rowOf(w, QStringLiteral("Cut")));
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->txtTopicName()->text(), QStringLiteral("Union"));
    // The topic id 1 shows that the record came from Row (Union), not from RowSel (Cut).
    EXPECT_EQ(w->CurrentTopicId, 1);
    choose(w->cboChapter1(), QStringLiteral("2) Sums"));
    EXPECT_EQ(w->txtTopicNo()->text(), QStringLiteral("1")) << "editing keeps the number";
    EXPECT_TRUE(w->IsDirty());
    dialogs->clear();
    // When the save fails, every box text is printed, joined by "|".
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(value(QStringLiteral("SELECT ChapterID FROM CC_Topic WHERE TopicID = 1")).toInt(), 2);
    // Only topic 1's two questions move to chapter 2 and are set to dataSyncState 1. Question 3
    // (topic 2) and question 4 (topic 0) stay in chapter 1 with state 0.
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("ChapterID = 2 AND TopicID = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("ChapterID = 2 AND dataSyncState = 1")), 2)
        << "the moved questions are marked for the upload";
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("ChapterID = 1")), 2) << "the others stay";
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("dataSyncState = 0")), 2);
}

TEST_F(TopicWindow, MoveIsTakenBackWhenTheQuestionsCannotMove)
{
    addTopic(1, 1, 1, QStringLiteral("Union"));
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID) VALUES (1, 1, 1)"));
    // The trigger aborts every update of CC_Question, so the questions cannot follow the topic.
    exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON CC_Question BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    clsTopic topic;
    topic.Topic_Id(1);
    topic.Chapter_Id(2);
    topic.Topic_No(1);
    topic.Topic_Name(QStringLiteral("Union"));
    // Update fails. The topic's chapter is still 1, the abort text shows once, and the transaction
    // depth is back to 0 with no transaction left open.
    EXPECT_FALSE(topic.Update(1));
    EXPECT_EQ(value(QStringLiteral("SELECT ChapterID FROM CC_Topic WHERE TopicID = 1")).toInt(), 1);
    EXPECT_EQ(boxesWith(QStringLiteral("locked")), 1);
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(TopicWindow, ListFiltersAndNormalUsers)
{
    addTopic(1, 1, 2, QStringLiteral("Union"));
    addTopic(2, 1, 1, QStringLiteral("Cut"));
    addTopic(3, 2, 3, QStringLiteral("Carry"));
    addTopic(4, 3, 1, QStringLiteral("Hue"));
    frmTopic* w = open();
    // Within Maths, Cut (1), Union (2) and Carry (3) follow topic number across both chapters.
    EXPECT_EQ(listedNames(w),
        (QStringList {
            QStringLiteral("Hue"), QStringLiteral("Cut"), QStringLiteral("Union"), QStringLiteral("Carry") }))
        << "by board, class, subject, then topic number";
    chooseChapter(w, "Maths", "1) Sets");
    w->imgGo_Click();
    EXPECT_EQ(listedNames(w), (QStringList { QStringLiteral("Cut"), QStringLiteral("Union") }));
    // "UN" finds Union regardless of case; the chapter filter stays in force alongside the search.
    w->txtSearch()->setText(QStringLiteral("UN"));
    w->imgGo_Click();
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Union") });
    // Activating again keeps the chapter and the search, and the list keeps its single row.
    w->Form_Activate();
    EXPECT_EQ(w->cboChapter1()->Text(), QStringLiteral("1) Sets")) << "activation keeps the whole filter";
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Union") });
    Forms::unload(QStringLiteral("frmTopic"));

    // A user who is not an admin, has no edit right and is allowed only subject 2 sees only Art's
    // topic. Edit and delete are each refused with one message, the window stays on the list, and
    // no topic is deleted.
    CurrentUserIsAdmin = 0;
    UserCanEdit = 0;
    AllowedSubjectIds = QStringLiteral("2");
    w = open();
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Hue") });
    w->grid()->setRow(1);
    dialogs->clear();
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(
        dialogs->last().text, QStringLiteral("Quizloom will not allow to edit topic.Please contact to administrator."));
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    dialogs->clear();
    w->ExecuteAction(action::INT_DELETE, -1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Quizloom will not allow to delete topic.Please contact to administrator."));
    EXPECT_EQ(count(QStringLiteral("CC_Topic")), 4);
}

TEST_F(TopicWindow, DeleteTakesTheQuestions)
{
    addTopic(1, 1, 1, QStringLiteral("Union"));
    addTopic(2, 1, 2, QStringLiteral("Cut"));
    exec(QStringLiteral(
        "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 0)"));
    exec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (1, 1, 'a'), (2, 2, 'a')"));
    frmTopic* w = open();
    // Deleting Union takes its question 1 and that question's answer 1. Question 2 (Cut), question
    // 3 (topic 0) and answer 2 stay.
    w->grid()->setRow(rowOf(w, QStringLiteral("Union")));
    // Scripts the answer 6 for the box the delete shows; with it the delete goes through.
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Topic")), 1);
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 1);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmTopic"), QStringLiteral("delete"))), 1);
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Cut") });
}

TEST_F(TopicWindow, Pictures)
{
    addTopic(1, 1, 1, QStringLiteral("Union"));
    addTopic(2, 1, 2, QStringLiteral("Intersection"));
    frmTopic* w = open();
    w->show();
    expectPicture(w, QStringLiteral("quizloom-topic-list.png"), { w->grid() }, w->grid(),
        { QStringLiteral("Union"), QStringLiteral("Intersection") });
    w->grid()->setRow(rowOf(w, QStringLiteral("Intersection")));
    // Opening Intersection for editing puts the entry face on screen for the second picture.
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_EQ(w->txtTopicName()->text(), QStringLiteral("Intersection"));
    expectPicture(w, QStringLiteral("quizloom-topic-entry.png"), { w->txtTopicName(), w->txtTopicNo() });
}
