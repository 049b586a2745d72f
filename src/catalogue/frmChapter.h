#pragma once

#include "catalogue/clsChapter.h"
#include "forms/CatalogueForm.h"

#include <memory>

class QDateEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class TwoColumnCombo;
class ctrlEditor;

// The chapter window: the chapters of CC_Chapter, each under a subject, with a number, a name, a
// description and a rich-text summary (stored scrambled). Its board, class and subject combos, above
// both faces, choose the record's subject on the entry face and filter the list on the list face.
// Every signed-in user may add; editing and deleting need the user's rights, and a normal user
// sees only the chapters of his subjects.
class frmChapter : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmChapter(QWidget* parent = nullptr);
    ~frmChapter() override;

    // Puts the next free chapter number of the subject into the number box: the largest number
    // plus 1, halves to the even whole number; 1 for a subject without chapters. The proposal stands
    // selected, so a number the user types replaces it.
    void GetChapterNo(qint64 subjectId);

    // The list with the combos' choices as filters (page selector as given).
    void FillGrid(long p_navigate);

    // --- handlers (public so that tests can drive them as the user would) -------------------------
    void cboSubject_Click();
    // Key filters: answer the key, or 0 for a key the box does not take (after telling the user).
    int txtChapterNumber_KeyPress(int keyAscii);
    int txtChapter_KeyPress(int keyAscii);
    void txtSearchText_Enter();
    void msgridChapter_DblClick();

    // --- state and controls -------------------------------------------------------------------------
    qint64 CurrentChapterId = 0;

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnCombo* cboSubmitter() const { return m_cboSubmitter; }
    QLineEdit* txtChapterNumber() const { return m_txtChapterNumber; }
    QLineEdit* txtChapter() const { return m_txtChapter; }
    QPlainTextEdit* txtChapterDescription() const { return m_txtChapterDescription; }
    QLineEdit* txtWeightage() const { return m_txtWeightage; }
    QDateEdit* dtpSubmitDate() const { return m_dtpSubmitDate; }
    ctrlEditor* ctrlSummary() const { return m_editor; }
    clsChapter& chapterRecord() { return *m_record; }

protected:
    // The summary is brought out of its source view first, and nothing runs while a list is filled.
    // Edit and delete ask for the user's rights; the other actions are the pattern's.
    int performAction(int mode, long p_navigate) override;
    CatalogueRecord& record() override { return *m_record; }
    void SetData() override;
    void AssingValue() override;
    bool Findingerror() override;
    bool checkDuplicateEntry() override;
    bool writeRecord(int mode) override { return m_record->Update(mode); }
    bool deleteRecord(qint64 id) override { return m_record->Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;

    void beforeLoadLists() override;
    void onActivate() override;
    void beforeSetFields(bool adding) override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onClear() override;
    void onSaveContinue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkDuplicateName();

    std::unique_ptr<clsChapter> m_record;
    // The number GetChapterNo proposed last; while the box holds it untouched, it is selected
    // whenever the box takes the focus.
    QString m_proposedNumber;
    bool m_submitDateKnown = true; // false: the row's stored date could not be read; a save keeps it
    // The search text of the last list; the record arrows list with it again.
    QString m_passedSearch;

    QFrame* m_frCommon = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    QLineEdit* m_txtChapterNumber = nullptr;
    QLineEdit* m_txtChapter = nullptr;
    QPlainTextEdit* m_txtChapterDescription = nullptr;
    QFrame* m_fraHTMLControl = nullptr;
    ctrlEditor* m_editor = nullptr;
    QDateEdit* m_dtpSubmitDate = nullptr;
    QLineEdit* m_txtWeightage = nullptr;
    TwoColumnCombo* m_cboSubmitter = nullptr;
};
