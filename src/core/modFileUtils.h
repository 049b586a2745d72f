#pragma once

// Whole-file helpers. Unless said otherwise a failure shows the system's error text in a plain
// message box (information icon, application title) and answers false or an empty text.

#include <QString>

#include <functional>

namespace modFileUtils {

// Attribute bits as stored data and callers give them; only ReadOnly has a POSIX counterpart.
enum Attribute : int {
    Normal = 0,
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Archive = 32,
};

bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Creates one folder level (the parent must exist) unless it is there; true when it is there now.
bool CreateFolder(const QString& path);
// A missing source answers false without a message. A target ending in a separator, or naming
// a folder, receives the file under its own name.
bool CopyFile(const QString& source, const QString& target, bool overwrite);
// Copies a folder with its contents; every failure answers false without a message.
bool CopyFolder(const QString& source, const QString& target, bool overwrite);
// Deletes a file, read-only ones too; a missing file or a refused permission answers false
// without a message.
bool DeleteFile(const QString& path);
// Sets the attributes of the folder, its files and, recursively, its subfolders. Read-only takes
// the write permission from files (folders keep theirs, so files can still be made in them);
// without it files and folders get the owner's write permission.
bool SetFolderAttributes(const QString& folder, int attributes);
// The whole file as UTF-8 text; "" when missing, empty or unreadable (no message).
QString ReadTextFile(const QString& path);
// Replaces the file by the text (UTF-8, no line end added); false without a message on failure.
bool WriteTextFile(const QString& path, const QString& text);
// The extension of an existing file without the dot; "" when missing (no message).
QString GetFileExtension(const QString& path);
// Both are ordinary files of the same length and, with compareContents, the same bytes.
bool FilesAreEqual(const QString& first, const QString& second, bool compareContents);

// Copies sourceFolder/fileName into targetFolder as targetName (fileName when empty) without
// replacing a different file: an identical file there is reused, else "_1", "_2", ... goes before
// the extension (or at the end of a name without one). Answers the name used there; "" for an
// empty name. A missing source shows "<target folder><name> is missing." and answers "".
// Names must be plain file names (no separator, not "." or ".."): others are refused with a
// message and answer "". A failed copy raises platform::Error.
QString CopyMediaFile(
    const QString& sourceFolder, const QString& targetFolder, const QString& fileName, const QString& targetName);

// CopyMediaFile in two steps, for a copy that must wait until what names it is stored. The plan
// chooses the name as CopyMediaFile would (messages and "" alike) without copying; `promised`
// answers, for a target path, the source file already promised to it by copies planned but not yet
// carried out ("" when none), so two plans never take one name for two files. A plan with an empty
// source needs no copy (the same file is there, or promised).
struct MediaCopy
{
    QString name;
    QString source;
    QString target;
};
MediaCopy PlanMediaCopy(const QString& sourceFolder, const QString& targetFolder, const QString& fileName,
    const QString& targetName, const std::function<QString(const QString&)>& promised = {});
// Copies the planned file; a failed copy raises platform::Error.
void CarryOut(const MediaCopy& copy);

// True when the name is a plain file name that cannot leave the folder it is joined to.
bool IsPlainFileName(const QString& name);

} // namespace modFileUtils
