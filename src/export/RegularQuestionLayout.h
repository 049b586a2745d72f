#pragma once

// The proof-reading layout of the question export: chapter by chapter, every chosen question with
// its database id, passage, text, options or blanks, correct option, hint, explanation and marks, as
// one HTML text "<html>" ... "</html>" of table rows. The builders read the database in use and the
// export window's choices; they show nothing but their own error and write no file.

#include "export/ExportQueries.h"

#include <QString>

namespace exportdata {

// For the type chosen in the choices, or every type when none is chosen: the chosen type decides
// the descriptive-type and fill-in rules for the whole build. After an error: its message, and "".
QString createOnlyPreview_Updated(const ExportChoices& choices);

// The earlier form of createOnlyPreview_Updated: no fill-in blanks (every answer is a lettered
// option), the correct letters those of every answer flagged 1 whatever the type.
QString createPreview_Updated(const ExportChoices& choices);

// For every type (the choices' type is not used), each question under the rules of its own type.
// After an error: its message, and "".
QString createOnlyPreview_UpdatedQtype(const ExportChoices& choices);

} // namespace exportdata
