// The builder's Export: the folder, the print options, the documents of every set, the questions it
// asks before replacing documents or giving up two columns, and how it ends.

#include "BuilderTestSupport.h"
#include "DocxPackage.h"
#include "FileBytes.h"
#include "LibreOffice.h"

#include "core/Modal.h"
#include "core/Processing.h"
#include "core/Scrambler.h"
#include "papers/Form1.h"
#include "papers/PaperLayoutOptions.h"
#include "papers/frmPrintOptions.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "testbuilder/frmQuizloom.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>

using namespace modMainModule;
using papers::frmPrintOptions;

namespace {

// Builds a solid dark green PNG of the given size in memory, so the seeded questions can point at
// real pictures whose printed width the export can measure.
QByteArray pngBytes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.setDotsPerMeterX(3780); // 96 dpi
    picture.setDotsPerMeterY(3780);
    // QBuffer writes into `bytes`, so the encoded PNG ends up in the returned array without any
    // file on disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Fixture for every Export test: a test database holding "Algebra 2", an empty output folder in
// `out`, and helpers that answer the folder picker, drive the print options dialog and read back
// what was written.
class ExportCommand : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // Clears the layout choices before each test, so the sets, columns or answers chosen in
        // one test cannot carry over into the next.
        papers::PaperLayoutOptions = {};
        seedAlgebra();
        // `out` sits inside the per-test folder and is created here, so a test can export into it
        // without choosing a folder first.
        out = folder->file(QStringLiteral("out"));
        QDir().mkpath(out);
    }

    void TearDown() override
    {
        // Drops the modal driver before the base teardown; many drivers capture locals of a test
        // body, and none of them may run once that test has returned.
        core::clearModalDriver();
        BuilderTest::TearDown();
    }

    static QString picture(int n) { return QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(n); }

    // "Algebra 2" (test 30, Physics, single correct): four questions of 1 to 4 marks, the second with
    // a 3 cm picture, the third with a wide one (as wide as `wideCm`), each with an explanation.
    void seedAlgebra(double wideCm = 4)
    {
        // Both pictures are written under db/images, and the question text holds their full paths,
        // so the export reads them from disk.
        const QString small = folder->file(QStringLiteral("db/images/graph.png"));
        const QString wide = folder->file(QStringLiteral("db/images/wide.png"));
        QDir().mkpath(QFileInfo(small).path());
        writePng(small, 113); // 3 cm at 96 dpi
        // Turns centimetres into pixels at 96 dpi, rounding to the nearest pixel: for the default
        // 4 cm, 4 / 2.54 * 96 = 151.18, plus 0.5, gives 151 pixels.
        writePng(wide, int(wideCm / 2.54 * 96 + 0.5));
        exec(
            QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, TotalMarks, "
                           "Duration, LastUpdateDate, TestDetails) VALUES (30, 'Algebra 2', 1, 1, 10, 90, "
                           "'2026-05-01 10:00:00', 'Test Type: 1) Unit Test')"));
        exec(QStringLiteral(
            "INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, LastUpdateDate) "
            "VALUES (900, 30, 1, '2026-05-01 10:00:00')"));
        // Question q gets id 300 + q and q marks, so question 3, the one with the wide picture,
        // has id 303, and the marks run 1 to 4.
        for (int q = 1; q <= 4; ++q) {
            const qint64 id = 300 + q;
            QString text = QStringLiteral("Algebra question %1 asks").arg(q);
            if (q == 2)
                text += QStringLiteral(" <IMG src=\"%1\" align=absMiddle>").arg(small);
            if (q == 3)
                text += QStringLiteral(" <IMG src=\"%1\" align=absMiddle>").arg(wide);
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, QuestionText, "
                                "Explanation, IsApproved) VALUES (?, 1, 1, ?, ?, ?, 1)"),
                { id, q, EncryptText(text, 1), EncryptText(QStringLiteral("Because of rule %1").arg(q), 1) });
            // Four choices per question with texts "choice" + q + p, q, r or s; choice q % 4 is
            // the correct one, so question 1's answer is "choice 1q" and question 4's is "choice
            // 4p".
            for (int a = 0; a < 4; ++a)
                exec(QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect) VALUES (?, ?, ?)"),
                    { id, EncryptText(QStringLiteral("choice %1%2").arg(q).arg(QChar(u'p' + a)), 1),
                        a == (q % 4) ? 1 : 0 });
            // Links each question to test 30, so opening the test lists all four questions in id
            // order.
            exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, "
                                "DataSyncState) VALUES (30, ?, 1, 0, 1)"),
                { id });
        }
    }

    // Every picture is 40 pixels high; only the width changes between tests. The ASSERT ends just
    // this helper, not the calling test.
    static void writePng(const QString& path, int width)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(width, 40));
    }

    // The builder with "Algebra 2" open on its entry face, found by a part of its name.
    frmQuizloom* openAlgebra(const QString& search = QStringLiteral("Algebra 2"))
    {
        // Opens the builder, searches by the name, selects the first row of the result grid and
        // double-clicks it, as a user would when opening a test.
        auto* w = new frmQuizloom;
        w->Form_Activate();
        w->txtSearch()->setText(search);
        w->imgGo_Click();
        w->grid()->setRow(1);
        w->grid()->setRowSel(1);
        w->grid_DblClick();
        EXPECT_EQ(w->CurrentTestID, 30);
        // Forgets the dialogs the opening produced, so each test counts and reads only what Export
        // shows.
        dialogs->clear();
        return w;
    }

    // Plays the user's part in the print options: `choose` sets the controls, then OK (or Cancel).
    void driveOptions(std::function<void(frmPrintOptions&)> choose, bool ok = true)
    {
        // The driver runs for each modal dialog. It fails if that dialog is not the print options,
        // lets `choose` set the controls, then clicks the button that closes it.
        core::setModalDriver([choose, ok](QDialog& d) {
            auto* options = qobject_cast<frmPrintOptions*>(&d);
            ASSERT_NE(options, nullptr) << d.objectName().toStdString();
            if (choose)
                choose(*options);
            // "Lblok" and "Lalcancel" are the object names of the dialog's OK and Cancel buttons.
            const char* name = ok ? "Lblok" : "Lalcancel";
            options->findChild<QPushButton*>(QLatin1String(name))->click();
        });
    }

    // Finds a check box by its object name and sets it; a missing name fails the test and shows
    // the name.
    static void tick(frmPrintOptions& d, const char* name, bool on = true)
    {
        auto* box = d.findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->setChecked(on);
    }
    // Same as tick, for a text box such as the number of sets.
    static void type(frmPrintOptions& d, const char* name, const QString& text)
    {
        auto* box = d.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->setText(text);
    }

    // Exports with the folder answered and the dialog driven.
    void exportTo(frmQuizloom* w, const QString& target, std::function<void(frmPrintOptions&)> choose)
    {
        // The folder answer must be queued before the click, since the picker is the first thing
        // Export asks.
        dialogs->choosePath(target);
        driveOptions(std::move(choose));
        w->lblExport_Click();
    }

    QStringList files(const QString& where) const
    {
        // Only files are listed, hidden ones included, sorted by name; folders inside `out` are
        // left out, so tests can compare whole lists with ==.
        QStringList names = QDir(where).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
    }

    // Runs an outside tool and returns only its standard output; the test fails if the tool has
    // not finished within two minutes.
    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The closing message of an export into `out`.
    QString doneText() const { return QStringLiteral("Export completed successfully: ") + out; }

    // The default export folder, set in SetUp.
    QString out;
};

// Exports one set with keys, answers, question text and marks, checks the file names and the
// closing message, reads the documents back as PDF text, then exports three sets into a second
// folder.
TEST_F(ExportCommand, OneSetWithKeysAndAnswersThenThreeSetsWriteExactlyTheirDocuments)
{
    frmQuizloom* w = openAlgebra();
    exportTo(w, out, [](frmPrintOptions& d) {
        tick(d, "chkGeneratekeyperset");
        tick(d, "ChkGenerateAnswers");
        tick(d, "ChkIncludeQText");
        tick(d, "chkIncludeMarks");
    });
    EXPECT_EQ(files(out),
        (QStringList { QStringLiteral("Algebra 2.docx"), QStringLiteral("Algebra 2_1_Keys.docx"),
            QStringLiteral("Algebra 2_Answers_Set1.docx") }));
    // The empty first text is the folder picker's entry; the second is the closing message.
    EXPECT_EQ(dialogs->texts(), (QStringList { QString(), doneText() }));
    EXPECT_EQ(dialogs->last().style, 64);
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
    // A successful export puts the layout choices back for the next one.
    EXPECT_EQ(papers::PaperLayoutOptions.NumberOfSets, 1);
    EXPECT_FALSE(papers::PaperLayoutOptions.GenerateAnswers);
    EXPECT_TRUE(papers::PaperLayoutOptions.keyperset);

    // Set 1's documents as a word processor shows them.
    QTemporaryDir pdfDir;
    QString error;
    const QStringList pdfs = convertAllWithLibreOffice(
        { out + QStringLiteral("/Algebra 2.docx"), out + QStringLiteral("/Algebra 2_1_Keys.docx"),
            out + QStringLiteral("/Algebra 2_Answers_Set1.docx") },
        QStringLiteral("pdf"), pdfDir.path(), &error);
    ASSERT_EQ(pdfs.size(), 3) << error.toStdString();
    const QString paper
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfs.at(0), QStringLiteral("-") });
    // Each question's row, in order: its number, its text and its marks.
    qsizetype from = 0;
    for (int q = 1; q <= 4; ++q) {
        // Matches a question's number at the start of a line, such as "2) ", so that a number
        // inside a question's text is not taken as its start.
        const QRegularExpression number(QStringLiteral("(^|\\n)\\s*%1\\)\\s").arg(q));
        const QRegularExpressionMatch start = number.match(paper, from);
        ASSERT_TRUE(start.hasMatch()) << q << "\n" << paper.toStdString();
        const QRegularExpressionMatch next
            = QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\)\\s").arg(q + 1)).match(paper, start.capturedEnd());
        // A row runs from this question's number up to the next one's, or to the end of the text
        // for question 4.
        const QString row = paper.mid(
            start.capturedStart(), (next.hasMatch() ? next.capturedStart() : paper.size()) - start.capturedStart());
        EXPECT_TRUE(row.contains(QStringLiteral("Algebra question %1 asks").arg(q))) << row.toStdString();
        EXPECT_TRUE(row.contains(QStringLiteral("(M:%1)").arg(q))) << row.toStdString();
        // Searching on from the end of this number makes the questions appear in order 1 to 4.
        from = start.capturedEnd();
    }
    // pdfimages -list prints a header line and a rule line before one line per picture, so
    // subtracting 2 counts the pictures: those of questions 2 and 3.
    const QStringList pictures = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdfs.at(0) })
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(pictures.size() - 2, 2) << pictures.join(QLatin1Char('\n')).toStdString();

    const QString keys
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfs.at(1), QStringLiteral("-") });
    EXPECT_TRUE(keys.contains(QStringLiteral("Test Name:Algebra 2"))) << keys.toStdString();
    // Question q's correct choice is option q % 4: b, c, d, a.
    const char labels[] = { 'b', 'c', 'd', 'a' };
    // The key line may or may not wrap the label in parentheses, so both "Q1: b" and "Q1: (b)"
    // match.
    for (int q = 1; q <= 4; ++q)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Q%1:\\s*\\(?%2\\)?").arg(q).arg(QChar(labels[q - 1])))
                        .match(keys)
                        .hasMatch())
            << q << "\n"
            << keys.toStdString();

    const QString answers
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfs.at(2), QStringLiteral("-") });
    EXPECT_TRUE(answers.contains(QStringLiteral("Test Name:Algebra 2"))) << answers.toStdString();
    // Each question with its correct answer and its explanation, in order.
    EXPECT_EQ(answers.count(QStringLiteral("Correct Answer :")), 4) << answers.toStdString();
    for (int q = 1; q <= 4; ++q) {
        // The label is the letter of the correct choice: for question 2, 2 % 4 = 2 gives 'c', and
        // the text is "choice 2r".
        const QChar label(u'a' + q % 4);
        EXPECT_TRUE(QRegularExpression(
            QStringLiteral("Correct Answer :\\s*%1\\)\\s+choice %2%3").arg(label).arg(q).arg(QChar(u'p' + q % 4)))
                        .match(answers)
                        .hasMatch())
            << q << "\n"
            << answers.toStdString();
    }
    // The lazy match stops at the first explanation after each question's text, and moving `from`
    // on makes the four explanations follow their questions in order.
    from = 0;
    for (int q = 1; q <= 4; ++q) {
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral("Algebra question %1 asks[\\s\\S]*?Explanation :\\s*Because of rule %1").arg(q))
                                              .match(answers, from);
        ASSERT_TRUE(m.hasMatch()) << q << "\n" << answers.toStdString();
        from = m.capturedEnd();
    }

    // Three sets: the numbered papers with their keys and answers, beside the one-set documents.
    const QString three = folder->file(QStringLiteral("three"));
    QDir().mkpath(three);
    dialogs->clear();
    exportTo(w, three, [](frmPrintOptions& d) {
        type(d, "txtNumberOfSets", QStringLiteral("3"));
        tick(d, "chkRandomizeAnswerOptions");
        tick(d, "chkGeneratekeyperset");
        tick(d, "ChkGenerateAnswers");
    });
    // Three documents per set; sorted so the list compares equal to files(), which lists by name.
    QStringList expected;
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("Algebra 2_%1.docx").arg(n) << QStringLiteral("Algebra 2_%1_Keys.docx").arg(n)
                 << QStringLiteral("Algebra 2_Answers_Set%1.docx").arg(n);
    expected.sort();
    EXPECT_EQ(files(three), expected);
    EXPECT_EQ(dialogs->texts(), (QStringList { QString(), QStringLiteral("Export completed successfully: ") + three }));
    // The keys of set 3 must name their own set.
    const DocxPackage keys3(three + QStringLiteral("/Algebra 2_3_Keys.docx"));
    EXPECT_TRUE(keys3.text(QStringLiteral("word/document.xml")).contains(QStringLiteral("Set No:3")));
}

TEST_F(ExportCommand, CancelOrNoFolderWritesNothing)
{
    frmQuizloom* w = openAlgebra();
    // A fake older paper, so that whether anything was replaced or deleted can be seen after
    // Cancel.
    writeBytes(out + QStringLiteral("/Algebra 2.docx"), "older");

    // Cancelling the print options: nothing written, deleted or shown, the layout untouched.
    papers::PaperLayoutOptions.NumberOfSets = 7;
    // The folder is answered first; the driver then ticks two columns and clicks Cancel.
    dialogs->choosePath(out);
    driveOptions([](frmPrintOptions& d) { tick(d, "chkTwoColsPerPage"); }, false);
    w->lblExport_Click();
    EXPECT_EQ(files(out), QStringList { QStringLiteral("Algebra 2.docx") });
    EXPECT_EQ(dialogs->count(), 1); // the folder picker
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Folder);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Please select a destination folder."));
    // The 7 set before Export is still there, and the two-column tick did not reach the layout.
    EXPECT_EQ(papers::PaperLayoutOptions.NumberOfSets, 7);
    EXPECT_FALSE(papers::PaperLayoutOptions.TwoColumnsPerPage);
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);

    // No folder: the message, and no dialog.
    dialogs->clear();
    // Records whether any modal dialog opened; none should once the folder is missing.
    bool shown = false;
    core::setModalDriver([&](QDialog& d) {
        shown = true;
        d.reject();
    });
    // An empty path is the picker answered with no folder.
    dialogs->choosePath(QString());
    w->lblExport_Click();
    EXPECT_FALSE(shown);
    // Two entries: the picker and the message after it.
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select a destination folder to save generated file."));
    EXPECT_EQ(dialogs->last().style, 64);

    // No test on the face: nothing is asked or written.
    dialogs->clear();
    // With no current test, Export shows nothing at all, not even the folder picker.
    w->CurrentTestID = 0;
    w->lblExport_Click();
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(shown);
}

TEST_F(ExportCommand, TheFolderPickerStartsAtTheLastExportAndRefusesTheDatabasesFolders)
{
    frmQuizloom* w = openAlgebra();
    // The refused folders below are built from this path, so it must be set.
    ASSERT_FALSE(QuestionImagePath.isEmpty());
    // The media folder must exist for the path through ".." to name a real folder.
    QDir().mkpath(MediaPath);
    const QString prompt = QStringLiteral("Please select a destination folder.");
    auto folderRequests = [this] {
        QList<dialogs::Request> asked;
        for (const dialogs::Request& r : dialogs->asked())
            if (r.kind == dialogs::Kind::Folder)
                asked << r;
        return asked;
    };

    // The first export opens at the documents folder; the database's folders, however spelt, are
    // refused one after the other with a message, and the picker asks again until a folder is fine.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where the first picker opens: the documents folder if it exists, else the home folder.
    const QString firstStart = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString databaseFolder = QFileInfo(folder->databasePath()).absolutePath();
    // The same database folder with and without a trailing slash, the question image folder, and a
    // path through "..": spellings of the database's folders.
    const QStringList refused = { databaseFolder, databaseFolder + QStringLiteral("/"), QuestionImagePath,
        QuestionImagePath + QStringLiteral("/../media") };
    for (const QString& path : refused)
        dialogs->choosePath(path);
    exportTo(w, out, {});
    QList<dialogs::Request> asked = folderRequests();
    // One picker per refused folder, and one more for `out`, which is accepted.
    ASSERT_EQ(asked.size(), refused.size() + 1);
    for (const dialogs::Request& r : asked) {
        EXPECT_EQ(r.caption, prompt);
        // No export has finished yet, so every request, the repeats included, opens at the first
        // start.
        EXPECT_EQ(r.initial, firstStart);
    }
    int refusals = 0;
    for (const QString& text : dialogs->texts())
        refusals += text.contains(QStringLiteral("Please select another destination folder.")) ? 1 : 0;
    EXPECT_EQ(refusals, refused.size());
    // Algebra 2.docx is written only into `out`; the refused folders get no document.
    EXPECT_EQ(files(out), QStringList { QStringLiteral("Algebra 2.docx") });
    EXPECT_TRUE(QDir(QuestionImagePath).entryList({ QStringLiteral("*.docx") }, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(databaseFolder).entryList({ QStringLiteral("*.docx") }, QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs->saw(doneText()));

    // The next export opens where this one went, also after the program starts again (the settings
    // file holds it).
    dialogs->clear();
    // The picker is answered with no folder; only its starting place is checked.
    dialogs->choosePath(QString());
    w->lblExport_Click();
    asked = folderRequests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QDir::cleanPath(asked.first().initial), QDir::cleanPath(out));
    // The last folder is kept in the settings file under Export/LastFolder.
    EXPECT_EQ(QDir::cleanPath(platform::readIniValue(folder->file(QStringLiteral("quizloom.ini")),
                  QStringLiteral("Export"), QStringLiteral("LastFolder"))),
        QDir::cleanPath(out));
    // Writing the folder keeps the settings file's other entries, such as the database password.
    EXPECT_FALSE(platform::readIniValue(
        folder->file(QStringLiteral("quizloom.ini")), QStringLiteral("Database"), QStringLiteral("Password"))
                     .isEmpty());

    // A remembered folder that has gone opens the documents folder again.
    QDir(out).removeRecursively();
    dialogs->clear();
    dialogs->choosePath(QString());
    w->lblExport_Click();
    asked = folderRequests();
    ASSERT_EQ(asked.size(), 1);
    // With the remembered folder gone, the start falls back to the documents folder.
    EXPECT_EQ(asked.first().initial, firstStart);
}

TEST_F(ExportCommand, ExistingDocumentsAreReplacedOnlyWhenTheUserSaysSo)
{
    frmQuizloom* w = openAlgebra();
    auto oneSetWithKeys = [](frmPrintOptions& d) { tick(d, "chkGeneratekeyperset"); };
    const QString paper = out + QStringLiteral("/Algebra 2.docx");
    const QString keys = out + QStringLiteral("/Algebra 2_1_Keys.docx");
    writeBytes(paper, "older paper");
    writeBytes(keys, "older keys");

    // No to the first question: nothing written, nothing deleted, no further question.
    dialogs->answer(7);
    // Answer 7 is No. The first question is about the paper; a No ends the export there.
    exportTo(w, out, oneSetWithKeys);
    EXPECT_EQ(dialogs->texts(),
        (QStringList {
            QString(), QStringLiteral("Word file '") + paper + QStringLiteral("' already exists. Overwrite?") }));
    // The overwrite question carries style 4.
    EXPECT_EQ(dialogs->last().style, 4);
    QFile p(paper);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), QByteArray("older paper"));
    p.close();

    // Yes to the paper, No to the keys: still nothing written.
    dialogs->clear();
    dialogs->answer(6);
    dialogs->answer(7);
    exportTo(w, out, oneSetWithKeys);
    // Picker, paper question and keys question: the No to the keys ends it before anything is
    // written.
    EXPECT_EQ(dialogs->count(), 3);
    EXPECT_EQ(
        dialogs->last().text, QStringLiteral("Word file '") + keys + QStringLiteral("' already exists. Overwrite?"));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), QByteArray("older paper"));
    p.close();

    // Yes to both: both replaced.
    dialogs->clear();
    dialogs->answer(6);
    dialogs->answer(6);
    exportTo(w, out, oneSetWithKeys);
    EXPECT_EQ(dialogs->last().text, doneText());
    // Only a real document opens as a package; the older bytes would not.
    EXPECT_TRUE(DocxPackage(paper).isOpen());
    EXPECT_TRUE(DocxPackage(keys).isOpen());

    // Three sets: the one-set paper beside them is neither asked about nor touched; only the
    // three-set documents that exist are asked about and replaced.
    dialogs->clear();
    // Only the second set's paper of three already exists, so one Yes is all the export needs.
    writeBytes(out + QStringLiteral("/Algebra 2_2.docx"), "older second");
    // The bytes of the one-set paper, to show that the three-set export leaves it alone.
    const QByteArray onePaper = [&] {
        QFile f(paper);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Answer 6 is Yes, for Algebra 2_2.docx.
    dialogs->answer(6);
    exportTo(w, out, [](frmPrintOptions& d) { type(d, "txtNumberOfSets", QStringLiteral("3")); });
    EXPECT_EQ(dialogs->texts(),
        (QStringList { QString(),
            QStringLiteral("Word file '") + out + QStringLiteral("/Algebra 2_2.docx' already exists. Overwrite?"),
            doneText() }));
    QFile again(paper);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), onePaper);
    EXPECT_TRUE(DocxPackage(out + QStringLiteral("/Algebra 2_2.docx")).isOpen());
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Algebra 2_3.docx")));
}

TEST_F(ExportCommand, AFolderThatRefusesTheFirstDocumentEndsWithItsName)
{
    frmQuizloom* w = openAlgebra();
    const QString locked = folder->file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Root is not held back by permission bits, so root makes the folder immutable instead; other
    // users make it read-only.
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), locked }), 0);
    else
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Keys and answers are ticked, yet the export must end at the first document, the paper.
    exportTo(w, locked, [](frmPrintOptions& d) {
        tick(d, "chkGeneratekeyperset");
        tick(d, "ChkGenerateAnswers");
    });
    // The listing is taken before the folder is made writable again, which lets the test's folder
    // be removed afterwards.
    const QStringList written = files(locked);
    if (root)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), locked });
    else
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Nothing was written into the locked folder.
    EXPECT_TRUE(written.isEmpty());
    const QStringList texts = dialogs->texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(),
        QStringLiteral("Could not export the previewed test as ") + locked + QStringLiteral("/Algebra 2.docx"));
    EXPECT_FALSE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Export completed")));
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
    // The processing window is closed and the busy flag cleared, even after the failure.
    EXPECT_FALSE(IsBusy);
}

// Every name the name box takes exports every document of one set and of three, keys and answers
// included, however many bytes its letters take; exporting again over the documents works too.
TEST_F(ExportCommand, EveryNameTheBoxTakesExportsEveryDocument)
{
    frmQuizloom* w = openAlgebra();
    const QString ka = QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF"); // a consonant with its vowel sign
    const struct
    {
        const char* what;
        QString name;
    } names[] = {
        { "ASCII 100", QString(100, QLatin1Char('A')) },
        { "Devanagari 100", QString(100, QChar(0x0939)) },
        { "CJK 90", QString(90, QChar(0x6F22)) },
        { "emoji 50", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(50) },
        { "mixed",
            QStringLiteral("Physics ") + QString(30, QChar(0x0939)) + QString(30, QChar(0x7269))
                + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10) + QStringLiteral(" end") },
        { "cut inside letters with marks", QStringLiteral("x") + ka.repeated(49) + QStringLiteral("y") },
    };
    // Each of the six names is exported with one set and with three, each time into a fresh folder
    // names1 to names12.
    int n = 0;
    QString devanagariOneSet;
    for (const auto& c : names) {
        for (const int sets : { 1, 3 }) {
            SCOPED_TRACE(std::string(c.what) + ", sets " + std::to_string(sets));
            // Numbers the folders as each export is made, so no export finds another's documents.
            const QString target = folder->file(QStringLiteral("names%1").arg(++n));
            QDir().mkpath(target);
            // Devanagari with one set is the third export, so names3 is kept for the repeat below.
            if (c.name == names[1].name && sets == 1)
                devanagariOneSet = target;
            w->CurrentTestName = c.name;
            dialogs->clear();
            exportTo(w, target, [sets](frmPrintOptions& d) {
                type(d, "txtNumberOfSets", QString::number(sets));
                tick(d, "chkGeneratekeyperset");
                tick(d, "ChkGenerateAnswers");
            });
            const QStringList written = files(target);
            // One set writes 3 documents and three sets write 9: a paper, keys and answers per
            // set.
            EXPECT_EQ(written.size(), sets * 3) << written.join(QLatin1Char('|')).toStdString();
            for (const QString& file : written)
                EXPECT_TRUE(DocxPackage(target + QLatin1Char('/') + file).isOpen()) << file.toStdString();
            EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Export completed successfully: ") + target);
        }
    }

    // Again into the same folder: every document is replaced.
    w->CurrentTestName = names[1].name;
    const QString target = devanagariOneSet;
    dialogs->clear();
    // Three Yes answers, one for each of the paper, keys and answers already in the folder.
    for (int k = 0; k < 3; ++k)
        dialogs->answer(6);
    exportTo(w, target, [](frmPrintOptions& d) {
        tick(d, "chkGeneratekeyperset");
        tick(d, "ChkGenerateAnswers");
    });
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Export completed successfully: ") + target)
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Replacing adds nothing: still three documents.
    EXPECT_EQ(files(target).size(), 3);
}

// A document that cannot be written stops the export before the first is written, naming it.
TEST_F(ExportCommand, AnUnwritableDocumentStopsTheExportBeforeAnyIsWritten)
{
    frmQuizloom* w = openAlgebra();
    const QString answers = out + QStringLiteral("/Algebra 2_Answers_Set1.docx");
    // The folder makes the answers' path exist, so Export first asks whether to replace it.
    QDir().mkpath(answers); // a folder where the answers would go
    dialogs->answer(6); // "already exists. Overwrite?"
    exportTo(w, out, [](frmPrintOptions& d) {
        tick(d, "chkGeneratekeyperset");
        tick(d, "ChkGenerateAnswers");
    });
    // files() skips folders, so the answers folder is not listed; the paper and keys must not be
    // written either.
    EXPECT_TRUE(files(out).isEmpty()) << files(out).join(QLatin1Char('|')).toStdString();
    const QStringList texts = dialogs->texts();
    ASSERT_GE(texts.size(), 2);
    // The write error comes first, naming the file, then the export's closing failure message.
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Algebra 2_Answers_Set1.docx: Is a directory"));
    EXPECT_EQ(texts.last(), QStringLiteral("Could not export the previewed test as ") + answers);
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
}

// An export the user stops half-way takes back the documents it had written: all or none.
TEST_F(ExportCommand, AnExportStoppedHalfWayLeavesNoDocument)
{
    // A 12 cm picture: 12 / 2.54 * 96 = 453.5, plus 0.5, gives 454 pixels, too wide for two
    // columns.
    writePng(folder->file(QStringLiteral("db/images/wide.png")), int(12 / 2.54 * 96 + 0.5)); // 12 cm
    frmQuizloom* w = openAlgebra();
    dialogs->answer(6); // set 1: one column
    dialogs->answer(7); // set 2: stop
    exportTo(w, out, [](frmPrintOptions& d) {
        tick(d, "chkTwoColsPerPage");
        type(d, "txtNumberOfSets", QStringLiteral("2"));
        tick(d, "chkGeneratekeyperset");
    });
    // Picker, set 1's question and set 2's question; "Algebra 2" is short enough that no header
    // warning comes.
    EXPECT_EQ(dialogs->count(), 3) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(files(out).isEmpty()) << files(out).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
}

TEST_F(ExportCommand, NamesThatLeadElsewhereAreWrittenInTheChosenFolder)
{
    // In the SQL string, '\\x' puts a single backslash into the stored name.
    exec(QStringLiteral("UPDATE T_CustomTest SET CustomTestName = '../up/..\\x' WHERE CustomTestID = 30"));
    frmQuizloom* w = openAlgebra(QStringLiteral("up"));
    exportTo(w, out, nullptr);
    // Each slash and backslash in the name becomes an underscore, so the file stays in `out`.
    EXPECT_EQ(files(out), QStringList { QStringLiteral(".._up_.._x.docx") });
    EXPECT_FALSE(QFileInfo::exists(folder->file(QStringLiteral("up"))));
}

TEST_F(ExportCommand, ALongNameIsWarnedOnceAndWidePicturesAskForOneColumn)
{
    // 41 characters, enough for the header warning below.
    const QString longName = QStringLiteral("Algebra 2 for the whole of class nine (A)"); // 41 characters
    ASSERT_EQ(longName.size(), 41);
    exec(QStringLiteral("UPDATE T_CustomTest SET CustomTestName = ? WHERE CustomTestID = 30"), { longName });
    // Widens question 3's picture to 12 cm, so two columns no longer fit.
    writePng(folder->file(QStringLiteral("db/images/wide.png")), int(12 / 2.54 * 96 + 0.5)); // 12 cm
    frmQuizloom* w = openAlgebra();
    const QString warning = QStringLiteral("Class and Subject name length is too wide to fit in Header.");
    const QString wideQuestion
        = QStringLiteral("Some images are too wide to fit in two column layout, click YES to convert to single column "
                         "layout or NO to stop export process. The question IDs are 303");
    auto twoColumnsTwoSets = [](frmPrintOptions& d) {
        tick(d, "chkTwoColsPerPage");
        type(d, "txtNumberOfSets", QStringLiteral("2"));
    };

    // No: the export stops before the first paper, without a closing message.
    dialogs->answer(0); // the warning
    dialogs->answer(7);
    exportTo(w, out, twoColumnsTwoSets);
    EXPECT_EQ(dialogs->texts(), (QStringList { QString(), warning, wideQuestion }));
    // The warning's caption joins the program's title with the builder window's title.
    EXPECT_EQ(dialogs->asked().at(1).caption, AppTitle + QStringLiteral(" : ") + w->windowTitle());
    // The wide-picture question carries style 36.
    EXPECT_EQ(dialogs->asked().at(2).style, 36);
    // No means no paper, not even that of set 1.
    EXPECT_TRUE(files(out).isEmpty());
    EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);

    // Yes: asked again for the second set's paper, the warning not again; every paper one column.
    dialogs->clear();
    dialogs->answer(0);
    dialogs->answer(6);
    dialogs->answer(6);
    exportTo(w, out, twoColumnsTwoSets);
    EXPECT_EQ(dialogs->texts(),
        (QStringList {
            QString(), warning, wideQuestion, wideQuestion, QStringLiteral("Export completed successfully: ") + out }));
    for (int n = 1; n <= 2; ++n) {
        // The papers of two sets are named with the test's name, "_1" and "_2".
        const DocxPackage paper(out + QStringLiteral("/%1_%2.docx").arg(longName).arg(n));
        ASSERT_TRUE(paper.isOpen()) << n;
        // w:num="2" would be a two-column section in the document's XML; after Yes every paper has
        // a single column.
        EXPECT_FALSE(paper.member(QStringLiteral("word/document.xml")).contains("w:num=\"2\"")) << n;
    }

    // Without the wide picture the two columns stay.
    writePng(folder->file(QStringLiteral("db/images/wide.png")), 100);
    dialogs->clear();
    // The papers from the run before exist, so two overwrite questions come first, then the
    // warning.
    dialogs->answer(6);
    dialogs->answer(6);
    dialogs->answer(0);
    exportTo(w, out, twoColumnsTwoSets);
    const QString overwrite = QStringLiteral("Word file '") + out + QLatin1Char('/') + longName
        + QStringLiteral("_%1.docx' already exists. Overwrite?");
    EXPECT_EQ(dialogs->texts(),
        (QStringList { QString(), overwrite.arg(1), overwrite.arg(2), warning,
            QStringLiteral("Export completed successfully: ") + out }));
    // With the narrow picture, set 1's paper keeps its two columns.
    EXPECT_TRUE(DocxPackage(out + QStringLiteral("/%1_1.docx").arg(longName))
                    .member(QStringLiteral("word/document.xml"))
                    .contains("w:num=\"2\""));
}

TEST_F(ExportCommand, AMissingFooterKeepsTheDialogOpen)
{
    frmQuizloom* w = openAlgebra();
    const QString missing = folder->file(QStringLiteral("nowhere/Footer.docx"));
    // Counts how often the print options dialog is driven.
    int oks = 0;
    dialogs->choosePath(out);
    core::setModalDriver([&](QDialog& d) {
        auto& options = static_cast<frmPrintOptions&>(d);
        tick(options, "chkHeaderFooter");
        // The header file exists, so only the missing footer can stop the OK.
        type(options, "txtHeaderFile", QStringLiteral(QL_STAGE_DIR "/Header.docx"));
        type(options, "txtFooterFile", missing);
        options.findChild<QPushButton*>(QStringLiteral("Lblok"))->click();
        ++oks;
        // After OK with a missing footer the dialog must not be closed as accepted; Cancel then
        // closes it.
        EXPECT_FALSE(options.isHidden() && options.result() == QDialog::Accepted);
        options.findChild<QPushButton*>(QStringLiteral("Lalcancel"))->click();
    });
    w->lblExport_Click();
    // The dialog was shown once: the OK did not end it and open it again.
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(dialogs->texts(), (QStringList { QString(), missing + QStringLiteral(" does not exist.") }));
    EXPECT_TRUE(files(out).isEmpty());
}

TEST_F(ExportCommand, InstructionsGoToTheOpenTestWhateverTheNameBoxSays)
{
    frmQuizloom* w = openAlgebra();
    // The name box now holds test 7's name, but test 30 stays the open test.
    w->txtTestName()->setText(testName(7)); // another stored test's name, typed but not saved
    dialogs->choosePath(out);
    QString seen;
    core::setModalDriver([&](QDialog& d) {
        if (d.objectName() == QLatin1String("frmPrintOptions")) {
            // Check1 enables the view button for instructions; each click opens the instructions
            // editor, which the same driver then handles.
            tick(static_cast<frmPrintOptions&>(d), "Check1");
            d.findChild<QPushButton*>(QStringLiteral("lblView"))->click();
            // View again: the saved instructions come back.
            d.findChild<QPushButton*>(QStringLiteral("lblView"))->click();
            d.findChild<QPushButton*>(QStringLiteral("Lalcancel"))->click();
            return;
        }
        auto& editor = static_cast<papers::Form1&>(d);
        // In the first editor run `seen` is still null: it takes the stored text, then saves new
        // text with apostrophes and a semicolon.
        if (seen.isNull()) {
            seen = editor.Ctrinstructions()->Text();
            editor.Ctrinstructions()->setText(QStringLiteral("<P>Don't copy; O'Hara's rules.</P>"));
            editor.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
            // Saving twice gives two confirmation messages, both checked at the end.
            editor.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        } else {
            seen = editor.Ctrinstructions()->Text();
        }
        editor.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
    });
    w->lblExport_Click();
    // The instructions were stored on test 30 with their quotes as typed.
    const QString stored
        = conn().scalar(QStringLiteral("SELECT Instructions FROM T_CustomTest WHERE CustomTestID = 30")).toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Don't copy; O'Hara's rules."))) << stored.toStdString();
    // The other test, whose name was typed, got no instructions.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Instructions FROM T_CustomTest WHERE CustomTestID = 7")).isNull());
    EXPECT_TRUE(seen.contains(QStringLiteral("Don't copy; O'Hara's rules.")));
    // The picker entry, then one message per save.
    EXPECT_EQ(dialogs->texts(),
        (QStringList { QString(), QStringLiteral("Instructions saved successfully."),
            QStringLiteral("Instructions saved successfully.") }));
    // The options were cancelled, so no document was written.
    EXPECT_TRUE(files(out).isEmpty());
}

} // namespace
