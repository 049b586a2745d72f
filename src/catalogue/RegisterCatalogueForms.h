#pragma once

// Makes the catalogue windows known by name (Forms::create), so the main window can open them.
void RegisterCatalogueForms();
