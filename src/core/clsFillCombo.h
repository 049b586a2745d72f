#pragma once

#include <QString>
#include <QVariant>
#include <functional>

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

namespace fillcombo {

// The rows FillCombo writes for a keyword, handed over one by one as they are read (first rows such
// as "ALL" included): the text and the id column as the combo keeps it (a qint64, a text id, or
// nothing). False for an unknown keyword, which hands nothing. Errors pass to the caller after the
// rows read before them, as FillCombo leaves them in its combo.
using RowSink = std::function<void(const QString& text, const QVariant& id)>;
bool readRows(const QString& keyword, const QVariant& idFilter, const QVariant& parentFilter, const RowSink& add);
// Adds a row so handed to a combo, as FillCombo does.
void addRow(TwoColumnCombo* combo, const QString& text, const QVariant& id);

} // namespace fillcombo
