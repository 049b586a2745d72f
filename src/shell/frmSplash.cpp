/*
 * Shows the splash picture centred on the primary screen, or the project title as text when the
 * picture file cannot be loaded. A single-shot 200 ms timer or any key press calls Timer1_Timer.
 * That handler hands over to the main window only once, hides the splash and deletes it on a later
 * pass of the event loop.
 */
#include "shell/frmSplash.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/Twips.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using platform::tw;

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(modMainModule::ProjectTitle);
    // The size is given in twips and turned into pixels by tw, so the picture label covers the
    // whole window.
    setFixedSize(tw(8205), tw(5595));
    setFocusPolicy(Qt::StrongFocus);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    picture->setGeometry(rect());
    picture->setScaledContents(true);
    const QPixmap pm(modMainModule::SkinImagePath + QStringLiteral("splash.jpg"));
    if (pm.isNull()) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setText(modMainModule::ProjectTitle);
    } else {
        picture->setPixmap(pm);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(200);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    m_timer->start();
}

frmSplash::~frmSplash() = default;

void frmSplash::Timer1_Timer()
{
    // Once the hand-over has run, a later key press or a queued tick returns here, so
    // mdiMain::Load runs only once.
    if (m_handedOver)
        return;
    m_handedOver = true;
    m_timer->stop();
    // The main window comes first, so the program never runs without a window.
    mdiMain::Load();
    hide();
    // Unloaded once this handler has returned: the window cannot delete itself while it handles an event.
    QTimer::singleShot(0, QCoreApplication::instance(), [self = QPointer<QWidget>(this)] { delete self.data(); });
}

void frmSplash::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    Timer1_Timer();
}
