#pragma once

// Registers the export windows under their names, replacing their stand-ins.
void RegisterExportForms();
