#pragma once

#include "catalogue/clsSubject.h"
#include "forms/CatalogueForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TwoColumnCombo;

// The subject window: the subjects of CC_Subject, each under a class of a board, with a description
// and tips and tricks. Its board and class combos, above both faces, choose the record's class on
// the entry face and filter the list on the list face. An administrator's window.
class frmSubject : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmSubject(QWidget* parent = nullptr);
    ~frmSubject() override;

    // --- handlers (public so that tests can drive them as the user would) -------------------------
    // The negative marking's key filter: answers the key, or 0 for a key that is not a digit.
    int txtNegativeMarking_KeyPress(int keyAscii);

    // --- controls -----------------------------------------------------------------------------------
    TwoColumnCombo* cboBoardName() const { return m_cboBoardName; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    QLineEdit* txtSubjectName() const { return m_txtSubjectName; }
    QPlainTextEdit* txtSubjectDescription() const { return m_txtSubjectDescription; }
    QPlainTextEdit* txtTipsTricks() const { return m_txtTipsTricks; }
    QLineEdit* txtNegativeMarking() const { return m_txtNegativeMarking; }
    QLineEdit* txtPassingScore() const { return m_txtPassingScore; }
    clsSubject& subjectRecord() { return m_record; }

protected:
    // Edit asks for a selected row before it looks at the grid; every other action is the pattern's.
    int performAction(int mode, long p_navigate) override;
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

    void onActivate() override;
    void beforeSetFields(bool adding) override;
    void onAdd(bool afterSetFields) override;
    void onSaveContinue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void negativeMarkingChanged();

    clsSubject m_record;
    QFrame* m_frCommon = nullptr;
    TwoColumnCombo* m_cboBoardName = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    QLineEdit* m_txtSubjectName = nullptr;
    QPlainTextEdit* m_txtSubjectDescription = nullptr;
    QPlainTextEdit* m_txtTipsTricks = nullptr;
    QLineEdit* m_txtNegativeMarking = nullptr;
    QLineEdit* m_txtPassingScore = nullptr;
};
