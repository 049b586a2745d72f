/*
 * Shows the file paths stored as exception images in the upload database and lets the user send
 * them again over FTP or delete them all. Refresh reads the store into the list widget and the
 * total label. Upload first logs on through FTP_LogOn, then walks the list from top to bottom,
 * sending each path and deleting its record only once the server has accepted it. TransferFailed
 * is the shared stop flag: FTP_LogOn clears it, transferError sets it, and the upload loop ends at
 * the first file that finds it set. Every database action opens its own connection through
 * ExceptionImageStore::openUploadDatabase.
 */
#include "upload/frmException.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/SystemInfo.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "upload/CaptionButton.h"
#include "upload/ExceptionImageStore.h"
#include "upload/FtpSettings.h"
#include "upload/UploadFiles.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

using namespace modMainModule;
using platform::twRect;

// The window keeps only its title and close button, and its size is fixed from twip coordinates so
// the controls placed by buildControls fit.
frmException::frmException(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmException"));
    setWindowTitle(QStringLiteral("Exception"));
    setFont(windowkit::verdana(8.25));
    const QRect place = twRect(5040, 2280, 10170, 7545);
    move(place.topLeft());
    setFixedSize(place.size());
    // The controls must exist before the refresh below fills the list and the total label, so the
    // window opens already showing the stored records.
    buildControls();
    Forms::add(this);
    lblRefresh_Click();
}

frmException::~frmException() = default;

void frmException::buildControls()
{
    windowkit::makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Image List :"), twRect(240, 180, 2400, 255));
    m_lstImages = new QListWidget(this);
    m_lstImages->setObjectName(QStringLiteral("lstImages"));
    m_lstImages->setGeometry(twRect(240, 480, 9600, 4680));

    windowkit::makeLabel(
        this, QStringLiteral("lblimg"), QStringLiteral("Total Images :"), twRect(240, 5280, 1440, 255));
    m_lblTotalImageError = windowkit::makeLabel(
        this, QStringLiteral("lblTotalImageError"), QStringLiteral("0"), twRect(1740, 5280, 1200, 255));
    m_lblUploadImage
        = windowkit::makeLabel(this, QStringLiteral("lblUploadImage"), QString(), twRect(240, 5640, 9600, 255));
    m_lblTransferImage
        = windowkit::makeLabel(this, QStringLiteral("lblTransferImage"), QString(), twRect(240, 5970, 9600, 255));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twRect(240, 6300, 4500, 375));
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(twRect(0, 60, 4500, 255));
    frame->hide();

    // Each row gives a button's name, caption, left edge and handler. All three buttons share one
    // top and size, so a row added here lines up with the others.
    const struct
    {
        const char* name;
        const char* caption;
        int left;
        void (frmException::*onClick)();
    } buttons[] = {
        { "lblImageUpload", "Upload", 4800, &frmException::lblImageUpload_Click },
        { "lblRefresh", "Refresh", 6480, &frmException::lblRefresh_Click },
        { "lblRemoveImages", "Remove Images", 8160, &frmException::lblRemoveImages_Click },
    };
    for (const auto& b : buttons) {
        platform::ClickableImage* button = windowkit::pictureButton(this, QLatin1String(b.name),
            QLatin1String(b.caption), twRect(b.left, 6780, 1560, 330), upload::captionButtonLook());
        connect(button, &platform::ClickableImage::clicked, this, b.onClick);
    }
}

void frmException::ShowUploadStatus(const QString& text)
{
    m_lblUploadImage->setText(text);
    // The text is repainted at once because the upload loop runs inside a single click handler,
    // and it has to be drawn before the next file starts.
    m_lblUploadImage->repaint();
}

void frmException::ShowTransferStatus(const QString& text, int i, int n)
{
    m_lblUploadImage->setText(text);
    // For example, the second of five files shows "Transfering image 2 of 5", while the log-on
    // passes 0 and 0.
    m_lblTransferImage->setText(QStringLiteral("Transfering image %1 of %2").arg(i).arg(n));
    m_lblUploadImage->repaint();
    m_lblTransferImage->repaint();
}

void frmException::showError(const std::exception& e)
{
    dialogs::plainMessage(platform::errorDescription(e), 0, ApplicationTitle());
}

void frmException::transferError(const QString& response)
{
    TransferFailed = true;
    ShowUploadStatus(QStringLiteral("Error:    ") + response);
    dialogs::plainMessage(response, 0, ApplicationTitle());
}

// ---------------------------------------------------------------------------------------------------

void frmException::lblRefresh_Click()
{
    try {
        // The connection lives only for this refresh. The list widget is rebuilt from scratch, so
        // deleted records disappear from it.
        const auto connection = ExceptionImageStore::openUploadDatabase();
        const QStringList names = ExceptionImageStore(*connection).list();
        m_lstImages->clear();
        m_lstImages->addItems(names);
        m_lblTotalImageError->setText(QString::number(m_lstImages->count()));
        m_lblTransferImage->clear();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void frmException::lblRemoveImages_Click()
{
    try {
        const auto connection = ExceptionImageStore::openUploadDatabase();
        ExceptionImageStore(*connection).removeAll();
    } catch (const std::exception& e) {
        showError(e);
    }
    // This runs even when removal failed, so the list shows whatever the store holds after the
    // attempt.
    lblRefresh_Click();
}

bool frmException::FTP_LogOn()
{
    TransferFailed = false;
    if (upload::FtpSettingsMissing()) {
        ShowAlert(QString(), -1, QStringLiteral("Please enter a FTP server, user name and password."), 64,
            QStringLiteral("LogOn Failed"));
        return false;
    }
    try {
        m_ftp = upload::SettingsClient();
        // While connecting and sending, the client's status texts go to the upload status line.
        m_ftp->setStatusCallback([this](const QString& text) { ShowUploadStatus(text); });
        bool connected = false;
        {
            // The wait cursor lasts only for the connect call. The block ends it before
            // transferError can open a message box.
            platform::WaitCursor wait;
            connected = m_ftp->FCONNECT();
        }
        if (!connected)
            transferError(m_ftp->LastResponseText());
        ShowTransferStatus(connected ? QStringLiteral("Connecting") : QStringLiteral("Not Connected"), 0, 0);
        return true;
    } catch (const std::exception& e) {
        ShowTransferStatus(QStringLiteral("Not Connected"), 0, 0);
        showError(e);
        return false;
    }
}

void frmException::lblImageUpload_Click()
{
    try {
        // A failed log-on has already shown its message, and the window is then hidden.
        if (!FTP_LogOn()) {
            hide();
            return;
        }
        // The list widget, as last refreshed, is the work list. Records added to the store since
        // that refresh are not sent in this run.
        const int n = m_lstImages->count();
        if (n == 0) {
            dialogs::plainMessage(QStringLiteral("No image found for upload."), 64, QStringLiteral("Upload Images"));
            ShowUploadStatus(QString());
            m_lblTotalImageError->setText(QStringLiteral("0"));
            m_lblTransferImage->setText(QStringLiteral("Transfering image 0 of 0"));
            return;
        }
        const auto connection = ExceptionImageStore::openUploadDatabase();
        ExceptionImageStore records(*connection);
        for (int i = 0; i < n; ++i) {
            // Each file, the first one included, waits half a second before it is sent.
            platform::pause(500);
            const QString line = m_lstImages->item(i)->text();
            ShowTransferStatus(QStringLiteral("Uploading %1 ...").arg(line), i + 1, n);
            if (!TransferFailed) {
                // The file is sent by its path; the remote name is its own name, in the folder of its kind.
                const QString name = upload::RemoteFileName(line);
                if (name.isEmpty()) {
                    transferError(QStringLiteral("The file \"%1\" has no name that can be sent.").arg(line));
                } else {
                    platform::WaitCursor wait;
                    const bool sent = m_ftp->PutFile(line, upload::RemotePath(upload::RemoteFolderFor(name), name),
                        upload::FTP_TRANSFER_TYPE_BINARY);
                    if (!sent)
                        transferError(m_ftp->LastResponseText());
                }
            }
            // This is reached when this file was refused or when the log-on was refused earlier.
            // The record stays, along with every one after it, so the next run starts again from
            // this file.
            if (TransferFailed) {
                ++FailedPictureCount;
                ShowUploadStatus(QString());
                return;
            }
            // The record is removed only after a successful send. The global log and count each
            // grow once per file sent.
            records.remove(line);
            ExceptionUploadLog += QStringLiteral("\r\nimage:") + line + QStringLiteral("Uploaded");
            ++ExceptionUploadCount;
        }
        ShowUploadStatus(QString());
        // Every listed file was sent, so the total drops to 0. The list widget keeps showing the
        // names until the next refresh.
        m_lblTotalImageError->setText(QStringLiteral("0"));
    } catch (const std::exception& e) {
        showError(e);
        hide();
    }
}
