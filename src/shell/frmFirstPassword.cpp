/*
 * Runs a modal dialog that sets the first password of the built-in administrator. The constructor
 * takes over ActiveFormTitle for the dialog's lifetime, and the destructor puts the previous title
 * back. OK, or Enter in the confirm box, runs the length and match checks, hashes the new password
 * with MD5 and writes the digest only where the administrator's stored password is missing. The
 * dialog is accepted when exactly one row changes and rejected otherwise. The caller reads
 * newPassword after acceptance; Cancel simply rejects.
 */
#include "shell/frmFirstPassword.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "shell/ShellUi.h"
#include "shell/UserStore.h"
#include "shell/frmLogin.h"

#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Administrator Password");

} // namespace

frmFirstPassword::frmFirstPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_previousTitle(ActiveFormTitle)
{
    setObjectName(QStringLiteral("frmFirstPassword"));
    setModal(true);
    setWindowTitle(kCaption);
    // While the dialog is up its messages are titled by it; the sign-in's title comes back after.
    ActiveFormTitle = kCaption;
    setFixedSize(380, 190);
    setFont(shellui::formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);
    setAutoFillBackground(true);
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("first_password.jpg"));
    chrome::makeCaption(this, kCaption, QRect(10, 1, 330, 20));

    auto* prompt = new QLabel(QStringLiteral("Choose the password of the administrator \"%1\" (5 to 8 characters).")
                                  .arg(frmLogin::kBuiltInAdmin),
        this);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("background: transparent;"));
    prompt->setGeometry(20, 30, 340, 36);

    // Each box stops input at 8 characters, the upper bound of the 5-to-8 rule. The lower bound is
    // left to the checks in Findingerror.
    auto box = [this](const QString& name, const QString& label, int top) {
        auto* l = new QLabel(label, this);
        l->setStyleSheet(QStringLiteral("background: transparent;"));
        l->setGeometry(20, top, 160, 22);
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(8);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        e->setGeometry(180, top, 170, 22);
        shellui::setBoxColour(e, shellui::kNormalColour);
        shellui::paintFocus(e);
        l->setBuddy(e);
        return e;
    };
    m_txtNewPassword = box(QStringLiteral("txtNewPassword"), QStringLiteral("New Password:"), 76);
    m_txtConfirmPassword = box(QStringLiteral("txtConfirmPassword"), QStringLiteral("Confirm New Password:"), 106);
    connect(m_txtConfirmPassword, &QLineEdit::returnPressed, this, &frmFirstPassword::lblChangePassword_Click);

    // The sign-in's button pictures, so OK and Cancel are a pair.
    const QString files[2][2] = {
        { SkinImagePath + QStringLiteral("b_log_ok.gif"), SkinImagePath + QStringLiteral("b_log_ok_over.gif") },
        { SkinImagePath + QStringLiteral("b_log_cancel.gif"), SkinImagePath + QStringLiteral("b_log_cancel_over.gif") }
    };
    // Each button is a pair of pictures at the same rectangle, the normal one at index 0 and the
    // hover one at index 1. Both are wired to the same slot, so a click acts whichever picture is
    // visible.
    for (int i = 0; i < 2; ++i) {
        m_ok[i] = new MenuPicture(this);
        m_ok[i]->setObjectName(QStringLiteral("imgOK_%1").arg(i));
        m_ok[i]->setPicture(files[0][i]);
        m_ok[i]->setGeometry(180, 150, 70, 22);
        connect(m_ok[i], &MenuPicture::clicked, this, &frmFirstPassword::lblChangePassword_Click);
        m_cancel[i] = new MenuPicture(this);
        m_cancel[i]->setObjectName(QStringLiteral("imgCancel_%1").arg(i));
        m_cancel[i]->setPicture(files[1][i]);
        m_cancel[i]->setGeometry(262, 150, 70, 22);
        connect(m_cancel[i], &MenuPicture::clicked, this, &frmFirstPassword::imgCancel_Click);
    }
    shellui::rollOverOnHover(m_ok);
    shellui::rollOverOnHover(m_cancel);
}

frmFirstPassword::~frmFirstPassword()
{
    ActiveFormTitle = m_previousTitle;
}

QString frmFirstPassword::newPassword() const
{
    return m_txtNewPassword->text();
}

bool frmFirstPassword::Findingerror()
{
    // The operator short-circuits, so the mismatch check runs only when the first check lets the
    // input through.
    return shellui::refuseBlankOrShortPassword(m_txtNewPassword, m_txtConfirmPassword)
        || shellui::refusePasswordMismatch(m_txtNewPassword, m_txtConfirmPassword);
}

bool frmFirstPassword::StorePassword()
{
    // Without an open shared connection an Error is thrown. lblChangePassword_Click catches it and
    // reports it, and the dialog stays open.
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
    MD5 md5;
    const QString digest = md5.DigestString(m_txtNewPassword->text());
    // Only a password that is still missing is set here; a stored one is changed by its owner.
    const qint64 changed = UserStore(*DBConnection).setMissingPasswordDigest(frmLogin::kBuiltInAdmin, digest);
    // Zero changed rows means the administrator already has a password or has no row at all;
    // either way, and likewise for more than one row, the result is false.
    return changed == 1;
}

void frmFirstPassword::lblChangePassword_Click()
{
    try {
        if (Findingerror())
            return;
        // A false result shows the invalid-user message and rejects, so the sign-in treats it like
        // Cancel.
        if (!StorePassword()) {
            shellui::notice(GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("invalid_user")));
            reject();
            return;
        }
        shellui::notice(QStringLiteral("Password changed successfully."));
        // accept is reached only after the digest is stored, so the caller's newPassword is a
        // password the database now holds.
        accept();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmFirstPassword - lblChangePassword_Click"), e);
    }
}

void frmFirstPassword::imgCancel_Click()
{
    reject();
}
