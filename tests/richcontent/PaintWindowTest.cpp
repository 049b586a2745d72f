/*
 * Tests the paint window frmPaint through its real widgets, from its start state to files,
 * printing and the about box. The fixture opens a new window for each test and counts every
 * imageBufferSet signal as one recorded step. It sends synthetic mouse and key events to the
 * canvas or to child widgets found by object name. Modal dialogs are handled by
 * core::setModalDriver or by ScriptedDialogs, which supply answers, colours, fonts and paths. In
 * between, the tests cover the drawing tools, status panels, selection, text, zoom, scrolling,
 * undo, filters and effects. Results are read from engine().image() and from the enabled or
 * checked state of named menu actions.
 */
#include "richcontent/frmPaint.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "richcontent/CursorFile.h"
#include "richcontent/ctrlEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace paint;

namespace {

class PaintWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The window saves this title as SavedTitle and puts it back on close, so it must be set
        // before open().
        modMainModule::ActiveFormTitle = QStringLiteral("Questions");
        open();
    }
    void TearDown() override
    {
        // The window is destroyed before PictureFileName is cleared, so no name left by one test
        // reaches the next.
        window.reset();
        modMainModule::PictureFileName.clear();
        ProgramTest::TearDown();
    }
    void open()
    {
        // The old window is destroyed before the new one is built. The steps counter is not reset,
        // so it keeps counting across reopened windows.
        window.reset();
        window = std::make_unique<frmPaint>();
        // Each imageBufferSet counts as one recorded step; the tests compare this count after
        // strokes, moves and effects.
        QObject::connect(window.get(), &frmPaint::imageBufferSet, [this] { ++steps; });
        window->show();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* target = nullptr)
    {
        // Without a target, events go to the canvas and the point moves one pixel past its border,
        // so callers use picture coordinates. With a target, the point stays local to that widget.
        QWidget* w = target ? target : window->canvasWidget();
        if (!target)
            at += QPoint(1, 1); // the canvas border
        // A release reports no held buttons and every other event reports the given button. A move
        // with Qt::NoButton is therefore a plain hover.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(w, &e);
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, mods);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        mouse(QEvent::MouseMove, to, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, mods);
    }
    void key(QWidget* w, int k, const QString& text = {})
    {
        // Both press and release are sent, because some handlers, such as Enter on the canvas and
        // Esc in the text box, act on the release.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }
    bool enabled(const char* action) const { return window->menuAction(QLatin1String(action))->isEnabled(); }
    // Returns the bounding box of all non-white pixels, with alpha ignored, or an empty QRect for
    // a blank picture. Comparing with QRect() therefore tests for an empty canvas.
    QRect ink() const
    {
        const QImage& image = window->engine().image();
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) != qRgb(255, 255, 255))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    QString savePicture(int w, int h)
    {
        // The pale colour differs from both the white canvas and black ink. QImage::save picks BMP
        // from the .bmp suffix.
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(QColor(250, 240, 200));
        const QString path = folder->file(QStringLiteral("db/images/big.bmp"));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    std::unique_ptr<frmPaint> window;
    int steps = 0;
};

TEST_F(PaintWindowTest, OpensWithTheStateOfAFreshWindow)
{
    const PaintEngine& e = window->engine();
    EXPECT_EQ(e.CurrentTool, ToolPencil);
    // Filter mode 2 matches the mnuFilterTools_2 item, which is checked at start.
    EXPECT_EQ(e.ToolFilterMode, 2);
    EXPECT_EQ(e.DotSizeIndex, 0);
    EXPECT_EQ(e.FillOption, 0);
    EXPECT_EQ(e.foreColor(), QColor(0, 0, 0));
    EXPECT_EQ(e.fillColor(), QColor(255, 255, 255));
    EXPECT_EQ(window->ZoomFactor, 1.0f);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Paint Editor"));
    // Opening swaps the global title for the window's own and keeps the old one in SavedTitle.
    // Closing restores it, as the end of this test checks.
    EXPECT_EQ(modMainModule::ActiveFormTitle, QStringLiteral("Paint Editor"));
    EXPECT_EQ(window->SavedTitle, QStringLiteral("Questions"));
    EXPECT_TRUE(enabled("mnuPaste"));
    for (const char* name : { "mnuCut", "mnuCopy", "mnuDelete", "mnuCrop", "mnuUndo", "mnuRedo" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(window->menuAction(QStringLiteral("mnuFilterTools_2"))->isChecked());
    EXPECT_FALSE(window->menuAction(QStringLiteral("mnuFillStyle_1"))->isVisible());
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Draws using a pencil with the selected dot size"));
    window->close();
    EXPECT_EQ(modMainModule::ActiveFormTitle, QStringLiteral("Questions"));
}

TEST_F(PaintWindowTest, RunsThroughTheModalSeamAndTakesThePicture)
{
    // The fixture's window is dropped so that ShowPaint builds its own.
    window.reset();
    modMainModule::PictureFileName = savePicture(300, 200);
    QString seen;
    QSize canvas;
    QString passedOn;
    // The driver runs in place of the dialog's event loop: it inspects the dialog and rejects it
    // so that ShowPaint returns.
    core::setModalDriver([&](QDialog& d) {
        seen = d.objectName();
        auto* paint = qobject_cast<frmPaint*>(&d);
        ASSERT_NE(paint, nullptr);
        canvas = paint->engine().image().size();
        passedOn = paint->InitialPictureFile;
        // By the time the dialog runs, ShowPaint has moved the global file name into
        // InitialPictureFile and cleared it.
        EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
        d.reject();
    });
    frmPaint::ShowPaint();
    core::clearModalDriver();
    EXPECT_EQ(seen, QStringLiteral("frmPaint"));
    EXPECT_EQ(canvas, QSize(300, 200));
    EXPECT_TRUE(passedOn.endsWith(QStringLiteral("big.bmp")));
    // A rejected dialog hands no file name back.
    EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
}

TEST_F(PaintWindowTest, EditorPaintButtonOpensTheSelectedPicture)
{
    window.reset();
    const QString picture = savePicture(120, 80);
    ctrlEditor editor;
    QTextCursor cursor = editor.designEditor()->textCursor();
    // "x " takes positions 0 and 1, so the image sits at position 2, and selecting 2 to 3 selects
    // exactly the image.
    cursor.insertText(QStringLiteral("x "));
    QTextImageFormat image;
    image.setName(picture);
    cursor.insertImage(image);
    QStringList opened;
    core::setModalDriver([&](QDialog& d) {
        auto* paint = qobject_cast<frmPaint*>(&d);
        ASSERT_NE(paint, nullptr);
        opened << paint->InitialPictureFile;
        d.reject();
    });
    editor.imgActionOver_Click(29); // nothing selected: a new picture
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor.designEditor()->setTextCursor(cursor);
    EXPECT_EQ(editor.selectedPictureSource(), picture);
    editor.imgActionOver_Click(29);
    core::clearModalDriver();
    // A new picture starts from a fresh base name, a selected one from its file.
    ASSERT_EQ(opened.size(), 2);
    // A new picture gets a bare base name, with no folder part.
    EXPECT_FALSE(opened[0].isEmpty());
    EXPECT_FALSE(opened[0].contains(QLatin1Char('/')));
    EXPECT_EQ(opened[1], picture);
}

TEST_F(PaintWindowTest, SaveDropsAFloatingSelectionIntoThePicture)
{
    const QString path = folder->file(QStringLiteral("db/images/floating.bmp"));
    window->DocumentFileName = path;
    QImage patch(10, 10, QImage::Format_RGB32);
    patch.fill(QColor(0, 0, 200));
    // The pasted patch floats above the picture as a selection and is not yet part of the picture.
    window->engine().pasteSelection(patch);
    ASSERT_TRUE(window->engine().selectionShown());
    // Saving first drops the floating patch into the picture, so the file shows its blue. The
    // selection is then gone.
    window->mnuSave_Click();
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.pixelColor(5, 5), QColor(0, 0, 200));
    EXPECT_FALSE(window->engine().selectionShown());
}

TEST_F(PaintWindowTest, StatusShowsTheDragSizeWhileDrawingAndThePositionAfter)
{
    window->chooseTool(ToolLine);
    mouse(QEvent::MouseButtonPress, { 10, 10 });
    mouse(QEvent::MouseMove, { 30, 25 });
    // While the button is held, panel 3 shows the drag extent: 30 - 10 by 25 - 10 gives "20x15".
    EXPECT_EQ(window->statusPanel(3), QStringLiteral("20x15"));
    EXPECT_EQ(window->statusPanel(1),
        QStringLiteral(
            "Press and hold down CTRL to draw a horizontal or vertical line; SHIFT to draw a 45-degree line"));
    mouse(QEvent::MouseButtonRelease, { 30, 25 });
    // After the release, panel 2 reads "0,0" until the next move and panel 3 is cleared.
    EXPECT_EQ(window->statusPanel(2), QStringLiteral("0,0"));
    EXPECT_EQ(window->statusPanel(3), QString());
    // The line covers both end points, so its ink spans (10, 10) to (30, 25) inclusive.
    EXPECT_EQ(ink(), QRect(QPoint(10, 10), QPoint(30, 25)));
    EXPECT_EQ(steps, 1);
    mouse(QEvent::MouseMove, { 7, 9 }, Qt::NoButton);
    EXPECT_EQ(window->statusPanel(2), QStringLiteral("7,9"));
    // Called directly with a percentage of 42, it shows filtering progress and clears panel 2. A
    // final argument of true clears panel 1.
    window->UpdateStatusBar(4, 0, 0, 42, false);
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Filtering... (42% complete)"));
    EXPECT_EQ(window->statusPanel(2), QString());
    window->UpdateStatusBar(0, 0, 0, 0, true);
    EXPECT_EQ(window->statusPanel(1), QString());
}

TEST_F(PaintWindowTest, RectangleDraggedWithShiftIsASquare)
{
    window->chooseTool(ToolRectangle);
    mouse(QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseMove, { 90, 90 }, Qt::LeftButton, Qt::ShiftModifier);
    // Only the last move counts. From (10, 10) to (40, 38) the extents are 30 and 28, and Shift
    // takes the smaller one, giving a square to (38, 38).
    mouse(QEvent::MouseMove, { 40, 38 }, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, { 40, 38 }, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(ink(), QRect(QPoint(10, 10), QPoint(38, 38)));
}

TEST_F(PaintWindowTest, EnterOnTheCanvasFinishesTheCurve)
{
    window->engine().setForeColor(Qt::blue);
    window->chooseTool(ToolCurve);
    // One click starts the curve and shows its first handle, imgBezier_0.
    click({ 100, 100 });
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Press ENTER or double-click to finish drawing the curve"));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("imgBezier_0"))->isVisible());
    // Only a release is sent, since Enter on the canvas acts on the release.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->canvasWidget(), &release);
    EXPECT_FALSE(window->engine().curveShown());
    // The blue pixel shows the curve reached the image, recorded as a single step.
    EXPECT_EQ(window->engine().image().pixel(52, 52), qRgb(0, 0, 255));
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, ChoosingAToolFinishesThePolygon)
{
    window->chooseTool(ToolPolygon);
    // The drag lays the first edge along row 20 and the click adds (60, 60). Until the polygon is
    // finished, nothing is in the image.
    drag({ 20, 20 }, { 60, 20 });
    click({ 60, 60 });
    EXPECT_EQ(ink(), QRect());
    // Changing tool closes the polygon back to its start and draws it in one step. (40, 40) lies
    // on the closing diagonal from (60, 60) to (20, 20).
    window->chooseTool(ToolPencil);
    EXPECT_FALSE(window->engine().PolygonActive);
    EXPECT_TRUE(QRect(QPoint(20, 20), QPoint(60, 60)).contains(ink()));
    for (const QPoint edge : { QPoint(40, 20), QPoint(60, 40), QPoint(40, 40) }) // the closing edge too
        EXPECT_EQ(window->engine().image().pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, SelectionEnablesTheEditCommandsOnlyWhileShown)
{
    window->chooseTool(ToolSelect);
    // A drag only one pixel wide makes no selection, so the edit commands stay off.
    drag({ 10, 10 }, { 11, 30 });
    for (const char* name : { "mnuCut", "mnuCopy", "mnuDelete", "mnuCrop" })
        EXPECT_FALSE(enabled(name)) << name;
    drag({ 10, 10 }, { 40, 40 });
    EXPECT_TRUE(window->engine().selectionShown());
    EXPECT_EQ(
        window->statusPanel(1), QStringLiteral("Press and hold down CTRL before moving the selection to copy it"));
    for (const char* name : { "mnuCut", "mnuCopy", "mnuDelete", "mnuCrop" })
        EXPECT_TRUE(enabled(name)) << name;
    // Changing tool drops the selection and turns its commands off again.
    window->chooseTool(ToolPencil);
    EXPECT_FALSE(window->engine().selectionShown());
    for (const char* name : { "mnuCut", "mnuCopy", "mnuDelete", "mnuCrop" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(steps, 0); // nothing moved
}

TEST_F(PaintWindowTest, SelectionIsMovedWithThePointer)
{
    window->chooseTool(ToolPencil);
    // A pencil line along row 12 from x 12 to x 20.
    drag({ 12, 12 }, { 20, 12 });
    steps = 0;
    window->chooseTool(ToolSelect);
    drag({ 9, 9 }, { 30, 30 });
    // A press inside the selection and a drag of 50 to the right move the selection's top-left
    // corner from (10, 10) to (60, 10).
    drag({ 15, 15 }, { 65, 15 }); // pressed on the selection
    EXPECT_EQ(window->engine().selectionRect().topLeft(), QPoint(60, 10));
    // Double-clicking drops the selection. The line reappears 50 pixels to the right, and the move
    // is recorded as one step.
    window->picPaint_DblClick();
    EXPECT_EQ(ink(), QRect(QPoint(62, 12), QPoint(70, 12)));
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, TextIsPrintedByEnterAndHiddenByEsc)
{
    window->engine().setForeColor(QColor(0, 0, 200));
    window->chooseTool(ToolText);
    // A click with the text tool shows the entry box at that point.
    click({ 20, 20 });
    QLineEdit* box = window->textBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Press ENTER or double-click to finish inserting the text"));
    key(box, Qt::Key_A, QStringLiteral("A"));
    key(box, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(box->text(), QStringLiteral("Ab"));
    // Enter prints the text in the foreground colour, inside a box near the click, and hides the
    // entry box.
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(box->isVisible());
    const QRect printed = ink();
    EXPECT_FALSE(printed.isEmpty());
    EXPECT_TRUE(QRect(18, 18, 40, 30).contains(printed));
    EXPECT_EQ(window->engine().image().pixel(printed.left(), printed.bottom()), qRgb(0, 0, 200)); // the foot of the A
    EXPECT_EQ(steps, 1);

    // Esc closes the window; its release hides the box without printing.
    const QImage before = window->engine().image();
    click({ 100, 100 });
    ASSERT_TRUE(box->isVisible());
    key(box, Qt::Key_C, QStringLiteral("C"));
    ScriptedDialogs answers;
    answers.answer(7); // close without saving the text printed before
    key(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->engine().image(), before);
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, PressWhileTypingMovesTheTextBox)
{
    window->chooseTool(ToolText);
    click({ 20, 20 });
    key(window->textBox(), Qt::Key_X, QStringLiteral("X"));
    // A second press while typing moves the box to the new point (81, 91, with the border pixel)
    // and keeps its text, without printing anything.
    click({ 80, 90 });
    EXPECT_TRUE(window->textBox()->isVisible());
    EXPECT_EQ(window->textBox()->text(), QStringLiteral("X"));
    EXPECT_EQ(window->textBox()->pos(), QPoint(81, 91));
    EXPECT_EQ(ink(), QRect());
}

TEST_F(PaintWindowTest, ZoomGrowsByStepsUpToTheLimitAndShrinksWithoutOne)
{
    window->chooseTool(ToolPencil);
    drag({ 10, 10 }, { 30, 10 });
    const QImage original = window->engine().image();
    window->chooseTool(ToolZoom);
    float expected = 1.0f;
    // Each zoom click multiplies ZoomFactor by 1.25 while (width + 2)·15·zoom·1.25 stays within
    // 50,000 twips; the test's doubled bound of 100000 checks the same thing. Past that limit,
    // both the factor and the picture size stay the same.
    for (int i = 0; i < 12; ++i) {
        const QSize before = window->engine().image().size();
        click({ before.width() * 3 / 4, before.height() * 3 / 4 });
        const double next = (original.width() + 2) * 15.0 * expected * 1.25 * 2;
        if (next <= 100000)
            expected *= 1.25f;
        EXPECT_FLOAT_EQ(window->ZoomFactor, expected) << "click " << i;
        if (next > 100000) {
            EXPECT_EQ(window->engine().image().size(), before);
        }
    }
    // Nine steps fit under the limit, and the width grows by 1.25^9, rounded.
    EXPECT_FLOAT_EQ(window->ZoomFactor, std::pow(1.25f, 9));
    EXPECT_EQ(window->engine().image().width(), int(std::nearbyint(original.width() * std::pow(1.25, 9))));
    EXPECT_LE((window->engine().image().width() + 2) * 15, 50000);
    // The zoomed picture overflows the view, so the horizontal bar shows. Clicking at three
    // quarters across has moved it off zero.
    EXPECT_TRUE(window->horizontalBar()->isVisibleTo(window.get()));
    EXPECT_GT(window->horizontalBar()->value(), 0);

    // Zooming out with Ctrl divides by 1.25 each time, with no lower limit, while the width stays
    // at least one pixel.
    for (int i = 0; i < 30; ++i) {
        const float before = window->ZoomFactor;
        click({ 5, 5 }, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(window->ZoomFactor, before / 1.25f);
        EXPECT_GE(window->engine().image().width(), 1);
    }
    // Thirty steps down from 1.25^9 leave 1.25^-21, about 0.0092.
    EXPECT_LT(window->ZoomFactor, 0.01f);

    window->chooseTool(ToolPencil); // back to the unzoomed picture
    EXPECT_EQ(window->ZoomFactor, 1.0f);
    // The unzoomed picture comes back exactly as it was, not resampled from the zoomed one.
    EXPECT_EQ(window->engine().image(), original);
}

TEST_F(PaintWindowTest, HandMovesTheScrollBars)
{
    window.reset();
    modMainModule::PictureFileName = savePicture(1200, 1000);
    // Reopening with PictureFileName set loads the 1200 x 1000 picture, which needs both scroll
    // bars.
    open();
    QScrollBar* h = window->horizontalBar();
    QScrollBar* v = window->verticalBar();
    ASSERT_TRUE(h->isVisibleTo(window.get()));
    ASSERT_TRUE(v->isVisibleTo(window.get()));
    EXPECT_EQ(h->value(), 0);
    window->chooseTool(ToolHand);
    mouse(QEvent::MouseButtonPress, { 300, 300 });
    EXPECT_TRUE(window->IsDragging);
    // Dragging the pointer by (-100, -50) moves the bars by +100 and +50.
    mouse(QEvent::MouseMove, { 200, 250 });
    mouse(QEvent::MouseButtonRelease, { 200, 250 });
    EXPECT_FALSE(window->IsDragging);
    EXPECT_EQ(h->value(), 100);
    EXPECT_EQ(v->value(), 50);
    // The canvas follows the bars.
    EXPECT_EQ(window->canvasWidget()->x(), -(10 * 100) / 15);
    EXPECT_EQ(window->canvasWidget()->y(), -(10 * 50) / 15);
}

TEST_F(PaintWindowTest, LowWindowGrowsTo2800Twips)
{
    window->setInnerSizeTwips(7440, 1000);
    // An inner height of 1000 twips still gives a window 2800 tall. A taller inner height of 7395
    // gets 720 added.
    EXPECT_EQ(window->windowHeightTwips(), 2800);
    window->setInnerSizeTwips(7440, 7395);
    EXPECT_EQ(window->windowHeightTwips(), 7395 + 720);
}

TEST_F(PaintWindowTest, ResizeHandleSizesTheCanvas)
{
    auto* handle = window->findChild<QWidget*>(QStringLiteral("picPaintResize_2"));
    ASSERT_NE(handle, nullptr);
    const QSize before = window->engine().image().size();
    // On this handle, a move of (20, -10) from the press changes the width by +20 and the height
    // by -10, as one step.
    mouse(QEvent::MouseButtonPress, { 1, 1 }, Qt::LeftButton, Qt::NoModifier, handle);
    mouse(QEvent::MouseMove, { 21, -9 }, Qt::LeftButton, Qt::NoModifier, handle);
    mouse(QEvent::MouseButtonRelease, { 21, -9 }, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(window->engine().image().size(), before + QSize(20, -10));
    EXPECT_EQ(steps, 1);
    // A drag that would leave no width is ignored.
    auto* right = window->findChild<QWidget*>(QStringLiteral("picPaintResize_0"));
    mouse(QEvent::MouseButtonPress, { 1, 1 }, Qt::LeftButton, Qt::NoModifier, right);
    // A width that would drop below one pixel leaves the size unchanged and records no step.
    mouse(QEvent::MouseMove, { -5000, 1 }, Qt::LeftButton, Qt::NoModifier, right);
    mouse(QEvent::MouseButtonRelease, { -5000, 1 }, Qt::LeftButton, Qt::NoModifier, right);
    EXPECT_EQ(window->engine().image().width(), before.width() + 20);
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, PenSizeAndFillOptionFollowTheirHitAreas)
{
    struct Dot
    {
        QPoint at; // twips in the frame
        int index;
    };
    // Points are given in twips within the option frame, and each maps to a dot size index.
    for (const Dot d : { Dot { { 100, 200 }, 0 }, Dot { { 400, 200 }, 1 }, Dot { { 100, 1000 }, 6 },
             Dot { { 570, 1149 }, 7 }, Dot { { 600, 200 }, 7 }, Dot { { 100, 100 }, 7 }, Dot { { 330, 420 }, 3 } }) {
        window->fraOptDot_MouseDown(LeftButton, d.at.x(), d.at.y());
        EXPECT_EQ(window->engine().DotSizeIndex, d.index) << d.at.x() << "," << d.at.y();
    }
    struct Fill
    {
        int y;
        int option;
    };
    // Only y varies here, with x fixed at 100.
    for (const Fill f : { Fill { 200, 0 }, Fill { 500, 1 }, Fill { 800, 2 }, Fill { 440, 2 }, Fill { 125, 0 } }) {
        window->fraOptFill_MouseDown(LeftButton, 100, f.y);
        EXPECT_EQ(window->engine().FillOption, f.option) << f.y;
    }
}

TEST_F(PaintWindowTest, PaletteAndColourDialogsSetTheColours)
{
    ScriptedDialogs dialogs;
    auto* red = window->findChild<QLabel*>(QStringLiteral("lblColor_5"));
    // A left press on a palette label sets the foreground colour; a right press sets the fill
    // colour.
    mouse(QEvent::MouseButtonPress, { 2, 2 }, Qt::LeftButton, Qt::NoModifier, red);
    EXPECT_EQ(window->engine().foreColor(), QColor(255, 0, 0));
    auto* teal = window->findChild<QLabel*>(QStringLiteral("lblColor_10"));
    mouse(QEvent::MouseButtonPress, { 2, 2 }, Qt::RightButton, Qt::NoModifier, teal);
    EXPECT_EQ(window->engine().fillColor(), QColor(0, 128, 128));

    dialogs.chooseColor(QColor(1, 2, 3));
    window->mnuForeColor_Click();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Color);
    // The colour dialog opens showing the current foreground colour, red.
    EXPECT_EQ(dialogs.last().color, QColor(255, 0, 0));
    EXPECT_EQ(window->engine().foreColor(), QColor(1, 2, 3));
    window->mnuFillColor_Click(); // cancelled: the colour stays
    EXPECT_EQ(window->engine().fillColor(), QColor(0, 128, 128));

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(24);
    // The font dialog also returns a colour, which becomes the foreground. The text box takes the
    // new font too.
    dialogs.chooseFont(big, QColor(0, 90, 0));
    window->mnuFont_Click();
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Font);
    EXPECT_EQ(window->engine().font().pointSize(), 24);
    EXPECT_EQ(window->textBox()->font().pointSize(), 24);
    EXPECT_EQ(window->engine().foreColor(), QColor(0, 90, 0));
    window->mnuFont_Click(); // cancelled: the preset comes back
    EXPECT_EQ(window->engine().font().pointSize(), 24);
    EXPECT_EQ(window->engine().foreColor(), QColor(0, 90, 0));
}

TEST_F(PaintWindowTest, FilterBrushChoiceAndStylesAreTicked)
{
    // Choosing a filter mode checks only its own menu item.
    window->mnuFilterTools_Click(8);
    EXPECT_EQ(window->engine().ToolFilterMode, 8);
    EXPECT_TRUE(window->menuAction(QStringLiteral("mnuFilterTools_8"))->isChecked());
    EXPECT_FALSE(window->menuAction(QStringLiteral("mnuFilterTools_2"))->isChecked());
    // Choosing border style 3 unchecks the default item 0.
    window->mnuBorderStyle_Click(3);
    EXPECT_EQ(window->engine().BorderStyleIndex, 3);
    EXPECT_FALSE(window->menuAction(QStringLiteral("mnuBorderStyle_0"))->isChecked());
    window->mnuFillStyle_Click(6);
    EXPECT_EQ(window->engine().FillStyleIndex, 6);
}

TEST_F(PaintWindowTest, PointerFilesAreReadWithTheirHotSpots)
{
    for (const char* name : { "pick", "eraser", "fill", "pencil", "text", "airbrush", "filter", "zoom", "brush",
             "handflat", "handgrab", "cross" }) {
        // Each pointer file must load as a 32 x 32 pixmap whose hot spot lies inside it.
        const QString path = platform::programPath(QStringLiteral("images/Cursors/%1.cur").arg(QLatin1String(name)));
        QImageReader reader(path);
        EXPECT_TRUE(reader.canRead()) << name;
        const auto cursor = loadCursorFile(path);
        ASSERT_TRUE(cursor.has_value()) << name;
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32)) << name;
        EXPECT_GE(cursor->hotSpot().x(), 0);
        EXPECT_LT(cursor->hotSpot().x(), 32);
    }
    EXPECT_EQ(loadCursorFile(platform::programPath(QStringLiteral("images/Cursors/none.cur"))), std::nullopt);
    // A tool whose pointer file is missing keeps the pointer it had.
    QFile::remove(platform::programPath(QStringLiteral("images/Cursors/fill.cur")));
    window->chooseTool(ToolPencil);
    const QPixmap pencil = window->canvasWidget()->cursor().pixmap();
    window->chooseTool(ToolFill);
    // QPixmap has no equality operator, so the two pointers are compared as images.
    EXPECT_EQ(window->canvasWidget()->cursor().pixmap().toImage(), pencil.toImage());
}

TEST_F(PaintWindowTest, PanWithoutItsPointerFileReportsTheToolError)
{
    ScriptedDialogs dialogs;
    // Without the grab pointer file, a press with the hand tool starts no drag and shows the tool
    // error.
    QFile::remove(platform::programPath(QStringLiteral("images/Cursors/handgrab.cur")));
    window->chooseTool(ToolHand);
    mouse(QEvent::MouseButtonPress, { 10, 10 });
    EXPECT_FALSE(window->IsDragging);
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Cannot drawing using the selected tool.")));
}

TEST_F(PaintWindowTest, GrabsAWindowWithADrawing)
{
    // Builds a drawing with several tools and leaves a live selection, so the screenshot shows
    // most of the window's parts at once.
    window->engine().setForeColor(QColor(200, 0, 0));
    window->chooseTool(ToolRectangle);
    drag({ 20, 20 }, { 140, 90 });
    window->engine().FillOption = 1;
    window->engine().setFillColor(QColor(255, 255, 0));
    window->chooseTool(ToolEllipse);
    drag({ 160, 30 }, { 280, 120 });
    window->engine().setForeColor(QColor(0, 0, 160));
    window->fraOptDot_MouseDown(LeftButton, 400, 700); // pen 6
    window->chooseTool(ToolArrow);
    drag({ 40, 200 }, { 240, 160 });
    window->chooseTool(ToolAirbrush);
    drag({ 320, 250 }, { 360, 280 });
    window->chooseTool(ToolText);
    click({ 40, 260 });
    for (QChar c : QStringLiteral("Quizloom"))
        key(window->textBox(), c.unicode(), QString(c));
    key(window->textBox(), Qt::Key_Return, QStringLiteral("\r"));
    window->chooseTool(ToolSelect);
    drag({ 300, 40 }, { 380, 110 });
    // Pending paint events run before the window is grabbed.
    QApplication::processEvents();

    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window->size());
    const QString path = QDir::temp().filePath(QStringLiteral("quizloom-paint-window.png"));
    EXPECT_TRUE(shot.save(path));
    // A file over 1000 bytes shows a real picture was written, not an empty one.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace

// --- files, clipboard, undo, filters and effects --------------------------------------------------

namespace {

// Looks up the menu action by its object name and fires it the way the menu does. A failed ASSERT
// ends only this helper, not the calling test.
void trigger(frmPaint& w, const char* name)
{
    QAction* a = w.menuAction(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
}

// Returns the first n bytes of a file, or an empty array when the file can't be opened; used to
// check file signatures.
QByteArray head(const QString& path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

// QRect's right and bottom are inclusive, so QRect(5, 5, 20, 10) fills x 5 to 24 and y 5 to 14.
void fillBlock(PaintEngine& engine, const QRect& r, const QColor& c)
{
    engine.editImage([&](QImage& image) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, c.rgb());
    });
}

} // namespace

TEST_F(PaintWindowTest, UndoGoesBackTenOfElevenStepsThenStops)
{
    QList<QImage> states;
    for (int i = 0; i < 11; ++i) {
        // Each pencil click records one step, so eleven clicks make eleven states.
        click({ 10 + 5 * i, 10 });
        states.append(window->engine().image());
    }
    ASSERT_EQ(steps, 11);
    EXPECT_TRUE(window->IsModified);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(enabled("mnuUndo")) << "undo " << i;
        trigger(*window, "mnuUndo");
    }
    // Ten undos stop at the state after the first click, not at the blank canvas, because the ring
    // holds ten steps back.
    EXPECT_EQ(window->engine().image(), states[0]);
    EXPECT_FALSE(enabled("mnuUndo"));
    EXPECT_TRUE(enabled("mnuRedo"));
    trigger(*window, "mnuRedo");
    EXPECT_EQ(window->engine().image(), states[1]);
}

TEST_F(PaintWindowTest, NewEmptiesTheRingAndAStrokeAfterUndoEndsRedo)
{
    click({ 20, 20 });
    click({ 30, 30 });
    trigger(*window, "mnuUndo");
    EXPECT_TRUE(enabled("mnuRedo"));
    // A new stroke after an undo ends the redo chain.
    click({ 40, 40 });
    EXPECT_FALSE(enabled("mnuRedo"));
    EXPECT_TRUE(enabled("mnuUndo"));

    ScriptedDialogs dialogs;
    dialogs.answer(7); // go on without saving
    trigger(*window, "mnuNew");
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(dialogs.last().style, 3 + 48);
    // New empties the ring and clears the picture and the modified flag.
    EXPECT_FALSE(enabled("mnuUndo"));
    EXPECT_FALSE(enabled("mnuRedo"));
    EXPECT_EQ(ink(), QRect());
    EXPECT_FALSE(window->IsModified);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled - Pixora Paint"));

    // Cancel keeps the picture.
    click({ 50, 50 });
    dialogs.answer(2);
    trigger(*window, "mnuNew");
    EXPECT_NE(ink(), QRect());
}

TEST_F(PaintWindowTest, UndoRestoresTheCanvasSizeOfItsSlot)
{
    const QSize original = window->engine().image().size();
    window->chooseTool(ToolSelect);
    // The crop produces 49 x 29 for this drag, and the crop command turns off with the selection.
    drag({ 10, 10 }, { 60, 40 });
    ASSERT_TRUE(enabled("mnuCrop"));
    trigger(*window, "mnuCrop");
    EXPECT_EQ(window->engine().image().size(), QSize(49, 29));
    EXPECT_FALSE(enabled("mnuCrop"));
    trigger(*window, "mnuUndo");
    // Undo restores the canvas size stored in its slot, not just the pixels.
    EXPECT_EQ(window->engine().image().size(), original);
    // The fresh canvas is 6400 x 6000 twips outside, to the pixel.
    EXPECT_EQ(paint::UndoRing::tagSize(window->undoRing().slot(0).tag), QSize((original.width() + 2) * 15, 6000));
}

TEST_F(PaintWindowTest, SaveAsWritesTheFormatItsNameAsksFor)
{
    const struct
    {
        const char* name;
        QByteArray magic;
    } cases[] = { { "x.gif", "GIF8" }, { "x.JPG", "\xFF\xD8\xFF" }, { "x.jpeg", "\xFF\xD8\xFF" }, { "x.bmp", "BM" } };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own folder, so files from earlier cases can't interfere.
        const QString dir = folder->file(QStringLiteral("db/images/case%1").arg(n++));
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.name);
        // A picture of the same base name lies beside it, as pasted pictures do.
        const QString bystander = dir + QStringLiteral("/x.bmp");
        if (QFileInfo(path).fileName() != QStringLiteral("x.bmp")) {
            QFile f(bystander);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another picture");
        }
        // With "pic_001" set before opening, the Save As dialog starts from db/images/pic_001.
        modMainModule::PictureFileName = QStringLiteral("pic_001");
        open();
        fillBlock(window->engine(), QRect(5, 5, 20, 10), QColor(200, 0, 0));
        // The click marks the picture modified, so there are changes to save.
        click({ 50, 50 });
        ScriptedDialogs dialogs;
        dialogs.choosePath(path);
        trigger(*window, "mnuSaveAs");
        ASSERT_GE(dialogs.count(), 1);
        EXPECT_EQ(dialogs.asked()[0].kind, dialogs::Kind::SaveFile);
        EXPECT_EQ(dialogs.asked()[0].caption, QStringLiteral("Save As"));
        EXPECT_TRUE(dialogs.asked()[0].initial.endsWith(QStringLiteral("db/images/pic_001")));
        EXPECT_EQ(dialogs.count(), 1) << c.name << ": " << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // A successful Save As closes the window and hands the path back through PictureFileName.
        EXPECT_FALSE(window->isVisible()) << c.name;
        EXPECT_EQ(modMainModule::PictureFileName, path);
        EXPECT_TRUE(head(path, c.magic.size()) == c.magic) << c.name;
        const QImage back(path);
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.size(), window->engine().image().size());
        EXPECT_LT(std::abs(qRed(back.pixel(10, 10)) - 200), 24) << c.name; // JPEG moves colours a little
        if (QFileInfo(path).fileName() != QStringLiteral("x.bmp")) {
            // The other picture with the same base name is left untouched.
            EXPECT_EQ(head(bystander, 100), QByteArray("another picture")) << c.name;
        }
    }
}

TEST_F(PaintWindowTest, SaveAsRefusesOtherTypesAndFailedWritesKeepTheWindow)
{
    click({ 50, 50 });
    const QString dir = folder->file(QStringLiteral("db/images"));
    {
        ScriptedDialogs dialogs;
        // A .tif name is refused with a message naming GIF. Nothing is written and the window
        // stays open.
        dialogs.choosePath(dir + QStringLiteral("/x.tif"));
        trigger(*window, "mnuSaveAs");
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
        EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/x.tif")));
        EXPECT_TRUE(dialogs.saw(QStringLiteral("GIF")));
        EXPECT_TRUE(window->DocumentFileName.isEmpty());
    }
    const QString locked = folder->file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Root writes into any folder: a folder in the file's place makes the write fail all the same.
    if (geteuid() == 0)
        QDir().mkpath(locked + QStringLiteral("/x.gif"));
    // The folder loses write permission, so the save fails.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    {
        ScriptedDialogs dialogs;
        dialogs.choosePath(locked + QStringLiteral("/x.gif"));
        trigger(*window, "mnuSaveAs");
        EXPECT_TRUE(dialogs.saw(
            QStringLiteral("Cannot write to the disk.\r\n\r\nMake sure the disk is not full or write-protected.")));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
        EXPECT_TRUE(window->IsModified);
    }
    // Write permission is restored so the test folder can be removed afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(PaintWindowTest, ClosingWithChangesAsksAndACancelledSaveAsKeepsTheWindow)
{
    click({ 50, 50 });
    ScriptedDialogs dialogs;
    dialogs.answer(6); // save
    dialogs.choosePath(QString()); // then cancel Save As
    window->close();
    // A cancelled Save As keeps the window open after two dialogs.
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(dialogs.asked()[1].kind, dialogs::Kind::SaveFile);
    EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());

    dialogs.answer(2); // cancel
    window->close();
    EXPECT_TRUE(window->isVisible());
    dialogs.answer(7); // close without saving
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
}

TEST_F(PaintWindowTest, OpenLoadsAPictureAndSaveKeepsItsNameWithoutHandingItBack)
{
    const QString notPicture = folder->file(QStringLiteral("db/images/notes.bmp"));
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A .bmp file with text content can't be loaded and gives the open error.
        f.write("no picture here");
    }
    ScriptedDialogs dialogs;
    dialogs.choosePath(notPicture);
    trigger(*window, "mnuOpen");
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Cannot open the file.")));

    const QString path = savePicture(120, 80);
    dialogs.choosePath(path);
    // A successful open sets the document name and title, empties the undo ring and clears the
    // modified flag.
    trigger(*window, "mnuOpen");
    EXPECT_EQ(window->engine().image().size(), QSize(120, 80));
    EXPECT_EQ(window->DocumentFileName, path);
    EXPECT_EQ(window->windowTitle(), path + QStringLiteral(" - Pixora Paint"));
    EXPECT_FALSE(enabled("mnuUndo"));
    EXPECT_FALSE(window->IsModified);

    click({ 10, 10 });
    // Save writes back to the same path in BMP format. Unlike Save As, it keeps the window open
    // and leaves PictureFileName empty.
    trigger(*window, "mnuSave");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->IsModified);
    EXPECT_TRUE(modMainModule::PictureFileName.isEmpty());
    EXPECT_EQ(head(path, 2), QByteArray("BM"));
    EXPECT_EQ(QImage(path).pixel(10, 10) | 0xFF000000u, qRgb(0, 0, 0));
}

TEST_F(PaintWindowTest, FilterAndEffectMenusChangeTheCanvasAndRecordSteps)
{
    trigger(*window, "mnuFilters_8"); // grayscale of white
    EXPECT_EQ(window->engine().image().pixel(100, 100) | 0xFF000000u, qRgb(245, 245, 245));
    EXPECT_EQ(steps, 1);
    // Inverting the 245 grey gives 10.
    trigger(*window, "mnuInvertColors");
    EXPECT_EQ(window->engine().image().pixel(100, 100) | 0xFF000000u, qRgb(10, 10, 10));
    EXPECT_EQ(steps, 2);

    const QSize before = window->engine().image().size();
    // A quarter turn swaps the sides and adds one step; the half turn then adds two.
    trigger(*window, "mnuRotate_90");
    EXPECT_EQ(window->engine().image().size(), before.transposed());
    EXPECT_EQ(steps, 3);
    trigger(*window, "mnuRotate_180");
    EXPECT_EQ(steps, 5);

    // Resizing by the width only.
    trigger(*window, "mnuSizeWidth");
    EXPECT_FALSE(window->menuAction(QStringLiteral("mnuSizeBoth"))->isChecked());
    const QSize turned = window->engine().image().size();
    trigger(*window, "mnuSize_4"); // 150%
    EXPECT_EQ(window->engine().image().size(), QSize(paint::roundEven(turned.width() * 1.5), turned.height()));
}

TEST_F(PaintWindowTest, ResizeStopsAtFiftyThousandTwips)
{
    QImage wide(2000, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    window->engine().setImage(wide);
    steps = 0;
    // 2000 pixels are 30,000 twips, and 1.75 times that is 52,500, over the limit. The size stays,
    // but a step is still recorded.
    window->RunEffect(mdlEffect::EffectResize, 1.75f, 0); // 52,500 twips
    EXPECT_EQ(window->engine().image().size(), QSize(2000, 100));
    EXPECT_EQ(steps, 1); // recorded all the same
    window->RunEffect(mdlEffect::EffectResize, 50000.0f / 30000.0f, 0); // exactly 50,000
    // 3333 and 167 are 2000 and 100 times 5/3, rounded.
    EXPECT_EQ(window->engine().image().size(), QSize(3333, 167));
}

TEST_F(PaintWindowTest, AFilterMadeWhileZoomedOutlivesTheZoom)
{
    const QSize original = window->engine().image().size();
    window->chooseTool(ToolZoom);
    click({ 100, 100 });
    ASSERT_GT(window->ZoomFactor, 1.0f);
    // The filter is applied while zoomed in. Leaving the zoom restores the original size and keeps
    // the filtered colour.
    trigger(*window, "mnuFilters_8");
    window->chooseTool(ToolPencil);
    EXPECT_EQ(window->ZoomFactor, 1.0f);
    EXPECT_EQ(window->engine().image().size(), original);
    EXPECT_EQ(window->engine().image().pixel(10, 10) | 0xFF000000u, qRgb(245, 245, 245));
}

TEST_F(PaintWindowTest, CutAndPastePutThePixelsBackAsAFloatingSelection)
{
    fillBlock(window->engine(), QRect(20, 20, 10, 10), QColor(255, 0, 0));
    window->chooseTool(ToolSelect);
    // The selection covers the red block at (20, 20) to (29, 29).
    drag({ 15, 15 }, { 40, 40 });
    ASSERT_TRUE(window->engine().selectionShown());
    // Cut whites out the area, drops the selection, turns Copy off and puts the pixels on the
    // clipboard.
    trigger(*window, "mnuCut");
    EXPECT_FALSE(window->engine().selectionShown());
    EXPECT_EQ(ink(), QRect());
    EXPECT_FALSE(enabled("mnuCopy"));
    ASSERT_FALSE(QGuiApplication::clipboard()->image().isNull());

    window->chooseTool(ToolPencil);
    // Paste switches to the selection tool and floats the pixels at (0, 0), outside their old
    // place.
    trigger(*window, "mnuPaste");
    EXPECT_EQ(window->engine().CurrentTool, ToolSelect);
    ASSERT_TRUE(window->engine().selectionShown());
    EXPECT_FALSE(window->engine().SelectionInPlace);
    EXPECT_EQ(window->engine().selectionRect().topLeft(), QPoint(0, 0));
    EXPECT_EQ(window->engine().selectionImage().pixel(10, 10) | 0xFF000000u, qRgb(255, 0, 0)); // was (25, 25)
    EXPECT_TRUE(enabled("mnuCrop"));
    // The paste enters the canvas when dropped.
    steps = 0;
    // Double-clicking drops the pasted pixels into the canvas as one step.
    window->picPaint_DblClick();
    EXPECT_EQ(window->engine().image().pixel(10, 10) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(steps, 1);
}

TEST_F(PaintWindowTest, FilterBrushDabsChangeASmallSquareByTwo)
{
    window->chooseTool(ToolFilterBrush);
    // In filter brush mode 4, a dab darkens a small square by 2: (50, 50) becomes 253, while (52,
    // 52) lies outside the dab and stays white.
    window->mnuFilterTools_Click(4); // dirty
    click({ 50, 50 });
    EXPECT_EQ(window->engine().image().pixel(50, 50) | 0xFF000000u, qRgb(253, 253, 253));
    EXPECT_EQ(window->engine().image().pixel(52, 52) | 0xFF000000u, qRgb(255, 255, 255));
    // Dabs of modes 5 and 13 at the corner must not change the canvas size.
    for (int mode : { 5, 13 }) {
        window->mnuFilterTools_Click(mode);
        click({ 0, 0 });
    }
    EXPECT_EQ(window->engine().image().size(), QSize(424, 398));
}

TEST_F(PaintWindowTest, PrintWritesOnePageHoldingTheDrawing)
{
    fillBlock(window->engine(), QRect(0, 0, 200, 100), QColor(255, 0, 0));
    const QString pdf = folder->file(QStringLiteral("printed.pdf"));
    // Printing is redirected into this PDF. pdfinfo then checks the page count and pdftoppm
    // renders the page to count red pixels.
    platform::setTestPrintOutput(pdf);
    trigger(*window, "mnuPrint");
    platform::setTestPrintOutput(QString());
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    const QString png = folder->file(QStringLiteral("printed"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            png });
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    // 200 x 100 pixels at 96 per inch, rendered at 48 per inch: about 100 x 50.
    EXPECT_GT(red, 4000);
    EXPECT_LT(red, 6000);

    // A cancelled print dialog prints nothing and says nothing.
    ScriptedDialogs dialogs;
    QFile::remove(pdf);
    trigger(*window, "mnuPrint");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(PaintWindowTest, AboutOpensTheShellsWindowModallyOverThePaintWindow)
{
    // A stub about dialog is registered so the menu item has a form to open.
    Forms::registerFactory(QStringLiteral("frmAbout"), [] {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmAbout"));
        return d;
    });
    QString seen;
    QWidget* owner = nullptr;
    // The driver records the dialog's name and parent, then rejects it.
    core::setModalDriver([&](QDialog& d) {
        seen = d.objectName();
        owner = d.parentWidget();
        d.reject();
    });
    trigger(*window, "mnuAbout");
    core::clearModalDriver();
    EXPECT_EQ(seen, QStringLiteral("frmAbout"));
    // The about dialog's parent is the paint window.
    EXPECT_EQ(owner, window.get());
}
