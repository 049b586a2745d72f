/*
 * Lets the forms registry create the question entry window by its name.
 */
#include "questions/RegisterQuestionForms.h"

#include "core/Forms.h"
#include "questions/frmQuestionEntry.h"

void RegisterQuestionForms()
{
    Forms::registerFactory(QStringLiteral("frmQuestionEntry"), [] { return new frmQuestionEntry(); });
}
