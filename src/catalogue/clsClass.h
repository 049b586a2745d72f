#pragma once

#include "forms/CatalogueRecord.h"

// The record class of CC_Class: one page of the class list, a class's save, and a class's delete
// with its subjects and everything under them.
class clsClass : public CatalogueRecord
{
public:
    clsClass();

    qint64 Class_Id() const { return m_Class_Id; }
    void Class_Id(qint64 value) { m_Class_Id = value; }
    qint64 Board_Id() const { return m_Board_Id; }
    void Board_Id(qint64 value) { m_Board_Id = value; }
    const QString& Class_Name() const { return m_Class_Name; }
    void Class_Name(const QString& value) { m_Class_Name = value; }
    const QString& Class_Desc() const { return m_Class_Desc; }
    void Class_Desc(const QString& value) { m_Class_Desc = value; }

    // The classes whose name holds the search text (as typed, in capitals or capitalised), of one
    // board or, with an empty board id, of every board; sorted by board name and class name.
    // The description text is not searched.
    bool RetriveGrid(FlexGrid* grid, const QString& className, const QString& boardId, const QString& description,
        qint64 p_navigate);
    bool Update(int mode);
    bool Delete(qint64 id);

    // Another class of the board (than the one left out) has the name, letter case aside.
    static bool NameTaken(const QString& name, qint64 boardId, std::optional<qint64> exceptId);

private:
    qint64 m_Class_Id = 0;
    qint64 m_Board_Id = 0;
    QString m_Class_Name;
    QString m_Class_Desc;
};
