#pragma once

// Registers the database export and import windows under their names. No menu item opens them.
void RegisterDatabaseTransferForms();
