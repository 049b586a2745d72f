#pragma once

// The folder the documents of an export go to: asked with the folder picker, which opens where the
// last export went (remembered in "quizloom.ini", section [Export], key LastFolder; the user's
// documents folder the first time) and never takes the database's own folders.

#include <QString>

class QWidget;

namespace modUtility {

// The picker with the prompt until the user chooses a folder the database does not keep its files
// in (a refused one is named in a message and the picker opens again), or cancels ("" then). A
// chosen folder is remembered for the next export.
QString ChooseExportFolder(QWidget* owner, const QString& prompt);

// Where the picker opens: the remembered folder while it exists, else the user's documents folder.
QString ExportStartFolder();
void RememberExportFolder(const QString& folder);

// True for the folder of the database file in use and its "images" and "media" folders (however
// the path is spelt: links, "..", a closing separator).
bool IsDatabaseFolder(const QString& folder);

// True for the folders IsDatabaseFolder names (the database in use may lie elsewhere), and for the
// program's own "db" folder and any folder inside it, however the path is spelt.
bool IsInsideDatabaseFolder(const QString& folder);

} // namespace modUtility
