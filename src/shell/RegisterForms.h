#pragma once

// Makes every window of the program known by name (Forms::create).
void RegisterForms();
