/*
 * Registers one factory per catalogue window, keyed by class name: board, class, subject, chapter
 * and topic. Each factory call builds a fresh window, so the registry holds recipes rather than
 * windows.
 */
#include "catalogue/RegisterCatalogueForms.h"

#include "catalogue/frmBoard.h"
#include "catalogue/frmChapter.h"
#include "catalogue/frmClass.h"
#include "catalogue/frmSubject.h"
#include "catalogue/frmTopic.h"
#include "core/Forms.h"

void RegisterCatalogueForms()
{
    Forms::registerFactory(QStringLiteral("frmBoard"), [] { return new frmBoard(); });
    Forms::registerFactory(QStringLiteral("frmClass"), [] { return new frmClass(); });
    Forms::registerFactory(QStringLiteral("frmSubject"), [] { return new frmSubject(); });
    Forms::registerFactory(QStringLiteral("frmChapter"), [] { return new frmChapter(); });
    Forms::registerFactory(QStringLiteral("frmTopic"), [] { return new frmTopic(); });
}
