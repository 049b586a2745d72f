// Preview and Export of the question export window, driven offscreen with scripted message boxes:
// where the document goes and what it holds, the questions asked before writing, and the round trip
// of the importable layout through the Word import, also after LibreOffice has saved the file again.

#include "DocxPackage.h"
#include "ExportTestSupport.h"
#include "LibreOffice.h"

#include "core/BlankAnswers.h"
#include "core/UserRights.h"
#include "export/EarlierExportBuilders.h"
#include "export/ExportTarget.h"
#include "export/frmExportData.h"
#include "import/ImportWordRun.h"
#include "papers/ExportHTMLToWord.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "richcontent/HtmlReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <QUrl>

namespace {

QString plain(const QString& html)
{
    // Turns HTML into its visible text with whitespace collapsed, so comparisons ignore markup and
    // line breaks.
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, which then decode to a null image.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    // pdftotext writes the page text to standard output ('-'), and -layout keeps the columns where
    // they stand on the page. If the tool is absent or takes longer than a minute, the result is
    // empty and the order checks fail.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the texts stand in the text in this order.
bool inOrder(const QString& text, const QStringList& parts)
{
    qsizetype from = 0;
    for (const QString& part : parts) {
        from = text.indexOf(part, from);
        if (from < 0)
            return false;
        // Searching on from the end of each match means a part can never reuse the characters of
        // the part before it.
        from += part.size();
    }
    return true;
}

} // namespace

TEST(ExportTargetTest, NamesStayInTheChosenFolder)
{
    struct Case
    {
        QString folder, board, className, subject;
        std::optional<QString> target;
    };
    // '/out/' and '/out' give the same target. Separators and a tab become underscores, and '..'
    // becomes one underscore: 'a/../b' ends as 'a___b', and three '..' names give three
    // underscores plus two joining ones. A blank or whitespace-only name gives no target at all.
    const QList<Case> cases {
        { "/out", "Board1", "Class1", "Maths", QStringLiteral("/out/Board1_Class1_Maths") },
        { "/out/", "Board1", "Class1", "Maths", QStringLiteral("/out/Board1_Class1_Maths") },
        { "/out", "a/../b", "c\\d", "e\tf", QStringLiteral("/out/a___b_c_d_e_f") },
        { "/out", "..", "..", "..", QStringLiteral("/out/_____") },
        { "/out", "Board", " ", "Maths", std::nullopt },
        { "/out", "", "Class", "Maths", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<QString> target = exportdata::exportTarget(c.folder, c.board, c.className, c.subject);
        EXPECT_EQ(target, c.target) << c.board.toStdString();
        if (target) {
            // Whatever the names hold, the target must sit directly in the cleaned chosen folder.
            EXPECT_EQ(QFileInfo(*target).absolutePath(), QDir::cleanPath(c.folder));
        }
    }
}

class ExportRunTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The window is used while signed in with administrator rights; TearDown signs out, so no
        // test inherits the session.
        UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
        // The temporary folder must have been created, or every target path would point nowhere.
        ASSERT_TRUE(out.isValid());
        addMathsCourse(conn(), 1, 2);
        addTopic(11, 1, 1, QStringLiteral("Equations"));
    }
    void TearDown() override
    {
        UserRights::signOut();
        ExportTest::TearDown();
    }

    // Board1 > Class1 > Maths chosen, every chapter selected, every type, the output folder set.
    frmExportData* openOnMaths(bool tabular)
    {
        auto* w = new frmExportData;
        // These are the choices Export and Preview check: a course, a question type (here all),
        // chapters and a folder. Tests clear them one at a time to see each refusal.
        w->cboBoard()->setListIndex(1);
        w->cboClass()->setListIndex(0);
        w->cboSubjects()->setListIndex(0);
        w->IsQtypeforallcheck()->setChecked(true);
        w->chkSelectAll()->setChecked(true);
        w->OptExportType(tabular ? 1 : 0)->setChecked(true);
        // The folder is the test's own QTemporaryDir, so each test writes into an empty folder.
        w->txtSaveFilePath()->setText(out.path());
        return w;
    }
    // The completion and overwrite messages name this path without the .docx suffix.
    QString target() const { return out.filePath(QStringLiteral("Board1_Class1_Maths.docx")); }

    // Question 1 in chapter 1 and question 2 in chapter 2, each with two answers, so the order
    // checks span a change of chapter.
    void addSimpleQuestions()
    {
        addQuestion(Question(1).text(document(QStringLiteral("<P>First question</P>"))));
        addAnswers(1, { { "yes", 1 }, { "no" } });
        addQuestion(Question(2).chapter(2).text(document(QStringLiteral("<P>Second question</P>"))));
        addAnswers(2, { { "up" }, { "down", 1 } });
    }

    QTemporaryDir out;
};

TEST_F(ExportRunTest, ExportWritesTheDocumentNamedAfterTheCourse)
{
    addSimpleQuestions();
    for (bool tabular : { false, true }) {
        // Removed first so the overwrite question never comes up and the only message is the
        // completion one.
        QFile::remove(target());
        dialogs->clear();
        frmExportData* w = openOnMaths(tabular);
        w->imageButton(QStringLiteral("lblExport"))->clicked();
        // When the file is missing, the dialog texts are printed to show what stopped the export.
        ASSERT_TRUE(QFile::exists(target())) << dialogs->texts().join('|').toStdString();
        const DocxPackage docx(target());
        EXPECT_TRUE(docx.structuralFaults().isEmpty()) << docx.structuralFaults().join('|').toStdString();
        EXPECT_TRUE(inOrder(docx.text(QStringLiteral("word/document.xml")), { "First question", "Second question" }));
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("Export completed successfully: ") + out.filePath(QStringLiteral("Board1_Class1_Maths")));
        // After the run the window must be back to idle: not running, the shared export flag down,
        // and screen updates on.
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_FALSE(papers::QuestionBankExportActive);
        EXPECT_TRUE(w->updatesEnabled());
        // Unloaded so the next layout starts from a fresh window.
        Forms::unload(QStringLiteral("frmExportData"));
    }
}

TEST_F(ExportRunTest, ExportAsksBeforeWritingAndRefusesWhatItCannotWrite)
{
    addSimpleQuestions();
    frmExportData* w = openOnMaths(true);
    // An existing document: No leaves it as it was.
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    // Scripts the reply to the coming question; per the comment above it is No, so the file must
    // keep its old bytes.
    dialogs->answer(7);
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("The file %1 already exists. Overwrite ?")
            .arg(out.filePath(QStringLiteral("Board1_Class1_Maths"))));
    // The overwrite question must be shown with style code 68, as the window passes it.
    EXPECT_EQ(dialogs->last().style, 68);
    EXPECT_EQ(fileBytes(target()), QByteArray("older"));

    // A board name holding a path writes inside the chosen folder.
    dialogs->clear();
    QFile::remove(target());
    Forms::unload(QStringLiteral("frmExportData"));
    // Every board row gets a name holding a path, and the window is reopened so its list reads the
    // new name.
    exec(QStringLiteral("UPDATE CC_Board SET BoardName = 'a/../b'"));
    w = openOnMaths(true);
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    // The folder must hold just the one file with the sanitised name.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList { "a___b_Class1_Maths.docx" })
        << dialogs->texts().join('|').toStdString();

    // No type chosen while the all-types box is off.
    ASSERT_TRUE(QFile::remove(out.filePath(QStringLiteral("a___b_Class1_Maths.docx"))));
    dialogs->clear();
    w->IsQtypeforallcheck()->setChecked(false);
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    EXPECT_EQ(dialogs->texts(), QStringList { "Select Question Type" });

    // No folder.
    dialogs->clear();
    w->txtSaveFilePath()->clear();
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    EXPECT_EQ(dialogs->texts(), QStringList { "Please select path to save generated file." });

    // Nothing to export.
    dialogs->clear();
    // The checks run in a fixed order. Here the type is still unset and the folder empty, yet only
    // the count is reported. In the step before, the folder was reported over the unset type. So
    // an export with no questions is refused first, then one with no folder, then one with no
    // type.
    w->QuestionTotal = 0;
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    EXPECT_EQ(dialogs->texts(), QStringList { "No questions to export " });
    // A refused export writes nothing and leaves the running flag down.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(w->ExportRunning);
}

TEST_F(ExportRunTest, PreviewShowsTheRegularLayout)
{
    addSimpleQuestions();
    frmExportData* w = openOnMaths(true);
    w->imageButton(QStringLiteral("lblPreview"))->clicked();
    // Preview builds the regular proof-reading page even with the tabular layout chosen, so
    // 'Question ID: 1' comes first.
    EXPECT_TRUE(inOrder(w->wbPreview()->toPlainText(), { "Question ID: 1", "First question", "Second question" }));
    EXPECT_TRUE(w->ExportHtml.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_FALSE(w->ExportRunning);

    w->IsQtypeforallcheck()->setChecked(false);
    // The old preview is cleared, so the emptiness check shows that a refused preview writes
    // nothing.
    w->wbPreview()->clear();
    w->imageButton(QStringLiteral("lblPreview"))->clicked();
    EXPECT_EQ(dialogs->texts(), QStringList { "Select Question Type" });
    EXPECT_TRUE(w->wbPreview()->toPlainText().isEmpty());
    EXPECT_TRUE(w->updatesEnabled());
}

// The proof-reading preview keeps a question's paragraphs apart: a sentence and the picture under
// it are not run into one line (where a tall picture leaves a gap in the sentence), nor are two
// sentences run into one word. Breaks before the text are still dropped.
TEST_F(ExportRunTest, PreviewKeepsAQuestionsParagraphsApart)
{
    QImage picture(250, 120, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    ASSERT_TRUE(picture.save(folder->file(QStringLiteral("db/images/shape.png"))));
    const QString img
        = QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(folder->file(QStringLiteral("db/images/shape.png")));
    addQuestion(Question(1).text(
        document(QStringLiteral("<P>How many sides does it have?</P>\r\n<P>") + img + QStringLiteral("</P>"))));
    addAnswers(1, { { "Three" }, { "Four", 1 } });
    // Question 2 opens with an empty paragraph, which must vanish, then has two sentences that
    // must stay apart with a break.
    addQuestion(Question(2).text(document(QStringLiteral("<P>&nbsp;</P><P>First sentence.</P><P>Second one.</P>"))));
    addAnswers(2, { { "Yes", 1 }, { "No" } });
    frmExportData* w = openOnMaths(true);
    // Shown so that the preview has a real width to lay its lines out in.
    w->show();
    w->imageButton(QStringLiteral("lblPreview"))->clicked();
    EXPECT_TRUE(w->ExportHtml.contains(QStringLiteral("First sentence.<BR>Second one.")))
        << w->ExportHtml.toStdString();
    EXPECT_FALSE(w->ExportHtml.contains(QStringLiteral("<BR>First sentence."))) << w->ExportHtml.toStdString();
    QTextDocument* page = w->wbPreview()->document();
    // Forces the layout; without it the blocks have no lines to inspect.
    page->documentLayout()->documentSize(); // laid out
    const QTextBlock block = page->find(QStringLiteral("How many sides")).block();
    ASSERT_TRUE(block.isValid());
    const QTextLayout* layout = block.layout();
    ASSERT_NE(layout, nullptr);
    const QString text = block.text();
    const qsizetype sentence = text.indexOf(QStringLiteral("How"));
    // A picture in a text block is held as the object replacement character, so its position shows
    // which block holds it.
    const qsizetype picturePlace = text.indexOf(QChar::ObjectReplacementCharacter);
    ASSERT_GE(picturePlace, 0) << "the picture is not in the question's paragraph";
    // The line holding the sentence must contain all of it and not the picture, which means the
    // picture has moved onto a line of its own.
    const QTextLine first = layout->lineForTextPosition(int(sentence));
    ASSERT_TRUE(first.isValid());
    const QString firstLine = text.mid(first.textStart(), first.textLength());
    EXPECT_TRUE(firstLine.contains(QStringLiteral("How many sides does it have?"))) << firstLine.toStdString();
    EXPECT_FALSE(firstLine.contains(QChar::ObjectReplacementCharacter)) << "the picture shares the sentence's line";
    const QString plain = w->wbPreview()->toPlainText();
    // 'sentence.Second' in the plain text would mean the break between the two paragraphs was
    // lost.
    EXPECT_FALSE(plain.contains(QStringLiteral("sentence.Second"))) << plain.toStdString();
}

// The questions as the round trip compares them: texts as plain text with their pictures' bytes,
// answers with their flags, the numbers, and which questions share a passage.
struct Stored
{
    QString text;
    QList<QImage> pictures; // decoded: the import may store a picture in another file format
    QStringList answers;
    QVariantList numbers;
    QString passage;
    int groupOf = -1; // position of the first question of its group, -1 for none
    // Defaulted comparison lets whole records be compared, though the test compares field by field
    // so a failure names the field.
    bool operator==(const Stored&) const = default;
};

class ExportRoundTripTest : public ExportRunTest
{
protected:
    // Six questions of mixed types; the first shows a picture.
    void addMixedBank()
    {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        ASSERT_TRUE(picture.save(folder->file(QStringLiteral("db/images/roundtrip.png"))));
        const QString img
            = QStringLiteral("<IMG src=\"%1\">").arg(folder->file(QStringLiteral("db/images/roundtrip.png")));
        // Question 1 sets every number the round trip compares and shows the one picture. Question
        // 4 is a fill-in whose first blank is a Greek letter entity. Questions 5 and 6 share
        // passage 7 in chapter 2.
        addQuestion(Question(1).topic(11).level(2).marks(2.5).duration(3).text(
            document(QStringLiteral("<P>Which colour is shown? ") + img + QStringLiteral("</P>"))));
        addAnswers(1, { { "Red" }, { "Green", 1 }, { "Blue" }, { "Black" } });
        addQuestion(Question(2).type(2).level(3).marks(4).text(document(QStringLiteral("<P>Pick the primes</P>"))));
        addAnswers(2, { { "2", 1 }, { "4" }, { "5", 1 } });
        addQuestion(Question(3).type(4).text(document(QStringLiteral("<P>The sea is salty</P>"))));
        addAnswers(3, { { "True", 1 }, { "False" } });
        addQuestion(Question(4).type(6).text(document(QStringLiteral("<P>The letter ______ comes before ______</P>"))));
        addAnswers(4, { { modUtility::JoinBlankAnswers({ QStringLiteral("&#945;"), QStringLiteral("beta") }), 1 } });
        addPassage(7, document(QStringLiteral("<P>Rivers run to the sea, and the sea is never full.</P>")));
        addQuestion(Question(5).chapter(2).type(11).subType(1).group(7).text(
            document(QStringLiteral("<P>Where do rivers run?</P>"))));
        addAnswers(5, { { "To the sea", 1 }, { "To the hills" } });
        addQuestion(Question(6).chapter(2).type(11).subType(1).group(7).text(
            document(QStringLiteral("<P>Is the sea full?</P>"))));
        addAnswers(6, { { "Yes" }, { "No", 1 } });
    }

    QList<Stored> stored()
    {
        QList<Stored> list;
        QHash<qint64, int> firstOfGroup;
        db::Statement st(conn(),
            QStringLiteral(
                "SELECT QuestionID, QuestionText, QuestionTypeID, SubQuestionTypeId, QuestionLevelID, Marks, "
                "Duration, ChapterID, TopicID, GroupId FROM CC_Question ORDER BY QuestionID"));
        while (st.step()) {
            Stored s;
            // Texts are stored scrambled and are read back through DecryptText before comparing.
            const QString html = modMainModule::DecryptText(st.value(1).toString(), 1);
            s.text = plain(html);
            static const QRegularExpression src(
                QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
            for (auto it = src.globalMatch(html); it.hasNext();) {
                const QUrl url(it.next().captured(1));
                // Each picture is read from the file its src names, as a file URL or a plain path.
                // It is converted to one pixel format so only the pixels count.
                s.pictures << QImage::fromData(fileBytes(url.isLocalFile() ? url.toLocalFile() : url.toString()))
                                  .convertToFormat(QImage::Format_RGB32);
            }
            // Columns 2 to 8 are type, sub type, level, marks, duration, chapter and topic. They
            // are read as doubles so 2.5 marks compare exactly.
            for (int c = 2; c <= 8; ++c)
                s.numbers << st.value(c).toDouble();
            const qint64 group = st.value(9).toLongLong();
            if (group > 0) {
                // A group's first question records its own position, and later members reuse it.
                // Questions 5 and 6, at positions 4 and 5, both get 4, so the raw group IDs are
                // never compared.
                s.groupOf = int(firstOfGroup.value(group, int(list.size())));
                firstOfGroup.insert(group, s.groupOf);
                s.passage = plain(modMainModule::DecryptText(
                    conn()
                        .scalar(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"),
                            { group })
                        .toString(),
                    1));
            }
            db::Statement a(conn(),
                QStringLiteral("SELECT AnswerText, IsCorrect FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
            a.bind(1, st.value(0));
            // A stored fill-in answer splits into its blanks, one entry each, while other answers
            // give a single entry. Correct ones get ' *' unless the question is type 6.
            while (a.step())
                for (const QString& part :
                    modUtility::SplitBlankAnswers(modMainModule::DecryptText(a.value(0).toString(), 1)))
                    // A fill-in answer's flag means nothing: its blanks are the answer.
                    s.answers << plain(part)
                            + (a.value(1).toInt() != 0 && st.value(2).toInt() != 6 ? QStringLiteral(" *") : QString());
            list << s;
        }
        return list;
    }

    void importInto(const QString& docx, int expected = 6)
    {
        // Only answers, questions and passages are emptied; the course, chapter and topic rows
        // stay in place.
        for (const char* table : { "CC_Answer", "CC_Question", "CC_Questions_Comprehensive" })
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        WordImportChoices choices;
        choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
        choices.subjectId = 1;
        choices.filePath = docx;
        choices.chaptersListed = true;
        ImportWordRun run;
        dialogs->answer(0); // "Are you sure you want to import data from ..."
        run.ImportAllTypes(choices);
        // The import must store every expected question and refuse none; on failure the dialog
        // texts show why.
        EXPECT_EQ(run.storedCount(), expected) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(run.refusedCount(), 0);
    }
};

TEST_F(ExportRoundTripTest, TheTabularDocumentImportsBackAsItWasExported)
{
    addMixedBank();
    const QList<Stored> before = stored();
    ASSERT_EQ(before.size(), 6);
    ASSERT_EQ(before[0].pictures.size(), 1);
    // The picture must decode before export, or the before/after comparison would match two null
    // images.
    ASSERT_FALSE(before[0].pictures[0].isNull());

    // Both layouts, then every conversion LibreOffice makes in two runs.
    QStringList written;
    for (bool tabular : { false, true }) {
        QFile::remove(target());
        openOnMaths(tabular)->imageButton(QStringLiteral("lblExport"))->clicked();
        const QString copy = out.filePath(tabular ? QStringLiteral("tabular.docx") : QStringLiteral("regular.docx"));
        // Both layouts write the same target name, so each is renamed away before the next run.
        ASSERT_TRUE(QFile::rename(target(), copy)) << dialogs->texts().join('|').toStdString();
        written << copy;
        Forms::unload(QStringLiteral("frmExportData"));
    }
    // The typed document of the earlier export path, of the same questions.
    exportdata::TypedQuestionDocument typed;
    typed.imageFolder = folder->file(QStringLiteral("db/images"));
    typed.openDoc();
    typed.createDoc({ { 1, 2 }, {}, 0, false });
    ASSERT_TRUE(typed.closeDoc(out.filePath(QStringLiteral("typed.docx"))));
    QString error;
    // The PDFs are used below in input order: regular, tabular, typed.
    const QStringList pdfs
        = convertAllWithLibreOffice(written + QStringList { out.filePath(QStringLiteral("typed.docx")) },
            QStringLiteral("pdf"), out.filePath("pdf"), &error);
    ASSERT_EQ(pdfs.size(), 3) << error.toStdString();
    // Only the tabular document is saved again as Word by LibreOffice, to see that the import also
    // reads that writer's output.
    const QStringList resaved = convertAllWithLibreOffice(
        { written[1] }, QStringLiteral("docx:MS Word 2007 XML"), out.filePath("resaved"), &error);
    ASSERT_EQ(resaved.size(), 1) << error.toStdString();

    const QStringList order { "Which colour is shown?", "Pick the primes", "The sea is salty", "The letter",
        "Where do rivers run?", "Is the sea full?" };
    for (const QString& pdf : pdfs) {
        // Every layout must show the six questions in bank order.
        const QString text = pdfText(pdf);
        EXPECT_TRUE(inOrder(text, order)) << pdf.toStdString() << "\n" << text.toStdString();
    }
    // The importable layout stays one table of 17 columns across the page.
    const QString tabularText = pdfText(pdfs[1]);
    for (const char* header : { "Qtext", "Paragraph Text" })
        EXPECT_TRUE(tabularText.contains(QLatin1String(header))) << header << "\n" << tabularText.toStdString();
    // Copies of the PDFs are left in the temp folder; nothing here reads them back.
    QFile::copy(pdfs[1], QDir::tempPath() + QStringLiteral("/qexport2-tabular.pdf"));
    QFile::copy(pdfs[0], QDir::tempPath() + QStringLiteral("/qexport2-regular.pdf"));
    QFile::copy(pdfs[2], QDir::tempPath() + QStringLiteral("/qexport2-typed.pdf"));

    // Only the tabular layout is imported, as written and as resaved by LibreOffice; the regular
    // one is checked for order only.
    for (const QString& docx : { written[1], resaved[0] }) {
        SCOPED_TRACE(docx.toStdString());
        importInto(docx);
        const QList<Stored> after = stored();
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].text, before[i].text) << i;
            EXPECT_EQ(after[i].pictures, before[i].pictures) << i;
            EXPECT_EQ(after[i].answers, before[i].answers) << i;
            EXPECT_EQ(after[i].numbers, before[i].numbers) << i;
            EXPECT_EQ(after[i].passage, before[i].passage) << i;
            EXPECT_EQ(after[i].groupOf, before[i].groupOf) << i;
        }
    }
}

// Every type question entry makes, with what its texts may hold (a picture, a table, blanks, raised
// and lowered characters, apostrophes, other scripts), passage groups after a table and at the end:
// exported Tabular, saved again by LibreOffice and imported into an empty bank, each question comes
// back field by field, the counts are true and the log stays empty.
class ExportEveryTypeRoundTripTest : public ExportRoundTripTest
{
protected:
    struct Field
    {
        QString name;
        QString value;
    };

    // A text as the editor shows it: each paragraph's text with its raised, lowered, bold and italic
    // runs marked, pictures by their place, tables cell by cell; what the markup says in other words
    // (a paragraph or a text alone, a closing empty paragraph) makes no difference.
    static QString normalised(const QString& html)
    {
        QTextDocument doc;
        richcontent::HtmlReader().load(&doc, html);
        QString out;
        // Held in a std::function so the lambda can call itself on nested frames.
        std::function<void(QTextFrame*)> frame = [&](QTextFrame* f) {
            for (QTextFrame::iterator it = f->begin(); !it.atEnd(); ++it) {
                // A table becomes '[table RxC', then ' |' and the cell text for each cell. The 2x2
                // table of question 12 gives '[table 2x2 |Mass |10 kg |Weight |98 N]'.
                if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
                    out += QStringLiteral("[table %1x%2").arg(table->rows()).arg(table->columns());
                    for (int r = 0; r < table->rows(); ++r)
                        for (int c = 0; c < table->columns(); ++c) {
                            out += QStringLiteral(" |");
                            const QTextTableCell cell = table->cellAt(r, c);
                            for (QTextFrame::iterator ci = cell.begin(); !ci.atEnd(); ++ci)
                                out += ci.currentBlock().text().simplified();
                        }
                    out += QStringLiteral("]\n");
                    continue;
                }
                // Other nested frames are walked through for their blocks.
                if (it.currentFrame()) {
                    frame(it.currentFrame());
                    continue;
                }
                for (QTextBlock::iterator fi = it.currentBlock().begin(); !fi.atEnd(); ++fi) {
                    const QTextCharFormat cf = fi.fragment().charFormat();
                    if (cf.isImageFormat()) {
                        out += QStringLiteral("[picture]");
                        continue;
                    }
                    QString text = fi.fragment().text();
                    text.replace(QChar::Nbsp, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
                    if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                        text = QStringLiteral("^(") + text + QLatin1Char(')');
                    else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
                        text = QStringLiteral("_(") + text + QLatin1Char(')');
                    if (cf.fontWeight() >= QFont::Bold)
                        text = QStringLiteral("*") + text + QLatin1Char('*');
                    if (cf.fontItalic())
                        text = QStringLiteral("/") + text + QLatin1Char('/');
                    out += text;
                }
                // Each block ends in a newline, and trailing ones are trimmed below, so a closing
                // empty paragraph makes no difference.
                out += QLatin1Char('\n');
            }
        };
        frame(doc.rootFrame());
        while (out.endsWith(QLatin1Char('\n')) || out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }

    QList<QList<Field>> bank()
    {
        QList<QList<Field>> list;
        db::Statement st(conn(),
            QStringLiteral("SELECT QuestionID, QuestionText, Hint, Explanation, QuestionTypeID, SubQuestionTypeId, "
                           "QuestionLevelID, Marks, Duration, ChapterID, TopicID, GroupId FROM CC_Question "
                           "ORDER BY QuestionID"));
        QHash<qint64, int> firstOfGroup;
        while (st.step()) {
            QList<Field> q;
            const QStringList texts { "text", "hint", "explanation" };
            for (int c = 1; c <= 3; ++c) {
                // A blank text is stored as a blank, unscrambled.
                const QString stored = st.value(c).toString();
                const QString html = stored.trimmed().isEmpty() ? QString() : modMainModule::DecryptText(stored, 1);
                q << Field { texts.at(c - 1), html.isEmpty() ? QString() : normalised(html) };
                // The pictures it shows, pixel by pixel (the import may store them in another format).
                static const QRegularExpression src(
                    QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
                QStringList pixels;
                for (auto it = src.globalMatch(html); it.hasNext();) {
                    const QUrl url(it.next().captured(1));
                    const QImage image
                        = QImage::fromData(fileBytes(url.isLocalFile() ? url.toLocalFile() : url.toString()))
                              .convertToFormat(QImage::Format_RGB32);
                    // Each picture reads as width x height, then a SHA-1 of its pixels, e.g.
                    // '10x6:' then the hash for the first question's picture.
                    pixels << QStringLiteral("%1x%2:").arg(image.width()).arg(image.height())
                            + QString::fromLatin1(
                                QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1)
                                    .toHex());
                }
                // Fields come in pairs per text, so field 1 is the question text's pictures, which
                // the test checks right after bank().
                q << Field { texts.at(c - 1) + QStringLiteral(" pictures"), pixels.join(QLatin1Char(' ')) };
            }
            const QStringList numbers { "type", "sub type", "level", "marks", "duration", "chapter", "topic" };
            // QString::number prints 2.5 as '2.5' and 3.0 as '3', so whole numbers compare without
            // a decimal part.
            for (int c = 4; c <= 10; ++c)
                q << Field { numbers.at(c - 4), QString::number(st.value(c).toDouble()) };
            const qint64 group = st.value(11).toLongLong();
            if (group > 0) {
                // Same first-of-group rule as in stored(): questions 13 and 14 both read 12, and
                // questions 16 and 17 both read 15.
                q << Field { "group of", QString::number(firstOfGroup.value(group, int(list.size()))) };
                firstOfGroup.insert(group, firstOfGroup.value(group, int(list.size())));
                q << Field { "passage",
                    normalised(modMainModule::DecryptText(
                        value(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"),
                            { group })
                            .toString(),
                        1)) };
            }
            db::Statement a(conn(),
                QStringLiteral("SELECT AnswerText, IsCorrect, CorrectSequence FROM CC_Answer WHERE QuestionID = ? "
                               "ORDER BY AnswerID"));
            a.bind(1, st.value(0));
            while (a.step()) {
                QStringList parts;
                for (const QString& part :
                    modUtility::SplitBlankAnswers(modMainModule::DecryptText(a.value(0).toString(), 1)))
                    parts << normalised(part);
                // An answer reads as its blanks joined by ' | ', then its IsCorrect and
                // CorrectSequence, e.g. 'Fill the kettle correct 0 step 1'.
                q << Field { "answer", parts.join(QStringLiteral(" | ")) + QStringLiteral(" correct ")
                        + a.value(1).toString() + QStringLiteral(" step ") + a.value(2).toString() };
            }
            list << q;
        }
        return list;
    }
    QVariant value(const QString& sql, const QVariantList& params) { return conn().scalar(sql, params); }

    void addEveryType()
    {
        QImage picture(10, 6, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 90));
        const QString file = folder->file(QStringLiteral("db/images/everytype.png"));
        ASSERT_TRUE(picture.save(file));
        const QString img = QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(file);
        const auto p = [](const QString& body) { return document(QStringLiteral("<P>") + body + QStringLiteral("</P>")); };
        qint64 id = 0;
        // Questions get IDs 1 to 17 in the order they are added, since id only ever grows here.
        const auto add = [&](Question q, const QList<Answer>& answers) {
            addQuestion(q);
            addAnswers(q.id(), answers);
        };
        // Question 1 also sets a hint and an explanation, so every text field and its picture
        // field is exercised.
        add(Question(++id).topic(11).level(2).marks(2.5).duration(3).text(p("Which colour's shown? " + img))
                .hint(p("Look at the picture")).explanation(p("It is a shade of red.")),
            { { "Red", 1 }, { "Green" }, { "Blue" }, { "Black" } });
        add(Question(++id).type(2).text(p("Pick x<SUP>2</SUP> and H<SUB>2</SUB>O")),
            { { "x<SUP>2</SUP>", 1 }, { "y" }, { "H<SUB>2</SUB>O", 1 } });
        // The third value is the step of an ordering answer: Fill 1, Boil 2, Pour 3. In answer
        // order this shows as A-2,B-1,C-3.
        add(Question(++id).type(3).text(p("Put the steps in order")),
            { { "Boil the water", 0, 2 }, { "Fill the kettle", 0, 1 }, { "Pour the tea", 0, 3 } });
        add(Question(++id).type(4).text(p("The sea isn't salty")), { { "True" }, { "False", 1 } });
        add(Question(++id).type(5).text(p("Complete: light is a")), { { "wave", 1 }, { "stone" } });
        add(Question(++id).type(6).text(p("The letter ______ comes before ______")),
            { { modUtility::JoinBlankAnswers({ QStringLiteral("&#945;"), QStringLiteral("beta") }), 0 } });
        // Types 7, 10 and 8 have no answers; type 10 carries an explanation instead.
        add(Question(++id).type(7).text(p("Name a planet")), {});
        add(Question(++id).type(10).text(p("Describe the water cycle")).explanation(p("Evaporation, rain.")), {});
        add(Question(++id).type(12).text(p("How many legs has a spider?")), { { "8", 1 } });
        add(Question(++id).type(13).text(p("Match the pairs")), { { "A-q" }, { "B-p", 1 }, { "C-r" } });
        add(Question(++id).type(14).text(p("Assertion: ice floats. Reason: it is lighter.")),
            { { "Both true", 1 }, { "Only A" }, { "Only R" }, { "Neither" } });
        // Question 12 holds a bordered 2x2 table whose markup has CRLFs between its tags.
        add(Question(++id).text(document(QStringLiteral(
                "<P>Read the table:</P>\r\n<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\" "
                "style=\"border-collapse: collapse\" bordercolor=\"#808080\" width=\"80%\"><TBODY>\r\n<TR>\r\n"
                "<TD>Mass</TD>\r\n<TD>10 kg</TD></TR>\r\n<TR>\r\n<TD>Weight</TD>\r\n<TD>98 N</TD></TR></TBODY></TABLE>"))),
            { { "Newton" }, { "Kilogram", 1 } });
        // A passage group right after the table, then one more question, then a group at the end.
        addPassage(7, document(QStringLiteral("<P>Что такое свет? प्रकाश is what lets us see.</P>")));
        // Questions 13 and 14 follow the table directly in passage group 7, with sub types 1 and
        // 6; the passage mixes in other scripts.
        add(Question(++id).type(11).subType(1).group(7).text(p("Does light let us see?")),
            { { "Yes", 1 }, { "No" } });
        add(Question(++id).type(11).subType(6).group(7).text(p("Light lets us ______")), { { "see", 0 } });
        // A lone question separates the two groups; group 8 in chapter 2 then closes the bank.
        add(Question(++id).type(8).text(p("What is sound?")), {});
        addPassage(8, document(QStringLiteral("<P>Rivers run to the sea, and the sea is never full.</P>")));
        add(Question(++id).chapter(2).type(11).subType(1).group(8).text(p("Where do rivers run?")),
            { { "To the sea", 1 }, { "To the hills" } });
        add(Question(++id).chapter(2).type(11).subType(1).group(8).text(p("Is the sea full?")),
            { { "Yes" }, { "No", 1 } });
    }
};

TEST_F(ExportEveryTypeRoundTripTest, EveryTypeComesBackFieldByField)
{
    addEveryType();
    const QList<QList<Field>> before = bank();
    // All 17 questions of addEveryType must be read back by bank().
    ASSERT_EQ(before.size(), 17);
    // Field 1 is the question text's pictures; '10x6:' shows the picture was found and decoded
    // before export.
    ASSERT_TRUE(before[0][1].value.startsWith(QLatin1String("10x6:"))) << before[0][1].value.toStdString();

    openOnMaths(true)->imageButton(QStringLiteral("lblExport"))->clicked();
    const QString written = out.filePath(QStringLiteral("every-type.docx"));
    ASSERT_TRUE(QFile::rename(target(), written)) << dialogs->texts().join('|').toStdString();
    Forms::unload(QStringLiteral("frmExportData"));
    QString error;
    const QStringList resaved = convertAllWithLibreOffice(
        { written }, QStringLiteral("docx:MS Word 2007 XML"), out.filePath("resaved"), &error);
    ASSERT_EQ(resaved.size(), 1) << error.toStdString();

    dialogs->clear();
    importInto(resaved[0], int(before.size()));
    // The first message is the confirmation answered in importInto; the only one after it must be
    // the success message.
    EXPECT_EQ(dialogs->texts().mid(1), QStringList { QStringLiteral("Import completed successfully.") });
    QFile log(ImportWordRun::logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // An empty import log means the import noted nothing about any question.
    EXPECT_EQ(log.readAll(), QByteArray());
    const QList<QList<Field>> after = bank();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].first().value.toStdString());
        // Differing field counts point at a missing group, passage or answer; the last field name
        // shows where.
        ASSERT_EQ(after[i].size(), before[i].size()) << after[i].last().name.toStdString();
        for (qsizetype f = 0; f < before[i].size(); ++f)
            EXPECT_EQ(after[i][f].value.toStdString(), before[i][f].value.toStdString()) << before[i][f].name.toStdString();
    }
}

// The Tabular document keeps every word whole: LibreOffice lays its table out with no word broken
// across lines, narrow columns included.
TEST_F(ExportEveryTypeRoundTripTest, TheTabularDocumentBreaksNoWord)
{
    addEveryType();
    openOnMaths(true)->imageButton(QStringLiteral("lblExport"))->clicked();
    QString error;
    const QStringList pdfs = convertAllWithLibreOffice({ target() }, QStringLiteral("pdf"), out.filePath("pdf"), &error);
    ASSERT_EQ(pdfs.size(), 1) << error.toStdString();
    QProcess p;
    // -bbox prints each word of the PDF as a <word> element with its box, so a word broken across
    // lines shows up as two pieces.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdfs[0], QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(60000));
    static const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
    QSet<QString> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();)
        words << QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
    // Each listed word must appear whole, header labels of narrow columns included. '2.5' is
    // question 1's marks, '11-1' and '11-6' join type and sub type, and 'A-2,B-1,C-3' is the
    // ordering answer.
    for (const char* whole : { "Qtext", "Correct", "Exp", "Hint", "Level", "Mark", "Time", "Duration", "Chapter",
             "Topic", "Question", "Type", "Paragraph", "Text", "Newton", "Kilogram", "Assertion:", "Neither", "2.5",
             "11-1", "11-6", "Evaporation,", "A-2,B-1,C-3", "Weight", "Rivers" })
        EXPECT_TRUE(words.contains(QString::fromUtf8(whole))) << whole;
    // A copy of the PDF stays in the temp folder; nothing here reads it back.
    QFile::copy(pdfs[0], QDir::tempPath() + QStringLiteral("/w81-tabular.pdf"));
}
