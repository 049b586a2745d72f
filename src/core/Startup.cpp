/*
 * Starts the program. Main sets the skin folder, then takes a lock file so that only one instance
 * runs per program folder. It then fills the display settings, common image paths, tooltips and
 * titles under a wait cursor and shows the splash window. The lock lives in a function-static
 * unique_ptr and is held until ReleaseSingleInstance resets it or the process ends. Errors in the
 * setup steps are passed to ReportError rather than raised.
 */
#include "core/Startup.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/Dialogs.h"
#include "platform/DisplayInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QWidget>
#include <memory>

namespace modMainModule {

namespace {
std::unique_ptr<QLockFile>& instanceLock()
{
    // The lock is a function-local static, so it outlives each call; resetting the pointer
    // destroys the QLockFile and so drops the lock.
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
} // namespace

QString SingleInstanceLockPath()
{
    // One instance per program folder, whoever started it.
    const QByteArray id = QCryptographicHash::hash(platform::programFolder().toUtf8(), QCryptographicHash::Md5).toHex();
    // The name uses the first 16 hex digits of the MD5 of the folder path, which gives a short
    // name that stays the same for each folder.
    return QDir::tempPath() + QStringLiteral("/quizloom-") + QString::fromLatin1(id.left(16)) + QStringLiteral(".lock");
}

bool AcquireSingleInstance()
{
    auto& lock = instanceLock();
    // A repeated call from the process that already holds the lock succeeds without touching the
    // file.
    if (lock && lock->isLocked())
        return true;
    lock = std::make_unique<QLockFile>(SingleInstanceLockPath());
    // A stale time of 0 means the file's age alone never makes the lock stale, so a long-running
    // instance is not overtaken.
    lock->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting for the current holder.
    if (lock->tryLock(0))
        return true;
    // On failure the unheld QLockFile is dropped, so a later call starts fresh.
    lock.reset();
    return false;
}

void ReleaseSingleInstance()
{
    instanceLock().reset();
}

bool InIDE()
{
    return false;
}

void SetCommonImages()
{
    try {
        MinimizeImagePath = SkinImagePath + QStringLiteral("minimize.gif");
        MinimizeOverImagePath = SkinImagePath + QStringLiteral("minimize_over.gif");
        MaximizeImagePath = SkinImagePath + QStringLiteral("maximize.gif");
        MaximizeOverImagePath = SkinImagePath + QStringLiteral("maximize_over.gif");
        CloseImagePath = SkinImagePath + QStringLiteral("close.gif");
        CloseOverImagePath = SkinImagePath + QStringLiteral("close_over.gif");
        OkImagePath = SkinImagePath + QStringLiteral("b_ok.jpg");
        OkOverImagePath = SkinImagePath + QStringLiteral("b_ok_over.jpg");
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - SetCommonImages"), e);
    }
}

void SetCommonToolTips()
{
    try {
        const QString section = QStringLiteral("common");
        CancelToolTip = GetToolTipText(section, QStringLiteral("b_Cancel"));
        CloseToolTip = GetToolTipText(section, QStringLiteral("b_Close"));
        GoToolTip = GetToolTipText(section, QStringLiteral("b_Go"));
        MaximizeToolTip = GetToolTipText(section, QStringLiteral("b_Maximize"));
        MinimizeToolTip = GetToolTipText(section, QStringLiteral("b_Minimize"));
        OkToolTip = GetToolTipText(section, QStringLiteral("b_Ok"));
        FileToolTip = GetToolTipText(section, QStringLiteral("lbl_File"));
        EditToolTip = GetToolTipText(section, QStringLiteral("lbl_Edit"));
        HelpToolTip = GetToolTipText(section, QStringLiteral("lbl_Help"));
        ResetPaginationToolTip = GetToolTipText(section, QStringLiteral("ResetPagination"));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - SetCommonToolTips"), e);
    }
}

bool Main()
{
    // SkinImagePath must be set before SetCommonImages runs, because that function builds every
    // image path from it.
    SkinImagePath = platform::programPath(QStringLiteral("images/skins/default/"));

    // A second instance only shows the message and answers false, before any other setup happens.
    if (!AcquireSingleInstance()) {
        dialogs::plainMessage(kSecondInstanceMessage, 64, ProjectTitle);
        return false;
    }

    // The busy cursor stays until Main returns, whichever path it takes.
    platform::WaitCursor wait;
    try {
        const QSize screen = platform::DisplayInfo::screenSize();
        DisplaySettings.width = screen.width();
        DisplaySettings.height = screen.height();
        DisplaySettings.bitsPerPixel = platform::DisplayInfo::bitsPerPixel();
        ShowToolTips = 1;
        InsertTableParam = std::make_unique<InsertTableParamRecord>();
        SetCommonImages();
        SetCommonToolTips();
        ManualPath = platform::programPath(QStringLiteral("Quizloom_5.0_UserDoc.doc"));
        AppTitle = QStringLiteral("Quizloom");

        QWidget* splash = Forms::create(QStringLiteral("frmSplash"));
        // Without a splash window Main answers false, so the program ends.
        if (!splash)
            return false;
        Forms::add(splash);
        splash->show();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - Main"), e);
        return false;
    }
}

} // namespace modMainModule
