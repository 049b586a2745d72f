#pragma once

// Makes the equation editor and its help known by name, so that an opener can show them.
void RegisterEquationForms();
