/*
 * Drives frmQuestionEditor through its event handlers, with ScriptedDialogs supplying queued
 * answers to message boxes and file dialogs and recording what was shown. The fixture adds two
 * subjects to the test database, resets the module globals the editor reads on load, and offers
 * helpers for choosing a subject, setting text and caret, counting CC_Formula rows and saving.
 * Each test calls open() before touching the window, and TearDown destroys the window before the
 * base fixture's own teardown. The tests cover loading, the keyword palette, insertion, saving and
 * duplicate names, editing, deleting, formula and image files, menus, printing, the character map,
 * cropping, help and registration.
 */
#include "core/Programs.h"
#include "richcontent/frmQuestionEditor.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "platform/ComboList.h"
#include "platform/Printer.h"
#include "richcontent/PictureFile.h"
#include "richcontent/RegisterEquationForms.h"
#include "richcontent/frmQuestionEditorHelp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EquationEditorTest : public ProgramTest
{
protected:
    // Subjects 4 and 7 are added under class 1; the title is set so tests can see the editor
    // restore it on close, and the two globals are reset because loading reads
    // LastSelectedSubjectID and clears PictureFileName.
    void SetUp() override
    {
        ProgramTest::SetUp();
        auto& db = *modMainModule::DBConnection;
        db.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 1, 'Physics')"));
        db.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (7, 1, 'Algebra')"));
        modMainModule::ActiveFormTitle = QStringLiteral("Questions");
        modMainModule::LastSelectedSubjectID = 0;
        modMainModule::PictureFileName.clear();
    }
    // The window goes first, so it is destroyed while the base fixture's state is still in place;
    // the globals are reset again for the next test.
    void TearDown() override
    {
        window.reset();
        modMainModule::PictureFileName.clear();
        modMainModule::LastSelectedSubjectID = 0;
        ProgramTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<frmQuestionEditor>();
        window->show();
    }
    // The click handler is called directly after setting the text, as a user's pick would; it is
    // what refills List1 for that subject.
    void chooseSubject(const QString& name)
    {
        window->cboSubject()->setText(name);
        window->cboSubject_Click();
    }
    void setText(const QString& text) { window->Text2()->setPlainText(text); }
    // textCursor() returns a copy, so the moved cursor must be set back for the caret to change.
    void setCaret(int position)
    {
        QTextCursor cursor = window->Text2()->textCursor();
        cursor.setPosition(position);
        window->Text2()->setTextCursor(cursor);
    }
    int caret() const { return window->Text2()->textCursor().position(); }
    QString text() const { return window->Text2()->toPlainText(); }
    qint64 rows() const
    {
        return modMainModule::DBConnection->scalar(QStringLiteral("SELECT count(*) FROM CC_Formula")).toLongLong();
    }
    // Finds a palette label by its tag property; -1 when no label carries that keyword.
    int paletteIndex(const QString& keyword) const
    {
        for (int i = 0; i < frmQuestionEditor::SymbolCount; ++i)
            if (window->lblKeyWordSymbol(i)->property("tag").toString() == keyword)
                return i;
        return -1;
    }
    // Saves the editor under the subject and name; answers SaveFormulaRecord's result.
    bool save(const QString& subject, const QString& name, const QString& formula)
    {
        chooseSubject(subject);
        setText(formula);
        window->txtFormulaName()->setText(name);
        // In these tests false means the formula was stored and true means a message refused it.
        return window->SaveFormulaRecord();
    }

    ScriptedDialogs boxes;
    std::unique_ptr<frmQuestionEditor> window;
};

TEST_F(EquationEditorTest, LoadFillsEditorListsAndSubjectsAndRestoresTheTitle)
{
    // A preset subject ID and picture name show what loading does with them: 7 preselects Algebra
    // and the name is cleared.
    modMainModule::LastSelectedSubjectID = 7;
    modMainModule::PictureFileName = QStringLiteral("/tmp/proposed.bmp");
    open();
    EXPECT_EQ(modMainModule::ActiveFormTitle, QStringLiteral("Equation Editor"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Equation Editor"));
    EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
    EXPECT_EQ(text(), QStringLiteral(" crlf  tab5 "));
    EXPECT_EQ(window->cboFontSize()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(window->textSize(), 12);

    // Both lists hold one entry per keyword in the same order: List2 the keywords sorted without
    // regard to case, List3 description lines that start with the keyword padded by spaces.
    ASSERT_EQ(window->List2()->count(), 126);
    ASSERT_EQ(window->List3()->count(), 126);
    for (int i = 0; i < 126; ++i) {
        const QString keyword = window->List2()->item(i)->text();
        EXPECT_TRUE(window->List3()->item(i)->text().startsWith(QLatin1Char(' ') + keyword + QLatin1Char(' ')))
            << keyword.toStdString();
        if (i > 0) {
            EXPECT_LE(QString::compare(window->List2()->item(i - 1)->text(), keyword, Qt::CaseInsensitive), 0);
        }
    }
    window->List2()->setCurrentRow(5);
    window->List2_Click();
    EXPECT_EQ(window->Label1()->text(), window->List3()->item(5)->text());

    TwoColumnCombo* subjects = window->cboSubject();
    // Three entries: Default, with an empty second column, then the two subjects added in SetUp.
    ASSERT_EQ(subjects->ListCount(), 3);
    EXPECT_EQ(subjects->List(0, 0), QStringLiteral("Default"));
    EXPECT_EQ(subjects->List(0, 1), QString());
    EXPECT_EQ(subjects->Text(), QStringLiteral("Algebra"));

    chooseSubject(QStringLiteral("Default"));
    // The Default subject lists the 11 built-in sample formulas in their own order.
    ASSERT_EQ(window->List1()->ListCount(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(window->List1()->List(i, 0), frmQuestionEditor::SampleFormulas().at(i));
    EXPECT_TRUE(window->List1()->List(0, 0).startsWith(QStringLiteral("@ Quadratic solver @")));

    // Both closing and destroying the window must leave the title that was active before it
    // opened.
    window->close();
    EXPECT_EQ(modMainModule::ActiveFormTitle, QStringLiteral("Questions"));
    window.reset();
    EXPECT_EQ(modMainModule::ActiveFormTitle, QStringLiteral("Questions"));
}

TEST_F(EquationEditorTest, KeywordPaletteLayoutScrollingAndTooltips)
{
    open();
    // Labels sit 19 to a row, rows 400 twips apart from 180 and columns 465 apart from 60; label
    // 20 is at row 1, column 1, so top 580 and left 525.
    const int tops[] = { 180, 580, 980, 1380, 1780 };
    for (int i = 0; i < frmQuestionEditor::SymbolCount; ++i) {
        const QRect place = window->symbolTwips(i);
        EXPECT_EQ(place.top(), tops[i / 19]) << i;
        EXPECT_EQ(place.left(), 60 + (i % 19) * 465) << i;
    }
    EXPECT_EQ(window->symbolTwips(89).top(), 1780);
    EXPECT_EQ(window->symbolTwips(76).left(), 60); // the last row: 14 labels, 76 to 89

    // Scrolling each bar to 100 moves the keyword frame by -1425 vertically and -135 horizontally;
    // scrolling back to 0 restores the vertical place.
    window->VScroll1_Change(100);
    EXPECT_EQ(window->keywordFrameTwips().y(), -1425);
    window->HScroll1_Change(100);
    EXPECT_EQ(window->keywordFrameTwips().x(), -135);
    window->VScroll1_Change(0);
    EXPECT_EQ(window->keywordFrameTwips().y(), 0);

    const int upperAlpha = paletteIndex(QStringLiteral("ALPHA"));
    ASSERT_GE(upperAlpha, 0);
    window->lblKeyWordSymbol_MouseMove(upperAlpha);
    EXPECT_EQ(window->lblKeyWordSymbol(upperAlpha)->toolTip(), QStringLiteral("ALPHA - Tooltip not available"));
    // Every label is hovered; 24 of them have no description and show the fallback tooltip.
    int unavailable = 0;
    for (int i = 0; i < frmQuestionEditor::SymbolCount; ++i) {
        window->lblKeyWordSymbol_MouseMove(i);
        unavailable += window->lblKeyWordSymbol(i)->toolTip().endsWith(QStringLiteral(" - Tooltip not available"));
    }
    EXPECT_EQ(unavailable, 24);
    const int plusMinus = paletteIndex(QStringLiteral("+/-"));
    window->lblKeyWordSymbol_MouseMove(plusMinus);
    EXPECT_TRUE(window->lblKeyWordSymbol(plusMinus)->toolTip().startsWith(QStringLiteral(" +/- ")));

    // A click shows the label's description in Label1 and marks the label with the highlight
    // colour; clicking a label without a description empties Label1 and takes the highlight off
    // the previous one.
    window->lblKeyWordSymbol_Click(plusMinus);
    EXPECT_TRUE(window->Label1()->text().startsWith(QStringLiteral(" +/- ")));
    EXPECT_TRUE(window->lblKeyWordSymbol(plusMinus)->styleSheet().contains(QStringLiteral("49, 106, 197")));
    window->lblKeyWordSymbol_Click(upperAlpha);
    EXPECT_TRUE(window->Label1()->text().isEmpty());
    EXPECT_FALSE(window->lblKeyWordSymbol(plusMinus)->styleSheet().contains(QStringLiteral("49, 106, 197")));
}

TEST_F(EquationEditorTest, PaletteDoubleClickAndGroupedCellsInsertAtTheCaret)
{
    open();
    setText(QStringLiteral("a b c"));
    // Caret 4 sits before c; the keyword goes in with a space on each side, giving "a b  deg c",
    // and the caret ends at 8, after the keyword and before its trailing space.
    setCaret(4);
    window->lblKeyWordSymbol_DblClick(paletteIndex(QStringLiteral("deg")));
    EXPECT_EQ(text(), QStringLiteral("a b  deg c"));
    EXPECT_EQ(caret(), 8);

    setText(QStringLiteral("xy"));
    setCaret(1);
    // Symbol cell 3 at caret 1 leaves two spaces between x and y.
    window->imgSymbols_Click(3);
    EXPECT_EQ(text(), QStringLiteral("x  y"));

    setText(QStringLiteral("xy"));
    setCaret(0);
    window->List2()->setCurrentRow(0);
    // A double-clicked List2 keyword is appended after the end of the text, not at the caret at 0,
    // with a space on each side.
    window->List2_DblClick();
    EXPECT_EQ(text(), QStringLiteral("xy ") + window->List2()->item(0)->text() + QLatin1Char(' '));

    // Selecting tab 2 gives its group label the white style and takes it from group 0.
    window->imgTab_Click(2);
    EXPECT_TRUE(window->lblGroup(2)->styleSheet().contains(QStringLiteral("white")));
    EXPECT_FALSE(window->lblGroup(0)->styleSheet().contains(QStringLiteral("white")));
}

TEST_F(EquationEditorTest, SaveRefusesInOrderThenStoresAndChecksNames)
{
    open();
    // The refusals come in a fixed order, subject, then formula, then name, one message per
    // attempt, and none writes a row.
    window->cboSubject()->setListIndex(-1);
    setText(QString());
    EXPECT_TRUE(window->SaveFormulaRecord());
    chooseSubject(QStringLiteral("Physics"));
    EXPECT_TRUE(window->SaveFormulaRecord());
    setText(QStringLiteral("E = m c sup 2"));
    EXPECT_TRUE(window->SaveFormulaRecord());
    EXPECT_EQ(boxes.texts(),
        QStringList({ QStringLiteral("Please select subject."), QStringLiteral("Please enter Formula."),
            QStringLiteral("Please enter Formula Name.") }));
    EXPECT_EQ(rows(), 0);

    boxes.clear();
    // A stored formula clears both boxes and appears in List1 with its FormulaID, 1, as item data.
    EXPECT_FALSE(save(QStringLiteral("Physics"), QStringLiteral("Energy"), QStringLiteral("E = m c sup 2")));
    EXPECT_TRUE(boxes.saw(QStringLiteral("Formula saved successfully.")));
    EXPECT_TRUE(text().isEmpty());
    EXPECT_TRUE(window->txtFormulaName()->text().isEmpty());
    ASSERT_EQ(window->List1()->ListCount(), 1);
    EXPECT_EQ(window->List1()->ItemData(0), 1);
    EXPECT_FALSE(save(QStringLiteral("Algebra"), QStringLiteral("Square"), QStringLiteral("x sup 2")));
    EXPECT_EQ(modMainModule::DBConnection->scalar(QStringLiteral("SELECT SubjectID FROM CC_Formula WHERE FormulaID=2"))
                  .toLongLong(),
        7);

    boxes.clear();
    // The name test ignores case and subject: ENERGY under Algebra clashes with Energy under
    // Physics, and the name is selected for retyping.
    EXPECT_TRUE(save(QStringLiteral("Algebra"), QStringLiteral("ENERGY"), QStringLiteral("E")));
    EXPECT_EQ(boxes.texts(),
        QStringList { QStringLiteral("Formula Name already exists, Please enter different Formula Name") });
    EXPECT_EQ(window->txtFormulaName()->selectedText(), QStringLiteral("ENERGY"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(EquationEditorTest, AReopenedFormulaShowsOnlyItsTextAndUpdatesInPlace)
{
    open();
    ASSERT_FALSE(save(QStringLiteral("Physics"), QStringLiteral("Energy"), QStringLiteral("E = m c sup 2")));
    setText(QStringLiteral(" crlf  tab5 "));
    window->List1()->setListIndex(0);
    // Double-clicking a listed formula loads only its text, switches to mode 1 and fills the ID
    // and name boxes.
    window->List1_DblClick();
    EXPECT_EQ(text(), QStringLiteral("E = m c sup 2"));
    EXPECT_EQ(window->formulaMode(), 1);
    EXPECT_EQ(window->txtFormulaID()->text(), QStringLiteral("1"));
    EXPECT_EQ(window->txtFormulaName()->text(), QStringLiteral("Energy"));

    // Keeping its own name in edit mode is no duplicate; "No" to a new formula updates the row.
    boxes.clear();
    boxes.answer(7);
    setText(QStringLiteral("E = m c sup 2 + p"));
    EXPECT_FALSE(window->SaveFormulaRecord());
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Do you want to save it as New Formula?"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(modMainModule::DBConnection->scalar(QStringLiteral("SELECT FormulaText FROM CC_Formula")).toString(),
        QStringLiteral("E = m c sup 2 + p"));

    // Edited again, the row gone meanwhile: nothing is written and the editor keeps its text.
    window->List1()->setListIndex(0);
    window->List1_DblClick();
    modMainModule::DBConnection->execute(QStringLiteral("DELETE FROM CC_Formula"));
    boxes.clear();
    boxes.answer(7);
    EXPECT_TRUE(window->SaveFormulaRecord());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(text(), QStringLiteral("E = m c sup 2 + p"));
}

TEST_F(EquationEditorTest, AFailingDuplicateTestRefusesTheSave)
{
    open();
    chooseSubject(QStringLiteral("Physics"));
    // The name cannot be looked up; had the save gone on, the insert would have failed with a
    // second message.
    modMainModule::DBConnection->executeScript(QStringLiteral(
        "DROP TABLE CC_Formula; CREATE TABLE CC_Formula (FormulaID INTEGER PRIMARY KEY, SubjectID INTEGER, "
        "FormulaText TEXT, RecordGUID TEXT);"));
    setText(QStringLiteral("x"));
    window->txtFormulaName()->setText(QStringLiteral("n"));
    // The failed lookup counts as a refusal: true, no row, and the editor text is kept.
    EXPECT_TRUE(window->SaveFormulaRecord());
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("FormulaName"))) << boxes.last().text.toStdString();
    EXPECT_EQ(text(), QStringLiteral("x"));
}

TEST_F(EquationEditorTest, DeleteRemovesTheChosenFormula)
{
    open();
    ASSERT_FALSE(save(QStringLiteral("Physics"), QStringLiteral("a"), QStringLiteral("x")));
    ASSERT_FALSE(save(QStringLiteral("Physics"), QStringLiteral("b"), QStringLiteral("y")));
    // Index 0 is the first saved formula, a, so b is the one left.
    window->List1()->setListIndex(0);
    window->cmdDeleteFormula_Click();
    ASSERT_EQ(window->List1()->ListCount(), 1);
    EXPECT_EQ(window->List1()->List(0, 0), QStringLiteral("b"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(EquationEditorTest, FormulaFilesKeepDoubleQuotes)
{
    open();
    const QString formula = QStringLiteral("a \"quoted\" b sup 2 \"\"");
    const QString path = folder->file(QStringLiteral("quote.eqn"));
    setText(formula);
    boxes.choosePath(path);
    window->mnuSaveFormula_Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the formula in double quotes with each inner quote doubled, ended by CRLF:
    // the trailing pair of quotes becomes four, plus the closing one.
    EXPECT_EQ(file.readAll(), QByteArray("\"a \"\"quoted\"\" b sup 2 \"\"\"\"\"\r\n"));

    setText(QStringLiteral("other"));
    boxes.choosePath(path);
    // Loading undoes the quoting and gives back the exact formula.
    window->mnuLoadFormula_Click();
    EXPECT_EQ(text(), formula);

    // A cancelled dialog leaves everything as it was.
    boxes.choosePath(QString());
    window->mnuLoadFormula_Click();
    EXPECT_EQ(text(), formula);
}

TEST_F(EquationEditorTest, SaveImageWritesTheChosenTypeUnderTheChosenName)
{
    struct Case
    {
        const char* name;
        const char* format;
    };
    // Each round opens a new window because a completed image save hides it.
    for (const Case& c :
        { Case { "formula.gif", "gif" }, Case { "formula.jpg", "jpeg" }, Case { "formula.bmp", "bmp" } }) {
        open();
        setText(QStringLiteral("x sup 2 + y sup 2"));
        const QString path = folder->file(QString::fromLatin1(c.name));
        boxes.choosePath(path);
        boxes.choosePath(QString()); // the formula file that follows
        boxes.answer(7); // not kept as a formula
        window->mnuSave_Click();
        EXPECT_EQ(modMainModule::PictureFileName, path);
        QImageReader reader(path);
        // The format is read from the file's content, so each name must hold data of the type its
        // extension names.
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage picture = reader.read();
        ASSERT_FALSE(picture.isNull()) << c.name;
        // The picture has the preview's size and at least one pixel darker than gray 64, so the
        // formula was drawn.
        EXPECT_EQ(picture.size(), window->preview().size());
        bool black = false;
        for (int y = 0; y < picture.height() && !black; ++y)
            for (int x = 0; x < picture.width() && !black; ++x)
                black = qGray(picture.pixel(x, y)) < 64;
        EXPECT_TRUE(black) << c.name;
        EXPECT_FALSE(window->isVisible());
        window.reset();
    }
}

// The menus can be reached: the bar stands above the window's boxes, and every file dialog lists
// the files of its types (a filter the dialog cannot read lists none).
TEST_F(EquationEditorTest, MenusShowAndFileDialogsListTheirFiles)
{
    open();
    const auto* bar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 10);
    const auto* editor = window->findChild<QWidget*>(QStringLiteral("Frame4"));
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(editor->mapTo(window.get(), QPoint(0, 0)).y(), bar->geometry().bottom());
    QStringList menus;
    for (const QAction* a : bar->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({ "&File", "&Edit", "&Options", "&Help" }));

    setText(QStringLiteral("x sup 2"));
    window->mnuLoadFormula_Click(); // cancelled
    window->mnuSaveFormula_Click(); // cancelled
    window->mnuSave_Click(); // cancelled
    // Each filter must read as a name followed by one or more *.ext patterns in parentheses, with
    // no stray separators.
    static const QRegularExpression entry(QStringLiteral("^[^()|;]+ \\(\\*\\.[a-z]+( \\*\\.[a-z]+)*\\)$"));
    // The three cancelled dialogs are all recorded, and none of them is an alert.
    ASSERT_EQ(boxes.count(), 3);
    for (const dialogs::Request& r : boxes.asked()) {
        EXPECT_NE(r.kind, dialogs::Kind::Alert);
        for (const QString& filter : r.text.split(QStringLiteral(";;")))
            EXPECT_TRUE(entry.match(filter).hasMatch()) << r.text.toStdString();
    }
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("(*.bmp)")));
}

TEST_F(EquationEditorTest, PrintWritesOnePage)
{
    open();
    setText(QStringLiteral("a over b"));
    const QString pdf = folder->file(QStringLiteral("formula.pdf"));
    // Printing goes to this PDF while the test output is set and is switched back right after; the
    // external pdfinfo tool then reports the page count, with 30 seconds allowed.
    platform::setTestPrintOutput(pdf);
    window->mnuPrint_Click();
    platform::setTestPrintOutput(QString());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

TEST_F(EquationEditorTest, CharacterMapMissingOrAlreadyRunning)
{
    open();
    // With no character map configured, one message starts with the unavailable text.
    window->cmdMoreCharaters_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("More Symbols application is not available \n")));

    // This test program itself stands for a character map that is running.
    QFile ini(folder->file(QStringLiteral("quizloom.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("\n[Programs]\nCharacterMap=%1\n").arg(QCoreApplication::applicationFilePath()).toUtf8());
    ini.close();
    boxes.clear();
    window->cmdMoreCharaters_Click();
    EXPECT_EQ(boxes.texts(), QStringList { QStringLiteral("Symbols application is already open.") });
}

TEST_F(EquationEditorTest, ClearCropAndTheRedrawSwitch)
{
    open();
    setText(QStringLiteral("abc"));
    window->mnuClear_Click();
    EXPECT_EQ(text(), QStringLiteral(" crlf  tab5 "));

    setText(QStringLiteral("M M M"));
    // Crop mode lasts one drag: the preview becomes the dragged box, 30 - 10 wide and 40 - 5 high,
    // even when dragging up and left.
    window->mnuCrop_Click();
    EXPECT_TRUE(window->cropMode());
    window->Picture1_MouseDown(QPoint(30, 40), Qt::LeftButton);
    window->Picture1_MouseMove(QPoint(10, 5));
    window->Picture1_MouseUp(QPoint(10, 5));
    EXPECT_FALSE(window->cropMode());
    EXPECT_EQ(window->preview().size(), QSize(20, 35));

    // With auto redraw off, a text change leaves the preview alone until reset, which redraws it
    // at 595 by 345.
    window->mnuAutoRedraw_Click();
    EXPECT_FALSE(window->autoRedrawAction()->isChecked());
    setText(QStringLiteral("x"));
    EXPECT_EQ(window->preview().size(), QSize(20, 35)); // not redrawn
    window->mnuResetPicture_Click();
    EXPECT_EQ(window->preview().size(), QSize(595, 345));
}

TEST_F(EquationEditorTest, HelpShowsTheKeywordsAndIsGrabbedWithASampleDrawn)
{
    const QString help = frmQuestionEditorHelp::HelpText();
    const QStringList lines = help.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("  ") + QString(58, QLatin1Char('-')));
    EXPECT_EQ(lines.value(1), QStringLiteral("    EQUATION EDITOR 1.0.1 "));
    EXPECT_TRUE(lines.contains(QStringLiteral("    KEYWORDS:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    alpha - ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    omega - ")));
    EXPECT_TRUE(help.contains(QStringLiteral("beta = sqr alpha sup 2 + delta sup 2 esqr over  3")));
    // Either form of the deg line is accepted.
    EXPECT_TRUE(lines.contains(QStringLiteral("    deg - puts in a degree sign."))
        || help.contains(QStringLiteral("    deg - ")));

    open();
    bool shown = false;
    // The modal driver receives the help dialog instead of running it, checks its second line and
    // rejects it, so mnuHelp_Click returns.
    core::setModalDriver([&](QDialog& dialog) {
        shown = dialog.objectName() == QLatin1String("frmQuestionEditorHelp");
        auto* helpWindow = static_cast<frmQuestionEditorHelp*>(&dialog);
        EXPECT_EQ(helpWindow->Text1()->toPlainText().split(QLatin1Char('\n')).value(1),
            QStringLiteral("    EQUATION EDITOR 1.0.1 "));
        dialog.reject();
    });
    window->mnuHelp_Click();
    core::clearModalDriver();
    EXPECT_TRUE(shown);

    window->cboSubject()->setText(QStringLiteral("Default"));
    window->cboSubject_Click();
    window->List1()->setListIndex(0);
    setText(QString());
    window->List1_DblClick();
    EXPECT_EQ(text(), frmQuestionEditor::SampleFormulas().at(0));
    const QString png = folder->file(QStringLiteral("equation-editor.png"));
    // The whole window, with sample formula 0 loaded, is grabbed to a PNG at least 900 pixels
    // wide.
    ASSERT_TRUE(window->grab().save(png));
    QImage grabbed(png);
    ASSERT_FALSE(grabbed.isNull());
    EXPECT_GE(grabbed.width(), 900);
}

TEST_F(EquationEditorTest, RegisteredByName)
{
    // Registration makes the form constructible by name; the caller deletes what it gets.
    RegisterEquationForms();
    QWidget* made = Forms::create(QStringLiteral("frmQuestionEditor"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("frmQuestionEditor"));
    delete made;
}

} // namespace

namespace {

TEST_F(EquationEditorTest, SaveImageKeptAsAFormulaThatIsRefusedLeavesTheWindowOpen)
{
    open();
    chooseSubject(QStringLiteral("Physics"));
    setText(QStringLiteral("a sup 2"));
    const QString path = folder->file(QStringLiteral("kept.bmp"));
    boxes.choosePath(path);
    boxes.choosePath(QString());
    boxes.answer(6); // keep it as a formula, but it has no name
    window->mnuSave_Click();
    // The image is written before the formula save is refused; the refusal keeps the window open
    // and writes no row.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(boxes.saw(QStringLiteral("Please enter Formula Name.")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rows(), 0);

    // A cancelled dialog changes nothing.
    modMainModule::PictureFileName = QStringLiteral("before");
    // An empty path is a cancelled dialog and leaves PictureFileName as it was.
    boxes.choosePath(QString());
    window->mnuSave_Click();
    EXPECT_EQ(modMainModule::PictureFileName, QStringLiteral("before"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EquationEditorTest, CharacterMapIsStartedThroughTheSeam)
{
    open();
    const QString program = folder->file(QStringLiteral("charmap"));
    // An empty file is enough for the configured path to exist; the program starter seam records
    // the command instead of starting it.
    QFile exe(program);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    QFile ini(folder->file(QStringLiteral("quizloom.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("\n[Programs]\nCharacterMap=%1\n").arg(program).toUtf8());
    ini.close();
    QStringList started;
    core::setProgramStarter([&](const QString& command) {
        started << command;
        return true;
    });
    window->cmdMoreCharaters_Click();
    // The seam is reset to nullptr before checking, so it does not outlive this test.
    core::setProgramStarter(nullptr);
    EXPECT_EQ(started, QStringList { program });
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
