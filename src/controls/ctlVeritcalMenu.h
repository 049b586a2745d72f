#pragma once

#include "platform/ClickableImage.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;

// One picture of the menu: a picture button that also reports the pointer moving over it
// (the strip behind it resets the roll-over pictures when the pointer moves over it).
class MenuPicture : public platform::ClickableImage
{
    Q_OBJECT
public:
    explicit MenuPicture(QWidget* parent = nullptr);

Q_SIGNALS:
    void moved();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

// The picture-based vertical menu of the main window: the open menu's picture at the top, its
// items below it and the menu headers stacked in the lower part of the strip. Every header and
// item is a pair of pictures at one place (normal and roll-over); the captions travel with the
// events. Clicks are ignored while the busy window is up.
class ctlVeritcalMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ctlVeritcalMenu(QWidget* parent = nullptr);
    ~ctlVeritcalMenu() override;

    // Loads the strip's picture (AppImagePath + name); the name is not kept.
    QString BackgroundImage() const { return {}; }
    void setBackgroundImage(const QString& name);

    QString AppImagePath() const { return m_appImagePath; }
    void setAppImagePath(const QString& path) { m_appImagePath = path; }

    // Index of the last menu; setting it builds the header elements 1..n.
    int MenuMax() const { return m_menuMax; }
    void setMenuMax(int value);

    // Index of the last item slot; setting it empties the item table.
    int MenuItemMax() const { return m_menuItemMax; }
    void setMenuItemMax(int value);

    bool AddMenu(int P_index, const QString& P_caption, const QString& P_Image, const QString& P_RollOverImage,
        const QString& p_OnClickImage);

    int MenuCurr() const { return m_menuCurr; }
    void setMenuCurr(int value);
    QString MenuCaption() const;
    void setMenuCaption(const QString& caption);
    QString MenuNormalImage() const;
    void setMenuNormalImage(const QString& name);
    QString MenuMouseOverImage() const;
    void setMenuMouseOverImage(const QString& name);
    void setMenuOnClickImage(const QString& name);

    bool AddMenuItem(int P_MenuItemIndex, int P_PerentMenuIndex, const QString& P_caption, const QString& P_Image,
        const QString& P_RollOverImage, const QString& p_OnClickImage);

    // Open a menu and raise MenuClick; select an item and raise MenuItemClick; move the
    // highlight without an event.
    void picMenu_over_Click(int Index);
    void picMenuItem_Over_Click(int Index);
    void picMenuItem_ResetMouseOver(int Index);

    // The control's own handlers (the pictures and the strip call them).
    void picMenu_Click(int Index);
    void picMenuItem_Click(int Index);
    void picMenu_MouseMove(int Index);
    void picMenuItem_MouseMove(int Index);
    void picBack_MouseMove();

    // What the control shows now.
    int openMenuIndex() const { return m_openMenu; }
    int selectedItemIndex() const { return m_selectedItem; }
    int lastItemElement() const { return int(m_itemPic.size()) - 1; }
    QString menuCaption(int index) const;
    QString itemCaption(int element) const;
    QString currentMenuCaption() const;
    MenuPicture* headerPicture(int index, bool over) const;
    MenuPicture* itemPicture(int element, bool over) const;
    QLabel* currentMenuPicture() const { return m_picCurrentMenuPic; }

Q_SIGNALS:
    void MenuClick(int MenuIndex, const QString& MenuName);
    void MenuItemClick(int MenuIndex, const QString& MenuName, int MenuItemIndex, const QString& MenuItemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuRecord
    {
        int index = 0;
        QString normal, over, onClick; // full paths
    };
    struct ItemRecord
    {
        int menuIndex = 0;
        int itemIndex = 0;
        QString caption, normal, over; // picture names without the folder
    };

    void OpenMenu(int index);
    // Runs a click of the control's own pictures; an error is reported, not thrown into the event loop.
    template <class F> void guarded(const char* procedure, F&& f);
    void showItemHighlight();
    void showHeader(int index, bool over);
    MenuPicture* newPicture(QWidget* parent, const QString& name);
    void loadPicture(QLabel* target, const QString& path);
    void clearItemElements();
    MenuRecord& menuRecord(int index);

    QString m_appImagePath;
    int m_menuMax = 0;
    int m_menuItemMax = -1;
    int m_menuCurr = 0;
    QString m_menuCaption, m_menuNormalImage, m_menuMouseOverImage, m_menuOnClickImage;
    QVector<MenuRecord> m_menus;
    QVector<ItemRecord> m_items;
    int m_itemCount = 0;
    int m_openMenu = 0;
    int m_selectedItem = 0;

    QLabel* m_picBack = nullptr;
    QLabel* m_picCurrentMenuPic = nullptr;
    QLabel* m_lblCurrentMenu = nullptr;
    QLabel* m_image1 = nullptr;
    QFrame* m_frMenuItem = nullptr;
    QList<QLabel*> m_lblMenu;
    QList<MenuPicture*> m_picMenu;
    QList<MenuPicture*> m_picMenuOver;
    QList<MenuPicture*> m_itemPic;
    QList<MenuPicture*> m_itemPicOver;
    QList<QLabel*> m_itemCaption;
    QList<int> m_headerTop; // twips
    QList<int> m_itemTop; // twips
};
