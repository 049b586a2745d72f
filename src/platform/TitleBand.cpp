/*
 * Lays a QLabel child over the top strip of a window as its caption band. attach() creates it
 * parented to the window, so the window owns it. The constructor styles it, can add a close button
 * wired to the window's close(), and installs itself as the window's event filter, so resizes
 * re-place it and title changes reset its text. A left press records the grab offset, and moves
 * with the left button held move the window by that offset.
 */
#include "platform/TitleBand.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace platform {

namespace {

// One style sheet, shared by the band and by captions styled through styleCaption().
const QString kBandStyle
    = QStringLiteral("color: white; padding-left: 10px; border-bottom: 2px solid #f0a030; "
                     "background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #2d5f94, stop: 1 #13365c);");

} // namespace

QColor TitleBand::textColour()
{
    return QColor(Qt::white);
}

QColor TitleBand::backgroundColour()
{
    // The lighter end of the band: the text reads at least as well everywhere else on it.
    return QColor(0x2d, 0x5f, 0x94);
}

void TitleBand::styleCaption(QLabel* caption)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    caption->setFont(f);
    // Plain text, so a title containing markup characters shows as written.
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setStyleSheet(kBandStyle);
}

TitleBand* TitleBand::attach(QWidget* window, bool withClose)
{
    return new TitleBand(window, withClose);
}

TitleBand::TitleBand(QWidget* window, bool withClose)
    : QLabel(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("lblFormCaption"));
    styleCaption(this);
    setText(window->windowTitle());
    if (withClose) {
        m_close = new QPushButton(QStringLiteral("\u2715"), this);
        m_close->setObjectName(QStringLiteral("cmdTitleClose"));
        m_close->setToolTip(QStringLiteral("Close"));
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid #8fb0d0; "
                           "padding: 0px; margin: 0px; font: bold 8pt; text-align: center; } "
                           "QPushButton:hover { background: #f0a030; }"));
        connect(m_close, &QPushButton::clicked, window, &QWidget::close);
    }
    // Watching the window is what keeps the band's width and text in step with it.
    window->installEventFilter(this);
    // Placed before it is shown, so the band appears at full width from the first paint.
    place();
    // Raised above sibling widgets that were created earlier in the same area.
    raise();
    show();
}

void TitleBand::place()
{
    setGeometry(0, 0, m_window->width(), kHeight);
    if (m_close)
        m_close->setGeometry(width() - kHeight + 3, 3, kHeight - 8, kHeight - 8);
}

bool TitleBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::WindowTitleChange)
            setText(m_window->windowTitle());
    }
    // The base class's answer is passed on, so the window's events are observed, not swallowed.
    return QLabel::eventFilter(watched, event);
}

void TitleBand::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_grab = e->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
    QLabel::mousePressEvent(e);
}

void TitleBand::mouseMoveEvent(QMouseEvent* e)
{
    // Without a frame of the desktop's, the band is where the dialog is taken to move it.
    if ((e->buttons() & Qt::LeftButton) && m_window->isWindow())
        m_window->move(e->globalPosition().toPoint() - m_grab);
    QLabel::mouseMoveEvent(e);
}

} // namespace platform
