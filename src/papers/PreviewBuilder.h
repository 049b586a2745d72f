#pragma once

// The on-screen paper of a stored test: one fragment for the preview window, headed by the test's
// name, date, time and marks. Every question shows its id and lettered options; nothing is
// shuffled. Hand-picked tests keep their picking order, question-type-wise and section tests go
// section by section, every other test type by type, objective types first.
//
// Of the print options only TwoAnsOptionsPerLine of PaperLayoutOptions is read. When the test has
// questions the build sets HeaderMarksText and HeaderTimeText; it leaves CurrentAnswerType and
// CurrentSubQuestionType at the last question shown.

#include "questions/Preview.h"

#include <QString>

namespace papers {

// The page blocks key presses, selection and the context menu of the window that shows it.
inline const QString PreviewKeyBlockingScript = QStringLiteral(
    "<script>document.onkeypress = new Function('return false');document.onkeydown= new Function('return "
    "false');document.onselectstart=new Function ('return false');document.oncontextmenu=new Function('return "
    "false'); </script>\r\n");

// A failure while the test row or the test's question list is read is thrown to the caller. A
// later one is told in a message box, and what was built up to the failing question is returned.
QString BuildPreviewHtml(qint64 customTestId);

// The same page with the places where each question begins, for the preview window to show a long
// page in steps.
struct PreviewPage
{
    QString html;
    QList<modMainModule::PreviewPageStep> steps;
};
PreviewPage BuildPreviewPage(qint64 customTestId);

} // namespace papers
