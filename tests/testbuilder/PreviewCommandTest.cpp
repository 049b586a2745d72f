// The builder's Preview: the test on the entry face as a paper in the shared preview window.

#include "BuilderTestSupport.h"

#include "core/Scrambler.h"
#include "papers/PreviewBuilder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "testbuilder/frmQuizloom.h"

#include <QTextBrowser>

using namespace modMainModule;

namespace {

class PreviewCommand : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // Stored test 1 (Physics) picked questions 11 and 12.
        for (const qint64 id : { 11, 12 }) {
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, QuestionText) "
                                "VALUES (?, 1, 1, 5, ?)"),
                { id, EncryptText(QStringLiteral("Question %1").arg(id), 1) });
            exec(
                QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect) VALUES (?, ?, 1), (?, ?, 0)"),
                { id, EncryptText(QStringLiteral("Yes"), 1), id, EncryptText(QStringLiteral("No"), 1) });
        }
    }
    void TearDown() override
    {
        // Clear the driver and the shared preview globals so that no test inherits a window hook,
        // recordset or mode left by another, since later tests assert on both globals.
        frmQuestionPreview::setTestDriver(nullptr);
        PreviewRecordset.reset();
        PreviewMode.clear();
        BuilderTest::TearDown();
    }

    frmQuizloom* openTest(qint64 testId)
    {
        auto* w = new frmQuizloom;
        w->Form_Activate();
        w->CurrentTestID = testId;
        // Clear the dialog log after activation so each test's dialog count covers only what the
        // Preview command raises.
        dialogs->clear();
        return w;
    }
};

TEST_F(PreviewCommand, ShowsTheTestInThePreviewWindow)
{
    // Build the expected page on its own with the same builder, so the window's page can be
    // compared to it exactly; the QID check makes sure question 12 is in it.
    const QString fragment = papers::BuildPreviewHtml(1);
    ASSERT_TRUE(fragment.contains(QStringLiteral("(QID:12)")));
    frmQuizloom* w = openTest(1);
    int shown = 0;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& preview) {
        ++shown;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Preview"));
        EXPECT_EQ(preview.page(), fragment);
        EXPECT_TRUE(PreviewMode.isEmpty());
        // While the window is up, the shared recordset is held and has one record; it is released
        // again once the command returns.
        ASSERT_TRUE(PreviewRecordset);
        EXPECT_EQ(PreviewRecordset->recordCount(), 1);
        // The page's script is not shown; what it did is: no selection and no context menu.
        const QString text = preview.wbSummary()->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Question 11")));
        EXPECT_TRUE(text.contains(QStringLiteral("(QID:12)")));
        EXPECT_FALSE(text.contains(QStringLiteral("return false")));
        EXPECT_FALSE(preview.wbSummary()->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_FALSE(preview.wbSummary()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        EXPECT_EQ(preview.wbSummary()->contextMenuPolicy(), Qt::NoContextMenu);
    });
    // The driver runs in place of showing the window, so every check above happens while the
    // command is still inside the call.
    w->lblPreview_Click();
    EXPECT_EQ(shown, 1);
    // After the window closes the command releases the recordset, leaving it empty for the next
    // preview.
    EXPECT_FALSE(PreviewRecordset);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PreviewCommand, AnEmptyTestOpensABlankWindow)
{
    // Test 99 has no stored questions, so the builder gives an empty page, yet the window still
    // opens exactly once with no error dialog.
    frmQuizloom* w = openTest(99);
    int shown = 0;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& preview) {
        ++shown;
        EXPECT_EQ(preview.page(), QString());
        // A page without the script leaves the browser as it is.
        EXPECT_TRUE(preview.wbSummary()->textInteractionFlags() & Qt::TextSelectableByMouse);
    });
    w->lblPreview_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PreviewCommand, AFailureBeforeTheQuestionsOpensNoWindow)
{
    // Dropping the question link table makes the lookup fail before any page is built, so no
    // window opens and a single error dialog names the procedure and the missing table.
    exec(QStringLiteral("DROP TABLE T_CustomTestQues"));
    frmQuizloom* w = openTest(1);
    int shown = 0;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview&) { ++shown; });
    w->lblPreview_Click();
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_EQ(dialogs->last().location, QStringLiteral("frmQuizloom - CustomTestPreview"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("T_CustomTestQues"))) << qPrintable(dialogs->last().text);
    EXPECT_FALSE(PreviewRecordset);
    EXPECT_TRUE(PreviewMode.isEmpty());
}

} // namespace
