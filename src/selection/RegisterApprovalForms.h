#pragma once

// Registers the bulk approval and question bank summary windows by name.
void RegisterApprovalForms();
