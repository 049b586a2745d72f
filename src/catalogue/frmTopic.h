#pragma once

#include "catalogue/clsTopic.h"
#include "forms/CatalogueForm.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class TwoColumnCombo;

// The topic window: the topics of CC_Topic, each under a chapter, with a whole number, a name and a
// description. Its board, class, subject and chapter combos, above both faces, choose the record's
// chapter on the entry face and filter the list on the list face. Every signed-in user may add;
// editing and deleting need the user's rights, and a normal user sees only his subjects' topics.
class frmTopic : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmTopic(QWidget* parent = nullptr);
    ~frmTopic() override;

    QString MenuName() const override { return QStringLiteral("Sub Topics"); }

    // Puts the next free topic number of the chapter into the number box: the largest number plus 1
    // (halves to the even number); 1 for a chapter without topics.
    void GetTopicNo(qint64 chapterId);

    // The list with the combos' choices as filters (page selector as given).
    void FillGrid(long p_navigate);

    // --- handlers (public so that tests can drive them as the user would) -------------------------
    void cboChapter1_Click();
    // Key filters: answer the key, or 0 for a key the box does not take (after telling the user).
    int txtTopicNo_KeyPress(int keyAscii);
    int txtTopicName_KeyPress(int keyAscii);

    // --- state and controls -------------------------------------------------------------------------
    qint64 CurrentTopicId = 0;

    TwoColumnCombo* CboBoard1() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnCombo* cboChapter1() const { return m_cboChapter; }
    QLineEdit* txtTopicNo() const { return m_txtTopicNo; }
    QLineEdit* txtTopicName() const { return m_txtTopicName; }
    QPlainTextEdit* txtTopicDescription() const { return m_txtTopicDescription; }
    clsTopic& topicRecord() { return m_record; }

protected:
    // Nothing runs while a list is filled. Edit and delete ask for the user's rights; the other
    // actions are the pattern's.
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

    void beforeLoadLists() override;
    void onActivate() override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onClear() override;
    void onSaveContinue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkDuplicateName();

    clsTopic m_record;
    // The search text of the last list; the record arrows list with it again.
    QString m_passedSearch;

    QFrame* m_frCommon = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnCombo* m_cboChapter = nullptr;
    QLineEdit* m_txtTopicNo = nullptr;
    QLineEdit* m_txtTopicName = nullptr;
    QPlainTextEdit* m_txtTopicDescription = nullptr;
};
