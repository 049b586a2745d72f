// A paper's pictures are read and decoded once per export: the builders measure them, the documents
// place and hold them, all from that one decode. A picture that cannot be decoded is tried once too,
// and the export goes on as before.

#include "DocxPackage.h"
#include "PaperTestSupport.h"

#include "core/RandomSource.h"
#include "core/Scrambler.h"
#include "papers/PaperExport.h"
#include "papers/PictureSize.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace papers;

namespace {

// The fixture stores test 1 for Physics. It also creates the images folder under the program
// folder, which the question texts point into.
class PictureDecode : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        startPhysicsMotion();
        images = folder->file(QStringLiteral("db/images"));
        QDir().mkpath(images);
        exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                            "TotalMarks, Duration) values (1, 'Shared Picture', 2, 1, 3, 30)"));
        exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (1, 1)"));
    }

    void TearDown() override
    {
        // PaperLayoutOptions is global. It is reset here so that later tests do not inherit the
        // export settings made in exportPaper.
        PaperLayoutOptions = {};
        PaperTest::TearDown();
    }

    // Three questions, each showing the same picture file in its text and its explanation.
    void threeQuestionsShowing(const QString& file)
    {
        // The same tag goes into every question text and explanation, so three questions refer to
        // one file six times.
        const QString tag = QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(file);
        const auto scrambled = [](const QString& text) { return modMainModule::EncryptText(text, 1); };
        for (int q = 1; q <= 3; ++q) {
            exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId, "
                                "QuestionText, Explanation) values (?, 10, 1, 1, 0, ?, ?)"),
                { q, scrambled(QStringLiteral("<P>Figure question %1 %2</P>").arg(q).arg(tag)),
                    scrambled(QStringLiteral("<P>Because of %1</P>").arg(tag)) });
            // There are two answers per question and the first is correct, so each question has
            // options and a key entry.
            for (int a = 0; a < 2; ++a)
                exec(QStringLiteral("insert into CC_Answer (QuestionID, AnswerText, IsCorrect) values (?, ?, ?)"),
                    { q, scrambled(QStringLiteral("Choice %1").arg(a)), a == 0 ? 1 : 0 });
            exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID, Duration) values (1, ?, 1)"),
                { q });
        }
    }

    // Exports the paper with keys and answers; returns the decodes it took.
    qint64 exportPaper(QList<ExportDocument>& written)
    {
        // The options are reset before setting, so only the values below differ from the defaults.
        // Keys per set and generated answers make one set export three documents: paper, keys and
        // answers. The first test asserts this count.
        PaperLayoutOptions = {};
        PaperLayoutOptions.NumberOfSets = 1;
        PaperLayoutOptions.keyperset = true;
        PaperLayoutOptions.GenerateAnswers = true;
        PaperLayoutOptions.IncludeQuestionText = true;
        PaperLayoutOptions.PageSize = 2;
        PaperLayoutOptions.LeftMargin = PaperLayoutOptions.RightMargin = 0.5;
        PaperLayoutOptions.TopMargin = PaperLayoutOptions.BottomMargin = 0.5;
        const QString out = folder->file(QStringLiteral("out"));
        QDir().mkpath(out);
        // A fixed seed keeps the export's random choices the same on every run.
        core::RandomSource random { 3 };
        // The decode count is a running total, so only the difference across this export is
        // measured.
        const qint64 before = PictureDecodeCount();
        EXPECT_EQ(ExportTestPapers({ 1, QStringLiteral("Shared Picture"), out, QStringLiteral("Quizloom") }, random),
            ExportOutcome::Done)
            << dialogs->texts().join('|').toStdString();
        const qint64 decodes = PictureDecodeCount() - before;
        written = ExportDocuments(out, QStringLiteral("Shared Picture"), 1, true, true);
        return decodes;
    }

    QString images;
};

TEST_F(PictureDecode, APictureShownSixTimesIsDecodedOnceAndEveryDocumentHoldsItOnce)
{
    // A real PNG is built in memory, so the embedded media can be compared byte for byte with the
    // file.
    QImage picture(150, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString file = images + QStringLiteral("/shared.png");
    writeBytes(file, bytes);
    threeQuestionsShowing(file);

    QList<ExportDocument> written;
    // Six references but one decode: this is the central claim of the file.
    EXPECT_EQ(exportPaper(written), 1);
    ASSERT_EQ(written.size(), 3);
    for (const ExportDocument& document : written) {
        const DocxPackage package(document.path + QStringLiteral(".docx"));
        ASSERT_TRUE(package.isOpen());
        EXPECT_EQ(package.structuralFaults(), QStringList());
        QStringList media;
        for (const QString& name : package.names())
            if (name.startsWith(QLatin1String("word/media/")))
                media << name;
        const int drawings = int(package.member(QStringLiteral("word/document.xml")).count("<w:drawing"));
        // The keys document carries no question text or explanation, so it must hold no media
        // entry at all.
        if (document.kind == ExportDocument::Kind::Keys) {
            EXPECT_TRUE(media.isEmpty());
            continue;
        }
        // The paper shows the picture three times, the answers document six (texts and explanations):
        // one media entry, the file's own bytes, every drawing pointing at it.
        ASSERT_EQ(media.size(), 1) << media.join(' ').toStdString();
        // The embedded bytes must equal the file's bytes, which shows the picture is not
        // re-encoded when it is placed.
        EXPECT_EQ(package.member(media.first()), bytes);
        // The paper shows only the question texts, three drawings. The answers document adds the
        // three explanations, six drawings.
        EXPECT_EQ(drawings, document.kind == ExportDocument::Kind::Paper ? 3 : 6);
    }
}

TEST_F(PictureDecode, APictureThatDoesNotDecodeIsTriedOnceAndTheExportGoesOn)
{
    const QString file = images + QStringLiteral("/broken.png");
    // The file is written with bytes that do not decode as a picture.
    writeBytes(file, QByteArrayLiteral("\x89PNG\r\n\x1a\n not really a picture"));
    threeQuestionsShowing(file);

    QList<ExportDocument> written;
    // The failed decode is still attempted only once, even though six places refer to the file.
    EXPECT_EQ(exportPaper(written), 1);
    // Each place that measures it still says so, as before.
    EXPECT_GE(dialogs->texts().filter(QStringLiteral("Invalid picture")).size(), 3);
    for (const ExportDocument& document : written) {
        const DocxPackage package(document.path + QStringLiteral(".docx"));
        ASSERT_TRUE(package.isOpen());
        // Each paper and answers document still carries the option text, so a bad picture does not
        // stop a document. The keys document is excused because it holds no option text.
        EXPECT_TRUE(package.text(QStringLiteral("word/document.xml")).contains(QStringLiteral("Choice 0"))
            || document.kind == ExportDocument::Kind::Keys);
        // A picture that fails to decode must leave no media entry in any document.
        for (const QString& name : package.names())
            EXPECT_FALSE(name.startsWith(QLatin1String("word/media/"))) << name.toStdString();
    }
}

} // namespace
