#pragma once

// The equation editor's help: the formula language's keywords and the window's commands.

#include <QDialog>

class QPlainTextEdit;

class frmQuestionEditorHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuestionEditorHelp(QWidget* parent = nullptr);

    static QString HelpText();

    bool IsDirty() const { return false; }
    void setIsDirty(bool) { }
    bool CloseForm() { return true; }
    QPlainTextEdit* Text1() const { return m_text1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_text1 = nullptr;
};
