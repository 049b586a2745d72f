// Export: the current test's papers, keys and answers as Word documents.
#include "testbuilder/frmQuizloom.h"

#include "core/Alert.h"
#include "core/ExportFolder.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Processing.h"
#include "core/RandomSource.h"
#include "papers/PaperExport.h"
#include "papers/frmPrintOptions.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <optional>

namespace {

// The way out of every export: the window back in its edit mode with the course lists where they stood.
struct ExportEnd
{
    frmQuizloom& window;
    int& mode;
    int board, cls, subject;
    ~ExportEnd()
    {
        modUtility::CloseProcessingWindow();
        mode = action::MODE_EDIT;
        QCoreApplication::processEvents();
        const bool filling = window.FillingControls;
        window.FillingControls = true;
        window.lstBoard()->setListIndex(board);
        window.lstClass()->setListIndex(cls);
        window.lstSubject()->setListIndex(subject);
        window.FillingControls = filling;
    }
};

} // namespace

void frmQuizloom::lblExport_Click()
{
    platform::WaitCursor wait;
    m_intMode = action::MODE_LIST;
    ExportEnd end { *this, m_intMode, m_lstBoard->ListIndex(), m_lstClass->ListIndex(), m_lstSubject->ListIndex() };
    using namespace papers;
    try {
        // Without a stored test there is nothing to build: writing the last build's fragments under this
        // test's name would give another test's papers.
        if (CurrentTestID <= 0)
            return;
        const QString folder
            = modUtility::ChooseExportFolder(this, QStringLiteral("Please select a destination folder."));
        const builder::StoredTestHeader header = builder::testHeader(CurrentTestID);
        const int testTypeId = header.found ? int(header.testTypeId) : 0;
        if (folder.isEmpty()) {
            modMainModule::ShowAlert(QString(), -1,
                QStringLiteral("Please select a destination folder to save generated file."), 64,
                modMainModule::AppTitle);
            return;
        }

        // A fresh dialog for each export: every export starts from the defaults.
        frmPrintOptions dialog(this);
        dialog.setTestID(CurrentTestID);
        const bool sectionTest = testTypeId == 6 || testTypeId == 8;
        dialog.frameshowSection()->setVisible(sectionTest);
        dialog.chkMarkwiseOrder()->setVisible(!sectionTest);
        core::runModal(dialog);
        if (dialog.Cancelled() || dialog.result() != QDialog::Accepted)
            return;

        const QString name = CurrentTestName.trimmed();
        PaperLayoutOptionsRecord chosen = PaperLayoutOptions;
        CopyPrintOptions(dialog, testTypeId, chosen);
        if (!ConfirmOverwrite(
                ExportDocuments(folder, name, chosen.NumberOfSets, chosen.keyperset, chosen.GenerateAnswers)))
            return;
        PaperLayoutOptions = chosen;

        core::RandomSource random; // one source per export, seeded from the clock
        ExportTestPapers({ CurrentTestID, name, folder, windowTitle() }, random);
    } catch (const platform::Error& e) {
        modMainModule::ShowAlert(
            QStringLiteral("Export to Word"), e.number(), e.description(), 64, modMainModule::AppTitle);
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(
            QStringLiteral("Export to Word"), -1, QString::fromUtf8(e.what()), 64, modMainModule::AppTitle);
    }
}
