/*
 * Keeps one template loader in a function-local static: setting a new one replaces the old, and
 * applying with none registered returns false.
 */
#include "testbuilder/TemplateTarget.h"

namespace testbuilder {

namespace {

TemplateApplier& registeredApplier()
{
    static TemplateApplier applier;
    return applier;
}

} // namespace

void setTemplateApplier(TemplateApplier applier)
{
    registeredApplier() = std::move(applier);
}

bool applyTemplate(TemplateTarget& target)
{
    const TemplateApplier& applier = registeredApplier();
    return applier ? applier(target) : false;
}

} // namespace testbuilder
