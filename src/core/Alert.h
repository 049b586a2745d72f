#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace modMainModule {

// The one message box: 6 for Yes, 7 for No, Cancel or the close button, 0 for OK.
// Shown owned by the sign-in window when it is loaded, else by the main window; while
// neither is loaded nothing is shown and the answer is No for a question, OK for a notice.
int ShowAlert(const QString& location, long errorNumber, const QString& text, int style, const QString& title);

// A notice (style 0) with the caller's caption as title.
void ShowInfoMessage(const QString& text, const QString& caption);

// The close question of a data window or the main window ("mdiMain"): 0 when it may close.
// The form must implement IChildForm (or be the main window).
int Unload_Confirmation(QWidget* form, const QString& caption, int screenMode);

// Reports an error caught by a handler: location "<object> - <procedure>", style 16, AppTitle.
void ReportError(const QString& location, const std::exception& error);
void ReportError(const QString& location, long number, const QString& description);

// True when the style asks a question (Yes/No or OK/Cancel).
bool IsQuestionStyle(int style);

} // namespace modMainModule
