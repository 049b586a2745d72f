#pragma once

// The passage window of a comprehension group: the passage is written in its editor and Save hands
// it to the question entry window, which stores it with the question.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class ctrlEditor;

class frmcompque : public QDialog
{
    Q_OBJECT
public:
    // passage: the entry window's passage text, replaced by Save.
    frmcompque(QString* passage, QWidget* parent);

    void lblSave_Click(int index); // 0 Save, 1 Clear, 2 Close
    ctrlEditor* ctrlCompEditor1() const { return m_editor; }
    QPushButton* lblSave(int index) const { return m_lblSave[index]; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString* m_passage;
    ctrlEditor* m_editor = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_lblSave[3] = {};
};
