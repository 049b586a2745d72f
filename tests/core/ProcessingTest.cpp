/*
 * Tests the busy window. ShowProcessingWindow marks the program busy, disables the main window,
 * loads frmProcessing with its message and a running animation, and sets an override cursor.
 * CloseProcessingWindow undoes each of these. The fixture writes its own two-frame GIF where
 * frmProcessing looks for its animation, and TearDown always closes the window and clears IsBusy
 * so no test leaks a disabled window into the next. The cases cover showing twice, an empty
 * message, closing without showing, a missing animation file and hosting inside an MDI main
 * window.
 */
#include "core/Processing.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/frmProcessing.h"
#include "platform/GifWriter.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <gtest/gtest.h>

using modMainModule::IsBusy;

namespace {

class BusyWindow : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // IsBusy is a shared global, so it is cleared before each test and is not carried over
        // from an earlier one.
        IsBusy = false;
        // A small looping animation of our own, so the test does not depend on the staged one.
        QList<QImage> frames;
        for (const QColor& c : { QColor(Qt::red), QColor(Qt::blue) }) {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(c);
            frames.append(img);
        }
        // The old file is removed first, so the assertion checks a file that this test has just
        // written.
        QFile::remove(frmProcessing::animationPath());
        ASSERT_TRUE(platform::writeGif(frmProcessing::animationPath(), frames, 10));
    }

    void TearDown() override
    {
        // This runs even when a test stops early on a failed ASSERT, so the main window and the
        // cursor are restored.
        modUtility::CloseProcessingWindow();
        IsBusy = false;
        ProgramTest::TearDown();
    }

    // Records the message boxes raised during a test; the tests check how many there were and the
    // style and text of the last one.
    ScriptedDialogs dialogs;
};

TEST_F(BusyWindow, DisablesTheMainWindowUntilClosed)
{
    modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
    EXPECT_TRUE(IsBusy);
    EXPECT_FALSE(fakeMain->isEnabled());
    frmProcessing* w = modUtility::ProcessingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProcessing")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lblMessage()->text(), QStringLiteral("Deleting"));
    ASSERT_NE(w->movie(), nullptr);
    EXPECT_EQ(w->movie()->state(), QMovie::Running);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);

    modUtility::CloseProcessingWindow();
    EXPECT_FALSE(IsBusy);
    EXPECT_TRUE(fakeMain->isEnabled());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProcessing")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(BusyWindow, ShowingAgainOnlyReplacesTheMessage)
{
    modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
    frmProcessing* first = modUtility::ProcessingWindow();
    modUtility::ShowProcessingWindow(QStringLiteral(" Deleting -> Board: CBSE"));
    EXPECT_EQ(modUtility::ProcessingWindow(), first);
    EXPECT_EQ(first->lblMessage()->text(), QStringLiteral(" Deleting -> Board: CBSE"));
    modUtility::CloseProcessingWindow();
    // Two shows and one close leave no override cursor, so a second show must not push another
    // cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one hourglass, however often it was shown";
}

TEST_F(BusyWindow, AnEmptyMessageShowsAnEmptyLabel)
{
    modUtility::ShowProcessingWindow(QString());
    ASSERT_NE(modUtility::ProcessingWindow(), nullptr);
    EXPECT_EQ(modUtility::ProcessingWindow()->lblMessage()->text(), QString());
}

TEST_F(BusyWindow, ClosingWithoutShowingOnlyEnablesTheMainWindow)
{
    // The main window is disabled beforehand to show that closing enables it even when nothing was
    // shown.
    fakeMain->setEnabled(false);
    modUtility::CloseProcessingWindow();
    EXPECT_TRUE(fakeMain->isEnabled());
    EXPECT_FALSE(IsBusy);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProcessing")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(BusyWindow, AMissingAnimationIsReportedAndTheMessageStillShows)
{
    // Without the animation file the window still opens with its message and no movie, and exactly
    // one message box of style 16 is raised whose text ends in Form_Load.
    QFile::remove(frmProcessing::animationPath());
    modUtility::ShowProcessingWindow(QStringLiteral("Generating"));
    frmProcessing* w = modUtility::ProcessingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->movie(), nullptr);
    EXPECT_EQ(w->lblMessage()->text(), QStringLiteral("Generating"));
    EXPECT_TRUE(IsBusy);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().style, 16);
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("Form_Load")));
}

TEST_F(BusyWindow, InTheMainWindowItIsTheActiveChildAndHandsActivationBack)
{
    // The main window is named mdiMain, given a QMdiArea and added to Forms; with it, the
    // processing window is hosted in a sub-window of that area.
    fakeMain.reset(); // the real kind of main window replaces the plain one
    QMainWindow main;
    main.setObjectName(QStringLiteral("mdiMain"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    Forms::add(&main);
    main.show();
    QMdiSubWindow* board = area->addSubWindow(new QWidget);
    board->show();
    area->setActiveSubWindow(board);
    ASSERT_EQ(area->activeSubWindow(), board);

    modUtility::ShowProcessingWindow(QStringLiteral("Saving"));
    frmProcessing* w = modUtility::ProcessingWindow();
    ASSERT_NE(w, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(area->activeSubWindow(), frame);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(frame->pos(), QPoint(235, 238)) << "centred in the client area of 11805 x 9195 twips";

    modUtility::CloseProcessingWindow();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(IsBusy);
    // Closing hands activation back to the sub-window that was active before the processing window
    // appeared.
    EXPECT_EQ(area->activeSubWindow(), board);
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
}

} // namespace
