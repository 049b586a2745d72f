#pragma once

#include "catalogue/clsClass.h"
#include "forms/CatalogueForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TwoColumnCombo;

// The class window: the classes of CC_Class, each under a board. Its board combo chooses the
// record's board on the entry face and filters the list on the list face.
class frmClass : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmClass(QWidget* parent = nullptr);
    ~frmClass() override;

    void cboBoard_Click();

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    QLineEdit* txtClass() const { return m_txtClass; }
    QPlainTextEdit* txtClassDescription() const { return m_txtClassDescription; }
    clsClass& classRecord() { return m_record; }
    int LastBoardIndex = -1;
    QString BoardIdFilter;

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

    void beforeLoadLists() override;
    void onActivate() override;
    void beforeSetFields(bool adding) override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onSaveContinue() override;
    void onWriteFailed() override;
    void beforeRecordArrows() override;
    QWidget* focusAfterSetFields() const override;

private:
    // Refills the board combo ("ALL" first), nothing chosen; then chooses `index` under FillingControls.
    void refillBoards(int index);
    void comboToListPlace();
    void comboToEntryPlace();
    qint64 chosenBoardId() const;

    clsClass m_record;
    QLabel* m_Label1 = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    QLabel* m_lblClass = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLineEdit* m_txtClass = nullptr;
    QPlainTextEdit* m_txtClassDescription = nullptr;
};
