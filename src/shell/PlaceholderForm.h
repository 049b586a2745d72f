#pragma once

#include "core/ChildForm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class MenuPicture;

// A child window of the main window whose own window comes with a later release. It answers
// the child-window protocol as the real window will (its names, its close rule, the menu guard),
// so the menu behaves as it will with the real window.
class PlaceholderForm : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    enum class CloseRule {
        Immediately, // closes at once: nothing unsaved on a list face
        Ask, // asks the close question first
        Never, // refuses every request; only its own button closes it
    };

    struct Profile
    {
        QString name; // the window's name (objectName)
        QString caption; // its caption and title line
        QString menuName; // what MenuName answers
        QString menuItemName; // what MenuItemName answers
        CloseRule close = CloseRule::Ask;
        int closeMode = action::MODE_LIST; // screen mode given to the close question
        bool guardsMenu = false; // sets ChildFormOpen while loaded
        int left = 60, top = 250; // place in the main window (twips)
        int width = 11805, height = 9195; // size (twips)
    };

    explicit PlaceholderForm(const Profile& profile, QWidget* parent = nullptr);
    ~PlaceholderForm() override;

    // The placeholders of the windows the menu opens, by window name.
    static const QList<Profile>& profiles();
    static Profile profileFor(const QString& name);

    QString MenuName() const override { return m_profile.menuName; }
    QString MenuItemName() const override { return m_profile.menuItemName; }
    bool CloseForm() override;
    int ExecuteAction(int mode, long pageSelector = 0) override;
    void ZOrder(int position = 0) override;

    // The close picture.
    void imgClose_Click();

    const Profile& profile() const { return m_profile; }
    // Every ExecuteAction call received (action code, page selector).
    const QList<QPair<int, long>>& actions() const { return m_actions; }

private:
    void unloadSelf();

    Profile m_profile;
    QList<QPair<int, long>> m_actions;
    QLabel* m_caption = nullptr;
    MenuPicture* m_close[2] = {};
};
