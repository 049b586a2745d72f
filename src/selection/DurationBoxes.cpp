/*
 * Helpers for an hours box and a minutes box: carryDurationBoxes rewrites both from what
 * carryMinutes returns, lockDurationBoxes empties and disables them or enables them again, and
 * durationMinutes reads them as one minute count.
 */
#include "selection/DurationBoxes.h"

#include "selection/SelectionStrings.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace selection {

void carryDurationBoxes(QLineEdit* hours, QLineEdit* minutes)
{
    QString h = hours->text();
    QString m = minutes->text();
    if (!carryMinutes(h, m))
        return;
    // Signals are blocked so the rewrite does not run the boxes' change handlers again, since
    // those handlers call this function.
    const QSignalBlocker b0(hours);
    const QSignalBlocker b1(minutes);
    hours->setText(h);
    minutes->setText(m);
}

void lockDurationBoxes(QLineEdit* hours, QLineEdit* minutes, bool fromQuestions)
{
    for (QLineEdit* box : { hours, minutes }) {
        if (fromQuestions)
            box->clear();
        box->setEnabled(!fromQuestions);
    }
}

int durationMinutes(const QLineEdit* hours, const QLineEdit* minutes)
{
    // For example, "2" and "15" give 135; the rounded total is clamped to 0..32767.
    const double total = leadingNumber(hours->text()) * 60 + leadingNumber(minutes->text());
    return int(qBound(qint64(0), qRound64(total), qint64(32767)));
}

} // namespace selection
