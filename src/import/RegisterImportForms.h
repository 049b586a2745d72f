#pragma once

// Registers the import windows under their names, replacing their stand-ins.
void RegisterImportForms();
