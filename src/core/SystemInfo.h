#pragma once

// Machine, drive and process queries, answered from the POSIX system (/proc, mounts).

#include <QString>

class QWidget;

namespace modMainModule {

// The title plain platform message boxes carry: the application's display title.
QString ApplicationTitle();

// The file or folder exists (its attributes can be read).
bool PathExists(const QString& path);
// True when another holder has the file open or locked, or it cannot be opened for reading and
// writing. A missing file is not in use and is not created.
bool IsFileInUse(const QString& path);
QString GetMachineName();

enum DriveType : qint16 {
    DriveUnknown = 0,
    DriveRemovable = 1,
    DriveFixed = 2,
    DriveNetwork = 3,
    DriveCdRom = 4,
    DriveRamDisk = 5,
};
// The type of the mount holding a path. A drive letter names no drive here and answers 0.
qint16 GetDriveTypeOf(const QString& drive);

} // namespace modMainModule

namespace modUtility {

// The executable of the process owning the clipboard when it is this program; "" otherwise
// (the window system does not tell other owners).
QString GetClipboardOwnerPath();
// The executable of a running process; "" when it cannot be read.
QString GetProcessImagePath(qint64 processId);

} // namespace modUtility

namespace mdlAPI {

// The folder picker with the prompt as its title; "" when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& prompt);
// True when a running process's executable is that path (both trimmed, compared in capitals).
bool IsProcessRunning(const QString& executablePath);
// 2: the process list can be read (as on the NT family), which IsProcessRunning needs.
qint32 GetPlatformId();

} // namespace mdlAPI
