/*
 * Stands in for a child window that is not built yet: a named Profile gives its names, caption,
 * close rule and geometry, and the constructor draws a bordered box with a caption, a note and a
 * close picture pair. CloseForm and a click on the close picture both end in unloadSelf, which
 * drops the ChildFormOpen guard and asks Forms to unload the window by its object name.
 * ExecuteAction only records its calls.
 */
#include "shell/PlaceholderForm.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace modMainModule;
using platform::tw;

namespace {

using Rule = PlaceholderForm::CloseRule;

// Builds one Profile from literal texts. Its geometry keeps the Profile defaults, so every
// placeholder opens at the same place and size.
PlaceholderForm::Profile make(const char* name, const char* caption, const char* menuName, const char* itemName,
    Rule rule, bool guardsMenu, int closeMode = action::MODE_LIST)
{
    PlaceholderForm::Profile s;
    s.name = QLatin1String(name);
    s.caption = QLatin1String(caption);
    s.menuName = QLatin1String(menuName);
    s.menuItemName = QLatin1String(itemName);
    s.close = rule;
    s.guardsMenu = guardsMenu;
    s.closeMode = closeMode;
    return s;
}

} // namespace

const QList<PlaceholderForm::Profile>& PlaceholderForm::profiles()
{
    static const QList<Profile> list = [] {
        QList<Profile> l;
        l << make("frmUploadStart", "Upload Data", "Export", "Upload Data", Rule::Ask, true);
        return l;
    }();
    return list;
}

PlaceholderForm::Profile PlaceholderForm::profileFor(const QString& name)
{
    // Names match in any case, so "FRMUPLOADSTART" finds the upload profile. An unknown name
    // answers a default Profile with empty names, the Ask rule and no menu guard.
    for (const Profile& s : profiles())
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return {};
}

PlaceholderForm::PlaceholderForm(const Profile& profile, QWidget* parent)
    : QWidget(parent)
    , m_profile(profile)
{
    setObjectName(profile.name);
    setWindowTitle(profile.caption);
    setGeometry(platform::twRect(profile.left, profile.top, profile.width, profile.height));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);

    // A thin frame, so the window stands out from the main window's background.
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("frBorder"));
    border->setFrameShape(QFrame::Box);
    border->setStyleSheet(QStringLiteral("QFrame#frBorder { border: 1px solid #7f9db9; }"));
    border->setGeometry(rect());
    border->lower();

    m_caption = new QLabel(profile.caption, this);
    m_caption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(10);
    f.setBold(true);
    m_caption->setFont(f);
    // Stops 600 twips short of the right edge, leaving room for the close picture, which starts
    // 390 twips from that edge.
    m_caption->setGeometry(tw(120), tw(90), width() - tw(600), tw(300));

    auto* note = new QLabel(tr("This window is not part of this build yet."), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(0, tw(600), width(), height() - tw(900));

    for (int i = 0; i < 2; ++i) {
        m_close[i] = new MenuPicture(this);
        m_close[i]->setObjectName(QStringLiteral("imgClose_%1").arg(i));
        // Both pictures share one place. Index 0 is the normal face and index 1 the roll-over
        // face, which rollOverOnHover hides until the pointer moves over index 0.
        m_close[i]->setPicture(i == 0 ? CloseImagePath : CloseOverImagePath);
        m_close[i]->setGeometry(width() - tw(390), tw(75), tw(255), tw(255));
        if (ShowToolTips == 1)
            m_close[i]->setToolTip(CloseToolTip);
        // Queued: the window may unload itself, and with it the picture that was clicked.
        connect(m_close[i], &MenuPicture::clicked, this, &PlaceholderForm::imgClose_Click, Qt::QueuedConnection);
    }
    shellui::rollOverOnHover(m_close);

    if (profile.guardsMenu)
        ChildFormOpen = true;
    Forms::add(this);
}

PlaceholderForm::~PlaceholderForm()
{
    if (m_profile.guardsMenu)
        ChildFormOpen = false;
}

void PlaceholderForm::unloadSelf()
{
    // Cleared before Forms::unload, so the flag is already false when the window goes. The
    // destructor clears it again, which only writes false a second time.
    if (m_profile.guardsMenu)
        ChildFormOpen = false;
    Forms::unload(objectName());
}

bool PlaceholderForm::CloseForm()
{
    // Never refuses outright. Ask unloads only when Unload_Confirmation answers 0, and Immediately
    // unloads without asking. True is answered only when the window was unloaded.
    switch (m_profile.close) {
    case CloseRule::Never:
        return false;
    case CloseRule::Ask:
        if (Unload_Confirmation(this, m_profile.caption, m_profile.closeMode) != 0)
            return false;
        break;
    case CloseRule::Immediately:
        break;
    }
    unloadSelf();
    return true;
}

int PlaceholderForm::ExecuteAction(int mode, long pageSelector)
{
    // Nothing is carried out: the mode and page selector are kept in call order, and 0 is always
    // answered.
    m_actions.append({ mode, pageSelector });
    return 0;
}

void PlaceholderForm::ZOrder(int /*position*/)
{
    shellui::bringForward(this);
}

void PlaceholderForm::imgClose_Click()
{
    try {
        // A Never profile, which CloseForm refuses, still closes from its own picture without any
        // question.
        if (m_profile.close == CloseRule::Never) {
            unloadSelf();
            return;
        }
        if (Unload_Confirmation(this, m_profile.caption, m_profile.closeMode) == 0)
            unloadSelf();
    } catch (const std::exception& e) {
        ReportError(objectName() + QStringLiteral(" - imgClose_Click"), e);
    }
}
