#pragma once

// The hours and minutes boxes of the selection windows behave alike: minutes above 59 carry into
// whole hours, and a duration taken from the questions empties and locks them.

class QLineEdit;

namespace selection {

// Carries whole hours out of the minutes box into the hours box without raising their change events.
void carryDurationBoxes(QLineEdit* hours, QLineEdit* minutes);
// Ticked: both boxes emptied and disabled; unticked: enabled again with their text kept.
void lockDurationBoxes(QLineEdit* hours, QLineEdit* minutes, bool fromQuestions);
// Hours x 60 + minutes, each read as a number, as the 16-bit minutes a test stores.
int durationMinutes(const QLineEdit* hours, const QLineEdit* minutes);

} // namespace selection
