#pragma once

// Routines the database windows (export, import, upload) each answer by name: one copy here.
// Errors that the routines report themselves go to a plain message box titled ActiveFormTitle,
// showing the error's number, a blank and its description.

#include <QString>
#include <QtGlobal>
#include <memory>

class QDateTime;
class QWidget;

namespace db {
class Connection;
}

namespace DatabaseFileRoutines {

// --- numbers ---------------------------------------------------------------------------------

// (a × previous + b) mod m in 16-bit signed arithmetic, the remainder taking the sign of the
// dividend. A product or sum outside -32768..32767 raises platform::Error 6 "Overflow"; m = 0
// raises 11 "Division by zero".
qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);

// --- files -----------------------------------------------------------------------------------

// True when the path names an existing file or folder (a link is judged by its target). A missing
// path answers false; any other failure to read it is shown and answers false.
bool FileExists(const QString& path);

// Copies a file: written under a temporary name beside the destination, then renamed into place,
// so the destination is never left half written. An existing destination is replaced; a folder as
// destination receives the file under its own name. A failure is shown and answers false.
bool CopyFileWindowsWay(const QString& sourceFile, const QString& destinationFile);

// --- the source database's questions and field types ----------------------------------------

// The pictures folder of a database file in the usual layout: the file's folder less its last
// three characters (the "/db" of ".../db/Brenlow.mdb") followed by "/db/images".
QString SourceImagesFolder(const QString& databaseFilePath);

// Asks "This will delete records from Source database table(s), Do you want to continue?" and,
// on Yes, in one transaction on `connection`: empties CC_QuestionYear, CC_Answer and CC_Question,
// deletes the pictures of SourceImagesFolder(databaseFilePath), asks whether the chapters go too
// (CC_FlashCard and CC_Chapter), commits and says so. Only regular files directly inside that
// folder are deleted: links and folders in it are left, and nothing outside it is touched. An
// error rolls everything back and is shown through ShowAlert with `caption` as title. True when
// the deletes were committed.
bool ClearSourceQuestions(db::Connection& connection, const QString& databaseFilePath, const QString& caption);

// The name of a field type code: 3 "Long Integer", 5 "Double", 6 "Currency", 7 "Date/Time",
// 11 "Yes/No", 130 "Char", 202 "Text", 205 "OLE Object"; any other code as decimal text.
QString FieldTypeName(int code);

} // namespace DatabaseFileRoutines

namespace DatabaseFileRoutines {

// --- opening the two files of a transfer window ----------------------------------------------

// Opens `path` with the program's database key into a new connection that replaces `connection`:
// 0, or the error's number (db::ErrWrongKey for a file under another key, db::ErrNotADatabase for
// one that is no database of this program); `connection` is then empty.
int OpenMDB(std::unique_ptr<db::Connection>& connection, const QString& path);
// The same on the program's local database file ("db/Brenlow.mdb" in the program folder).
int OpenDestMDB(std::unique_ptr<db::Connection>& connection);

// Copies the local database file to "Brenlow_BAK<i>_<ddmmyy>_<hhmmAM/PM>.mdb" beside it, i the
// first number for which no such file exists at `now`, and says "Destination Database backup
// completed.!!!!!". The copy's path, or "" after a failure (which has been shown).
QString BackupLocalDatabase(const QDateTime& now);
QString BackupLocalDatabase();

// The hover look of a window's image buttons: "lblBrowseAccess", "lblConnect",
// "lblBrowseDestination" and "lblExport" show the hover picture of their button (pictures
// "<image>_0" normal, "<image>_1" hover) and a black caption; "imgClose" shows the close image's
// hover picture; an empty name puts every button and the close image back. Other names and
// buttons the window lacks change nothing.
void MakeRolloverEffect(QWidget* form, const QString& name);

} // namespace DatabaseFileRoutines
