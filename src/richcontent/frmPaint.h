#pragma once

// The paint window: a small raster paint program the editor opens modally to draw or change a
// picture. The canvas and its tools are PaintEngine's; this window lays them out, shows the
// canvas with what lies over it, and passes the pointer, the keys and the choices on.

#include "richcontent/PaintEngine.h"
#include "richcontent/UndoRing.h"
#include "richcontent/mdlEffect.h"

#include <QDialog>
#include <QImage>
#include <array>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollBar;
class QStatusBar;
class QToolButton;

namespace paint {
class CanvasWidget;
class OptionFrame;
class ResizeHandle;
} // namespace paint

class frmPaint : public QDialog, private paint::PaintHost
{
    Q_OBJECT
public:
    explicit frmPaint(QWidget* parent = nullptr);
    ~frmPaint() override;

    // Runs the window modally through the modal seam; PictureFileName carries the picture in
    // and, after a Save As, the saved file out.
    static void ShowPaint(QWidget* owner = nullptr);

    paint::PaintEngine& engine() { return m_engine; }

    // --- public members the other paint modules call ---
    bool CloseForm() { return true; }
    // Records an undo step of the canvas.
    void SetImageBuffer() override;
    // Runs a filter on the selection or the canvas, or a filter-brush dab at (x, y).
    void RunFilter(int mode, int x, int y) override;
    void DrawSelectionRect() { m_engine.DrawSelectionRect(); }
    void DropSelection() { m_engine.DropSelection(); }
    void AdjustPaintResizeBox();
    void Form_Resize();
    void UpdateStatusBar(int info, double x, double y, int percent, bool clear);
    void ZoomCanvas(int x, int y, bool reset);
    // Empties the undo ring and keeps the canvas as its only state.
    void ResetImageBuffers();
    // Caption: the file's path, or "untitled", and the tool's name.
    void UpdateCaption();
    // Runs an image effect on the selection or the canvas.
    void RunEffect(int code, float factor, float angle);

    // --- menu commands ---
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuAbout_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuCrop_Click();
    void mnuClear_Click();

    // --- the window's handlers, as the pointer and the keys reach them (canvas pixels) ---
    void picPaint_MouseDown(int button, int shift, int x, int y);
    void picPaint_MouseMove(int button, int shift, int x, int y);
    void picPaint_MouseUp(int button, int shift, int x, int y);
    void picPaint_DblClick();
    void picPaint_KeyUp(int key);
    void optTools_MouseDown(int index);
    void optTools_Click(int index);
    void chooseTool(int index); // a press and a click on the tool's button
    void lblColor_MouseDown(int index, int button);
    void fraOptDot_MouseDown(int button, int x, int y); // twips in the frame
    void fraOptFill_MouseDown(int button, int x, int y); // twips in the frame
    void imgBrush_MouseDown(int index);
    void mnuBorderStyle_Click(int index);
    void mnuFillStyle_Click(int index);
    void mnuFilterTools_Click(int index);
    void mnuFont_Click();
    void mnuForeColor_Click();
    void mnuFillColor_Click();
    void picPaintResize_MouseDown(int index, int x, int y); // pixels in the handle
    void picPaintResize_MouseMove(int index, int x, int y);
    void picPaintResize_MouseUp(int index);
    void txtText_KeyDown(int key);
    void txtText_KeyUp(int key);
    void txtText_LostFocus();
    void txtText_DblClick();

    // --- what tests and the layout read ---
    float ZoomFactor = 1.0f;
    bool IsDragging = false;
    bool CanvasResized = false;
    QString InitialPictureFile;
    QString SavedTitle;
    bool IsModified = false;
    QString DocumentFileName; // "" while untitled
    const paint::UndoRing& undoRing() const { return m_ring; }
    QString statusPanel(int panel) const; // 1 to 3
    QLineEdit* textBox() const { return txtText; }
    QScrollBar* horizontalBar() const { return hscPaint; }
    QScrollBar* verticalBar() const { return vscPaint; }
    QWidget* canvasWidget() const;
    QAction* menuAction(const QString& name) const;
    int windowWidthTwips() const;
    int windowHeightTwips() const;
    // Sets the inner area (twips) as the window's owner would, then lays it out.
    void setInnerSizeTwips(int width, int height);
    QString toolHint() const;

Q_SIGNALS:
    // An undo step was recorded.
    void imageBufferSet();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // PaintHost
    void canvasChanged() override;
    void coloursChanged() override;
    void selectionShown(bool shown) override;
    void textPress(int x, int y) override;
    void zoomRelease(int x, int y, int shift) override;
    void panPress(int x, int y) override;
    void panMove(int x, int y) override;
    void panRelease() override;

    void buildMenus(QMenuBar* bar);
    void buildTools();
    void buildPalette();
    void loadPicture();
    void Form_Activate();
    void SetToolCursor();
    void showToolFrames();
    void paintDots();
    void setFillHighlight();
    void sizeTextBox(const QString& extra);
    void commitText();
    void placeCanvas();
    void setSelectionActions(bool enabled);
    void report(const std::exception& e, int code = 0);
    void buildFileMenus(QMenu* file, QMenu* effect, QMenu* filter, QMenu* help);
    bool Save();
    void SaveAs();
    int askToSave();
    bool saveChangesFirst();
    void NewPicture();
    QSize canvasOuterTwips() const;
    void restoreSlot(const paint::UndoRing::Slot& slot);
    void setUndoRedo(bool undo, bool redo);
    template <class F> void guarded(F&& f, int code = 0);

    paint::PaintEngine m_engine;
    QImage picZoom;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_body = nullptr;
    QFrame* fraTools = nullptr;
    std::array<QToolButton*, paint::ToolCount> optTools {};
    QButtonGroup* m_toolGroup = nullptr;
    paint::OptionFrame* fraOptDot = nullptr;
    paint::OptionFrame* fraOptFill = nullptr;
    QFrame* fraBrush = nullptr;
    std::array<QLabel*, 10> imgBrush {};
    QLabel* lblBrush = nullptr;
    QLabel* lblDot = nullptr;
    QLabel* lblFill = nullptr;
    QFrame* fraColor = nullptr;
    std::array<QLabel*, 26> lblColor {};
    QLabel* lblForeColor = nullptr;
    QLabel* lblFillColor = nullptr;
    QWidget* m_view = nullptr; // clips the canvas between the tools, the bars and the palette
    paint::CanvasWidget* picPaint = nullptr;
    std::array<paint::ResizeHandle*, 3> picPaintResize {};
    std::array<QLabel*, 4> imgBezier {};
    QLineEdit* txtText = nullptr;
    QLabel* lblTextSize = nullptr;
    QScrollBar* hscPaint = nullptr;
    QScrollBar* vscPaint = nullptr;
    QFrame* fraScroll = nullptr;
    QStatusBar* sta = nullptr;
    std::array<QLabel*, 3> m_panels {};
    QMenu* mnuTFilter = nullptr;
    std::array<QAction*, 14> mnuFilterTools {};
    std::array<QAction*, 5> mnuBorderStyle {};
    std::array<QAction*, 8> mnuFillStyle {};
    QList<QAction*> m_actions;

    int m_innerWidth = 7440; // twips
    int m_innerHeight = 7395;
    int m_canvasLeft = 855; // twips, in the window
    int m_canvasTop = 0;
    QPoint m_panStart; // twips, in the window
    QPoint m_dragOrigin;
    int m_pressTarget = 0; // 0 canvas, 1 selection, 2 curve handle
    bool m_textShown = false;

    paint::UndoRing m_ring;
    mdlEffect::EffectSettings m_effects;
    std::array<QAction*, 3> mnuSizeMode {}; // both, width, height
    std::array<QAction*, 2> mnuRotateDirection {}; // clockwise, anti-clockwise
    QRgb ReplaceFromColor = 0;
    QRgb ReplaceToColor = 0;
    bool m_closedBySave = false; // Save As closed the window
};
