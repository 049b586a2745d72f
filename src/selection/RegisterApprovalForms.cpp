/*
 * Registers one factory per form name with Forms, so each window can be made by its name; every
 * factory call builds a new instance.
 */
#include "selection/RegisterApprovalForms.h"

#include "core/Forms.h"
#include "selection/frmApprovedQuestions.h"
#include "selection/frmQuestionBankSummary.h"

void RegisterApprovalForms()
{
    Forms::registerFactory(QStringLiteral("frmApprovedQuestions"), [] { return new frmApprovedQuestions(); });
    Forms::registerFactory(QStringLiteral("frmQuestionBankSummary"), [] { return new frmQuestionBankSummary(); });
}
