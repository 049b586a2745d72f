#include "shell/RegisterForms.h"

#include "core/Forms.h"
#include "shell/frmSplash.h"

void RegisterForms()
{
    Forms::registerFactory(QStringLiteral("frmSplash"), [] { return new frmSplash(); });
}
