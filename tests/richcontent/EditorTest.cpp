/*
 * Tests the editor control with googletest, mostly through one fixture that builds a fresh
 * ctrlEditor for every test and counts its Change signal. The design view is driven by key events
 * sent straight to its text edit, and the source view by rewriting its plain text. Every view test
 * ends by reading Text(), so each one checks which copy of the document, design or source, the
 * editor keeps. Parameterised suites feed named cases, and each PrintTo prints only a case's name.
 * ShowToolTips and HoveredButtonName are globals that tests change, so the fixture and
 * HoverLookAndReset put them back.
 */
#include "richcontent/ctrlEditor.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/ClickableImage.h"
#include "platform/DisplayInfo.h"
#include "platform/Twips.h"
#include "richcontent/TextResources.h"
#include "richcontent/modHTML.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// googletest picks up this overload when a QString comparison fails, so the message shows the text
// in quotes as UTF-8 instead of the object's bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Every Text() result in these tests starts with this prologue: the doctype line and an empty
// HEAD, each line ending in CRLF. Tests append the BODY part they expect.
const QString kHeader = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                       "<HTML><HEAD></HEAD>\r\n");

class EditorTest : public ProgramTest
{
protected:
    // The base is set up before the editor is built, so the globals it prepares exist during
    // construction. Every Change signal adds one to changes, which tests compare with the number
    // of user edits.
    void SetUp() override
    {
        ProgramTest::SetUp();
        editor = std::make_unique<ctrlEditor>();
        QObject::connect(editor.get(), &ctrlEditor::Change, [this] { ++changes; });
    }
    void TearDown() override
    {
        // The editor is destroyed before the base tears down, so it goes while the folder and
        // globals it used still exist.
        editor.reset();
        // EditorToolTips may set this to 1; putting it back to 0 keeps that setting from reaching
        // later tests.
        modMainModule::ShowToolTips = 0;
        ProgramTest::TearDown();
    }

    // Sends a press and a release for each character straight to the design view, whether or not
    // it has focus. For ASCII letters the upper-cased code equals the Qt key code (Key_A is 0x41),
    // and the text argument carries the character actually inserted. Typing "xyz" is therefore
    // three press/release pairs.
    void type(const QString& text)
    {
        for (QChar c : text) {
            const int key = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor->designEditor(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor->designEditor(), &release);
        }
    }
    // Replaces every occurrence of from and writes the result back with one setPlainText call,
    // which ChangeFollows... and SourceEdits... count as a single Change.
    void editSource(const QString& from, const QString& to)
    {
        QString source = editor->sourceEditor()->toPlainText();
        source.replace(from, to);
        editor->sourceEditor()->setPlainText(source);
    }
    // Finds a descendant by object name. The result is null when no widget has that name, so tests
    // that depend on it assert before using it.
    template <class T> T* child(const QString& name) const { return editor->findChild<T*>(name); }

    // Records the messages the editor shows instead of displaying them, so tests can count them
    // and read the last one's text and style.
    ScriptedDialogs dialogs;
    std::unique_ptr<ctrlEditor> editor;
    int changes = 0;
};

// Lower-case input comes back with upper-case tags, B becomes STRONG, each paragraph starts on its
// own CRLF line, and exactly one BODY tag is present.
TEST_F(EditorTest, TextIsTheStoredDialect)
{
    editor->setText(QStringLiteral("<html><body><p>a</p><p>b <b>c</b></p></body></html>"));
    const QString text = editor->Text();
    EXPECT_EQ(text, kHeader + QStringLiteral("<BODY>\r\n<P>a</P>\r\n<P>b <STRONG>c</STRONG></P></BODY></HTML>"));
    EXPECT_EQ(text.count(QStringLiteral("<BODY>")), 1);
    // Stored form: the paragraphs as breaks, the break at the very start of the body gone.
    EXPECT_EQ(modHTML::CleanHTMLBody(text, QStringLiteral("<BR>")),
        kHeader + QStringLiteral("<BODY>a\r\n<BR>b <STRONG>c</STRONG></BODY></HTML>"));
    // BodyHTML is the part between the BODY tags, leading CRLF included. BodyText is the plain
    // text with the paragraphs joined by CRLF.
    EXPECT_EQ(editor->BodyHTML(), QStringLiteral("\r\n<P>a</P>\r\n<P>b <STRONG>c</STRONG></P>"));
    EXPECT_EQ(editor->BodyText(), QStringLiteral("a\r\nb c"));
}

TEST_F(EditorTest, EmptyTextGivesTheEmptyDocument)
{
    // A new editor gives the same empty document as one cleared with an empty string after having
    // content.
    EXPECT_EQ(editor->Text(), kHeader + QStringLiteral("<BODY></BODY></HTML>"));
    editor->setText(QStringLiteral("<p>x</p>"));
    editor->setText(QString());
    EXPECT_EQ(editor->Text(), kHeader + QStringLiteral("<BODY></BODY></HTML>"));
    EXPECT_EQ(editor->BodyText(), QString());
}

TEST_F(EditorTest, FlashCardStyleSheetLinkStaysAfterTheBody)
{
    // The flash-card window puts its style sheet link after the body tag of the empty document.
    QString text = editor->Text();
    const QString link = QStringLiteral("<LINK href=\"%1/fc.css\" type=text/css rel=stylesheet>").arg(folder->path());
    // The link goes in after a lower-case body tag; the expected result shows the tag upper-cased
    // and the link kept inside the body.
    text.replace(QStringLiteral("<BODY>"), QStringLiteral("<body>") + link);
    editor->setText(text);
    EXPECT_EQ(editor->Text(), kHeader + QStringLiteral("<BODY>") + link + QStringLiteral("</BODY></HTML>"));
    // setText replaces the whole document, so the next card drops the link.
    editor->setText(QStringLiteral("<p>next card</p>"));
    EXPECT_FALSE(editor->Text().contains(QStringLiteral("LINK")));
}

TEST_F(EditorTest, ChangeFollowsTheUsersEditsOnly)
{
    editor->setText(QStringLiteral("<p>start</p>"));
    // Loading text from code does not count as a user edit.
    EXPECT_EQ(changes, 0);
    // Moving to the end makes the typed letters join the last word, giving "startxyz".
    editor->designEditor()->moveCursor(QTextCursor::End);
    type(QStringLiteral("xyz"));
    // Each of the three typed characters is one Change.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(editor->Text().contains(QStringLiteral("<P>startxyz</P>")));

    changes = 0;
    editor->setText(QStringLiteral("<p>other</p>"));
    // Switching views and clearing the code view are not user edits either, so the count stays at
    // zero.
    editor->imgActionOver_Click(ctrlEditor::BtnCodeView);
    editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    editor->ClearCodeView();
    EXPECT_EQ(changes, 0);
}

TEST_F(EditorTest, SourceEditsReachTheDocumentThroughTheDesignView)
{
    editor->setText(QStringLiteral("<p>one</p>"));
    editor->imgActionOver_Click(ctrlEditor::BtnCodeView);
    EXPECT_EQ(editor->currentView(), ctrlEditor::ViewSource);
    EXPECT_TRUE(editor->sourceEditor()->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->designEditor()->isVisibleTo(editor.get()));
    ASSERT_TRUE(editor->sourceEditor()->toPlainText().contains(QStringLiteral("<P>one</P>")));

    // One setPlainText, so exactly one Change.
    editSource(QStringLiteral("<P>one</P>"), QStringLiteral("<P>two <EM>2</EM></P>"));
    EXPECT_EQ(changes, 1);
    // Until the host switches to the design view, Text is the document as the source view found it.
    EXPECT_TRUE(editor->Text().contains(QStringLiteral("<P>one</P>")));

    // Selecting the design view parses the source text into the design document, and only from
    // then on does Text report it.
    editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    EXPECT_EQ(editor->currentView(), ctrlEditor::ViewDesign);
    EXPECT_TRUE(editor->Text().contains(QStringLiteral("<P>two <EM>2</EM></P>")));
    EXPECT_TRUE(editor->designEditor()->isVisibleTo(editor.get()));
    // The editor remembers the design-view button as the last one pressed.
    EXPECT_EQ(editor->lastButton(), ctrlEditor::BtnDesignView);
}

// The older copy never replaces a newer document.
struct ViewCase
{
    // The name is used as the test-name suffix by the generator below, so it may hold only
    // letters, digits and underscores.
    const char* name;
    // Steps run between loading "<p>first</p>" and the final switch to the design view.
    std::function<void(ctrlEditor&)> steps;
    // A fragment the final Text must contain.
    QString expected;
};

// Prints only the name, because a std::function has no printable form.
void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorViews : public EditorTest, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(EditorViews, KeepTheNewestDocument)
{
    editor->setText(QStringLiteral("<p>first</p>"));
    // The steps may leave the editor in any view. The click that follows always returns to design,
    // so Text shows whichever copy survived.
    GetParam().steps(*editor);
    editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    EXPECT_TRUE(editor->Text().contains(GetParam().expected)) << editor->Text().toStdString();
}

// Inserts text directly without key events, so it works on any editor passed in and not only on
// the fixture's.
void typeAtEnd(ctrlEditor& e, const QString& text)
{
    e.designEditor()->moveCursor(QTextCursor::End);
    e.designEditor()->insertPlainText(text);
}

// Each case must end with its own latest text and not with the older "first". The generator turns
// each case name into the test name.
INSTANTIATE_TEST_SUITE_P(Cases, EditorViews,
    ::testing::Values(ViewCase { "SetDesignViewAfterTextLet",
                          [](ctrlEditor& e) {
                              e.setText(QStringLiteral("<p>second</p>"));
                              // Selecting design right after setText must not restore the earlier
                              // document.
                              e.setDesignView();
                          },
                          QStringLiteral("<P>second</P>") },
        ViewCase { "TextLetWhileInSourceView",
            [](ctrlEditor& e) {
                e.imgActionOver_Click(ctrlEditor::BtnCodeView);
                // Text set while the source view is shown must not be overwritten by the source
                // text when design is selected again.
                e.setText(QStringLiteral("<p>second</p>"));
            },
            QStringLiteral("<P>second</P>") },
        ViewCase { "DesignEditsAfterVisitingTheSource",
            [](ctrlEditor& e) {
                e.imgActionOver_Click(ctrlEditor::BtnCodeView);
                e.imgActionOver_Click(ctrlEditor::BtnDesignView);
                // After the visit, the source copy still holds "first", and the text typed
                // afterwards must win over it.
                typeAtEnd(e, QStringLiteral("+typed"));
                e.setDesignView();
            },
            QStringLiteral("<P>first+typed</P>") },
        ViewCase { "PreviewThenDesign",
            [](ctrlEditor& e) {
                typeAtEnd(e, QStringLiteral("+typed"));
                // In this case the final design click comes after a preview, and the typed text
                // must still be there.
                e.imgActionOver_Click(ctrlEditor::BtnPreview);
            },
            QStringLiteral("<P>first+typed</P>") },
        ViewCase { "SourceViewChosenTwice",
            [](ctrlEditor& e) {
                e.imgActionOver_Click(ctrlEditor::BtnCodeView);
                QString s = e.sourceEditor()->toPlainText();
                e.sourceEditor()->setPlainText(s.replace(QStringLiteral("first"), QStringLiteral("edited")));
                // Choosing the source view a second time must not reload it from the design view
                // and lose "edited".
                e.imgActionOver_Click(ctrlEditor::BtnCodeView);
            },
            QStringLiteral("<P>edited</P>") },
        ViewCase { "SourceEditsShownInThePreview",
            [](ctrlEditor& e) {
                e.imgActionOver_Click(ctrlEditor::BtnCodeView);
                QString s = e.sourceEditor()->toPlainText();
                e.sourceEditor()->setPlainText(s.replace(QStringLiteral("first"), QStringLiteral("edited")));
                // The preview is built from the edited source and not from the design document.
                e.imgActionOver_Click(ctrlEditor::BtnPreview);
                EXPECT_TRUE(e.previewBrowser()->toPlainText().contains(QStringLiteral("edited")));
            },
            QStringLiteral("<P>edited</P>") }),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// In a table Tab goes to the next cell, adding a row after the last one, and Shift+Tab goes back,
// as in a word processor; outside a table Tab moves the focus on and the text stays as it was.
TEST_F(EditorTest, TabMovesThroughTableCells)
{
    // These events carry no text, so only the key's navigation action runs.
    auto key = [this](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(editor->designEditor(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(editor->designEditor(), &release);
    };
    // The line edit after the editor gives a Tab outside a table somewhere to move the focus. The
    // window is made active so hasFocus can become true.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    editor->setParent(&host);
    // Qt deletes child widgets with their parent. Unparenting the editor before the host goes
    // keeps the host from deleting the widget the fixture's unique_ptr still owns.
    const auto release = qScopeGuard([this] { editor->setParent(nullptr); }); // the fixture owns it
    layout->addWidget(editor.get());
    auto* next = new QLineEdit(&host);
    layout->addWidget(next);
    host.show();
    QApplication::setActiveWindow(&host);

    QTextEdit* design = editor->designEditor();
    design->setFocus();
    // Text before the table means that moving to the start of the document later puts the caret
    // outside the table.
    type(QStringLiteral("Before"));
    QTextCursor cursor = design->textCursor();
    QTextTable* table = cursor.insertTable(2, 2);
    design->setTextCursor(table->cellAt(0, 0).firstCursorPosition());

    // Four cells, each followed by Tab. The Tab in the last cell (1,1) adds a third row, so the
    // "a3" typed next lands in cell (2,0).
    for (const QString& text :
        { QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b2") }) {
        type(text);
        key(Qt::Key_Tab);
    }
    type(QStringLiteral("a3")); // the Tab after the last cell added a row
    EXPECT_TRUE(design->hasFocus());
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    // Selects from a cell's first to its last caret position; an empty cell gives an empty string.
    auto cellText = [&](int row, int column) {
        QTextCursor c = table->cellAt(row, column).firstCursorPosition();
        c.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selectedText();
    };
    const char* expected[3][2] = { { "a1", "b1" }, { "a2", "b2" }, { "a3", "" } };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(cellText(r, c), QLatin1String(expected[r][c])) << r << "," << c;

    // Shift+Tab (and Backtab) go back a cell, selecting its text; in the first cell the caret stays.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    // From (2,0), Shift+Tab goes back to (1,1) and selects "b2".
    EXPECT_EQ(design->textCursor().selectedText(), QStringLiteral("b2"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(design->textCursor().selectedText(), QStringLiteral("a2"));
    // The typed character replaces the selected "a2", so the cell holds just "x".
    type(QStringLiteral("x"));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("x"));
    // Five steps back from (1,0) would go past the first cell; the caret stops at (0,0) and keeps
    // the focus.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(table->cellAt(design->textCursor()).row(), 0);
    EXPECT_EQ(table->cellAt(design->textCursor()).column(), 0);
    EXPECT_TRUE(design->hasFocus());

    // Outside the table the key leaves the editor.
    const QString before = editor->Text();
    // The start of the document is before the table, so the next Tab leaves the editor instead of
    // inserting anything.
    design->moveCursor(QTextCursor::Start);
    key(Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(editor->Text(), before);
}

TEST_F(EditorTest, PreviewShowsTheDocumentReadOnly)
{
    editor->setText(QStringLiteral("<p>look <a href=\"http://example.org\">here</a></p>"));
    QStringList seen;
    // The signal passes the button name by non-const reference. The handler overwrites it, and the
    // checks that follow show the view still switches to preview.
    QObject::connect(editor.get(), &ctrlEditor::PreviewClick, [&seen](QString& btn) {
        seen << btn;
        btn = QStringLiteral("changed by the host");
    });
    editor->imgActionOver_Click(ctrlEditor::BtnPreview);
    EXPECT_EQ(seen, QStringList { QStringLiteral("Preview") });
    EXPECT_EQ(editor->currentView(), ctrlEditor::ViewPreview);
    QTextBrowser* preview = editor->previewBrowser();
    EXPECT_TRUE(preview->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->designEditor()->isVisibleTo(editor.get()));
    EXPECT_TRUE(preview->isReadOnly());
    // Links in the preview are neither followed inside it nor opened outside.
    EXPECT_FALSE(preview->openLinks());
    EXPECT_FALSE(preview->openExternalLinks());
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("look here"));
    // Nothing is fetched: the answer is the placeholder of a picture that cannot be shown.
    EXPECT_EQ(preview->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.org/x.png")))
                  .value<QImage>(),
        richcontent::loadTextResource(QTextDocument::ImageResource, QUrl()).value<QImage>());
    // Text set while the preview is shown appears in it at once.
    editor->setText(QStringLiteral("<p>look again</p>"));
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("look again"));

    // Back to the design view: the document was not reloaded, so its undo history is still there.
    editor->designEditor()->moveCursor(QTextCursor::End);
    // This insertion leaves an undo step. The undo check below proves the design document was kept
    // across the preview rather than reloaded.
    editor->designEditor()->insertPlainText(QStringLiteral("!"));
    editor->imgActionOver_Click(ctrlEditor::BtnPreview);
    editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    EXPECT_EQ(editor->currentView(), ctrlEditor::ViewDesign);
    EXPECT_TRUE(editor->designEditor()->document()->isUndoAvailable());
    // One signal for each of the two preview clicks.
    EXPECT_EQ(seen.size(), 2);
}

struct ParagraphMarkCase
{
    const char* name;
    QString mark;
    // Whether the result keeps the empty middle paragraph as <P>&nbsp;</P>.
    bool keepsEmptyParagraph;
};

void PrintTo(const ParagraphMarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorParagraphMarks : public EditorTest, public ::testing::WithParamInterface<ParagraphMarkCase>
{
};

TEST_P(EditorParagraphMarks, EmptyParagraphMarksKeepTheirLine)
{
    editor->setText(QStringLiteral("<p>a</p>"));
    editor->imgActionOver_Click(ctrlEditor::BtnCodeView);
    // The source puts the mark alone in a paragraph between "a" and "b"; switching to design
    // parses it.
    editor->sourceEditor()->setPlainText(
        QStringLiteral("<HTML><BODY><P>a</P><P>%1</P><P>b</P></BODY></HTML>").arg(GetParam().mark));
    editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    const QString expected = QStringLiteral("<P>a</P>\r\n<P>&nbsp;</P>\r\n<P>b</P>");
    EXPECT_EQ(editor->Text().contains(expected), GetParam().keepsEmptyParagraph) << editor->Text().toStdString();
}

// Lower-case and mixed-case marks keep the empty line; the all-upper-case mark is expected not to.
INSTANTIATE_TEST_SUITE_P(Cases, EditorParagraphMarks,
    ::testing::Values(ParagraphMarkCase { "LowerCase", QStringLiteral("<o:p></o:p>"), true },
        ParagraphMarkCase { "MixedCase", QStringLiteral("<o:p></O:P>"), true },
        ParagraphMarkCase { "UpperCase", QStringLiteral("<O:P></O:P>"), false }),
    [](const ::testing::TestParamInfo<ParagraphMarkCase>& info) { return info.param.name; });

TEST_F(EditorTest, PictureInTheImagesFolder)
{
    const QString path = folder->file(QStringLiteral("db/images/p_0.png"));
    // A real 8x8 PNG under db/images, so the design view has a file it can load.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    editor->setText(QStringLiteral("<P>see <IMG align=absmiddle SRC='%1'></P>").arg(path));
    const QString text = editor->Text();
    // Expected output: the attribute is src with double quotes and comes first, and align is
    // written as absMiddle, whatever quoting and case the input used.
    const QString tag = QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(path);
    EXPECT_TRUE(text.contains(QStringLiteral("<P>see ") + tag + QStringLiteral("</P>"))) << text.toStdString();
    // GetImageSrc reads the path back from the text that starts at the IMG tag.
    EXPECT_EQ(modHTML::GetImageSrc(text.mid(text.indexOf(QStringLiteral("<IMG")))), path);
    EXPECT_FALSE(
        editor->designEditor()->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isNull());
}

TEST_F(EditorTest, OldWindowsPicturePathsPointAtTheImagesFolder)
{
    // A Windows path with backslashes keeps only its file name; the expected text puts it under
    // QuestionImagePath with a forward slash.
    editor->setText(QStringLiteral("<P><IMG src=\"C:\\Program Files\\Quiz\\db\\images\\q_1.bmp\"></P>"));
    EXPECT_TRUE(editor->Text().contains(
        QStringLiteral("<IMG src=\"%1/q_1.bmp\" align=absMiddle>").arg(modMainModule::QuestionImagePath)));
}

struct HeightCase
{
    const char* name;
    // Height in twips, which platform::tw converts to pixels.
    int twips;
};

void PrintTo(const HeightCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorHeights : public EditorTest, public ::testing::WithParamInterface<HeightCase>
{
};

TEST_P(EditorHeights, ControlFollowsTheEditingArea)
{
    const int before = editor->height();
    const int areaBefore = editor->designEditor()->height();
    // Both editing areas get the converted height. The control changes by the same amount as the
    // design area, so the space outside the editing area stays the same; the Shorter case checks
    // shrinking.
    editor->setControlHeight(GetParam().twips);
    EXPECT_EQ(editor->designEditor()->height(), platform::tw(GetParam().twips));
    EXPECT_EQ(editor->sourceEditor()->height(), platform::tw(GetParam().twips));
    EXPECT_EQ(editor->height() - before, editor->designEditor()->height() - areaBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorHeights,
    ::testing::Values(HeightCase { "Chapter", 3400 }, HeightCase { "FlashCard", 5000 }, HeightCase { "Shorter", 1000 }),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

struct CentreCase
{
    const char* name;
    // An empty rect means the child is centred on the screen instead of on a parent.
    QRect parent; // empty: no parent
    QSize child;
    QPoint expected;
};

void PrintTo(const CentreCase& c, std::ostream* os)
{
    *os << c.name;
}

class CenterForm : public ::testing::TestWithParam<CentreCase>
{
protected:
    // A fixed 800x600 screen keeps the expected positions the same on every machine; the empty
    // size in TearDown undoes it.
    void SetUp() override { platform::DisplayInfo::setScreenSize(QSize(800, 600)); }
    void TearDown() override { platform::DisplayInfo::setScreenSize(QSize()); }
};

TEST_P(CenterForm, CentresAndKeepsOnTheScreen)
{
    const CentreCase& c = GetParam();
    QWidget child;
    child.resize(c.child);
    // Starting at (7,7) means every expected position, (0,0) included, shows the child was moved.
    child.move(7, 7);
    std::unique_ptr<QWidget> parent;
    if (!c.parent.isEmpty()) {
        parent = std::make_unique<QWidget>();
        parent->setGeometry(c.parent);
    }
    ctrlEditor::CenterForm(&child, parent.get());
    EXPECT_EQ(child.pos(), c.expected);
}

// Expected positions are the origin plus half the size difference, then pulled back onto the
// screen. OverParent: 100+(400-200)/2=200 and 50+(300-100)/2=150. OnTheScreen: (800-200)/2=300 and
// (600-100)/2=250. PastTheRightEdge would be 650,450 but becomes 800-300=500 and 600-300=300.
// LargerThanItsParent would be -100,-100 and becomes 0,0. SmallOffsets: (104-100)/2=2 and
// (102-100)/2=1.
INSTANTIATE_TEST_SUITE_P(Cases, CenterForm,
    ::testing::Values(
        // Top 1 and left 2 have no bit in common: the window moves all the same.
        CentreCase { "SmallOffsets", QRect(0, 0, 104, 102), QSize(100, 100), QPoint(2, 1) },
        CentreCase { "OverParent", QRect(100, 50, 400, 300), QSize(200, 100), QPoint(200, 150) },
        CentreCase { "OnTheScreen", QRect(), QSize(200, 100), QPoint(300, 250) },
        CentreCase { "PastTheRightEdge", QRect(700, 500, 200, 200), QSize(300, 300), QPoint(500, 300) },
        CentreCase { "LargerThanItsParent", QRect(0, 0, 100, 100), QSize(300, 300), QPoint(0, 0) }),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return info.param.name; });

TEST_F(EditorTest, LoadImagesFillsTheToolbarAndCombos)
{
    editor->loadImages();
    // With every picture present, loading shows no message.
    EXPECT_EQ(dialogs.count(), 0);
    for (int i = 0; i < ctrlEditor::ButtonCount; ++i) {
        auto* normal = child<platform::ClickableImage>(QStringLiteral("imgAction_%1").arg(i));
        auto* over = child<platform::ClickableImage>(QStringLiteral("imgActionOver_%1").arg(i));
        ASSERT_TRUE(normal && over) << i;
        EXPECT_TRUE(normal->picturePath().startsWith(modMainModule::SkinImagePath + QStringLiteral("editor/b_")));
        EXPECT_TRUE(over->picturePath().endsWith(QStringLiteral("_over.jpg")));
        EXPECT_FALSE(normal->pixmap().isNull()) << i;
        // Every normal picture except index 24 is visible, and no over picture is shown until the
        // mouse is over its button.
        EXPECT_EQ(normal->isVisibleTo(editor.get()), i != 24) << i;
        EXPECT_FALSE(over->isVisibleTo(editor.get())) << i;
    }
    EXPECT_EQ(child<platform::ClickableImage>(QStringLiteral("imgAction_28"))->picturePath(),
        modMainModule::SkinImagePath + QStringLiteral("editor/b_EquEditor.jpg"));

    auto* sizes = child<QComboBox>(QStringLiteral("cboFontSize"));
    ASSERT_EQ(sizes->count(), 7);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(sizes->itemText(6), QStringLiteral("7"));
    auto* fonts = child<QComboBox>(QStringLiteral("cboFont"));
    // A strictly increasing order, ignoring case, checks both the sorting and that each family
    // appears once.
    for (int i = 1; i < fonts->count(); ++i)
        EXPECT_LT(fonts->itemText(i - 1).compare(fonts->itemText(i), Qt::CaseInsensitive), 0)
            << "each family once, in order";
    for (int i = 0; i < fonts->count(); ++i)
        EXPECT_FALSE(fonts->itemText(i).endsWith(QLatin1Char(']'))) << fonts->itemText(i).toStdString();

    auto* styles = child<QComboBox>(QStringLiteral("cboStyle"));
    // The style list stays empty until a document is loaded; loading one fills it and selects the
    // first entry.
    EXPECT_EQ(styles->count(), 0);
    editor->setText(QStringLiteral("<p>x</p>"));
    EXPECT_GT(styles->count(), 0);
    EXPECT_EQ(styles->currentIndex(), 0);
    if (fonts->count() > 2) {
        EXPECT_EQ(sizes->currentText(), QStringLiteral("3"));
    }
}

TEST_F(EditorTest, LoadImagesReportsAMissingPicture)
{
    // Removing one over picture must produce exactly one message naming that file, with style 16.
    ASSERT_TRUE(QFile::remove(modMainModule::SkinImagePath + QStringLiteral("editor/b_Copy_over.jpg")));
    editor->loadImages();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("b_Copy_over.jpg")));
    EXPECT_EQ(dialogs.last().style, 16);
}

struct TipCase
{
    const char* name;
    int showToolTips;
};

void PrintTo(const TipCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorToolTips : public EditorTest, public ::testing::WithParamInterface<TipCase>
{
};

TEST_P(EditorToolTips, FollowTheSetting)
{
    modMainModule::ShowToolTips = GetParam().showToolTips;
    editor->loadToolTips();
    // Only the value 1 turns tips on; 0 gives empty tips.
    const bool on = GetParam().showToolTips == 1;
    const auto tip
        = [](const char* key) { return modMainModule::GetToolTipText(QStringLiteral("Editor"), QLatin1String(key)); };
    // The tip text must exist, or the Off case's empty expectation would also pass the On case.
    ASSERT_FALSE(tip("b_Bold").isEmpty());
    EXPECT_EQ(child<QWidget>(QStringLiteral("imgAction_0"))->toolTip(), on ? tip("b_Bold") : QString());
    // The normal and over pictures of a button share one tip.
    EXPECT_EQ(child<QWidget>(QStringLiteral("imgActionOver_0"))->toolTip(), on ? tip("b_Bold") : QString());
    EXPECT_EQ(child<QWidget>(QStringLiteral("imgAction_28"))->toolTip(), on ? tip("b_Equ.Editor") : QString());
    EXPECT_EQ(child<QWidget>(QStringLiteral("cboFont"))->toolTip(), on ? tip("cbo_font") : QString());
    EXPECT_EQ(child<QWidget>(QStringLiteral("cboStyle"))->toolTip(), on ? tip("cbo_style") : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorToolTips, ::testing::Values(TipCase { "On", 1 }, TipCase { "Off", 0 }),
    [](const ::testing::TestParamInfo<TipCase>& info) { return info.param.name; });

TEST_F(EditorTest, HoverLookAndReset)
{
    // The global is set first so the test can check that ResetImages clears it.
    modMainModule::HoveredButtonName = QStringLiteral("imgAction");
    // Only button 5 swaps to its over picture; its neighbour 4 is untouched.
    editor->MouseOverEffect(5, QStringLiteral("imgAction"));
    EXPECT_TRUE(child<QWidget>(QStringLiteral("imgActionOver_5"))->isVisibleTo(editor.get()));
    EXPECT_FALSE(child<QWidget>(QStringLiteral("imgAction_5"))->isVisibleTo(editor.get()));
    EXPECT_FALSE(child<QWidget>(QStringLiteral("imgActionOver_4"))->isVisibleTo(editor.get()));
    // The normal picture comes back and the hovered name is cleared.
    editor->ResetImages();
    EXPECT_FALSE(child<QWidget>(QStringLiteral("imgActionOver_5"))->isVisibleTo(editor.get()));
    EXPECT_TRUE(child<QWidget>(QStringLiteral("imgAction_5"))->isVisibleTo(editor.get()));
    EXPECT_TRUE(modMainModule::HoveredButtonName.isEmpty());
}

TEST_F(EditorTest, ToolTipOfTheEditingArea)
{
    // Called with text, SetToolTip sets the tip; called with no argument, it returns it. The tip
    // is placed on the design editor.
    editor->SetToolTip(QStringLiteral("Type the question here"));
    EXPECT_EQ(editor->SetToolTip(), QStringLiteral("Type the question here"));
    EXPECT_EQ(editor->designEditor()->toolTip(), QStringLiteral("Type the question here"));
}

TEST(ctrlEditorSort, SortsIgnoringCase)
{
    QStringList names { QStringLiteral("verdana"), QStringLiteral("Arial"), QStringLiteral("courier"),
        QStringLiteral("arial"), QStringLiteral("Symbol") };
    // The sort ignores case. Arial and arial compare equal here and keep the order they came in.
    ctrlEditor::SortArray(names);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Arial"), QStringLiteral("arial"), QStringLiteral("courier"),
            QStringLiteral("Symbol"), QStringLiteral("verdana") }));
}

TEST(ctrlEditorFonts, ListFamilyNamesOnce)
{
    struct Case
    {
        QStringList families;
        QStringList names;
    };
    // Cases: two suffixed spellings merge into one C059; "arial" merges into the earlier "Arial"
    // and the suffix after DejaVu Sans goes; brackets in the middle of a name stay; an entry that
    // is only a suffix is dropped.
    const Case cases[] = {
        { { QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]") }, { QStringLiteral("C059") } },
        { { QStringLiteral("Arial"), QStringLiteral("DejaVu Sans [PfEd]"), QStringLiteral("arial") },
            { QStringLiteral("Arial"), QStringLiteral("DejaVu Sans") } },
        { { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Font [1] Pro") },
            { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Font [1] Pro") } },
        { { QStringLiteral("[UKWN]"), QStringLiteral("Verdana") }, { QStringLiteral("Verdana") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctrlEditor::FamilyNames(c.families), c.names) << c.families.join(QLatin1Char('|')).toStdString();
}

TEST_F(EditorTest, GrabShowsToolbarAndText)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // No margins, so the editor fills the window and its geometry can be used for the grabbed
    // image.
    layout->setContentsMargins(0, 0, 0, 0);
    editor->setParent(&window);
    layout->addWidget(editor.get());
    editor->loadImages();
    editor->setText(QStringLiteral("<p><font face=\"Arial\" size=4 color=#c00000>Which gas</font> is H<sub>2</sub>O "
                                   "made from? <b>Bold</b>, <i>italic</i>, <u>underlined</u>.</p>"
                                   "<ul><li>hydrogen</li><li>oxygen</li></ul>"));
    window.resize(editor->size());
    window.show();
    // Lets layout and painting run before the grab.
    QApplication::processEvents();
    const QImage shot = editor->grab().toImage();
    ASSERT_EQ(shot.size(), editor->size());
    const QString path = folder->file(QStringLiteral("editor.png"));
    ASSERT_TRUE(shot.save(path));
    // When this environment variable names a directory, a copy of the image is kept there to look
    // at.
    const QString keep = qEnvironmentVariable("QUIZLOOM_GRAB_DIR");
    if (!keep.isEmpty())
        shot.save(QDir(keep).filePath(QStringLiteral("ctrlEditor.png")));

    // The toolbar row carries the button pictures, the editing area dark text on white.
    const QRect boldButton = child<QWidget>(QStringLiteral("imgAction_0"))->geometry();
    const QImage button = shot.copy(boldButton);
    // The corner of the bold button differs from its centre, so the button shows a picture and not
    // a flat fill.
    EXPECT_NE(button.pixel(1, 1), button.pixel(button.width() / 2, button.height() / 2));
    // Shrinking the area by 4 pixels on each side leaves out the frame, so only text pixels are
    // counted.
    const QRect area = editor->designEditor()->geometry().adjusted(4, 4, -4, -4);
    int dark = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    // More than 50 pixels darker than gray 100 count as visible text.
    EXPECT_GT(dark, 50);
    // Unparents the editor so the window does not delete the widget the fixture owns.
    editor->setParent(nullptr);
}

} // namespace

namespace {

// A chapter summary as users write them: Greek and CJK text, a table centred by its DIV, full-width
// spaces and a list numbered from 3. Saved, reopened and saved again, it is the same text.
TEST_F(EditorTest, ChapterSummaryIsSavedReopenedAndSavedAgainUnchanged)
{
    const QString summary
        = QStringLiteral("<DIV align=center><P><STRONG>Κεφάλαιο 3 — 光合作用</STRONG></P></DIV>"
                         "<P>日本\u3000語のテキスト\u3000\u3000と ελληνικά</P>"
                         "<DIV align=center><TABLE border=1 cellSpacing=0 cellPadding=2><TBODY>"
                         "<TR><TD>α</TD><TD>光</TD></TR><TR><TD>β</TD><TD>合成</TD></TR></TBODY></TABLE></DIV>"
                         "<OL start=3><LI>第三\u3000項目</LI><LI>Τέταρτο</LI></OL>");
    // In the expected saved text, a DIV that centres a paragraph becomes align on the P, and one
    // that centres a table becomes align on the TABLE. Full-width spaces stay as characters, and
    // the list keeps start=3 with each LI on its own CRLF line.
    editor->setText(summary);
    const QString saved = editor->Text();
    for (const QString& piece : { QStringLiteral("<P align=center><STRONG>Κεφάλαιο 3 — 光合作用</STRONG></P>"),
             QStringLiteral("<P>日本\u3000語のテキスト\u3000\u3000と ελληνικά</P>"),
             QStringLiteral("<TABLE border=1 cellSpacing=0 cellPadding=2 align=center>"),
             QStringLiteral("<OL start=3>\r\n<LI>第三\u3000項目</LI>\r\n<LI>Τέταρτο</LI></OL>") })
        EXPECT_TRUE(saved.contains(piece)) << "missing " << piece.toStdString() << "\nin " << saved.toStdString();
    // Loading the saved text and saving it again must give exactly the same string, so the stored
    // form does not drift when it is reopened.
    editor->setText(saved);
    EXPECT_EQ(editor->Text(), saved);
}

} // namespace
