#pragma once

// The windows that open the selection dialogs sit above them in the library chain; a closing dialog
// reaches their edit flags only through this interface, which each host implements and registers.

namespace selection {

class SelectionHost
{
public:
    virtual ~SelectionHost() = default;
    // True while the host applies or edits a stored template.
    virtual bool selectionEditFlag() const = 0;
    virtual void resetSelectionEditFlag() = 0;
    // Writes the test from the open dialog's results, as the host's own Generate does; the manual
    // picker asks it when it comes back from question entry with no opener waiting for it.
    virtual void generateFromSelection() { }
};

// The builder and the template editor register themselves while they are loaded (nullptr to leave).
void setBuilderHost(SelectionHost* host);
void setTemplateHost(SelectionHost* host);
SelectionHost* builderHost();
SelectionHost* templateHost();

// A host leaving drops out only when it is the one registered.
void leaveBuilderHost(SelectionHost* host);
void leaveTemplateHost(SelectionHost* host);

} // namespace selection
