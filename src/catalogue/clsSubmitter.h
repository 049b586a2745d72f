#pragma once

#include "forms/CatalogueRecord.h"

// The record class of CC_Submitter: one page of the submitter list, a submitter's save, and a
// submitter's delete (its chapters keep their rows and name no submitter afterwards).
class clsSubmitter : public CatalogueRecord
{
public:
    clsSubmitter();

    qint64 Submitter_Id() const { return m_Submitter_Id; }
    void Submitter_Id(qint64 value) { m_Submitter_Id = value; }
    const QString& Submitter_First_Name() const { return m_Submitter_First_Name; }
    void Submitter_First_Name(const QString& value) { m_Submitter_First_Name = value; }
    const QString& Submitter_Last_Name() const { return m_Submitter_Last_Name; }
    void Submitter_Last_Name(const QString& value) { m_Submitter_Last_Name = value; }

    // The submitters whose first or last name holds the text (every submitter for a blank text),
    // the last changed first.
    bool RetriveGrid(FlexGrid* grid, const QString& name, qint64 p_navigate);
    bool Update(int mode);
    // Deletes the submitter; the chapters that named it get SubmitterID -1 in the same transaction.
    bool Delete(qint64 id);

    // Another submitter (than the one left out) has both names, letter case aside.
    static bool NameTaken(const QString& firstName, const QString& lastName, std::optional<qint64> exceptId);

private:
    qint64 m_Submitter_Id = 0;
    QString m_Submitter_First_Name;
    QString m_Submitter_Last_Name;
};
