// The earlier builders of the question export: the earlier proof-reading page, the first page with
// its stamp, flash cards, years and level, the custom-test summary, and the typed document with its
// content pictures.

#include "DocxPackage.h"
#include "ExportTestSupport.h"

#include "core/BlankAnswers.h"
#include "export/EarlierExportBuilders.h"
#include "export/RegularQuestionLayout.h"

#include <QImage>
#include <QTextDocumentFragment>

// Each test starts from the shared export fixture plus the Maths course below. The three questions
// cover an answer list with a blank entry, an unapproved fill-in, and a multiple pick with two
// correct answers.
class EarlierBuildersTest : public ExportTest
{
protected:
    // Maths: chapter 1 "Algebra" (number 4) with two questions and a flash card, chapter 2
    // "Geometry" (number 5) with one; custom test 9 holds questions 1 and 3.
    void SetUp() override
    {
        ExportTest::SetUp();
        addMathsCourse(conn(), 4, 5);
        addQuestion(Question(1).type(1).level(2).marks(3).text(document(QStringLiteral("<P>Alpha question</P>"))));
        // The blank middle answer decides the letters: builders that keep it put the correct
        // 'three' at C, and those that drop it put it at B.
        addAnswers(1, { { "one" }, { "" }, { "three", 1 } });
        addQuestion(Question(2).type(6).approval(0).text(document(QStringLiteral("<P>Beta question</P>"))));
        addAnswers(2, { { modUtility::JoinBlankAnswers({ QStringLiteral("b1"), QStringLiteral("b2") }), 1 } });
        addQuestion(Question(3).chapter(2).type(2).text(document(QStringLiteral("<P>Gamma question</P>"))));
        addAnswers(3, { { "x", 1 }, { "y", 1 } });
        exec(QStringLiteral("INSERT INTO CC_FlashCard (ChapterID, FlashCardText, Sequence) VALUES (1, ?, 1)"),
            { scrambled(document(QStringLiteral("<P>Remember the card</P>"))) });
        exec(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionID, QuestionYear) VALUES (1, '2009'), (1, '2010')"));
        exec(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, TotalMarks) VALUES (9, 40)"));
        exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (9, 1), (9, 3)"));
    }
    // The shown course feeds the stamp of the first page and the header of the summary: database
    // path, board, class and subject names.
    exportdata::ShownCourse course { "/data/Brenlow.mdb", "Board1", "Class1", "Maths" };
    static QString plain(const QString& html)
    {
        // simplified() folds every run of whitespace into one space, so the expectations need not
        // follow the HTML's line breaks.
        return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
    }
};

TEST_F(EarlierBuildersTest, EarlierProofReadingPages)
{
    // Chapters 1 and 2 with unapproved questions left out; later the test sets unapproved to take
    // question 2 in as well.
    exportdata::ExportChoices c { { 1, 2 }, {}, 0, false };
    // The earlier Regular page: approved questions only, and a fill-in answer is one lettered option.
    const QString updated = exportdata::createPreview_Updated(c);
    EXPECT_TRUE(updated.startsWith(QStringLiteral("<html>")));
    // Only questions 1 and 3 are approved, hence exactly two question blocks.
    EXPECT_EQ(updated.count(QStringLiteral("Question ID:")), 2);
    EXPECT_TRUE(plain(updated).contains(QStringLiteral("Correct Option: C")));
    c.unapproved = true;
    const QString earlier = plain(exportdata::createPreview_Updated(c));
    EXPECT_TRUE(earlier.contains(QStringLiteral("b1")) && earlier.contains(QStringLiteral("Correct Option: A")))
        << earlier.toStdString();
    // The preview-only builder must not show the fill-in blanks as the lettered option 'A. b1'.
    EXPECT_FALSE(plain(exportdata::createOnlyPreview_Updated(c)).contains(QStringLiteral("A. b1")));

    // The first page: every question, its stamp, the card, years, level and marks.
    const QString first = exportdata::createPreview(c, course, QDate(2026, 3, 7));
    // The stamp prints the given day as day/month/year, with a midnight time.
    EXPECT_TRUE(first.startsWith(
        QStringLiteral("<html><P><I>Data exported from - /data/Brenlow.mdb on 07/03/2026 00:00</I></P>")));
    const QString text = plain(first);
    EXPECT_EQ(text.count(QStringLiteral("Maths")), 2);
    // Only chapter 1 has a flash card, so there is a single Highlights section.
    EXPECT_EQ(first.count(QStringLiteral("Highlights")), 1);
    // Numbering restarts in each chapter, so Gamma in chapter 2 is 'Q 1.'. The blank answer is
    // dropped here, which moves the correct 'three' to B.
    for (const char* part : { "Ch 4. Algebra", "1. Remember the card", "Q 1. Alpha question", "A. one", "B. three",
             "Correct Answer : B", "Year Appeared : 2009, 2010,", "Difficulty Level : L2", "Marks : 3",
             "Q 2. Beta question", "Q 1. Gamma question", "Correct Answer : A,B" })
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
}

TEST_F(EarlierBuildersTest, TestSummaryOfTheChosenChapters)
{
    const QString summary = exportdata::createTestSummary(9, { 1, 2 }, course);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("<h3></br>&nbsp;&nbsp;Board:&nbsp;Board1&nbsp;&nbsp;Class: Class1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Total Marks:&nbsp;40")));
    // Test 9 holds questions 1 and 3, one in each chosen chapter, which gives two rows; limiting
    // the choice to chapter 1 leaves one.
    EXPECT_EQ(summary.count(QStringLiteral("<tr><td valign='top'><b>Q ")), 2);
    EXPECT_EQ(exportdata::createTestSummary(9, { 1 }, course).count(QStringLiteral("<b>Q ")), 1);
    // When no chosen chapter holds a question of the test, or the test does not exist, the summary
    // is empty rather than a bare header.
    EXPECT_TRUE(exportdata::createTestSummary(9, { 7 }, course).isEmpty());
    EXPECT_TRUE(exportdata::createTestSummary(10, { 1, 2 }, course).isEmpty());
}

TEST_F(EarlierBuildersTest, TypedDocumentWithContentPictures)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder->file(QStringLiteral("db/images/c12.png"))));
    exec(QStringLiteral("INSERT INTO CC_ContentImage (ContentImageID, ImagePath) VALUES (12, 'c12.png'), "
                        "(13, 'missing.png'), (14, '../../outside.png')"));
    struct Case
    {
        const char* text;
        QString typed;
        int pictures;
    };
    // Each $n$ names a CC_ContentImage row. 12 resolves to the saved picture, and 99 has no row,
    // so it stays as typed. 13's file is absent and 14's path leads out of the image folder, so
    // both tokens are removed and no picture is added.
    const QList<Case> cases {
        { "before $12$ after", "before  after", 1 },
        { "before $99$ after", "before $99$ after", 0 },
        { "before $13$ after", "before  after", 0 },
        { "before $14$ after", "before  after", 0 },
    };
    for (const Case& c : cases) {
        exportdata::TypedQuestionDocument doc;
        doc.imageFolder = folder->file(QStringLiteral("db/images"));
        doc.openDoc();
        EXPECT_EQ(doc.filterData(QLatin1String(c.text)), 0);
        QString typed;
        int pictures = 0;
        // The test reads the runs of the last body paragraph, where the filtered text is expected,
        // adding up text and pictures apart.
        for (const platform::DocxRun& run : doc.document().body.last().paragraph.runs) {
            typed += run.text;
            pictures += run.kind == platform::DocxRun::Kind::Picture;
        }
        EXPECT_EQ(typed, c.typed) << c.text;
        EXPECT_EQ(pictures, c.pictures) << c.text;
    }

    // The whole path: chapters, questions and answers in order, written as a .docx.
    exportdata::TypedQuestionDocument doc;
    doc.openDoc();
    // Unlike the first page, the typed document keeps the blank answer, so 'three' is C and the
    // correct answer reads C.
    EXPECT_EQ(doc.createDoc({ { 1, 2 }, {}, 0, false }), 0);
    const QString path = folder->file(QStringLiteral("typed.docx"));
    ASSERT_TRUE(doc.closeDoc(path));
    const DocxPackage docx(path);
    EXPECT_TRUE(docx.structuralFaults().isEmpty());
    const QString text = docx.text(QStringLiteral("word/document.xml"));
    qsizetype from = 0;
    for (const char* part : { "Ch 4.  Algebra", "Highlights", "1. Remember the card", "Q 1. Alpha question", "A. one",
             "C. three", "Correct Answer :C", "Year Appeared : 2009, 2010,", "Difficulty Level : L2", "Marks : 3",
             "Q 2. Beta question", "Ch 5.  Geometry", "Q 1. Gamma question", "Correct Answer :A,B" }) {
        const qsizetype at = text.indexOf(QLatin1String(part), from);
        EXPECT_GE(at, 0) << part << "\n" << text.toStdString();
        // from moves to the match's start, not its end, so each part must be found at or after the
        // start of the previous one.
        if (at >= 0)
            from = at;
    }
    // The whole run must finish without any message box being shown.
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();
}
