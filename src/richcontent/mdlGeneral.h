#pragma once

// The paint tool's error messages and small helpers.

#include <QString>

namespace mdlGeneral {

// Codes of ShowPaintError: 0 the error's own text; 1 to 4 a fixed message of the paint window.
enum PaintErrorCode { PaintErrorText = 0, PaintErrorWrite, PaintErrorPrint, PaintErrorOpen, PaintErrorTool };

// Shows the message of the code through the one message box (critical, OK); codes outside 0 to 4
// show nothing.
void ShowPaintError(int code, const QString& text = {});

// Asks whether a read-only file may be written; Yes makes it writable and answers true.
bool ConfirmClearReadOnly(const QString& path);

template <class T> T ChooseValue(bool flag, const T& a, const T& b)
{
    return flag ? a : b;
}

} // namespace mdlGeneral
