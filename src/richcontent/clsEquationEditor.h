#pragma once

// One named formula of a subject in CC_Formula, made for one save, delete or listing on the
// shared connection. Every statement runs in its own transaction with bound values.

#include <QString>
#include <QVariant>
#include <QtGlobal>

class TwoColumnList;

class clsEquationEditor
{
public:
    QString RecordGUID() const { return m_recordGuid; }
    void setRecordGUID(const QString& value) { m_recordGuid = value; }
    qint64 Formula_Id() const { return m_formulaId; }
    void setFormula_Id(qint64 value) { m_formulaId = value; }
    qint64 Subject_Id() const { return m_subjectId; }
    void setSubject_Id(qint64 value) { m_subjectId = value; }
    QString Formula_Text() const { return m_formulaText; }
    void setFormula_Text(const QString& value) { m_formulaText = value; }
    QString Formula_Name() const { return m_formulaName; }
    void setFormula_Name(const QString& value) { m_formulaName = value; }

    // Deletes the row; true when one was deleted. Otherwise reported (location "Delete").
    bool Delete(qint64 formulaId);
    // Mode 0 inserts the held formula under the next FormulaID (kept in Formula_Id), any other
    // mode updates the row of Formula_Id. True when a row was written; otherwise rolled back
    // and reported.
    bool Update(int mode);
    // The names of the subject's formulas, each with its FormulaID as the item's id; the text
    // filter is handed to the query ("" for none).
    bool Retrive(TwoColumnList* list, qint64 subjectId, const QString& formulaText = QString());

private:
    QString m_recordGuid;
    qint64 m_formulaId = 0;
    qint64 m_subjectId = 0;
    QString m_formulaText;
    QString m_formulaName;
};

namespace EquationStore {

enum class NameCheck { Free, Taken, Failed };

// Whether another formula of any subject has the name, compared without blanks at its ends and
// without regard to case; while a stored formula is edited (mode 1) its own row does not count.
// An error is reported (location "checkDuplicateEntry") and answers Failed.
NameCheck checkDuplicateEntry(const QString& name, int formulaMode, qint64 formulaId);

// The stored text of a formula; null when no formula has the id. Errors are thrown.
QVariant formulaText(qint64 formulaId);

// A text as the store keeps it: without blanks at its ends, and one blank for an empty text.
QString storedText(const QString& text);

} // namespace EquationStore
