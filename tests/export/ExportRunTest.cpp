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

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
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
#include <QTextLayout>
#include <QUrl>

namespace {

QString plain(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& pdf)
{
    QProcess p;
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
        if (target)
            EXPECT_EQ(QFileInfo(*target).absolutePath(), QDir::cleanPath(c.folder));
    }
}

class ExportRunTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
        ASSERT_TRUE(out.isValid());
        addBoard(1, QStringLiteral("Board1"));
        addClass(1, 1, QStringLiteral("Class1"));
        addSubject(1, 1, QStringLiteral("Maths"));
        addChapter(1, 1, 1, QStringLiteral("Algebra"));
        addChapter(2, 1, 2, QStringLiteral("Geometry"));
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
        w->cboBoard()->setListIndex(1);
        w->cboClass()->setListIndex(0);
        w->cboSubjects()->setListIndex(0);
        w->IsQtypeforallcheck()->setChecked(true);
        w->chkSelectAll()->setChecked(true);
        w->OptExportType(tabular ? 1 : 0)->setChecked(true);
        w->txtSaveFilePath()->setText(out.path());
        return w;
    }
    QString target() const { return out.filePath(QStringLiteral("Board1_Class1_Maths.docx")); }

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
        QFile::remove(target());
        dialogs->clear();
        frmExportData* w = openOnMaths(tabular);
        w->imageButton(QStringLiteral("lblExport"))->clicked();
        ASSERT_TRUE(QFile::exists(target())) << dialogs->texts().join('|').toStdString();
        const DocxPackage docx(target());
        EXPECT_TRUE(docx.structuralFaults().isEmpty()) << docx.structuralFaults().join('|').toStdString();
        EXPECT_TRUE(inOrder(docx.text(QStringLiteral("word/document.xml")), { "First question", "Second question" }));
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("Export completed successfully: ") + out.filePath(QStringLiteral("Board1_Class1_Maths")));
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_FALSE(papers::QuestionBankExportActive);
        EXPECT_TRUE(w->updatesEnabled());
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
    dialogs->answer(7);
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("The file %1 already exists. Overwrite ?")
            .arg(out.filePath(QStringLiteral("Board1_Class1_Maths"))));
    EXPECT_EQ(dialogs->last().style, 68);
    EXPECT_EQ(fileBytes(target()), QByteArray("older"));

    // A board name holding a path writes inside the chosen folder.
    dialogs->clear();
    QFile::remove(target());
    Forms::unload(QStringLiteral("frmExportData"));
    exec(QStringLiteral("UPDATE CC_Board SET BoardName = 'a/../b'"));
    w = openOnMaths(true);
    w->imageButton(QStringLiteral("lblExport"))->clicked();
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
    w->QuestionTotal = 0;
    w->imageButton(QStringLiteral("lblExport"))->clicked();
    EXPECT_EQ(dialogs->texts(), QStringList { "No questions to export " });
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(w->ExportRunning);
}

TEST_F(ExportRunTest, PreviewShowsTheRegularLayout)
{
    addSimpleQuestions();
    frmExportData* w = openOnMaths(true);
    w->imageButton(QStringLiteral("lblPreview"))->clicked();
    EXPECT_TRUE(inOrder(w->wbPreview()->toPlainText(), { "Question ID: 1", "First question", "Second question" }));
    EXPECT_TRUE(w->ExportHtml.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_FALSE(w->ExportRunning);

    w->IsQtypeforallcheck()->setChecked(false);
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
    addQuestion(Question(2).text(document(QStringLiteral("<P>&nbsp;</P><P>First sentence.</P><P>Second one.</P>"))));
    addAnswers(2, { { "Yes", 1 }, { "No" } });
    frmExportData* w = openOnMaths(true);
    w->show();
    w->imageButton(QStringLiteral("lblPreview"))->clicked();
    EXPECT_TRUE(w->ExportHtml.contains(QStringLiteral("First sentence.<BR>Second one.")))
        << w->ExportHtml.toStdString();
    EXPECT_FALSE(w->ExportHtml.contains(QStringLiteral("<BR>First sentence."))) << w->ExportHtml.toStdString();
    QTextDocument* page = w->wbPreview()->document();
    page->documentLayout()->documentSize(); // laid out
    const QTextBlock block = page->find(QStringLiteral("How many sides")).block();
    ASSERT_TRUE(block.isValid());
    const QTextLayout* layout = block.layout();
    ASSERT_NE(layout, nullptr);
    const QString text = block.text();
    const qsizetype sentence = text.indexOf(QStringLiteral("How"));
    const qsizetype picturePlace = text.indexOf(QChar::ObjectReplacementCharacter);
    ASSERT_GE(picturePlace, 0) << "the picture is not in the question's paragraph";
    const QTextLine first = layout->lineForTextPosition(int(sentence));
    ASSERT_TRUE(first.isValid());
    const QString firstLine = text.mid(first.textStart(), first.textLength());
    EXPECT_TRUE(firstLine.contains(QStringLiteral("How many sides does it have?"))) << firstLine.toStdString();
    EXPECT_FALSE(firstLine.contains(QChar::ObjectReplacementCharacter)) << "the picture shares the sentence's line";
    const QString plain = w->wbPreview()->toPlainText();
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
            const QString html = modMainModule::DecryptText(st.value(1).toString(), 1);
            s.text = plain(html);
            static const QRegularExpression src(
                QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
            for (auto it = src.globalMatch(html); it.hasNext();) {
                const QUrl url(it.next().captured(1));
                s.pictures << QImage::fromData(fileBytes(url.isLocalFile() ? url.toLocalFile() : url.toString()))
                                  .convertToFormat(QImage::Format_RGB32);
            }
            for (int c = 2; c <= 8; ++c)
                s.numbers << st.value(c).toDouble();
            const qint64 group = st.value(9).toLongLong();
            if (group > 0) {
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

    void importInto(const QString& docx)
    {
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
        EXPECT_EQ(run.storedCount(), 6) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(run.refusedCount(), 0);
    }
};

TEST_F(ExportRoundTripTest, TheTabularDocumentImportsBackAsItWasExported)
{
    addMixedBank();
    const QList<Stored> before = stored();
    ASSERT_EQ(before.size(), 6);
    ASSERT_EQ(before[0].pictures.size(), 1);
    ASSERT_FALSE(before[0].pictures[0].isNull());

    // Both layouts, then every conversion LibreOffice makes in two runs.
    QStringList written;
    for (bool tabular : { false, true }) {
        QFile::remove(target());
        openOnMaths(tabular)->imageButton(QStringLiteral("lblExport"))->clicked();
        const QString copy = out.filePath(tabular ? QStringLiteral("tabular.docx") : QStringLiteral("regular.docx"));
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
    const QStringList pdfs
        = convertAllWithLibreOffice(written + QStringList { out.filePath(QStringLiteral("typed.docx")) },
            QStringLiteral("pdf"), out.filePath("pdf"), &error);
    ASSERT_EQ(pdfs.size(), 3) << error.toStdString();
    const QStringList resaved = convertAllWithLibreOffice(
        { written[1] }, QStringLiteral("docx:MS Word 2007 XML"), out.filePath("resaved"), &error);
    ASSERT_EQ(resaved.size(), 1) << error.toStdString();

    const QStringList order { "Which colour is shown?", "Pick the primes", "The sea is salty", "The letter",
        "Where do rivers run?", "Is the sea full?" };
    for (const QString& pdf : pdfs) {
        const QString text = pdfText(pdf);
        EXPECT_TRUE(inOrder(text, order)) << pdf.toStdString() << "\n" << text.toStdString();
    }
    // The importable layout stays one table of 17 columns across the page.
    const QString tabularText = pdfText(pdfs[1]);
    for (const char* header : { "Qtext", "Paragraph Text" })
        EXPECT_TRUE(tabularText.contains(QLatin1String(header))) << header << "\n" << tabularText.toStdString();
    QFile::copy(pdfs[1], QDir::tempPath() + QStringLiteral("/qexport2-tabular.pdf"));
    QFile::copy(pdfs[0], QDir::tempPath() + QStringLiteral("/qexport2-regular.pdf"));
    QFile::copy(pdfs[2], QDir::tempPath() + QStringLiteral("/qexport2-typed.pdf"));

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
