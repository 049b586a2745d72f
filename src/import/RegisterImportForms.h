#pragma once

// Registers the import windows under their names.
void RegisterImportForms();
