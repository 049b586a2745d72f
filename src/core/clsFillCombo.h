#pragma once

#include <QString>
#include <QVariant>

class TwoColumnCombo;

// Fills a two-column combo (text, id) with one lookup list named by a keyword:
// "BOARD", "CLASS", "TOPIC", "QUESTION_TYPE", "QUESTION_TYPE_Import", "SUB_QUESTION_TYPE",
// "QUESTION_LEVEL", "SUBJECT", "SUBMITTER", "CHAPTER", "TESTTYPE", "USER" (exact letter case).
// An unknown keyword leaves the combo as it is. Errors pass to the caller, also the closed record
// set that a query answers after its own message.
class clsFillCombo
{
public:
    // idFilter and parentFilter are passed on as text; " " means no filter.
    bool FillCombo(
        TwoColumnCombo* combo, const QString& keyword, const QVariant& idFilter, const QVariant& parentFilter);
};
