// The entry face of the question window: its preview, the record arrows across list pages, the
// checks and dirty marking of its fields, and its hover looks.

#include "QuestionEntryFixture.h"

#include "controls/ctrlPageControl.h"
#include "platform/ClickableImage.h"
#include "platform/Twips.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "richcontent/ctrlEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

// Fixture for the entry face tests. Its helpers change GridPageSize, QuestionEditedFlag and the
// preview test driver, and TearDown puts all three back before the base fixture unloads the
// window.
class QuestionFace : public QuestionEntry
{
protected:
    void TearDown() override
    {
        // Drops any preview driver a test installed, so a later preview never calls a lambda whose
        // captured locals are gone.
        frmQuestionPreview::setTestDriver(nullptr);
        QuestionEditedFlag = 0;
        // openPaged picks five rows through the page size box, which writes GridPageSize; setting
        // it back to 10 keeps later tests on the default page size.
        GridPageSize = 10;
        QuestionEntry::TearDown();
    }

    // Twelve questions, newest first in the list: question 12 on row 1 of page 1.
    void addTwelve()
    {
        // The fixture stamps each question at minute id of the same hour, so a higher id is newer
        // and lists first. With five rows a page, question 12 is on row 1, question 8 on row 5,
        // and question 7 on row 1 of page 2.
        for (int id = 1; id <= 12; ++id) {
            addQuestion(id, 1, QStringLiteral("Question %1").arg(id));
            // Answer ids id*10 and id*10+1 never collide across questions: question 3 gets answer
            // 30 (yes, correct) and answer 31 (no).
            addAnswer(id * 10, id, QStringLiteral("yes"), 1);
            addAnswer(id * 10 + 1, id, QStringLiteral("no"), 0);
            // One operator row per question, which bookkeeping reads back as its sixth cell.
            exec(QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId, LastUpdateDate) VALUES ('admin', ?, "
                                "'2026-01-01 00:00:00')"),
                { id });
        }
        // Every question gets the same status, demo and approval, so any write made by a move
        // shows up as a changed cell.
        exec(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'done', IsDemo = 1, IsApproved = 1"));
    }

    // A snapshot of the stored bookkeeping, one string per question in id order. Each string joins
    // six cells with '|': id, update time, upload status, demo, approval, and the operator id and
    // time run together. Two equal snapshots prove that moving between records wrote nothing.
    QStringList bookkeeping()
    {
        QStringList rows;
        db::Statement st(conn(),
            QStringLiteral("SELECT CC_Question.QuestionID, LastUpdateDate, UploadStatus, IsDemo, IsApproved, "
                           "(SELECT OperatorId || LastUpdateDate FROM CC_Operator WHERE QuestionId = "
                           "CC_Question.QuestionID) FROM CC_Question ORDER BY QuestionID"));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i)
                cells << st.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Opens the window, picks the five-row page size and opens the first listed question for
    // editing. The face then shows question 12, and the pages hold 12..8, 7..3 and 2..1.
    frmQuestionEntry* openPaged()
    {
        frmQuestionEntry* w = open();
        // The entry is found by its item data rather than its position, so the order of the size
        // box does not matter.
        for (int i = 0; i < w->cboPageSize()->ListCount(); ++i)
            if (w->cboPageSize()->ItemData(i) == 5)
                w->cboPageSize()->setListIndex(i);
        editFirstListed(w);
        EXPECT_EQ(GridPageSize, 5);
        return w;
    }

    // An empty id box parses to 0, which is how a new question reads.
    qint64 shown(frmQuestionEntry* w) { return w->txtQuestionID()->text().toLongLong(); }

    // Types a text key by key through the box's key filter, as the user does.
    static void type(QLineEdit* box, const QString& text, const std::function<int(int)>& keyPress)
    {
        // The key filter returns 0 to refuse a key. An accepted key is appended by hand, because
        // the filter only judges the key and does not write the box.
        for (QChar c : text)
            if (keyPress(c.unicode()) != 0)
                box->setText(box->text() + c);
    }
};

// --- preview --------------------------------------------------------------------------------------------

TEST_F(QuestionFace, PreviewShowsOneFieldPerBlankAndRestoresTheTitle)
{
    // Each case gives the text the blank count box holds when preview runs and the number of blank
    // blocks the page must show. It also says whether preview comes through the editor's button
    // instead of the action.
    struct Case
    {
        const char* what;
        QString blanks;
        int blocks;
        bool button;
    };
    for (const Case& c : { Case { "three blanks, code 11", QStringLiteral("3"), 3, false },
             Case { "no count, editor button", QStringLiteral("0"), 1, true } }) {
        SCOPED_TRACE(c.what);
        // startQuestion opens a fresh window for each case, and the unload at the end of the loop
        // closes it again.
        frmQuestionEntry* w = startQuestion();
        chooseType(w, 6);
        // Three rows are made first. The blocked signal below then changes only the box's text, so
        // preview reads the count from the box while the rows stay at three.
        w->txtmtp()->setText(QStringLiteral("3"));
        w->CtrDOCTYPEHTML()->setText(QStringLiteral("<P>Fill ___</P>"));
        {
            const QSignalBlocker quiet(w->txtmtp());
            w->txtmtp()->setText(c.blanks);
        }
        QString page;
        QString title;
        // The driver runs while the preview is open, so it can read the title the preview sets;
        // after the preview returns, the test checks that the old title is back.
        frmQuestionPreview::setTestDriver([&](frmQuestionPreview& p) {
            page = p.page();
            title = ActiveFormTitle;
        });
        // Both ways into preview must give the same page.
        if (c.button)
            w->CtrDOCTYPEHTML()->imgActionOver_Click(ctrlEditor::BtnPreview);
        else
            w->ExecuteAction(action::INT_PREVIEW, -1);
        EXPECT_EQ(title, QStringLiteral("Question Preview"));
        // With "3" the page holds three blank blocks; with "0" it still holds one.
        EXPECT_EQ(page.count(QStringLiteral("Fill in the Blank")), c.blocks) << page.toStdString();
        EXPECT_EQ(page.count(QStringLiteral("Fill ___")), 1);
        EXPECT_EQ(ActiveFormTitle, QStringLiteral("Questions"));
        // Preview must release the recordset it used.
        EXPECT_FALSE(PreviewRecordset);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
    }
}

TEST_F(QuestionFace, PassageComesFromTheRequestOnly)
{
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    // The passage is set directly on the window, so the first preview must show it exactly once.
    w->m_sComprehensionQue = QStringLiteral("<P>Secret passage</P>");
    w->CtrDOCTYPEHTML()->setText(QStringLiteral("<P>About it</P>"));
    QString page;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& p) { page = p.page(); });
    w->ExecuteAction(action::INT_PREVIEW, -1);
    EXPECT_EQ(page.count(QStringLiteral("Secret passage")), 1) << page.toStdString();

    // Another window's question while the entry window holds its passage.
    PreviewRecordset = std::make_unique<db::Recordset>();
    // The in-memory recordset carries the columns the preview reads: question text, hint,
    // explanation and one answer.
    PreviewRecordset->openInMemory({ QStringLiteral("QuestionText"), QStringLiteral("Hint"),
        QStringLiteral("Explanation"), QStringLiteral("AnswerText0") });
    PreviewRecordset->addRow({ QStringLiteral("<P>Picked question</P>"), QString(), QString(), QStringLiteral("a") });
    PreviewMode = kQuestionPreview;
    // The driver set above still runs and overwrites page, so the checks below read this second
    // preview only.
    frmQuestionPreview::ShowModal();
    PreviewRecordset.reset();
    // A preview asked for with another question must not pick up the passage held by the entry
    // window.
    EXPECT_TRUE(page.contains(QStringLiteral("Picked question")));
    EXPECT_FALSE(page.contains(QStringLiteral("Secret passage"))) << page.toStdString();
}

// --- record arrows ----------------------------------------------------------------------------------------

TEST_F(QuestionFace, ArrowsStepAcrossPagesWithoutRewritingQuestions)
{
    addTwelve();
    // The snapshot is taken before the window opens, so opening and listing must also leave the
    // stored rows as they were.
    const QStringList before = bookkeeping();
    frmQuestionEntry* w = openPaged();
    ASSERT_EQ(shown(w), 12);

    // Cleared so the count below holds only the message of this click.
    dialogs->clear();
    // Index 0 is the previous arrow and 1 the next one, as the steps below show. Question 12 on
    // row 1 has nothing before it.
    w->imgRecordNavigation_Click(0);
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You are at the first record."));
    EXPECT_EQ(shown(w), 12);

    // Four steps down page 1 go 12, 11, 10, 9, 8 and end on row 5.
    for (int i = 0; i < 4; ++i)
        w->imgRecordNavigation_Click(1);
    EXPECT_EQ(w->grid()->Row(), 5);
    EXPECT_EQ(shown(w), 8);
    // The fifth step crosses to page 2, so the grid row wraps to 1 and question 7 opens with its
    // answers loaded.
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(w->grid()->Row(), 1);
    EXPECT_EQ(shown(w), 7);
    EXPECT_EQ(w->rows().at(0).txtAnswerText->text(), QStringLiteral("yes"));
    // Stepping back crosses the page boundary the other way and lands on the last row of page 1.
    w->imgRecordNavigation_Click(0);
    EXPECT_EQ(w->grid()->Row(), 5);
    EXPECT_EQ(shown(w), 8);
    EXPECT_FALSE(w->IsDirty());

    dialogs->clear();
    // Seven steps from question 8 walk 7 through 1 across pages 2 and 3 without any message.
    for (int i = 0; i < 7; ++i)
        w->imgRecordNavigation_Click(1);
    EXPECT_EQ(shown(w), 1);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    w->imgRecordNavigation_Click(1);
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You are at the last record."));
    EXPECT_EQ(bookkeeping(), before);

    // A changed question asks before the move.
    w->cboQuestionMarks()->setText(QStringLiteral("2"));
    ASSERT_TRUE(w->IsDirty());
    dialogs->clear();
    // The queued answer 7 replies No to the save question. The move goes on without saving:
    // question 2 opens and the stored rows stay the same.
    dialogs->answer(7);
    w->imgRecordNavigation_Click(0);
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->asked().first().text, msg("Common", "save_confirm"));
    EXPECT_EQ(shown(w), 2);
    EXPECT_EQ(bookkeeping(), before);
}

TEST_F(QuestionFace, ArrowsDoNothingForTheQuestionPicker)
{
    addTwelve();
    frmQuestionEntry* w = openPaged();
    // With QuestionEditedFlag at 1, the next arrow neither moves the face off question 12 nor
    // shows anything. TearDown resets the flag.
    QuestionEditedFlag = 1;
    dialogs->clear();
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(shown(w), 12);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(QuestionFace, ASearchByNumberThatFindsNothingLeavesTheFaceAsItWas)
{
    addTwelve();
    frmQuestionEntry* w = open();
    // isVisibleTo judges visibility relative to the window, which works even though the window is
    // never shown on screen.
    auto arrowsShown = [w] { return w->recordArrow(0)->isVisibleTo(w) && w->recordArrow(1)->isVisibleTo(w); };
    // The page bar's third picture, which the comments below call Delete.
    auto deleteShown = [w] { return w->pageBar()->normalPicture(2)->isVisibleTo(w); };
    auto search = [&](const char* number) {
        w->txtQueID()->setText(QLatin1String(number));
        dialogs->clear();
        w->cmdSearch_Click();
        // Lets posted work from the search run before the face is checked.
        QCoreApplication::processEvents();
    };

    // A new question: nothing found keeps the face of a new question, and the arrows stay away.
    editFirstListed(w);
    // A new question has no place in the list, so its arrows are hidden from the start.
    w->ExecuteAction(action::INT_ADD, -1);
    ASSERT_EQ(w->mode(), action::MODE_ADD);
    ASSERT_FALSE(arrowsShown());
    search("999");
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("No record found with given Question Number.") });
    EXPECT_EQ(w->mode(), action::MODE_ADD);
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(deleteShown());
    dialogs->clear();
    // Called directly, the hidden next arrow does nothing: no message, no id, and the face is
    // still adding.
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(w->txtQuestionID()->text().isEmpty());
    EXPECT_EQ(w->mode(), action::MODE_ADD);

    // A stored question: it stays open with its arrows and Delete.
    search("5");
    ASSERT_EQ(shown(w), 5);
    ASSERT_TRUE(arrowsShown());
    // The failing search reports once and leaves question 5 open in edit mode.
    search("999");
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(shown(w), 5);
    EXPECT_EQ(w->mode(), action::MODE_EDIT);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(deleteShown());

    // A question opened by number while the list holds none: the arrows have nowhere to go.
    exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (2, 'South')"));
    w->ExecuteAction(action::INT_LIST, -1);
    // Board 2 is picked by its item data, not by its position in the box.
    for (int i = 0; i < w->cboBoard()->ListCount(); ++i)
        if (w->cboBoard()->ItemData(i) == 2)
            w->cboBoard()->setListIndex(i);
    w->ExecuteAction(action::INT_LIST, -1);
    ASSERT_TRUE(listedIds(w).isEmpty());
    // From an empty list, Add and a search by number open question 7 with no list row behind it.
    w->ExecuteAction(action::INT_ADD, -1);
    search("7");
    ASSERT_EQ(shown(w), 7);
    // Both arrows must stay put and must not report a first or last record.
    for (int index : { 0, 1 }) {
        dialogs->clear();
        w->imgRecordNavigation_Click(index);
        EXPECT_EQ(shown(w), 7);
        EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(QuestionFace, UnapprovingAfterAMoveStillAsks)
{
    addTwelve();
    // Question 11 is put in a custom test, and that is what makes unapproving it ask.
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, 11)"));
    UserCanApprove = 1;
    frmQuestionEntry* w = openPaged();
    // One step from question 12 reaches question 11. The approval check must therefore work for a
    // question reached by the arrow, not only for the one opened first.
    w->imgRecordNavigation_Click(1);
    ASSERT_EQ(shown(w), 11);
    w->chkApprovedQuestion()->setChecked(false);
    dialogs->clear();
    // Answer 7 replies No. The save then returns nonzero and the stored approval stays 1.
    dialogs->answer(7);
    EXPECT_NE(w->ExecuteAction(action::INT_SAVE_DIRTY, -1), 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Questions Approve"));
    EXPECT_EQ(value(QStringLiteral("SELECT IsApproved FROM CC_Question WHERE QuestionID = 11")).toInt(), 1);
    UserCanApprove = 0;
}

// --- fields -------------------------------------------------------------------------------------------------

TEST_F(QuestionFace, MarksDurationAndReferenceRefuseWhatDoesNotFit)
{
    frmQuestionEntry* w = startQuestion();
    QLineEdit* marks = w->cboQuestionMarks();
    // Wraps the window's key filter for the type helper.
    auto marksKey = [w](int k) { return w->cboQuestionMarks_KeyPress(k); };

    marks->clear();
    dialogs->clear();
    // Two digits, a point and two decimals pass with no message.
    type(marks, QStringLiteral("12.55"), marksKey);
    EXPECT_EQ(marks->text(), QStringLiteral("12.55"));
    EXPECT_EQ(dialogs->count(), 0);

    marks->clear();
    // Four digits are refused with one message, and the box ends empty.
    type(marks, QStringLiteral("1234"), marksKey);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Enter two digit marks Only"));
    EXPECT_TRUE(marks->text().isEmpty());

    dialogs->clear();
    marks->setText(QStringLiteral("25"));
    // The 20-mark limit is checked on leaving the box: 25 is set directly and cleared when focus
    // goes.
    w->cboQuestionMarks_LostFocus();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please Enter Marks upto 20."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    EXPECT_TRUE(marks->text().isEmpty());

    dialogs->clear();
    // Duration is checked as its text changes. 60.4 passes; 61 is refused with the max_duration
    // message and cleared.
    w->txtDuration()->setText(QStringLiteral("60.4"));
    EXPECT_EQ(dialogs->count(), 0);
    w->txtDuration()->setText(QStringLiteral("61"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, msg("frmQuestionEntry", "max_duration"));
    EXPECT_TRUE(w->txtDuration()->text().isEmpty());

    dialogs->clear();
    // The year filter returns nonzero for an accepted key and 0 for a refused one, with one
    // message for the refusal.
    EXPECT_NE(w->txtQuestion_Year_KeyPress('7'), 0);
    EXPECT_EQ(w->txtQuestion_Year_KeyPress('#'), 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral(
            "Question year can contain Numeric (0 - 9), Alphabetic (Aa - Zz) and Comma (,) characters only."));
}

TEST_F(QuestionFace, TopicCorrectOptionAndApprovalAloneMarkTheQuestionChanged)
{
    // A second topic under chapter 1 gives the topic box another entry to switch to.
    exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (2, 1, 2, 'Meet')"));
    // Question 1 is type 1 on topic 1; answer a is correct and answer b is not.
    addQuestion(1, 1, QStringLiteral("Changed?"), QString(), 1, 1);
    addAnswer(1, 1, QStringLiteral("a"), 1);
    addAnswer(2, 1, QStringLiteral("b"), 0);
    UserCanApprove = 1;
    // Each change moves one control away from its stored value. The topic box swaps between index
    // 0 and 1, the second answer becomes the correct option, and approval is toggled.
    const QList<std::pair<const char*, std::function<void(frmQuestionEntry*)>>> changes = {
        { "topic", [](frmQuestionEntry* w) { w->cboTopic()->setListIndex(w->cboTopic()->ListIndex() == 0 ? 1 : 0); } },
        { "correct option", [](frmQuestionEntry* w) { w->rows().at(1).optAnswerSingle->setChecked(true); } },
        { "approval",
            [](frmQuestionEntry* w) { w->chkApprovedQuestion()->setChecked(!w->chkApprovedQuestion()->isChecked()); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A fresh window for each change, so each one starts from the stored question and not from
        // an earlier change.
        frmQuestionEntry* w = open();
        editFirstListed(w);
        ASSERT_FALSE(w->IsDirty());
        change(w);
        EXPECT_TRUE(w->IsDirty());
        dialogs->clear();
        dialogs->answer(7);
        // Esc with answer 7 (No) must ask the save question first, which proves that the change
        // alone marked the question.
        w->Form_KeyPress(27);
        ASSERT_GE(dialogs->count(), 1);
        EXPECT_EQ(dialogs->asked().first().text, msg("Common", "save_confirm"));
        // Lets the window's close finish and its deferred deletion run before the next case opens
        // another window.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
    }
    UserCanApprove = 0;
}

// --- hover looks ---------------------------------------------------------------------------------------------

TEST_F(QuestionFace, HoverLightsTheRowAndTheCaptionUnderThePointerUntilItMovesOn)
{
    frmQuestionEntry* w = startQuestion();
    ASSERT_EQ(w->rowCount(), 4);
    // Real mouse moves need a shown and exposed window, so that the controls have screen positions
    // to map.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The pointer moves as the window system moves it: to the control under it, and from there on up
    // to the controls behind it that want the move, unless one takes it.
    QPoint step(2, 2);
    // Each move alternates its local position between (2,2) and (4,3), so two moves in a row over
    // the same control never carry the same position.
    auto moveOver = [&step](QWidget* target) {
        step = step.x() == 2 ? QPoint(4, 3) : QPoint(2, 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(step), target->mapToGlobal(QPointF(step)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // Marked spontaneous so the application handles the move as one that came from the window
        // system.
        QSpontaneKeyEvent::setSpontaneous(&move);
        QApplication::instance()->notify(target, &move);
    };
    // Names of each row's answer label background colour, for whole-list comparisons.
    auto backs = [w] {
        QStringList colours;
        for (const AnswerRow& r : w->rows())
            colours << r.msfLblAnswerText->palette().color(QPalette::Window).name();
        return colours;
    };
    // The lit and resting colours are taken as names, so the lists compare as strings.
    const QString lit = platform::vbColor(13697023).name();
    const QString rest = QColor(Qt::white).name();
    EXPECT_EQ(backs(), QStringList(4, rest));

    moveOver(w->rows().at(1).cmdEdit);
    moveOver(w->rows().at(1).cmdEdit); // moving on within the button keeps its row lit
    EXPECT_EQ(backs(), (QStringList { rest, lit, rest, rest }));
    // m_intHoverRow holds the index of the lit row, and -1 once nothing is lit.
    EXPECT_EQ(w->m_intHoverRow, 1);
    // Moving to another row's button moves the light: row 1 returns to rest as row 3 lights.
    moveOver(w->rows().at(3).cmdEdit);
    EXPECT_EQ(backs(), (QStringList { rest, rest, rest, lit }));
    moveOver(w); // the window's own surface
    EXPECT_EQ(backs(), QStringList(4, rest));
    EXPECT_EQ(w->m_intHoverRow, -1);
    // Lights row 0; an empty name passed to MakeRolloverEffect then puts every row back to rest.
    moveOver(w->rows().at(0).cmdEdit);
    w->MakeRolloverEffect(QString());
    EXPECT_EQ(backs(), QStringList(4, rest));

    // The answer editor's Save and Cancel.
    w->cmdEdit_Click(0);
    // Compares pixel content, so two pictures with the same look count as equal.
    auto face = [](const QLabel* l) { return l->pixmap().toImage(); };
    auto caption = [w](int i) { return w->lblSave(i)->palette().color(QPalette::WindowText); };
    // The resting and hover pictures must differ, or the checks below could not tell them apart.
    ASSERT_FALSE(face(w->imgOn()) == face(w->imgHover()));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(face(w->imgDone(i)), face(w->imgOn()));
        EXPECT_EQ(caption(i), QColor(Qt::white));
    }
    // Hovering caption 1 changes only its own picture and caption; caption 0 stays at rest.
    moveOver(w->lblSave(1));
    moveOver(w->lblSave(1));
    EXPECT_EQ(face(w->imgDone(1)), face(w->imgHover()));
    EXPECT_EQ(caption(1), QColor(Qt::black));
    EXPECT_EQ(face(w->imgDone(0)), face(w->imgOn()));
    EXPECT_EQ(caption(0), QColor(Qt::white));
    // Moving onto the panel itself puts both captions back to rest.
    moveOver(w->fraSaveCancel());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(face(w->imgDone(i)), face(w->imgOn()));
        EXPECT_EQ(caption(i), QColor(Qt::white));
    }
    // Leaving a caption straight out of the panel puts it back to rest too.
    moveOver(w->lblSave(0));
    ASSERT_EQ(caption(0), QColor(Qt::black));
    // A bare Leave event on the caption, with no move onto the panel, must also restore it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->lblSave(0), &leave);
    EXPECT_EQ(face(w->imgDone(0)), face(w->imgOn()));
    EXPECT_EQ(caption(0), QColor(Qt::white));
}
