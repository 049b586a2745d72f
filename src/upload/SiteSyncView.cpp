/*
 * Routes the site synchronisation's alerts, message boxes and failure reports to the program's
 * shared alert, dialog and error functions, and returns the answer they give.
 */
#include "upload/SiteSyncView.h"

#include "core/Alert.h"
#include "platform/Dialogs.h"

namespace upload {

int SiteSyncAlerts::showAlert(
    const QString& location, long number, const QString& text, int style, const QString& title)
{
    return modMainModule::ShowAlert(location, number, text, style, title);
}

int SiteSyncAlerts::showMessageBox(const QString& text, int style, const QString& title)
{
    return dialogs::plainMessage(text, style, title);
}

void SiteSyncAlerts::reportFailure(const QString& location, const std::exception& failure)
{
    modMainModule::ReportError(location, failure);
}

void SiteSyncAlerts::fileOpenedElsewhere(const QString& path)
{
    // Shown with no location and number 0; the text carries the path, and the style and title are
    // fixed.
    modMainModule::ShowAlert(QString(), 0, QStringLiteral("The file %1 is opened by another program.").arg(path), 48,
        QStringLiteral("Warning File is opened"));
}

} // namespace upload
