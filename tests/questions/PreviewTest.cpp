// The shared preview window: what it shows for a flash card, its titles, its layouts.

#include "FifoFeeder.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/DisplayInfo.h"
#include "platform/ProgramFolder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// Every test here shares the globals PreviewRecordset, PreviewMode and ActiveFormTitle and the
// static test driver of frmQuestionPreview, so TearDown puts the first three back to nothing
// before the base fixture's own teardown runs.
class PreviewTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        // The driver is static; left set, a later ShowModal would run this test's lambda, whose
        // captured locals are already gone.
        frmQuestionPreview::setTestDriver(nullptr);
        PreviewRecordset.reset();
        PreviewMode.clear();
        ProgramTest::TearDown();
    }

    // The request a flash card makes: one field "FlashCardText" and one record per text.
    static void requestFlashCard(const QStringList& texts)
    {
        // Each request replaces any earlier recordset, so only the records added here reach the
        // next show.
        PreviewRecordset = std::make_unique<db::Recordset>();
        PreviewRecordset->openInMemory({ QStringLiteral("FlashCardText") });
        for (const QString& t : texts)
            PreviewRecordset->addRow({ t });
        // The mode is set last; a show consumes it, as the checks on an empty PreviewMode while
        // open and after closing expect.
        PreviewMode = kFlashCardPreview;
    }

    // Read through count() by the tests that expect a show to end without any dialog.
    ScriptedDialogs dialogs;
};

TEST_F(PreviewTest, FlashCardShowsTheLastRecordsTextInTheWideLayout)
{
    const QString html = QStringLiteral("<HTML><BODY><P>Photosynthesis</P></BODY></HTML>");
    // Two records on purpose: the page must be the second record's text, not the first.
    requestFlashCard({ QStringLiteral("<P>an older card</P>"), html });
    ActiveFormTitle = QStringLiteral("Flash Card");

    // Set inside the driver, so the test also fails if ShowModal returns without ever showing the
    // window and the checks inside never run.
    bool shown = false;
    // The driver runs while the window is up, so its checks see the open state; the checks after
    // ShowModal see the window unloaded and the title put back.
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
        shown = true;
        EXPECT_EQ(w.page(), html);
        EXPECT_TRUE(w.wbSummary()->toPlainText().contains(QStringLiteral("Photosynthesis")));
        EXPECT_EQ(ActiveFormTitle, QStringLiteral("Flash Card Preview"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Flash Card Preview"));
        EXPECT_TRUE(PreviewMode.isEmpty());
        EXPECT_EQ(w.layout(), frmQuestionPreview::Layout::Wide);
        EXPECT_TRUE(w.expanded());
        EXPECT_TRUE(w.cmdExpand()->isVisible());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmQuestionPreview")));
    });
    frmQuestionPreview::ShowModal();

    EXPECT_TRUE(shown);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionPreview")));
    EXPECT_EQ(ActiveFormTitle, QStringLiteral("Flash Card"));
}

TEST_F(PreviewTest, TitlesFollowTheModeAndTheClosingNamesTheWindowBehind)
{
    struct Case
    {
        QString mode;
        QString whileOpen;
        QString afterClose;
        bool wide;
    };
    // Each row gives the mode, the title while open, the title after closing and whether the
    // window opens wide; a chapter summary keeps its preview title after closing, while a flash
    // card falls back to "Flash Card".
    const Case cases[] = {
        { kFlashCardPreview, QStringLiteral("Flash Card Preview"), QStringLiteral("Flash Card"), true },
        { kQuestionPreview, QStringLiteral("Question Preview"), QStringLiteral("Questions"), false },
        { kBrowsePreview, QStringLiteral("Question Preview"), QStringLiteral("Questions"), false },
        { kChapterPreview, QStringLiteral("Chapter Summary Preview"), QStringLiteral("Chapter Summary Preview"), true },
        { kCustomTestPreview, QStringLiteral("Preview"), QStringLiteral("Preview"), false },
        { QString(), QStringLiteral("Preview"), QStringLiteral("Preview"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // The flash card request is built only for its record; the next line overrides its mode,
        // so in each case only the mode differs.
        requestFlashCard({ QStringLiteral("<P>x</P>") });
        PreviewMode = c.mode;
        QString seen;
        bool wide = false;
        frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
            seen = w.windowTitle();
            wide = w.layout() == frmQuestionPreview::Layout::Wide;
        });
        frmQuestionPreview::ShowModal();
        EXPECT_EQ(seen, c.whileOpen);
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(ActiveFormTitle, c.afterClose);
        // Checked in each case because the next case sets the mode afresh and must not inherit the
        // last one.
        EXPECT_TRUE(PreviewMode.isEmpty());
    }
}

TEST_F(PreviewTest, TheExpandButtonSwitchesBetweenTheTwoWidths)
{
    requestFlashCard({ QStringLiteral("<P>x</P>") });
    frmQuestionPreview::setTestDriver([](frmQuestionPreview& w) {
        // A flash card opens wide, so the first click narrows the window and the second must give
        // back exactly this width.
        const int wideWidth = w.width();
        w.cmdExpand_Click();
        EXPECT_EQ(w.layout(), frmQuestionPreview::Layout::Normal);
        EXPECT_FALSE(w.expanded());
        // The tooltip names what the next click does: "Expand" while narrow, "Un-Expand" while
        // wide.
        EXPECT_EQ(w.cmdExpand()->toolTip(), QStringLiteral("Expand"));
        EXPECT_LT(w.width(), wideWidth);
        w.cmdExpand_Click();
        EXPECT_EQ(w.layout(), frmQuestionPreview::Layout::Wide);
        EXPECT_TRUE(w.expanded());
        EXPECT_EQ(w.cmdExpand()->toolTip(), QStringLiteral("Un-Expand"));
        EXPECT_EQ(w.width(), wideWidth);
    });
    frmQuestionPreview::ShowModal();
}

// A paper's preview opens whole on the screen, frame and caption included, centred, in every layout;
// on a screen smaller than its layout the page keeps to the window and scrolls. A large screen
// shows the layout at its own size.
struct ScreenRoom
{
    int width, height;
    // False for 800x600, where the window cannot keep its design size and must shrink to the
    // screen.
    bool roomy; // the design layout fits as it is
};

class PreviewOnScreen : public PreviewTest, public ::testing::WithParamInterface<ScreenRoom>
{
protected:
    void TearDown() override
    {
        // The simulated screen size is cleared before the base teardown so no later test inherits
        // it.
        platform::DisplayInfo::setScreenSize(QSize());
        PreviewTest::TearDown();
    }
};

TEST_P(PreviewOnScreen, TheWindowOpensWithinTheScreen)
{
    const ScreenRoom screen = GetParam();
    platform::DisplayInfo::setScreenSize(QSize(screen.width, screen.height));
    const QRect area(0, 0, screen.width, screen.height);
    // The window with the caption and border the window system adds (as the window allows for
    // them): its position is the frame's.
    const auto withFrame = [](const frmQuestionPreview& w) { return QRect(w.pos(), w.size() + QSize(16, 40)); };
    // Three levels must fit: the framed window in the screen, Frame1 in the window and the page in
    // Frame1.
    const auto check = [&](frmQuestionPreview& w, const char* step) {
        const QRect whole = withFrame(w);
        EXPECT_TRUE(area.contains(whole)) << step << ": " << whole.x() << "," << whole.y() << " " << whole.width()
                                          << "x" << whole.height() << " on " << screen.width << "x" << screen.height;
        EXPECT_TRUE(w.rect().contains(w.Frame1()->geometry())) << step;
        EXPECT_TRUE(w.Frame1()->rect().contains(w.wbSummary()->geometry())) << step;
    };
    // The paper is shown first, then the card, which is also narrowed and widened again, each
    // width checked against the screen.
    for (const bool card : { false, true }) {
        if (card) {
            requestFlashCard({ QStringLiteral("<P>x</P>") });
        } else {
            // A paper request is built by hand: its single field is "CustomTestText" and its mode
            // is the custom test preview.
            PreviewRecordset = std::make_unique<db::Recordset>();
            PreviewRecordset->openInMemory({ QStringLiteral("CustomTestText") });
            PreviewRecordset->addRow({ QStringLiteral("<P>paper</P>") });
            PreviewMode = kCustomTestPreview;
        }
        bool shown = false;
        frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
            shown = true;
            check(w, card ? "card" : "paper");
            if (card) {
                w.cmdExpand_Click();
                check(w, "narrow");
                w.cmdExpand_Click();
                check(w, "wide again");
            } else {
                // Centred: as much room on the left as on the right.
                const QRect whole = withFrame(w);
                // The room to the left and to the right of the framed window may differ by at most
                // 2 pixels, allowing for rounding when the spare room is odd.
                EXPECT_LE(std::abs(whole.left() - (area.right() - whole.right())), 2);
                if (screen.roomy) {
                    // Only a roomy screen pins the window to its design width; a small screen
                    // checks containment alone.
                    EXPECT_EQ(w.width(), 14730 / 15);
                }
            }
        });
        frmQuestionPreview::ShowModal();
        EXPECT_TRUE(shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PreviewOnScreen,
    ::testing::Values(ScreenRoom { 800, 600, false }, ScreenRoom { 1024, 768, true }, ScreenRoom { 1920, 1080, true }),
    [](const ::testing::TestParamInfo<ScreenRoom>& info) {
        // Gives each case a name such as "1024x768".
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(PreviewTest, UnloadingByNameWhileShownEndsTheShowQuietly)
{
    requestFlashCard({ QStringLiteral("<P>x</P>") });
    // The driver unloads the window by name in the middle of its own show; ShowModal must still
    // return, with no dialog and the title put back.
    frmQuestionPreview::setTestDriver([](frmQuestionPreview&) { Forms::unload(QStringLiteral("frmQuestionPreview")); });
    frmQuestionPreview::ShowModal();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionPreview")));
    EXPECT_EQ(ActiveFormTitle, QStringLiteral("Flash Card"));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(PreviewTest, AShowWithoutARequestRendersAnEmptyPage)
{
    // Neither a recordset nor a mode: the page stays empty and no dialog is raised.
    PreviewRecordset.reset();
    PreviewMode.clear();
    frmQuestionPreview::setTestDriver([](frmQuestionPreview& w) { EXPECT_TRUE(w.page().isEmpty()); });
    frmQuestionPreview::ShowModal();
    EXPECT_EQ(dialogs.count(), 0);
}

// A card as the card window writes it links the style sheet right after <BODY>: its text shows, in
// the sheet's look, and the sheet is the program's own, not whatever file the link names.
TEST_F(PreviewTest, AFlashCardLinkedToItsStyleSheetShowsItsText)
{
    // The card puts its LINK just after <BODY>; %1 is replaced by each link in turn, the program's
    // full path and then a bare file name.
    const QString card
        = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD></HEAD>\r\n"
                         "<BODY><LINK href=\"%1\" type=text/css rel=stylesheet>\r\n<P>Photosynthesis</P>\r\n"
                         "<P>Light <STRONG>energy</STRONG></P></BODY></HTML>");
    for (const QString& link : { platform::programPath(QStringLiteral("fc.css")), QStringLiteral("fc.css") }) {
        SCOPED_TRACE(link.toStdString());
        requestFlashCard({ card.arg(link) });
        QString shown;
        QStringList families;
        QColor background;
        frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
            QTextDocument* doc = w.wbSummary()->document();
            shown = doc->toPlainText();
            families = doc->begin().charFormat().fontFamilies().toStringList();
            background = doc->rootFrame()->frameFormat().background().color();
        });
        frmQuestionPreview::ShowModal();
        // The two paragraphs come back joined by a newline, and the STRONG markup gives only its
        // text.
        EXPECT_EQ(shown, QStringLiteral("Photosynthesis\nLight energy"));
        EXPECT_TRUE(families.contains(QStringLiteral("Verdana"))) << families.join(QLatin1Char(',')).toStdString();
        // The look must come from the program's own sheet whichever path the link names, so both
        // the font and this background are expected in each pass.
        EXPECT_EQ(background, QColor(0xFF, 0xFF, 0xF0));
    }
}

TEST_F(PreviewTest, ACardNeverMakesThePreviewReadTheFilesItNames)
{
    QTemporaryDir dir;
    QByteArray png;
    {
        // A real PNG, so that had the preview opened the picture path it would get valid data; the
        // test rests only on wasRead().
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // Both paths lie in a temporary folder and are fed by FifoFeeder; wasRead() later reports
    // whether either was opened.
    const QString sheetPipe = dir.filePath(QStringLiteral("sheet.css"));
    const QString picturePipe = dir.filePath(QStringLiteral("picture.png"));
    FifoFeeder sheet(sheetPipe, QByteArrayLiteral("p { color: red }"));
    FifoFeeder picture(picturePipe, png);
    ASSERT_TRUE(sheet.made() && picture.made());
    // The sheet is linked in both HEAD and BODY, and the picture is an IMG in the text, so each
    // place a card can name a file is tried.
    requestFlashCard({ QStringLiteral("<HTML><HEAD><LINK href=\"%1\" rel=stylesheet></HEAD><BODY>"
                                      "<LINK href=\"%1\" rel=stylesheet><P>card <IMG src=\"%2\"></P></BODY></HTML>")
                           .arg(sheetPipe, picturePipe) });
    QString shown;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
        // Forces layout and painting, so any loading of a named picture would have happened before
        // the checks.
        w.wbSummary()->grab(); // lays the page out and draws its pictures
        shown = w.wbSummary()->toPlainText();
    });
    frmQuestionPreview::ShowModal();
    // Only the start is checked, since what the image adds to the plain text is not fixed here.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("card "))) << shown.toStdString();
    EXPECT_FALSE(sheet.wasRead());
    EXPECT_FALSE(picture.wasRead());
}

} // namespace
