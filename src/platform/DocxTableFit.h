#pragma once

// Lays a table of a document out as a word processor lays out a table of automatic layout: no
// column narrower than its longest word or widest picture, so that no word must break.

#include "platform/DocxDocument.h"

namespace platform {

// The width a column's cells need at the least: their longest word (measured in the run's font,
// size, bold and italic, the document's where the run names none), their widest picture or table,
// and the cell's margins. Cells spanning several columns ask nothing of one column.
QList<int> leastColumnTwips(const DocxTable& table, const DocxDocument& document);

// Gives the table automatic layout and widens every column below its least width, taking what it
// gains from the columns with width to spare while the table fits `room`. A table whose columns
// need more than `room` together is as wide as they need. Returns the table's width.
int fitToWords(DocxTable& table, const DocxDocument& document, int room);

} // namespace platform
