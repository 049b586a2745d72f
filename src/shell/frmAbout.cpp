/*
 * Builds a frameless, fixed-size modal About dialog by hand: title and version labels, a
 * description, a separator, a legal notice, and three picture buttons for Close, OK and system
 * information. Each button is a pair of pictures in the same place, plain and hover. Moving over a
 * plain picture swaps in its hover twin, while mouse moves over the background, caught by an event
 * filter, restore every plain picture. Form_Load must run before the dialog is shown, to fill the
 * texts, pictures and tooltips. ShowModal does construction, loading and the modal run in that
 * order.
 */
#include "shell/frmAbout.h"

#include "controls/WindowKit.h"
#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/modFileUtils.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "shell/ShellServices.h"
#include "shell/ShellUi.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVersionNumber>

using namespace modMainModule;
using platform::tw;
using platform::twRect;

namespace {

// Alert text shown when no system information program is configured or it fails to start.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

QLabel* textLabel(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* l = windowkit::placed<QLabel>(parent, name, twRect(left, top, width, height));
    // A transparent background lets the background picture show through every text label.
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    setFixedSize(tw(5790), tw(3990));
    const QFont font = shellui::formFont();
    setFont(font);

    m_background = chrome::makeBackground(this);
    // Without mouse tracking, Qt delivers move events only while a button is held, and the
    // rollover reset in eventFilter would rarely fire.
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);

    QLabel* title = textLabel(this, QStringLiteral("Label1"), 75, 90, 5200, 300);
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(10);
    title->setFont(bold);
    title->setText(QStringLiteral("Quizloom"));
    textLabel(this, QStringLiteral("Label2"), 195, 450, 5200, 300)
        ->setText(QStringLiteral("Question bank and test paper generator"));
    m_lblVersion = textLabel(this, QStringLiteral("lblVersion"), 195, 825, 5400, 225);
    m_lblDescription = textLabel(this, QStringLiteral("lblDescription"), 195, 1260, 5400, 270);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1_1"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: grey;"));
    // A one-pixel horizontal rule, whose width is the converted 5714 minus the converted 150.
    line->setGeometry(tw(150), tw(1560), tw(5714) - tw(150), 1);
    m_lblDisclaimer = textLabel(this, QStringLiteral("lblDisclaimer"), 195, 1680, 5460, 1515);

    // Both pictures of a pair share one place, named for example imgClose_0 and imgClose_1, and
    // only the first starts visible.
    auto pair = [this](MenuPicture*(&imgs)[2], const QString& name, const QRect& place) {
        for (int i = 0; i < 2; ++i) {
            imgs[i] = windowkit::placed<MenuPicture>(this, QStringLiteral("%1_%2").arg(name).arg(i), place);
            imgs[i]->setScaledContents(true);
        }
        imgs[1]->hide();
    };
    pair(m_imgClose, QStringLiteral("imgClose"), twRect(5400, 75, 255, 255));
    pair(m_imgOK, QStringLiteral("imgOK"), twRect(3240, 3360, 525, 255));
    pair(m_imgSysInfo, QStringLiteral("imgSysInfo"), twRect(3960, 3360, 1635, 300));
    // Only the plain picture reports movement, since it is the one visible when the pointer
    // arrives. The names passed here must match those in MakeRolloverEffect's table, including the
    // lower-case k in imgOk.
    connect(m_imgClose[0], &MenuPicture::moved, this, [this] { MakeRolloverEffect(QStringLiteral("imgClose")); });
    connect(m_imgOK[0], &MenuPicture::moved, this, [this] { MakeRolloverEffect(QStringLiteral("imgOk")); });
    connect(m_imgSysInfo[0], &MenuPicture::moved, this, [this] { MakeRolloverEffect(QStringLiteral("imgSysInfo")); });
    // Both pictures of each pair take clicks, so a click works whichever of the two is showing.
    for (int i = 0; i < 2; ++i) {
        connect(m_imgClose[i], &MenuPicture::clicked, this, &frmAbout::imgClose_Click);
        connect(m_imgOK[i], &MenuPicture::clicked, this, &frmAbout::imgOK_Click);
        connect(m_imgSysInfo[i], &MenuPicture::clicked, this, &frmAbout::imgSysInfo_Click);
    }

    // With no primary screen, the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Forms::add(this);
}

frmAbout::~frmAbout() = default;

void frmAbout::ShowModal(QWidget* owner)
{
    // The dialog lives on the stack and is destroyed when runModal returns.
    frmAbout about(owner);
    about.Form_Load();
    core::runModal(about);
}

QString frmAbout::VersionText(int major, int minor, int revision)
{
    // For example, VersionText(2, 1, 7) gives "Version 2.1.7".
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString frmAbout::SystemInformationCommand()
{
    return core::programCommand(QStringLiteral("SystemInformation"));
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + ApplicationTitle());
    // Missing parts read as zero: an application version of "3.4" is shown as "Version 3.4.0", and
    // an empty one as "Version 0.0.0".
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    m_lblVersion->setText(VersionText(v.majorVersion(), v.minorVersion(), v.microVersion()));
    m_lblDisclaimer->setText(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or distributing it, or any part "
                       "of it, without the written permission of its maker is forbidden and may be prosecuted."));
    m_lblDescription->setText(QStringLiteral("Licensed to the school or institute that bought it."));
    loadImages();
    SetToolTips();
}

void frmAbout::reportPictureError(const std::exception& e, const QString& where)
{
    // The message reads as error number, description, "mdiMain - " and the method name given in
    // where.
    ShowAlert(QString(), -1, QString(), 64,
        QStringLiteral("%1 %2 mdiMain - %3 ").arg(platform::errorNumber(e)).arg(platform::errorDescription(e), where));
}

void frmAbout::loadImages()
{
    try {
        // Rows hold Close, background, OK and system information, each as a plain and a hover
        // path. The background row has only one picture, so its empty second entry is skipped by
        // the check below.
        const QString files[4][2] = { { CloseImagePath, CloseOverImagePath },
            { SkinImagePath + QStringLiteral("popop.jpg"), QString() }, { OkImagePath, OkOverImagePath },
            { SkinImagePath + QStringLiteral("b_systeminfo.jpg"),
                SkinImagePath + QStringLiteral("b_systeminfo_over.jpg") } };
        // Every file is checked before any is set, so a single missing file leaves all pictures
        // untouched instead of setting half of them.
        for (const auto& pair : files)
            for (const QString& path : pair)
                if (!path.isEmpty() && !modFileUtils::FileExists(path))
                    throw platform::Error(53, QStringLiteral("File not found: %1").arg(path));
        for (int i = 0; i < 2; ++i) {
            // Rows 0, 2 and 3 feed the button pairs, and row 1 is the background.
            m_imgClose[i]->setPicture(files[0][i]);
            m_imgOK[i]->setPicture(files[2][i]);
            m_imgSysInfo[i]->setPicture(files[3][i]);
        }
        m_background->setPixmap(QPixmap(files[1][0]));
    } catch (const std::exception& e) {
        reportPictureError(e, QStringLiteral("LoadImages"));
    }
}

void frmAbout::SetToolTips()
{
    try {
        // Tooltips are set only when the global ShowToolTips is 1; any other value leaves the
        // pictures without one.
        if (ShowToolTips != 1)
            return;
        const QString sysInfo = GetToolTipText(QStringLiteral("frmAboutus"), QStringLiteral("b_systemInfo"));
        // Both pictures of a pair get the same tip, since either may be the one showing.
        for (int i = 0; i < 2; ++i) {
            m_imgClose[i]->setToolTip(CloseToolTip);
            m_imgOK[i]->setToolTip(OkToolTip);
            m_imgSysInfo[i]->setToolTip(sysInfo);
        }
    } catch (const std::exception& e) {
        reportPictureError(e, QStringLiteral("SetToolTips"));
    }
}

void frmAbout::MakeRolloverEffect(const QString& controlName)
{
    try {
        const std::pair<const char*, MenuPicture**> buttons[]
            = { { "imgClose", m_imgClose }, { "imgOk", m_imgOK }, { "imgSysInfo", m_imgSysInfo } };
        // An empty name puts every pair back to its plain picture. A given name swaps only the
        // pair it matches and leaves the others as they are, so hovering a second button does not
        // reset the first. That reset comes from background moves.
        for (const auto& [name, imgs] : buttons) {
            if (controlName.isEmpty()) {
                imgs[0]->show();
                imgs[1]->hide();
            } else if (controlName == QLatin1String(name)) {
                imgs[0]->hide();
                imgs[1]->show();
            }
        }
    } catch (const std::exception& e) {
        reportPictureError(e, QStringLiteral("MakeRolloverEffect"));
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_background && event->type() == QEvent::MouseMove)
        MakeRolloverEffect(QString());
    // The event is always passed on, so the filter only watches and never consumes.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::imgOK_Click()
{
    // OK and Close both end the dialog the same way, accepted.
    done(QDialog::Accepted);
}

void frmAbout::imgClose_Click()
{
    done(QDialog::Accepted);
}

void frmAbout::imgSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    const QString command = SystemInformationCommand();
    // An empty command skips the start attempt, and a failed start gives the same alert.
    if (command.isEmpty() || !core::startProgram(command))
        ShowAlert(QString(), -1, QString(), 64, kUnavailable);
}
