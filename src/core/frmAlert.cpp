/*
 * Builds and runs a frameless, skinned modal message box whose buttons are each a pair of
 * pictures: a normal one and a hover one. The caller sets shared globals such as ButtonType,
 * ImageType, Message and FormCaption, then Form_Load reads them. It uses placementFor to position
 * and show the buttons, and fitToText to grow the box around a long message. A press goes through
 * answer, which writes AlertResult and ends the dialog with the same code: 0 for OK, 6 for Yes, 7
 * for No, and cancelAnswer for Cancel or close. HoveredButtonName records the last button hovered
 * so that Enter can act on it.
 */
#include "core/frmAlert.h"

#include "core/Globals.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>

using namespace modMainModule;
using platform::ClickableImage;
using platform::tw;

namespace {

// The Yes and No pictures belong to the box itself rather than to the skin.
QPixmap ownButtonPicture(const QString& caption, bool over)
{
    // The size of 525 by 255 twips matches the width and height that Form_Load gives the Yes and
    // No pairs, so the picture fills its image.
    return chrome::ownButtonPicture(caption, QSize(tw(525), tw(255)), over);
}

} // namespace

frmAlert::frmAlert(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAlert"));
    setModal(true);
    // This is only the starting size; fitToText can make the box taller once the message is set.
    setFixedSize(tw(5865), tw(2940));
}

frmAlert::~frmAlert() = default;

void frmAlert::styleToTypes(int style, QString& buttonType, QString& imageType)
{
    // The style picks both the button set and the icon, for example 36 gives YES_NO with
    // EXCLAMATION and 17 gives OK_CANCEL with CRITICAL.
    switch (style) {
    case 1:
        buttonType = QStringLiteral("OK_CANCEL");
        imageType = QStringLiteral("INFORMATION");
        break;
    case 4:
    case 36:
    case 52:
        buttonType = QStringLiteral("YES_NO");
        imageType = QStringLiteral("EXCLAMATION");
        break;
    case 16:
        buttonType = QStringLiteral("OK");
        imageType = QStringLiteral("CRITICAL");
        break;
    case 17:
        buttonType = QStringLiteral("OK_CANCEL");
        imageType = QStringLiteral("CRITICAL");
        break;
    case 48:
        buttonType = QStringLiteral("OK");
        imageType = QStringLiteral("EXCLAMATION");
        break;
    case 49:
        buttonType = QStringLiteral("OK_CANCEL");
        imageType = QStringLiteral("EXCLAMATION");
        break;
    case 68:
        buttonType = QStringLiteral("YES_NO");
        imageType = QStringLiteral("INFORMATION");
        break;
    case 3:
    case 35:
    case 51:
        buttonType = QStringLiteral("YES_NO_CANCEL");
        imageType = QStringLiteral("EXCLAMATION");
        break;
    default: // 0, 64 and every other style
        buttonType = QStringLiteral("OK");
        imageType = QStringLiteral("INFORMATION");
        break;
    }
}

frmAlert::Placement frmAlert::placementFor(const QString& buttonType)
{
    // Form_Load and keyPressEvent treat any position below zero as a button that is not shown.
    Placement p;
    if (buttonType == QLatin1String("OK")) {
        p.ok = 4320;
    } else if (buttonType == QLatin1String("OK_CANCEL")) {
        p.ok = 3120;
        p.cancel = 4320;
    } else if (buttonType == QLatin1String("YES")) {
        p.yes = 4570;
    } else if (buttonType == QLatin1String("YES_NO")) {
        p.yes = 3370;
        p.no = 4570;
    } else if (buttonType == QLatin1String("YES_NO_CANCEL")) {
        p.yes = 2170;
        p.no = 3370;
        p.cancel = 4570;
    } else {
        // An unknown button type still gets an OK button, at 4570 rather than the 4320 used for
        // "OK".
        p.ok = 4570;
    }
    return p;
}

QString frmAlert::captionFor(const QString& formCaption)
{
    // With an empty form caption and a non-blank ActiveFormTitle, the result is AppTitle, then " :
    // ", then that title.
    if (!formCaption.isEmpty())
        return formCaption;
    QString caption = AppTitle;
    if (!ActiveFormTitle.trimmed().isEmpty())
        caption += QStringLiteral(" : ") + ActiveFormTitle;
    return caption;
}

ClickableImage* frmAlert::makeImage(const QString& name, const QString& path, int left, int top, int width, int height)
{
    auto* img = new ClickableImage(this);
    img->setObjectName(name);
    // An empty path leaves the image blank; the Yes and No pairs get their pixmaps afterwards from
    // ownButtonPicture.
    if (!path.isEmpty())
        img->setPicture(path);
    img->setGeometry(platform::twRect(left, top, width, height));
    // Images start hidden: Form_Load shows only the normal picture of each button that was placed,
    // and hoverButton swaps in the hover picture.
    img->hide();
    return img;
}

void frmAlert::Form_Load()
{
    platform::WaitCursor wait;
    // Background picture of the box.
    m_background = chrome::makeBackground(this);
    m_background->setPixmap(QPixmap(SkinImagePath + QStringLiteral("error-Screen.jpg")));

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setGeometry(platform::twRect(195, 100, 4935, 195));
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPointSizeF(8.25);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_caption->setTextFormat(Qt::PlainText);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setGeometry(platform::twRect(120, 720, 480, 480));
    m_icon->setScaledContents(true);
    const QString iconFile = ImageType == QLatin1String("EXCLAMATION") ? QStringLiteral("explanation.jpg")
        : ImageType == QLatin1String("CRITICAL")                       ? QStringLiteral("critical.jpg")
                                                                       : QStringLiteral("information.jpg");
    m_icon->setPixmap(QPixmap(SkinImagePath + iconFile));
    m_icon->setProperty("picture", iconFile);

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("txtprompt"));
    m_prompt->setGeometry(platform::twRect(720, 720, 4815, 1575));
    m_prompt->setWordWrap(true);
    // A message may quote markup ("<BODY>"): it is shown as it stands.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_prompt->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    m_prompt->setStyleSheet(QStringLiteral("background: transparent;"));

    // The close pair sits in the top corner and is always shown, so fitToText does not move it.
    m_close[0] = makeImage(QStringLiteral("imgClose_0"), CloseImagePath, 5400, 80, 255, 255);
    m_close[1] = makeImage(QStringLiteral("imgClose_1"), CloseOverImagePath, 5400, 80, 255, 255);
    m_close[0]->show();

    const Placement place = placementFor(ButtonType);
    auto pair = [&](ClickableImage*(&imgs)[2], const QString& name, const QString& normal, const QString& over,
                    int left, int width) {
        // An unplaced button gets left 0 only so that its images exist for the wiring and tooltips
        // below; it stays hidden.
        imgs[0] = makeImage(name + QStringLiteral("_0"), normal, left < 0 ? 0 : left, 2400, width, 255);
        imgs[1] = makeImage(name + QStringLiteral("_1"), over, left < 0 ? 0 : left, 2400, width, 255);
        if (left >= 0)
            imgs[0]->show();
    };
    pair(m_ok, QStringLiteral("imgOK"), SkinImagePath + QStringLiteral("alart_ok.gif"),
        SkinImagePath + QStringLiteral("alart_ok_over.gif"), place.ok, 525);
    pair(m_cancel, QStringLiteral("imgCancel"), SkinImagePath + QStringLiteral("alart_cancel.gif"),
        SkinImagePath + QStringLiteral("alart_cancel_over.gif"), place.cancel, 765);
    pair(m_yes, QStringLiteral("imgYes"), {}, {}, place.yes, 525);
    pair(m_no, QStringLiteral("imgNo"), {}, {}, place.no, 525);
    m_yes[0]->setPixmap(ownButtonPicture(QStringLiteral("Yes"), false));
    m_yes[1]->setPixmap(ownButtonPicture(QStringLiteral("Yes"), true));
    m_no[0]->setPixmap(ownButtonPicture(QStringLiteral("No"), false));
    m_no[1]->setPixmap(ownButtonPicture(QStringLiteral("No"), true));

    if (ShowToolTips == 1) {
        for (auto* i : m_close)
            i->setToolTip(CloseToolTip);
        for (auto* i : m_ok)
            i->setToolTip(OkToolTip);
        for (auto* i : m_cancel)
            i->setToolTip(CancelToolTip);
        for (auto* i : m_yes)
            i->setToolTip(QStringLiteral("Yes"));
        for (auto* i : m_no)
            i->setToolTip(QStringLiteral("No"));
    }

    struct Wire
    {
        ClickableImage** imgs;
        QString name;
        void (frmAlert::*press)();
    };
    const Wire wires[] = {
        { m_close, QStringLiteral("CLOSE"), &frmAlert::pressClose },
        { m_ok, QStringLiteral("OK"), &frmAlert::pressOk },
        { m_cancel, QStringLiteral("CANCEL"), &frmAlert::pressCancel },
        { m_yes, QStringLiteral("YES"), &frmAlert::pressYes },
        { m_no, QStringLiteral("NO"), &frmAlert::pressNo },
    };
    for (const Wire& w : wires) {
        // Both pictures of a pair call the same press, because after hovering the hover picture is
        // the one on top.
        const QString name = w.name;
        connect(w.imgs[0], &ClickableImage::entered, this, [this, name] { hoverButton(name); });
        auto press = w.press;
        connect(w.imgs[1], &ClickableImage::clicked, this, [this, press] { (this->*press)(); });
        connect(w.imgs[0], &ClickableImage::clicked, this, [this, press] { (this->*press)(); });
    }

    QApplication::beep();
    const QString caption = captionFor(FormCaption);
    m_caption->setText(caption);
    setWindowTitle(caption);
    // Line breaks are reduced to "\n" so the label wraps them as single breaks.
    m_prompt->setText(QString(Message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    fitToText();
    // Cleared so that a hover recorded by an earlier box does not steer Enter in this one.
    HoveredButtonName.clear();
}

void frmAlert::fitToText()
{
    // The box is made for a few lines; a longer text makes it taller, the buttons staying below it.
    const int needed = m_prompt->heightForWidth(m_prompt->width());
    // Example: a message needing 300 pixels in a 105-pixel label gives 195 extra.
    int extra = needed - m_prompt->height();
    if (extra <= 0)
        return;
    // Never taller than the screen: a text that does not fit even then scrolls in its place.
    bool scrolls = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The room left is the screen's available height minus the box's current height; a
        // negative room clamps extra to 0.
        const int room = screen->availableGeometry().height() - height();
        if (extra > room) {
            extra = qMax(0, room);
            scrolls = true;
        }
    }
    const QRect place(m_prompt->geometry().topLeft(), QSize(m_prompt->width(), m_prompt->height() + extra));
    if (scrolls) {
        // The prompt moves into the scroll area, which takes the grown rectangle in its place.
        auto* area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("txtpromptScroll"));
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        area->setGeometry(place);
        area->setWidgetResizable(true);
        area->setWidget(m_prompt);
    } else {
        m_prompt->setGeometry(place);
    }
    setFixedSize(width(), height() + extra);
    m_background->setGeometry(rect());
    // Only the four bottom button pairs move down, so they stay below the taller text.
    for (ClickableImage** pair : { m_ok, m_cancel, m_yes, m_no })
        for (int i = 0; i < 2; ++i)
            pair[i]->move(pair[i]->x(), pair[i]->y() + extra);
}

void frmAlert::hoverButton(const QString& name)
{
    // Any name that is not OK, CANCEL, YES or NO maps to the close pair.
    ClickableImage** imgs = name == QLatin1String("OK") ? m_ok
        : name == QLatin1String("CANCEL")               ? m_cancel
        : name == QLatin1String("YES")                  ? m_yes
        : name == QLatin1String("NO")                   ? m_no
                                                        : m_close;
    // A hidden normal picture, whether unplaced or already swapped, is left as it is; the hover
    // picture then stays shown until the box closes.
    if (imgs[0] && !imgs[0]->isHidden()) {
        imgs[0]->hide();
        imgs[1]->show();
        imgs[1]->raise();
    }
    // The name is recorded even when no picture swapped, and keyPressEvent reads it.
    HoveredButtonName = name;
}

void frmAlert::answer(int result)
{
    AlertResult = result;
    // Marks the answer as given, so closeEvent does not overwrite AlertResult.
    m_answered = true;
    // Ends the dialog with the same code that AlertResult holds.
    done(result);
}

void frmAlert::pressOk()
{
    answer(0);
}

void frmAlert::pressCancel()
{
    answer(cancelAnswer());
}

void frmAlert::pressYes()
{
    answer(6);
}

void frmAlert::pressNo()
{
    answer(7);
}

void frmAlert::pressClose()
{
    answer(cancelAnswer());
}

int frmAlert::cancelAnswer() const
{
    // Where Cancel stands beside Yes and No it is an answer of its own: the question is left open.
    return ButtonType == QLatin1String("YES_NO_CANCEL") ? kCancelled : 7;
}

void frmAlert::keyPressEvent(QKeyEvent* e)
{
    // Only Enter acts; Escape and every other key do nothing.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        e->accept();
        return;
    }
    // Enter presses the hovered No or Cancel. Otherwise it presses OK if OK has a position, or
    // else Yes. In a YES_NO box with nothing hovered, that means Yes.
    const Placement place = placementFor(ButtonType);
    if (HoveredButtonName == QLatin1String("NO"))
        pressNo();
    else if (HoveredButtonName == QLatin1String("CANCEL"))
        pressCancel();
    else if (place.ok >= 0)
        pressOk();
    else if (place.yes >= 0)
        pressYes();
    e->accept();
}

void frmAlert::closeEvent(QCloseEvent* e)
{
    // A close that did not come through a button, such as a system close, still leaves the cancel
    // answer in AlertResult.
    if (!m_answered)
        AlertResult = cancelAnswer();
    QDialog::closeEvent(e);
}
