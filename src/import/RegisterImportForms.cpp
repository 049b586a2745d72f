#include "import/RegisterImportForms.h"

#include "core/Forms.h"
#include "import/frmImportExcel.h"
#include "import/frmImportPPT.h"
#include "import/frmImportWord.h"

void RegisterImportForms()
{
    Forms::registerFactory(QStringLiteral("frmImportWord"), [] { return new frmImportWord(); });
    // No menu item opens the workbook import: it is reached by name.
    Forms::registerFactory(QStringLiteral("frmImportExcel"), [] { return new frmImportExcel(); });
    Forms::registerFactory(QStringLiteral("frmImportPPT"), [] { return new frmImportPPT(); });
}
