/*
 * Shows the paint window's fixed or caller-given error messages through the application's alert,
 * and asks before adding owner and user read and write permissions to a file.
 */
#include "richcontent/mdlGeneral.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"

#include <QFile>

namespace mdlGeneral {

void ShowPaintError(int code, const QString& text)
{
    // Row code - 1 holds a message and its advice, joined with a blank line between them; for
    // example, PaintErrorOpen (3) uses the third row.
    static const char* const lines[][2] = {
        { "Cannot write to the disk.", "Make sure the disk is not full or write-protected." },
        { "Cannot print the file.", "Make sure the print is ready." },
        { "Cannot open the file.", "The file may be corrupt or not a valid picture file." },
        { "Cannot drawing using the selected tool.", "The needed file may be missing." },
    };
    QString message;
    if (code == PaintErrorText)
        message = text;
    else if (code >= PaintErrorWrite && code <= PaintErrorTool)
        message = QLatin1String(lines[code - 1][0]) + QLatin1String("\r\n\r\n") + QLatin1String(lines[code - 1][1]);
    else
        return;
    modMainModule::ShowAlert(QString(), -1, message, 16, QString());
}

} // namespace mdlGeneral

namespace mdlGeneral {

bool ConfirmClearReadOnly(const QString& path)
{
    const int answer = dialogs::plainMessage(QStringLiteral("The file is read-only/hidden. \nAre you sure you want to "
                                                            "write into the file and remove the read-only/hidden "
                                                            "property?"),
        4 + 32, modMainModule::AppTitle);
    // Any answer other than 6 leaves the file as it is and returns false.
    if (answer != 6)
        return false;
    // Owner and user read and write bits are added to the file's current permissions, and its
    // other bits are kept.
    QFile::setPermissions(path,
        QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner | QFileDevice::WriteUser
            | QFileDevice::ReadUser);
    return true;
}

} // namespace mdlGeneral
