// A long paper in the preview window: the first questions show at once, the rest follow in steps
// while the event loop is idle, and the page read to its end is the page built, in its order and
// with every picture.

#include "PaperTestSupport.h"

#include "core/Scrambler.h"
#include "papers/PreviewBuilder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <gtest/gtest.h>

using namespace papers;

namespace {

// Splits the plain text on every run of whitespace and drops empty pieces, so two documents
// compare word for word even where layout puts different breaks or spacing between the same words.
QStringList words(const QTextDocument& document)
{
    return document.toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The pictures of a document by name, in the order they stand.
QStringList pictures(const QTextDocument& document)
{
    // Walks every block and each fragment in it; a fragment whose character format is an image
    // format stands for one picture, named by its source, so a picture whose file is absent is
    // still listed by name.
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

// Fixture: custom test 1 with kQuestions questions in chapter 10, each with four answers and some
// with pictures or a table, stored before each test so the preview page is long.
class PreviewSteps : public PaperTest
{
protected:
    // Large enough that the built HTML passes the 100000-character check below; with a picture on
    // every tenth question it gives 16 figure.png pictures.
    static constexpr int kQuestions = 160;

    void SetUp() override
    {
        PaperTest::SetUp();
        startPhysicsMotion();
        // The picture lives under the test folder's db/images so its absolute path can go into the
        // question HTML; mkpath creates the folders when they are absent.
        const QString images = folder->file(QStringLiteral("db/images"));
        QDir().mkpath(images);
        // A 40x20 solid picture; the ASSERT stops SetUp if the file cannot be written, since every
        // later picture check depends on it.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(images + QStringLiteral("/figure.png")));
        // TotalMarks is bound to kQuestions, matching the one mark each question gets below.
        exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                            "TotalMarks, Duration) values (1, 'Long Test', 2, 1, ?, 90)"),
            { kQuestions });
        exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (1, 1)"));
        // Question and answer texts are stored as modMainModule::EncryptText gives them with
        // argument 1; the lambda keeps each insert short.
        const auto scrambled = [](const QString& text) { return modMainModule::EncryptText(text, 1); };
        // Every insert of the loop below goes through this one transaction, committed after the
        // loop.
        db::Transaction rows(*modMainModule::DBConnection);
        for (int q = 1; q <= kQuestions; ++q) {
            // Every tenth question has the picture, one has a picture that is not there, one a table.
            QString extra;
            // The three choices never collide: 33 and 77 are not multiples of ten, so question 30
            // gets the figure, 33 the table and 77 the absent gone.png.
            if (q % 10 == 0)
                extra = QStringLiteral("<IMG src=\"%1/figure.png\">").arg(images);
            if (q == 77)
                extra = QStringLiteral("<IMG src=\"%1/gone.png\">").arg(images);
            if (q == 33)
                extra = QStringLiteral("<TABLE border=1><TR><TD>cell33a</TD><TD>cell33b</TD></TR></TABLE>");
            // QuestionTypeID is 2 for every third question (3, 6, ... 159) and 1 otherwise; word%1
            // gives each question its own word, so word160 marks the end of the page.
            exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId, "
                                "QuestionText) values (?, 10, ?, 1, 0, ?)"),
                { q, q % 3 == 0 ? 2 : 1,
                    scrambled(QStringLiteral("<P>Question word%1 asks about the motion of a body along a line, "
                                             "its speed, its acceleration and the forces that act on it. %2</P>")
                                  .arg(q)
                                  .arg(extra)) });
            // Four answers per question, only the first (a == 0) marked correct; each text names
            // its option and question, for example option0of1.
            for (int a = 0; a < 4; ++a)
                exec(QStringLiteral("insert into CC_Answer (QuestionID, AnswerText, IsCorrect) values (?, ?, ?)"),
                    { q, scrambled(QStringLiteral("option%1of%2 with a few words more").arg(a).arg(q)), a == 0 });
            // Links each question to test 1 in the order 1 to kQuestions, which is the order the
            // page is expected to keep.
            exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID, Duration) values (1, ?, 1)"),
                { q });
        }
        rows.commit();
    }

    // Clears the driver and the preview globals a test sets, so the next test starts with no
    // recordset and no step list.
    void TearDown() override
    {
        frmQuestionPreview::setTestDriver({});
        modMainModule::PreviewRecordset.reset();
        modMainModule::PreviewPageSteps.clear();
        PaperTest::TearDown();
    }
};

TEST_F(PreviewSteps, TheFirstQuestionsShowAtOnceAndThePageReadToItsEndIsThePageBuilt)
{
    // The page must equal BuildPreviewHtml(1), so the steps change only how the page is shown, not
    // its content.
    const PreviewPage page = BuildPreviewPage(1);
    ASSERT_EQ(page.html, BuildPreviewHtml(1));
    // One step place per question.
    ASSERT_EQ(page.steps.size(), kQuestions);
    ASSERT_GT(page.html.size(), 100000);

    // Reference layout: the whole HTML laid out at once, to compare with what the window shows
    // once its steps are done.
    QTextDocument whole;
    showPage(&whole, page.html);

    bool shownInSteps = false;
    int firstShown = 0;
    int spins = 0;
    QStringList shownWords;
    QStringList shownPictures;
    // The driver gets the open window: it notes whether steps are still pending and how much text
    // the first display laid out, then spins the event loop until no step remains (at most 999
    // passes, so a stuck preview ends rather than hangs) and reads the finished document.
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
        QTextDocument* document = w.wbSummary()->document();
        shownInSteps = w.stepsPending();
        firstShown = document->characterCount();
        while (w.stepsPending() && ++spins < 1000)
            QCoreApplication::processEvents();
        shownWords = words(*document);
        shownPictures = pictures(*document);
    });
    // The window reads the page from a one-row in-memory recordset whose single column is
    // CustomTestText.
    auto rs = std::make_unique<db::Recordset>();
    rs->openInMemory({ QStringLiteral("CustomTestText") });
    rs->addRow({ page.html });
    modMainModule::PreviewRecordset = std::move(rs);
    // Handing over the step list is what lets the window show the page in parts; the second test
    // leaves it empty.
    modMainModule::PreviewPageSteps = page.steps;
    modMainModule::PreviewMode = modMainModule::kCustomTestPreview;
    frmQuestionPreview::ShowModal();

    EXPECT_TRUE(shownInSteps);
    // Under a third of the whole layout's characters at first display shows that the rest came in
    // later steps.
    EXPECT_LT(firstShown, whole.characterCount() / 3) << "the whole page was laid out before the window showed";
    // After showing, the shared step list is expected to be used up.
    EXPECT_TRUE(modMainModule::PreviewPageSteps.isEmpty());
    // Nothing lost, nothing moved: every word and picture of the page, in the page's order.
    EXPECT_EQ(shownWords, words(whole));
    EXPECT_EQ(shownPictures, pictures(whole));
    // One gone.png though its file does not exist, and 160 / 10 = 16 figures.
    EXPECT_EQ(shownPictures.filter(QStringLiteral("gone.png")).size(), 1);
    EXPECT_EQ(shownPictures.filter(QStringLiteral("figure.png")).size(), kQuestions / 10);
    // cell33b comes from the table in question 33 and word160 from the last question, so table
    // contents and the end of the page both arrived.
    EXPECT_TRUE(shownWords.contains(QStringLiteral("cell33b")));
    EXPECT_TRUE(shownWords.contains(QStringLiteral("word%1").arg(kQuestions)));
}

// A short page, or one without step places (every other preview), shows whole at once.
TEST_F(PreviewSteps, APageWithoutStepPlacesShowsWhole)
{
    // The same page, but PreviewPageSteps stays empty since TearDown cleared it, so the window has
    // no step places.
    const PreviewPage page = BuildPreviewPage(1);
    // Start from the opposite of the expected values, so the checks fail if the driver never runs.
    bool pending = true;
    int shown = 0;
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) {
        pending = w.stepsPending();
        shown = w.wbSummary()->document()->characterCount();
    });
    auto rs = std::make_unique<db::Recordset>();
    rs->openInMemory({ QStringLiteral("CustomTestText") });
    rs->addRow({ page.html });
    modMainModule::PreviewRecordset = std::move(rs);
    modMainModule::PreviewMode = modMainModule::kCustomTestPreview;
    frmQuestionPreview::ShowModal();
    QTextDocument whole;
    showPage(&whole, page.html);
    EXPECT_FALSE(pending);
    // An equal character count means the whole page was laid out before the driver ran.
    EXPECT_EQ(shown, whole.characterCount());
}

} // namespace
