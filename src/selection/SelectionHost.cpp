/*
 * Holds the registered builder and template hosts in two file-local pointers, nullptr until set;
 * setting a host overwrites whichever one was there.
 */
#include "selection/SelectionHost.h"

namespace selection {

namespace {
SelectionHost* g_builder = nullptr;
SelectionHost* g_template = nullptr;
} // namespace

void setBuilderHost(SelectionHost* host)
{
    g_builder = host;
}

void setTemplateHost(SelectionHost* host)
{
    g_template = host;
}

SelectionHost* builderHost()
{
    return g_builder;
}

SelectionHost* templateHost()
{
    return g_template;
}

void leaveBuilderHost(SelectionHost* host)
{
    // A host that was already replaced cannot clear its successor.
    if (g_builder == host)
        g_builder = nullptr;
}

void leaveTemplateHost(SelectionHost* host)
{
    if (g_template == host)
        g_template = nullptr;
}

} // namespace selection
