#include "export/RegisterExportForms.h"

#include "core/Forms.h"
#include "export/frmExportData.h"

void RegisterExportForms()
{
    Forms::registerFactory(QStringLiteral("frmExportData"), [] { return new frmExportData(); });
}
