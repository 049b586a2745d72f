/*
 * Builds the "Instructions" dialog: a caption, an HTML editor and Save and Exit buttons. The test
 * id comes from a frmPrintOptions parent when there is one; otherwise setTestID must supply it
 * before Save. Save hands the editor's text and that id to SaveTestInstructions and reports
 * success or a thrown error in a message box.
 */
#include "papers/Form1.h"

#include "core/Globals.h"
#include "papers/frmPrintOptions.h"
#include "platform/Dialogs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace papers {

Form1::Form1(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Instructions"));
    InstructionsEditorActive = false;
    // qobject_cast gives null for any other parent, so m_testId stays 0 until setTestID sets it.
    if (auto* options = qobject_cast<frmPrintOptions*>(parent))
        m_testId = options->testID();

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Write your instructions :"));
    caption->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);

    m_editor = new ctrlEditor(this);
    m_editor->setObjectName(QStringLiteral("Ctrinstructions"));
    m_editor->setMinimumSize(640, 360);
    // Stretch factor 1 gives the editor all the height the window gains when resized.
    layout->addWidget(m_editor, 1);

    auto* buttons = new QHBoxLayout;
    m_cmdSave = new QPushButton(QStringLiteral("Save"));
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdDelete = new QPushButton(QStringLiteral("Exit"));
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    buttons->addStretch();
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdDelete);
    layout->addLayout(buttons);
    connect(m_cmdSave, &QPushButton::clicked, this, &Form1::cmdSave_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &Form1::cmdDelete_Click);
    adjustSize(); // centred at the size it opens with
    ctrlEditor::CenterForm(this);
}

void Form1::cmdSave_Click()
{
    // A false return from SaveTestInstructions shows no message at all.
    try {
        // The saved text stays in the editor, so that a second Save writes it again rather than an empty editor.
        if (SaveTestInstructions(m_testId, m_editor->Text()))
            dialogs::plainMessage(
                QStringLiteral("Instructions saved successfully."), 64, modMainModule::AppTitle, this);
    } catch (const std::exception& e) {
        dialogs::plainMessage(QString::fromUtf8(e.what()), 64, modMainModule::AppTitle, this);
    }
}

void Form1::cmdDelete_Click()
{
    // Rejecting closes the window without saving, so unsaved edits are dropped.
    reject();
}

} // namespace papers
