#pragma once

// "Exception": the files whose upload failed (T_ExceptionImage of the database the upload runs
// from), sent again with Upload or forgotten with Remove Images. Each file sent leaves the list of
// records; a refused one stops the run and stays with those after it.

#include "upload/clsFTP.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
namespace platform {
class ClickableImage;
}

class frmException : public QDialog
{
    Q_OBJECT
public:
    explicit frmException(QWidget* parent = nullptr);
    ~frmException() override;

    void ShowUploadStatus(const QString& text);
    void ShowTransferStatus(const QString& text, int i, int n);
    // Logs on with the upload settings; false (after "LogOn Failed") when a setting is missing or the
    // client fails. A log-on the server refuses answers true and sets TransferFailed, so the run
    // stops at its first file.
    bool FTP_LogOn();

    // The handlers, public so that tests drive them as the user does.
    void lblRefresh_Click();
    void lblRemoveImages_Click();
    void lblImageUpload_Click();

    bool TransferFailed = false;

    QListWidget* lstImages() const { return m_lstImages; }
    QLabel* lblTotalImageError() const { return m_lblTotalImageError; }
    QLabel* lblUploadImage() const { return m_lblUploadImage; }
    QLabel* lblTransferImage() const { return m_lblTransferImage; }

private:
    void buildControls();
    // The server's refusal: shown in the status line and in a message box; the run stops.
    void transferError(const QString& response);
    void showError(const std::exception& e);

    std::unique_ptr<upload::clsFTP> m_ftp;
    QListWidget* m_lstImages = nullptr;
    QLabel* m_lblTotalImageError = nullptr;
    QLabel* m_lblUploadImage = nullptr;
    QLabel* m_lblTransferImage = nullptr;
    QProgressBar* m_progress = nullptr;
};
