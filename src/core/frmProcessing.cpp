/*
 * Frameless tool window that shows a looping animation above a green message bar while long work
 * runs. The constructor builds the white body, a border frame, the animation view and the label
 * from twip geometry, then opens the GIF. Showing and resizing both call placeWindow, which
 * centres the window in the main window's client area when it sits in an MDI sub-window, and
 * otherwise over the visible main window or the screen.
 */
#include "core/frmProcessing.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPainter>
#include <QScreen>

using platform::tw;

namespace {

// Window size and the main window's client area it is centred in (twips).
constexpr int kWidth = 4755;
constexpr int kHeight = 2040;
constexpr int kClientWidth = 11805;
constexpr int kClientHeight = 9195;

// Paints the animation's frames itself: a label would grey them out while the main window,
// and with it this window, is disabled.
class AnimationView : public QWidget
{
public:
    explicit AnimationView(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setMovie(QMovie* movie)
    {
        m_movie = movie;
        // Each new frame only schedules a repaint; paintEvent then fetches the movie's current
        // pixmap itself.
        connect(movie, &QMovie::frameChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_movie)
            return;
        const QPixmap frame = m_movie->currentPixmap();
        if (frame.isNull())
            return;
        QPainter p(this);
        QSize size = frame.size();
        // Frames larger than the view are shrunk to fit with their aspect kept, while smaller ones
        // keep their natural size. For example, a 400×200 frame in a 201×97 view becomes 194×97
        // and is drawn 3 pixels in from the left.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.drawPixmap(target, frame);
    }

private:
    QMovie* m_movie = nullptr;
};

} // namespace

frmProcessing::frmProcessing(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProcessing"));
    setFixedSize(tw(kWidth), tw(kHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_shape = new QFrame(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(platform::twRect(15, 10, 4695, 2000));
    m_shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shape->setLineWidth(2);

    m_animation = new AnimationView(this);
    m_animation->setObjectName(QStringLiteral("Ani_process"));
    m_animation->setGeometry(platform::twRect(720, 120, 3015, 1455));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setGeometry(platform::twRect(30, 1665, 4650, 465));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    m_message->setFont(font);
    // One colour for every state: the window is drawn inside a disabled main window.
    QPalette labelPal = m_message->palette();
    labelPal.setColor(QPalette::Window, QColor(101, 154, 2));
    labelPal.setColor(QPalette::WindowText, Qt::white);
    m_message->setPalette(labelPal);
    m_message->setText(QStringLiteral("Processing..."));

    const QString path = animationPath();
    // The movie is parented to the window so it goes with it. On failure it is deleted at once, so
    // m_movie stays null and the view paints nothing.
    auto* movie = new QMovie(path, QByteArray(), this);
    if (QFile::exists(path) && movie->isValid()) {
        m_movie = movie;
        m_movie->setCacheMode(QMovie::CacheAll);
        static_cast<AnimationView*>(m_animation)->setMovie(m_movie);
        m_movie->start();
    } else {
        delete movie;
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("The animation file %1 could not be opened. ").arg(path) + QStringLiteral("Form_Load"), 16,
            modMainModule::AppTitle);
    }
}

frmProcessing::~frmProcessing() = default;

QString frmProcessing::animationPath()
{
    return platform::programPath(QStringLiteral("images/process.gif"));
}

void frmProcessing::ZOrder(int position)
{
    // Inside an MDI area the stacking order belongs to the sub-window frame, so that is what
    // moves; a top-level window moves itself. Position 0 raises, and any other value lowers.
    QWidget* target = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!target)
        target = this;
    if (position == 0)
        target->raise();
    else
        target->lower();
}

void frmProcessing::placeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The pixel size is turned back into twips at 15 twips a pixel and centred in the fixed
        // client size. For example, a width of 4755 twips gives (11805 − 4755) / 2 = 3525 twips
        // from the left.
        const int innerWidth = width() * 15;
        const int innerHeight = height() * 15;
        sub->move(tw((kClientWidth - innerWidth) / 2), tw((kClientHeight - innerHeight) / 2));
        return;
    }
    // A plain child widget is left where its parent put it.
    if (!isWindow())
        return;
    // Outside the main window's client area: centred over the main window, else the screen.
    QRect area;
    if (QWidget* main = Forms::find(QStringLiteral("mdiMain")); main && main->isVisible())
        area = QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    // With no visible main window and no screen the area stays empty, and the window is not moved.
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void frmProcessing::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Recentres on every size change, since the offsets depend on the window's own size.
    placeWindow();
}

void frmProcessing::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    placeWindow();
}
