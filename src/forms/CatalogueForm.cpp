/*
 * Runs one catalogue window that lists the records of an entity on one face and shows one of them
 * for entry on the other; a CatalogueEntity gives the names, columns and message sections, and a
 * CatalogueVariant switches the smaller behaviours. Both faces are built over the same rectangle,
 * and the list face is raised or hidden to change face. Every click is posted to the event loop
 * and ends in ExecuteAction, which counts nested actions so that a close asked for inside one
 * waits until the outermost ends. runAction hands each mode to its own method, and these call the
 * record hooks (Findingerror, AssingValue, writeRecord, deleteRecord, retrieve). m_intMode and
 * m_isDirty decide when a save question is asked, and the shared FillingControls flag keeps values
 * the code writes into the fields from counting as the user's changes.
 */
#include "forms/CatalogueForm.h"

#include "controls/ctlDMLOperation.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/GridExport.h"
#include "core/Processing.h"
#include "core/SessionEnd.h"
#include "core/SharedConnection.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/frmProcessing.h"
#include "forms/CatalogueParts.h"
#include "forms/CatalogueRecord.h"
#include "forms/CourseChain.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <memory>
#include <optional>
#include <utility>

using namespace modMainModule;

using catalogue::errorNumberOf;
using catalogue::FillingGuard;

namespace {

// An open drop-down list may close itself while Esc is still offered to the window's shortcuts, so
// the window's Esc no longer sees the list: this remembers that the key went down over an open list
// until the key itself is delivered.
class EscapeOverPopup : public QObject
{
public:
    // Made on first use, owned by the application and installed as a filter of every object's
    // events, so it sees Esc whichever window has the focus.
    static EscapeOverPopup& instance()
    {
        // A QPointer, so a watcher deleted with the application is made again on the next call
        // instead of being used after its deletion.
        static QPointer<EscapeOverPopup> watcher;
        if (!watcher) {
            watcher = new EscapeOverPopup(qApp);
            qApp->installEventFilter(watcher);
        }
        return *watcher;
    }
    // True once after Esc went down over an open list.
    bool take() { return std::exchange(m_overPopup, false); }

protected:
    // For Esc over an open list: ShortcutOverride sets the flag, the list closes itself, the
    // window's shortcut fires and take() returns true, then the KeyPress clears whatever is left,
    // so the flag never reaches the next Esc.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The shortcut is tried between the key's offer and its delivery.
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Only ShortcutOverride can set the flag; KeyPress and KeyRelease always clear it.
            if (type != QEvent::ShortcutOverride)
                m_overPopup = false;
            else if (QApplication::activePopupWidget())
                m_overPopup = true;
        }
        // It only watches: every event goes on to its target unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    // True only between the ShortcutOverride of an Esc over an open list and that key's KeyPress,
    // or until take() reads it.
    bool m_overPopup = false;
};

// Used by the search box, the grid and every field passed to watchField.
const QString kListFont = QStringLiteral("Arial Unicode MS");
// Colours are kept in this long form and turned into QColor by platform::vbColor in setBack and
// Form_Load.
constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr long kFocusColour = 13697023; // RGB 255, 255, 208
constexpr long kNoFocusColour = 16777215; // white

// Places (pixels) of the window's parts.
constexpr int kWindowWidth = 787;
constexpr int kWindowHeight = 580;
constexpr int kFrameTop = 34;
// 580 - 34 - 4 = 542 pixels for each face.
constexpr int kFrameHeight = kWindowHeight - kFrameTop - 4;
constexpr int kFrameWidth = 784;
constexpr int kGridTop = 50;
// With the defaults the grid is 542 - 50 - 62 = 430 pixels high.
constexpr int kBottomBand = 62; // page size and page bar below the grid

// Index 0 is the previous arrow and 1 the next, the same order as m_arrows and arrowPicture(i ==
// 1).
const char* const kArrowTips[2] = { "Previous Record", "Next Record" };

// Sets the Base role, the background of the text area of a field, which is what the focus
// colouring changes.
void setBack(QWidget* w, long vbColour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, platform::vbColor(vbColour));
    w->setPalette(pal);
}

// A 22 by 22 picture: a circle, blue when hovered and grey otherwise, with a white triangle that
// points right for next and left for previous.
QPixmap arrowPicture(bool next, bool hover)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(18, 144, 233) : QColor(120, 120, 120));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setBrush(Qt::white);
    QPolygonF tri;
    if (next)
        tri << QPointF(8, 6) << QPointF(16, 11) << QPointF(8, 16);
    else
        tri << QPointF(14, 6) << QPointF(6, 11) << QPointF(14, 16);
    p.drawPolygon(tri);
    return pm;
}

// Each side is raised to at least 1, since a pixmap of zero size is null and cannot be filled.
QPixmap lineOf(int width, int height, const QColor& colour)
{
    QPixmap pm(std::max(1, width), std::max(1, height));
    pm.fill(colour);
    return pm;
}

// A missing or unreadable file throws error 53 and the label keeps the picture it had; in
// loadImages that throw also skips every picture set after it.
void setPictureOrKeep(QLabel* label, const QString& path)
{
    QPixmap pm;
    if (!QFileInfo::exists(path) || !pm.load(path))
        throw platform::Error(53, QStringLiteral("File not found: %1").arg(path));
    // A ClickableImage is given the path, any other label the pixmap already loaded.
    if (auto* image = qobject_cast<platform::ClickableImage*>(label))
        image->setPicture(path);
    else
        label->setPixmap(pm);
}

// Counts the actions running; the window unloads only when the outermost one ends, and then from
// the event loop: callers above the outermost frame may still be using the window.
class ActionScope
{
public:
    // Each ExecuteAction makes one of these, so m_depth is the number of actions running on the
    // stack.
    ActionScope(int& depth, bool& pending, QWidget* form)
        : m_depth(depth)
        , m_pending(pending)
        , m_form(form)
    {
        ++m_depth;
    }
    // For a save that lists afterwards the depth goes 1, 2, back to 1 and then 0; only at 0 is a
    // pending unload posted, by the window's object name.
    ~ActionScope()
    {
        if (--m_depth == 0 && m_pending) {
            m_pending = false;
            Forms::unloadLater(m_form->objectName());
        }
    }
    // Not copyable: a copy would lower the depth twice.
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    // References into the window's own counters, which outlive every scope.
    int& m_depth;
    bool& m_pending;
    QWidget* m_form;
};

// Runs the code when the scope ends, whichever way.
template <typename F> class AtEnd
{
public:
    // The function runs in the destructor, so on a normal return, an early return and an exception
    // alike.
    explicit AtEnd(F f)
        : m_f(std::move(f))
    {
    }
    ~AtEnd() { m_f(); }
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    F m_f;
};

} // namespace

// The object name comes from the entity's formName, and Forms::unload and unloadLater find the
// window by that name, so it must be unique among open windows.
CatalogueForm::CatalogueForm(CatalogueEntity entity, CatalogueVariant variant, QWidget* parent)
    : QWidget(parent)
    , m_entity(std::move(entity))
    , m_variant(std::move(variant))
{
    setObjectName(m_entity.formName);
    setWindowTitle(m_entity.entityName);
    setProperty("Tag", m_entity.entityName);
    // Closing never deletes the window by itself; it goes only through Forms unloading.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(kWindowWidth, kWindowHeight);
    setMouseTracking(true);
    buildControls();
    connectHandlers();
    Forms::add(this);
}

// Checks the permission of list mode and drops any exception, since an exception may not leave a
// destructor.
CatalogueForm::~CatalogueForm()
{
    // The closing: the record object goes with the window.
    try {
        CheckPermission(action::MODE_LIST);
    } catch (...) {
    }
    ChildFormOpen = false;
}

// Creates every control with fixed pixel places; the entry face is made before the list face so
// the list face is above it in stacking order.
void CatalogueForm::buildControls()
{
    setAutoFillBackground(true);

    m_lblFormCaption = new QLabel(m_entity.entityName, this);
    m_lblFormCaption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont cf(QStringLiteral("Verdana"));
    cf.setPointSizeF(10);
    cf.setBold(true);
    m_lblFormCaption->setFont(cf);
    m_lblFormCaption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_lblFormCaption->setGeometry(12, 3, 520, 20);

    // Two close pictures at one place, [0] plain and [1] hover; only one is shown at a time, and
    // only [1] has its click connected.
    for (int i = 0; i < 2; ++i) {
        m_imgClose[i] = new platform::ClickableImage(this);
        m_imgClose[i]->setObjectName(QStringLiteral("imgClose_%1").arg(i));
        m_imgClose[i]->setGeometry(kWindowWidth - 28, 5, 17, 17);
        m_imgClose[i]->setPixmap(lineOf(17, 17, i == 0 ? QColor(200, 60, 60) : QColor(235, 80, 80)));
    }
    m_imgClose[1]->hide();
    m_imgClose[1]->setCursor(Qt::PointingHandCursor);

    // Entry face first, so the list frame lies over it where the list face leaves it behind.
    m_frAddUpdateView = new QFrame(this);
    m_frAddUpdateView->setObjectName(QStringLiteral("frAddUpdateView"));
    m_frAddUpdateView->setGeometry(1, kFrameTop, kFrameWidth, kFrameHeight);
    m_frAddUpdateView->setAutoFillBackground(true);
    m_frAddUpdateView->setMouseTracking(true);

    // Holds the id of the record the entry face shows; editedId and deleteAction read it, and it
    // is never shown.
    m_idBox = new QLineEdit(m_frAddUpdateView);
    m_idBox->setObjectName(m_entity.idBoxName);
    m_idBox->hide();

    // The record bar at the bottom of the entry face; placeFaces finds it by the name "Picture1",
    // so the name must stay.
    m_picture1 = new QWidget(m_frAddUpdateView);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(10, kFrameHeight - 52, kFrameWidth - 20, 40);
    m_picture1->setMouseTracking(true);
    // For each arrow the hover and plain labels stay hidden and only keep pictures; the visible
    // arrow copies one of them when the mouse enters or leaves.
    for (int i = 0; i < 2; ++i) {
        m_navigateHover[i] = new QLabel(m_picture1);
        m_navigateHover[i]->setObjectName(QStringLiteral("imgNavigateHover_%1").arg(i));
        m_navigateHover[i]->setPixmap(arrowPicture(i == 1, true));
        m_navigateHover[i]->hide();
        m_navigationOn[i] = new QLabel(m_picture1);
        m_navigationOn[i]->setObjectName(QStringLiteral("imgNavigationOn_%1").arg(i));
        m_navigationOn[i]->setPixmap(arrowPicture(i == 1, false));
        m_navigationOn[i]->hide();
        m_arrows[i] = new platform::ClickableImage(m_picture1);
        m_arrows[i]->setObjectName(QStringLiteral("imgRecordNavigation_%1").arg(i));
        m_arrows[i]->setScaledContents(false);
        m_arrows[i]->setPixmap(arrowPicture(i == 1, false));
        m_arrows[i]->setToolTip(QLatin1String(kArrowTips[i]));
        m_arrows[i]->setCursor(Qt::PointingHandCursor);
    }
    m_pageBar = new ctrlPageControl(m_picture1);
    m_arrows[0]->setGeometry(0, 10, 22, 22);
    m_pageBar->move(32, 9);
    // The bar shows Preview only where the window gives it the width.
    m_pageBar->resize(platform::tw(m_variant.pageBarWidth), m_pageBar->height());
    // The next arrow follows the bar: for a bar 300 pixels wide it starts at 32 + 300 + 10 = 342.
    m_arrows[1]->setGeometry(32 + m_pageBar->width() + 10, 10, 22, 22);

    // List face.
    m_frListView = new QFrame(this);
    m_frListView->setObjectName(QStringLiteral("frListView"));
    m_frListView->setGeometry(1, kFrameTop, kFrameWidth, kFrameHeight);
    m_frListView->setAutoFillBackground(true);
    m_frListView->setMouseTracking(true);

    m_imgSearch = new QLabel(m_frListView);
    m_imgSearch->setObjectName(QStringLiteral("imgSearch"));
    m_imgSearch->setGeometry(10, 10, 60, 20);
    m_imgSearch->setText(QStringLiteral("Search"));

    m_txtSearch = new QLineEdit(m_frListView);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setGeometry(74, 10, 260, 21);
    m_txtSearch->setFont(QFont(kListFont));

    // Go has a plain [0] and a hover [1] picture in one place, as the close button has.
    for (int i = 0; i < 2; ++i) {
        m_imgGo[i] = new platform::ClickableImage(m_frListView);
        m_imgGo[i]->setObjectName(QStringLiteral("imgGo_%1").arg(i));
        m_imgGo[i]->setGeometry(340, 10, 32, 20);
        m_imgGo[i]->setText(QStringLiteral("Go"));
        m_imgGo[i]->setAlignment(Qt::AlignCenter);
        m_imgGo[i]->setCursor(Qt::PointingHandCursor);
    }
    m_imgGo[1]->hide();

    // The add/edit/delete bar sits 12 pixels from the right edge of the list face.
    m_dml = new ctlDMLOperation(m_frListView);
    m_dml->move(kFrameWidth - m_dml->width() - 12, 9);

    m_imgblueline = new QLabel(m_frListView);
    m_imgblueline->setObjectName(QStringLiteral("imgblueline"));
    m_imgblueline->setGeometry(10, 38, kFrameWidth - 20, 3);
    m_imgblueline->setPixmap(lineOf(kFrameWidth - 20, 3, QColor(18, 110, 200)));
    m_imgblueline->setMouseTracking(true);

    // 542 - 50 - 62 = 430 with the constants above; setListFrameTop computes it the same way for
    // another frame height.
    const int gridHeight = kFrameHeight - kGridTop - kBottomBand;
    m_imgGridTopLine = new QLabel(m_frListView);
    m_imgGridTopLine->setObjectName(QStringLiteral("imgGridTopLine"));
    // The top line fills the 6 pixels just above the grid, from 44 to 50.
    m_imgGridTopLine->setGeometry(0, kGridTop - 6, kFrameWidth, 6);
    m_imgGridTopLine->setScaledContents(true);

    m_grid = new FlexGrid(m_frListView);
    m_grid->setObjectName(m_entity.gridName);
    m_grid->setGeometry(10, kGridTop, kFrameWidth - 20, gridHeight);
    m_grid->setFont(QFont(kListFont));
    m_grid->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The window filters the grid's events for its own context menu.
    m_grid->installEventFilter(this);

    m_imgGridBottomLine = new QLabel(m_frListView);
    m_imgGridBottomLine->setObjectName(QStringLiteral("imgGridBottomLine"));
    m_imgGridBottomLine->setGeometry(0, kGridTop + gridHeight, kFrameWidth, 6);
    m_imgGridBottomLine->setScaledContents(true);

    // The page band starts 8 pixels under the grid: 50 + 430 + 8 = 488.
    const int band = kGridTop + gridHeight + 8;
    m_imgPagination = new QLabel(m_frListView);
    m_imgPagination->setObjectName(QStringLiteral("imgPagination"));
    m_imgPagination->setGeometry(10, band, kFrameWidth - 20, 40);
    m_imgPagination->setPixmap(lineOf(kFrameWidth - 20, 40, QColor(238, 242, 248)));

    m_lblPageSize = new QLabel(QStringLiteral("Page Size:"), m_frListView);
    m_lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    m_lblPageSize->setGeometry(22, band + 10, 72, 20);
    m_cboPageSize = new TwoColumnCombo(m_frListView);
    m_cboPageSize->setObjectName(QStringLiteral("cboPageSize"));
    m_cboPageSize->setGeometry(96, band + 9, 62, 22);

    m_nav = new ctrlNavigation(m_frListView);
    m_nav->move(kFrameWidth - m_nav->width() - 20, band + 4);

    // Search box and page size list change colour with the focus like the entry fields.
    watchFocus(m_txtSearch);
    watchFocus(m_cboPageSize);
}

// Moves the list face down or up and keeps its bottom 4 pixels above the window's: for a top of 60
// the frame is 516 high, the grid 404 and the page band at 462; the entry face is not moved here.
void CatalogueForm::setListFrameTop(int pixels)
{
    m_frListView->setGeometry(1, pixels, kFrameWidth, kWindowHeight - pixels - 4);
    const int frameHeight = m_frListView->height();
    const int gridHeight = frameHeight - kGridTop - kBottomBand;
    m_grid->setGeometry(10, kGridTop, kFrameWidth - 20, gridHeight);
    m_imgGridBottomLine->move(0, kGridTop + gridHeight);
    const int band = kGridTop + gridHeight + 8;
    m_imgPagination->move(10, band);
    m_lblPageSize->move(22, band + 10);
    m_cboPageSize->move(96, band + 9);
    m_nav->move(kFrameWidth - m_nav->width() - 20, band + 4);
}

void CatalogueForm::connectHandlers()
{
    // Handlers run after the event that raised them, from the application rather than from the
    // window, so a window that unloads itself (Close, Esc) is never deleted under a control that is
    // still delivering its click, nor inside its own event handling.
    auto later = [this](std::function<void(CatalogueForm*)> handler) {
        // The handler keeps a QPointer, so a call queued for a window deleted in the meantime does
        // nothing.
        return [self = QPointer<CatalogueForm>(this), handler] {
            // Posted to the application object, not to the window, and run from the event loop
            // after the signal's emitter has returned.
            QMetaObject::invokeMethod(
                qApp,
                [self, handler] {
                    if (self)
                        handler(self.data());
                },
                Qt::QueuedConnection);
        };
    };
    // Each bar click builds the posting function with its mode and calls it at once, so the action
    // runs later with the mode of that click.
    connect(m_dml, &ctlDMLOperation::Click, this,
        [later](int mode) { later([mode](CatalogueForm* f) { f->ctlDMLOperation1_Click(mode); })(); });
    connect(m_pageBar, &ctrlPageControl::Click, this,
        [later](int mode) { later([mode](CatalogueForm* f) { f->ctrlPageControl1_Click(mode); })(); });
    connect(m_nav, &ctrlNavigation::NavigationClick, this,
        [later](int mode) { later([mode](CatalogueForm* f) { f->ctrlNavigation1_NavigationClick(mode); })(); });
    for (auto* go : m_imgGo)
        connect(go, &platform::ClickableImage::clicked, this, later([](CatalogueForm* f) { f->imgGo_Click(); }));
    // Records the hovered button by name, so the next mouse move over the window or the list face
    // can swap Go back to its plain picture.
    connect(m_imgGo[0], &platform::ClickableImage::entered, this, [this] {
        m_imgGo[1]->show();
        m_imgGo[0]->hide();
        HoveredButtonName = QStringLiteral("Go");
    });
    // The hover picture of close comes back to plain through MakeRolloverEffect with an empty name
    // on a move over the window or list face.
    connect(m_imgClose[0], &platform::ClickableImage::entered, this,
        [this] { MakeRolloverEffect(QStringLiteral("imgClose")); });
    connect(
        m_imgClose[1], &platform::ClickableImage::clicked, this, later([](CatalogueForm* f) { f->imgClose_Click(); }));
    // Return in the search box does the same as clicking Go.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, later([](CatalogueForm* f) { f->imgGo_Click(); }));
    // Page size is handled at once, not posted; Change is connected too only when the variant
    // asks, and both paths stop while SettingComboValue is set.
    connect(m_cboPageSize, &TwoColumnCombo::Click, this, &CatalogueForm::cboPageSize_Click);
    if (m_variant.pageSizeChangeEvent)
        connect(m_cboPageSize, &TwoColumnCombo::Change, this, &CatalogueForm::cboPageSize_Click);
    connect(m_grid, &FlexGrid::DblClick, this, later([](CatalogueForm* f) { f->grid_DblClick(); }));
    for (int i = 0; i < 2; ++i) {
        connect(m_arrows[i], &platform::ClickableImage::clicked, this,
            later([i](CatalogueForm* f) { f->imgRecordNavigation_Click(i); }));
        // Entering an arrow shows its hover picture; moves over the record bar or the entry face
        // put the plain picture back.
        connect(m_arrows[i], &platform::ClickableImage::entered, this,
            [this, i] { m_arrows[i]->setPixmap(m_navigateHover[i]->pixmap()); });
    }
    // Made before the first Esc, so that the filter already sees the ShortcutOverride of that key.
    EscapeOverPopup::instance();
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc counts only while the focus is inside this window or one of its children.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // The close goes through Form_KeyPress(27) and CloseForm, posted like the other handlers.
    connect(esc, &QShortcut::activated, this, [close = later([](CatalogueForm* f) { f->Form_KeyPress(27); })] {
        // Esc on an open drop-down list closes the list, not the window.
        const bool overPopup = EscapeOverPopup::instance().take();
        // A list still open takes the Esc and closes, and the window stays.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (!overPopup)
            close();
    });

    // These get their mouse moves filtered to put hovered pictures back; each has mouse tracking
    // on, so moves arrive with no button down.
    for (QObject* o :
        { static_cast<QObject*>(this), static_cast<QObject*>(m_frListView), static_cast<QObject*>(m_frAddUpdateView),
            static_cast<QObject*>(m_imgblueline), static_cast<QObject*>(m_picture1) })
        o->installEventFilter(this);
    // An arrow keeps the moves over it: passed on to the bar behind, they would put its plain picture
    // back at once.
    for (auto* arrow : m_arrows)
        arrow->installEventFilter(this);
}

// Adds a field to the entry face's set: text boxes, plain text boxes and two-column lists mark the
// record changed through fieldChanged; every field also gets the list font and the focus
// colouring.
void CatalogueForm::watchField(QWidget* field)
{
    m_fields.append(field);
    field->setFont(QFont(kListFont));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textChanged, this, &CatalogueForm::fieldChanged);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        connect(text, &QPlainTextEdit::textChanged, this, &CatalogueForm::fieldChanged);
    else if (auto* combo = qobject_cast<TwoColumnCombo*>(field))
        connect(combo, &TwoColumnCombo::Change, this, &CatalogueForm::fieldChanged);
    watchFocus(field);
}

void CatalogueForm::watchFocus(QWidget* control)
{
    control->installEventFilter(this);
    setBack(control, kNoFocusColour);
}

// Values the code writes, while SettingComboValue or FillingControls is set, and any change in
// list mode leave the record clean; only the user's edits in add or edit mode make it dirty.
void CatalogueForm::fieldChanged()
{
    if (SettingComboValue)
        return;
    if ((m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT) && !FillingControls)
        m_isDirty = true;
}

bool CatalogueForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The window itself is filtered for mouse moves but keeps its own background on focus
        // changes.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != this)
            setBack(w, event->type() == QEvent::FocusIn ? kFocusColour : kNoFocusColour);
        break;
    case QEvent::MouseMove:
        for (int i = 0; i < 2; ++i)
            if (watched == m_arrows[i]) {
                m_arrows[i]->setPixmap(m_navigateHover[i]->pixmap());
                return true;
            }
        try {
            // Over the window or the list face: Go is put back when it was the hovered button, the
            // bars reset their pictures (the add/edit/delete bar only over the window itself), and
            // close and Go return to plain.
            if (watched == this || watched == m_frListView) {
                if (!HoveredButtonName.trimmed().isEmpty()) {
                    if (HoveredButtonName == QLatin1String("Go")) {
                        m_imgGo[0]->show();
                        m_imgGo[1]->hide();
                        HoveredButtonName.clear();
                    }
                    if (watched == this)
                        m_dml->ResetImages();
                    m_nav->ResetImages();
                }
                MakeRolloverEffect(QString());
            } else if (watched == m_imgblueline) {
                if (!HoveredButtonName.trimmed().isEmpty()) {
                    m_dml->ResetImages();
                    m_nav->ResetImages();
                }
            } else if (watched == m_picture1 || watched == m_frAddUpdateView) {
                for (int i = 0; i < 2; ++i)
                    m_arrows[i]->setPixmap(m_navigationOn[i]->pixmap());
                if (watched == m_frAddUpdateView && m_variant.entryFrameResetsRecordBar
                    && !HoveredButtonName.trimmed().isEmpty())
                    m_pageBar->ResetImages();
            }
        } catch (const std::exception& e) {
            // A failure here is reported under the old event's name and the move is still passed
            // on.
            reportError(QStringLiteral("Form_MouseMove"), e);
        }
        break;
    case QEvent::ContextMenu:
        if (watched == m_grid) {
            // The list can be copied into a workbook from the grid's own menu.
            auto* ce = static_cast<QContextMenuEvent*>(event);
            QMenu menu(this);
            QAction* exportAction = menu.addAction(QStringLiteral("Export to workbook"));
            // The export is posted, so it runs after the menu and this filter have returned; the
            // event is consumed either way so the grid does no handling of its own.
            if (menu.exec(ce->globalPos()) == exportAction)
                QMetaObject::invokeMethod(
                    this, [this] { ExecuteAction(action::INT_EXPORT, -1); }, Qt::QueuedConnection);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The activation link is made on the first show only; later shows change nothing.
void CatalogueForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_activationHooked)
        return;
    m_activationHooked = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            // The main window coming back from a modal window or another program, and the busy window
            // handing the focus back, make the same child active again: that is no activation of this
            // window, and must not refill the lists the user is choosing in.
            auto previous = std::make_shared<QPointer<QMdiSubWindow>>(area->activeSubWindow());
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub, previous](QMdiSubWindow* active) {
                // No active child and the busy window are ignored without being remembered, so
                // after the sequence A, busy window, A the second A counts as again and does not
                // activate.
                if (!active || active->objectName() == QLatin1String("frmProcessingFrame"))
                    return;
                const bool again = *previous == active;
                *previous = active;
                // Only a real change of the active child to this window runs Form_Activate.
                if (active == sub && !again)
                    Form_Activate();
            });
            // A window already active when first shown gets no activation signal, so it is
            // activated here once.
            if (area->activeSubWindow() == sub)
                Form_Activate();
        }
    } else {
        // Outside an MDI area the first show is taken as the activation.
        Form_Activate();
    }
}

// ---------------------------------------------------------------------------------------------------
// Loading and activation

void CatalogueForm::Form_Load()
{
    // The order matters: chain, lists, grid, pictures and tips are set up before the page size is
    // read and the first page listed.
    try {
        platform::WaitCursor wait;
        // Set while the window is loaded; closing, CloseForm and the destructor clear it.
        ChildFormOpen = true;
        // Placed once, before the main window frames it; a window loaded again stays where it is.
        if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
            move(platform::tw(60), platform::tw(250));
        if (QWidget* main = Forms::find(QStringLiteral("mdiMain")))
            setWindowIcon(main->windowIcon());

        // The entry face gets the frame colour; the window's own background comes from loadImages.
        QPalette pal = m_frAddUpdateView->palette();
        pal.setColor(QPalette::Window, platform::vbColor(kFrameColour));
        m_frAddUpdateView->setPalette(pal);
        m_pageBar->setDisableButton(0);
        m_intMode = action::MODE_LIST;

        // The chain is loaded with FillingControls set, so the lists it fills do not mark a record
        // changed.
        if (m_chain) {
            FillingGuard filling(FillingControls);
            m_chain->load();
        }
        beforeLoadLists();
        DefineGrid();
        modUtility::ShowListFrame(m_frListView);
        // Shown over the whole width it was built for; the helper only fixes the frame's left and width.
        m_frListView->raise();
        loadImages();
        SetToolTips();

        // The page size lists once, as its selection of 10 does.
        m_cboPageSize->blockSignals(true);
        // Signals are blocked while the list is filled so filling does not run cboPageSize_Click;
        // the explicit call after it reads the chosen size into GridPageSize.
        modUtility::FillPageSizeCombo(m_cboPageSize);
        m_cboPageSize->blockSignals(false);
        cboPageSize_Click();

        // The first page is listed from page one, and the window is left in list mode whatever the
        // listing did.
        ExecuteAction(action::INT_LIST, action::PAGE_FIRST);
        m_intMode = action::MODE_LIST;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

// Sets the shared ActiveFormTitle, which the message boxes and captions of this class use, then
// checks the permission of the current mode and runs the onActivate hook.
void CatalogueForm::Form_Activate()
{
    try {
        ActiveFormTitle = m_entity.entityName;
        setWindowTitle(ActiveFormTitle);
        m_lblFormCaption->setText(ActiveFormTitle);
        CheckPermission(m_intMode);
        onActivate();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Activate"), e);
    }
}

// The position is ignored: the window's sub-window is made the active one and raised, which fires
// the activation handler made in showEvent when it was not active before.
void CatalogueForm::ZOrder(int /*position*/)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
    }
    raise();
    activateWindow();
}

// The bars load their own pictures first; the background is scaled to the window's current size,
// and if it is missing the error is thrown before any other picture is set.
void CatalogueForm::loadImages()
{
    try {
        platform::WaitCursor wait;
        m_dml->loadImages();
        m_pageBar->loadImages();
        m_nav->loadImages();
        const QString skin = SkinImagePath;
        QPixmap back;
        if (back.load(skin + QStringLiteral("workingBK.jpg"))) {
            QPalette pal = palette();
            pal.setBrush(QPalette::Window, QBrush(back.scaled(size())));
            setPalette(pal);
        } else {
            throw platform::Error(53, QStringLiteral("File not found: %1workingBK.jpg").arg(skin));
        }
        setPictureOrKeep(m_imgSearch, skin + QStringLiteral("b_search.jpg"));
        setPictureOrKeep(m_imgGo[0], skin + QStringLiteral("b_go.jpg"));
        setPictureOrKeep(m_imgGo[1], skin + QStringLiteral("b_go_over.jpg"));
        setPictureOrKeep(m_imgGridTopLine, skin + QStringLiteral("gridTopLine.jpg"));
        setPictureOrKeep(m_imgGridBottomLine, skin + QStringLiteral("gridBottonLine.jpg"));
        setPictureOrKeep(m_imgClose[0], CloseImagePath);
        setPictureOrKeep(m_imgClose[1], CloseOverImagePath);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("loadImages"), e);
    }
}

// Tips are set only when ShowToolTips is 1; otherwise only the arrow tips set when the controls
// were built remain.
void CatalogueForm::SetToolTips()
{
    try {
        if (ShowToolTips != 1)
            return;
        m_dml->loadToolTips();
        m_pageBar->loadToolTips();
        m_nav->loadToolTips();
        m_txtSearch->setToolTip(GetToolTipText(m_entity.toolTipSection, QStringLiteral("txt_search")));
        for (auto* go : m_imgGo)
            go->setToolTip(GoToolTip);
        for (auto* close : m_imgClose)
            close->setToolTip(CloseToolTip);
        m_grid->setToolTip(GetToolTipText(m_entity.toolTipSection, m_entity.gridToolTipKey));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("SetToolTips"), e);
    }
}

// Runs at load and after every listing, so the header, widths and colours are written again over
// the rows retrieve has just filled.
void CatalogueForm::DefineGrid()
{
    try {
        FlexGrid* g = m_grid;
        // The header is written whole before the grid fits its columns to it and shows it.
        const FlexGrid::FillScope writing(g);
        g->setFixedRows(1);
        g->setCols(int(m_entity.columns.size()));
        g->setRowHeightMin(315);
        // One grid column per entity column; text columns are aligned left, the others keep the
        // grid's own alignment.
        for (int c = 0; c < m_entity.columns.size(); ++c) {
            const CatalogueColumn& col = m_entity.columns.at(c);
            g->setTextMatrix(0, c, col.header);
            g->setColWidth(c, col.width);
            if (col.text)
                g->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
        }
        g->setBackColorBkg(kFrameColour);
        g->setBackColorFixed(15000804L);
        g->setGridColor(14804452L);
        g->setBackColorSel(15306770L);
        g->setSelectionMode(FlexGrid::flexSelectionByRow);
        g->setAllowUserResizing(FlexGrid::flexResizeBoth);
        FormatGridHeader(g);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("DefineGrid"), e);
    }
}

// Only "imgGo", "imgClose" and the empty name do anything; the empty name puts both buttons back
// to plain.
void CatalogueForm::MakeRolloverEffect(const QString& name)
{
    try {
        if (name == QLatin1String("imgGo")) {
            m_imgGo[1]->show();
            m_imgGo[0]->hide();
        } else if (name == QLatin1String("imgClose")) {
            m_imgClose[1]->show();
            m_imgClose[0]->hide();
        } else if (name.isEmpty()) {
            m_imgGo[0]->show();
            m_imgGo[1]->hide();
            m_imgClose[0]->show();
            m_imgClose[1]->hide();
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("MakeRolloverEffect"), e);
    }
}

// The record arrows appear only in edit, where there is a record to move from; add hides them.
void CatalogueForm::ShowRecordArrows()
{
    for (auto* a : m_arrows)
        a->show();
}

void CatalogueForm::HideRecordArrows()
{
    for (auto* a : m_arrows)
        a->hide();
}

// Unloads every window the variant lists except this one, compared by name without case, so a
// window in its own list is not unloaded while it runs.
void CatalogueForm::UnloadDataWindows()
{
    for (const QString& name : m_variant.dataWindows)
        if (name.compare(objectName(), Qt::CaseInsensitive) != 0)
            Forms::unload(name);
}

// ---------------------------------------------------------------------------------------------------
// Messages and errors

QString CatalogueForm::message(const QString& key) const
{
    // Texts come from the entity's own message section; commonMessage reads the shared "Common"
    // section.
    return GetMessageText(m_entity.messageSection, key);
}

QString CatalogueForm::commonMessage(const QString& key)
{
    return GetMessageText(QStringLiteral("Common"), key);
}

// Shows the entity's message for the key and puts the focus back on the field that was refused,
// when one is given.
void CatalogueForm::refuse(const QString& key, QWidget* focus)
{
    ShowAlert(QString(), -1, message(key), 64, ActiveFormTitle);
    if (focus)
        focus->setFocus();
}

// Reports as "formName - procedure", so the report names both the window and the step.
void CatalogueForm::reportError(const QString& procedure, const std::exception& e) const
{
    ReportError(m_entity.formName + QStringLiteral(" - ") + procedure, e);
}

// While the session ends the save question has the style kSaveOrCancelStyle; otherwise the
// variant's style.
int CatalogueForm::saveQuestionStyle() const
{
    return EndingSession ? kSaveOrCancelStyle : m_variant.saveConfirmStyle;
}

// Inside an action the unload only waits: the outermost ActionScope posts it when it ends; outside
// any action the window is unloaded at once.
void CatalogueForm::unloadMe()
{
    if (m_actionDepth > 0) {
        m_unloadPending = true;
        return;
    }
    Forms::unload(objectName());
}

// ---------------------------------------------------------------------------------------------------
// Closing

bool CatalogueForm::CloseForm()
{
    // List mode and a clean record close without a question.
    try {
        if (m_intMode == action::MODE_LIST || !m_isDirty) {
            ChildFormOpen = false;
            unloadMe();
            return true;
        }
        // The record is marked clean while the question is open and set dirty again on every path
        // that keeps the window.
        m_isDirty = false;
        const int answer = ShowAlert(QString(), -1, commonMessage(QStringLiteral("save_confirm")), saveQuestionStyle(),
            AppTitle + QStringLiteral(" : ") + windowTitle());
        // Answer 6 saves first; a save that returns non-zero keeps the window and its changes.
        if (answer == 6) {
            if (ExecuteAction(action::INT_SAVE, -1) != 0) {
                m_isDirty = true;
                return false;
            }
            ChildFormOpen = false;
            unloadMe();
            return true;
        }
        // Answer 7 closes without saving.
        if (answer == 7) {
            ChildFormOpen = false;
            unloadMe();
            return true;
        }
        // Any other answer keeps the window with its changes.
        m_isDirty = true;
        return false;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("CloseForm"), e);
        return false;
    }
}

// Only code 27 does anything: it asks to close through CloseForm.
void CatalogueForm::Form_KeyPress(int keyAscii)
{
    try {
        if (keyAscii == 27)
            CloseForm();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_KeyPress"), e);
    }
}

void CatalogueForm::imgClose_Click()
{
    try {
        // The window unloads only when Unload_Confirmation returns 0.
        if (Unload_Confirmation(this, m_lblFormCaption->text(), m_intMode) == 0)
            unloadMe();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("imgClose_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Bars, keys and the grid

void CatalogueForm::ctlDMLOperation1_Click(int mode)
{
    try {
        ExecuteAction(mode, -1);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ctlDMLOperation1_Click"), e);
    }
}

void CatalogueForm::ctrlPageControl1_Click(int mode)
{
    try {
        ExecuteAction(mode, -1);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ctrlPageControl1_Click"), e);
    }
}

// Codes 11 to 14 choose first, previous, next or last page; any other code lists again with the
// page selector chosen last.
void CatalogueForm::ctrlNavigation1_NavigationClick(int mode)
{
    switch (mode) {
    case 11:
        m_pageSelector = action::PAGE_FIRST;
        break;
    case 12:
        m_pageSelector = action::PAGE_PREVIOUS;
        break;
    case 13:
        m_pageSelector = action::PAGE_NEXT;
        break;
    case 14:
        m_pageSelector = action::PAGE_LAST;
        break;
    default:
        break; // the selector computed last stays
    }
    ExecuteAction(action::INT_LIST, m_pageSelector);
}

void CatalogueForm::imgGo_Click()
{
    try {
        if (m_variant.goIgnoredWhileLoading && GridLoading)
            return;
        // Read before TakeSearchText changes the box, so the test sees what the user typed.
        const bool nothing = modUtility::SearchesForNothing(m_txtSearch->text());
        modUtility::TakeSearchText(m_txtSearch, ActiveFormTitle);
        // Set so that a search that finds nothing is told once by listAction.
        ShowNoDataMessage = true;
        m_searchForNothing = nothing;
        // listAction clears the flag when it reads it; this clears it too when the list throws or
        // is never reached.
        const AtEnd<std::function<void()>> reset([this] { m_searchForNothing = false; });
        ExecuteAction(action::INT_LIST, -1);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("imgGo_Click"), e);
    }
}

void CatalogueForm::cboPageSize_Click()
{
    // A value set by the code is not a choice of the user.
    if (SettingComboValue)
        return;
    try {
        // Pending events other than user input run before and after the list, while the list
        // itself is locked against another choice.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_cboPageSize->setLocked(true);
        const int index = m_cboPageSize->ListIndex();
        // With no item chosen (index -1) the page size stays what it was.
        if (index >= 0)
            GridPageSize = int(m_cboPageSize->ItemData(index));
        // While the grid loads, only the size is taken; the running load is not started again.
        if (!GridLoading)
            ExecuteAction(action::INT_LIST, -1);
        m_cboPageSize->setLocked(false);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception& e) {
        // The list is unlocked on the failing path too, or it would stay locked.
        m_cboPageSize->setLocked(false);
        reportError(QStringLiteral("cboPageSize_Click"), e);
    }
}

void CatalogueForm::grid_DblClick()
{
    try {
        // Opens a record only when the grid has a row under the header and the last row has text
        // in column 1.
        if (m_grid->Rows() > 1 && !m_grid->TextMatrix(m_grid->Rows() - 1, 1).isEmpty())
            ExecuteAction(action::INT_EDIT, -1);
    } catch (const std::exception&) {
        // A double click that finds nothing to open does nothing.
    }
}

// ---------------------------------------------------------------------------------------------------
// ExecuteAction

int CatalogueForm::ExecuteAction(int mode, long p_navigate)
{
    // Every action, the nested ones too, goes through here, so the depth counts them all; e.g. a
    // save that lists runs at depth 2 inside depth 1.
    ActionScope scope(m_actionDepth, m_unloadPending, this);
    return performAction(mode, p_navigate);
}

int CatalogueForm::performAction(int mode, long p_navigate)
{
    // The wait cursor is made only when the variant wants it and goes when the action ends.
    std::optional<platform::WaitCursor> wait;
    if (m_variant.hourglassDuringAction)
        wait.emplace();
    try {
        return runAction(mode, p_navigate);
    } catch (const std::exception& e) {
        if (m_variant.reportActionErrors)
            reportError(QStringLiteral("ExecuteAction"), e);
        // A failure becomes its error number; callers such as CloseForm, listAction and the record
        // arrows treat any non-zero result as a failed action.
        return int(errorNumberOf(e));
    }
}

int CatalogueForm::runAction(int mode, long p_navigate)
{
    switch (mode) {
    case action::INT_ADD:
        // Adding hides the arrows, disables bar button 2 and checks the add permission before any
        // field changes.
        HideRecordArrows();
        m_pageBar->Disable_Button(2);
        m_lblFormCaption->setText(ActiveFormTitle + QStringLiteral(" Entry"));
        CheckPermission(action::MODE_ADD);
        // The chain remembers its selections before SetFields refills it, and restoreChain puts
        // them back, so the new record starts under the same selections; onAdd runs once before
        // and once after this.
        if (m_chain)
            m_chain->remember();
        onAdd(false);
        SetFields(QStringLiteral("ADD"));
        restoreChain();
        onAdd(true);
        return 0;
    case action::INT_SAVE:
    case action::INT_SAVE_CONTINUE:
    case action::INT_SAVE_DIRTY:
        return saveAction(mode);
    case action::INT_DELETE:
        return deleteAction();
    case action::INT_CLEAR:
        return clearAction();
    case action::INT_LIST:
        return listAction(p_navigate);
    case action::INT_EXPORT:
        // Only the list face exports: when the grid is not shown nothing happens and 0 is
        // returned.
        if (m_grid->isVisibleTo(this))
            FlexGrid_To_Excel(m_grid, m_grid->Rows(), m_grid->Cols(), 0, exportSheetName(), QString(), QString(),
                QString(), QString(), 1, m_entity.exportTitle);
        return 0;
    case action::INT_CLOSE:
        // Always inside an action here, so the unload waits until the action ends.
        unloadMe();
        return 0;
    case action::INT_EDIT:
        return editAction();
    case action::INT_PREVIEW:
        onPreview();
        return 0;
    default:
        return 0;
    }
}

int CatalogueForm::clearAction()
{
    {
        // Cleared with FillingControls set, so the emptied fields do not mark a record changed.
        FillingGuard filling(FillingControls);
        onClear();
    }
    // In add or edit mode the entry face starts a new record; in list mode clearing is all.
    if (m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT)
        SetFields(QStringLiteral("ADD"));
    return 0;
}

QString CatalogueForm::exportSheetName() const
{
    // An empty sheet name falls back to the entity's name.
    return m_entity.exportSheetName.isEmpty() ? m_entity.entityName : m_entity.exportSheetName;
}

int CatalogueForm::saveAction(int mode)
{
    std::optional<AtEnd<std::function<void()>>> unloadAtEnd;
    // When the variant asks, the data windows are unloaded on every way out, refused and failed
    // saves included.
    if (m_variant.unloadAfterSave)
        unloadAtEnd.emplace([this] { UnloadDataWindows(); });

    // Taken before the write, so the message tells an added record from an updated one.
    const bool adding = m_intMode == action::MODE_ADD;
    // IsDirty stays set until the record is written: a refused or failed save keeps the changes,
    // so leaving the window still asks about them.
    if (validate())
        return kSaveRefused;
    if (!runAssingValue())
        return kSaveFailed;
    // The record is written with the current mode, add or edit.
    if (!writeRecord(m_intMode)) {
        onWriteFailed();
        return kSaveFailed;
    }
    m_isDirty = false;
    ShowAlert(QString(), -1, message(adding ? QStringLiteral("save") : m_variant.updateMessage), 64,
        m_variant.saveMessageTitled ? ActiveFormTitle : AppTitle);

    // INT_SAVE lists again and returns the list's result; INT_SAVE_DIRTY stays on the record when
    // the variant says so; INT_SAVE_CONTINUE and any other mode start a new record.
    switch (mode) {
    case action::INT_SAVE:
        return ExecuteAction(action::INT_LIST, -1);
    case action::INT_SAVE_DIRTY:
        if (!m_variant.saveDirtyStartsNewRecord) {
            m_isDirty = false;
            return 0;
        }
        onSaveContinue();
        return 0;
    default:
        onSaveContinue();
        return 0;
    }
}

void CatalogueForm::onSaveContinue()
{
    // The next record starts where the one saved is.
    if (m_chain)
        m_chain->remember();
    SetFields(QStringLiteral("ADD"));
    restoreChain();
}

void CatalogueForm::restoreChain()
{
    // Without a chain there is nothing to put back.
    if (!m_chain)
        return;
    // The restored selections do not count as the user's changes.
    FillingGuard filling(FillingControls);
    m_chain->restore();
}

void CatalogueForm::onWriteFailed()
{
    // After a failed write the focus goes to the first entry field, when there is one.
    if (QWidget* f = firstField())
        f->setFocus();
}

bool CatalogueForm::validate()
{
    try {
        // Findingerror returns true when the record has an error, which also refuses the save.
        return Findingerror();
    } catch (const AlreadyReported&) {
        // AlreadyReported means the user has seen why; it is not reported again.
        return true;
    } catch (const std::exception& e) {
        // A validation that could not finish must not let the save go on.
        reportError(QStringLiteral("Findingerror"), e);
        return true;
    }
}

bool CatalogueForm::duplicateFound()
{
    try {
        // Any error is reported here and thrown on as AlreadyReported, so validate refuses the
        // save without a second report.
        return checkDuplicateEntry();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("checkDuplicateEntry"), e);
        throw AlreadyReported();
    }
}

std::optional<qint64> CatalogueForm::editedId() const
{
    // Outside edit mode there is no record being changed.
    if (m_intMode != action::MODE_EDIT)
        return std::nullopt;
    // Text that is not a number gives 0.
    return m_idBox->text().trimmed().toLongLong();
}

bool CatalogueForm::runAssingValue()
{
    // Returns false, and so makes the save fail, whenever AssingValue throws; only errors other
    // than AlreadyReported are reported.
    try {
        AssingValue();
        return true;
    } catch (const AlreadyReported&) {
        return false; // the user declined, or was told why
    } catch (const std::exception& e) {
        reportError(QStringLiteral("AssingValue"), e);
        return false;
    }
}

bool CatalogueForm::runSetData()
{
    try {
        // The record's values are loaded with FillingControls set, so loading leaves the record
        // clean.
        FillingGuard filling(FillingControls);
        SetData();
        return true;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("SetData"), e);
        return false;
    }
}

int CatalogueForm::SetFields(const QString& mode, bool /*flag*/)
{
    try {
        // The entry face is shown and the list face hidden before anything is filled.
        m_frAddUpdateView->show();
        m_frListView->hide();
        const bool adding = mode == QLatin1String("ADD");
        // The chain is refilled first, so the fields filled next see its current lists.
        if (m_chain) {
            FillingGuard filling(FillingControls);
            m_chain->refill();
        }
        beforeSetFields(adding);
        // "ADD" clears the id and the fields for a new record; "EDIT" loads the record; any other
        // text only refills the chain and moves the focus. The result is always 0.
        if (adding) {
            m_intMode = action::MODE_ADD;
            FillingGuard filling(FillingControls);
            m_idBox->clear();
            clearEntryFields();
            if (m_variant.setFieldsAddDisablesDelete)
                m_pageBar->setDisableButton(action::INT_DELETE);
        } else if (mode == QLatin1String("EDIT")) {
            m_intMode = action::MODE_EDIT;
            runSetData();
        }
        if (QWidget* f = focusAfterSetFields())
            f->setFocus();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("SetFields"), e);
    }
    return 0;
}

void CatalogueForm::showListFace()
{
    // The entry face is hidden under the list only when the variant says so; either way the list
    // face is raised above it.
    if (m_variant.entryHiddenOnList)
        m_frAddUpdateView->hide();
    else
        m_frAddUpdateView->show();
    m_frListView->show();
    m_frListView->raise();
}

int CatalogueForm::listAction(long p_navigate)
{
    // Answer 6 saves through INT_SAVE_DIRTY, which does not list, since INT_SAVE would list again
    // and re-enter this method; any other answer drops the changes.
    if (m_isDirty) {
        const int answer = ShowAlert(QString(), -1, commonMessage(QStringLiteral("save_confirm")),
            m_variant.saveConfirmStyle, AppTitle + QStringLiteral(" : ") + windowTitle());
        if (answer == 6) {
            const int saved = ExecuteAction(action::INT_SAVE_DIRTY, -1);
            // A failed save keeps the changes, ends the filling and returns its result without
            // listing.
            if (saved != 0) {
                m_isDirty = true;
                FillingControls = false;
                return saved;
            }
        }
        m_isDirty = false;
    }

    m_lblFormCaption->setText(m_variant.captionIsActiveTitleAfterList ? ActiveFormTitle : m_entity.entityName);
    CheckPermission(action::MODE_LIST);
    showListFace();
    m_pageBar->setDisableButton(m_variant.disableButtonAfterList);
    {
        // The entry fields and the chain are emptied with FillingControls set.
        FillingGuard filling(FillingControls);
        m_idBox->clear();
        clearEntryFields();
        if (m_chain)
            m_chain->prepareList();
    }
    onListFace();

    // The grid is left with the header and one empty row, so the no-data test below looks for
    // exactly two rows with an empty cell.
    m_grid->Clear();
    m_grid->setRows(2);
    // When the variant asks, the page size list's choice is taken again before reading.
    if (m_variant.listCopiesPageSize && m_cboPageSize->ListIndex() >= 0)
        GridPageSize = int(m_cboPageSize->ItemData(m_cboPageSize->ListIndex()));
    // A search for nothing finds nothing: the list stays empty and says so below.
    if (std::exchange(m_searchForNothing, false))
        RecordsLabelText = QStringLiteral("Zero records");
    else
        retrieve(p_navigate);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_nav->setRecordsLabel(RecordsLabelText);
    // The header is written again after the rows are in.
    DefineGrid();
    // The no-data message shows once for each time ShowNoDataMessage is set, as Go does, and
    // clears it.
    if (ShowNoDataMessage && m_grid->Rows() == 2 && m_grid->TextMatrix(1, m_entity.noDataColumn).trimmed().isEmpty()) {
        ShowAlert(QString(), -1, commonMessage(QStringLiteral("no_data_found")), m_variant.noDataMessageStyle,
            ActiveFormTitle);
        ShowNoDataMessage = false;
    }
    // However it got here, the window ends in list mode with a clean record and FillingControls
    // off.
    m_intMode = action::MODE_LIST;
    m_isDirty = false;
    FillingControls = false;
    return 0;
}

int CatalogueForm::editAction()
{
    ShowRecordArrows();
    m_pageBar->EnableButton(2);
    m_lblFormCaption->setText(ActiveFormTitle + QStringLiteral(" Entry"));
    // Every exit of the method goes through this, so the variant's button is disabled whether the
    // edit opened or not; a negative number leaves the bar as it is.
    auto done = [this] {
        if (m_variant.disableButtonAfterEdit >= 0)
            m_pageBar->setDisableButton(m_variant.disableButtonAfterEdit);
        return 0;
    };
    // A data row is one whose first row has a positive number in column 0; "0" or an empty cell is
    // none.
    const bool hasData = m_grid->Rows() > 1 && m_grid->TextMatrix(1, 0).trimmed().toDouble() > 0;
    if (m_variant.editNeedsDataRow && !hasData) {
        if (!m_variant.emptyListMessage.isEmpty())
            ShowInfoMessage(message(m_variant.emptyListMessage), windowTitle());
        return done();
    }
    // RowSel 0 is the header row, so no record is chosen.
    if (m_grid->RowSel() == 0) {
        ShowInfoMessage(message(QStringLiteral("edit_norow_selected")), windowTitle());
        return done();
    }
    // When the variant names a column, a current row empty in that column is not opened.
    if (m_variant.editEmptyRowColumn >= 0
        && m_grid->TextMatrix(m_grid->Row(), m_variant.editEmptyRowColumn).isEmpty()) {
        ShowInfoMessage(commonMessage(QStringLiteral("edit_no_data_available")), windowTitle());
        return done();
    }
    // The edit permission is checked before the onEdit hook and before SetFields loads the record.
    CheckPermission(action::MODE_EDIT);
    onEdit();
    SetFields(QStringLiteral("EDIT"));
    m_intMode = action::MODE_EDIT;
    m_frAddUpdateView->show();
    return done();
}

int CatalogueForm::deleteAction()
{
    struct Target
    {
        qint64 id;
        QString name;
    };
    QList<Target> targets;
    bool busyShown = false;
    // Runs on every return, the early and the failing ones too.
    AtEnd atEnd([this, &busyShown] {
        // Whatever happened: the busy window goes and no other window keeps showing deleted rows.
        if (busyShown)
            modUtility::CloseProcessingWindow();
        UnloadDataWindows();
    });

    const bool listFace = m_intMode == action::MODE_LIST;
    // The list face always needs a chosen row; the entry face only when the variant says so.
    if (listFace || m_variant.rowSelNeededOnBothFaces) {
        if (m_grid->RowSel() == 0) {
            // An empty list gets the variant's own message, when it has one, instead of the no-row
            // one.
            const bool emptyList = listFace && !m_variant.emptyListMessage.isEmpty() && m_grid->Rows() == 2
                && m_grid->TextMatrix(1, 0).trimmed().isEmpty();
            ShowInfoMessage(message(emptyList ? m_variant.emptyListMessage : QStringLiteral("delete_norow_selected")),
                windowTitle());
            return 0;
        }
    }
    if (listFace) {
        const int idColumn = m_entity.idColumn;
        // The current row must hold a positive id and the list face must be shown; otherwise
        // nothing is deleted.
        if (m_grid->TextMatrix(m_grid->Row(), idColumn).trimmed().toDouble() <= 0 || !m_frListView->isVisibleTo(this))
            return 0;
        // Row and RowSel can come in either order: for 5 and 3 the rows 3, 4 and 5 are deleted.
        const int from = std::min(m_grid->Row(), m_grid->RowSel());
        const int to = std::max(m_grid->Row(), m_grid->RowSel());
        for (int r = from; r <= to; ++r)
            targets.append(
                { m_grid->TextMatrix(r, idColumn).trimmed().toLongLong(), m_grid->TextMatrix(r, m_entity.nameColumn) });
    } else {
        // The entry face deletes the record it shows, whatever rows the grid has selected.
        const qint64 id = m_idBox->text().trimmed().toLongLong();
        if (id <= 0 || !m_frAddUpdateView->isVisibleTo(this))
            return 0;
        targets.append({ id, entryName() });
    }

    // Any answer other than 6 ends with nothing deleted.
    if (ShowAlert(QString(), -1, message(QStringLiteral("delete_confirm")), 68,
            AppTitle + QStringLiteral(" : ") + ActiveFormTitle)
        != 6)
        return 0;

    QList<qint64> ids;
    for (const Target& t : targets)
        ids.append(t.id);
    // Ids returned by keptFromDelete are named in the busy window but not deleted, and change the
    // final message.
    const QList<qint64> kept = keptFromDelete(ids);

    modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
    busyShown = true;
    bool first = true;
    for (const Target& t : targets) {
        // When the variant asks, the busy window is shown again for each row after the first on
        // the list face.
        if (!first && m_variant.busyWindowPerRow && listFace)
            modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
        first = false;
        if (!t.name.isEmpty()) {
            if (frmProcessing* busy = modUtility::ProcessingWindow()) {
                busy->lblMessage()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                busy->lblMessage()->setText(m_entity.busyPrefix + t.name);
                busy->lblMessage()->repaint();
            }
        }
        if (kept.contains(t.id))
            continue;
        // The first failed delete ends the method: rows already deleted stay deleted and the list
        // is not read again.
        if (!deleteRecord(t.id))
            return 0;
    }
    m_isDirty = false;
    modUtility::CloseProcessingWindow();
    busyShown = false;
    // deletedMessage is told whether any record was kept.
    ShowAlert(QString(), -1, deletedMessage(!kept.isEmpty()), m_variant.deleteMessageStyle,
        m_variant.deleteMessageTitled ? ActiveFormTitle : QString());
    onDeleted();
    // The list is read again, so deleted rows leave the grid.
    return ExecuteAction(action::INT_LIST, -1);
}

// ---------------------------------------------------------------------------------------------------
// Record arrows

void CatalogueForm::imgRecordNavigation_Click(int index)
{
    // Errors are reported with the step that failed and the handler goes on with the next step.
    auto step = [this](int line, const std::function<void()>& body) {
        // The number given to runStep names the step that failed in the report.
        catalogue::runStep(m_entity.formName, QStringLiteral("imgRecordNavigation_Click"), line, body);
    };

    // Moves the entry face to the previous (index 0) or next record, first dealing with unsaved
    // changes, then within the page or across to the neighbouring page.
    bool stop = false;
    beforeRecordArrows();
    // The hook can stop the move before anything is asked.
    if (recordArrowsIgnored())
        return;
    step(10, [&] {
        if (!m_isDirty)
            return;
        // With this variant the record is clean already while the question is open.
        if (m_variant.arrowsClearDirtyFirst)
            m_isDirty = false;
        const int answer = ShowAlert(QString(), -1, commonMessage(QStringLiteral("save_confirm")), 36,
            AppTitle + QStringLiteral(" : ") + windowTitle());
        if (answer != 6) {
            m_isDirty = false; // the changes are dropped and the move goes on
            return;
        }
        // A failed save keeps the changes and stops the move.
        if (ExecuteAction(action::INT_SAVE_DIRTY, -1) != 0) {
            m_isDirty = true;
            stop = true;
            return;
        }
        // Saved: read the list again from its first page and show the same row number.
        const int row = m_grid->Row();
        retrieve(-1);
        // The row is clamped to the rows there are now: row 7 in a grid of 6 rows (5 records)
        // becomes 5.
        m_grid->setRow(std::clamp(row, 1, std::max(1, m_grid->Rows() - 1)));
        SetFields(QStringLiteral("EDIT"));
        m_intMode = action::MODE_EDIT;
        m_isDirty = false;
    });
    if (stop)
        return;

    // When the variant asks, painting stops during the move; the scope below turns it on again on
    // every exit.
    if (m_variant.lockPaintingDuringArrows)
        setUpdatesEnabled(false);
    AtEnd unlock([this] {
        if (!updatesEnabled())
            setUpdatesEnabled(true);
    });

    CatalogueRecord& rec = record();
    if (index == 0) {
        step(20, [&] {
            const int row = m_grid->Row();
            // Rows 0 and 1 are the top of the page; only when this page holds the very first
            // record is there nowhere to go.
            if ((row == 1 || row == 0) && rec.IsFirstRecordIncluded()) {
                dialogs::plainMessage(QStringLiteral("You are at the first record."), 0, ApplicationTitle());
            } else if (row > 1) {
                m_grid->setRow(row - 1);
                SetFields(QStringLiteral("EDIT"));
            } else {
                ctrlNavigation1_NavigationClick(12);
                int target = GridPageSize;
                if (m_variant.previousPageRowByLimit && PageLimitReached == 1)
                    target = 1;
                m_grid->setRow(std::clamp(target, 1, std::max(1, m_grid->Rows() - 1)));
                SetFields(QStringLiteral("EDIT"));
                m_intMode = action::MODE_EDIT;
            }
        });
    } else {
        step(30, [&] {
            const int row = m_grid->Row();
            // At least 1, so the remainder below never divides by zero.
            const qint64 size = std::max(1, GridPageSize);
            // With 23 records and page size 10 the last page has 23 % 10 = 3 rows, so row 3 there
            // is the last record; row 10 is the end of a full page.
            if ((row == rec.TotalRecords() % size || row == size) && rec.IsLastRecordIncluded()) {
                dialogs::plainMessage(QStringLiteral("You are at the last record."), 0, ApplicationTitle());
            } else if (row <= m_grid->Rows() - 2) {
                m_grid->setRow(row + 1);
                SetFields(QStringLiteral("EDIT"));
                PageLimitReached = 0;
            } else {
                // The next page is listed and row 1 taken, or its last row when PageLimitReached
                // is 1.
                ctrlNavigation1_NavigationClick(13);
                const int target = PageLimitReached == 1 ? m_grid->Rows() - 1 : 1;
                m_grid->setRow(std::clamp(target, 1, std::max(1, m_grid->Rows() - 1)));
                SetFields(QStringLiteral("EDIT"));
                m_intMode = action::MODE_EDIT;
            }
        });
    }
}

int CatalogueForm::decimalKeyChecked(int keyAscii, QWidget* box)
{
    // An allowed key comes back unchanged; a refused one is answered with a message, the focus
    // goes back to the box and 0 is returned.
    if (DecimalOnlyKey(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1, commonMessage(QStringLiteral("decimal_only")), 5, AppTitle);
    box->setFocus();
    return 0;
}

int CatalogueForm::nameKeyChecked(int keyAscii, const QString& allowed, const QString& refusal, QWidget* box)
{
    // Codes below 27, such as 8 for Backspace, always pass; any other key must be in the allowed
    // text.
    if (keyAscii < 27 || allowed.contains(QChar(keyAscii)))
        return keyAscii;
    ShowAlert(QString(), -1, refusal, 5, ActiveFormTitle);
    box->setFocus();
    return 0;
}

bool CatalogueForm::deleteRightChecked(const QString& refusedText)
{
    // Admins and users with the delete right pass; others get the message and the data windows are
    // unloaded.
    if (CurrentUserIsAdmin != 1 && UserCanDelete != 1) {
        ShowAlert(QString(), -1, refusedText, 7, ActiveFormTitle);
        UnloadDataWindows();
        return false;
    }
    return true;
}

int CatalogueForm::editRightChecked(const QString& refusedText)
{
    // The entry look (arrows, enabled button 2, caption) is set before the right is checked, so a
    // refused user still sees it; the result is always 0.
    ShowRecordArrows();
    pageBar()->EnableButton(2);
    lblFormCaption()->setText(ActiveFormTitle + QStringLiteral(" Entry"));
    pageBar()->setDisableButton(0);
    // Admins and users with the edit right go on; others get the message.
    if (CurrentUserIsAdmin != 1 && UserCanEdit != 1) {
        dialogs::plainMessage(refusedText, 64, windowTitle(), this);
        return 0;
    }
    if (grid()->RowSel() == 0) {
        ShowInfoMessage(message(QStringLiteral("edit_norow_selected")), windowTitle());
        return 0;
    }
    CheckPermission(action::MODE_EDIT);
    SetFields(QStringLiteral("EDIT"));
    m_intMode = action::MODE_EDIT;
    return 0;
}

// Builds every name from one word: "Board" gives "frmBoard", "msgridBoard", "txtBoardID", "
// Deleting -> Board: " and "List of Board(s)".
CatalogueEntity CatalogueEntity::named(const QString& name)
{
    CatalogueEntity e;
    e.formName = QStringLiteral("frm") + name;
    e.entityName = name;
    e.messageSection = e.formName;
    e.toolTipSection = e.formName;
    e.gridName = QStringLiteral("msgrid") + name;
    e.idBoxName = QStringLiteral("txt%1ID").arg(name);
    e.busyPrefix = QStringLiteral(" Deleting -> %1: ").arg(name);
    e.exportTitle = QStringLiteral("List of %1(s)").arg(name);
    return e;
}

// The preset for the user entry windows: busy cursor, quiet action errors, entry face hidden under
// the list, and every data window named here unloaded after deletes and refused deletes.
CatalogueVariant CatalogueVariant::userEntries()
{
    CatalogueVariant v;
    v.hourglassDuringAction = true;
    v.reportActionErrors = false;
    v.unloadAfterSave = false;
    v.entryHiddenOnList = true;
    v.listCopiesPageSize = false;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = true;
    v.deleteMessageStyle = 0;
    v.deleteMessageTitled = true;
    v.busyWindowPerRow = true;
    v.rowSelNeededOnBothFaces = true;
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    v.arrowsClearDirtyFirst = false;
    v.entryFrameResetsRecordBar = true;
    v.disableButtonAfterList = action::INT_DELETE;
    v.editNeedsDataRow = false;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmFlashCard"), QStringLiteral("frmSubject"),
        QStringLiteral("frmClass"), QStringLiteral("frmBoard"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

// Puts both faces at the same top: the list face through setListFrameTop, the entry face with the
// given height, and its record bar barRise pixels above the bottom; for a height of 500 and a rise
// of 52 the bar sits at 448.
QWidget* CatalogueForm::placeFaces(int top, int height, int barRise)
{
    setListFrameTop(top);
    QWidget* entry = frAddUpdateView();
    entry->setGeometry(1, top, 784, height);
    if (auto* bar = entry->findChild<QWidget*>(QStringLiteral("Picture1")))
        bar->move(bar->x(), height - barRise);
    return entry;
}
