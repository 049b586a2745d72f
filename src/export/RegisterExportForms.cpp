#include "export/RegisterExportForms.h"

#include "core/Forms.h"
#include "export/frmExportData.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"

void RegisterExportForms()
{
    Forms::registerFactory(QStringLiteral("frmExportData"), [] { return new frmExportData(); });
    // The database export and import windows: no menu item opens them.
    Forms::registerFactory(QStringLiteral("frmExportToDB"), [] { return new frmExportToDB(); });
    Forms::registerFactory(QStringLiteral("frmImportData"), [] { return new frmImportData(); });
}
