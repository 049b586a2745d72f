#pragma once

// Process-wide state of the program, set at start-up, by the sign-in and by the
// connections, and read by every window.

#include "platform/Database.h"

#include <QString>
#include <memory>

namespace modMainModule {

// --- start-up --------------------------------------------------------------
inline const QString ProjectTitle = QStringLiteral("Quizloom 5.2"); // the title the system shows for the program
inline QString AppTitle; // "Quizloom": title of the program's own message boxes
inline QString SkinImagePath; // program folder + "/images/skins/default/"
inline QString ManualPath; // program folder + "/Quizloom_5.0_UserDoc.doc"
inline int ShowToolTips = 0; // windows set their tooltips only while it is 1
inline QString ActiveFormTitle;

inline QString MinimizeImagePath, MinimizeOverImagePath;
inline QString MaximizeImagePath, MaximizeOverImagePath;
inline QString CloseImagePath, CloseOverImagePath;
inline QString OkImagePath, OkOverImagePath;

inline QString CancelToolTip, CloseToolTip, GoToolTip, MaximizeToolTip, MinimizeToolTip, OkToolTip;
inline QString FileToolTip, EditToolTip, HelpToolTip, ResetPaginationToolTip;

// Display mode recorded at start-up.
struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};
inline DisplayMode DisplaySettings;

// The editing control's insert-table parameters: rows, columns and the attributes of
// the table and its cells.
struct InsertTableParamRecord
{
    int NumRows = 2;
    int NumCols = 2;
    QString TableAttrs;
    QString CellAttrs;
    QString Caption;
};
inline std::unique_ptr<InsertTableParamRecord> InsertTableParam;

// --- message box -------------------------------------------------------------
inline int AlertResult = 0;
inline QString HoveredButtonName;

// --- database ------------------------------------------------------------------
inline std::unique_ptr<db::Connection> DBConnection; // not set before the first connect
inline QString NetworkDatabasePath;
inline QString QuestionImagePath; // folder of the open database file + "images", no closing separator
inline QString MediaPath; // folder of the open database file + "media", no closing separator
inline QString ConnectedDatabaseText;
inline QString MySqlUserID;
inline QString MySqlDSN;

// --- signed-in user ----------------------------------------------------------------
inline QString CurrentUserId; // empty while nobody is signed in
inline QString CurrentUserName;
inline int CurrentUserIsAdmin = 0;
inline int UserCanDelete = 0;
inline int UserCanEdit = 0;
inline bool UserCanApprove = false;
inline QString AllowedSubjectIds; // "" = all subjects (administrator), "0" = none

// --- windows and lists ---------------------------------------------------------------
inline bool IsBusy = false;
inline bool ChildFormOpen = false;
inline bool ApprovalFormOpen = false;
inline bool SettingComboValue = false;
inline int PageSize = 10;
inline int PageLimitReached = 0;
inline qint64 LastSelectedSubjectID = 0; // the subject last chosen in a subject list (equation editor starts there)
inline bool QuestionApprovalOn = false;
// The question being edited, previewed or drawn: its base type and, for a passage question, the base
// type of its sub-question; 0 for none.
inline int CurrentAnswerType = 0;
inline int CurrentSubQuestionType = 0;
// 1 while question entry edits a question handed over by the question picker.
inline int QuestionEditedFlag = 0;
inline QString PictureFileName;

} // namespace modMainModule
