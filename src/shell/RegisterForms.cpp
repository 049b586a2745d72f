/*
 * Registers every window factory by name with Forms. The shell's own windows are registered
 * directly and the rest through each area's registration function. Last, it installs the child
 * shower that routes child-window requests through the main window.
 */
#include "shell/RegisterForms.h"

#include "catalogue/RegisterCardForms.h"
#include "catalogue/RegisterCatalogueForms.h"
#include "core/Forms.h"
#include "export/RegisterExportForms.h"
#include "import/RegisterImportForms.h"
#include "questions/RegisterQuestionForms.h"
#include "richcontent/RegisterEquationForms.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/RegisterApprovalForms.h"
#include "selection/SelectionDialog.h"
#include "selection/frmBrowseQue.h"
#include "shell/RegisterAdminForms.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "templates/clsTemplate.h"
#include "templates/frmTemplate.h"
#include "testbuilder/frmQuizloom.h"
#include "upload/RegisterUploadForms.h"

void RegisterForms()
{
    // Each lambda builds a new window with new each time it is called.
    Forms::registerFactory(QStringLiteral("frmSplash"), [] { return new frmSplash(); });
    Forms::registerFactory(QStringLiteral("mdiMain"), [] { return new mdiMain(); });
    Forms::registerFactory(QStringLiteral("frmAbout"), [] { return new frmAbout(); });

    RegisterCatalogueForms();
    RegisterCardForms();
    RegisterQuestionForms();
    RegisterAdminForms();
    RegisterEquationForms();
    RegisterSelectionForms();
    RegisterTypeWiseForm();
    Forms::registerFactory(QStringLiteral("frmTemplate"), [] { return new frmTemplate(); });
    Forms::registerFactory(QStringLiteral("frmQuizloom"), [] { return new frmQuizloom(); });
    clsTemplate::RegisterBuilderLoader();
    RegisterApprovalForms();
    RegisterPickerForms();
    RegisterImportForms();
    RegisterExportForms();
    RegisterUploadForms();

    // Windows that open another window as a child of the main window go through the main window.
    Forms::setChildShower([](const QString& name) -> QWidget* {
        // When no main window exists yet, or none is left, a child request answers nullptr and
        // opens nothing.
        if (mdiMain* main = mdiMain::instance())
            return main->ShowChildForm(name);
        return nullptr;
    });
}
