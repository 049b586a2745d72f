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

// A match-the-pairs answer, rebased as above, whose row pictures ("number1_2.bmp" to
// "number1_8.bmp") are pointed at the images folder now in use, all at the row count named first
// (3, 4, 2, 5, 6, 7, 8 in that order). Every other picture of the answer keeps its own file.
// rows, when given, receives that count, or 0 when the answer names no row picture.
QString SetMatchPairImages(const QString& html, const QString& folder, int* rows = nullptr);

} // namespace modUtility
