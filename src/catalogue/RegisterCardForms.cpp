/*
 * Registers three window factories under their class names; each call of a factory builds a new
 * window.
 */
#include "catalogue/RegisterCardForms.h"

#include "catalogue/frmFlashCard.h"
#include "catalogue/frmQuestionType.h"
#include "catalogue/frmSubmitter.h"
#include "core/Forms.h"

void RegisterCardForms()
{
    Forms::registerFactory(QStringLiteral("frmFlashCard"), [] { return new frmFlashCard(); });
    Forms::registerFactory(QStringLiteral("frmSubmitter"), [] { return new frmSubmitter(); });
    Forms::registerFactory(QStringLiteral("frmQuestionType"), [] { return new frmQuestionType(); });
}
