#pragma once

// Makes the flash-card, submitter and user question-type windows known by name (Forms::create).
// No menu item opens them: the main window or question entry asks for them by name.
void RegisterCardForms();
