// How the dialogs a teacher meets look, checked offscreen: every dialog carries its caption on a
// title band of its own that can be read (no window manager is needed to show it), the table
// dialog asks nothing in HTML, and the count typed in a selection dialog stays in view.

#include "SelectionTestSupport.h"

#include "platform/TitleBand.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "questions/frmcompque.h"
#include "richcontent/frmTable.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/frmBrowseQue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <functional>

namespace {

double luminance(const QColor& c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast of the lightest and the darkest pixel of a strip: the caption's letters against the
// band behind them.
double contrastIn(const QImage& image, const QRect& strip)
{
    double lightest = 0, darkest = 1;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const double l = luminance(image.pixelColor(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    return (lightest + 0.05) / (darkest + 0.05);
}

class DialogDisplayTest : public SelectionTest
{
protected:
    void TearDown() override
    {
        FrmBrowseQueTypeWise::unload();
        frmBrowseQue::unload();
        SelectionTest::TearDown();
    }
};

TEST_F(DialogDisplayTest, EveryDialogHasAReadableCaptionOnItsTitleBand)
{
    modMainModule::ActiveFormTitle = QStringLiteral("Question Preview");
    QString passage;
    struct Case
    {
        const char* what;
        std::function<QWidget*()> open;
        QString caption;
    };
    QMessageBox plain;
    QMessageBox untitled;
    const QList<Case> cases = {
        { "the table dialog", [] { return new frmTable(); }, QStringLiteral("Insert Table") },
        { "the passage window", [&passage] { return new frmcompque(&passage, nullptr); },
            QStringLiteral("Question Entry") },
        { "the preview",
            [] {
                modMainModule::PreviewMode = modMainModule::kQuestionPreview;
                return new frmQuestionPreview();
            },
            QStringLiteral("Question Preview") },
        { "the chapter-wise dialog", [] { return SelectionDialog::load(SelectionKind::ChapterWise); },
            QStringLiteral("Select Questions") },
        { "the topic-wise dialog", [] { return SelectionDialog::load(SelectionKind::TopicWise); },
            QStringLiteral("Select Questions") },
        { "the subject-wise dialog", [] { return SelectionDialog::load(SelectionKind::SubjectWise); },
            QStringLiteral("Select Questions") },
        { "the type-wise dialog", [] { return FrmBrowseQueTypeWise::load(); }, QStringLiteral("Select Questions") },
        { "the question picker", [] { return frmBrowseQue::load(); }, QStringLiteral("Select Questions") },
        { "a plain message box",
            [&plain] {
                dialogs::preparePlainBox(
                    plain, QStringLiteral("Please enter valid Question Number."), 64, QStringLiteral("Question Entry"));
                return &plain;
            },
            QStringLiteral("Question Entry") },
        { "a plain message box given no title",
            [&untitled] {
                dialogs::preparePlainBox(untitled, QStringLiteral("Done."), 64, QString());
                return &untitled;
            },
            QGuiApplication::applicationDisplayName() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* dialog = c.open();
        dialog->show();
        QCoreApplication::processEvents();
        QLabel* band = nullptr;
        for (QLabel* label :
            dialog->findChildren<QLabel*>(QStringLiteral("lblFormCaption"), Qt::FindDirectChildrenOnly))
            if (label->isVisibleTo(dialog))
                band = label;
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->text(), c.caption);
        // A band across the top, high enough for its letters, which it holds whole.
        EXPECT_EQ(band->geometry().topLeft(), QPoint(0, 0));
        EXPECT_GE(band->width(), dialog->width() - 1);
        const QFontMetrics metrics(band->font());
        EXPECT_GE(band->height(), metrics.height() + 4);
        EXPECT_LE(metrics.horizontalAdvance(band->text()) + 10, band->width());
        // Nothing of the dialog stands on it.
        for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != band && child->isVisibleTo(dialog) && child->objectName() != QLatin1String("imgClose")
                && child->objectName() != QLatin1String("imgClose_1")) {
                EXPECT_FALSE(child->geometry().intersects(band->geometry().adjusted(0, 0, 0, -3)))
                    << child->objectName().toStdString() << " at " << child->y();
            }
        // The letters stand out from the band.
        const QImage shot = dialog->grab().toImage();
        const QRect letters(
            10, 2, std::min(metrics.horizontalAdvance(band->text()) + 10, band->width() - 40), band->height() - 6);
        EXPECT_GE(contrastIn(shot, letters), 4.5);
        if (dialog != &plain && dialog != &untitled && !dialog->inherits("SelectionDialog")
            && !dialog->inherits("FrmBrowseQueTypeWise") && !dialog->inherits("frmBrowseQue"))
            delete dialog;
        else
            dialog->hide();
    }
}

// The band closes its dialog as the desktop's close box would: the table dialog then inserts nothing.
TEST_F(DialogDisplayTest, TheBandsCloseButtonCancelsTheTableDialog)
{
    frmTable dialog;
    dialog.show();
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("cmdTitleClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The caption follows the window title (the preview takes the title of what it shows).
    dialog.setWindowTitle(QStringLiteral("Other"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblFormCaption"))->text(), QStringLiteral("Other"));
}

// The table dialog asks for rows, columns and a caption; the HTML attributes of the table and its
// cells keep their values out of sight.
TEST_F(DialogDisplayTest, TheTableDialogShowsNoHtml)
{
    frmTable dialog;
    dialog.show();
    QStringList shown;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog))
            shown << label->text();
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        if (box->isVisibleTo(&dialog)) {
            shown << box->objectName();
            EXPECT_FALSE(box->text().contains(QLatin1Char('='))) << box->objectName().toStdString();
        }
    EXPECT_EQ(shown.join(QLatin1Char('|')).count(QStringLiteral("Attributes")), 0)
        << shown.join(QLatin1Char('|')).toStdString();
    for (const char* name : { "Rows", "Cols", "TableCaption", "OkCmd", "CancelCmd" }) {
        auto* w = dialog.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisibleTo(&dialog)) << name;
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << name;
    }
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("TableAttrs"))->text(), frmTable::kDefaultTableAttributes);
}

// A count typed into the last column of a selection grid is seen whole, also with the grid's
// scroll bar showing.
TEST_F(DialogDisplayTest, TypedCountsStayInView)
{
    for (SelectionKind kind : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise }) {
        SCOPED_TRACE(int(kind));
        SelectionDialog* d = SelectionDialog::load(kind);
        d->show();
        FlexGrid* grid = d->msfgQuestions();
        grid->setRows(40);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
        grid->setRow(3);
        grid->setCol(d->countColumn());
        d->msfgQuestions_KeyPress('7');
        QCoreApplication::processEvents();
        const QRect view = grid->viewport()->geometry();
        const QRect editor = d->Text1()->geometry();
        EXPECT_TRUE(d->Text1()->isVisible());
        EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
        EXPECT_TRUE(view.contains(editor))
            << "editor " << editor.x() << "+" << editor.width() << " in view " << view.x() << "+" << view.width();
        EXPECT_GE(editor.width(), QFontMetrics(d->Text1()->font()).horizontalAdvance(QStringLiteral("999")) + 6);
        d->hide();
    }
}

} // namespace
