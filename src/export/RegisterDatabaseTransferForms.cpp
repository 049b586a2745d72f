/*
 * Registers factories that create the database export and import windows, so Forms can make each
 * one from its name.
 */
#include "export/RegisterDatabaseTransferForms.h"

#include "core/Forms.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"

void RegisterDatabaseTransferForms()
{
    Forms::registerFactory(QStringLiteral("frmExportToDB"), [] { return new frmExportToDB(); });
    Forms::registerFactory(QStringLiteral("frmImportData"), [] { return new frmImportData(); });
}
