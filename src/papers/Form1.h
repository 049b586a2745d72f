#pragma once

// "Instructions": the instructions printed at the top of a test's paper, written in the HTML editor
// and saved with the test. The window works on one stored test, known by its id, whatever the name
// box of the builder shows meanwhile.

#include "richcontent/ctrlEditor.h"

#include <QDialog>

class QPushButton;

namespace papers {

// The stored instructions of a test; `found` tells whether the test exists (its instructions may be empty).
QString LoadTestInstructions(qint64 customTestId, bool* found);
// Writes the instructions of a test; false when no test has the id.
bool SaveTestInstructions(qint64 customTestId, const QString& html);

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
