#pragma once

// "Instructions": the instructions printed at the top of a test's paper, written in the HTML editor
// and saved with the test. The window works on one stored test, known by its id, whatever the name
// box of the builder shows meanwhile.

#include "papers/TestInstructions.h"
#include "richcontent/ctrlEditor.h"

#include <QDialog>

class QPushButton;

namespace papers {

class Form1 : public QDialog
{
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    void setTestID(qint64 id) { m_testId = id; }
    ctrlEditor* Ctrinstructions() const { return m_editor; }

    void cmdSave_Click();
    void cmdDelete_Click(); // "Exit"

private:
    qint64 m_testId = 0;
    ctrlEditor* m_editor = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdDelete = nullptr;
};

} // namespace papers
