#pragma once

// Registers the export windows under their names.
void RegisterExportForms();
