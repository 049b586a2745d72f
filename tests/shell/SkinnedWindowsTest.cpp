// The administration windows and the sign-in dialogs: they wear the program's skin like the data
// windows, and their messages are titled by the window the user is in.

#include "ShellFixture.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "shell/frmBackupReminder.h"
#include "shell/frmFirstPassword.h"
#include "shell/frmLogin.h"
#include "shell/frmUser.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

using namespace modMainModule;

namespace {

// Each test starts with a second user stored, the database open on the global connection, and
// anita signed in. That is enough to build the administration windows.
class SkinnedWindows : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, before any user is added or the database is opened.
        ShellTest::SetUp();
        // The password old12 is what the frmUser part of MessagesAreTitledByTheWindowInUse types
        // as the current one, so that change can only succeed against this row.
        addUser(user(QStringLiteral("anita"), QStringLiteral("Anita Rao"), QStringLiteral("old12"), 1));
        // This replaces whatever the global connection held, so windows built later see this
        // test's database.
        DBConnection = std::make_unique<db::Connection>();
        DBConnection->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
        UserRights::Row row;
        row.userId = QStringLiteral("anita");
        row.userName = QStringLiteral("Anita Rao");
        row.role = 1;
        // Signs in without the sign-in window. Role 1 is what the rights tests answer as
        // administrator.
        UserRights::signIn(row, QStringLiteral("1"));
    }

    // The window's picture as the user sees it; kept as a PNG when QUIZLOOM_GRABS names a folder.
    static QImage grab(QWidget* w)
    {
        // Both this grab and the skin are converted to RGB32, so pixel() values compare in the
        // same format.
        const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // When the variable is empty nothing is written and the image is only returned.
        const QString folder = qEnvironmentVariable("QUIZLOOM_GRABS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            // Each window has its own object name, so each grab lands in its own file.
            image.save(QDir(folder).filePath(w->objectName() + QStringLiteral(".png")));
        }
        return image;
    }

    // Alpha is ignored, and each of red, green and blue must be within tolerance. With 40,
    // (200,200,200) is near (240,160,200) but not near (241,200,200).
    static bool near(QRgb a, QRgb b, int tolerance = 40)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

    // Pixels of the caption's text: near white, inside the caption label.
    static int whitePixels(const QImage& image, const QRect& area)
    {
        // QRect's right and bottom are inclusive, so the loops run through them. Points outside
        // the image are skipped rather than read.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y) && near(image.pixel(x, y), qRgb(255, 255, 255), 30))
                    ++count;
        return count;
    }
};

// Each window's frame: the skin picture behind it (its title band at the top), the caption in white
// on that band.
TEST_F(SkinnedWindows, WearTheSkinWithTheirCaptionOnTheTitleBand)
{
    // The name is used for the trace, the picture is looked up under SkinImagePath, and make
    // builds the window or returns null.
    struct Case
    {
        const char* name;
        const char* picture;
        QString caption;
        std::function<QWidget*()> make;
    };
    // The main window is loaded only when none exists and reused afterwards, so every child opens
    // inside the same one.
    auto child = [this](const char* name) {
        return [this, name]() -> QWidget* {
            mdiMain* m = mdiMain::instance() ? mdiMain::instance() : loadMain();
            return m->ShowChildForm(QLatin1String(name));
        };
    };
    // These own the two dialogs that are not children of the main window. They are declared before
    // cases, so the lambdas hold them by reference and the dialogs live until the test ends.
    std::unique_ptr<frmLogin> login;
    std::unique_ptr<frmFirstPassword> first;
    const Case cases[] = {
        { "frmUser", "workingBK.jpg", QStringLiteral("Change User Password"), child("frmUser") },
        { "frmSubjectUser", "workingBK.jpg", QStringLiteral("User Management"), child("frmSubjectUser") },
        { "frmConfig", "workingBK.jpg", QStringLiteral("Configuration"), child("frmConfig") },
        { "frmBackup", "workingBK.jpg", QStringLiteral("Backup and Restore"), child("frmBackup") },
        { "frmBackupReminder", "reminder.jpg", QStringLiteral("Backup Reminder"), child("frmBackupReminder") },
        { "frmLogin", "Login.jpg", QStringLiteral("Login"),
            [&login] {
                // The login dialog is checked after Form_Load, the first-password dialog as
                // constructed.
                login = std::make_unique<frmLogin>();
                login->Form_Load();
                return login.get();
            } },
        { "frmFirstPassword", "first_password.jpg", QStringLiteral("Administrator Password"),
            [&first] {
                first = std::make_unique<frmFirstPassword>();
                return first.get();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.make();
        ASSERT_NE(w, nullptr);
        const QImage image = grab(w);
        // Scaling the skin to the window's size makes a point in the window the same point in the
        // skin.
        const QImage skin
            = QImage(SkinImagePath + QLatin1String(c.picture)).scaled(w->size()).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(skin.isNull());
        // Sampled 60 pixels from the right and 6 from the top; in a 640-wide window that is x =
        // 580.
        const QRgb band = skin.pixel(w->width() - 60, 6);
        // The sample must not be near-white, so the match below proves the skin is drawn rather
        // than a light plain background.
        EXPECT_FALSE(near(band, qRgb(252, 252, 252))) << "the skin's title band is dark";
        EXPECT_TRUE(near(image.pixel(w->width() - 60, 6), band)) << "the band shows at the top of the window";
        // A point 8 pixels above the bottom centre must match too, so the skin covers the whole
        // window and not just its top.
        EXPECT_TRUE(near(image.pixel(w->width() / 2, w->height() - 8), skin.pixel(w->width() / 2, w->height() - 8)))
            << "the skin fills the window";

        auto* caption = w->findChild<QLabel*>(QStringLiteral("lblFormCaption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), c.caption);
        // A top under 10 puts the label inside the band sampled at y = 6.
        EXPECT_LT(caption->geometry().top(), 10) << "on the title band";
        // More than 20 near-white pixels inside the label's rectangle mean white text is drawn
        // over the dark band.
        EXPECT_GT(whitePixels(image, caption->geometry()), 20) << "written in white";
    }
}

// The first-password dialog's OK and Cancel are a pair of the sign-in's pictures.
TEST_F(SkinnedWindows, FirstPasswordButtonsAreAPair)
{
    // A dialog that is only constructed is enough, since the test reads no more than the two
    // buttons' pictures and geometry.
    frmFirstPassword dialog;
    auto* ok = dialog.findChild<platform::ClickableImage*>(QStringLiteral("imgOK_0"));
    auto* cancel = dialog.findChild<platform::ClickableImage*>(QStringLiteral("imgCancel_0"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->picturePath(), SkinImagePath + QStringLiteral("b_log_ok.gif"));
    EXPECT_EQ(cancel->picturePath(), SkinImagePath + QStringLiteral("b_log_cancel.gif"));
    // Equal widget sizes, equal y, equal picture sizes and no overlap together make the two
    // buttons a side-by-side pair.
    EXPECT_EQ(ok->size(), cancel->size());
    EXPECT_EQ(ok->y(), cancel->y());
    EXPECT_EQ(QImage(ok->picturePath()).size(), QImage(cancel->picturePath()).size());
    EXPECT_FALSE(ok->geometry().intersects(cancel->geometry()));
}

// Whichever window was active before, a window's messages carry its own title once the user is in it.
TEST_F(SkinnedWindows, MessagesAreTitledByTheWindowInUse)
{
    struct Case
    {
        const char* name;
        QString title;
    };
    const Case cases[] = {
        { "frmUser", QStringLiteral("Change User Password") },
        { "frmSubjectUser", QStringLiteral("User Management") },
        { "frmConfig", QStringLiteral("Configuration") },
        { "frmBackup", QStringLiteral("Backup and Restore") },
        { "frmBackupReminder", QStringLiteral("Backup Reminder") },
    };
    // The main window is shown and events are processed before any child opens, so activation
    // happens as in use.
    mdiMain* m = loadMain();
    ASSERT_NE(m, nullptr);
    m->show();
    QApplication::processEvents();
    // The board window sets the starting title, so each later title must come from the window just
    // opened.
    m->ShowChildForm(QStringLiteral("frmBoard"));
    ASSERT_EQ(ActiveFormTitle, QStringLiteral("Board"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each window is checked twice: on first opening, and when brought back in front of the
        // board window.
        m->ShowChildForm(QLatin1String(c.name));
        EXPECT_EQ(ActiveFormTitle, c.title) << "opened";
        m->ShowChildForm(QStringLiteral("frmBoard"));
        ASSERT_EQ(ActiveFormTitle, QStringLiteral("Board"));
        m->ShowChildForm(QLatin1String(c.name));
        EXPECT_EQ(ActiveFormTitle, c.title) << "brought back";
        m->ShowChildForm(QStringLiteral("frmBoard"));
    }

    // The own-password window, back in front of the board window, changes the password.
    auto* own = qobject_cast<frmUser*>(m->ShowChildForm(QStringLiteral("frmUser")));
    // frmBoard was in front after the loop, so this brings the own-password window back.
    ASSERT_NE(own, nullptr);
    own->txtPassword()->setText(QStringLiteral("old12"));
    own->txtNewPassword()->setText(QStringLiteral("new34"));
    own->txtConfirmPassword()->setText(QStringLiteral("new34"));
    // Clearing first makes last() the answer to this click alone.
    dialogs->clear();
    own->lblChangePassword_Click();
    ASSERT_TRUE(dialogs->saw(QStringLiteral("Password changed successfully.")));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Change User Password"));
}

// While the first-password dialog is up its messages carry its title; the sign-in's comes back after.
TEST_F(SkinnedWindows, FirstPasswordTitlesItsMessagesWhileItIsUp)
{
    // The login dialog and its title are set up as the sign-in leaves them, before the
    // first-password dialog opens.
    frmLogin login; // the owner of the messages
    ActiveFormTitle = QStringLiteral("Login");
    {
        // The inner scope destroys the dialog before the last check, so that check sees the title
        // after the dialog is gone.
        frmFirstPassword dialog;
        dialog.txtNewPassword()->setText(QStringLiteral("abc"));
        dialog.lblChangePassword_Click();
        // The three-character password gets exactly one message.
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Administrator Password"));
    }
    EXPECT_EQ(ActiveFormTitle, QStringLiteral("Login"));
}

} // namespace
