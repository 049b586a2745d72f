/*
 * A modal picture editor. It builds menus, tool buttons, option frames, a colour palette, a
 * scrollable canvas with resize handles, and a three-panel status bar. Drawing, selections and
 * figures live in the PaintEngine member m_engine: canvas mouse events and menu commands call into
 * it, and canvasChanged, coloursChanged and selectionShown bring the widgets back in line with it.
 * Each finished change pushes a snapshot into the undo ring m_ring through SetImageBuffer. While
 * zoomed, picZoom holds the unzoomed picture, and most editing commands first call ZoomCanvas(0,
 * 0, true) to return to zoom 1. Layout sizes are kept in twips and turned into pixels with tw.
 * Handlers run inside guarded, so exceptions become error reports instead of leaving the window.
 */
#include "richcontent/frmPaint.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/modFileUtils.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "richcontent/CursorFile.h"
#include "richcontent/FloodFill.h"
#include "richcontent/PictureFile.h"
#include "richcontent/PictureNames.h"
#include "richcontent/mdlFilter.h"
#include "richcontent/mdlGeneral.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

using platform::tw;

namespace {

constexpr int kNonClientWidth = 90; // twips: the window's frame beside the inner area
constexpr int kNonClientHeight = 720; // twips: caption, menu bar and frame
// Width of the tool column in twips. It is also the left edge of the canvas view, which is why
// placeCanvas and the horizontal bar subtract or start at it.
constexpr int kToolsWidth = 855;
// Height of the colour strip in twips. ZoomCanvas subtracts it, with the status bar, to get the
// visible canvas height.
constexpr int kColorHeight = 810;
// Used for the width of the vertical bar, the height of the horizontal bar and both sides of the
// corner box.
constexpr int kBarThickness = 255;
constexpr int kStatusHeight = 300;
// Form_Resize enforces this as the smallest window height. With a non-client part of 720, the
// inner height is raised to at least 2080 twips.
constexpr int kMinWindowHeight = 2800;
// Shared by the three canvas resize handles and the four curve handles, so all handles look alike.
const QColor kHandleColour(0, 0, 128);

// One row per tool, indexed by the tool number stored in CurrentTool and used as the button id.
// idle and drawing are status-bar hints. The three flags choose which option frames showToolFrames
// shows for the tool.
struct ToolInfo
{
    const char* tip;
    const char* idle;
    const char* drawing; // shown while drawing, where the tool has such a hint
    const char* cursor; // nullptr: the system arrow
    bool pen;
    bool fill;
    bool brush;
};

// Rows follow the tool numbering, because toolHint, showToolFrames, SetToolCursor and buildTools
// all index this table with the tool number.
const ToolInfo kTools[paint::ToolCount] = {
    { "Select Area", "Selects a rectangular part of the picture to move or delete",
        "Press and hold down SHIFT to select a square part", nullptr, false, false, false },
    { "Pick Color",
        "Picks up a foreground color (click) or background color (right-click) from the picture for drawing", nullptr,
        "pick.cur", false, false, false },
    { "Eraser", "Erases a partion of the picture using the selected eraser width", nullptr, "eraser.cur", true, false,
        false },
    { "Fill", "Fills an area", nullptr, "fill.cur", false, false, false },
    { "Pencil", "Draws using a pencil with the selected dot size", nullptr, "pencil.cur", true, false, false },
    { "Line", "Draws a straight line with the selected line width",
        "Press and hold down CTRL to draw a horizontal or vertical line; SHIFT to draw a 45-degree line", "cross.cur",
        true, false, false },
    { "Rectangle", "Draws a rectangle with the selected outline width and fill style",
        "Press and hold down SHIFT to draw a square", "cross.cur", true, true, false },
    { "Ellipse", "Draws an ellips with the selected outline width and fill style",
        "Press and hold down SHIFT to draw a circle", "cross.cur", true, true, false },
    { "Text", "Insert text into the picture", "Press ENTER or double-click to finish inserting the text", "text.cur",
        false, false, false },
    { "Arrow", "Draws an arrow with the selected arrow width",
        "Press and hold down CTRL to draw a horizontal or vertical arrow; SHIFT to draw a 45-degree arrow", "cross.cur",
        true, false, false },
    { "Air Brush", "Draws using an airbrush with the selected airbrush size", nullptr, "airbrush.cur", true, false,
        false },
    { "Rounded Rectangle", "Draws a rounded rectangle with the selected outline width and fill style",
        "Press and hold down SHIFT to draw a rounded-square", "cross.cur", true, true, false },
    { "Polygon", "Draws a polygon with the selected outline width and fill area",
        "Press ENTER or double-click to finish drawing the polygon", "cross.cur", true, true, false },
    { "Curve", "Draws a bezier curve with the selected curve width",
        "Press ENTER or double-click to finish drawing the curve", nullptr, true, false, false },
    { "Filter Brush", "Apply the selected filter to the image", nullptr, "filter.cur", true, false, false },
    { "Zoom", "Zoom in or zoom out the image 1.25x (press and hold down CTRL to zoom out)", nullptr, "zoom.cur", false,
        false, false },
    { "Brush", "Draws using a brush with the selected shape", nullptr, "brush.cur", true, false, true },
    { "Hand", "Pan to see other part of the picture", nullptr, "handflat.cur", false, false, false },
};

// The palette swatches. buildPalette places entry i in column i/2 and row i%2, so the colours pair
// up top and bottom; lblColor_MouseDown maps a click back through the same index.
const QRgb kPalette[26] = { qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 0, 0), qRgb(255, 0, 0), qRgb(128, 128, 0), qRgb(255, 255, 0), qRgb(0, 128, 0), qRgb(0, 255, 0),
    qRgb(0, 128, 128), qRgb(0, 255, 255), qRgb(0, 0, 128), qRgb(0, 0, 255), qRgb(128, 0, 128), qRgb(255, 0, 255),
    qRgb(64, 64, 0), qRgb(255, 255, 192), qRgb(0, 64, 0), qRgb(128, 255, 128), qRgb(128, 128, 255), qRgb(192, 255, 255),
    qRgb(64, 0, 64), qRgb(255, 128, 255), qRgb(128, 64, 0), qRgb(255, 128, 0) };

// Captions of the filter brush popup. The index is the mode stored in ToolFilterMode by
// mnuFilterTools_Click.
const char* const kFilterTools[14] = { "&Black && White", "B&lur", "&Light", "&Crease", "&Dirty", "Di&ffuse", "&Emboss",
    "Gra&y Black && White", "&Grayscale", "&Invert Colors", "&Replace Color", "&Sharpen", "S&now", "&Wave" };
// Entries set false here are hidden in the popup but still exist, so the popup keeps the same
// indices as the caption table.
constexpr bool kFilterToolShown[14]
    = { true, false, true, false, true, true, false, true, true, false, false, false, false, true };
// The index of each caption is the value stored in BorderStyleIndex.
const char* const kBorderStyles[5] = { "&Solid", "&Dash", "D&ot", "D&ashDot", "Da&shDotDot" };
// The index is stored in FillStyleIndex. The entry at paint::FillTransparent is created but hidden
// in buildMenus.
const char* const kFillStyles[8] = { "&Solid", "&Transparent", "&Horizontal Line", "&Vertical Line",
    "&Downward Diagonal", "&Upward Diagonal", "&Cross", "Diagona&l Cross" };

// Turns Qt modifiers into the engine's bit flags, with Alt as 4. For example, Shift with Ctrl
// gives ShiftKey|CtrlKey. zoomRelease compares against CtrlKey alone, so Ctrl with Shift zooms in,
// not out.
int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? paint::ShiftKey : 0) | (m & Qt::ControlModifier ? paint::CtrlKey : 0)
        | (m & Qt::AltModifier ? 4 : 0);
}

// Maps the single button of a press or release. Any button other than left or right becomes 4.
int buttonOf(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? paint::LeftButton : b == Qt::RightButton ? paint::RightButton : 4;
}

// Maps the set of held buttons during a move. Buttons other than left and right are dropped, so a
// middle drag reads as no button.
int buttonsOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? paint::LeftButton : 0) | (b & Qt::RightButton ? paint::RightButton : 0);
}

// Sets both the Window and Base roles so that plain widgets, labels and line edits all show the
// colour. Auto fill makes a plain QWidget paint it at all.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Shortest round-tripping form, so 12.0 shows as "12" and 12.5 as "12.5" in the coordinate panel.
QString numberText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

namespace paint {

// The canvas as the window shows it: a one-pixel border, the picture, and over it whatever the
// engine holds pending.
class CanvasWidget : public QWidget
{
public:
    CanvasWidget(frmPaint* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("picPaint"));
        // Tracking sends moves without a pressed button to picPaint_MouseMove, which keeps the
        // coordinate panel current while hovering.
        setMouseTracking(true);
        // The canvas takes the focus in code only, so that a press while text is typed can move
        // the text box without finishing the text.
        setFocusPolicy(Qt::TabFocus);
        // paintEvent covers the whole widget with the outline and the picture, so Qt need not
        // clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The overlay (rubber-band figures, selection and the like) is painted onto a copy of the
    // engine image. The real picture is not touched until the engine commits a figure.
    void paintEvent(QPaintEvent*) override
    {
        PaintEngine& engine = m_owner->engine();
        QPainter p(this);
        p.setPen(Qt::black);
        // Shrinking the rectangle by one keeps the right and bottom outline inside the widget.
        // canvasChanged sizes the widget to the image plus 2, leaving one border pixel on each
        // side.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QImage shown = engine.image().copy();
        {
            QPainter overlay(&shown);
            engine.paintOverlay(overlay);
        }
        p.drawImage(1, 1, shown);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Removes the one-pixel border, so the engine receives image coordinates. A press at
        // widget pixel (1,1) becomes (0,0).
        const QPoint at = e->position().toPoint() - QPoint(1, 1);
        PaintEngine& engine = m_owner->engine();
        // Only the left button can grab a curve handle. The press decides in m_target who gets the
        // following moves and the release: handle, selection, or the current tool.
        const int handle = e->button() == Qt::LeftButton ? engine.handleAt(at) : -1;
        if (handle >= 0) {
            m_target = 2;
            engine.handleDown(handle, at.x(), at.y());
        } else if (engine.selectionAt(at)) {
            m_target = 1;
            engine.selectionDown(buttonOf(e->button()), shiftState(e->modifiers()), at.x(), at.y());
        } else {
            m_target = 0;
            m_owner->picPaint_MouseDown(buttonOf(e->button()), shiftState(e->modifiers()), at.x(), at.y());
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint() - QPoint(1, 1);
        PaintEngine& engine = m_owner->engine();
        // A handle or selection drag only continues while the left button is held. Other moves
        // fall through to the tool handler, which keeps the coordinate display working.
        if (m_target == 2 && (e->buttons() & Qt::LeftButton))
            engine.handleMove(at.x(), at.y());
        else if (m_target == 1 && (e->buttons() & Qt::LeftButton))
            engine.selectionMove(at.x(), at.y());
        else
            m_owner->picPaint_MouseMove(buttonsOf(e->buttons()), shiftState(e->modifiers()), at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint() - QPoint(1, 1);
        PaintEngine& engine = m_owner->engine();
        // The target is read and cleared before dispatching, so the next press always starts from
        // the tool case unless it hits a handle or selection again.
        const int target = m_target;
        m_target = 0;
        if (target == 2)
            engine.handleUp();
        else if (target == 1)
            engine.selectionUp();
        else
            m_owner->picPaint_MouseUp(buttonOf(e->button()), shiftState(e->modifiers()), at.x(), at.y());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The second press of a double click is no press of its own.
        if (e->button() == Qt::LeftButton)
            m_owner->picPaint_DblClick();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            m_owner->close();
        else
            QWidget::keyPressEvent(e);
    }
    // Auto-repeat releases are skipped, so holding Enter finishes a polygon or curve only once
    // through picPaint_KeyUp.
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!e->isAutoRepeat())
            m_owner->picPaint_KeyUp(e->key());
    }

private:
    frmPaint* m_owner;
    // 0 sends events to the tool, 1 to the selection, 2 to a curve handle. It is set on press and
    // cleared on release.
    int m_target = 0;
};

// A frame that reports presses with their position in twips and paints what it is told.
class OptionFrame : public QFrame
{
public:
    using Press = std::function<void(int button, int x, int y)>;
    using Paint = std::function<void(QPainter&)>;
    // Presses are passed to onPress in twips: pixel positions times 15. A press at pixel y 12
    // arrives as 180, which the handlers compare against their twip bands.
    OptionFrame(const QString& name, QWidget* parent)
        : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::NoFrame);
    }
    Press onPress;
    Paint onPaint;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (onPress)
            onPress(buttonOf(e->button()), int(e->position().x() * 15), int(e->position().y() * 15));
    }
    // The frame is drawn first, then onPaint on top, so the option pictures appear over the frame
    // background.
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (onPaint) {
            QPainter p(this);
            onPaint(p);
        }
    }
};

// A small square beside the canvas that sizes it when dragged.
class ResizeHandle : public QWidget
{
public:
    // Index 0 is the right-edge handle and sizes the width, 1 is the bottom handle and sizes the
    // height, 2 is the corner and sizes both. AdjustPaintResizeBox and picPaintResize_MouseMove
    // use the same numbering.
    ResizeHandle(frmPaint* owner, int index, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
        , m_index(index)
    {
        setObjectName(QStringLiteral("picPaintResize_%1").arg(index));
        setBackground(this, kHandleColour);
        setCursor(index == 0 ? Qt::SizeHorCursor : index == 1 ? Qt::SizeVerCursor : Qt::SizeFDiagCursor);
    }

protected:
    // Positions are in the handle's own pixel coordinates. picPaintResize_MouseMove measures them
    // against the press point kept in m_dragOrigin.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_owner->picPaintResize_MouseDown(m_index, int(e->position().x()), int(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            m_owner->picPaintResize_MouseMove(m_index, int(e->position().x()), int(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_owner->picPaintResize_MouseUp(m_index);
    }

private:
    frmPaint* m_owner;
    int m_index;
};

} // namespace paint

// --- building the window -------------------------------------------------------------------------

frmPaint::frmPaint(QWidget* parent)
    : QDialog(parent)
    , m_engine(this)
{
    setObjectName(QStringLiteral("frmPaint"));
    // Form_Resize also fixes the size explicitly each time, so the user cannot resize the window;
    // only the canvas handles change it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    m_menuBar = new QMenuBar(this);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("PaintArea"));

    // A grey viewport between the tool column and the scroll bars. The canvas is a child moved
    // around inside it by placeCanvas, so the view clips whatever lies outside.
    m_view = new QWidget(m_body);
    m_view->setObjectName(QStringLiteral("PaintView"));
    setBackground(m_view, QColor(128, 128, 128));
    picPaint = new paint::CanvasWidget(this, m_view);
    // The resize handles are children of the view, not of the canvas, so they can sit just outside
    // the canvas edge without being clipped by it.
    for (int i = 0; i < 3; ++i)
        picPaintResize[size_t(i)] = new paint::ResizeHandle(this, i, m_view);
    // The four curve handles are children of the canvas and ignore the mouse. Presses on them
    // reach the canvas, which finds the handle through engine.handleAt.
    for (int i = 0; i < 4; ++i) {
        auto* h = new QLabel(picPaint);
        h->setObjectName(QStringLiteral("imgBezier_%1").arg(i));
        h->resize(paint::PaintEngine::HandleSize, paint::PaintEngine::HandleSize);
        setBackground(h, kHandleColour);
        h->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->hide();
        imgBezier[size_t(i)] = h;
    }
    // The text box lives on the canvas, so its position is an image point plus the one-pixel
    // border. The event filter routes its keys, focus loss and double clicks to the txtText_
    // handlers.
    txtText = new QLineEdit(picPaint);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setFrame(false);
    txtText->setTextMargins(0, 0, 0, 0);
    setBackground(txtText, QColor(192, 192, 192));
    txtText->hide();
    txtText->installEventFilter(this);
    // Never shown. sizeTextBox uses it only to measure the typed text in the text box's font.
    lblTextSize = new QLabel(picPaint);
    lblTextSize->setObjectName(QStringLiteral("lblTextSize"));
    lblTextSize->hide();

    hscPaint = new QScrollBar(Qt::Horizontal, m_body);
    hscPaint->setObjectName(QStringLiteral("hscPaint"));
    vscPaint = new QScrollBar(Qt::Vertical, m_body);
    vscPaint->setObjectName(QStringLiteral("vscPaint"));
    // The bars take no focus, so keys stay with the canvas. Any value change moves the canvas
    // through placeCanvas.
    for (QScrollBar* bar : { hscPaint, vscPaint }) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setMinimum(0);
        connect(bar, &QScrollBar::valueChanged, this, [this] { guarded([this] { placeCanvas(); }); });
    }
    fraScroll = new QFrame(m_body);
    fraScroll->setObjectName(QStringLiteral("fraScroll"));
    setBackground(fraScroll, palette().color(QPalette::Window));

    sta = new QStatusBar(m_body);
    sta->setObjectName(QStringLiteral("sta"));
    sta->setSizeGripEnabled(false);
    // Panel 1 holds the hint and stretches four times as much as each of the other two. Panel 2
    // shows coordinates and panel 3 the size of a figure being dragged.
    for (int i = 0; i < 3; ++i) {
        m_panels[size_t(i)] = new QLabel(sta);
        m_panels[size_t(i)]->setObjectName(QStringLiteral("sta_Panel%1").arg(i + 1));
        sta->addWidget(m_panels[size_t(i)], i == 0 ? 4 : 1);
    }

    // buildMenus must run before the block below, which checks items in mnuFilterTools,
    // mnuBorderStyle and mnuFillStyle, and before buildTools' buttons are clicked through
    // optTools.
    buildMenus(m_menuBar);
    buildTools();
    buildPalette();

    // The same font goes to the text box and to the measuring label, so the measured width matches
    // what the box shows.
    QFont textFont(QStringLiteral("MS Sans Serif"));
    textFont.setPointSizeF(9.75);
    txtText->setFont(textFont);
    lblTextSize->setFont(textFont);

    // A failure while loading is reported and the window still opens with whatever state was
    // reached.
    try {
        // Loading: the state starts again at every opening.
        SavedTitle = modMainModule::ActiveFormTitle;
        m_engine.ToolFilterMode = 2;
        m_engine.CurrentTool = paint::ToolPencil;
        m_engine.BrushShape = 0;
        m_engine.DotSizeIndex = 0;
        m_engine.FillStyleIndex = 0;
        m_engine.FillOption = 0;
        m_engine.BorderStyleIndex = 0;
        // The checked menu items mirror the engine defaults just set. Filter mode 2 matches filter
        // tool item 2, and both style indexes 0 match the first items.
        mnuFilterTools[2]->setChecked(true);
        mnuBorderStyle[0]->setChecked(true);
        mnuFillStyle[0]->setChecked(true);
        optTools[paint::ToolPencil]->setChecked(true);
        // The picture is loaded before ResetImageBuffers, so the first undo slot is the loaded
        // picture, not an empty one.
        loadPicture();
        ResetImageBuffers();
        IsModified = false;
        // Passing the current inner size back through setInnerSizeTwips runs the first full
        // layout.
        setInnerSizeTwips(m_innerWidth, m_innerHeight);
        showToolFrames();
        UpdateStatusBar(0, 0, 0, 0, false);
        SetToolCursor();
        // The shared file name is kept here as the start of the Save As dialog and then cleared.
        // It becomes set again only when Save As succeeds, which tells the caller a picture was
        // saved.
        InitialPictureFile = modMainModule::PictureFileName;
        modMainModule::PictureFileName.clear();
    } catch (const std::exception& e) {
        report(e);
    }
}

frmPaint::~frmPaint() = default;

void frmPaint::ShowPaint(QWidget* owner)
{
    // The window lives on the stack. runModal is expected to return once it is closed, after which
    // the window and its engine are destroyed.
    frmPaint window(owner);
    core::runModal(window);
}

// An empty name, a missing file or a file QImage cannot read all lead to a new blank picture,
// never an error.
void frmPaint::loadPicture()
{
    const QString path = modMainModule::PictureFileName;
    QImage picture;
    if (!path.isEmpty() && modFileUtils::FileExists(path))
        picture.load(path);
    if (!picture.isNull()) {
        m_engine.setImage(picture);
    } else {
        // A new picture: the canvas takes the text box's font and its first size.
        m_engine.setFont(txtText->font());
        // The blank picture's outer size is 6400 by 6000 twips. The two border pixels are taken
        // off so that the canvas widget, at image plus 2, has that outer size.
        QImage blank(tw(6400) - 2, tw(6000) - 2, QImage::Format_RGB32);
        blank.fill(m_engine.background());
        m_engine.setImage(blank);
    }
    // A loaded picture leaves the engine font unset. Comparing with a default QFont catches that
    // case and gives the text tool the text box's font.
    if (m_engine.font() == QFont())
        m_engine.setFont(txtText->font());
}

void frmPaint::buildMenus(QMenuBar* bar)
{
    // Menus marked clearsStatus empty all three status panels when they open. The Format menu does
    // not.
    auto header = [&](const char* name, const QString& caption, bool clearsStatus) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        if (clearsStatus)
            connect(
                menu, &QMenu::aboutToShow, this, [this] { guarded([this] { UpdateStatusBar(0, 0, 0, 0, true); }); });
        return menu;
    };
    // Every action goes into m_actions, which menuAction searches by object name. Actions created
    // with an empty name are renamed right after, before any lookup happens.
    auto item = [&](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        m_actions.append(a);
        return a;
    };

    QMenu* file = header("mnuFile", QStringLiteral("&File"), true);
    QMenu* edit = header("mnuEdit", QStringLiteral("&Edit"), true);
    // Binds an action to a member function with no arguments, so most plain commands need one
    // line.
    auto command = [&](QMenu* menu, const char* name, const QString& caption, void (frmPaint::*handler)(),
                       const QKeySequence& keys = {}) {
        QAction* a = item(menu, name, caption, keys);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    // Undo and Redo start disabled until setUndoRedo enables them; Paste stays disabled until
    // Form_Activate or a copy enables it.
    command(edit, "mnuUndo", QStringLiteral("&Undo"), &frmPaint::mnuUndo_Click, QKeySequence(Qt::CTRL | Qt::Key_Z))
        ->setEnabled(false);
    command(edit, "mnuRedo", QStringLiteral("&Redo"), &frmPaint::mnuRedo_Click, QKeySequence(Qt::CTRL | Qt::Key_Y))
        ->setEnabled(false);
    edit->addSeparator();
    command(edit, "mnuCut", QStringLiteral("Cu&t"), &frmPaint::mnuCut_Click, QKeySequence(Qt::CTRL | Qt::Key_X));
    command(edit, "mnuCopy", QStringLiteral("&Copy"), &frmPaint::mnuCopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    command(edit, "mnuPaste", QStringLiteral("&Paste"), &frmPaint::mnuPaste_Click, QKeySequence(Qt::CTRL | Qt::Key_V))
        ->setEnabled(false);
    command(edit, "mnuDelete", QStringLiteral("&Delete"), &frmPaint::mnuDelete_Click, QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    command(edit, "mnuCrop", QStringLiteral("C&rop"), &frmPaint::mnuCrop_Click);
    // This must come after the four selection commands exist, because setSelectionActions finds
    // them by name; it leaves them disabled until a selection is shown.
    setSelectionActions(false);
    QMenu* effect = header("mnuEffect", QStringLiteral("Effec&t"), true);
    QMenu* filter = header("mnuFilter", QStringLiteral("&Filte&r"), true);

    QMenu* format = header("mnuFormat", QStringLiteral("F&ormat"), false);
    QMenu* border = format->addMenu(QStringLiteral("&Border Style"));
    border->setObjectName(QStringLiteral("mnuBorder"));
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(border, "", QLatin1String(kBorderStyles[i]));
        a->setObjectName(QStringLiteral("mnuBorderStyle_%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuBorderStyle_Click(i); });
        mnuBorderStyle[size_t(i)] = a;
    }
    QMenu* fill = format->addMenu(QStringLiteral("Fi&ll Style"));
    fill->setObjectName(QStringLiteral("mnuFill"));
    for (int i = 0; i < 8; ++i) {
        QAction* a = item(fill, "", QLatin1String(kFillStyles[i]));
        a->setObjectName(QStringLiteral("mnuFillStyle_%1").arg(i));
        a->setCheckable(true);
        // The transparent fill style stays in the array but is hidden, so the other items keep
        // indices equal to the fill style numbers.
        a->setVisible(i != paint::FillTransparent);
        connect(a, &QAction::triggered, this, [this, i] { mnuFillStyle_Click(i); });
        mnuFillStyle[size_t(i)] = a;
    }
    format->addSeparator();
    connect(item(format, "mnuFont", QStringLiteral("&Font..."), QKeySequence(Qt::CTRL | Qt::Key_F)),
        &QAction::triggered, this, [this] { mnuFont_Click(); });
    connect(item(format, "mnuForeColor", QStringLiteral("F&oreground Color...")), &QAction::triggered, this,
        [this] { mnuForeColor_Click(); });
    connect(item(format, "mnuFillColor", QStringLiteral("Fi&ll Color...")), &QAction::triggered, this,
        [this] { mnuFillColor_Click(); });
    QMenu* help = header("mnuHelp", QStringLiteral("&Help"), true);

    // File, Effect, Filter and Help commands.
    command(file, "mnuNew", QStringLiteral("&New"), &frmPaint::mnuNew_Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    command(file, "mnuOpen", QStringLiteral("&Open"), &frmPaint::mnuOpen_Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    command(file, "mnuSave", QStringLiteral("&Save"), &frmPaint::mnuSave_Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    command(file, "mnuSaveAs", QStringLiteral("Save &As..."), &frmPaint::mnuSaveAs_Click);
    file->addSeparator();
    command(file, "mnuPrint", QStringLiteral("&Print"), &frmPaint::mnuPrint_Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    connect(item(file, "mnuExit", QStringLiteral("&Exit")), &QAction::triggered, this, [this] { close(); });

    // Caption from the factor: 0.25 shows "25%", 1.75 shows "175%".
    QMenu* size = effect->addMenu(QStringLiteral("Re&size"));
    size->setObjectName(QStringLiteral("mnuSize"));
    const float factors[7] = { 0.25f, 0.5f, 0.75f, 1.25f, 1.5f, 1.75f, 2.0f };
    for (int i = 0; i < 7; ++i) {
        QAction* a = item(size, "", QStringLiteral("%1%").arg(int(factors[i] * 100)));
        a->setObjectName(QStringLiteral("mnuSize_%1").arg(i));
        const float factor = factors[i];
        connect(a, &QAction::triggered, this, [this, factor] { RunEffect(mdlEffect::EffectResize, factor, 0); });
    }
    size->addSeparator();
    // Both, Width and Height act as radio items by unchecking the others by hand. RunEffect reads
    // them: with Width checked and factor 1.5, X scales by 1.5 and Y stays 1.0.
    const char* const sizeModes[3][2]
        = { { "mnuSizeBoth", "&Both" }, { "mnuSizeWidth", "&Width" }, { "mnuSizeHeight", "&Height" } };
    for (int i = 0; i < 3; ++i) {
        QAction* a = item(size, sizeModes[i][0], QLatin1String(sizeModes[i][1]));
        a->setCheckable(true);
        a->setChecked(i == 0);
        connect(a, &QAction::triggered, this, [this, i] {
            for (int k = 0; k < 3; ++k)
                mnuSizeMode[size_t(k)]->setChecked(k == i);
        });
        mnuSizeMode[size_t(i)] = a;
    }
    QMenu* flip = effect->addMenu(QStringLiteral("&Flip"));
    flip->setObjectName(QStringLiteral("mnuFlip"));
    connect(item(flip, "mnuFlipHorizontal", QStringLiteral("&Horizontal")), &QAction::triggered, this,
        [this] { RunEffect(mdlEffect::EffectMirrorLeftRight, 1, 0); });
    connect(item(flip, "mnuFlipVertical", QStringLiteral("&Vertical")), &QAction::triggered, this,
        [this] { RunEffect(mdlEffect::EffectMirrorTopBottom, 1, 0); });
    QMenu* rotate = effect->addMenu(QStringLiteral("&Rotate"));
    rotate->setObjectName(QStringLiteral("mnuRotate"));
    // Seven angles from 45 to 315 in steps of 45. 180 goes through the two mirrors instead of the
    // rotate effect.
    for (int angle = 45; angle < 360; angle += 45) {
        QAction* a = item(rotate, "", QStringLiteral("By %1\u00B0").arg(angle));
        a->setObjectName(QStringLiteral("mnuRotate_%1").arg(angle));
        if (angle == 180) {
            // Half a turn is both mirrors, each its own undo step.
            connect(a, &QAction::triggered, this, [this] {
                RunEffect(mdlEffect::EffectMirrorLeftRight, 1, 0);
                RunEffect(mdlEffect::EffectMirrorTopBottom, 1, 0);
            });
        } else {
            connect(
                a, &QAction::triggered, this, [this, angle] { RunEffect(mdlEffect::EffectRotate, 1, float(angle)); });
        }
    }
    rotate->addSeparator();
    const char* const directions[2][2]
        = { { "mnuClockwise", "&Clockwise" }, { "mnuAntiClockwise", "&Anti-Clockwise" } };
    // Clockwise and Anti-Clockwise are kept exclusive by hand. RunEffect reads the first one to
    // set RotateClockwise.
    for (int i = 0; i < 2; ++i) {
        QAction* a = item(rotate, directions[i][0], QLatin1String(directions[i][1]));
        a->setCheckable(true);
        a->setChecked(i == 0);
        connect(a, &QAction::triggered, this, [this, i] {
            mnuRotateDirection[0]->setChecked(i == 0);
            mnuRotateDirection[1]->setChecked(i == 1);
        });
        mnuRotateDirection[size_t(i)] = a;
    }
    effect->addSeparator();
    command(effect, "mnuClear", QStringLiteral("&Clear"), &frmPaint::mnuClear_Click);

    // The Filter menu in its own order; its Invert Colors is the invert effect.
    const std::pair<const char*, int> filters[14] = { { "&Black && White", 0 }, { "B&lur", 1 }, { "B&rightness", 2 },
        { "&Crease", 3 }, { "&Darkness", 4 }, { "Di&ffuse", 5 }, { "&Emboss", 6 }, { "Gra&y Black && White", 7 },
        { "&Grayscale", 8 }, { "&Invert Colors", -1 }, { "&Replace Colors", 10 }, { "&Sharpen", 11 }, { "S&now", 12 },
        { "&Wave", 13 } };
    for (const auto& [caption, mode] : filters) {
        QAction* a = item(filter, "", QLatin1String(caption));
        if (mode < 0) {
            a->setObjectName(QStringLiteral("mnuInvertColors"));
            connect(a, &QAction::triggered, this, [this] { RunEffect(mdlEffect::EffectInvert, 1, 0); });
        } else {
            a->setObjectName(QStringLiteral("mnuFilters_%1").arg(mode));
            const int m = mode;
            // The -1 coordinates ask RunFilter for the whole picture, or the selection if one is
            // shown, and not a brush dab.
            connect(a, &QAction::triggered, this, [this, m] { RunFilter(m, -1, -1); });
        }
    }

    command(help, "mnuAbout", QStringLiteral("&About..."), &frmPaint::mnuAbout_Click);

    // The filter brush's own menu, shown at the pointer when the tool is chosen.
    mnuTFilter = new QMenu(this);
    mnuTFilter->setObjectName(QStringLiteral("mnuTFilter"));
    for (int i = 0; i < 14; ++i) {
        QAction* a = mnuTFilter->addAction(QLatin1String(kFilterTools[i]));
        a->setObjectName(QStringLiteral("mnuFilterTools_%1").arg(i));
        a->setCheckable(true);
        a->setVisible(kFilterToolShown[i]);
        connect(a, &QAction::triggered, this, [this, i] { mnuFilterTools_Click(i); });
        m_actions.append(a);
        mnuFilterTools[size_t(i)] = a;
    }
}

void frmPaint::buildTools()
{
    fraTools = new QFrame(m_body);
    fraTools->setObjectName(QStringLiteral("fraTools"));
    fraTools->setFrameShape(QFrame::StyledPanel);
    // The exclusive group keeps exactly one tool button down. Button ids are the tool numbers.
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    const QString pictures = platform::programPath(QStringLiteral("images/Paint/"));
    for (int i = 0; i < paint::ToolCount; ++i) {
        auto* b = new QToolButton(fraTools);
        b->setObjectName(QStringLiteral("optTools_%1").arg(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setToolTip(QLatin1String(kTools[i].tip));
        // Two columns with a 25-pixel pitch. Tool 5, for example, sits in column 1 and row 2, at
        // (29, 54).
        b->setGeometry(4 + (i % 2) * 25, 4 + (i / 2) * 25, 24, 24);
        // A missing tool picture falls back to the tool number as button text, so every tool stays
        // reachable.
        const QPixmap picture(pictures + QStringLiteral("tool_%1.gif").arg(i));
        if (!picture.isNull()) {
            b->setIcon(picture);
            b->setIconSize(picture.size());
        } else {
            b->setText(QString::number(i));
        }
        m_toolGroup->addButton(b, i);
        // One mouse click fires pressed and then clicked. pressed finishes any pending figure and
        // sets the tool; clicked applies the rest of the tool change.
        connect(b, &QToolButton::pressed, this, [this, i] { optTools_MouseDown(i); });
        connect(b, &QToolButton::clicked, this, [this, i] { optTools_Click(i); });
        optTools[size_t(i)] = b;
    }

    // Option frames start below nine rows of buttons: 4 + 225 + 4 = 233 pixels.
    const int framesTop = 4 + 9 * 25 + 4;
    fraOptDot = new paint::OptionFrame(QStringLiteral("fraOptDot"), fraTools);
    fraOptDot->setGeometry(0, framesTop, tw(855), tw(1200));
    lblDot = new QLabel(fraOptDot);
    lblDot->setObjectName(QStringLiteral("lblDot"));
    lblDot->setFrameShape(QFrame::Box);
    lblDot->setGeometry(tw(75), tw(150), tw(250), tw(250));
    fraOptDot->onPress = [this](int button, int x, int y) { fraOptDot_MouseDown(button, x, y); };
    // Eight pen dots in four rows of two. Diameter is (30 + 15·i) twips: dot 0 is 2 pixels, dot 7
    // is 9 pixels. The chosen dot is painted white while chosenWhite is true; a right click turns
    // it back to black.
    fraOptDot->onPaint = [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 8; ++i) {
            const int row = i / 2;
            const int col = i % 2;
            const qreal d = (30 + 15 * i) / 15.0;
            const QPointF centre((col == 0 ? 200 : 450) / 15.0, (275 + 250 * row) / 15.0);
            const bool white = i == m_engine.DotSizeIndex && fraOptDot->property("chosenWhite").toBool();
            p.setPen(white ? Qt::white : Qt::black);
            p.setBrush(white ? Qt::white : Qt::black);
            p.drawEllipse(centre, d / 2, d / 2);
        }
    };
    fraOptDot->setProperty("chosenWhite", true);

    // The fill frame and the brush frame share this place. No kTools row sets both fill and brush,
    // so showToolFrames never shows them together.
    const int lowerTop = framesTop + tw(1200);
    fraOptFill = new paint::OptionFrame(QStringLiteral("fraOptFill"), fraTools);
    fraOptFill->setGeometry(0, lowerTop, tw(855), tw(1150));
    lblFill = new QLabel(fraOptFill);
    lblFill->setObjectName(QStringLiteral("lblFill"));
    lblFill->setFrameShape(QFrame::Box);
    fraOptFill->onPress = [this](int button, int x, int y) { fraOptFill_MouseDown(button, x, y); };
    // Three fill samples: 0 is an outline only, 1 is outline and grey fill, 2 is grey fill with no
    // outline. The chosen sample's outline is white.
    fraOptFill->onPaint = [this](QPainter& p) {
        const int tops[3] = { 200, 515, 830 };
        for (int i = 0; i < 3; ++i) {
            const QRect r(tw(180), tw(tops[i]), tw(500), tw(200));
            const QColor border = i == m_engine.FillOption ? Qt::white : Qt::black;
            if (i > 0)
                p.fillRect(r, QColor(128, 128, 128));
            if (i < 2) {
                p.setPen(border);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
        }
    };
    // Places the highlight box around the sample for the current FillOption.
    setFillHighlight();

    fraBrush = new QFrame(fraTools);
    fraBrush->setObjectName(QStringLiteral("fraBrush"));
    fraBrush->setGeometry(0, lowerTop, tw(855), tw(1150));
    lblBrush = new QLabel(fraBrush);
    lblBrush->setObjectName(QStringLiteral("lblBrush"));
    lblBrush->setFrameShape(QFrame::Box);
    lblBrush->resize(17, 17);
    for (int i = 0; i < 10; ++i) {
        auto* img = new QLabel(fraBrush);
        img->setObjectName(QStringLiteral("imgBrush_%1").arg(i));
        // Two columns 20 pixels apart and five rows 14 pixels apart, each picture 9 by 9.
        img->setGeometry(14 + (i % 2) * 20, 6 + (i / 2) * 14, 9, 9);
        const QPixmap picture(pictures + QStringLiteral("brush_%1.gif").arg(i));
        if (!picture.isNull())
            img->setPixmap(picture);
        img->installEventFilter(this);
        imgBrush[size_t(i)] = img;
    }
    // The 17-pixel frame sits 4 pixels up and left of a 9-pixel picture, so it surrounds it evenly
    // (4 + 9 + 4). It is lowered under the pictures so they stay visible.
    lblBrush->move(imgBrush[0]->pos() - QPoint(4, 4));
    lblBrush->lower();
}

void frmPaint::buildPalette()
{
    fraColor = new QFrame(m_body);
    fraColor->setObjectName(QStringLiteral("fraColor"));
    fraColor->setFrameShape(QFrame::StyledPanel);
    // Each swatch reports presses, double clicks, entry and hover through the window's event
    // filter. Mouse tracking is needed for the hover hints.
    auto box = [&](const QString& name, const QColor& colour) {
        auto* l = new QLabel(fraColor);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        setBackground(l, colour);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        return l;
    };
    lblFillColor = box(QStringLiteral("lblFillColor"), m_engine.fillColor());
    lblFillColor->setGeometry(20, 18, 20, 20);
    // The foreground box is created after the fill box and overlaps it by 10 pixels, so it is
    // drawn on top of it.
    lblForeColor = box(QStringLiteral("lblForeColor"), m_engine.foreColor());
    lblForeColor->setGeometry(10, 8, 20, 20);
    for (int i = 0; i < 26; ++i) {
        lblColor[size_t(i)] = box(QStringLiteral("lblColor_%1").arg(i), QColor::fromRgb(kPalette[i]));
        // Thirteen columns of two, 17 pixels apart, starting right of the two colour boxes.
        lblColor[size_t(i)]->setGeometry(56 + (i / 2) * 17, 8 + (i % 2) * 17, 16, 16);
    }
}

// --- layout --------------------------------------------------------------------------------------

int frmPaint::windowWidthTwips() const
{
    // The window size in twips is the inner area plus fixed frame amounts. PaintLayout gets both
    // the inner and the outer sizes.
    return m_innerWidth + kNonClientWidth;
}

int frmPaint::windowHeightTwips() const
{
    return m_innerHeight + kNonClientHeight;
}

void frmPaint::setInnerSizeTwips(int width, int height)
{
    m_innerWidth = width;
    m_innerHeight = height;
    // Every size change goes through the full layout, so the bars, view and canvas follow at once.
    Form_Resize();
}

QWidget* frmPaint::canvasWidget() const
{
    return picPaint;
}

void frmPaint::Form_Resize()
{
    if (isMinimized())
        return;
    // Raising the height here also writes it back into m_innerHeight, so later calls see the
    // raised value.
    if (windowHeightTwips() < kMinWindowHeight)
        m_innerHeight = kMinWindowHeight - kNonClientHeight;
    const int menuHeight = m_menuBar->sizeHint().height();
    // The menu bar's own pixel height is added on top of the inner twip height, and the body
    // starts below it.
    setFixedSize(tw(m_innerWidth), menuHeight + tw(m_innerHeight));
    m_menuBar->setGeometry(0, 0, tw(m_innerWidth), menuHeight);
    m_body->setGeometry(0, menuHeight, tw(m_innerWidth), tw(m_innerHeight));

    paint::LayoutInput in;
    in.innerWidth = m_innerWidth;
    in.innerHeight = m_innerHeight;
    in.windowWidth = windowWidthTwips();
    in.windowHeight = windowHeightTwips();
    // The canvas size in twips, using the code's 15 twips per pixel. PaintLayout decides from it
    // whether scroll bars are needed.
    in.canvasWidth = picPaint->width() * 15;
    in.canvasHeight = picPaint->height() * 15;
    in.toolsWidth = kToolsWidth;
    in.colorHeight = kColorHeight;
    in.vBarWidth = kBarThickness;
    in.hBarHeight = kBarThickness;
    const paint::LayoutResult r = paint::PaintLayout(in);

    fraTools->setGeometry(0, 0, tw(kToolsWidth), tw(r.toolsHeight));
    fraColor->setGeometry(0, tw(r.colorTop), tw(r.colorWidth), tw(kColorHeight));
    sta->setGeometry(0, tw(m_innerHeight - kStatusHeight), tw(m_innerWidth), tw(kStatusHeight));

    // setMaximum can clamp a bar's value and emit valueChanged, which would call placeCanvas in
    // the middle of the layout. The blockers hold that back; placeCanvas runs once at the end.
    const QSignalBlocker blockV(vscPaint);
    const QSignalBlocker blockH(hscPaint);
    vscPaint->setVisible(r.vBarVisible);
    if (r.vBarVisible) {
        vscPaint->setGeometry(tw(r.vBarLeft), 0, tw(kBarThickness), tw(r.vBarHeight));
        vscPaint->setMaximum(std::max(0, r.vBarMax));
    } else {
        vscPaint->setMaximum(0);
    }
    hscPaint->setVisible(r.hBarVisible);
    if (r.hBarVisible) {
        hscPaint->setGeometry(tw(kToolsWidth), tw(r.hBarTop), tw(r.hBarWidth), tw(kBarThickness));
        hscPaint->setMaximum(std::max(0, r.hBarMax));
    } else {
        hscPaint->setMaximum(0);
    }
    fraScroll->setVisible(r.cornerVisible);
    if (r.cornerVisible)
        fraScroll->setGeometry(tw(r.vBarLeft), tw(r.hBarTop), tw(kBarThickness), tw(kBarThickness));

    // The view ends at the vertical bar, or at the window's right edge when there is none; its
    // bottom is the horizontal bar or the top of the colour strip.
    const int viewRight = r.vBarVisible ? tw(r.vBarLeft) : tw(m_innerWidth);
    const int viewBottom = r.hBarVisible ? tw(r.hBarTop) : tw(r.colorTop);
    m_view->setGeometry(tw(kToolsWidth), 0, std::max(0, viewRight - tw(kToolsWidth)), std::max(0, viewBottom));
    // Keeps the tool column above the view in case the two overlap.
    fraTools->raise();
    placeCanvas();
}

void frmPaint::placeCanvas()
{
    // One scroll step moves the canvas 10 twips. With a horizontal value of 30, m_canvasLeft is
    // 855 − 300 = 555 and the canvas sits at −300 twips in the view.
    m_canvasLeft = kToolsWidth - 10 * hscPaint->value();
    m_canvasTop = -10 * vscPaint->value();
    picPaint->move(tw(m_canvasLeft - kToolsWidth), tw(m_canvasTop));
    AdjustPaintResizeBox();
}

// Handles go at the middle of the right edge, the middle of the bottom edge and the corner. They
// are placed from the canvas widget's geometry in the view, so they follow scrolling too.
void frmPaint::AdjustPaintResizeBox()
{
    const QRect c = picPaint->geometry();
    const int side = tw(70);
    picPaintResize[0]->setGeometry(c.x() + c.width(), c.y() + c.height() / 2, side, side);
    picPaintResize[1]->setGeometry(c.x() + c.width() / 2, c.y() + c.height(), side, side);
    picPaintResize[2]->setGeometry(picPaintResize[0]->x(), picPaintResize[1]->y(), side, side);
}

// --- status bar ----------------------------------------------------------------------------------

QString frmPaint::toolHint() const
{
    const int tool = m_engine.CurrentTool;
    if (tool < 0 || tool >= paint::ToolCount)
        return {};
    const ToolInfo& t = kTools[tool];
    bool drawing = false;
    // Select shows the copy hint whenever its selection is in place. Line-like figures show their
    // drawing hint while the button is down, text while its box is shown, the polygon while it is
    // open and the curve while its handles are up.
    switch (tool) {
    case paint::ToolSelect:
        if (m_engine.SelectionInPlace)
            return QStringLiteral("Press and hold down CTRL before moving the selection to copy it");
        drawing = m_engine.IsMouseDown;
        break;
    case paint::ToolLine:
    case paint::ToolRectangle:
    case paint::ToolEllipse:
    case paint::ToolArrow:
    case paint::ToolRoundRect:
        drawing = m_engine.IsMouseDown;
        break;
    case paint::ToolText:
        drawing = m_textShown;
        break;
    case paint::ToolPolygon:
        drawing = m_engine.PolygonActive;
        break;
    case paint::ToolCurve:
        drawing = m_engine.curveShown();
        break;
    default:
        break;
    }
    // A tool without a drawing hint, such as Fill, always shows its idle text.
    return QLatin1String(drawing && t.drawing ? t.drawing : t.idle);
}

QString frmPaint::statusPanel(int panel) const
{
    // Panels are numbered from 1. Any other number gives an empty string.
    if (panel < 1 || panel > 3)
        return {};
    return m_panels[size_t(panel - 1)]->text();
}

void frmPaint::UpdateStatusBar(int info, double x, double y, int percent, bool clear)
{
    try {
        if (clear) {
            for (QLabel* p : m_panels)
                p->clear();
            return;
        }
        QString hint;
        // Info 0 is the tool hint with coordinates. 1 to 3 are hints for the palette, the
        // foreground box and the fill box. 4 and 5 are progress messages using percent.
        switch (info) {
        case 0:
            hint = toolHint();
            break;
        case 1:
            hint = QStringLiteral("Click to set the foreground color; Right-click to set the background color");
            break;
        case 2:
            hint = QStringLiteral("Double-click to set the foreground color with custom color");
            break;
        case 3:
            hint = QStringLiteral("Double-click to set the background color with custom color");
            break;
        case 4:
            hint = QStringLiteral("Filtering... (%1% complete)").arg(percent);
            break;
        case 5:
            hint = QStringLiteral("Retrieving color information... (%1% complete)").arg(percent);
            break;
        default:
            break;
        }
        m_panels[0]->setText(hint);
        // Hints other than the tool hint clear the coordinate and size panels.
        if (info != 0) {
            m_panels[1]->clear();
            m_panels[2]->clear();
            return;
        }
        const int tool = m_engine.CurrentTool;
        const bool sizing = tool == paint::ToolSelect || tool == paint::ToolLine || tool == paint::ToolRectangle
            || tool == paint::ToolEllipse || tool == paint::ToolArrow || tool == paint::ToolRoundRect;
        if (m_engine.IsMouseDown && sizing) {
            // While dragging a figure, panel 3 shows end minus start. A drag from (10,20) to
            // (60,45) shows "50x25", and dragging up or left gives negative numbers. Panel 2 keeps
            // its last coordinates meanwhile.
            m_panels[2]->setText(QStringLiteral("%1x%2")
                                     .arg(m_engine.EndPoint.x() - m_engine.StartPoint.x())
                                     .arg(m_engine.EndPoint.y() - m_engine.StartPoint.y()));
        } else {
            m_panels[1]->setText(numberText(x) + QLatin1Char(',') + numberText(y));
            m_panels[2]->clear();
        }
    } catch (const std::exception& e) {
        report(e);
    }
}

// --- errors --------------------------------------------------------------------------------------

void frmPaint::report(const std::exception& e, int code)
{
    mdlGeneral::ShowPaintError(code, QString::fromStdString(e.what()));
}

// Runs f and turns any std::exception into a report with the given error code. Nearly every entry
// point from Qt goes through this, so no exception reaches the event loop.
template <class F> void frmPaint::guarded(F&& f, int code)
{
    try {
        f();
    } catch (const std::exception& e) {
        report(e, code);
    }
}

// --- activation, keys, closing -------------------------------------------------------------------

void frmPaint::Form_Activate()
{
    // Runs on every show and every reactivation, for example after a dialog closes, so the title,
    // the canvas focus and Paste are put back each time.
    modMainModule::ActiveFormTitle = QStringLiteral("Paint Editor");
    setWindowTitle(modMainModule::ActiveFormTitle);
    picPaint->setFocus();
    if (QAction* paste = menuAction(QStringLiteral("mnuPaste")))
        paste->setEnabled(true);
}

void frmPaint::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { Form_Activate(); });
}

void frmPaint::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Only gaining activation counts. Losing it leaves the title as it is.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { Form_Activate(); });
}

void frmPaint::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPaint::closeEvent(QCloseEvent* e)
{
    // The title saved at construction is put back before the save question.
    modMainModule::ActiveFormTitle = SavedTitle;
    // After a successful Save As the window closes with m_closedBySave set, so it is not asked
    // again. Answer 6 saves first, 7 closes without saving, and any other answer keeps the window
    // open.
    if (IsModified && !m_closedBySave) {
        const int answer = askToSave();
        if (answer == 6) {
            Save();
            // The save did not happen (cancelled or failed): the window stays.
            if (IsModified && !m_closedBySave) {
                e->ignore();
                return;
            }
        } else if (answer != 7) {
            e->ignore();
            return;
        }
    }
    QDialog::closeEvent(e);
}

QAction* frmPaint::menuAction(const QString& name) const
{
    // Linear search by object name; the first match wins, and nullptr when no action has that
    // name.
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool frmPaint::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtText) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Escape in the text box closes the whole window, as it does on the canvas.
            if (k->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            guarded([&] { txtText_KeyDown(k->key()); });
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat())
                guarded([&] { txtText_KeyUp(k->key()); });
            break;
        }
        // A focus change to another widget in this window commits the typed text through
        // txtText_LostFocus.
        case QEvent::FocusOut: {
            // Only a move of the focus inside the window finishes the text, not a dialog or
            // another window taking it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                guarded([this] { txtText_LostFocus(); });
            break;
        }
        // The double click is consumed so the line edit does not also act on it, and it commits
        // the text instead.
        case QEvent::MouseButtonDblClick:
            guarded([this] { txtText_DblClick(); });
            return true;
        default:
            break;
        }
        return QDialog::eventFilter(watched, e);
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return QDialog::eventFilter(watched, e);
    // std::find gives 10 for a label that is not a brush picture. Brush pictures only react to a
    // left press, and other events pass on.
    const int brush = int(std::find(imgBrush.begin(), imgBrush.end(), label) - imgBrush.begin());
    if (brush < 10) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            guarded([&] { imgBrush_MouseDown(brush); });
        return QDialog::eventFilter(watched, e);
    }
    // 26 here means the label is one of the two colour boxes, not a palette swatch.
    const int colour = int(std::find(lblColor.begin(), lblColor.end(), label) - lblColor.begin());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (colour < 26)
            guarded([&] { lblColor_MouseDown(colour, buttonOf(static_cast<QMouseEvent*>(e)->button())); });
        break;
    case QEvent::MouseButtonDblClick:
        if (label == lblForeColor)
            mnuForeColor_Click();
        else if (label == lblFillColor)
            mnuFillColor_Click();
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // Hovering a swatch shows hint 1. The foreground box shows hint 2 and the fill box hint 3,
        // each telling that a double click opens the colour dialog.
        guarded([&] { UpdateStatusBar(colour < 26 ? 1 : label == lblForeColor ? 2 : 3, 0, 0, 0, false); });
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

// --- the canvas ----------------------------------------------------------------------------------

void frmPaint::picPaint_MouseDown(int button, int shift, int x, int y)
{
    guarded(
        [&] {
            // A press on the canvas gives it the focus, except while the text box is moved.
            if (!(m_engine.CurrentTool == paint::ToolText && m_textShown))
                picPaint->setFocus(Qt::MouseFocusReason);
            // Coordinates shown only update here when the engine took the press. The error code
            // marks failures as tool errors.
            m_engine.mouseDown(button, shift, x, y);
            if (m_engine.IsMouseDown)
                UpdateStatusBar(0, x, y, 0, false);
        },
        mdlGeneral::PaintErrorTool);
}

void frmPaint::picPaint_MouseMove(int button, int shift, int x, int y)
{
    guarded([&] {
        m_engine.mouseMove(button, shift, x, y);
        // The coordinate panel follows every move, with or without a button.
        UpdateStatusBar(0, x, y, 0, false);
    });
}

void frmPaint::picPaint_MouseUp(int button, int shift, int x, int y)
{
    guarded([&] {
        m_engine.mouseUp(button, shift, x, y);
        // After a release the status goes back to the idle hint, and panel 2 shows 0,0.
        UpdateStatusBar(0, 0, 0, 0, false);
    });
}

void frmPaint::picPaint_DblClick()
{
    guarded([this] {
        m_engine.DoubleClickAction();
        UpdateStatusBar(0, 0, 0, 0, false);
    });
}

// Enter acts as a double click, which finishes a polygon or curve as the tool hints say.
void frmPaint::picPaint_KeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        picPaint_DblClick();
}

void frmPaint::canvasChanged()
{
    // The canvas widget is always the image plus a one-pixel border on each side. A size change
    // marks CanvasResized, so the end of a handle drag pushes an undo step, and relayouts for the
    // scroll bars.
    if (picPaint->size() != m_engine.image().size() + QSize(2, 2)) {
        picPaint->resize(m_engine.image().size() + QSize(2, 2));
        CanvasResized = true;
        Form_Resize();
    }
    const bool curve = m_engine.curveShown();
    for (int i = 0; i < 4; ++i) {
        // Curve handles follow the engine's handle points, shifted by the border, and show only
        // while a curve is being edited.
        imgBezier[size_t(i)]->move(m_engine.handleTopLeft(i) + QPoint(1, 1));
        imgBezier[size_t(i)]->setVisible(curve);
    }
    picPaint->update();
}

void frmPaint::coloursChanged()
{
    setBackground(lblForeColor, m_engine.foreColor());
    setBackground(lblFillColor, m_engine.fillColor());
}

void frmPaint::setSelectionActions(bool enabled)
{
    for (const char* name : { "mnuCut", "mnuCopy", "mnuDelete", "mnuCrop" })
        if (QAction* a = menuAction(QLatin1String(name)))
            a->setEnabled(enabled);
}

void frmPaint::selectionShown(bool shown)
{
    setSelectionActions(shown);
}

// --- undo ring -----------------------------------------------------------------------------------

QSize frmPaint::canvasOuterTwips() const
{
    // Outer size in twips, border included. A 400 by 300 image gives 6030 by 4530. restoreSlot
    // turns the slot's tag back into an image size with tw, minus the border.
    const QSize inner = m_engine.image().size();
    return QSize((inner.width() + 2) * 15, (inner.height() + 2) * 15);
}

void frmPaint::setUndoRedo(bool undo, bool redo)
{
    menuAction(QStringLiteral("mnuUndo"))->setEnabled(undo);
    menuAction(QStringLiteral("mnuRedo"))->setEnabled(redo);
}

void frmPaint::SetImageBuffer()
{
    // The snapshot records the picture and its outer size. Any new step disables Redo in the menu.
    m_ring.push(m_engine.image(), canvasOuterTwips());
    IsModified = true;
    setUndoRedo(true, false);
    // Emitted after each undo step, so listeners can follow every finished change.
    Q_EMIT imageBufferSet();
}

void frmPaint::ResetImageBuffers()
{
    // Starts the ring over with the current picture as its only slot, so neither Undo nor Redo is
    // possible.
    m_ring.reset(m_engine.image(), canvasOuterTwips());
    setUndoRedo(false, false);
}

void frmPaint::restoreSlot(const paint::UndoRing::Slot& slot)
{
    m_engine.setImage(slot.image);
    const QSize outer = paint::UndoRing::tagSize(slot.tag);
    // The restored size is at least 1 by 1 even if the tag is smaller than the border.
    m_engine.resizeCanvas(std::max(1, tw(outer.width()) - 2), std::max(1, tw(outer.height()) - 2));
    AdjustPaintResizeBox();
    Form_Resize();
}

void frmPaint::mnuUndo_Click()
{
    guarded([this] {
        if (!m_ring.canUndo())
            return;
        // Leaving the zoom first means the restored full-size picture is not overwritten later by
        // picZoom.
        ZoomCanvas(0, 0, true);
        // A floating selection is dropped, otherwise any pending figure is finished, before the
        // older picture replaces the canvas.
        if (m_engine.selectionShown()) {
            m_engine.DropSelection();
            picPaint->setFocus();
        } else {
            m_engine.DoubleClickAction();
        }
        restoreSlot(m_ring.undo());
        setUndoRedo(m_ring.canUndo(), true);
    });
}

void frmPaint::mnuRedo_Click()
{
    guarded([this] {
        if (!m_ring.canRedo())
            return;
        ZoomCanvas(0, 0, true);
        // The selection is hidden, not dropped, so it does not write into the picture being
        // restored.
        m_engine.hideSelection();
        setSelectionActions(false);
        restoreSlot(m_ring.redo());
        setUndoRedo(true, m_ring.canRedo());
        m_engine.DoubleClickAction();
    });
}

// --- filters and effects -------------------------------------------------------------------------

void frmPaint::RunFilter(int mode, int x, int y)
{
    guarded([&] {
        // A filter brush dab comes with real coordinates. (-1,-1) means the whole picture, or the
        // selection when one is shown.
        const bool dab = m_engine.CurrentTool == paint::ToolFilterBrush && !(x == -1 && y == -1);
        // Whatever is done to the zoomed picture would be lost at the return to zoom 1.
        if (!dab)
            ZoomCanvas(0, 0, true);
        const bool onSelection = m_engine.selectionShown();
        if (!onSelection)
            m_engine.DoubleClickAction();
        // Replace Colours turns the foreground colour into the fill colour. The pair is kept in
        // members for later use.
        if (mode == mdlFilter::FilterReplaceColors) {
            ReplaceFromColor = m_engine.foreColor().rgb();
            ReplaceToColor = m_engine.fillColor().rgb();
        }
        mdlFilter::FilterOptions options;
        options.replaceFrom = ReplaceFromColor;
        options.replaceTo = ReplaceToColor;
        options.random = m_engine.randomSource();
        options.progress = [this](int percent) {
            UpdateStatusBar(4, 0, 0, percent, false);
            // The filter runs without returning to the event loop, so the panel is repainted by
            // hand for the progress to appear.
            m_panels[0]->repaint();
        };
        if (dab) {
            // The dab is a square of half-side DotSizeIndex. At (50,40) with index 3 it covers x
            // 47–53 and y 37–43.
            const int p = m_engine.DotSizeIndex;
            // A square lying wholly left of or above the picture is skipped.
            if (x + p < 0 || y + p < 0)
                return;
            int x0 = x - p;
            int y0 = y - p;
            int x1 = x + p;
            int y1 = y + p;
            m_engine.editImage([&](QImage& image) { mdlFilter::ApplyFilter(mode, image, x0, y0, x1, y1, options); });
            // A dab adds no undo step of its own.
            return;
        }
        int x0 = -1;
        int y0 = -1;
        int x1 = -1;
        int y1 = -1;
        if (onSelection) {
            QImage picture = m_engine.selectionImage();
            // A selection is filtered as a separate picture and put back; the picture under it is
            // unchanged, so no undo step is pushed for it.
            mdlFilter::ApplyFilter(mode, picture, x0, y0, x1, y1, options);
            m_engine.setSelectionImage(picture);
        } else {
            m_engine.editImage([&](QImage& image) { mdlFilter::ApplyFilter(mode, image, x0, y0, x1, y1, options); });
        }
        // A filtered selection is no longer what lies under it.
        m_engine.DrawSelectionRect();
        if (!onSelection)
            SetImageBuffer();
    });
}

void frmPaint::RunEffect(int code, float factor, float angle)
{
    guarded([&] {
        ZoomCanvas(0, 0, true);
        const bool onSelection = m_engine.selectionShown();
        if (!onSelection)
            m_engine.DoubleClickAction();
        // Resize reads the size-mode items, and Rotate reads the direction item, before the effect
        // runs.
        if (code == mdlEffect::EffectResize) {
            m_effects.ResizeFactorX = mnuSizeMode[2]->isChecked() ? 1.0f : factor;
            m_effects.ResizeFactorY = mnuSizeMode[1]->isChecked() ? 1.0f : factor;
        } else if (code == mdlEffect::EffectRotate) {
            m_effects.RotateClockwise = mnuRotateDirection[0]->isChecked();
            m_effects.RotateAngle = angle;
        }
        // The effect works on the selection when one is shown, otherwise on the whole picture. The
        // background colour goes to the effect as well.
        const QImage target = onSelection ? m_engine.selectionImage() : m_engine.image();
        // A resize that would pass the largest size does nothing (the undo step still comes).
        if (code != mdlEffect::EffectResize || mdlEffect::ResizeFits(target.width(), target.height(), factor)) {
            const QImage result = mdlEffect::ApplyImageEffect(code, target, m_engine.background(), m_effects);
            if (onSelection)
                m_engine.setSelectionImage(result);
            else
                m_engine.setImage(result);
            // Only the whole picture changes size; the handles are moved to its new edges.
            AdjustPaintResizeBox();
        }
        m_engine.DrawSelectionRect();
        if (!onSelection)
            SetImageBuffer();
    });
}

// --- clipboard and selection commands ------------------------------------------------------------

void frmPaint::mnuCopy_Click()
{
    guarded([this] {
        // Nothing is copied when the selection holds no picture. A successful copy enables Paste.
        if (m_engine.selectionImage().isNull())
            return;
        QGuiApplication::clipboard()->setImage(m_engine.selectionImage());
        menuAction(QStringLiteral("mnuPaste"))->setEnabled(true);
    });
}

void frmPaint::mnuDelete_Click()
{
    guarded([this] {
        // Deleting always adds an undo step and disables the selection commands.
        m_engine.deleteSelection();
        picPaint->setFocus();
        setSelectionActions(false);
        SetImageBuffer();
    });
}

void frmPaint::mnuCut_Click()
{
    // The hidden selection still holds its picture for the copy.
    mnuDelete_Click();
    // Delete runs first because, as noted above, the hidden selection still holds its picture for
    // the copy.
    mnuCopy_Click();
}

void frmPaint::mnuPaste_Click()
{
    guarded([this] {
        // A paste made on the zoomed picture would be lost at the return to zoom 1.
        ZoomCanvas(0, 0, true);
        // A moved selection still floating under the select tool is dropped into the picture;
        // otherwise any pending figure is finished.
        if (m_engine.selectionShown() && m_engine.CurrentTool == paint::ToolSelect && !m_engine.SelectionInPlace)
            m_engine.DropSelection();
        else
            m_engine.DoubleClickAction();
        const QImage picture = QGuiApplication::clipboard()->image();
        // With no picture on the clipboard, the steps above still take effect, but nothing is
        // pasted.
        if (picture.isNull())
            return; // nothing to paste
        m_engine.hideSelection();
        // The pasted picture becomes a selection, so the select tool is chosen first.
        // optTools_Click does not drop the selection for that tool.
        if (m_engine.CurrentTool != paint::ToolSelect)
            optTools_Click(paint::ToolSelect);
        m_engine.pasteSelection(picture);
        setSelectionActions(true);
    });
}

void frmPaint::mnuCrop_Click()
{
    guarded([this] {
        // Without a shown selection, crop does nothing.
        if (!m_engine.selectionShown())
            return;
        const QImage picture = m_engine.selectionImage();
        m_engine.hideSelection();
        // The selection's picture becomes the whole picture, and the window relayouts for its new
        // size.
        m_engine.setImage(picture);
        setSelectionActions(false);
        SetImageBuffer();
        AdjustPaintResizeBox();
        Form_Resize();
    });
}

void frmPaint::mnuClear_Click()
{
    guarded([this] {
        ZoomCanvas(0, 0, true);
        // Pending figures are finished before clearing, and clearing adds an undo step.
        m_engine.DoubleClickAction();
        m_engine.clear();
        SetImageBuffer();
    });
}

// --- files ---------------------------------------------------------------------------------------

void frmPaint::UpdateCaption()
{
    // A picture never saved shows as "untitled". Otherwise the full path is shown.
    const QString name = DocumentFileName.isEmpty() ? QStringLiteral("untitled") : DocumentFileName;
    setWindowTitle(name + QStringLiteral(" - Pixora Paint"));
}

int frmPaint::askToSave()
{
    // Returns the answer code that closeEvent and saveChangesFirst compare with 6 and 7.
    return dialogs::plainMessage(
        QStringLiteral("Do you want to save the changes?"), 3 + 48, modMainModule::AppTitle, this);
}

bool frmPaint::saveChangesFirst()
{
    // An unmodified picture goes on without asking. Answer 7 goes on without saving, and any
    // answer but 6 stops.
    if (!IsModified)
        return true;
    const int answer = askToSave();
    if (answer == 7)
        return true;
    if (answer != 6)
        return false;
    // A Save that goes through a successful Save As closes the window and sets m_closedBySave.
    // False then stops New or Open on a closing window.
    Save();
    // Go on only when the changes were saved and the window is still there.
    return !m_closedBySave && !IsModified;
}

void frmPaint::NewPicture()
{
    // Drops the zoom snapshot and brings the resize handles back if zoomed, then empties the
    // picture and starts a new undo ring with no file name.
    picZoom = QImage();
    if (ZoomFactor != 1.0f) {
        ZoomFactor = 1.0f;
        for (auto* h : picPaintResize)
            h->show();
    }
    // Figures in progress are abandoned here, not committed into the picture about to be cleared.
    m_engine.abandonFigures();
    m_engine.clear();
    IsModified = false;
    DocumentFileName.clear();
    UpdateCaption();
    AdjustPaintResizeBox();
    ResetImageBuffers();
    setSelectionActions(false);
}

void frmPaint::mnuNew_Click()
{
    guarded([this] {
        if (saveChangesFirst())
            NewPicture();
    });
}

void frmPaint::mnuOpen_Click()
{
    guarded(
        [this] {
            // A cancelled save question or a failed save stops the open before the file dialog
            // appears.
            if (!saveChangesFirst())
                return;
            const QString path = dialogs::getOpenFileName(this, QStringLiteral("Open"),
                richcontent::picturesFolder() + QLatin1Char('/'),
                QStringLiteral("All Picture Files (*.bmp *.dib *.gif *.jpg *.jpeg *.wma *.emf *.ico *.cur);;"
                               "Bitmaps (*.bmp *.dib);;GIF Images (*.gif);;JPEG Images (*.jpg *.jpeg);;"
                               "MetaFiles (*.wma *.emf);;Icons (*.ico *.cur);;All Files (*)"));
            if (path.isEmpty())
                return;
            // Read first, so that a file that is no picture leaves the canvas as it was.
            QImageReader reader(path);
            // The format is taken from the content, so a picture with a wrong extension still
            // opens.
            reader.setDecideFormatFromContent(true);
            const QImage picture = reader.read();
            if (picture.isNull()) {
                mdlGeneral::ShowPaintError(mdlGeneral::PaintErrorOpen);
                return;
            }
            // NewPicture runs only after a good read. It resets zoom, figures and name before the
            // loaded picture goes in.
            NewPicture();
            m_engine.setImage(picture);
            DocumentFileName = path;
            UpdateCaption();
            // The undo ring restarts with the loaded picture as its first slot.
            ResetImageBuffers();
            // Reapplying the current tool refreshes its frames, cursor and status for the new
            // picture.
            optTools_Click(m_engine.CurrentTool);
            AdjustPaintResizeBox();
            Form_Resize();
        },
        mdlGeneral::PaintErrorOpen);
}

bool frmPaint::Save()
{
    // With no file name, Save becomes Save As. It succeeds when the picture is left unmodified.
    if (DocumentFileName.isEmpty()) {
        SaveAs();
        return !IsModified;
    }
    try {
        // The zoom is left and any floating selection is dropped first, so the file gets the
        // full-size picture with everything on it.
        ZoomCanvas(0, 0, true);
        // A pasted or moved selection still floating belongs in the picture that is saved.
        m_engine.DropSelection();
        QString why;
        // On a write failure, an error shows and the picture stays modified.
        if (!paint::writePicture(m_engine.image(), DocumentFileName, &why)) {
            mdlGeneral::ShowPaintError(mdlGeneral::PaintErrorWrite);
            return false;
        }
        IsModified = false;
        UpdateCaption();
        return true;
    } catch (const std::exception& e) {
        report(e, mdlGeneral::PaintErrorWrite);
        return false;
    }
}

void frmPaint::mnuSave_Click()
{
    Save();
}

void frmPaint::SaveAs()
{
    guarded(
        [this] {
            const QString images = richcontent::picturesFolder() + QLatin1Char('/');
            QString initial = images;
            // A relative initial file name is taken inside the pictures folder. An absolute one is
            // used as it is.
            if (!InitialPictureFile.isEmpty())
                initial = QFileInfo(InitialPictureFile).isAbsolute() ? InitialPictureFile : images + InitialPictureFile;
            QString path = dialogs::getSaveFileName(
                this, QStringLiteral("Save As"), initial, QStringLiteral("Gif (*.gif);;JPEG (*.jpg);;BMP (*.bmp)"));
            if (path.isEmpty())
                return; // cancelled: the window stays
            // A bare name takes the extension of the first filter entry, the one the dialog starts with.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".gif");
            // Only extensions paint::pictureFormatOf recognises are accepted. Other names get a
            // message and the window stays.
            if (paint::pictureFormatOf(path) == paint::PictureFormat::Unknown) {
                mdlGeneral::ShowPaintError(mdlGeneral::PaintErrorText,
                    QStringLiteral("Pictures are saved as GIF (.gif), JPEG (.jpg, .jpeg) or BMP (.bmp) files only."));
                return;
            }
            const QFileInfo target(path);
            // An existing read-only file is written only after ConfirmClearReadOnly agrees.
            if (target.exists() && !target.isWritable() && !mdlGeneral::ConfirmClearReadOnly(path))
                return;
            const QString previous = DocumentFileName;
            DocumentFileName = path;
            // The shared file name tells the caller which picture was saved. It is cleared again
            // below if the save fails.
            modMainModule::PictureFileName = path;
            // DocumentFileName is now set, so this Save writes directly and does not come back
            // here.
            if (!Save()) {
                // Nothing was saved: the editor must not insert the name, and the window stays.
                modMainModule::PictureFileName.clear();
                DocumentFileName = previous;
                UpdateCaption();
                return;
            }
            // A successful Save As ends the editor. The flag keeps closeEvent from asking about
            // changes.
            m_closedBySave = true;
            close();
        },
        mdlGeneral::PaintErrorWrite);
}

void frmPaint::mnuSaveAs_Click()
{
    SaveAs();
}

void frmPaint::mnuPrint_Click()
{
    guarded(
        [this] {
            platform::Printer printer;
            if (!printer.choose(this))
                return;
            // The zoom is left only after a printer has been chosen, so the full-size picture is
            // printed.
            ZoomCanvas(0, 0, true);
            printer.paintPicture(m_engine.image(), 0, 0);
            if (!printer.endDoc())
                mdlGeneral::ShowPaintError(mdlGeneral::PaintErrorPrint);
        },
        mdlGeneral::PaintErrorPrint);
}

void frmPaint::mnuAbout_Click()
{
    guarded([this] {
        // A created form that is not a dialog is deleted at once and nothing shows.
        QPointer<QWidget> about = Forms::create(QStringLiteral("frmAbout"));
        auto* dialog = qobject_cast<QDialog*>(about.data());
        if (!dialog) {
            delete about.data();
            return;
        }
        // The about dialog becomes a child of this window and keeps its own window flags. After it
        // closes it is deleted, and Form_Activate restores the title and focus.
        dialog->setParent(this, dialog->windowFlags());
        core::runModal(*dialog);
        delete about.data();
        Form_Activate();
    });
}

// --- tools ---------------------------------------------------------------------------------------

void frmPaint::optTools_MouseDown(int index)
{
    guarded([&] {
        // A figure in progress is finished with the old tool before the tool number changes.
        m_engine.DoubleClickAction();
        m_engine.CurrentTool = index;
    });
}

void frmPaint::optTools_Click(int index)
{
    guarded([&] {
        m_engine.CurrentTool = index;
        optTools[size_t(index)]->setChecked(true);
        showToolFrames();
        // Test mode skips the popup, so choosing the filter brush does not block.
        if (index == paint::ToolFilterBrush && !platform::isTestMode())
            mnuTFilter->popup(QCursor::pos());
        // Choosing zoom at factor 1 snapshots the picture; every later zoom step scales that copy.
        if (index == paint::ToolZoom && ZoomFactor == 1.0f)
            picZoom = m_engine.image().copy();
        // Leaving the select tool drops any floating selection into the picture.
        if (index != paint::ToolSelect)
            m_engine.DropSelection();
        // Pick and Hand keep the current zoom. Any other tool returns to zoom 1 first.
        if (index != paint::ToolPick && index != paint::ToolHand)
            ZoomCanvas(0, 0, true);
        UpdateStatusBar(0, 0, 0, 0, false);
        SetToolCursor();
        picPaint->setFocus();
    });
}

void frmPaint::chooseTool(int index)
{
    // Runs both halves in the order a mouse click on the button would.
    optTools_MouseDown(index);
    optTools_Click(index);
}

void frmPaint::showToolFrames()
{
    const ToolInfo& t = kTools[m_engine.CurrentTool];
    fraOptDot->setVisible(t.pen);
    fraOptFill->setVisible(t.fill);
    fraBrush->setVisible(t.brush);
}

void frmPaint::SetToolCursor()
{
    // Tools whose row has no pointer file use the system arrow.
    const char* file = kTools[m_engine.CurrentTool].cursor;
    if (!file) {
        picPaint->setCursor(Qt::ArrowCursor);
        return;
    }
    // A pointer file that cannot be read leaves the pointer as it was.
    if (auto cursor
        = paint::loadCursorFile(platform::programPath(QStringLiteral("images/Cursors/")) + QLatin1String(file)))
        picPaint->setCursor(*cursor);
}

void frmPaint::mnuFilterTools_Click(int index)
{
    // Filter items are made exclusive by hand. The index becomes the filter brush's mode.
    for (QAction* a : mnuFilterTools)
        a->setChecked(false);
    mnuFilterTools[size_t(index)]->setChecked(true);
    m_engine.ToolFilterMode = index;
    picPaint->setFocus();
}

// --- pen, fill, styles, colours, font ------------------------------------------------------------

void frmPaint::fraOptDot_MouseDown(int button, int x, int y)
{
    guarded([&] {
        if (button != paint::LeftButton) {
            fraOptDot->setProperty("chosenWhite", false);
            fraOptDot->update();
            return;
        }
        // Rows are 250 twips tall from 150, columns 75–325 and 325–575. A press at (400, 700) hits
        // row 2 and column 1, so DotSizeIndex becomes 5 and the box moves to (325, 650).
        int row = -1;
        for (int r = 0; r < 4; ++r)
            if (y >= 150 + 250 * r && y < 400 + 250 * r)
                row = r;
        int col = -1;
        if (x >= 75 && x < 325)
            col = 0;
        else if (x >= 325 && x < 575)
            col = 1;
        // A press between the dots keeps the current size but still repaints the chosen dot white.
        if (row >= 0 && col >= 0) {
            m_engine.DotSizeIndex = 2 * row + col;
            lblDot->move(tw(col == 0 ? 75 : 325), tw(150 + 250 * row));
        }
        fraOptDot->setProperty("chosenWhite", true);
        fraOptDot->update();
        picPaint->update(); // a pending figure takes the new pen
    });
}

void frmPaint::setFillHighlight()
{
    // Each highlight box starts 50 twips above its sample and is 60 twips wider on each side, so
    // it surrounds the 500 by 200 sample.
    const int tops[3] = { 150, 465, 780 };
    lblFill->setGeometry(tw(120), tw(tops[m_engine.FillOption]), tw(620), tw(300));
    fraOptFill->update();
}

void frmPaint::fraOptFill_MouseDown(int button, int x, int y)
{
    Q_UNUSED(x);
    guarded([&] {
        if (button != paint::LeftButton)
            return;
        // Bands of 300 twips with 25-twip gaps. A press at y 460 picks option 1; a press in a gap
        // changes nothing.
        if (y >= 125 && y < 425)
            m_engine.FillOption = 0;
        else if (y >= 450 && y < 750)
            m_engine.FillOption = 1;
        else if (y >= 775 && y < 1075)
            m_engine.FillOption = 2;
        else
            return;
        setFillHighlight();
    });
}

void frmPaint::imgBrush_MouseDown(int index)
{
    // The brush shape is the index of the picture clicked. The frame moves to surround it.
    m_engine.BrushShape = index;
    lblBrush->move(imgBrush[size_t(index)]->pos() - QPoint(4, 4));
}

void frmPaint::mnuBorderStyle_Click(int index)
{
    // Border styles are kept exclusive by hand.
    for (QAction* a : mnuBorderStyle)
        a->setChecked(false);
    mnuBorderStyle[size_t(index)]->setChecked(true);
    m_engine.BorderStyleIndex = index;
}

void frmPaint::mnuFillStyle_Click(int index)
{
    // Fill styles are kept exclusive by hand, including the hidden transparent item.
    for (QAction* a : mnuFillStyle)
        a->setChecked(false);
    mnuFillStyle[size_t(index)]->setChecked(true);
    m_engine.FillStyleIndex = index;
}

void frmPaint::lblColor_MouseDown(int index, int button)
{
    if (index < 0 || index >= 26)
        return;
    const QColor colour = QColor::fromRgb(kPalette[index]);
    // A left click sets the foreground and a right click the fill colour; other buttons do
    // nothing.
    if (button == paint::LeftButton)
        m_engine.setForeColor(colour);
    else if (button == paint::RightButton)
        m_engine.setFillColor(colour);
}

void frmPaint::mnuForeColor_Click()
{
    guarded([this] {
        // Cancelling keeps the colour the dialog started with.
        const QColor chosen = dialogs::getColor(this, m_engine.foreColor()).value_or(m_engine.foreColor());
        m_engine.setForeColor(chosen);
    });
}

void frmPaint::mnuFillColor_Click()
{
    guarded([this] {
        // As with the foreground colour, cancelling keeps the current fill colour.
        const QColor chosen = dialogs::getColor(this, m_engine.fillColor()).value_or(m_engine.fillColor());
        m_engine.setFillColor(chosen);
    });
}

void frmPaint::mnuFont_Click()
{
    guarded([this] {
        const dialogs::FontChoice preset { m_engine.font(), m_engine.foreColor() };
        // Cancelling keeps the current font and colour, which are still written back below.
        const dialogs::FontChoice chosen = dialogs::getFont(this, preset).value_or(preset);
        m_engine.setFont(chosen.font);
        txtText->setFont(chosen.font);
        QPalette pal = txtText->palette();
        pal.setColor(QPalette::Text, chosen.color);
        txtText->setPalette(pal);
        lblTextSize->setFont(chosen.font);
        m_engine.setForeColor(chosen.color);
        // The text box is resized for the new font with room for one more wide character.
        sizeTextBox(QStringLiteral("M"));
    });
}

// --- text ----------------------------------------------------------------------------------------

void frmPaint::textPress(int x, int y)
{
    // The first press opens an empty box at the press point, coloured like the picture and the
    // foreground. Later presses only move the box and keep its text.
    if (!m_textShown) {
        QPalette pal = txtText->palette();
        pal.setColor(QPalette::Base, m_engine.background());
        pal.setColor(QPalette::Window, m_engine.background());
        pal.setColor(QPalette::Text, m_engine.foreColor());
        txtText->setPalette(pal);
        // Adding 1 turns the image point into canvas-widget coordinates, past the border.
        txtText->move(x + 1, y + 1);
        txtText->clear();
        sizeTextBox(QStringLiteral("M"));
        m_textShown = true;
        txtText->show();
        txtText->setFocus();
    } else {
        txtText->move(x + 1, y + 1);
        txtText->setFocus();
    }
}

void frmPaint::sizeTextBox(const QString& extra)
{
    // The width is measured with one extra character, so the box already has room for the next one
    // typed.
    lblTextSize->setText(txtText->text() + extra);
    lblTextSize->adjustSize();
    txtText->resize(lblTextSize->sizeHint() + QSize(4, 4));
}

void frmPaint::commitText()
{
    // Clearing m_textShown first makes a second commit do nothing. That happens when the focus
    // loss after Enter arrives.
    if (!m_textShown)
        return;
    m_textShown = false;
    txtText->hide();
    // The box position minus the border gives the image point where the text is drawn.
    const QPoint at = txtText->pos() - QPoint(1, 1);
    m_engine.printText(at, txtText->text(), m_engine.font(), m_engine.foreColor());
    SetImageBuffer();
}

void frmPaint::txtText_KeyDown(int key)
{
    Q_UNUSED(key);
    // Key presses size for "M" and releases for "O", so the box grows before the character appears
    // and settles after.
    sizeTextBox(QStringLiteral("M"));
}

void frmPaint::txtText_KeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitText();
    } else if (key == Qt::Key_Escape) {
        m_textShown = false;
        txtText->hide();
    } else {
        sizeTextBox(QStringLiteral("O"));
    }
    // Once the text is finished, the focus goes back to the canvas.
    if (!m_textShown)
        picPaint->setFocus();
    UpdateStatusBar(0, 0, 0, 0, false);
}

void frmPaint::txtText_LostFocus()
{
    if (m_textShown)
        commitText();
}

void frmPaint::txtText_DblClick()
{
    commitText();
}

// --- zoom and pan --------------------------------------------------------------------------------

void frmPaint::zoomRelease(int x, int y, int shift)
{
    // At factor 1 the current picture becomes the base that all zoom levels scale.
    if (ZoomFactor == 1.0f)
        picZoom = m_engine.image().copy();
    const int tx = x * 15;
    const int ty = y * 15;
    // Only Ctrl alone zooms out. The point is taken in twips and divided by 1.25 to stay under the
    // pointer.
    if (shift == paint::CtrlKey) {
        ZoomFactor /= 1.25f;
        ZoomCanvas(paint::roundEven(tx / 1.25), paint::roundEven(ty / 1.25), false);
        return;
    }
    const double zoomWidth = (picZoom.width() + 2) * 15.0;
    const double zoomHeight = (picZoom.height() + 2) * 15.0;
    // Zooming in only happens while the next level, doubled, stays within 100000 twips each way. A
    // 400 by 300 image at factor 1 gives 6030 × 1.25 × 2 = 15075, well inside.
    if (zoomWidth * ZoomFactor * 1.25 * 2 <= 100000 && zoomHeight * ZoomFactor * 1.25 * 2 <= 100000) {
        ZoomFactor *= 1.25f;
        ZoomCanvas(paint::roundEven(tx * 1.25), paint::roundEven(ty * 1.25), false);
    }
}

void frmPaint::ZoomCanvas(int x, int y, bool reset)
{
    guarded([&] {
        // Leaving the zoom puts the unzoomed picture back and shows the resize handles again. At
        // factor 1 it does nothing.
        if (reset) {
            if (ZoomFactor == 1.0f)
                return;
            ZoomFactor = 1.0f;
            m_engine.setImage(picZoom);
            AdjustPaintResizeBox();
            Form_Resize();
            for (auto* h : picPaintResize)
                h->show();
            return;
        }
        for (auto* h : picPaintResize)
            h->hide();
        // The picture as it was when the zoom began, scaled; never less than a pixel.
        const int w = std::max(1, paint::roundEven(picZoom.width() * double(ZoomFactor)));
        const int h = std::max(1, paint::roundEven(picZoom.height() * double(ZoomFactor)));
        // Fast transformation keeps the enlarged pixels as hard blocks.
        m_engine.setImage(picZoom.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const int canvasWidth = picPaint->width() * 15;
        const int canvasHeight = picPaint->height() * 15;
        if (hscPaint->isVisibleTo(this)) {
            // Each bar is set so the aimed point lies in the visible part, whose size leaves out
            // the tool column and the other bar.
            const int v = windowWidthTwips() - kToolsWidth - (vscPaint->isVisibleTo(this) ? kBarThickness : 0);
            hscPaint->setValue(paint::ScrollValueFor(x, v, canvasWidth, hscPaint->maximum()));
        }
        if (vscPaint->isVisibleTo(this)) {
            const int v
                = m_innerHeight - kColorHeight - kStatusHeight - (hscPaint->isVisibleTo(this) ? kBarThickness : 0);
            vscPaint->setValue(paint::ScrollValueFor(y, v, canvasHeight, vscPaint->maximum()));
        }
        picPaint->setFocus();
    });
}

void frmPaint::panPress(int x, int y)
{
    // Without the grab pointer file, the pan does not start and an error shows.
    const auto grab = paint::loadCursorFile(platform::programPath(QStringLiteral("images/Cursors/handgrab.cur")));
    if (!grab) {
        mdlGeneral::ShowPaintError(mdlGeneral::PaintErrorTool);
        return;
    }
    picPaint->setCursor(*grab);
    // The press point is kept in window twips and the canvas position at the start in
    // m_dragOrigin.
    m_panStart = QPoint(x * 15 + m_canvasLeft, y * 15 + m_canvasTop);
    m_dragOrigin = QPoint(m_canvasLeft, m_canvasTop);
    IsDragging = true;
}

void frmPaint::panMove(int x, int y)
{
    if (!IsDragging)
        return;
    if (hscPaint->isVisibleTo(this)) {
        const int t = m_dragOrigin.x() - (m_panStart.x() - (x * 15 + m_canvasLeft));
        // The bar moves by the pointer's travel across the canvas in pixels: 20 pixels left of the
        // press point raises the value by 20, within the bar's range.
        const int value = paint::roundEven(hscPaint->value() + (m_canvasLeft - t) / 15.0);
        hscPaint->setValue(std::clamp(value, hscPaint->minimum(), hscPaint->maximum()));
    }
    if (vscPaint->isVisibleTo(this)) {
        const int t = m_dragOrigin.y() - (m_panStart.y() - (y * 15 + m_canvasTop));
        const int value = paint::roundEven(vscPaint->value() + (m_canvasTop - t) / 15.0);
        vscPaint->setValue(std::clamp(value, vscPaint->minimum(), vscPaint->maximum()));
    }
    picPaint->update();
}

void frmPaint::panRelease()
{
    IsDragging = false;
    SetToolCursor();
}

// --- resize handles ------------------------------------------------------------------------------

void frmPaint::picPaintResize_MouseDown(int index, int x, int y)
{
    Q_UNUSED(index);
    m_dragOrigin = QPoint(x, y);
    IsDragging = true;
    // Cleared so that only a size change during this drag, which canvasChanged marks, adds an undo
    // step.
    CanvasResized = false;
}

void frmPaint::picPaintResize_MouseMove(int index, int x, int y)
{
    guarded([&] {
        if (!IsDragging)
            return;
        // Each move changes the image size by the pointer's offset from the press point in the
        // handle's coordinates.
        int width = m_engine.image().width();
        int height = m_engine.image().height();
        const int dx = x - m_dragOrigin.x();
        const int dy = y - m_dragOrigin.y();
        // A change that would leave the canvas no width or height is ignored.
        if ((index == 0 || index == 2) && width + dx > 0)
            width += dx;
        if ((index == 1 || index == 2) && height + dy > 0)
            height += dy;
        m_engine.resizeCanvas(width, height);
        AdjustPaintResizeBox();
    });
}

void frmPaint::picPaintResize_MouseUp(int index)
{
    Q_UNUSED(index);
    IsDragging = false;
    // A drag that changed nothing adds no undo step.
    if (CanvasResized)
        SetImageBuffer();
    CanvasResized = false;
}
