// Preview: the current test's paper in the preview window.
#include "testbuilder/frmQuizloom.h"

#include "papers/PreviewBuilder.h"
#include "platform/Database.h"
#include "platform/WaitCursor.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <memory>

// Reports any std::exception from building or showing the preview under this handler's name, so it
// does not escape the click handler.
void frmQuizloom::lblPreview_Click()
{
    try {
        CustomTestPreview();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblPreview_Click"), e);
    }
}

void frmQuizloom::CustomTestPreview()
{
    try {
        {
            platform::WaitCursor wait;
            // The page HTML goes into a one-column in-memory recordset with a single row. That
            // recordset and the page steps then move into the shared modMainModule state that
            // frmQuestionPreview is shown with.
            auto rs = std::make_unique<db::Recordset>();
            rs->openInMemory({ QStringLiteral("CustomTestText") });
            papers::PreviewPage page = papers::BuildPreviewPage(CurrentTestID);
            rs->addRow({ page.html });
            modMainModule::PreviewRecordset = std::move(rs);
            modMainModule::PreviewPageSteps = std::move(page.steps);
        }
        // The paper is read with the normal pointer: the hourglass is only for building it.
        modMainModule::PreviewMode = modMainModule::kCustomTestPreview;
        frmQuestionPreview::ShowModal();
        // Only the recordset is released after the preview closes; the page steps and the mode
        // stay as they were set.
        modMainModule::PreviewRecordset.reset();
    } catch (const std::exception& e) {
        // A failure clears all three shared preview values, so nothing half-built is left behind.
        modMainModule::PreviewRecordset.reset();
        modMainModule::PreviewPageSteps.clear();
        modMainModule::PreviewMode.clear();
        reportError(QStringLiteral("CustomTestPreview"), e);
    }
}
