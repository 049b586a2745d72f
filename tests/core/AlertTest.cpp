/*
 * Checks the program's alert box and the dialog helpers around it. It covers how a numeric style
 * picks buttons and a picture, where the buttons go, and how Enter, hovering and the button
 * pictures set the global AlertResult. It also checks how the caption and long texts are laid out,
 * and how the plain and folder dialogs are prepared. ScriptedDialogs answers each box with queued
 * values and records the caption, text, style and pointer of every box asked for. The last group
 * drives Unload_Confirmation through a small IChildForm that logs the action modes it is asked
 * for, so the save, discard and close branches can be told apart. AlertResult, ActiveFormTitle and
 * HoveredButtonName are globals that persist between boxes, so tests seed or clear them before
 * acting.
 */
#include "core/Alert.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/ChildForm.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/Texts.h"
#include "core/frmAlert.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// One row of the style table: a style number and the button set and picture name that
// frmAlert::styleToTypes should derive from it.
struct StyleCase
{
    int style;
    const char* buttons;
    const char* image;
};

class AlertStyle : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(AlertStyle, ChoosesButtonsAndPicture)
{
    QString buttons, image;
    frmAlert::styleToTypes(GetParam().style, buttons, image);
    EXPECT_EQ(buttons, QLatin1String(GetParam().buttons));
    EXPECT_EQ(image, QLatin1String(GetParam().image));
}

// Styles 2, 5, 7 and 20 are not matched and fall back to a lone OK button with the INFORMATION
// picture; for 20, that means neither the CRITICAL picture 16 gives nor the YES_NO buttons 4
// gives.
INSTANTIATE_TEST_SUITE_P(AllStyles, AlertStyle,
    ::testing::Values(StyleCase { 0, "OK", "INFORMATION" }, StyleCase { 1, "OK_CANCEL", "INFORMATION" },
        StyleCase { 4, "YES_NO", "EXCLAMATION" }, StyleCase { 16, "OK", "CRITICAL" },
        StyleCase { 17, "OK_CANCEL", "CRITICAL" }, StyleCase { 36, "YES_NO", "EXCLAMATION" },
        StyleCase { 48, "OK", "EXCLAMATION" }, StyleCase { 49, "OK_CANCEL", "EXCLAMATION" },
        StyleCase { 52, "YES_NO", "EXCLAMATION" }, StyleCase { 64, "OK", "INFORMATION" },
        StyleCase { 68, "YES_NO", "INFORMATION" }, StyleCase { 3, "YES_NO_CANCEL", "EXCLAMATION" },
        StyleCase { 35, "YES_NO_CANCEL", "EXCLAMATION" }, StyleCase { 51, "YES_NO_CANCEL", "EXCLAMATION" },
        StyleCase { 2, "OK", "INFORMATION" }, StyleCase { 5, "OK", "INFORMATION" },
        StyleCase { 7, "OK", "INFORMATION" }, StyleCase { 20, "OK", "INFORMATION" }));

class AlertBox : public ProgramTest
{
protected:
    // Sets the four public fields the box reads and calls Form_Load, which builds and places the
    // child widgets; lookups by widget name only work after this call.
    std::unique_ptr<frmAlert> load(const QString& buttons, const QString& image = QStringLiteral("EXCLAMATION"))
    {
        auto box = std::make_unique<frmAlert>();
        box->FormCaption = QStringLiteral("Caption");
        box->Message = QStringLiteral("Message text");
        box->ButtonType = buttons;
        box->ImageType = image;
        box->Form_Load();
        return box;
    }
    // Sends the key to the box synchronously, so AlertResult is set when this returns and no
    // window has to be shown or focused.
    static void enter(frmAlert& box)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &key);
    }
    // A child that does not exist counts as not shown, so a button the type leaves out need not be
    // created at all.
    static bool shown(frmAlert& box, const char* name)
    {
        auto* w = box.findChild<QWidget*>(QLatin1String(name));
        return w && !w->isHidden();
    }
};

TEST_F(AlertBox, YesNoPlacesButtonsAndEnterAnswersByHover)
{
    auto box = load(QStringLiteral("YES_NO"));
    EXPECT_TRUE(shown(*box, "imgYes_0"));
    EXPECT_TRUE(shown(*box, "imgNo_0"));
    EXPECT_FALSE(shown(*box, "imgOK_0"));
    // Positions are twips divided by 15 in integer arithmetic, so 3370 twips become 224 pixels.
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgYes_0"))->x(), 3370 / 15);
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgNo_0"))->x(), 4570 / 15);
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgYes_0"))->y(), 2400 / 15);
    // The EXCLAMATION image type maps to this picture name, kept on the icon label as a property.
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgIcon"))->property("picture").toString(),
        QStringLiteral("explanation.jpg"));
    // With nothing hovered, Enter answers Yes (6).
    enter(*box);
    EXPECT_EQ(AlertResult, 6);

    box = load(QStringLiteral("YES_NO"));
    // Hovering No swaps its normal picture (_0) for the hover one (_1) and stores the name in the
    // global HoveredButtonName, which Enter then answers from.
    box->hoverButton(QStringLiteral("NO"));
    EXPECT_EQ(HoveredButtonName, QStringLiteral("NO"));
    EXPECT_TRUE(shown(*box, "imgNo_1"));
    EXPECT_FALSE(shown(*box, "imgNo_0"));
    enter(*box);
    EXPECT_EQ(AlertResult, 7);
}

TEST_F(AlertBox, OkCancelWithPointerOnCancelAnswersNo)
{
    auto box = load(QStringLiteral("OK_CANCEL"), QStringLiteral("INFORMATION"));
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgOK_0"))->x(), 3120 / 15);
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("imgCancel_0"))->x(), 4320 / 15);
    box->hoverButton(QStringLiteral("CANCEL"));
    enter(*box);
    // Cancel under the pointer answers 7, the same value No gives in a Yes / No box.
    EXPECT_EQ(AlertResult, 7);

    box = load(QStringLiteral("OK_CANCEL"));
    // With nothing hovered, Enter on an OK / Cancel box answers OK, which is 0.
    enter(*box);
    EXPECT_EQ(AlertResult, 0);
}

TEST_F(AlertBox, OnlyEnterActsAndCloseAnswersNo)
{
    auto box = load(QStringLiteral("YES_NO"));
    // Clicking the Yes picture answers at once, without Enter.
    box->pressYes();
    EXPECT_EQ(AlertResult, 6);

    box = load(QStringLiteral("YES_NO"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box.get(), &escape);
    // AlertResult is global, so the 6 left by the previous box is what shows that Escape changed
    // nothing.
    EXPECT_EQ(AlertResult, 6) << "Escape must do nothing";
    box->pressClose();
    // The close picture answers No in a Yes / No box.
    EXPECT_EQ(AlertResult, 7);
}

TEST_F(AlertBox, YesNoCancelGivesCancelAnAnswerOfItsOwn)
{
    // Each way of answering the three-button box, and what it answers: Cancel and the close picture
    // leave the question open (2), where a Yes / No box takes them as No.
    const struct
    {
        const char* what;
        std::function<void(frmAlert&)> act;
        int expected;
    } cases[] = {
        { "Yes", [](frmAlert& b) { b.pressYes(); }, 6 },
        { "No", [](frmAlert& b) { b.pressNo(); }, 7 },
        { "Cancel", [](frmAlert& b) { b.pressCancel(); }, 2 },
        { "close picture", [](frmAlert& b) { b.pressClose(); }, 2 },
        { "Enter", [](frmAlert& b) { enter(b); }, 6 },
        { "Enter over No",
            [](frmAlert& b) {
                b.hoverButton(QStringLiteral("NO"));
                enter(b);
            },
            7 },
        { "Enter over Cancel",
            [](frmAlert& b) {
                b.hoverButton(QStringLiteral("CANCEL"));
                enter(b);
            },
            2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = load(QStringLiteral("YES_NO_CANCEL"));
        for (const char* name : { "imgYes_0", "imgNo_0", "imgCancel_0" })
            EXPECT_TRUE(shown(*box, name)) << name;
        EXPECT_FALSE(shown(*box, "imgOK_0"));
        // Seeding -1 keeps the answer of the previous case from passing for this one.
        AlertResult = -1;
        c.act(*box);
        EXPECT_EQ(AlertResult, c.expected);
    }
    auto yesNo = load(QStringLiteral("YES_NO"));
    yesNo->pressClose();
    EXPECT_EQ(AlertResult, 7);
}

TEST_F(AlertBox, ButtonPlacesByType)
{
    // Each row gives the x position in twips of the OK, Cancel, Yes and No buttons, with -1 for a
    // button the type does not place; an unknown type such as ODD gets a single OK at 4570, not
    // the 4320 that OK itself gets.
    const struct
    {
        const char* type;
        int ok, cancel, yes, no;
    } cases[] = { { "OK", 4320, -1, -1, -1 }, { "OK_CANCEL", 3120, 4320, -1, -1 }, { "YES", -1, -1, 4570, -1 },
        { "YES_NO", -1, -1, 3370, 4570 }, { "YES_NO_CANCEL", -1, 4570, 2170, 3370 }, { "ODD", 4570, -1, -1, -1 } };
    for (const auto& c : cases) {
        // placementFor is static, so placement is checked without building a box.
        const auto p = frmAlert::placementFor(QLatin1String(c.type));
        EXPECT_EQ(p.ok, c.ok) << c.type;
        EXPECT_EQ(p.cancel, c.cancel) << c.type;
        EXPECT_EQ(p.yes, c.yes) << c.type;
        EXPECT_EQ(p.no, c.no) << c.type;
    }
}

TEST_F(AlertBox, CaptionFallsBackToTitleAndActiveWindow)
{
    AppTitle = QStringLiteral("Quizloom");
    ActiveFormTitle.clear();
    // With no caption given and no active window title, the caption is the application title
    // alone.
    EXPECT_EQ(frmAlert::captionFor(QString()), QStringLiteral("Quizloom"));
    ActiveFormTitle = QStringLiteral("Board");
    // An active window's title is appended after " : ", and an explicit caption overrides both.
    EXPECT_EQ(frmAlert::captionFor(QString()), QStringLiteral("Quizloom : Board"));
    EXPECT_EQ(frmAlert::captionFor(QStringLiteral("Mine")), QStringLiteral("Mine"));
    // ActiveFormTitle is global; clearing it keeps the box loaded below, and later tests, from
    // picking it up.
    ActiveFormTitle.clear();

    auto box = load(QStringLiteral("OK"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Caption"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("txtprompt"))->text(), QStringLiteral("Message text"));
}

// A box shows its whole text: a few lines as it is made, a longer text in a taller box with the
// buttons below it, a text longer than the screen in a box as tall as the screen, scrolling.
TEST_F(AlertBox, ShowsItsWholeText)
{
    // A path with a 60-character run and no spaces, so it cannot be wrapped at a word break.
    const QString longPath = QStringLiteral("/home/teacher/quizloom/db/uploadimages/") + QString(60, QLatin1Char('p'))
        + QStringLiteral(".png");
    QString manyLines;
    // 200 lines make a text taller than the screen, which forces the scrolled layout.
    for (int i = 1; i <= 200; ++i)
        manyLines += QStringLiteral("Line %1 of a very long message\r\n").arg(i);
    const struct
    {
        const char* name;
        QString text;
        bool grows;
        bool scrolls;
    } cases[] = {
        { "a line", QStringLiteral("Message text"), false, false },
        { "the held-back message",
            QStringLiteral("Data was not uploaded completely: 6 of 10 records were uploaded, 4 were held back because "
                           "their files could not be sent.\r\nThe server sent nothing for 60 seconds; the transfer "
                           "was stopped.\r\nThe next upload sends the records held back.\r\n")
                + longPath + QStringLiteral("\r\n") + longPath
                + QStringLiteral("\r\nYou can see images in Exception image list."),
            true, false },
        { "more lines than the screen holds", manyLines, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = std::make_unique<frmAlert>();
        box->Message = c.text;
        box->ButtonType = QStringLiteral("OK");
        box->ImageType = QStringLiteral("EXCLAMATION");
        box->Form_Load();
        auto* prompt = box->findChild<QLabel*>(QStringLiteral("txtprompt"));
        auto* ok = box->findChild<QWidget*>(QStringLiteral("imgOK_0"));
        ASSERT_TRUE(prompt && ok);
        // 2940 twips (196 pixels) is the box's made height; only a text that does not fit makes it
        // taller.
        EXPECT_EQ(box->height() > 2940 / 15, c.grows);
        // The scroll area named txtpromptScroll exists only in the case whose text is longer than
        // the screen.
        EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("txtpromptScroll")) != nullptr, c.scrolls);
        // The text's wrapped lines fit in the prompt, which lies above the buttons, all in the box.
        if (!c.scrolls) {
            // Without scrolling, the label is at least as tall as its wrapped text needs at its
            // width, so no line is cut off.
            EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
        }
        const QWidget* shownArea = c.scrolls ? box->findChild<QWidget*>(QStringLiteral("txtpromptScroll")) : prompt;
        // The shown area's rectangle in the box's own coordinates, so it can be compared with the
        // button geometry.
        const QRect area(shownArea->mapTo(box.get(), QPoint(0, 0)), shownArea->size());
        EXPECT_TRUE(box->rect().contains(area));
        EXPECT_LE(area.bottom(), ok->y());
        EXPECT_TRUE(box->rect().contains(ok->geometry()));
        // The expected gap works out to 160 - 153 + 1 = 8 pixels, and every case must keep it,
        // however tall the box grows.
        EXPECT_EQ(ok->y() - area.bottom(), 2400 / 15 - (720 + 1575) / 15 + 1) << "the gap above the buttons";
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // On a screen smaller than the made box, the made height still holds, so the bound is
            // the larger of the two.
            EXPECT_LE(box->height(), qMax(2940 / 15, screen->availableGeometry().height()));
        }
        // The background label must follow the box's final size in every case.
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("imgBackground"))->size(), box->size());
    }
}

TEST_F(AlertBox, ShowAlertGoesThroughTheSeam)
{
    ScriptedDialogs script;
    // Queues Yes as the answer the scripted dialog gives to the next box.
    script.answer(6);
    EXPECT_EQ(ShowAlert(QStringLiteral("frmBoard - Save"), 5, QStringLiteral("Sure?"), 36, QString()), 6);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().caption, QStringLiteral("frmBoard - Save")) << "the location captions a box without title";
    EXPECT_EQ(script.last().buttonType, QStringLiteral("YES_NO"));
    EXPECT_EQ(script.last().style, 36);
    // ShowInfoMessage asks for style 0 and uses its second argument as the caption.
    ShowInfoMessage(QStringLiteral("Saved."), QStringLiteral("Board"));
    EXPECT_EQ(script.last().caption, QStringLiteral("Board"));
    EXPECT_EQ(script.last().style, 0);
}

// Shape of the application's override cursor, or the arrow when none is set.
Qt::CursorShape pointerNow()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// Whatever hourglass the work around a box holds, the box is answered with the arrow, and the
// hourglass is back for the rest of the work.
TEST_F(AlertBox, ShowsTheArrowWhileCallersHoldTheHourglass)
{
    struct Case
    {
        const char* name;
        std::function<void()> ask;
    };
    // Each case holds the hourglass in a different way; pointers() records the pointer shown while
    // each box was up.
    const Case cases[] = {
        { "a caller's hourglass",
            [] {
                // The WaitCursor lives to the end of the lambda, so the check after the box sees
                // whether the hourglass was put back.
                platform::WaitCursor wait;
                ShowAlert(QString(), -1, QStringLiteral("Grid is empty"), 5, QStringLiteral("Board"));
                EXPECT_EQ(pointerNow(), Qt::WaitCursor);
            } },
        { "the close question",
            [] {
                QWidget form;
                // The close question raises a box of its own, which must also come up with the
                // arrow.
                Unload_Confirmation(&form, QStringLiteral("Board"), 3);
            } },
        { "the busy window",
            [] {
                // The processing window keeps an hourglass up until CloseProcessingWindow is
                // called.
                modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
                ShowAlert(QString(), -1, QStringLiteral("Deleted."), 0, QStringLiteral("Board"));
                EXPECT_EQ(pointerNow(), Qt::WaitCursor);
                modUtility::CloseProcessingWindow();
            } },
        { "the plain box",
            [] {
                platform::WaitCursor wait;
                dialogs::plainMessage(QStringLiteral("You are at the first record."), 0, QStringLiteral("Board"));
                EXPECT_EQ(pointerNow(), Qt::WaitCursor);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs script;
        c.ask();
        // Exactly one box is shown per case, and it was shown with the arrow.
        ASSERT_EQ(script.pointers().size(), 1);
        EXPECT_EQ(script.pointers().first(), Qt::ArrowCursor);
        // Checked after the lambda has returned, once every WaitCursor in it has been destroyed.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "every pointer put up is taken down";
    }
}

// A message quoting markup shows the markup and its line breaks as they stand, in both boxes.
TEST_F(AlertBox, ShowsItsTextsAsPlainText)
{
    const QString message = QStringLiteral("The text has no <BODY> tag.\r\nIt was not saved.");

    auto box = std::make_unique<frmAlert>();
    box->FormCaption = QStringLiteral("<B>Board</B>");
    box->Message = message;
    box->ButtonType = QStringLiteral("OK");
    box->ImageType = QStringLiteral("CRITICAL");
    box->Form_Load();
    for (const char* name : { "txtprompt", "lblCaption" }) {
        SCOPED_TRACE(name);
        auto* label = box->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        // A label in plain-text mode shows markup characters literally instead of interpreting
        // them.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // The label holds the text with each \r\n turned into \n.
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("txtprompt"))->text(),
        QStringLiteral("The text has no <BODY> tag.\nIt was not saved."));

    QMessageBox plain;
    dialogs::preparePlainBox(plain, message, 16, QStringLiteral("Quizloom"));
    EXPECT_EQ(plain.textFormat(), Qt::PlainText);
    // The message box keeps the text exactly as given, \r\n included.
    EXPECT_EQ(plain.text(), message);
    // Style 16 picks the critical icon, as it picks the CRITICAL picture in the style table.
    EXPECT_EQ(plain.icon(), QMessageBox::Critical);
}

TEST(FolderPicker, ShowsItsPromptInsideAndOpensWhereAsked)
{
    QTemporaryDir start;
    QFileDialog dialog;
    const QString prompt = QStringLiteral("Please select a destination folder.");
    dialogs::prepareFolderDialog(dialog, prompt, start.path());
    EXPECT_EQ(dialog.windowTitle(), prompt);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), prompt);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    // Compared as canonical paths because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(start.path()).canonicalPath());
    // The prompt stands in a label of the dialog itself, not only in its title.
    bool inside = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        inside = inside || label->text() == prompt;
    EXPECT_TRUE(inside);
}

TEST(AlertWithoutOwner, AnswersNoForQuestionsAndOkForNotices)
{
    ScriptedDialogs script;
    AlertResult = 6; // a stale Yes from an earlier box
    // With no window to own a box, nothing is shown: a question answers No (7) over the stale 6,
    // and a notice answers OK (0).
    EXPECT_EQ(ShowAlert(QString(), -1, QStringLiteral("Delete all?"), 36, QStringLiteral("T")), 7);
    EXPECT_EQ(ShowAlert(QString(), -1, QStringLiteral("Note"), 0, QStringLiteral("T")), 0);
    // A question that offers Cancel is left open: nothing is saved or dropped unseen.
    EXPECT_EQ(ShowAlert(QString(), -1, QStringLiteral("Save?"), 51, QStringLiteral("T")), 2);
    EXPECT_EQ(script.count(), 0) << "nothing can be shown before a window exists";
}

// A data window stand-in that records what the close question asks of it.
class FakeForm : public QWidget, public IChildForm
{
public:
    QString MenuName() const override { return QStringLiteral("Courses"); }
    bool IsDirty() const override { return dirty; }
    void setIsDirty(bool d) override { dirty = d; }
    bool CloseForm() override { return true; }
    // Logs each requested action mode; only mode 2 returns saveResult, and every other mode
    // returns 0. In the tests below, Yes asks for mode 2 and No for mode 5.
    int ExecuteAction(int mode, long) override
    {
        actions.append(mode);
        return mode == 2 ? saveResult : 0;
    }
    void ZOrder(int) override { }

    bool dirty = false;
    // Returned for mode 2; a value of 2 is what the refused-save test uses to keep the window
    // dirty.
    int saveResult = 0;
    QList<int> actions;
};

class CloseQuestion : public ProgramTest
{
};

TEST_F(CloseQuestion, DirtyEditYesSavesAndStaysOpen)
{
    ScriptedDialogs script;
    FakeForm form;
    form.dirty = true;
    script.answer(6);
    // A nonzero return keeps the window open; on edit face 1 with Yes, the form is asked for mode
    // 2 and its dirty flag is cleared through setIsDirty, since ExecuteAction here leaves it
    // alone.
    EXPECT_NE(Unload_Confirmation(&form, QStringLiteral("Board"), 1), 0);
    EXPECT_EQ(form.actions, QList<int> { 2 });
    EXPECT_FALSE(form.dirty);
    EXPECT_EQ(script.last().text, GetMessageText(QStringLiteral("Common"), QStringLiteral("save_confirm")));
    EXPECT_EQ(script.last().caption, QStringLiteral("Quizloom : Board"));
    // Style 36 gives a Yes / No box with the EXCLAMATION picture, as in the style table.
    EXPECT_EQ(script.last().style, 36);
}

TEST_F(CloseQuestion, RefusedSaveLeavesTheWindowDirty)
{
    ScriptedDialogs script;
    FakeForm form;
    form.dirty = true;
    form.saveResult = 2;
    script.answer(6);
    // Save returns 2 here, so the dirty flag stays set while the window still stays open.
    EXPECT_NE(Unload_Confirmation(&form, QStringLiteral("Board"), 0), 0);
    EXPECT_TRUE(form.dirty);
}

TEST_F(CloseQuestion, DirtyEditNoDropsChangesByListing)
{
    ScriptedDialogs script;
    FakeForm form;
    form.dirty = true;
    script.answer(7);
    EXPECT_NE(Unload_Confirmation(&form, QStringLiteral("Board"), 1), 0);
    // No asks for mode 5 in place of a save and also keeps the window open.
    EXPECT_EQ(form.actions, QList<int> { 5 });
}

TEST_F(CloseQuestion, CleanWindowAsksTheCloseQuestion)
{
    ScriptedDialogs script;
    FakeForm form;
    form.dirty = true; // dirty but on the list face: no save question
    script.answer(6);
    // On face 3 the dirty flag is ignored and the close question is asked; Yes returns 0, letting
    // the close go on.
    EXPECT_EQ(Unload_Confirmation(&form, QStringLiteral("Board"), 3), 0);
    EXPECT_EQ(script.last().text,
        GetMessageText(QStringLiteral("Common"), QStringLiteral("close_confirm")) + QStringLiteral(" Board form?"));
    script.answer(7);
    EXPECT_NE(Unload_Confirmation(&form, QStringLiteral("Board"), 3), 0);
    // Neither answer asks the form for any action.
    EXPECT_TRUE(form.actions.isEmpty());
}

TEST_F(CloseQuestion, MainWindowAsksTheExitQuestion)
{
    ScriptedDialogs script;
    FakeForm main;
    // The object name mdiMain switches the question to the exit text from the frmMDI section.
    main.setObjectName(QStringLiteral("mdiMain"));
    script.answer(6);
    EXPECT_EQ(Unload_Confirmation(&main, QStringLiteral("Main"), 3), 0);
    EXPECT_EQ(script.last().text, GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm")));
}

} // namespace
