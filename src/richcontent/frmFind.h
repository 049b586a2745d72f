#pragma once

// The editor's find dialog: finds a text in the document from the caret on, going round to the
// start once, and selects it.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class frmFind : public QDialog
{
    Q_OBJECT
public:
    explicit frmFind(QTextEdit* target, QWidget* parent = nullptr);

    // Selects the next occurrence; false (after a message) when there is none.
    bool FindNext();

private:
    QTextEdit* m_target;
    QLineEdit* txtFind = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;
};
