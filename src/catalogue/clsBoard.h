#pragma once

#include "forms/CatalogueRecord.h"

// The record class of CC_Board: one page of the board list, a board's save, and a board's delete
// with its classes and everything under them.
class clsBoard : public CatalogueRecord
{
public:
    clsBoard();

    qint64 Board_Id() const { return m_Board_Id; }
    void Board_Id(qint64 value) { m_Board_Id = value; }
    const QString& Board_Name() const { return m_Board_Name; }
    void Board_Name(const QString& value) { m_Board_Name = value; }
    const QString& Board_Desc() const { return m_Board_Desc; }
    void Board_Desc(const QString& value) { m_Board_Desc = value; }

    // The boards whose name or description holds the search text, sorted by the column given.
    bool RetriveGrid(FlexGrid* grid, const QString& boardName, const QString& description, const QString& sortColumn,
        qint64 p_navigate);
    bool Update(int mode);
    bool Delete(qint64 id);

    // Another board (than the one left out) has the name, letter case aside.
    static bool NameTaken(const QString& name, std::optional<qint64> exceptId);

private:
    qint64 m_Board_Id = 0;
    QString m_Board_Name;
    QString m_Board_Desc;
};
