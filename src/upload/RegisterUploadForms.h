#pragma once

// Makes the upload's windows known by name, so that the shell can open them.
void RegisterUploadForms();
