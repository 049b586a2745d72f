#pragma once

#include "catalogue/clsFlashCard.h"
#include "forms/CatalogueForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class ctrlEditor;

namespace platform {
class ClickableImage;
}

// The flash-card window: short rich-text cards under a chapter (and optionally one of its topics),
// each with an optional media file and a sequence number, listed by the five parent lists and a
// search of the card text, added, edited, previewed and deleted.
class frmFlashCard : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmFlashCard(QWidget* parent = nullptr);
    ~frmFlashCard() override;

    QString MenuItemName() const override { return QStringLiteral("FlashCards"); }

    // The list with the parent lists' choices as filters; a non-zero flag runs the query again.
    void ShowList_Click(int flag);
    // Chooses the five parent lists from grid row Row.
    void SETCombos();
    // Shows the editor's card in the preview window.
    void FlashCardPreview();

    // --- handlers (public so that tests can drive them as the user would) -------------------------
    void cboBoard_Click();
    void cboClass_Click();
    void cboSubject_Click();
    void cboChapter_Click();
    void cboTopic_Click();
    void lblBrowseMMResources_Click();
    void lblCleartMMResoure_Click();
    void msgridFlashCard_DblClick();

    // --- state and controls -------------------------------------------------------------------------
    bool MediaFileChanged = false;
    int LastBoardIndex = -1;
    int LastClassIndex = -1;
    int LastSubjectIndex = -1;
    int LastChapterIndex = -1;
    int LastTopicIndex = -1;

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnCombo* cboChapter() const { return m_cboChapter; }
    TwoColumnCombo* cboTopic() const { return m_cboTopic; }
    QLineEdit* txtMMResources() const { return m_txtMMResources; }
    QLineEdit* txtSequence() const { return m_txtSequence; }
    ctrlEditor* ctrlFlashCard() const { return m_editor; }
    clsFlashCard& flashCardRecord() { return m_record; }

protected:
    CatalogueRecord& record() override { return m_record; }
    void SetData() override;
    void AssingValue() override;
    bool Findingerror() override;
    bool checkDuplicateEntry() override { return false; }
    bool writeRecord(int mode) override { return m_record.Update(mode); }
    bool deleteRecord(qint64 id) override { return m_record.Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;

    void beforeLoadLists() override;
    void onActivate() override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onWriteFailed() override;
    void onSaveContinue() override;
    void onClear() override;
    void onPreview() override;

private:
    void storePositions(bool withTopic);
    void choosePositions();
    static bool chosen(const TwoColumnCombo* list);
    bool boardChosen() const;
    void emptyEditor();
    // The name a media file of that name would be stored under in the media folder.
    QString storedMediaName(const QString& folder, const QString& name) const;
    void mediaBoxChanged();

    clsFlashCard m_record;
    QFrame* m_frCommon = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnCombo* m_cboChapter = nullptr;
    TwoColumnCombo* m_cboTopic = nullptr;
    QLineEdit* m_txtMMResources = nullptr;
    platform::ClickableImage* m_lblBrowse = nullptr;
    platform::ClickableImage* m_lblClearMedia = nullptr;
    QLineEdit* m_txtSequence = nullptr;
    ctrlEditor* m_editor = nullptr;
};
