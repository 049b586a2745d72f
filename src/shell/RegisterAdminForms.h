#pragma once

// Makes the administration windows (users, own password, database configuration, backup and the
// backup reminder) known by name. Call after the shell's placeholders, so these windows win.
void RegisterAdminForms();
