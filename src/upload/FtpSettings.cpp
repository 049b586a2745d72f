#include "upload/FtpSettings.h"

#include "upload/UploadFiles.h"

using namespace modMainModule;

namespace upload {

QString WithFtpScheme(const QString& url)
{
    const QString address = url.trimmed();
    if (address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("ftp://") + address;
}

bool FtpSettingsMissing()
{
    // The values are tested untrimmed here.
    return FtpUserName.isEmpty() || FtpPassword.isEmpty() || FtpServerURL.isEmpty();
}

std::unique_ptr<clsFTP> SettingsClient()
{
    auto client = std::make_unique<clsFTP>();
    client->PSERVER = WithFtpScheme(FtpServerURL);
    client->PUser = FtpUserName.trimmed();
    client->PPassword = FtpPassword.trimmed();
    return client;
}

} // namespace upload
