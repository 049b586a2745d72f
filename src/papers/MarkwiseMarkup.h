#pragma once

// The pieces the mark-wise paper writes its own way: its type headings, question and answer rows
// and key cells. Everything else it shares with the standard paper.

#include "papers/KeyAnswer.h"
#include "papers/PaperMarkup.h"

#include <QString>

namespace papers::markwise {

QString NumberedTypeHeading(int headingNumber, const QString& typeName, const QString& groupTotal);
QString PlainTypeHeading(const QString& typeName);
// Begins the first key cell of a group when type headings are not shown.
QString KeyTypeLabel(const QString& typeName);

// One row whatever the option layout; numbered and oneLine are not read.
QString QuestionRow(const QuestionRowValues& q);
// The question's passage text is empty unless it opens a passage.
QString AnswerRow(const AnswerRowValues& v);

// The key cell up to the question's number as the paper prints it; advances the counters.
// keyTypeLabel begins the group's first cell.
QString KeyCellStart(KeyState& key, bool writtenAnswer, const QString& keyTypeLabel, const QString& number);

} // namespace papers::markwise
