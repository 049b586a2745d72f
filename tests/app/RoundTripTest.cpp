// A whole round through the program's libraries against the test servers: a question table written
// by a word processor is imported from Word, exported in the importable layout, saved again by the
// word processor and imported once more, copied into a second database file by the database import's
// engine, and its chapter uploaded to the web site. At every step the questions read back as they
// were written: texts, answers, the passage of their group and their picture.

#include "upload/UploadTestSupport.h"

#include "Fodt.h"
#include "LibreOffice.h"
#include "SiteSchema.h"

#include "core/BlankAnswers.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "export/clsDBSync.h"
#include "export/frmExportData.h"
#include "import/ImportWordRun.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "upload/clsSiteSync.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <functional>
#include <ostream>

using namespace modMainModule;

namespace {

constexpr QRgb kPictureColour = qRgb(20, 160, 220);

// A question as the user reads it: its text, its answers (the correct ones marked " *"; a fill-in
// question's blanks unmarked), the passage of its group and the colour of its picture.
struct AsRead
{
    QString text;
    QStringList answers;
    QString passage;
    QList<QRgb> pictures;
    bool operator==(const AsRead&) const = default;
};

void PrintTo(const AsRead& q, std::ostream* os)
{
    *os << "{" << q.text.toStdString() << " | " << q.answers.join(QLatin1Char(',')).toStdString() << " | "
        << q.passage.toStdString() << " | " << q.pictures.size() << " pictures}";
}

const QString kPassage = QStringLiteral("Rivers run to the sea, and the sea is never full.");

// What the document holds, as the program must keep it.
const QList<AsRead> kOriginals = {
    { QStringLiteral("Which colour is shown?"),
        { QStringLiteral("Red"), QStringLiteral("Green *"), QStringLiteral("Blue"), QStringLiteral("Black") }, {},
        { kPictureColour } },
    { QStringLiteral("The letter ___ comes before ___"), { QStringLiteral("p"), QStringLiteral("q") }, {}, {} },
    { QStringLiteral("Where do rivers run?"), { QStringLiteral("To the sea *"), QStringLiteral("To the hills") },
        kPassage, {} },
    { QStringLiteral("Is the sea full?"), { QStringLiteral("Yes"), QStringLiteral("No *") }, kPassage, {} },
};

QString plain(const QString& html)
{
    // A picture stands in the text as one object character; the pictures are compared on their own.
    return QTextDocumentFragment::fromHtml(html).toPlainText().remove(QChar::ObjectReplacementCharacter).simplified();
}

// The colours of the pictures a stored text refers to; `resolve` finds the file of a reference.
QList<QRgb> pictureColours(const QString& html, const std::function<QString(const QString&)>& resolve)
{
    static const QRegularExpression src(
        QStringLiteral("src\\s*=\\s*[\"']([^\"']+)[\"']"), QRegularExpression::CaseInsensitiveOption);
    QList<QRgb> colours;
    for (auto it = src.globalMatch(html); it.hasNext();) {
        const QImage image(resolve(it.next().captured(1)));
        colours << (image.isNull() ? QRgb(0) : image.pixel(image.width() / 2, image.height() / 2) | 0xff000000);
    }
    return colours;
}

// The questions of one subject of a database file, in the order they were stored.
QList<AsRead> storedQuestions(db::Connection& c, qint64 subjectId, const QString& imagesFolder)
{
    const auto resolve = [&](const QString& ref) {
        return QFileInfo::exists(ref) ? ref : imagesFolder + QLatin1Char('/') + QFileInfo(ref).fileName();
    };
    QList<AsRead> list;
    db::Statement st(c,
        QStringLiteral("SELECT q.QuestionID, q.QuestionText, q.QuestionTypeID, q.GroupId FROM CC_Question q "
                       "JOIN CC_Chapter ch ON ch.ChapterID = q.ChapterID WHERE ch.SubjectID = ? "
                       "ORDER BY q.QuestionID"));
    st.bind(1, subjectId);
    while (st.step()) {
        AsRead q;
        const QString html = DecryptText(st.value(1).toString(), 1);
        q.text = plain(html);
        q.pictures = pictureColours(html, resolve);
        if (st.value(3).toLongLong() > 0)
            q.passage = plain(DecryptText(
                c.scalar(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"),
                     { st.value(3) })
                    .toString(),
                1));
        db::Statement a(
            c, QStringLiteral("SELECT AnswerText, IsCorrect FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
        a.bind(1, st.value(0));
        while (a.step())
            for (const QString& part : modUtility::SplitBlankAnswers(DecryptText(a.value(0).toString(), 1)))
                q.answers << plain(part)
                        + (a.value(1).toInt() != 0 && st.value(2).toInt() != 6 ? QStringLiteral(" *") : QString());
        list << q;
    }
    return list;
}

class RoundTripTest : public SiteServerTest
{
protected:
    void SetUp() override
    {
        SiteServerTest::SetUp();
        if (setUpStopped())
            return;
        ASSERT_TRUE(work.isValid());
        UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
        ImportStopRequested = false;

        // The program's database: the subject the document is imported into, and a second one for the
        // document the word processor saved again.
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board1')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class1')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), "
                            "(2, 1, 'Revision')"));
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
                            "(1, 1, 1, 'Algebra'), (2, 2, 1, 'Algebra again')"));

        // The second database file, with a course of its own to import into.
        secondPath = work.filePath(QStringLiteral("second/db/Brenlow.mdb"));
        QDir().mkpath(work.filePath(QStringLiteral("second/db/images")));
        QDir().mkpath(work.filePath(QStringLiteral("second/db/media")));
        TestProgramFolder::makeDatabase(secondPath);
        second.open(secondPath, TestProgramFolder::key().toUtf8());
        second.execute(
            QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, dataSyncState) VALUES (5, 'State', 1)"));
        second.execute(QStringLiteral(
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName, dataSyncState) VALUES (6, 5, 'Ten', 1)"));
        second.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, dataSyncState) VALUES "
                                      "(30, 6, 'Mathematics', 1)"));
    }

    void TearDown() override
    {
        second.close();
        Forms::unload(QStringLiteral("frmExportData"));
        UserRights::signOut();
        ChildFormOpen = false;
        FtpServerTest::TearDown();
    }

    void exec(const QString& sql, const QVariantList& params = {}) { DBConnection->execute(sql, params); }
    QString images() const { return folder->file(QStringLiteral("db/images")); }

    // The question table as a person writes it in a word processor: every type named in its row, a
    // picture in the first question, two blanks in the second, two questions sharing a passage.
    QString writtenDocument()
    {
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        const auto row = [](int n, const QString& text, const QList<QPair<int, QString>>& cells) {
            QStringList r(17);
            r[0] = QString::number(n);
            r[1] = text;
            r[13] = QStringLiteral("1");
            for (const auto& c : cells)
                r[c.first - 1] = c.second;
            return r;
        };
        using P = QPair<int, QString>;
        const QList<QStringList> rows = {
            row(1, QStringLiteral("Which colour is shown? ") + fodt::picture(picture),
                { P(3, QStringLiteral("Red")), P(4, QStringLiteral("Green")), P(5, QStringLiteral("Blue")),
                    P(6, QStringLiteral("Black")), P(8, QStringLiteral("B")), P(16, QStringLiteral("1")) }),
            row(2, QStringLiteral("The letter ___ comes before ___"),
                { P(3, QStringLiteral("p#q")), P(16, QStringLiteral("6")) }),
            row(3, QStringLiteral("Where do rivers run?"),
                { P(3, QStringLiteral("To the sea")), P(4, QStringLiteral("To the hills")), P(8, QStringLiteral("a")),
                    P(16, QStringLiteral("11-1")), P(17, fodt::esc(kPassage)) }),
            row(4, QStringLiteral("Is the sea full?"),
                { P(3, QStringLiteral("Yes")), P(4, QStringLiteral("No")), P(8, QStringLiteral("b")),
                    P(16, QStringLiteral("11-1")) }),
        };
        const QString source = work.filePath(QStringLiteral("written.fodt"));
        QFile f(source);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fodt::document(fodt::questionTable(17, rows, fodt::headerTexts(17, true))).toUtf8());
        f.close();
        QString error;
        const QString docx = convertWithLibreOffice(
            source, QStringLiteral("docx:MS Word 2007 XML"), work.filePath(QStringLiteral("written")), &error);
        EXPECT_FALSE(docx.isEmpty()) << error.toStdString();
        return docx;
    }

    // The Word import of a document into a subject of the program's database, every row naming its type.
    void importWord(const QString& docx, qint64 subjectId)
    {
        WordImportChoices choices;
        choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
        choices.subjectId = subjectId;
        choices.filePath = docx;
        choices.chaptersListed = true;
        ImportWordRun run;
        dialogs->clear();
        dialogs->answer(0); // the confirmation
        run.ImportAllTypes(choices);
        EXPECT_EQ(run.storedCount(), 4) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(run.refusedCount(), 0);
    }

    // The question export window's Export in the importable layout, for the first subject.
    QString exportTabular()
    {
        auto* w = new frmExportData;
        const auto choose = [](TwoColumnCombo* combo, const char* text) {
            const int i = combo->findText(QLatin1String(text));
            EXPECT_GE(i, 0) << text;
            combo->setListIndex(i);
        };
        choose(w->cboBoard(), "Board1");
        choose(w->cboClass(), "Class1");
        choose(w->cboSubjects(), "Maths");
        w->IsQtypeforallcheck()->setChecked(true);
        w->chkSelectAll()->setChecked(true);
        w->OptExportType(1)->setChecked(true);
        w->txtSaveFilePath()->setText(work.filePath(QStringLiteral("exported")));
        QDir().mkpath(work.filePath(QStringLiteral("exported")));
        dialogs->clear();
        w->imageButton(QStringLiteral("lblExport"))->clicked();
        Forms::unload(QStringLiteral("frmExportData"));
        const QString target = work.filePath(QStringLiteral("exported/Board1_Class1_Maths.docx"));
        EXPECT_TRUE(QFileInfo::exists(target)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        return target;
    }

    std::unique_ptr<upload::clsSiteSync> uploadEngine()
    {
        auto sync = std::make_unique<upload::clsSiteSync>();
        EXPECT_EQ(sync->setSourcePath(secondPath), 0);
        sync->DestinationImagePath = QStringLiteral("images");
        sync->DestinationMediaPath = QStringLiteral("media");
        sync->DestMySqlUserID = dbUser;
        sync->RemoteDSN = dsn;
        return sync;
    }

    QStringList secondIds(const QString& sql)
    {
        QStringList ids;
        db::Statement st(second, sql);
        while (st.step())
            ids << st.value(0).toString();
        return ids;
    }

    // The questions as the site holds them, their pictures read from the FTP server's folder.
    QList<AsRead> siteQuestions()
    {
        const auto resolve
            = [&](const QString& ref) { return remote(QStringLiteral("images/") + QFileInfo(ref).fileName()); };
        QList<AsRead> list;
        for (const QVariantList& q :
            site.query(QStringLiteral("SELECT QuestionID, QuestionText, QuestionTypeID, GroupID FROM cc_question "
                                      "ORDER BY QuestionID"))) {
            AsRead out;
            const QString html = DecryptText(q[1].toString(), 1);
            out.text = plain(html);
            out.pictures = pictureColours(html, resolve);
            if (q[3].toLongLong() > 0) {
                const auto passage = site.query(
                    QStringLiteral("SELECT QuestionParaText FROM cc_questions_comprehensive WHERE GroupID = ?"),
                    { q[3] });
                if (!passage.isEmpty())
                    out.passage = plain(DecryptText(passage[0][0].toString(), 1));
            }
            for (const QVariantList& a :
                site.query(QStringLiteral("SELECT AnswerText, IsCorrect FROM cc_answer WHERE QuestionID = ? "
                                          "ORDER BY AnswerID"),
                    { q[0] }))
                for (const QString& part : modUtility::SplitBlankAnswers(DecryptText(a[0].toString(), 1)))
                    out.answers << plain(part)
                            + (a[1].toInt() != 0 && q[2].toInt() != 6 ? QStringLiteral(" *") : QString());
            list << out;
        }
        return list;
    }

    QTemporaryDir work;
    QString secondPath;
    db::Connection second;
};

} // namespace

TEST_F(RoundTripTest, AWordTableReachesTheSiteAsItWasWritten)
{
    // Imported from the word processor's document.
    const QString written = writtenDocument();
    ASSERT_FALSE(written.isEmpty());
    importWord(written, 1);
    ASSERT_EQ(storedQuestions(*DBConnection, 1, images()), kOriginals);

    // Approved, as an approver does before the bank is exported.
    exec(QStringLiteral("UPDATE CC_Question SET IsApproved = 1"));

    // Exported in the importable layout, saved again by the word processor, imported into the second
    // subject.
    const QString exported = exportTabular();
    QString error;
    const QStringList resaved = convertAllWithLibreOffice(
        { exported }, QStringLiteral("docx:MS Word 2007 XML"), work.filePath(QStringLiteral("resaved")), &error);
    ASSERT_EQ(resaved.size(), 1) << error.toStdString();
    importWord(resaved[0], 2);
    ASSERT_EQ(storedQuestions(*DBConnection, 2, images()), kOriginals);

    // The second subject copied into the second database file by the database import's engine.
    {
        clsDBSync sync;
        sync.SetSourcePath(folder->databasePath());
        sync.SetDestinationPath(secondPath);
        sync.DataFlowDirection(0);
        ASSERT_TRUE(sync.TransferJustSubjectData(2, 30)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    }
    const QString secondImages = work.filePath(QStringLiteral("second/db/images"));
    ASSERT_EQ(storedQuestions(second, 30, secondImages), kOriginals);
    const QStringList chapters = secondIds(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE SubjectID = 30"));
    ASSERT_EQ(chapters.size(), 1);
    const QStringList questions
        = secondIds(QStringLiteral("SELECT QuestionID FROM CC_Question WHERE ChapterID = %1 ORDER BY QuestionID")
                        .arg(chapters[0].toLongLong()));
    ASSERT_EQ(questions.size(), 4);
    EXPECT_EQ(second
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE dataSyncState <> 1 OR "
                                         "UploadStatus <> 'upload'"))
                  .toInt(),
        0)
        << "questions copied in wait for the upload";

    // The chapter uploaded from the second file: its course first, then its questions.
    const QList<QPair<QString, QString>> steps
        = { { QStringLiteral("Boards"), QStringLiteral("5") }, { QStringLiteral("Classes"), QStringLiteral("6") },
              { QStringLiteral("Subjects"), QStringLiteral("30") }, { QStringLiteral("Chapters"), chapters[0] },
              { QStringLiteral("Questions"), questions.join(QLatin1Char(',')) } };
    for (const auto& step : steps) {
        auto sync = uploadEngine();
        ASSERT_EQ(sync->Entity2Transfer(step.first, step.second), 0)
            << step.first.toStdString() << ": " << upload::SyncErrorText(7).toStdString();
    }

    // The site holds the course and the questions as written, the picture sent by FTP.
    EXPECT_EQ(site.query(QStringLiteral("SELECT BoardName FROM cc_board")), (QList<QVariantList> { { "State" } }));
    EXPECT_EQ(site.query(QStringLiteral("SELECT ClassName FROM cc_class")), (QList<QVariantList> { { "Ten" } }));
    EXPECT_EQ(
        site.query(QStringLiteral("SELECT SubjectName FROM cc_subject")), (QList<QVariantList> { { "Mathematics" } }));
    EXPECT_EQ(site.query(QStringLiteral("SELECT ChapterName FROM cc_chapter")),
        (QList<QVariantList> { { "Algebra again" } }));
    EXPECT_EQ(siteQuestions(), kOriginals);
    const QStringList sent = QDir(remote(QStringLiteral("images"))).entryList(QDir::Files);
    ASSERT_EQ(sent.size(), 1) << sent.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(
        readBytes(remote(QStringLiteral("images/") + sent[0])), readBytes(secondImages + QLatin1Char('/') + sent[0]));

    // Every row sent is marked uploaded in the file it came from; the program's own file is untouched.
    for (const char* table : { "CC_Board", "CC_Class", "CC_Subject", "CC_Chapter", "CC_Question" })
        EXPECT_EQ(
            second.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dataSyncState <> 0").arg(QLatin1String(table)))
                .toInt(),
            0)
            << table;
    EXPECT_EQ(
        second.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE UploadStatus <> 'done'")).toInt(), 0);
    EXPECT_EQ(
        DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE dataSyncState = 0")).toInt(), 0);
}
