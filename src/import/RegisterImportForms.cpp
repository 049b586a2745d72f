#include "import/RegisterImportForms.h"

#include "core/Forms.h"
#include "import/frmImportWord.h"

void RegisterImportForms()
{
    Forms::registerFactory(QStringLiteral("frmImportWord"), [] { return new frmImportWord(); });
}
