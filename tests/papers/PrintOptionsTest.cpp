// The print options dialog: its defaults, the rules that tie its controls together, the header and
// footer checks, the header viewer, the copy into the layout record; and the instructions window.

#include "PaperTestSupport.h"

#include "core/Modal.h"
#include "core/Programs.h"
#include "papers/Form1.h"
#include "papers/PaperExport.h"
#include "papers/frmPrintOptions.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBoundaryFinder>

using namespace papers;

namespace {

// Fixture: a fresh frmPrintOptions for each test, with typed lookups of its child controls by
// object name.
class PrintOptions : public PaperTest
{
protected:
    // Made once the program folder is in place: the dialog's defaults name files there.
    void SetUp() override
    {
        PaperTest::SetUp();
        dialog = std::make_unique<frmPrintOptions>();
    }

    void TearDown() override
    {
        // The dialog goes before the modal driver and program starter are cleared and before the
        // base teardown.
        dialog.reset();
        core::clearModalDriver();
        core::setProgramStarter(nullptr);
        PaperTest::TearDown();
    }

    // A missing control is reported with its name through EXPECT, so the test goes on and the
    // report says which name was not found.
    template <typename T> T* control(const QString& name)
    {
        T* c = dialog->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(QLatin1String(name)); }
    QLineEdit* text(const char* name) { return control<QLineEdit>(QLatin1String(name)); }
    QRadioButton* option(const char* name) { return control<QRadioButton>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return control<QPushButton>(QLatin1String(name)); }

    void typeKey(QLineEdit* target, QChar c)
    {
        // The key press carries the character as its text; code 8 is sent as Qt::Key_Backspace so
        // the line edit deletes, any other character has key code 0 and counts only through its
        // text.
        QKeyEvent press(QEvent::KeyPress, c.unicode() == 8 ? int(Qt::Key_Backspace) : 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }

    std::unique_ptr<frmPrintOptions> dialog;
};

TEST_F(PrintOptions, LoadsWithTheDefaults)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Type Options"));
    EXPECT_FALSE(dialog->Cancelled());
    // The default header and footer documents sit in the program folder.
    EXPECT_EQ(text("txtHeaderFile")->text(), platform::programFolder() + QStringLiteral("/Header.docx"));
    EXPECT_EQ(text("txtFooterFile")->text(), platform::programFolder() + QStringLiteral("/Footer.docx"));
    EXPECT_EQ(dialog->NumberOfSets(), 1);
    EXPECT_EQ(dialog->PageSize(), 2);
    EXPECT_EQ(dialog->PageBorderIndex(), 0);
    EXPECT_EQ(dialog->BorderStyleCheck(), 1);
    EXPECT_EQ(dialog->sectionno(), 1);
    EXPECT_EQ(dialog->subquesno(), 1);
    EXPECT_EQ(dialog->TypeforBorderMargin(), 0);
    EXPECT_EQ(dialog->ChkNumericalNumberForOptions(), 97);
    EXPECT_EQ(dialog->NoofRoughpage(), 1);
    EXPECT_DOUBLE_EQ(dialog->FixedWidthInInches(), 2.5);
    // All four margins default to 0.5.
    for (double margin : { dialog->LeftMargin(), dialog->RightMargin(), dialog->TopMargin(), dialog->BottomMargin() })
        EXPECT_DOUBLE_EQ(margin, 0.5);
    EXPECT_DOUBLE_EQ(dialog->LeftPt(), 4);
    EXPECT_DOUBLE_EQ(dialog->Rightpt(), 4);
    EXPECT_DOUBLE_EQ(dialog->toppt(), 1);
    EXPECT_DOUBLE_EQ(dialog->Bottompt(), 1);

    // Boxes that depend on an unticked box, or on more than one set, start disabled.
    for (const char* name : { "chkRandomizeAnswerOptions", "ChkIncludeQID", "ChkIncludeQText",
             "ChkResetQuestionNumbering", "chkresetqnoforqtype", "chkresetsectionqueno" })
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    for (const char* name :
        { "optsubqtp_0", "optsubqtp_1", "optsubqtp_2", "optsetion_0", "optsetion_1", "optsetion_2" })
        EXPECT_FALSE(option(name)->isEnabled()) << name;
    EXPECT_FALSE(text("txtroughpage")->isEnabled());
    EXPECT_FALSE(text("txtFixedWidthinInches")->isEnabled());
    // The view and header buttons start disabled, while the browse buttons and header box start
    // enabled though "Include Header / Footer" is unticked.
    EXPECT_FALSE(button("lblView")->isEnabled());
    EXPECT_FALSE(button("cmdViewHeader")->isEnabled());
    for (const char* name : { "lblBrowse_0", "lblBrowse_1" })
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(text("txtHeaderFile")->isEnabled());
    // The section frame starts hidden; the blank-lines box is shown.
    EXPECT_TRUE(dialog->frameshowSection()->isHidden());
    EXPECT_TRUE(!box("chkRemoveBlankLines")->isHidden());
    // Header and footer paths count only while "Include Header / Footer" is ticked.
    EXPECT_TRUE(dialog->HeaderFile().isEmpty());
    box("chkHeaderFooter")->setChecked(true);
    EXPECT_EQ(dialog->HeaderFile(), platform::programFolder() + QStringLiteral("/Header.docx"));
}

TEST_F(PrintOptions, TheSetsBoxHoldsAWholeNumberOfAtLeastOne)
{
    QLineEdit* sets = text("txtNumberOfSets");
    QCheckBox* randomize = box("chkRandomizeAnswerOptions");
    // "0" is replaced by "1" at once, and with one set randomizing is not offered.
    sets->setText(QStringLiteral("0"));
    EXPECT_EQ(sets->text(), QStringLiteral("1"));
    EXPECT_FALSE(randomize->isEnabled());
    // Two sets offer randomizing.
    sets->setText(QStringLiteral("2"));
    EXPECT_TRUE(randomize->isEnabled());
    randomize->setChecked(true);
    // Going back to one set both unticks and disables it.
    sets->setText(QStringLiteral("1"));
    EXPECT_FALSE(randomize->isChecked());
    EXPECT_FALSE(randomize->isEnabled());
    // Empty text and text that is not a whole number both fall back to "1".
    sets->setText(QString());
    EXPECT_EQ(sets->text(), QStringLiteral("1"));
    sets->setText(QStringLiteral("x3")); // pasted text
    EXPECT_EQ(sets->text(), QStringLiteral("1"));

    // Typed keys differ from setText: clear falls back to "1", the cursor goes after it, and of a,
    // 4, -, b only the digit is taken, giving "14"; a backspace then removes the 4.
    sets->clear();
    sets->setCursorPosition(1);
    for (QChar c : QStringLiteral("a4-b"))
        typeKey(sets, c);
    EXPECT_EQ(sets->text(), QStringLiteral("14"));
    typeKey(sets, QChar(8)); // backspace passes
    EXPECT_EQ(sets->text(), QStringLiteral("1"));
}

TEST_F(PrintOptions, GenerateAnswersGovernsTheQuestionTextAndIdBoxes)
{
    box("ChkGenerateAnswers")->setChecked(true);
    EXPECT_TRUE(box("ChkIncludeQText")->isEnabled());
    EXPECT_TRUE(box("ChkIncludeQID")->isEnabled());
    box("ChkIncludeQText")->setChecked(true);
    box("ChkIncludeQID")->setChecked(true);
    // Unticking keeps the question-text tick but drops the ID tick; both boxes are disabled.
    box("ChkGenerateAnswers")->setChecked(false);
    EXPECT_TRUE(box("ChkIncludeQText")->isChecked());
    EXPECT_FALSE(box("ChkIncludeQText")->isEnabled());
    EXPECT_FALSE(box("ChkIncludeQID")->isChecked());
    EXPECT_FALSE(box("ChkIncludeQID")->isEnabled());
}

TEST_F(PrintOptions, NumberingBoxesFollowWhatTheyReset)
{
    struct Case
    {
        const char* parent;
        const char* child;
    };
    // Each parent box enables its reset box; unticking the parent disables the reset box and
    // unticks it.
    for (const Case c : { Case { "chkShowSubject", "ChkResetQuestionNumbering" },
             Case { "chkSection", "chkresetqnoforqtype" }, Case { "chkshowsection", "chkresetsectionqueno" } }) {
        box(c.parent)->setChecked(true);
        EXPECT_TRUE(box(c.child)->isEnabled()) << c.parent;
        box(c.child)->setChecked(true);
        box(c.parent)->setChecked(false);
        EXPECT_FALSE(box(c.child)->isEnabled()) << c.parent;
        EXPECT_FALSE(box(c.child)->isChecked()) << c.parent;
    }

    // The sub-question buttons follow their reset box and keep their choice while disabled.
    box("chkSection")->setChecked(true);
    box("chkresetqnoforqtype")->setChecked(true);
    EXPECT_TRUE(option("optsubqtp_2")->isEnabled());
    option("optsubqtp_2")->setChecked(true);
    box("chkresetqnoforqtype")->setChecked(false);
    EXPECT_FALSE(option("optsubqtp_2")->isEnabled());
    // optsubqtp_2 reads as 3 and optsetion_1 as 2, one above each suffix.
    EXPECT_EQ(dialog->subquesno(), 3);

    box("chkshowsection")->setChecked(true);
    EXPECT_TRUE(option("optsetion_1")->isEnabled());
    option("optsetion_1")->setChecked(true);
    box("chkshowsection")->setChecked(false);
    EXPECT_FALSE(option("optsetion_1")->isEnabled());
    EXPECT_EQ(dialog->sectionno(), 2);
}

TEST_F(PrintOptions, AnswerOptionLayoutsExcludeEachOther)
{
    // As tested: with one line ticked, two-per-line is offered only while two columns is ticked;
    // with two-per-line ticked, one line stays disabled whether or not two columns is ticked.
    QCheckBox* oneLine = box("ChkAnswerOptioninOneLine");
    QCheckBox* twoPerLine = box("chkTwoAnsPerLine");
    QCheckBox* twoColumns = box("chkTwoColsPerPage");
    oneLine->setChecked(true);
    EXPECT_FALSE(twoPerLine->isEnabled());
    // One line also disables the fixed-width box and its text.
    EXPECT_FALSE(box("chkFixedWidthinInches")->isEnabled());
    EXPECT_FALSE(text("txtFixedWidthinInches")->isEnabled());
    twoColumns->setChecked(true); // rule 2: with one line both are offered again
    EXPECT_TRUE(twoPerLine->isEnabled());
    EXPECT_TRUE(oneLine->isEnabled());
    twoColumns->setChecked(false); // rule 3
    EXPECT_FALSE(twoPerLine->isEnabled());
    oneLine->setChecked(false);
    EXPECT_TRUE(twoPerLine->isEnabled());
    EXPECT_TRUE(twoColumns->isEnabled());

    twoPerLine->setChecked(true);
    EXPECT_FALSE(oneLine->isEnabled());
    twoColumns->setChecked(true); // rule 1
    EXPECT_FALSE(oneLine->isEnabled());
    twoPerLine->setChecked(false);
    EXPECT_TRUE(oneLine->isEnabled());
    twoColumns->setChecked(false); // nothing holds: nothing changes
    EXPECT_TRUE(oneLine->isEnabled());
    EXPECT_TRUE(twoPerLine->isEnabled());
}

TEST_F(PrintOptions, WidthAndPointBoxesResetToTheirStandardValues)
{
    QLineEdit* width = text("txtFixedWidthinInches");
    box("chkFixedWidthinInches")->setChecked(true);
    EXPECT_TRUE(width->isEnabled());
    // Over-range 7, zero, negative, empty and non-number text are all replaced by 2.5; the box is
    // set to 3 first so each case is a real change of text.
    for (const QString& typed :
        { QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("-1"), QString(), QStringLiteral("wide") }) {
        width->setText(QStringLiteral("3"));
        width->setText(typed);
        EXPECT_EQ(width->text(), QStringLiteral("2.5")) << typed.toStdString();
    }
    // 5 is kept, so 5 is accepted while 7 is not.
    width->setText(QStringLiteral("5"));
    EXPECT_EQ(width->text(), QStringLiteral("5"));
    // Unticking disables the width box and restores 2.5.
    box("chkFixedWidthinInches")->setChecked(false);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_EQ(width->text(), QStringLiteral("2.5"));

    // The typed 9 is discarded: optmeasurefrm_1 puts 24 in all four point boxes.
    text("txtpttop")->setText(QStringLiteral("9"));
    option("optmeasurefrm_1")->click();
    for (const char* name : { "txtpttop", "txtptbottom", "txtptleft", "txtptrt" })
        EXPECT_EQ(text(name)->text(), QStringLiteral("24")) << name;
    EXPECT_EQ(dialog->TypeforBorderMargin(), 1);
    text("txtptleft")->setText(QStringLiteral("9"));
    // Back to optmeasurefrm_0: top and bottom 1, left and right 4, the same values the dialog
    // loads with.
    option("optmeasurefrm_0")->click();
    EXPECT_EQ(text("txtpttop")->text(), QStringLiteral("1"));
    EXPECT_EQ(text("txtptbottom")->text(), QStringLiteral("1"));
    EXPECT_EQ(text("txtptleft")->text(), QStringLiteral("4"));
    EXPECT_EQ(text("txtptrt")->text(), QStringLiteral("4"));
}

TEST_F(PrintOptions, BoxesEnableTheirOwnControls)
{
    box("chkroughpage")->setChecked(true);
    EXPECT_TRUE(text("txtroughpage")->isEnabled());
    box("chkroughpage")->setChecked(false);
    EXPECT_FALSE(text("txtroughpage")->isEnabled());
    box("Check1")->setChecked(true);
    EXPECT_TRUE(button("lblView")->isEnabled());
    box("Check1")->setChecked(false);
    EXPECT_FALSE(button("lblView")->isEnabled());

    // Ticking then unticking drives the change handler, which brings the header controls into the
    // unticked state they did not have at load.
    box("chkHeaderFooter")->setChecked(true);
    box("chkHeaderFooter")->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*> { button("cmdViewHeader"), text("txtHeaderFile"),
             text("txtFooterFile"), button("lblBrowse_0"), button("lblBrowse_1") })
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    box("chkHeaderFooter")->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*> { button("cmdViewHeader"), text("txtHeaderFile"),
             text("txtFooterFile"), button("lblBrowse_0"), button("lblBrowse_1") })
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(PrintOptions, BrowseEmptiesTheBoxAndTakesTheChosenDocument)
{
    // An empty chosen path stands for a chooser closed without a choice; the box is emptied.
    dialogs->choosePath(QString());
    button("lblBrowse_0")->click();
    EXPECT_TRUE(text("txtHeaderFile")->text().isEmpty());
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Doc Files (*.docx)"));
    // A path with a space is taken as it is.
    dialogs->choosePath(QStringLiteral("/docs/My Footer.docx"));
    button("lblBrowse_1")->click();
    EXPECT_EQ(text("txtFooterFile")->text(), QStringLiteral("/docs/My Footer.docx"));
}

TEST_F(PrintOptions, OkChecksTheHeaderAndTheFooterDocuments)
{
    const QString header = folder->file(QStringLiteral("Header.docx"));
    const QString footer = folder->file(QStringLiteral("Footer.docx"));
    const QString old = folder->file(QStringLiteral("Old.doc"));
    const QString missing = folder->file(QStringLiteral("gone/None.docx"));
    // Header, footer and the .doc file exist; the missing file's folder is never created.
    writeBytes(header, "h");
    writeBytes(footer, "f");
    writeBytes(old, "o");
    struct Case
    {
        QString header, footer, message;
    };
    const QString notThere = missing + QStringLiteral(" does not exist.");
    // Empty boxes pass, a path that does not exist reports that, and a .doc file is refused with a
    // request to save it as .docx.
    const QList<Case> cases = {
        { header, footer, QString() },
        { header, QString(), QString() },
        { QString(), footer, QString() },
        { QString(), QString(), QString() },
        { missing, footer, notThere },
        { QString(), missing, notThere },
        { header, missing, notThere }, // the footer is checked whenever a header is given too
        { old, footer,
            old
                + QStringLiteral(" is a .doc document, which cannot be read. Please save it as a .docx "
                                 "document and choose that.") },
        { header, old,
            old
                + QStringLiteral(" is a .doc document, which cannot be read. Please save it as a .docx "
                                 "document and choose that.") },
    };
    for (const Case& c : cases) {
        // A fresh dialog per case, so no result or text carries over; result() is read after
        // Lblok_Click.
        frmPrintOptions d;
        d.findChild<QCheckBox*>(QStringLiteral("chkHeaderFooter"))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("txtHeaderFile"))->setText(c.header);
        d.findChild<QLineEdit*>(QStringLiteral("txtFooterFile"))->setText(c.footer);
        dialogs->clear();
        d.Lblok_Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs->count(), 0) << c.header.toStdString() << " | " << c.footer.toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(dialogs->count(), 1) << c.header.toStdString() << " | " << c.footer.toStdString();
            EXPECT_EQ(dialogs->last().text, c.message);
            EXPECT_EQ(dialogs->last().style, 64);
            EXPECT_EQ(dialogs->last().caption, modMainModule::AppTitle);
            EXPECT_NE(d.result(), QDialog::Accepted);
        }
    }
    // Without "Include Header / Footer" nothing is checked.
    text("txtHeaderFile")->setText(missing);
    dialogs->clear();
    dialog->Lblok_Click();
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(dialog->Cancelled());
    // Cancelled stays false through OK and turns true only with Lalcancel_Click.
    dialog->Lalcancel_Click();
    EXPECT_TRUE(dialog->Cancelled());
}

TEST_F(PrintOptions, TheHeaderViewerStartsTheConfiguredWordProcessor)
{
    QStringList started;
    // The starter is replaced, so nothing runs: it records each command and reports success.
    core::setProgramStarter([&](const QString& command) {
        started << command;
        return true;
    });
    box("chkHeaderFooter")->setChecked(true);
    // A document that does not exist gives the "Missing Doc File" message, and HeaderDocumentPath
    // still takes the chosen path.
    text("txtHeaderFile")->setText(folder->file(QStringLiteral("none.docx")));
    button("cmdViewHeader")->click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Missing Doc File"));
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("Help document file '\\Header.doc' is missing.\r\n")));
    EXPECT_EQ(HeaderDocumentPath, folder->file(QStringLiteral("none.docx")));

    // No word processor in the settings.
    auto setWordProcessor = [&](const QByteArray& command) {
        QFile ini(folder->file(QStringLiteral("quizloom.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Database]\r\nPassword=kq4419\r\n[Programs]\r\nWordProcessor=" + command + "\r\n");
    };
    // A word processor that is not found gives the "Missing MS Word Application" message and
    // starts nothing.
    setWordProcessor("no-such-word-processor");
    // A name with a space and quotes, so splitting the command must give the path back as one
    // argument.
    const QString header = folder->file(QStringLiteral("my \"head\".docx"));
    writeBytes(header, "h");
    text("txtHeaderFile")->setText(header);
    button("cmdViewHeader")->click();
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Missing MS Word Application"));
    EXPECT_TRUE(started.isEmpty());

    // Configured: the document goes to it as one argument.
    setWordProcessor("/bin/true --view");
    dialogs->clear();
    button("cmdViewHeader")->click();
    EXPECT_EQ(dialogs->count(), 0);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(QProcess::splitCommand(started.first()),
        (QStringList { QStringLiteral("/bin/true"), QStringLiteral("--view"), header }));

    // An empty header box opens nothing.
    text("txtHeaderFile")->clear();
    button("cmdViewHeader")->click();
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PrintOptions, TheExportTakesEachConditionalSettingOnlyUnderItsCondition)
{
    // Every conditional field starts with a value the dialog would not give, so a field the copy
    // leaves alone keeps it.
    PaperLayoutOptionsRecord o;
    o.subquesno = 3;
    o.NoofRoughpage = 4;
    o.WatermarkText = QStringLiteral("earlier");
    o.chkshowsection = 1;
    o.sectionno = 3;
    o.chkresetsectionqueno = true;
    o.FixedWidthInInches = 4;
    text("txtwatermark")->setText(QStringLiteral("DRAFT"));
    text("txtroughpage")->setText(QStringLiteral("2"));
    // With every conditional box unticked, those fields keep their earlier values, while sets,
    // page size, border style and option numbering take the dialog's defaults; the header stays
    // empty with its box unticked.
    CopyPrintOptions(*dialog, 1, o);
    EXPECT_EQ(o.subquesno, 3);
    EXPECT_EQ(o.NoofRoughpage, 4);
    EXPECT_EQ(o.WatermarkText, QStringLiteral("earlier"));
    EXPECT_EQ(o.chkshowsection, 1);
    EXPECT_EQ(o.sectionno, 3);
    EXPECT_TRUE(o.chkresetsectionqueno);
    EXPECT_DOUBLE_EQ(o.FixedWidthInInches, 4);
    EXPECT_EQ(o.NumberOfSets, 1);
    EXPECT_EQ(o.PageSize, 2);
    EXPECT_EQ(o.BorderStyleCheck, 1);
    EXPECT_EQ(o.ChkNumericalNumberForOptions, 97);
    EXPECT_TRUE(o.HeaderFile.isEmpty());

    box("chkSection")->setChecked(true);
    box("chkresetqnoforqtype")->setChecked(true);
    box("chkroughpage")->setChecked(true);
    box("chkincludeWatermak")->setChecked(true);
    box("chkFixedWidthinInches")->setChecked(true);
    box("ChkNumericalNumberForOptions")->setChecked(true);
    box("chkHeaderFooter")->setChecked(true);
    option("optPageA4")->setChecked(true);
    option("Optborder_3")->setChecked(true);
    option("Optborderstyle_1")->setChecked(true);
    text("txtFixedWidthinInches")->setText(QStringLiteral("3.5"));
    text("txtmargin_2")->setText(QStringLiteral("1.25"));
    // With the boxes ticked, the conditional fields take the dialog's values too, including the
    // unticked show-section state (0, 1, false); optPageA4 gives 7, Optborder_3 gives 3,
    // Optborderstyle_1 gives 2, and txtmargin_2 is the top margin.
    CopyPrintOptions(*dialog, 8, o);
    EXPECT_EQ(o.subquesno, 1);
    EXPECT_EQ(o.NoofRoughpage, 2);
    EXPECT_EQ(o.WatermarkText, QStringLiteral("DRAFT"));
    EXPECT_EQ(o.chkshowsection, 0);
    EXPECT_EQ(o.sectionno, 1);
    EXPECT_FALSE(o.chkresetsectionqueno);
    EXPECT_DOUBLE_EQ(o.FixedWidthInInches, 3.5);
    EXPECT_EQ(o.ChkNumericalNumberForOptions, 49);
    EXPECT_EQ(o.PageSize, 7);
    EXPECT_EQ(o.PageBorderIndex, 3);
    EXPECT_EQ(o.BorderStyleCheck, 2);
    EXPECT_DOUBLE_EQ(o.TopMargin, 1.25);
    EXPECT_EQ(o.HeaderFile, platform::programFolder() + QStringLiteral("/Header.docx"));
    EXPECT_TRUE(o.IncludeSection);
    EXPECT_TRUE(o.ResetQtypeNumbering);

    // A margin that is no number stops the copy.
    text("txtmargin_0")->setText(QStringLiteral("half"));
    // The copy throws platform::Error, not a default.
    EXPECT_THROW(CopyPrintOptions(*dialog, 1, o), platform::Error);
}

TEST(ExportFileNames, NamesStayInTheChosenFolder)
{
    // Slashes, backslashes, tabs and newlines become "_"; a name of only dots becomes all
    // underscores and an empty one "_", while "../x" keeps its dots because the slash alone goes;
    // other characters, colon and question mark included, stay.
    const QList<std::pair<QString, QString>> cases = {
        { QStringLiteral("Algebra 2"), QStringLiteral("Algebra 2") },
        { QStringLiteral("a/b\\c"), QStringLiteral("a_b_c") },
        { QStringLiteral("../x"), QStringLiteral(".._x") },
        { QStringLiteral(".."), QStringLiteral("__") },
        { QStringLiteral("."), QStringLiteral("_") },
        { QString(), QStringLiteral("_") },
        { QStringLiteral("tab\there\nnew"), QStringLiteral("tab_here_new") },
        { QStringLiteral("Ünïcödé: test?"), QStringLiteral("Ünïcödé: test?") },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(SafeFileName(name), safe) << name.toStdString();

    // With two sets, keys and answers each set gives three documents in the order name_N,
    // name_N_Keys, name_Answers_SetN.
    const auto docs = ExportDocuments(QStringLiteral("/f"), QStringLiteral("T"), 2, true, true);
    QStringList paths;
    for (const auto& d : docs)
        paths << d.path;
    EXPECT_EQ(paths,
        (QStringList { QStringLiteral("/f/T_1"), QStringLiteral("/f/T_1_Keys"), QStringLiteral("/f/T_Answers_Set1"),
            QStringLiteral("/f/T_2"), QStringLiteral("/f/T_2_Keys"), QStringLiteral("/f/T_Answers_Set2") }));
    // One set with neither keys nor answers is the bare name.
    EXPECT_EQ(ExportDocuments(QStringLiteral("/f"), QStringLiteral("T"), 1, false, false).first().path,
        QStringLiteral("/f/T"));
}

// Test names the name box takes (100 characters), in scripts of up to 4 bytes a character: every
// document of an export fits a file name, whatever the sets, keys and answers. The documents share
// one name part: the longest start of the name that leaves the longest document within the limit,
// cut between characters as the reader sees them.
TEST(ExportFileNames, LongNamesAreCutBetweenCharactersSoEveryDocumentFits)
{
    const QString ka = QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF"); // a consonant with its vowel sign
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // joined emoji
    // In UTF-8, 100 Devanagari letters take 300 bytes and are cut, while 50 four-byte emoji, 200
    // bytes, are not.
    const struct
    {
        const char* what;
        QString name;
        bool cut; // for one set with keys and answers
    } cases[] = {
        { "ASCII 100", QString(100, QLatin1Char('A')), false },
        { "Devanagari 100", QString(100, QChar(0x0939)), true },
        { "CJK 90", QString(90, QChar(0x6F22)), true },
        { "emoji 50", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(50), false },
        { "joined emoji", family.repeated(20), false },
        { "mixed",
            QStringLiteral("Physics ") + QString(30, QChar(0x0939)) + QString(30, QChar(0x7269))
                + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10) + QStringLiteral(" end"),
            true },
        { "letters with marks", ka.repeated(50), true },
        { "marks after one letter", QStringLiteral("x") + ka.repeated(49) + QStringLiteral("y"), true },
        { "a letter under many marks", QStringLiteral("e") + QString(120, QChar(0x0301)), true },
        { "slashes and dots", QStringLiteral("../") + QString(97, QChar(0x0939)), true },
    };
    const struct
    {
        short sets;
        bool keys;
        bool answers;
    } exports[] = { { 1, true, true }, { 3, true, true }, { 12, true, true }, { 1, false, false }, { 2, true, false } };
    // Length in bytes of a name as QFile::encodeName gives it, which the limit is measured in.
    auto bytes = [](const QString& s) { return QFile::encodeName(s).size(); };
    for (const auto& c : cases) {
        // The full safe name: the reference each cut part must be a start of.
        const QString whole = SafeFileName(c.name);
        for (const auto& e : exports) {
            SCOPED_TRACE(std::string(c.what) + ", sets " + std::to_string(e.sets));
            const QList<ExportDocument> docs = ExportDocuments(QStringLiteral("/f"), c.name, e.sets, e.keys, e.answers);
            // The shared part comes from the first document; with several sets its name ends in
            // "_1", which is chopped.
            QString part = QFileInfo(docs.first().path).fileName();
            if (e.sets > 1)
                part.chop(2); // "_1"
            qsizetype longest = 0;
            for (const ExportDocument& d : docs) {
                // ".docx" is added because the limit holds for the whole file name.
                const QString file = QFileInfo(d.path).fileName() + QStringLiteral(".docx");
                EXPECT_TRUE(file.startsWith(part)) << file.toStdString();
                EXPECT_EQ(QFileInfo(d.path).path(), QStringLiteral("/f"));
                EXPECT_LE(bytes(file), kMaxDocumentNameBytes) << file.toStdString();
                // The most bytes any document adds beyond the shared part; the cut must leave room
                // for it.
                longest = std::max(longest, bytes(file) - bytes(part));
            }
            ASSERT_FALSE(part.isEmpty());
            ASSERT_TRUE(whole.startsWith(part));
            if (part == whole)
                continue;
            // For one set with keys and answers, a cut must be one the case marks as expected.
            if (e.sets == 1 && e.keys && e.answers) {
                EXPECT_TRUE(c.cut);
            }
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
            // When the part is shorter than the first grapheme, as with "e" under 120 marks, the
            // cut falls inside it; then it must not end on a high surrogate, and one more code
            // unit must overflow.
            if (part.size() < characters.toNextBoundary()) {
                // The first character alone is longer than the room: cut between code points.
                EXPECT_FALSE(part.back().isHighSurrogate());
                EXPECT_GT(bytes(whole.left(part.size() + 1)) + longest, kMaxDocumentNameBytes);
                continue;
            }
            // Between characters, and no whole character more would fit.
            characters.setPosition(part.size());
            EXPECT_TRUE(characters.isAtBoundary()) << part.size();
            const qsizetype next = characters.toNextBoundary();
            // Taking the next whole grapheme would pass the limit, so the part is as long as it
            // can be.
            EXPECT_GT(bytes(whole.left(next)) + longest, kMaxDocumentNameBytes);
        }
        // A name marked uncut keeps the whole safe name even with one set, keys and answers.
        if (!c.cut) {
            EXPECT_EQ(
                QFileInfo(ExportDocuments(QStringLiteral("/f"), c.name, 1, true, true).first().path).fileName(), whole);
        }
    }
}

// --- the instructions window ---------------------------------------------------------------------

class Instructions : public PaperTest
{
protected:
    // Two tests with instructions, so a write to one can be checked not to touch the other.
    void SetUp() override
    {
        PaperTest::SetUp();
        exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, Instructions) values "
                            "(1, 'Algebra 2', 'old one'), (2, 'Geometry', 'keep these')"));
    }
    void TearDown() override
    {
        core::clearModalDriver();
        PaperTest::TearDown();
    }
    // Reads the column directly, not through LoadTestInstructions.
    static QString stored(qint64 id)
    {
        return modMainModule::DBConnection
            ->scalar(QStringLiteral("select Instructions from T_CustomTest where CustomTestID = ?"), { id })
            .toString();
    }
};

// The store alone: a test's own row is read and written, a missing test is told apart from empty
// instructions, and a text with quotes goes in as it stands.
TEST_F(Instructions, TheStoreReadsAndWritesOneTestsRow)
{
    // A test whose instructions are empty, to be told apart from a test that does not exist.
    exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, Instructions) values "
                        "(3, 'Blank', '')"));
    const struct
    {
        qint64 id;
        bool found;
        const char* text;
    } reads[] = { { 1, true, "old one" }, { 2, true, "keep these" }, { 3, true, "" }, { 99, false, "" } };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.id);
        // Starts as the opposite of the expected flag, so each read must set it.
        bool found = !r.found;
        EXPECT_EQ(LoadTestInstructions(r.id, &found), QLatin1String(r.text));
        EXPECT_EQ(found, r.found);
    }
    // A null found pointer is accepted.
    EXPECT_EQ(LoadTestInstructions(2, nullptr), QStringLiteral("keep these"));

    // Quotes, a semicolon and SQL-like words must be stored exactly as given.
    const QString html = QStringLiteral("<P>Don't write \"here\"'); DROP TABLE T_CustomTest; --</P>");
    EXPECT_TRUE(SaveTestInstructions(3, html));
    EXPECT_EQ(stored(3), html);
    EXPECT_EQ(stored(1), QStringLiteral("old one"));
    // Saving to a test with no row reports false.
    EXPECT_FALSE(SaveTestInstructions(99, html));
}

TEST_F(Instructions, SaveWritesTheTestsOwnRowAndKeepsTheText)
{
    Form1 editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Instructions"));
    editor.setTestID(1);
    editor.Ctrinstructions()->setText(QStringLiteral("<P>Don't use a calculator.</P>"));
    // The expected text is what the editor returns after setText, not the literal given.
    const QString html = editor.Ctrinstructions()->Text();
    editor.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(stored(1), html);
    EXPECT_EQ(stored(2), QStringLiteral("keep these"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Instructions saved successfully."));
    EXPECT_EQ(dialogs->last().caption, modMainModule::AppTitle);
    // A second Save writes the same text again, not an emptied editor.
    EXPECT_EQ(editor.Ctrinstructions()->Text(), html);
    editor.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(stored(1), html);

    // A test that is gone: nothing written, nothing shown.
    dialogs->clear();
    // Test 99 has no row.
    editor.setTestID(99);
    editor.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(Instructions, ViewOpensTheStoredTextOfTheDialogsTest)
{
    exec(QStringLiteral("update T_CustomTest set Instructions = ? where CustomTestID = 1"),
        { QStringLiteral("<P>Answer all of them; it's quick.</P>") });
    frmPrintOptions options;
    options.setTestID(1);
    QString shown;
    // The driver stands in for the user: it gets the opened dialog, checks it is Form1 and that
    // InstructionsEditorActive is false while it runs, reads the text, then presses cmdDelete.
    core::setModalDriver([&](QDialog& d) {
        auto& editor = static_cast<Form1&>(d);
        ASSERT_EQ(d.objectName(), QStringLiteral("Form1"));
        EXPECT_FALSE(InstructionsEditorActive);
        shown = editor.Ctrinstructions()->Text();
        editor.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
    });
    // Check1 is ticked first, as lblView is enabled only with it.
    options.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    options.lblView_Click();
    EXPECT_TRUE(shown.contains(QStringLiteral("Answer all of them; it's quick.")));

    // Exit drops the edits.
    core::setModalDriver([&](QDialog& d) {
        auto& editor = static_cast<Form1&>(d);
        editor.Ctrinstructions()->setText(QStringLiteral("<P>changed</P>"));
        editor.cmdDelete_Click();
    });
    options.lblView_Click();
    EXPECT_TRUE(stored(1).contains(QStringLiteral("it's quick")));
}

} // namespace
