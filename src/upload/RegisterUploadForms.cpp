#include "upload/RegisterUploadForms.h"

#include "core/Forms.h"
#include "upload/frmException.h"
#include "upload/frmUploadData.h"
#include "upload/frmUploadStart.h"

void RegisterUploadForms()
{
    // The menu's "Upload Data" opens the settings dialog; its Connect opens the upload screen.
    Forms::registerFactory(QStringLiteral("frmUploadStart"), [] { return new frmUploadStart(); });
    Forms::registerFactory(QStringLiteral("frmUploadData"), [] { return new frmUploadData(); });
    // No menu item opens the exception window; it is reached by name.
    Forms::registerFactory(QStringLiteral("frmException"), [] { return new frmException(); });
}
