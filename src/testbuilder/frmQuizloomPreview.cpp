// Preview: the current test's paper in the preview window.
#include "testbuilder/frmQuizloom.h"

void frmQuizloom::lblPreview_Click()
{
}
