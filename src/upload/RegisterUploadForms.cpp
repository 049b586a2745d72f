#include "upload/RegisterUploadForms.h"

#include "core/Forms.h"
#include "upload/frmException.h"

void RegisterUploadForms()
{
    // No menu item opens the exception window; it is reached by name.
    Forms::registerFactory(QStringLiteral("frmException"), [] { return new frmException(); });
}
