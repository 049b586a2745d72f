#pragma once

#include <QString>

namespace modUtility {

// The images folder that the last picture routine worked with (the paper builders use it too).
inline QString ImageTargetFolder;

// Copies every picture of an HTML text that lies outside the program folder's "db/images" into
// the images folder of the open database and points its src there (program folder +
// "/db/images/" + the name the copy got). Only existing ordinary picture files are copied; any
// other src keeps its path.
QString CopyQuestionImages(const QString& html);

// Points the src paths of a stored text at the images folder now in use (old texts may hold
// Windows paths such as C:\...\db\images\x.png). Callers pass an empty target folder.
QString RebaseImagePaths(const QString& html, const QString& targetFolder = {});

} // namespace modUtility
