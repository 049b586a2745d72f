#pragma once

// The FTP settings of the upload as the windows use them to log on: the address with its scheme, a
// check that nothing needed is missing, and a client set up from them.

#include "upload/clsFTP.h"

#include <QString>
#include <memory>

namespace upload {

// The address trimmed, with "ftp://" put before it when it does not begin with that (in any case).
QString WithFtpScheme(const QString& url);
// True when the server address, user name or password of the upload settings is empty.
bool FtpSettingsMissing();
// A new client for the upload settings: the address with "ftp://", the user and password trimmed.
// Raises what the client raises when it cannot be set up.
std::unique_ptr<clsFTP> SettingsClient();

} // namespace upload
