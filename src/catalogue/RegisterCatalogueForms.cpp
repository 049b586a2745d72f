#include "catalogue/RegisterCatalogueForms.h"

#include "catalogue/frmBoard.h"
#include "catalogue/frmClass.h"
#include "core/Forms.h"

void RegisterCatalogueForms()
{
    Forms::registerFactory(QStringLiteral("frmBoard"), [] { return new frmBoard(); });
    Forms::registerFactory(QStringLiteral("frmClass"), [] { return new frmClass(); });
}
