// Export: the current test's papers, keys and answers as Word documents.
#include "testbuilder/frmQuizloom.h"

void frmQuizloom::lblExport_Click()
{
}
