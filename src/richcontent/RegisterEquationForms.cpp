/*
 * Registers factories under the two form names; each call of a factory creates a new form.
 */
#include "richcontent/RegisterEquationForms.h"

#include "core/Forms.h"
#include "richcontent/frmQuestionEditor.h"
#include "richcontent/frmQuestionEditorHelp.h"

void RegisterEquationForms()
{
    Forms::registerFactory(QStringLiteral("frmQuestionEditor"), [] { return new frmQuestionEditor(); });
    Forms::registerFactory(QStringLiteral("frmQuestionEditorHelp"), [] { return new frmQuestionEditorHelp(); });
}
