#pragma once

#include "catalogue/clsBoard.h"
#include "forms/CatalogueForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The board window: the boards of CC_Board, listed, searched, added, edited and deleted with
// everything under them. An administrator's window.
class frmBoard : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmBoard(QWidget* parent = nullptr);
    ~frmBoard() override;

    // The name key filter: answers the key, or 0 for a character a board name may not hold
    // (after telling the user).
    int txtBoardName_KeyPress(int keyAscii);

    QLineEdit* txtBoardName() const { return m_txtBoardName; }
    QPlainTextEdit* txtBoardDescription() const { return m_txtBoardDescription; }
    clsBoard& boardRecord() { return m_record; }

protected:
    CatalogueRecord& record() override { return m_record; }
    void SetData() override;
    void AssingValue() override;
    bool Findingerror() override;
    bool checkDuplicateEntry() override;
    bool writeRecord(int mode) override { return m_record.Update(mode); }
    bool deleteRecord(qint64 id) override { return m_record.Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    clsBoard m_record;
    QLabel* m_lblBoardName = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLineEdit* m_txtBoardName = nullptr;
    QPlainTextEdit* m_txtBoardDescription = nullptr;
};
