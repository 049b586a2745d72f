/*
 * Shared helpers that the shell's windows use to build their controls in twips and to answer the
 * user. Layout helpers place labels, text boxes and picture pairs on a given parent. The colour
 * helpers and FocusPainter repaint a box's background as focus comes and goes. The notice and
 * refuse helpers show a message, then move the focus, and tell the caller with a bool whether to
 * stop.
 */
#include "shell/ShellUi.h"

#include "controls/WindowKit.h"
#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using platform::tw;

namespace shellui {

namespace {

// Paints a box yellow while it has the focus.
class FocusPainter : public QObject
{
public:
    // Parented to the box, so the painter is deleted with it and needs no owner elsewhere.
    explicit FocusPainter(QLineEdit* box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            setBoxColour(static_cast<QLineEdit*>(watched), kFocusColour);
        else if (event->type() == QEvent::FocusOut)
            setBoxColour(static_cast<QLineEdit*>(watched), kNormalColour);
        // Never consumes the event, so the box still gets its own focus handling.
        return false;
    }
};

} // namespace

QFont formFont()
{
    return windowkit::verdana(8.25);
}

QLabel* makeCaption(QWidget* form, const QString& caption)
{
    // The width is the form's width less 900 twips, but never below 3000 twips: a 3500-twip form
    // gets 3000, and a 6000-twip form gets 5100.
    return chrome::makeCaption(form, caption, QRect(tw(120), tw(90), qMax(tw(3000), form->width() - tw(900)), tw(300)));
}

void makeClosePicture(QWidget* form, int leftTwips, int topTwips, MenuPicture* pictures[2])
{
    for (int i = 0; i < 2; ++i) {
        pictures[i] = new MenuPicture(form);
        pictures[i]->setObjectName(QStringLiteral("imgClose_%1").arg(i));
        pictures[i]->setPicture(i == 0 ? modMainModule::CloseImagePath : modMainModule::CloseOverImagePath);
        pictures[i]->setGeometry(tw(leftTwips), tw(topTwips), tw(255), tw(255));
    }
    // The roll-over picture starts hidden. Moving over the normal one swaps them, with the form as
    // the connection's context, so the connection ends with the form.
    pictures[1]->hide();
    MenuPicture* normal = pictures[0];
    MenuPicture* over = pictures[1];
    QObject::connect(normal, &MenuPicture::moved, form, [normal, over] {
        normal->hide();
        over->show();
    });
}

void rollOverOnHover(MenuPicture* pictures[2])
{
    MenuPicture* normal = pictures[0];
    MenuPicture* over = pictures[1];
    over->hide();
    // Each connection uses the picture's parent as its context, so both connections end when the
    // window goes.
    QObject::connect(normal, &MenuPicture::moved, normal->parentWidget(), [normal, over] {
        normal->hide();
        over->show();
    });
    QObject::connect(over, &MenuPicture::left, over->parentWidget(), [normal, over] {
        over->hide();
        normal->show();
    });
}

windowkit::ButtonLook buttonLook(const QString& pictureName)
{
    return { windowkit::verdana(8.25, true), {}, windowkit::ButtonFace::Panel, pictureName };
}

QLabel* makeLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    return windowkit::placed<QLabel>(
        parent, QString(), platform::twRect(leftTwips, topTwips, widthTwips, heightTwips), text);
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips,
    int heightTwips, int maxLength, bool password)
{
    auto* box
        = windowkit::placed<QLineEdit>(parent, name, platform::twRect(leftTwips, topTwips, widthTwips, heightTwips));
    // Zero or less leaves the box at its default length limit.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    if (password) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    setBoxColour(box, kNormalColour);
    return box;
}

int makeBoxColumn(QWidget* parent, std::span<const BoxRow> rows, int labelLeft, int labelWidth, int boxLeft, int top,
    int step, int plainMaxLength)
{
    for (const BoxRow& r : rows) {
        // The label sits 30 twips below its box's top. With top 600 and step 450, two rows put
        // boxes at 600 and 1050, and the call answers 1500.
        makeLabel(parent, QLatin1String(r.label), labelLeft, top + 30, labelWidth, 285);
        *r.box = makeTextBox(
            parent, QLatin1String(r.name), boxLeft, top, 3000, 315, r.password ? 8 : plainMaxLength, r.password);
        top += step;
    }
    return top;
}

void setBoxColour(QLineEdit* box, long colour)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, platform::vbColor(colour));
    box->setPalette(pal);
}

void paintFocus(QLineEdit* box)
{
    new FocusPainter(box);
}

void selectAllText(QLineEdit* box)
{
    box->setFocus();
    // home(false) moves the cursor without selecting; end(true) then extends the selection to the
    // end, covering the whole text.
    box->home(false);
    box->end(true);
}

void bringForward(QWidget* form)
{
    // Inside an MDI frame, the sub-window is shown, raised and made active. A free window is shown
    // and raised itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        form->show();
        form->raise();
    }
}

void notice(const QString& text)
{
    modMainModule::ShowAlert(QString(), -1, text, 64, modMainModule::ActiveFormTitle);
}

void noticeAndSelect(const QString& text, QLineEdit* box)
{
    notice(text);
    selectAllText(box);
}

void noticeAndRetype(const QString& text, std::initializer_list<QLineEdit*> boxes)
{
    // The first box in the list takes the focus, so the list must hold at least one box.
    notice(text);
    for (QLineEdit* box : boxes)
        box->clear();
    (*boxes.begin())->setFocus();
}

bool refuseBlankOrShortPassword(QLineEdit* newBox, QLineEdit* confirmBox)
{
    const QString blank = modMainModule::GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("blank_pass"));
    // Lengths are counted after trimming: "  abcd " is 4 characters and is refused. The mismatch
    // check, by contrast, compares the untrimmed texts.
    if (newBox->text().trimmed().isEmpty()) {
        noticeAndSelect(blank, newBox);
        return true;
    }
    if (newBox->text().trimmed().size() < 5) {
        noticeAndSelect(QStringLiteral("Password length should be minimum 5 characters."), newBox);
        return true;
    }
    if (confirmBox->text().trimmed().isEmpty()) {
        noticeAndSelect(blank, confirmBox);
        return true;
    }
    return false;
}

bool refusePasswordMismatch(QLineEdit* newBox, QLineEdit* confirmBox)
{
    // Compared exactly, spaces and case included, so "abcde" and "abcde " differ.
    if (confirmBox->text() == newBox->text())
        return false;
    noticeAndRetype(QStringLiteral("New password and confirm password do not match."), { newBox, confirmBox });
    return true;
}

QString administrativeRoleMessage(const QString& what)
{
    return QStringLiteral("Please login as a user with administrative role in order to manage %1.").arg(what);
}

bool refuseUnlessAdministrator(const QString& what)
{
    if (UserRights::isAdmin())
        return false;
    modMainModule::ShowAlert(QString(), -1, administrativeRoleMessage(what), 64, QStringLiteral("Quizloom"));
    return true;
}

void showErrorBox(const std::exception& e, QWidget* owner)
{
    // The message reads the description, a space, then the error number.
    dialogs::plainMessage(
        platform::errorDescription(e) + QStringLiteral(" ") + QString::number(platform::errorNumber(e)), 64,
        modMainModule::ActiveFormTitle, owner);
}

} // namespace shellui
