// Every successful Generate ends with the new test's paper in the preview window: the real Generate
// of the entry face, with the dialogs scripted, and the window as the user gets it.

#include "BuilderTestSupport.h"

#include "core/Modal.h"
#include "core/Scrambler.h"
#include "papers/PreviewBuilder.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "selection/SelectionDialog.h"
#include "testbuilder/frmQuizloom.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>

using namespace modMainModule;

namespace {

class GeneratePreview : public BuilderTest
{
protected:
    // Empties the shared selection state (levels, excluded questions, duration total, template
    // chapters and counts) before seeding, so what an earlier test left behind cannot change this
    // test's draw.
    void SetUp() override
    {
        BuilderTest::SetUp();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        TestDurationTotal = 0;
        TemplateChapterIDList.clear();
        TemplateQuestionCounts.clear();
        // A picture in the program's images folder, as a saved question holds it.
        const QString images = platform::programFolder() + QStringLiteral("/db/images");
        // mkpath also succeeds when the folder is already there, so a second run does not fail at
        // this step.
        QDir().mkpath(images);
        picture = images + QStringLiteral("/cell.png");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        // A fatal failure in SetUp makes gtest skip the test body, so no question is stored that
        // points at a picture which was never written.
        ASSERT_TRUE(image.save(picture));
        // Motion: four single-answer questions, the first with the picture; Heat: three.
        conn().begin();
        // Only question 801 carries the IMG tag, with the picture's absolute path. The watcher
        // later asks the preview's document for that same path through QUrl::fromLocalFile.
        for (int id = 801; id <= 804; ++id)
            addQuestion(id, 1,
                id == 801 ? QStringLiteral("<P>Name the cell <IMG src=\"%1\"></P>").arg(picture)
                          : QStringLiteral("<P>Motion question %1</P>").arg(id));
        // Chapter 2 gets exactly three questions, 811 to 813. The chapter-wise test counts three
        // Heat questions in section 2.
        for (int id = 811; id <= 813; ++id)
            addQuestion(id, 2, QStringLiteral("<P>Heat question %1</P>").arg(id));
        conn().commit();
    }

    // The two drivers are removed first because their lambdas capture a Shown on the test's stack,
    // and `this`. The chapter-wise dialog, PreviewRecordset and PreviewMode are shared state that
    // the next test would otherwise inherit.
    void TearDown() override
    {
        frmQuestionPreview::setTestDriver(nullptr);
        core::clearModalDriver();
        SelectionDialog::unload(SelectionKind::ChapterWise);
        PreviewRecordset.reset();
        PreviewMode.clear();
        BuilderTest::TearDown();
    }

    // Stores an approved question of type 1, level 1, 2 marks and 3 minutes, with topic 0. Its
    // text goes through EncryptText(..., 1). It also gets two answers: "Yes", stored with
    // IsCorrect true (a == 0), and "No".
    void addQuestion(int id, int chapter, const QString& html)
    {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                            "QuestionLevelID, Marks, Duration, IsApproved, QuestionText) VALUES (?, ?, 0, 1, 1, 2, "
                            "3, 1, ?)"),
            { id, chapter, EncryptText(html, 1) });
        for (int a = 0; a < 2; ++a)
            exec(QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect) VALUES (?, ?, ?)"),
                { id, EncryptText(a == 0 ? QStringLiteral("Yes") : QStringLiteral("No"), 1), a == 0 });
    }

    // The adding face with North, class One, Physics and its chapters, a name and an hour.
    frmQuizloom* ready(const QString& name, bool bothChapters)
    {
        frmQuizloom* w = addingOnMotion(bothChapters);
        w->txtTestName()->setText(name);
        w->txtDuration(0)->setText(QStringLiteral("1"));
        w->txtDuration(1)->setText(QStringLiteral("0"));
        // Messages raised while the face was built are dropped, so a later count of zero speaks
        // for Generate alone.
        dialogs->clear();
        return w;
    }

    // Reads the newest test as the largest CustomTestID. On an empty table the NULL converts to 0.
    qint64 newestTestId() { return value(QStringLiteral("SELECT MAX(CustomTestID) FROM T_CustomTest")).toLongLong(); }

    // What the preview window showed, read while it is open; Escape then closes it.
    struct Shown
    {
        // Counts how often the driver ran; each Generate or Preview is expected to open the window
        // once.
        int times = 0;
        QString caption;
        QString page;
        QString text;
        // Filled only when the record set holds exactly one record; otherwise it stays empty and
        // the comparison with the paper fails.
        QString handedOver; // the record set's CustomTestText
        // True when PreviewMode was already empty while the window was showing.
        bool modeEmptied = false;
        bool closedByEscape = false;
        // Holds whatever the text browser's document loaded for the picture's URL. It is a null
        // image when nothing was loaded.
        QImage picture;
    };

    void watchPreview(Shown& shown)
    {
        // The driver receives the built window and reads it while it is open. The lambda captures
        // `shown` by reference, so the Shown must outlive every Generate that can open the window.
        frmQuestionPreview::setTestDriver([&shown, this](frmQuestionPreview& preview) {
            ++shown.times;
            shown.caption = preview.windowTitle();
            shown.page = preview.page();
            shown.text = preview.wbSummary()->toPlainText();
            shown.modeEmptied = PreviewMode.isEmpty();
            if (PreviewRecordset && PreviewRecordset->recordCount() == 1)
                shown.handedOver = PreviewRecordset->text(0);
            shown.picture = preview.wbSummary()
                                ->document()
                                ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture))
                                .value<QImage>();
            // The QPointer turns null if the window is deleted. The check accepts a deleted window
            // or a hidden one, so it does not depend on which of the two Escape leads to.
            QPointer<frmQuestionPreview> window(&preview);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&preview, &escape);
            QCoreApplication::processEvents();
            shown.closedByEscape = !window || !window->isVisible();
        });
    }

    QString picture;
};

TEST_F(GeneratePreview, AUnitTestWithAPictureIsShownAsItsPaper)
{
    frmQuizloom* w = ready(QStringLiteral("Cells"), false);
    // Option 1 is the count option and 4 is the whole of chapter 1 (801 to 804), so every Motion
    // question must appear in the paper.
    w->optQMD(1)->click();
    w->txtTotalQuestions()->setText(QStringLiteral("4"));
    Shown shown;
    watchPreview(shown);
    w->lblGenerate_Click();
    // The dialog texts are streamed into the failure message, so a refusal shows which message
    // stopped Generate.
    ASSERT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newestTestId();
    ASSERT_EQ(w->CurrentTestID, id);
    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.caption, QStringLiteral("Preview"));
    EXPECT_TRUE(shown.modeEmptied);
    // The paper is rebuilt from the stored test after the fact. Matching both the page and the
    // record set's text shows the window got exactly that paper and handed it over unchanged.
    const QString fragment = papers::BuildPreviewHtml(id);
    EXPECT_EQ(shown.page, fragment);
    EXPECT_EQ(shown.handedOver, fragment);
    EXPECT_TRUE(shown.text.trimmed().startsWith(QStringLiteral("Cells"))) << shown.text.toStdString();
    for (int q = 801; q <= 804; ++q)
        EXPECT_TRUE(shown.text.contains(QStringLiteral("(QID:%1)").arg(q))) << q;
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Name the cell")));
    // The picture is read from its file.
    EXPECT_EQ(shown.picture.size(), QSize(40, 30));
    // A 40 by 30 red image can only come from the file written in SetUp, so this shows the path in
    // the IMG tag was resolved and read.
    EXPECT_EQ(shown.picture.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(shown.closedByEscape);
    // Once the window has closed, the record set no longer holds anything.
    EXPECT_FALSE(PreviewRecordset);
    // Preview again from the label shows the same paper.
    shown = Shown();
    // The driver still writes into `shown`, which was reset, so these counts come from this second
    // preview alone.
    w->lblPreview_Click();
    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.page, fragment);
}

// A chapter-wise test of two sections: the dialog's rows put Motion in section 1 and Heat in section 2,
// and the paper heads each section and numbers its questions afresh.
TEST_F(GeneratePreview, AChapterWiseTestShowsItsTwoSections)
{
    frmQuizloom* w = ready(QStringLiteral("Two parts"), true);
    // Runs when a dialog is shown modally. The cast assumes the only modal dialog here is the
    // SelectionDialog. Its grid has a header row plus one row each for Motion and Heat, hence the
    // three rows.
    core::setModalDriver([](QDialog& d) {
        auto& dialog = static_cast<SelectionDialog&>(d);
        FlexGrid* grid = dialog.msfgQuestions();
        ASSERT_EQ(grid->Rows(), 3);
        // Row 1 (Motion) goes to section 1 with column 8 set to 2, and row 2 (Heat) goes to
        // section 2 with 3. These match the numbering the test checks below: Motion 1 to 2, Heat 1
        // to 3.
        grid->setTextMatrix(1, 0, QStringLiteral("1"));
        grid->setTextMatrix(1, 8, QStringLiteral("2"));
        grid->setTextMatrix(2, 0, QStringLiteral("2"));
        grid->setTextMatrix(2, 8, QStringLiteral("3"));
        dialog.txtDuration(0)->setText(QStringLiteral("1"));
        dialog.lblGenerateTest_Click();
    });
    Shown shown;
    watchPreview(shown);
    // The index is set with signals on, so the change opens the selection dialog. The whole
    // Generate then runs inside the modal driver above, and the stored TestTypeID is 8.
    w->CboTestType()->setListIndex(6);
    ASSERT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newestTestId();
    EXPECT_EQ(value(QStringLiteral("SELECT TestTypeID FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toInt(), 8);
    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.page, papers::BuildPreviewHtml(id));
    const qsizetype one = shown.text.indexOf(QStringLiteral("Section 1"));
    const qsizetype two = shown.text.indexOf(QStringLiteral("Section 2"));
    ASSERT_GE(one, 0) << shown.text.toStdString();
    ASSERT_GT(two, one) << shown.text.toStdString();
    // The first section runs from its heading up to the second heading; the second runs to the end
    // of the text.
    const QString first = shown.text.mid(one, two - one);
    const QString second = shown.text.mid(two);
    // The draw picks two of 801 to 804 at random, so section 1 may show plain Motion questions,
    // the picture question, or both.
    EXPECT_TRUE(first.contains(QStringLiteral("Motion question")) || first.contains(QStringLiteral("Name the cell")));
    EXPECT_FALSE(first.contains(QStringLiteral("Heat question")));
    EXPECT_EQ(second.count(QStringLiteral("Heat question")), 3);
    // Numbering restarts: Motion's two are 1 and 2, Heat's three 1 to 3.
    // A question's number stands on a line of its own.
    const auto numbered = [](const QString& part, int n) {
        const QStringList lines = part.split(QLatin1Char('\n'));
        return std::any_of(lines.begin(), lines.end(),
            [n](const QString& line) { return line.trimmed() == QString::number(n) + QLatin1Char('.'); });
    };
    EXPECT_TRUE(numbered(first, 2) && !numbered(first, 3)) << first.toStdString();
    EXPECT_TRUE(numbered(second, 1) && numbered(second, 3) && !numbered(second, 4)) << second.toStdString();
    EXPECT_TRUE(shown.closedByEscape);
    EXPECT_FALSE(PreviewRecordset);
}

} // namespace
