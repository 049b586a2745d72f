// Edit Test: the current test's questions in the manual picker.
#include "testbuilder/frmQuizloom.h"

void frmQuizloom::lblEditTest_Click()
{
}
