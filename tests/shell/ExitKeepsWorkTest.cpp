// Every way the main window ends (its close picture, the system's close, the menu's Exit, signing
// out) asks each window with unsaved changes its save question first: Yes saves, No drops the
// changes, Cancel keeps the program and the window as they are; a save the checks refuse keeps
// them too, with the reason shown.

#include "QuestionEntrySteps.h"
#include "ShellFixture.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "platform/ComboList.h"
#include "questions/frmQuestionEntry.h"
#include "richcontent/ctrlEditor.h"
#include "shell/ShellServices.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <ostream>

using namespace modMainModule;

namespace {

// The four ways the tests end the main window. end() maps each one to the handler it drives.
enum class Way { ClosePicture, SystemClose, MenuExit, SignOut };

// Gives the text for SCOPED_TRACE and, through PrintTo, the parameter names. The last return
// covers values outside the enum.
const char* nameOf(Way way)
{
    switch (way) {
    case Way::ClosePicture:
        return "close picture";
    case Way::SystemClose:
        return "system close";
    case Way::MenuExit:
        return "menu Exit";
    case Way::SignOut:
        return "sign-out";
    }
    return "";
}

class ExitKeepsWork : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // One board, class, subject and chapter chain, linked by id 1, so a new question has a
        // chapter to be filed under.
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets')" })
            exec(QLatin1String(sql));
        m = loadMainSignedIn();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests never use a null
        // m.
        ASSERT_NE(m, nullptr);
    }

    // A new single-correct question typed in the Questions window, not saved; `complete` leaves
    // out the correct answer when false, so the save's checks refuse it.
    frmQuestionEntry* typeQuestion(bool complete = true)
    {
        auto* w = qobject_cast<frmQuestionEntry*>(m->ShowChildForm(QStringLiteral("frmQuestionEntry")));
        // EXPECT and return null, since ASSERT cannot be used in a function that returns a value.
        // Callers ASSERT on the result.
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        beginNewQuestion(w);
        TwoColumnCombo* types = w->cboAnswerType();
        // Picks the list entry whose item data is 1. If several had it, the last one would win.
        for (int i = 0; i < types->ListCount(); ++i)
            if (types->ItemData(i) == 1)
                types->setListIndex(i);
        // The timer handler is called directly, so the answer rows match the chosen type before
        // they are filled.
        w->timer2ResetOptions_Timer();
        w->CtrDOCTYPEHTML()->setText(QStringLiteral("<HTML><BODY><P>Which is even?</P></BODY></HTML>"));
        // The answers become "1", "2" and so on. Row 1, with text "2", is the correct answer to
        // "Which is even?".
        for (int i = 0; i < w->rowCount(); ++i)
            w->rows().at(i).txtAnswerText->setText(QString::number(i + 1));
        if (complete)
            w->rows().at(1).optAnswerSingle->setChecked(true);
        // Without unsaved changes no save question would be asked. The clear makes the save
        // question the first recorded message.
        EXPECT_TRUE(w->IsDirty());
        dialogs->clear();
        return w;
    }

    void end(Way way)
    {
        switch (way) {
        case Way::ClosePicture:
            m->imgClose_Click();
            break;
        case Way::SystemClose:
            m->close();
            break;
        case Way::MenuExit:
            // The last menu entry, at MenuMax, is Exit.
            m->ctlVeritcalMenu1()->picMenu_over_Click(m->ctlVeritcalMenu1()->MenuMax());
            break;
        case Way::SignOut:
            m->lblLoginLogout_Click();
            break;
        }
        // Pending events and posted deletions are delivered, so windows closed during the exit are
        // gone before the checks.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program ended, or for a sign-out, nobody is signed in any more.
    bool ended(Way way) const { return way == Way::SignOut ? !UserRights::isSignedIn() : shell::programEndRequested(); }

    qint64 questions() { return scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toLongLong(); }

    mdiMain* m = nullptr;
};

struct AnswerCase
{
    const char* what;
    // The button code queued for the save question: 6 Yes, 7 No, 2 Cancel.
    int answer; // to the save question
    // Whether one row is in CC_Question afterwards.
    bool saved;
    // Whether ended(way) holds afterwards.
    bool ends;
};

class ExitAnswers : public ExitKeepsWork, public ::testing::WithParamInterface<Way>
{
};

void PrintTo(Way way, std::ostream* os)
{
    *os << nameOf(way);
}

} // namespace

TEST_P(ExitAnswers, TheSaveQuestionComesFirstAndItsAnswerHolds)
{
    const Way way = GetParam();
    const AnswerCase cases[] = {
        { "Yes saves", 6, true, true },
        { "No drops the changes", 7, false, true },
        { "Cancel keeps everything", 2, false, false },
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers are removed before questions, so each case starts with empty tables and no
        // pending end request.
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        shell::resetProgramEndRequest();
        // An earlier case that ended may have closed the connection or signed the user out, so
        // both are restored here.
        if (!DBConnection || !DBConnection->isOpen())
            ConnectMDBDataBase(); // an exit released it
        if (!UserRights::isSignedIn()) {
            UserRights::Row row;
            row.userId = QStringLiteral("anita");
            row.userName = QStringLiteral("Anita Rao");
            row.role = 1;
            UserRights::signIn(row, QStringLiteral("1"));
        }
        frmQuestionEntry* w = typeQuestion();
        ASSERT_NE(w, nullptr);
        // Queued answers are used in order: the save answer, then for Yes the save notice, then
        // the exit question, except for sign-out.
        dialogs->answer(c.answer);
        if (c.answer == 6)
            dialogs->answer(0); // the notice of the save
        if (c.ends && way != Way::SignOut)
            dialogs->answer(6); // the exit question
        if (c.ends && way == Way::MenuExit)
            dialogs->answer(6); // Exit's outer run asks again; a program that has ended never shows it
        end(way);

        ASSERT_GE(dialogs->count(), 1);
        EXPECT_EQ(
            dialogs->asked().first().text, GetMessageText(QStringLiteral("Common"), QStringLiteral("save_confirm")));
        EXPECT_EQ(dialogs->asked().first().buttonType, QStringLiteral("YES_NO_CANCEL"));
        EXPECT_EQ(questions(), c.saved ? 1 : 0);
        EXPECT_EQ(ended(way), c.ends);
        const int exitAsked
            = int(dialogs->texts().count(GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm"))));
        // For example, Yes by menu Exit expects two exit questions, No by the close picture
        // expects one, and Cancel or any sign-out expects none.
        const int exitExpected = !c.ends || way == Way::SignOut ? 0 : way == Way::MenuExit ? 2 : 1;
        EXPECT_EQ(exitAsked, exitExpected) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        if (!c.ends) {
            // Cancel: the question is still open with what was typed, and asks again next time.
            ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
            EXPECT_EQ(Forms::find(QStringLiteral("frmQuestionEntry")), w);
            EXPECT_TRUE(w->IsDirty());
            EXPECT_EQ(w->mode(), action::MODE_ADD);
            EXPECT_EQ(w->rows().at(0).txtAnswerText->text(), QStringLiteral("1"));
            // Only the save question was shown, and no exit question.
            EXPECT_EQ(dialogs->count(), 1);
        } else {
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
        }
        // Whatever is still loaded is unloaded, so the next case opens a fresh window.
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitAnswers, ::testing::Values(Way::ClosePicture, Way::SystemClose, Way::MenuExit, Way::SignOut));

// With the correct answer left out, a Yes is refused by the save's checks. For the close picture
// and for sign-out, the reason is shown, no exit question follows, and the window keeps its
// changes.
TEST_F(ExitKeepsWork, ASaveTheChecksRefuseKeepsTheProgramWithTheReason)
{
    for (Way way : { Way::ClosePicture, Way::SignOut }) {
        SCOPED_TRACE(nameOf(way));
        frmQuestionEntry* w = typeQuestion(false);
        ASSERT_NE(w, nullptr);
        // Only the Yes to the save question is queued. An exit question would find no answer.
        dialogs->answer(6);
        end(way);
        EXPECT_TRUE(
            dialogs->saw(GetMessageText(QStringLiteral("frmQuestionEntry"), QStringLiteral("blank_CorrectAnswer"))))
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dialogs->saw(GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm"))));
        EXPECT_FALSE(ended(way));
        EXPECT_EQ(questions(), 0);
        ASSERT_EQ(Forms::find(QStringLiteral("frmQuestionEntry")), w);
        EXPECT_TRUE(w->IsDirty());
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A Questions window with no changes brings no save question, so the only message is the exit
// question.
TEST_F(ExitKeepsWork, WindowsWithoutChangesAreNotAsked)
{
    m->ShowChildForm(QStringLiteral("frmQuestionEntry"));
    dialogs->clear();
    dialogs->answer(6);
    m->imgClose_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm")));
    EXPECT_TRUE(shell::programEndRequested());
}
