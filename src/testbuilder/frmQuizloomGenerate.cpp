// Generate: checks the entry face, draws and stores the test, then shows it.
#include "testbuilder/frmQuizloom.h"

void frmQuizloom::lblGenerate_Click()
{
}
