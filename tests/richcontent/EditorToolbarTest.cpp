/*
 * Drives the editor control's toolbar through its click handlers and combo boxes, then checks the
 * latched look of the buttons, the HTML body written back, table editing, the insert-table dialog
 * and the equation editor button. Each test gets a fresh editor built after the program test
 * setup, and loses it after the modal driver and program starter hooks are cleared. Message,
 * colour and file requests are answered by a ScriptedDialogs member. Every modal QDialog is handed
 * to a driver callback that plays it synchronously inside the click that opens it, so the driver
 * must be installed before that click. Most checks are parameterised tables of clicks and expected
 * output, named after each case's name field.
 */
#include "richcontent/ctrlEditor.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "core/Texts.h"
#include "platform/ProgramFolder.h"
#include "richcontent/EditorCommands.h"
#include "richcontent/PictureNames.h"
#include "richcontent/frmQuestionEditor.h"
#include "richcontent/frmTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Btn = ctrlEditor::Button;

// Base fixture shared by every test here: owns the editor and the scripted dialogs, and offers
// load, select and click so that a test reads as text, selection, buttons, then expected body.
class ToolbarTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The program test setup runs first, so the program folder and main window the editor
        // relies on exist before the editor is made.
        ProgramTest::SetUp();
        editor = std::make_unique<ctrlEditor>();
        editor->loadImages();
    }
    void TearDown() override
    {
        // The hooks are cleared before the editor goes: several drivers and starters capture test
        // locals by reference, and a hook left installed would reach those dead locals in the next
        // test.
        core::clearModalDriver();
        core::setProgramStarter(nullptr);
        editor.reset();
        ProgramTest::TearDown();
    }

    // Loads a text and selects the first occurrence of `word` (nothing when it is "").
    void load(const QString& html, const QString& word = QString())
    {
        editor->setText(html);
        // With an empty word the caret stays wherever setText left it, which some tests then move
        // themselves.
        if (!word.isEmpty())
            select(word);
    }
    void select(const QString& word)
    {
        // QTextDocument::find with no flags searches from the start and ignores case, so the first
        // match of any casing is taken.
        QTextCursor found = editor->designEditor()->document()->find(word);
        // An ASSERT inside a void helper only leaves this helper; the calling test goes on with
        // the previous cursor.
        ASSERT_FALSE(found.isNull()) << word.toStdString();
        editor->designEditor()->setTextCursor(found);
    }
    // Clicks run in the given order through the same handler as a click on the button, so each
    // sees the state left by the one before.
    void click(std::initializer_list<int> buttons)
    {
        for (int b : buttons)
            editor->imgActionOver_Click(b);
    }
    // A button counts as shown latched when its over image is visible and its plain image hidden;
    // isVisibleTo measures against the editor, so the result does not depend on the editor window
    // being on screen.
    bool shownLatched(int index) const
    {
        return editor->findChild<QWidget*>(QStringLiteral("imgActionOver_%1").arg(index))->isVisibleTo(editor.get())
            && !editor->findChild<QWidget*>(QStringLiteral("imgAction_%1").arg(index))->isVisibleTo(editor.get());
    }
    QString body() const { return editor->BodyHTML(); }

    // Answers the message, colour and file requests the editor raises and records each one for
    // later checks.
    ScriptedDialogs dialogs;
    std::unique_ptr<ctrlEditor> editor;
};

// --- latching ---------------------------------------------------------------------------------------

struct LatchCase
{
    // Test name, also used by PrintTo and the name generator.
    const char* name;
    // Button indices clicked in order on the selected word.
    std::vector<int> clicks;
    // Expected latched list: tags each followed by '#', so "Bold#Italic#" means two latched and ""
    // means none.
    const char* latched;
};

// Lets gtest print a case by its name rather than as raw bytes in failure messages.
void PrintTo(const LatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolbarLatching : public ToolbarTest, public ::testing::WithParamInterface<LatchCase>
{
};

TEST_P(ToolbarLatching, FollowsTheClicks)
{
    // Selecting a word first gives the format and list buttons something to act on.
    load(QStringLiteral("<p>some text</p>"), QStringLiteral("some"));
    for (int b : GetParam().clicks)
        editor->imgActionOver_Click(b);
    const QString latched = QLatin1String(GetParam().latched);
    // The string form must match exactly, so the order of the tags counts too.
    EXPECT_EQ(editor->latchedList(), latched);
    // SkipEmptyParts drops the empty piece after the final '#': "Bold#Italic#" gives two tags, and
    // "" gives none, so every button must then be unlatched.
    const QStringList tags = latched.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    // Each button is checked twice, once for its latched state and once for how it looks, so state
    // and images cannot drift apart.
    for (int i = 0; i < ctrlEditor::ButtonCount; ++i) {
        // The insert-line button is left out of both checks.
        if (i == Btn::BtnInsertLine)
            continue;
        // buttonTag turns an index into the tag name used in the latched list, so the expectation
        // can be looked up per button.
        const bool want = tags.contains(editor->buttonTag(i));
        EXPECT_EQ(editor->isLatched(i), want) << i;
        EXPECT_EQ(shownLatched(i), want) << i;
    }
}

// Alignment buttons form one group where a second click keeps the latch and another member takes
// it over; numbers and bullets exclude each other and a repeated bullets click releases; bold,
// italic, underline and strikethrough latch and release on their own.
INSTANTIATE_TEST_SUITE_P(Cases, ToolbarLatching,
    ::testing::Values(LatchCase { "CenterTwiceStays", { Btn::BtnCenterAlign, Btn::BtnCenterAlign }, "CenterAlign#" },
        LatchCase {
            "LeftReleasesCenter", { Btn::BtnCenterAlign, Btn::BtnCenterAlign, Btn::BtnLeftAlign }, "LeftAlign#" },
        LatchCase { "JustifyLatchesInItsGroup", { Btn::BtnRightAlign, Btn::BtnJustifyAlign }, "JustifyAlign#" },
        LatchCase { "NumbersThenBullets", { Btn::BtnNumbers, Btn::BtnBullets }, "Bullets#" },
        LatchCase { "BulletsAgainReleases", { Btn::BtnNumbers, Btn::BtnBullets, Btn::BtnBullets }, "" },
        LatchCase { "SubscriptReleasesSuperscript", { Btn::BtnSuperscript, Btn::BtnSubscript }, "Subscript#" },
        // The flag of Superscript stayed on: the next click turns it off.
        LatchCase { "SuperscriptFlagGoesOff", { Btn::BtnSuperscript, Btn::BtnSubscript, Btn::BtnSuperscript }, "" },
        LatchCase { "BoldThenItalic", { Btn::BtnBold, Btn::BtnItalic }, "Bold#Italic#" },
        LatchCase { "BoldAgainLeavesItalic", { Btn::BtnBold, Btn::BtnItalic, Btn::BtnBold }, "Italic#" },
        LatchCase {
            "StrikethroughToggles", { Btn::BtnStrikethrough, Btn::BtnUnderLine, Btn::BtnStrikethrough }, "UnderLine#" },
        LatchCase { "OtherButtonsLatchNothing", { Btn::BtnUndo, Btn::BtnSpellCheck, Btn::BtnDecreaseIndent }, "" }),
    [](const ::testing::TestParamInfo<LatchCase>& info) { return info.param.name; });

// Hovering a button shows its over image like a latch would; ResetImages must then restore only
// the buttons that are not latched.
TEST_F(ToolbarTest, LatchedButtonsSurviveTheHoverLook)
{
    load(QStringLiteral("<p>x</p>"));
    click({ Btn::BtnBold });
    // Italic now looks latched though only hovered.
    editor->MouseOverEffect(Btn::BtnItalic, QStringLiteral("imgAction"));
    EXPECT_TRUE(shownLatched(Btn::BtnBold));
    EXPECT_TRUE(shownLatched(Btn::BtnItalic));
    editor->ResetImages();
    // Bold keeps its latched look through the reset while the merely hovered Italic goes back to
    // plain.
    EXPECT_TRUE(shownLatched(Btn::BtnBold));
    EXPECT_FALSE(shownLatched(Btn::BtnItalic));
}

// --- formatting commands ------------------------------------------------------------------------------

struct FormatCase
{
    // Test name, also used by PrintTo and the name generator.
    const char* name;
    // Buttons clicked in order on the selected "word".
    std::vector<int> clicks;
    const char* before; // the body loaded; "word" is selected
    const char* after; // the body written back
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolbarFormats : public ToolbarTest, public ::testing::WithParamInterface<FormatCase>
{
};

// The body is written in its own dialect: upper-case tags, a CRLF before each block, STRONG and EM
// for bold and italic, and attribute values unquoted where they allow it; e.g. Bold on "<p>a word
// b</p>" gives "\r\n<P>a <STRONG>word</STRONG> b</P>".
TEST_P(ToolbarFormats, WriteTheStoredDialect)
{
    // Cases are read as UTF-8 so non-ASCII text in a case would survive.
    load(QString::fromUtf8(GetParam().before), QStringLiteral("word"));
    for (int b : GetParam().clicks)
        editor->imgActionOver_Click(b);
    EXPECT_EQ(body().toStdString(), std::string(GetParam().after));
}

// Bold and superscript also turn off formatting already stored in the loaded text; Justify writes
// no align; indenting a paragraph writes a 40px left margin, while indenting the second list item
// nests it inside the first item and outdenting a single list item ends the list.
INSTANTIATE_TEST_SUITE_P(Cases, ToolbarFormats,
    ::testing::Values(
        FormatCase { "Bold", { Btn::BtnBold }, "<p>a word b</p>", "\r\n<P>a <STRONG>word</STRONG> b</P>" },
        FormatCase { "BoldTwiceIsPlain", { Btn::BtnBold, Btn::BtnBold }, "<p>a word b</p>", "\r\n<P>a word b</P>" },
        FormatCase { "BoldOffOnABoldWord", { Btn::BtnBold }, "<p>a <b>word</b> b</p>", "\r\n<P>a word b</P>" },
        FormatCase { "Italic", { Btn::BtnItalic }, "<p>word</p>", "\r\n<P><EM>word</EM></P>" },
        FormatCase { "Underline", { Btn::BtnUnderLine }, "<p>word</p>", "\r\n<P><U>word</U></P>" },
        FormatCase { "Superscript", { Btn::BtnSuperscript }, "<p>x word</p>", "\r\n<P>x <SUP>word</SUP></P>" },
        FormatCase { "SubscriptReplacesSuperscript", { Btn::BtnSuperscript, Btn::BtnSubscript }, "<p>x word</p>",
            "\r\n<P>x <SUB>word</SUB></P>" },
        FormatCase { "SuperscriptOnAStoredSuperscriptIsPlain", { Btn::BtnSuperscript }, "<p>x<sup>word</sup></p>",
            "\r\n<P>xword</P>" },
        FormatCase { "Strikethrough", { Btn::BtnStrikethrough }, "<p>word</p>", "\r\n<P><STRIKE>word</STRIKE></P>" },
        FormatCase { "Center", { Btn::BtnCenterAlign }, "<p>word</p>", "\r\n<P align=center>word</P>" },
        FormatCase {
            "RightThenLeft", { Btn::BtnRightAlign, Btn::BtnLeftAlign }, "<p>word</p>", "\r\n<P align=left>word</P>" },
        FormatCase { "JustifyChangesNothing", { Btn::BtnJustifyAlign }, "<p>word</p>", "\r\n<P>word</P>" },
        FormatCase { "Numbers", { Btn::BtnNumbers }, "<p>word</p>", "\r\n<OL>\r\n<LI>word</LI></OL>" },
        FormatCase { "BulletsTurnNumbersIntoBullets", { Btn::BtnNumbers, Btn::BtnBullets }, "<p>word</p>",
            "\r\n<UL>\r\n<LI>word</LI></UL>" },
        FormatCase { "BulletsAgainEndTheList", { Btn::BtnBullets, Btn::BtnBullets }, "<p>word</p>", "\r\n<P>word</P>" },
        FormatCase { "IndentAParagraph", { Btn::BtnIncreaseIndent }, "<p>word</p>",
            "\r\n<P style=\"MARGIN-LEFT: 40px\">word</P>" },
        FormatCase {
            "IndentAndBack", { Btn::BtnIncreaseIndent, Btn::BtnDecreaseIndent }, "<p>word</p>", "\r\n<P>word</P>" },
        FormatCase { "OutdentEndsAList", { Btn::BtnDecreaseIndent }, "<ul><li>word</li></ul>", "\r\n<P>word</P>" },
        FormatCase { "IndentNestsAListItem", { Btn::BtnIncreaseIndent }, "<ul><li>one</li><li>word</li></ul>",
            "\r\n<UL>\r\n<LI>one\r\n<UL>\r\n<LI>word</LI></UL></LI></UL>" },
        FormatCase { "SpellCheckAndHiddenLineDoNothing", { Btn::BtnSpellCheck, Btn::BtnInsertLine }, "<p>word</p>",
            "\r\n<P>word</P>" },
        FormatCase { "UndoTakesBackTheBold", { Btn::BtnBold, Btn::BtnUndo }, "<p>word</p>", "\r\n<P>word</P>" },
        FormatCase { "RedoBringsItBack", { Btn::BtnBold, Btn::BtnUndo, Btn::BtnRedo }, "<p>word</p>",
            "\r\n<P><STRONG>word</STRONG></P>" }),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(ToolbarTest, SizeAndFontFromTheCombos)
{
    // Both combos are found by object name, so a renamed widget makes these pointers null.
    auto* sizes = editor->findChild<QComboBox*>(QStringLiteral("cboFontSize"));
    auto* fonts = editor->findChild<QComboBox*>(QStringLiteral("cboFont"));
    // Seven entries; the size written is the index plus one, so index 4 gives size=5.
    ASSERT_EQ(sizes->count(), 7);
    // Before the first document has loaded a size is not applied.
    editor->designEditor()->setPlainText(QStringLiteral("early"));
    editor->designEditor()->selectAll();
    sizes->setCurrentIndex(4);
    editor->cboFontSize_Click();
    EXPECT_FALSE(editor->BodyHTML().contains(QStringLiteral("size=")));

    load(QStringLiteral("<p>a word b</p>"), QStringLiteral("word"));
    sizes->setCurrentIndex(4);
    editor->cboFontSize_Click();
    // After a real load the same choice wraps the selection in a FONT with size=5.
    EXPECT_EQ(body(), QStringLiteral("\r\n<P>a <FONT size=5>word</FONT> b</P>"));

    ASSERT_GT(fonts->count(), 0);
    fonts->setCurrentIndex(0);
    editor->cboFont_Click();
    // The face goes into the same FONT element as the size, written before it.
    EXPECT_EQ(body(), QStringLiteral("\r\n<P>a <FONT face=\"%1\" size=5>word</FONT> b</P>").arg(fonts->itemText(0)));
}

TEST_F(ToolbarTest, BlockFormatsFromTheStyleCombo)
{
    auto* styles = editor->findChild<QComboBox*>(QStringLiteral("cboStyle"));
    // The heading comes first so the caret, left at the start by loading, sits in it.
    load(QStringLiteral("<h2>Title</h2><p>word</p>"));
    // Loading chose "Normal" without turning the heading at the caret into a paragraph.
    EXPECT_EQ(styles->currentText(), QStringLiteral("Normal"));
    EXPECT_TRUE(body().contains(QStringLiteral("<H2>Title</H2>")));

    // Moving the selection into the second block makes it the target of the style combo; the
    // heading must stay unchanged throughout.
    select(QStringLiteral("word"));
    styles->setCurrentIndex(int(styles->findText(QStringLiteral("Heading 1"))));
    editor->cboStyle_Click();
    // Heading 1 turns the paragraph into H1, Normal back into P, and Bulleted List into a one-item
    // UL.
    EXPECT_EQ(body(), QStringLiteral("\r\n<H2>Title</H2>\r\n<H1>word</H1>"));
    styles->setCurrentIndex(int(styles->findText(QStringLiteral("Normal"))));
    editor->cboStyle_Click();
    EXPECT_EQ(body(), QStringLiteral("\r\n<H2>Title</H2>\r\n<P>word</P>"));
    styles->setCurrentIndex(int(styles->findText(QStringLiteral("Bulleted List"))));
    editor->cboStyle_Click();
    EXPECT_EQ(body(), QStringLiteral("\r\n<H2>Title</H2>\r\n<UL>\r\n<LI>word</LI></UL>"));
}

TEST_F(ToolbarTest, ColourFromTheDialogAndCancelAppliesNothing)
{
    // ColorToHTML reads its integer with red in the low byte: 255 gives "#FF0000" and 0x102030
    // gives "#302010", the bytes reversed.
    EXPECT_EQ(ctrlEditor::ColorToHTML(255), QStringLiteral("#FF0000"));
    EXPECT_EQ(ctrlEditor::ColorToHTML(0x102030), QStringLiteral("#302010"));
    EXPECT_EQ(ctrlEditor::ColorToHTML(0), QStringLiteral("#000000"));

    load(QStringLiteral("<p>a word b</p>"), QStringLiteral("word"));
    // Scripts the answer the next colour dialog will return.
    dialogs.chooseColor(QColor(255, 0, 0));
    click({ Btn::BtnForeColor });
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Color);
    // The dialog was opened with black as its starting colour.
    EXPECT_EQ(dialogs.last().color, QColor(0, 0, 0));
    // The chosen colour is written in lower-case hex on a FONT around the selection.
    EXPECT_EQ(body(), QStringLiteral("\r\n<P>a <FONT color=#ff0000>word</FONT> b</P>"));

    dialogs.chooseColor(QColor(0, 0, 255));
    click({ Btn::BtnBackColor });
    // The background colour lands as a style on the same FONT element rather than a second one.
    EXPECT_EQ(
        body(), QStringLiteral("\r\n<P>a <FONT color=#ff0000 style=\"BACKGROUND-COLOR: #0000ff\">word</FONT> b</P>"));

    const QString before = editor->Text();
    // An invalid QColor is the scripted cancel; neither colour button may change the text after
    // it.
    dialogs.chooseColor(QColor());
    click({ Btn::BtnForeColor });
    dialogs.chooseColor(QColor());
    click({ Btn::BtnBackColor });
    EXPECT_EQ(editor->Text(), before);
}

TEST_F(ToolbarTest, ChangeFollowsTheCommands)
{
    int changes = 0;
    // Counts every Change emission from this connect onwards.
    QObject::connect(editor.get(), &ctrlEditor::Change, [&] { ++changes; });
    load(QStringLiteral("<p>a word</p>"), QStringLiteral("word"));
    click({ Btn::BtnBold });
    EXPECT_GT(changes, 0);
}

TEST_F(ToolbarTest, InsertImageFromTheFileDialog)
{
    load(QStringLiteral("<p>a</p>"));
    // The caret goes to the end so the picture follows the "a".
    editor->designEditor()->moveCursor(QTextCursor::End);
    const QString picture = folder->file(QStringLiteral("db/images/pic.png"));
    // Scripts the path the open-file dialog returns; the picture lives in the test program folder.
    dialogs.choosePath(picture);
    click({ Btn::BtnInsertImage });
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::OpenFile);
    // The src is the chosen path as given, with align=absMiddle.
    EXPECT_EQ(body(), QStringLiteral("\r\n<P>a<IMG src=\"%1\" align=absMiddle></P>").arg(picture));
    // An empty path is the scripted cancel; the body must stay as it was.
    dialogs.choosePath(QString());
    click({ Btn::BtnInsertImage });
    EXPECT_EQ(body(), QStringLiteral("\r\n<P>a<IMG src=\"%1\" align=absMiddle></P>").arg(picture));
}

TEST_F(ToolbarTest, FindSelectsTheNextOccurrenceAndGoesRound)
{
    load(QStringLiteral("<p>one Two one two</p>"));
    QStringList selected;
    // Plays the find dialog from inside the Find click below; the cursor is read back after each
    // Find Next.
    core::setModalDriver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmFind"));
        d.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("two"));
        auto* next = d.findChild<QPushButton*>(QStringLiteral("cmdFindNext"));
        // In "one Two one two" the case-blind search for "two" selects position 4 ("Two"), then 12
        // ("two"), then wraps round to 4 again.
        for (int i = 0; i < 3; ++i) {
            next->click();
            const QTextCursor c = editor->designEditor()->textCursor();
            selected << QStringLiteral("%1:%2").arg(c.selectionStart()).arg(c.selectedText());
        }
        // With match case on, "TWO" matches nothing, which raises the not-found message.
        d.findChild<QCheckBox*>(QStringLiteral("chkMatchCase"))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("TWO"));
        next->click();
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    click({ Btn::BtnFind });
    EXPECT_EQ(selected, (QStringList { QStringLiteral("4:Two"), QStringLiteral("12:two"), QStringLiteral("4:Two") }));
    // The not-found message is the only request the scripted dialogs saw; the find dialog itself
    // went through the driver.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("The text was not found."));
}

// --- table commands -----------------------------------------------------------------------------------

const QString kTable = QStringLiteral("<p>before</p><table border=1><tbody><tr><td>a1</td><td>b1</td></tr>"
                                      "<tr><td>a2</td><td>b2</td></tr></tbody></table><p>after</p>");

TEST_F(ToolbarTest, TableCommandsDoNothingOutsideATable)
{
    // Each button gets a freshly loaded table with the caret in "after", so a change by one button
    // cannot carry over to the next.
    for (int b : { Btn::BtnInsertRows, Btn::BtnInsertColumns, Btn::BtnInsertCells, Btn::BtnDeleteCells,
             Btn::BtnDeleteRows, Btn::BtnDeleteColumns, Btn::BtnSplitCells }) {
        load(kTable, QStringLiteral("after"));
        const QString before = editor->Text();
        click({ b });
        EXPECT_EQ(editor->Text(), before) << b;
    }
}

struct TableCase
{
    const char* name;
    int button;
    // The markup between TBODY tags with all CRLFs removed.
    const char* rows; // the rows written back
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolbarTables : public ToolbarTest, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(ToolbarTables, ChangeTheTableAtTheCaret)
{
    // The caret sits in b2, second row and second column, which each case acts on.
    load(kTable, QStringLiteral("b2"));
    click({ GetParam().button });
    const QString text = body();
    const int from = int(text.indexOf(QStringLiteral("<TBODY>")));
    const int to = int(text.indexOf(QStringLiteral("</TBODY>")));
    ASSERT_TRUE(from >= 0 && to > from) << text.toStdString();
    // The offset 7 is the length of "<TBODY>", so rows starts just after the opening tag.
    QString rows = text.mid(from + 7, to - from - 7);
    rows.remove(QStringLiteral("\r\n"));
    EXPECT_EQ(rows.toStdString(), std::string(GetParam().rows));
    // What is written reads back the same.
    editor->setText(editor->Text());
    EXPECT_EQ(body(), text);
}

// New cells hold &nbsp;; rows and columns are inserted before the caret's row or column, a single
// cell before the caret's cell in its row, and a split adds a cell after it; the delete buttons
// remove the caret's cell, row or column.
INSTANTIATE_TEST_SUITE_P(Cases, ToolbarTables,
    ::testing::Values(
        TableCase { "InsertRows", Btn::BtnInsertRows,
            "<TR><TD>a1</TD><TD>b1</TD></TR><TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR><TR><TD>a2</TD><TD>b2</TD></TR>" },
        TableCase { "InsertColumns", Btn::BtnInsertColumns,
            "<TR><TD>a1</TD><TD>&nbsp;</TD><TD>b1</TD></TR><TR><TD>a2</TD><TD>&nbsp;</TD><TD>b2</TD></TR>" },
        TableCase { "InsertCellsInOneRow", Btn::BtnInsertCells,
            "<TR><TD>a1</TD><TD>b1</TD></TR><TR><TD>a2</TD><TD>&nbsp;</TD><TD>b2</TD></TR>" },
        TableCase { "SplitAPlainCell", Btn::BtnSplitCells,
            "<TR><TD>a1</TD><TD>b1</TD></TR><TR><TD>a2</TD><TD>b2</TD><TD>&nbsp;</TD></TR>" },
        TableCase { "DeleteCells", Btn::BtnDeleteCells, "<TR><TD>a1</TD><TD>b1</TD></TR><TR><TD>a2</TD></TR>" },
        TableCase { "DeleteRows", Btn::BtnDeleteRows, "<TR><TD>a1</TD><TD>b1</TD></TR>" },
        TableCase { "DeleteColumns", Btn::BtnDeleteColumns, "<TR><TD>a1</TD></TR><TR><TD>a2</TD></TR>" }),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST_F(ToolbarTest, DeleteCellsMovesTheRestOfTheRowLeft)
{
    // Three cells per row and the caret in the first, so deleting it must shift b and c left while
    // the second row stays whole.
    load(
        QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>"),
        QStringLiteral("a"));
    click({ Btn::BtnDeleteCells });
    QString text = body();
    text.remove(QStringLiteral("\r\n"));
    // The loaded table had no TBODY, so the check searches the whole body rather than cutting
    // between tags.
    EXPECT_TRUE(text.contains(QStringLiteral("<TR><TD>b</TD><TD>c</TD></TR><TR><TD>d</TD><TD>e</TD><TD>f</TD></TR>")))
        << text.toStdString();
}

// --- insert-table dialog ------------------------------------------------------------------------------

class TableDialogTest : public ToolbarTest
{
protected:
    // Plays the dialog: `play` gets the shown dialog and its boxes.
    void drive(std::function<void(frmTable&)> play)
    {
        // The driver plays every modal dialog opened from now on, until replaced or cleared in
        // TearDown.
        core::setModalDriver([this, play](QDialog& d) {
            auto& dialog = static_cast<frmTable&>(d);
            ASSERT_EQ(dialog.objectName(), QStringLiteral("frmTable"));
            // The parent is kept so a test can check which window owns the dialog.
            owner = dialog.parentWidget();
            // The dialog is shown and made active so that focus moves made by a play deliver focus
            // events to its boxes.
            dialog.show();
            dialog.activateWindow();
            QApplication::setActiveWindow(&dialog);
            // One entry per opening, taken before the play edits anything: Rows, Cols, TableAttrs,
            // CellAttrs, TableCaption, in that order.
            seen.append({ box(dialog, "Rows")->text(), box(dialog, "Cols")->text(), box(dialog, "TableAttrs")->text(),
                box(dialog, "CellAttrs")->text(), box(dialog, "TableCaption")->text() });
            play(dialog);
        });
    }
    // Finds a box by object name; a wrong name gives null.
    static QLineEdit* box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); }
    static QPushButton* button(QDialog& d, const char* name) { return d.findChild<QPushButton*>(QLatin1String(name)); }
    static void pressEnter(QDialog& d)
    {
        // The key goes to the dialog itself, as an Enter press on its default button would, and
        // sendEvent handles it before returning.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&d, &enter);
    }

    QWidget* owner = nullptr;
    // Box texts seen at each opening, in opening order.
    QList<QStringList> seen;
};

TEST_F(TableDialogTest, DefaultsInsertAFourByFourTable)
{
    load(QStringLiteral("<p>x</p>"));
    editor->designEditor()->moveCursor(QTextCursor::End);
    // Clicking Ok with the boxes untouched accepts the defaults.
    drive([](frmTable& d) { button(d, "OkCmd")->click(); });
    click({ Btn::BtnAddTable });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().at(0), QStringLiteral("4"));
    EXPECT_EQ(seen.first().at(1), QStringLiteral("4"));
    EXPECT_EQ(seen.first().at(2), frmTable::kDefaultTableAttributes);
    // The dialog is parented to the program's main window, not the editor.
    EXPECT_EQ(owner, fakeMain.get());
    // On insertion every table attribute is written quoted.
    const QString text = editor->Text();
    EXPECT_TRUE(
        text.contains(QStringLiteral("<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\" "
                                     "style=\"border-collapse: collapse\" bordercolor=\"#808080\" width=\"80%\">")))
        << text.toStdString();
    // Four rows of four cells, and no caption when the caption box is empty.
    EXPECT_EQ(text.count(QStringLiteral("<TR>")), 4);
    EXPECT_EQ(text.count(QStringLiteral("<TD>")), 16);
    EXPECT_FALSE(text.contains(QStringLiteral("<CAPTION>")));
    // Reopened, the table keeps its rows, cells and attributes (quotes written only where needed);
    // from then on it is saved unchanged.
    editor->setText(text);
    const QString reopened = editor->Text();
    EXPECT_TRUE(
        reopened.contains(QStringLiteral("<TABLE border=1 cellpadding=2 cellspacing=0 "
                                         "style=\"border-collapse: collapse\" bordercolor=#808080 width=\"80%\">")))
        << reopened.toStdString();
    EXPECT_EQ(reopened.count(QStringLiteral("<TD>")), 16);
    editor->setText(reopened);
    EXPECT_EQ(editor->Text(), reopened);
}

TEST_F(TableDialogTest, SizesCellAttributesAndCaption)
{
    load(QStringLiteral("<p>x</p>"));
    drive([](frmTable& d) {
        box(d, "Rows")->setText(QStringLiteral("2"));
        box(d, "Cols")->setText(QStringLiteral("3"));
        // Table attributes are written as typed, while cell attributes and caption are trimmed
        // first.
        box(d, "TableAttrs")->setText(QStringLiteral("border=1"));
        box(d, "CellAttrs")->setText(QStringLiteral("  valign=top "));
        box(d, "TableCaption")->setText(QStringLiteral(" Sizes & <units> "));
        button(d, "OkCmd")->click();
    });
    click({ Btn::BtnAddTable });
    const QString text = editor->Text();
    // The caption is trimmed and its &, < and > escaped, and it follows the TABLE tag directly.
    EXPECT_TRUE(text.contains(QStringLiteral("<TABLE border=1>\r\n<CAPTION>Sizes &amp; &lt;units&gt;</CAPTION>")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<TR>")), 2);
    // Two rows of three give six cells, each carrying the trimmed attribute.
    EXPECT_EQ(text.count(QStringLiteral("<TD valign=top>")), 6);
    editor->setText(text);
    const QString reopened = editor->Text();
    editor->setText(reopened);
    EXPECT_EQ(editor->Text(), reopened);
    EXPECT_TRUE(reopened.contains(QStringLiteral("<CAPTION>Sizes &amp; &lt;units&gt;</CAPTION>")));
}

TEST_F(TableDialogTest, LeavingTheRowsBoxChecksTheRange)
{
    load(QStringLiteral("<p>x</p>"));
    drive([this](frmTable& d) {
        QLineEdit* rows = box(d, "Rows");
        // The focus is placed on Rows first so that leaving it runs its check.
        rows->setFocus(Qt::OtherFocusReason);
        rows->setText(QStringLiteral("0"));
        // Tabbing to Cols with 0 in Rows raises the range message, puts "4" back and returns focus
        // to Rows.
        box(d, "Cols")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Rows number should be between 1 and 50"));
        EXPECT_EQ(dialogs.last().style, 64);
        EXPECT_EQ(rows->text(), QStringLiteral("4"));
        EXPECT_EQ(QApplication::focusWidget(), rows);

        bool cancel = false;
        box(d, "Cols")->setText(QStringLiteral("51"));
        // Cols_Validate reports refusal through its flag: 51 sets it and restores "4".
        d.Cols_Validate(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Column number should be between 1 and 50"));
        EXPECT_EQ(box(d, "Cols")->text(), QStringLiteral("4"));
        box(d, "Cols")->setText(QStringLiteral("50"));
        // 50 is accepted as the upper bound; the flag, set before, is written false again.
        d.Cols_Validate(cancel);
        EXPECT_FALSE(cancel);
        // Cancelling after the checks must insert no table at all.
        button(d, "CancelCmd")->click();
    });
    click({ Btn::BtnAddTable });
    EXPECT_FALSE(body().contains(QStringLiteral("TABLE")));
}

struct RefusalCase
{
    const char* name;
    // Typed into Rows; "" leaves the box empty.
    const char* rows;
    const char* cols;
    // The first message the scripted dialogs record.
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableDialogRefusals : public TableDialogTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(TableDialogRefusals, OkAndEnterRefuse)
{
    load(QStringLiteral("<p>x</p>"));
    const QString before = editor->Text();
    bool stayedOpen = false;
    drive([&](frmTable& d) {
        box(d, "Rows")->setText(QLatin1String(GetParam().rows));
        box(d, "Cols")->setText(QLatin1String(GetParam().cols));
        // Enter with a bad count must leave the dialog open and not accepted.
        pressEnter(d);
        stayedOpen = d.isVisible() && d.result() == QDialog::Rejected;
        // A refused range puts "4" back: type the numbers again for the button.
        box(d, "Rows")->setText(QLatin1String(GetParam().rows));
        box(d, "Cols")->setText(QLatin1String(GetParam().cols));
        button(d, "OkCmd")->click();
        stayedOpen = stayedOpen && d.isVisible();
        // Cancel closes the dialog so the click that opened it returns.
        button(d, "CancelCmd")->click();
    });
    click({ Btn::BtnAddTable });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(editor->Text(), before);
    ASSERT_GE(dialogs.count(), 1);
    // Only the first message is compared; in HugeTable both counts are out of range and the rows
    // message comes first, so Rows is checked before Cols.
    EXPECT_EQ(dialogs.asked().first().text, QLatin1String(GetParam().message));
}

// Counts above 50 get the range message, while empty or zero counts get the positive-integer
// message for that box.
INSTANTIATE_TEST_SUITE_P(Cases, TableDialogRefusals,
    ::testing::Values(RefusalCase { "SixtyRows", "60", "4", "Rows number should be between 1 and 50" },
        RefusalCase { "HugeTable", "99999", "99999", "Rows number should be between 1 and 50" },
        RefusalCase { "SixtyColumns", "3", "60", "Column number should be between 1 and 50" },
        RefusalCase { "EmptyRows", "", "4", "Please specify a positive integer for the number of table rows." },
        RefusalCase { "ZeroRows", "0", "4", "Please specify a positive integer for the number of table rows." },
        RefusalCase { "EmptyColumns", "4", "", "Please specify a positive integer for the number of table columns." }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(TableDialogTest, CancelAndCloseBoxInsertNothingAndReopeningStartsAfresh)
{
    load(QStringLiteral("<p>x</p>"));
    const QString before = editor->Text();
    drive([](frmTable& d) {
        box(d, "Rows")->setText(QStringLiteral("7"));
        box(d, "CellAttrs")->setText(QStringLiteral("align=center"));
        button(d, "CancelCmd")->click();
    });
    // Calling InsertTable directly opens the dialog too; cancelled, it returns false and counts as
    // an opening in seen.
    EXPECT_FALSE(editor->InsertTable());
    click({ Btn::BtnAddTable });
    EXPECT_EQ(editor->Text(), before);

    drive([](frmTable& d) {
        box(d, "Cols")->setText(QStringLiteral("9"));
        // The close box counts as a cancel: nothing is inserted.
        d.close();
    });
    click({ Btn::BtnAddTable });
    EXPECT_EQ(editor->Text(), before);
    // Three openings: the direct call and the two clicks, each starting from the defaults whatever
    // was typed in the one before.
    ASSERT_EQ(seen.size(), 3);
    for (const QStringList& opened : seen)
        EXPECT_EQ(opened,
            (QStringList {
                QStringLiteral("4"), QStringLiteral("4"), frmTable::kDefaultTableAttributes, QString(), QString() }));
}

TEST_F(TableDialogTest, DigitsOnlyInTheNumberBoxes)
{
    // Made directly, without the driver, so its boxes can be typed into without running a modal
    // loop.
    frmTable dialog;
    QLineEdit* rows = box(dialog, "Rows");
    rows->clear();
    for (const QString& key : { QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("-"), QStringLiteral("2") }) {
        // Each press carries its text; for these keys the upper-cased character equals the Qt::Key
        // code.
        QKeyEvent press(QEvent::KeyPress, key.at(0).toUpper().unicode(), Qt::NoModifier, key);
        QApplication::sendEvent(rows, &press);
    }
    // Only the digits are kept: "1", "x", "-", "2" gives "12".
    EXPECT_EQ(rows->text(), QStringLiteral("12"));
}

// What a user does in a chapter summary: a bold word, a red word, a bulleted line and a table
// from the dialog; saved and reopened, the text stays as it was saved.
TEST_F(TableDialogTest, FormattedSummaryIsSavedAndReopened)
{
    load(QStringLiteral("<p>Photosynthesis makes sugar</p>"), QStringLiteral("Photosynthesis"));
    click({ Btn::BtnBold });
    select(QStringLiteral("sugar"));
    dialogs.chooseColor(QColor(255, 0, 0));
    click({ Btn::BtnForeColor });
    // A copy of the caret; it follows the document through later edits.
    QTextCursor end = editor->designEditor()->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    // An empty character format keeps "light" from taking on the red of the word before.
    end.insertText(QStringLiteral("light"), QTextCharFormat());
    editor->designEditor()->setTextCursor(end);
    click({ Btn::BtnBullets });
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    // A new empty block after the bulleted line; clicking Bullets again takes it out of the list,
    // so the table goes after the list.
    editor->designEditor()->setTextCursor(end);
    click({ Btn::BtnBullets });
    drive([](frmTable& d) { button(d, "OkCmd")->click(); });
    click({ Btn::BtnAddTable });

    const QString saved = editor->Text();
    for (const QString& piece :
        { QStringLiteral("<P><STRONG>Photosynthesis</STRONG> makes <FONT color=#ff0000>sugar</FONT></P>"),
            QStringLiteral("<UL>\r\n<LI>light</LI></UL>"), QStringLiteral("<TABLE border=\"1\"") })
        EXPECT_TRUE(saved.contains(piece)) << piece.toStdString() << "\nin " << saved.toStdString();
    // Four TR tags come only from the default table, so no other table was added.
    EXPECT_EQ(saved.count(QStringLiteral("<TR>")), 4);
    editor->setText(saved);
    const QString reopened = editor->Text();
    // Reopening drops the quotes only on the table's border, cellpadding, cellspacing and
    // bordercolor values; everything else must come back unchanged.
    QString expected = saved;
    expected.replace(QStringLiteral("<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\""),
        QStringLiteral("<TABLE border=1 cellpadding=2 cellspacing=0"));
    expected.replace(QStringLiteral("bordercolor=\"#808080\""), QStringLiteral("bordercolor=#808080"));
    EXPECT_EQ(reopened, expected);
    editor->setText(reopened);
    EXPECT_EQ(editor->Text(), reopened);
}

// --- equation editor ---------------------------------------------------------------------------------

class EquationButtonTest : public ToolbarTest
{
protected:
    void setEquationEditor(const QString& command)
    {
        // Appending keeps the ini's existing settings; the new [Programs] section names the
        // command the button runs.
        QFile ini(platform::programPath(QStringLiteral("quizloom.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\r\n[Programs]\r\nEquationEditor=%1\r\n").arg(command).toUtf8());
    }
    // A program of our own: a copy of sleep under a name no other process has.
    QString program(const QString& name)
    {
        // The copy lives in the fixture's temporary folder, which is removed with the fixture.
        const QString path = bin.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        // Execute permission for the owner is added so the copy can be started.
        QFile(path).setPermissions(QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    // Temporary folder holding the program copies.
    QTemporaryDir bin;
};

TEST_F(EquationButtonTest, MissingProgramGivesTheMessage)
{
    QStringList started;
    // Records any start request and reports success, so nothing is really run.
    core::setProgramStarter([&](const QString& c) {
        started << c;
        return true;
    });
    // Any modal dialog opening here fails the test: a missing program must bring only the message.
    core::setModalDriver([](QDialog& d) { ADD_FAILURE() << d.objectName().toStdString() << " opened"; });
    setEquationEditor(bin.filePath(QStringLiteral("not-there")));
    click({ Btn::BtnEquEditor });
    ASSERT_EQ(dialogs.count(), 1);
    // The message comes from the text table under Editor/MSEqEditor_missing; it must also be
    // non-empty, so an empty lookup cannot pass.
    EXPECT_EQ(dialogs.last().text,
        modMainModule::GetMessageText(QStringLiteral("Editor"), QStringLiteral("MSEqEditor_missing")));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(dialogs.last().style, 64);
    EXPECT_TRUE(started.isEmpty());
}

// With no program named, the button opens the program's own equation editor; the picture saved there
// comes into the text at the caret, from the images folder.
class OwnEquationEditorTest : public EquationButtonTest
{
protected:
    void SetUp() override
    {
        EquationButtonTest::SetUp();
        // Start requests are recorded only; with no program configured none should arrive.
        core::setProgramStarter([this](const QString& c) {
            started << c;
            return true;
        });
        load(QStringLiteral("<P>x = y</P>"), QStringLiteral("="));
        QTextCursor caret = editor->designEditor()->textCursor();
        // The selection on "=" is collapsed to its start, leaving the caret between "x " and "=
        // y".
        caret.setPosition(caret.selectionStart());
        editor->designEditor()->setTextCursor(caret);
    }

    // Types a formula into the window and saves its picture at the path the save dialog proposes, or
    // at `elsewhere`; with save false the window is closed without saving.
    void equation(bool save, const QString& elsewhere = QString())
    {
        // Captured by copy so save and elsewhere outlive this call; the window is played inside
        // the click below.
        core::setModalDriver([=, this](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmQuestionEditor"));
            auto& window = static_cast<frmQuestionEditor&>(d);
            window.Text2()->setPlainText(QStringLiteral("a sup 2 + b sup 2 = c sup 2"));
            if (!save) {
                window.close();
                return;
            }
            // The picture's dialog, then the formula file's: each saved as proposed, unless the
            // picture goes elsewhere (and then the formula file is not kept).
            dialogs.whileOpen([this, elsewhere](const dialogs::Request& r) {
                // Only save dialogs are answered here; other requests take the scripted dialogs'
                // default answer.
                if (r.kind != dialogs::Kind::SaveFile)
                    return;
                proposals << r.initial;
                if (proposals.size() == 1)
                    dialogs.choosePath(elsewhere.isEmpty() ? r.initial : elsewhere);
                else if (elsewhere.isEmpty())
                    dialogs.choosePath(r.initial);
            });
            window.mnuSave_Click();
            // The hook is removed so later requests in the test are not answered by it.
            dialogs.whileOpen(nullptr);
        });
        click({ Btn::BtnEquEditor });
    }

    // The source of the one picture of the text, and where it stands in the text.
    QString pictureSource(qsizetype* at = nullptr)
    {
        const QString html = editor->Text();
        // Captures the src value up to its closing quote.
        static const QRegularExpression img(QStringLiteral("<IMG src=\"([^\"]+)\""));
        const QRegularExpressionMatch m = img.match(html);
        // Without a picture the result is empty and at is left as it was.
        if (!m.hasMatch())
            return {};
        if (at)
            *at = m.capturedStart();
        // Exactly one picture is expected in the text.
        EXPECT_EQ(html.count(QStringLiteral("<IMG")), 1) << html.toStdString();
        return m.captured(1);
    }

    // File names only, compared before and after to see whether anything was written there.
    QStringList imagesFolderFiles() const { return QDir(richcontent::picturesFolder()).entryList(QDir::Files); }

    // Commands handed to the program starter.
    QStringList started;
    QStringList proposals; // what the save dialogs proposed, in order
};

TEST_F(OwnEquationEditorTest, TheSavedPictureLandsAtTheCaret)
{
    equation(true);
    // The window is the program's own, so no outside program is started.
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(proposals.size(), 2);
    const QString proposed = proposals.first();
    // The picture is proposed inside the images folder, as a .bmp that reads back as an image.
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QFileInfo(richcontent::picturesFolder()).absoluteFilePath());
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".bmp"))) << proposed.toStdString();
    EXPECT_FALSE(QImage(proposed).isNull());
    qsizetype at = -1;
    EXPECT_EQ(pictureSource(&at), proposed);
    const QString html = editor->Text();
    // The picture stands between "x " and "= y", where SetUp left the caret.
    EXPECT_LT(html.indexOf(QStringLiteral("x ")), at);
    EXPECT_GT(html.indexOf(QStringLiteral("= y")), at);
    // The formula file is proposed beside the picture, not over it.
    EXPECT_EQ(proposals.at(1), proposed.chopped(3) + QStringLiteral("eqn"));
    EXPECT_TRUE(QFileInfo(proposals.at(1)).isFile());
    // The window's own question (keep the formula too?) was answered No.
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Do you want to save this as a formula?")));
}

TEST_F(OwnEquationEditorTest, ClosedWithoutSavingAddsNothing)
{
    const QString before = editor->Text();
    const QStringList files = imagesFolderFiles();
    equation(false);
    // Neither the text nor the images folder may change.
    EXPECT_EQ(editor->Text(), before);
    EXPECT_EQ(imagesFolderFiles(), files);
}

// A picture saved outside the images folder comes in as a copy there, as a pasted picture does.
TEST_F(OwnEquationEditorTest, APictureSavedElsewhereIsCopiedIntoTheImagesFolder)
{
    // A folder outside the images folder; the picture is saved there as a gif.
    QTemporaryDir outside;
    const QString path = outside.filePath(QStringLiteral("pythagoras.gif"));
    equation(true, path);
    // The picture stays where it was saved, and the text points to a readable copy inside the
    // images folder.
    EXPECT_TRUE(QFileInfo(path).isFile());
    const QString source = pictureSource();
    ASSERT_FALSE(source.isEmpty()) << editor->Text().toStdString();
    EXPECT_EQ(QFileInfo(source).absolutePath(), QFileInfo(richcontent::picturesFolder()).absoluteFilePath());
    EXPECT_FALSE(QImage(source).isNull());
}

TEST_F(EquationButtonTest, RunningProgramIsNotStartedAgainAndAnIdleOneIs)
{
    // A copy of sleep under its own name, running for 60 seconds while the button is clicked.
    const QString running = program(QStringLiteral("eqn-running"));
    QProcess process;
    process.start(running, { QStringLiteral("60") });
    ASSERT_TRUE(process.waitForStarted());
    QStringList started;
    core::setProgramStarter([&](const QString& c) {
        started << c;
        return true;
    });
    // The configured command carries an argument, so it is the whole string that gets started.
    setEquationEditor(running + QStringLiteral(" 30"));
    click({ Btn::BtnEquEditor });
    // The process is stopped and waited for before the second click, so that click finds no
    // running instance.
    process.kill();
    process.waitForFinished();
    ASSERT_EQ(dialogs.count(), 1);
    // While the copy runs, the button only brings this message and starts nothing.
    EXPECT_EQ(dialogs.last().text,
        QStringLiteral("Another instance of equation editor is already running. Please use that instance."));
    EXPECT_TRUE(started.isEmpty());

    // Once the copy has stopped, the same button starts the configured command unchanged and
    // raises no further message.
    click({ Btn::BtnEquEditor });
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(started, QStringList { running + QStringLiteral(" 30") });
}

} // namespace
