/*
 * Implements a vertical menu drawn only with pictures: menu headers stacked low on a background
 * strip, and the open menu's items in a frame above them. Each header and item is a normal picture
 * and a roll-over picture at one place, and mouse moves swap which one shows. Hosts set
 * AppImagePath, then MenuMax to build header elements 1..n, then MenuItemMax to size the item
 * table, and only then call AddMenu and AddMenuItem, because both check indexes against the tables
 * those setters build. A header click opens its menu: item elements are rebuilt from the stored
 * item records, and MenuClick or MenuItemClick carry indexes and captions to the host.
 */
#include "controls/ctlVeritcalMenu.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

using modMainModule::IsBusy;
using platform::tw;
using platform::twRect;

namespace {
// Design places and sizes, in twips.
constexpr int kHeaderLeft = 120, kHeaderTop = 5150, kHeaderWidth = 2800, kHeaderHeight = 255, kHeaderGap = 330;
// Header labels start 10 twips below the header pictures and are indented further.
constexpr int kMenuLabelLeft = 240, kMenuLabelTop = 5160, kMenuLabelWidth = 975;
// Items are placed inside the item frame, so these tops are relative to that frame and not to the
// strip.
constexpr int kItemLeft = 20, kItemTop = 120, kItemWidth = 2730, kItemHeight = 255, kItemGap = 50;
} // namespace

MenuPicture::MenuPicture(QWidget* parent)
    : platform::ClickableImage(parent)
{
}

void MenuPicture::mouseMoveEvent(QMouseEvent* e)
{
    // Taken here, so the strip behind does not reset the picture under the pointer.
    e->accept();
    // The host side connects this to picMenu_MouseMove or picMenuItem_MouseMove with the picture's
    // own index.
    Q_EMIT moved();
}

// Only exceptions derived from std::exception are caught. Any other type still leaves through the
// click handler.
template <class F> void ctlVeritcalMenu::guarded(const char* procedure, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctlVeritcalMenu - ") + QLatin1String(procedure), e);
    }
}

// Creates element 0 of every header and item list at its design place. setMenuMax and OpenMenu
// keep element 0 and add or remove the elements above it.
ctlVeritcalMenu::ctlVeritcalMenu(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlVeritcalMenu"));
    // The control is 3225 by 9420 twips, and the strip inside it is 3180 twips wide.
    setFixedSize(tw(3225), tw(9420));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Mouse tracking delivers moves with no button held. The filter turns moves over the bare
    // strip into picBack_MouseMove, which clears the roll-over pictures.
    m_picBack = new QLabel(this);
    m_picBack->setObjectName(QStringLiteral("picBack"));
    m_picBack->setGeometry(twRect(0, 0, 3180, 9420));
    m_picBack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picBack->setMouseTracking(true);
    m_picBack->installEventFilter(this);

    // The caption label and the picture of the open menu share one place. OpenMenu sets both.
    m_lblCurrentMenu = new QLabel(m_picBack);
    m_lblCurrentMenu->setObjectName(QStringLiteral("lblCurrentMenu"));
    m_lblCurrentMenu->setGeometry(twRect(120, 260, 2775, 255));
    m_picCurrentMenuPic = new QLabel(m_picBack);
    m_picCurrentMenuPic->setObjectName(QStringLiteral("picCurrentMenuPic"));
    m_picCurrentMenuPic->setGeometry(twRect(120, 260, 2800, 255));

    m_image1 = new QLabel(m_picBack);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(twRect(120, 4920, 2820, 225));

    // Element 0 of the header label, picture and roll-over lists. setMenuMax never deletes it.
    auto* label0 = new QLabel(m_picBack);
    label0->setObjectName(QStringLiteral("lblMenu_0"));
    label0->setGeometry(twRect(kMenuLabelLeft, kMenuLabelTop, kMenuLabelWidth, kHeaderHeight));
    m_lblMenu.append(label0);
    m_picMenu.append(newPicture(m_picBack, QStringLiteral("picMenu_0")));
    m_picMenuOver.append(newPicture(m_picBack, QStringLiteral("picMenu_over_0")));
    // m_headerTop holds each header's top in twips, so that the next header can be stacked below
    // it.
    m_headerTop.append(kHeaderTop);
    for (auto* p : { m_picMenu[0], m_picMenuOver[0] })
        p->setGeometry(twRect(kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight));
    m_picMenuOver[0]->hide();
    // Clicks go through guarded because they may open a menu, and loading an item picture there
    // can throw.
    connect(
        m_picMenu[0], &MenuPicture::clicked, this, [this] { guarded("picMenu_Click", [this] { picMenu_Click(0); }); });
    connect(m_picMenu[0], &MenuPicture::moved, this, [this] { picMenu_MouseMove(0); });
    connect(m_picMenuOver[0], &MenuPicture::clicked, this,
        [this] { guarded("picMenu_over_Click", [this] { picMenu_over_Click(0); }); });

    // The frame hosts the item elements and shares the strip's mouse-move reset.
    m_frMenuItem = new QFrame(m_picBack);
    m_frMenuItem->setObjectName(QStringLiteral("frMenuItem"));
    m_frMenuItem->setFrameShape(QFrame::NoFrame);
    m_frMenuItem->setGeometry(twRect(120, 960, 2745, 3855));
    m_frMenuItem->setMouseTracking(true);
    m_frMenuItem->installEventFilter(this);

    auto* caption0 = new QLabel(m_frMenuItem);
    caption0->setObjectName(QStringLiteral("lblmenuItemCaption_0"));
    // Item captions stay hidden. They only hold the text that itemCaption sends with
    // MenuItemClick.
    caption0->hide();
    m_itemCaption.append(caption0);
    m_itemPic.append(newPicture(m_frMenuItem, QStringLiteral("picMenuItem_0")));
    m_itemPicOver.append(newPicture(m_frMenuItem, QStringLiteral("picMenuItem_Over_0")));
    m_itemTop.append(kItemTop);
    for (auto* p : { m_itemPic[0], m_itemPicOver[0] })
        p->setGeometry(twRect(kItemLeft, kItemTop, kItemWidth, kItemHeight));
    m_itemPicOver[0]->hide();
    connect(m_itemPic[0], &MenuPicture::clicked, this,
        [this] { guarded("picMenuItem_Click", [this] { picMenuItem_Click(0); }); });
    connect(m_itemPic[0], &MenuPicture::moved, this, [this] { picMenuItem_MouseMove(0); });
    connect(m_itemPicOver[0], &MenuPicture::clicked, this,
        [this] { guarded("picMenuItem_Over_Click", [this] { picMenuItem_Over_Click(0); }); });

    // Gives menu 0 a record, so AddMenu(0, ...) works before MenuMax is ever set.
    m_menus.resize(1);
}

ctlVeritcalMenu::~ctlVeritcalMenu() = default;

// Pictures accept their own moves, so only moves over the bare strip or frame reach here. The base
// call is always made, so the event is never consumed.
bool ctlVeritcalMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_picBack || watched == m_frMenuItem))
        picBack_MouseMove();
    return QWidget::eventFilter(watched, event);
}

// Contents are not scaled because loadPicture resizes each picture to its image. Header and item
// stacking reads that size back.
MenuPicture* ctlVeritcalMenu::newPicture(QWidget* parent, const QString& name)
{
    auto* p = new MenuPicture(parent);
    p->setObjectName(name);
    p->setScaledContents(false);
    return p;
}

// Throws error 53 for an empty or missing path and error 481 when the file does not decode.
// ClickableImage targets get the path and plain labels get the pixmap. The widget then takes the
// image's pixel size.
void ctlVeritcalMenu::loadPicture(QLabel* target, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw platform::Error(53, QStringLiteral("File not found: %1").arg(path));
    QPixmap pm(path);
    if (pm.isNull())
        throw platform::Error(481, QStringLiteral("Invalid picture: %1").arg(path));
    if (auto* img = qobject_cast<platform::ClickableImage*>(target)) {
        img->setPicture(path);
    } else {
        target->setPixmap(pm);
    }
    // Pictures size themselves to their image.
    target->resize(pm.size());
}

// loadPicture shrinks or grows the strip to the image, so the strip is set back to its design size
// right after.
void ctlVeritcalMenu::setBackgroundImage(const QString& name)
{
    loadPicture(m_picBack, m_appImagePath + name);
    m_picBack->resize(tw(3180), tw(9420));
}

// Errors, including error 380 for a negative value, are shown in an alert and not thrown. A
// negative value changes nothing, because the check comes before any element is deleted.
void ctlVeritcalMenu::setMenuMax(int value)
{
    try {
        platform::WaitCursor wait;
        if (value < 0)
            throw platform::Error(380, QStringLiteral("Invalid property value"));
        // Every element above 0 goes, then 1..n come, each 330 twips below the one before.
        while (m_lblMenu.size() > 1)
            delete m_lblMenu.takeLast();
        while (m_picMenu.size() > 1)
            delete m_picMenu.takeLast();
        while (m_picMenuOver.size() > 1)
            delete m_picMenuOver.takeLast();
        // Only element 0's top is kept, and the new tops are appended below it.
        m_headerTop = { kHeaderTop };

        // Labels use a fixed pitch of 255 + 330 = 585 twips. For example, label 2 gets 5160 + 2 ×
        // 585 = 6330.
        for (int i = 1; i <= value; ++i) {
            auto* label = new QLabel(m_picBack);
            label->setObjectName(QStringLiteral("lblMenu_%1").arg(i));
            const int labelTop = kMenuLabelTop + i * (kHeaderHeight + kHeaderGap);
            label->setGeometry(twRect(kMenuLabelLeft, labelTop, kMenuLabelWidth, kHeaderHeight));
            label->show();
            m_lblMenu.append(label);
        }
        for (int i = 1; i <= value; ++i) {
            // height() is in pixels, and × 15 turns it into twips. For example, if header 0 is
            // 5150 twips down and 17 pixels tall, header 1 sits at 5150 + 255 + 330 = 5735.
            const int top = m_headerTop.last() + m_picMenu[i - 1]->height() * 15 + kHeaderGap;
            m_headerTop.append(top);
            auto* pic = newPicture(m_picBack, QStringLiteral("picMenu_%1").arg(i));
            pic->setGeometry(twRect(kHeaderLeft, top, kHeaderWidth, kHeaderHeight));
            pic->show();
            // i is captured by value, so each picture reports its own index.
            connect(pic, &MenuPicture::clicked, this,
                [this, i] { guarded("picMenu_Click", [this, i] { picMenu_Click(i); }); });
            connect(pic, &MenuPicture::moved, this, [this, i] { picMenu_MouseMove(i); });
            m_picMenu.append(pic);
        }
        for (int i = 1; i <= value; ++i) {
            auto* over = newPicture(m_picBack, QStringLiteral("picMenu_over_%1").arg(i));
            // Each roll-over picture uses the top its normal picture got in the loop above.
            over->setGeometry(twRect(kHeaderLeft, m_headerTop[i], kHeaderWidth, kHeaderHeight));
            // Visible at first, over the normal picture, until the first hover reset.
            over->show();
            connect(over, &MenuPicture::clicked, this,
                [this, i] { guarded("picMenu_over_Click", [this, i] { picMenu_over_Click(i); }); });
            m_picMenuOver.append(over);
        }
        // All menu records are replaced by value + 1 empty ones. Paths set earlier are lost, so
        // AddMenu calls must come after MenuMax.
        m_menuMax = value;
        m_menus = QVector<MenuRecord>(value + 1);
        for (int i = 0; i <= value; ++i)
            m_menus[i].index = i;
    } catch (const std::exception& e) {
        // A platform::Error gives its number and description. Any other exception gives number 0
        // and its what() text.
        const auto* err = dynamic_cast<const platform::Error*>(&e);
        const QString caption = QStringLiteral("%1 %2 ctlVeritcalMenu - MenuMax ")
                                    .arg(err ? err->number() : 0)
                                    .arg(err ? err->description() : QString::fromUtf8(e.what()));
        modMainModule::ShowAlert(QString(), -1, QString(), 64, caption);
    }
}

// Makes value + 1 empty slots, or none for a negative value, and restarts filling at slot 0. For
// example, MenuItemMax 9 allows 10 AddMenuItem calls. The item elements on screen are left as they
// are.
void ctlVeritcalMenu::setMenuItemMax(int value)
{
    m_menuItemMax = value;
    m_items = QVector<ItemRecord>(value < 0 ? 0 : value + 1);
    m_itemCount = 0;
}

// Throws error 9 for an index outside the records built by the constructor or setMenuMax.
ctlVeritcalMenu::MenuRecord& ctlVeritcalMenu::menuRecord(int index)
{
    if (index < 0 || index >= m_menus.size())
        throw platform::Error(9, QStringLiteral("Subscript out of range"));
    return m_menus[index];
}

// The steps run in this order, and the first one that throws stops the rest. Error 9 comes from a
// bad index, and error 53 or 481 from a missing picture. Steps that already ran stay done. true
// comes back only when every step succeeds.
bool ctlVeritcalMenu::AddMenu(int P_index, const QString& P_caption, const QString& P_Image,
    const QString& P_RollOverImage, const QString& p_OnClickImage)
{
    setMenuCurr(P_index);
    setMenuCaption(P_caption);
    setMenuNormalImage(P_Image);
    setMenuMouseOverImage(P_RollOverImage);
    setMenuOnClickImage(p_OnClickImage);
    return true;
}

// The range check comes before the store, so a bad index leaves MenuCurr unchanged.
void ctlVeritcalMenu::setMenuCurr(int value)
{
    menuRecord(value).index = value;
    m_menuCurr = value;
}

QString ctlVeritcalMenu::MenuCaption() const
{
    return menuCaption(m_menuCurr);
}

void ctlVeritcalMenu::setMenuCaption(const QString& caption)
{
    // Called only for its range check. m_lblMenu and m_menus both have MenuMax + 1 entries, so the
    // index is also valid for the label.
    menuRecord(m_menuCurr);
    m_menuCaption = caption;
    m_lblMenu[m_menuCurr]->setText(caption);
}

QString ctlVeritcalMenu::MenuNormalImage() const
{
    // A negative MenuCurr cannot occur, because setMenuCurr checks it first, so only the upper
    // bound is tested here.
    return m_menuCurr < m_menus.size() ? m_menus[m_menuCurr].normal : QString();
}

void ctlVeritcalMenu::setMenuNormalImage(const QString& name)
{
    MenuRecord& rec = menuRecord(m_menuCurr);
    m_menuNormalImage = m_appImagePath + name;
    rec.normal = m_menuNormalImage;
    // The record holds the full path before loading, so it keeps that path even when loadPicture
    // throws.
    loadPicture(m_picMenu[m_menuCurr], rec.normal);
}

QString ctlVeritcalMenu::MenuMouseOverImage() const
{
    return m_menuCurr < m_menus.size() ? m_menus[m_menuCurr].over : QString();
}

void ctlVeritcalMenu::setMenuMouseOverImage(const QString& name)
{
    MenuRecord& rec = menuRecord(m_menuCurr);
    m_menuMouseOverImage = m_appImagePath + name;
    rec.over = m_menuMouseOverImage;
    loadPicture(m_picMenuOver[m_menuCurr], rec.over);
}

// The path is only stored. OpenMenu shows it as the open menu's picture when the file exists.
void ctlVeritcalMenu::setMenuOnClickImage(const QString& name)
{
    MenuRecord& rec = menuRecord(m_menuCurr);
    m_menuOnClickImage = m_appImagePath + name;
    rec.onClick = m_menuOnClickImage;
}

// Fills slots in call order, whatever P_MenuItemIndex is, and throws error 9 once all MenuItemMax
// + 1 slots are used. Picture names are stored without the folder, and OpenMenu adds it. The
// result is always false.
bool ctlVeritcalMenu::AddMenuItem(int P_MenuItemIndex, int P_PerentMenuIndex, const QString& P_caption,
    const QString& P_Image, const QString& P_RollOverImage, const QString& /*p_OnClickImage*/)
{
    if (m_itemCount >= m_items.size())
        throw platform::Error(9, QStringLiteral("Subscript out of range"));
    ItemRecord& rec = m_items[m_itemCount];
    rec.menuIndex = P_PerentMenuIndex;
    rec.itemIndex = P_MenuItemIndex;
    rec.caption = P_caption;
    rec.normal = P_Image;
    rec.over = P_RollOverImage;
    ++m_itemCount;
    return false;
}

QString ctlVeritcalMenu::menuCaption(int index) const
{
    return index >= 0 && index < m_lblMenu.size() ? m_lblMenu[index]->text() : QString();
}

QString ctlVeritcalMenu::itemCaption(int element) const
{
    return element >= 0 && element < m_itemCaption.size() ? m_itemCaption[element]->text() : QString();
}

QString ctlVeritcalMenu::currentMenuCaption() const
{
    return m_lblCurrentMenu->text();
}

// Returns nullptr for an index with no element.
MenuPicture* ctlVeritcalMenu::headerPicture(int index, bool over) const
{
    const auto& list = over ? m_picMenuOver : m_picMenu;
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

MenuPicture* ctlVeritcalMenu::itemPicture(int element, bool over) const
{
    const auto& list = over ? m_itemPicOver : m_itemPic;
    return element >= 0 && element < list.size() ? list[element] : nullptr;
}

// Leaves only element 0, cleared and back at its design place, so a newly opened menu stacks from
// a clean start.
void ctlVeritcalMenu::clearItemElements()
{
    while (m_itemPic.size() > 1)
        delete m_itemPic.takeLast();
    while (m_itemPicOver.size() > 1)
        delete m_itemPicOver.takeLast();
    while (m_itemCaption.size() > 1)
        delete m_itemCaption.takeLast();
    m_itemTop = { kItemTop };
    m_itemCaption[0]->clear();
    for (auto* p : { m_itemPic[0], m_itemPicOver[0] }) {
        p->clear();
        p->setGeometry(twRect(kItemLeft, kItemTop, kItemWidth, kItemHeight));
    }
}

// Nothing happens while busy or for an index with no record. In that case the open menu and its
// items stay as they were.
void ctlVeritcalMenu::OpenMenu(int index)
{
    if (IsBusy || index < 0 || index >= m_menus.size())
        return;
    m_lblCurrentMenu->setText(menuCaption(index));
    const QString onClick = m_menus[index].onClick;
    // A missing on-click picture just clears the place and raises no error, unlike loadPicture.
    if (!onClick.isEmpty() && QFileInfo(onClick).isFile())
        m_picCurrentMenuPic->setPixmap(QPixmap(onClick));
    else
        m_picCurrentMenuPic->clear();

    clearItemElements();

    // n ends as the highest element index needed: the number of matching items with a non-blank
    // caption, minus one. For example, three such items give n = 2, so elements 1 and 2 get built.
    int n = -1;
    for (int s = 0; s < m_itemCount; ++s)
        if (m_items[s].menuIndex == index && !m_items[s].caption.trimmed().isEmpty())
            ++n;

    for (int s = 0; s < m_itemCount; ++s) {
        const ItemRecord& rec = m_items[s];
        if (rec.menuIndex != index || rec.caption.trimmed().isEmpty())
            continue;
        // All extra elements are built at once, when the record with item index 1 is reached. If
        // the menu has no such record, only element 0 exists and every other item is skipped
        // below.
        if (rec.itemIndex == 1) {
            for (int k = 1; k <= n; ++k) {
                // The top stacks on the element above's real height. For example, if element 0 is
                // 20 pixels tall, which is 300 twips, element 1 goes at 120 + 300 + 50 = 470. That
                // height is the loaded image's only if item 0 came earlier in the table.
                const int top = m_itemTop.last() + m_itemPic[k - 1]->height() * 15 + kItemGap;
                m_itemTop.append(top);
                auto* pic = newPicture(m_frMenuItem, QStringLiteral("picMenuItem_%1").arg(k));
                auto* over = newPicture(m_frMenuItem, QStringLiteral("picMenuItem_Over_%1").arg(k));
                auto* caption = new QLabel(m_frMenuItem);
                caption->setObjectName(QStringLiteral("lblmenuItemCaption_%1").arg(k));
                caption->hide();
                for (auto* p : { pic, over }) {
                    p->setGeometry(twRect(kItemLeft, top, kItemWidth, kItemHeight));
                    p->show();
                }
                connect(pic, &MenuPicture::clicked, this,
                    [this, k] { guarded("picMenuItem_Click", [this, k] { picMenuItem_Click(k); }); });
                connect(pic, &MenuPicture::moved, this, [this, k] { picMenuItem_MouseMove(k); });
                connect(over, &MenuPicture::clicked, this,
                    [this, k] { guarded("picMenuItem_Over_Click", [this, k] { picMenuItem_Over_Click(k); }); });
                m_itemPic.append(pic);
                m_itemPicOver.append(over);
                m_itemCaption.append(caption);
            }
        }
        const int e = rec.itemIndex;
        if (e < 0 || e >= m_itemPic.size())
            continue; // a gap in the item indexes has no element to show it
        m_itemCaption[e]->setText(rec.caption);
        // Both picture names must be non-blank. Otherwise the element keeps the empty pictures
        // that clearItemElements left.
        if (!rec.normal.trimmed().isEmpty() && !rec.over.trimmed().isEmpty()) {
            loadPicture(m_itemPic[e], m_appImagePath + rec.normal);
            loadPicture(m_itemPicOver[e], m_appImagePath + rec.over);
        }
    }
    // The selected index is not reset when a menu opens, so the same element position stays
    // highlighted in the new menu.
    showItemHighlight();
}

void ctlVeritcalMenu::showHeader(int index, bool over)
{
    if (index < 0 || index >= m_picMenu.size())
        return;
    m_picMenu[index]->setVisible(!over);
    m_picMenuOver[index]->setVisible(over);
}

// The selected element shows its roll-over picture and every other element its normal one. A
// selection past the last element highlights nothing.
void ctlVeritcalMenu::showItemHighlight()
{
    for (int e = 0; e < m_itemPic.size(); ++e) {
        const bool selected = e == m_selectedItem;
        m_itemPic[e]->setVisible(!selected);
        m_itemPicOver[e]->setVisible(selected);
    }
}

// The header whose index equals MenuMax does not open a menu, but MenuClick is raised for every
// header while not busy.
void ctlVeritcalMenu::picMenu_Click(int Index)
{
    if (IsBusy)
        return;
    if (Index != m_menuMax) {
        OpenMenu(Index);
        m_openMenu = Index;
    }
    Q_EMIT MenuClick(Index, menuCaption(Index));
}

// Also refuses to open while a child form is open, and leaves the opened header in its roll-over
// look.
void ctlVeritcalMenu::picMenu_over_Click(int Index)
{
    if (IsBusy)
        return;
    if (!modMainModule::ChildFormOpen && Index != m_menuMax) {
        OpenMenu(Index);
        m_openMenu = Index;
        showHeader(Index, true);
    }
    Q_EMIT MenuClick(Index, menuCaption(Index));
}

// The selection and highlight change even for an index with no element. MenuItemClick follows only
// for an existing element.
void ctlVeritcalMenu::picMenuItem_Over_Click(int Index)
{
    if (IsBusy)
        return;
    m_selectedItem = Index;
    showItemHighlight();
    if (Index < 0 || Index > lastItemElement())
        return;
    Q_EMIT MenuItemClick(m_openMenu, menuCaption(m_openMenu), Index, itemCaption(Index));
}

// Unlike the roll-over click, this leaves the selection and highlight as they are.
void ctlVeritcalMenu::picMenuItem_Click(int Index)
{
    if (IsBusy)
        return;
    if (Index < 0 || Index > lastItemElement())
        return;
    Q_EMIT MenuItemClick(m_openMenu, menuCaption(m_openMenu), Index, itemCaption(Index));
}

// Moves the highlight the same way a roll-over click does, but raises no event.
void ctlVeritcalMenu::picMenuItem_ResetMouseOver(int Index)
{
    m_selectedItem = Index;
    showItemHighlight();
}

// The open menu's header is skipped, so it keeps whatever look it has.
void ctlVeritcalMenu::picMenu_MouseMove(int Index)
{
    for (int i = 0; i < m_picMenu.size(); ++i) {
        if (i == Index)
            showHeader(i, true);
        else if (i != m_openMenu)
            showHeader(i, false);
    }
}

// The selected item is skipped and keeps its highlight.
void ctlVeritcalMenu::picMenuItem_MouseMove(int Index)
{
    for (int e = 0; e < m_itemPic.size(); ++e) {
        if (e == Index) {
            m_itemPic[e]->hide();
            m_itemPicOver[e]->show();
        } else if (e != m_selectedItem) {
            m_itemPic[e]->show();
            m_itemPicOver[e]->hide();
        }
    }
}

// Puts every header back to normal except the open menu, and every item back except the selected
// one.
void ctlVeritcalMenu::picBack_MouseMove()
{
    for (int i = 0; i < m_picMenu.size(); ++i)
        if (i != m_openMenu)
            showHeader(i, false);
    for (int e = 0; e < m_itemPic.size(); ++e) {
        if (e != m_selectedItem) {
            m_itemPic[e]->show();
            m_itemPicOver[e]->hide();
        }
    }
}
