/*
 * Builds a dialog with an editor for a comprehension passage and three buttons beneath it, each
 * routed through lblSave_Click by its index. Save accepts only when the editor holds readable text
 * or a picture, then writes it through the passage pointer and closes. Clear empties the editor
 * and keeps the dialog open. Close accepts without touching the passage. Each of these three paths
 * resets SettingComboValue.
 */
#include "questions/frmcompque.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitle = QStringLiteral("Question Entry");
}

frmcompque::frmcompque(QString* passage, QWidget* parent)
    : QDialog(parent)
    , m_passage(passage)
{
    setObjectName(QStringLiteral("frmcompque"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    m_editor = new ctrlEditor(this);
    m_editor->setObjectName(QStringLiteral("ctrlCompEditor1"));
    m_editor->setProperty("Tag", QStringLiteral("Questions"));
    m_editor->move(platform::tw(240), platform::TitleBand::kHeight + platform::tw(120));
    m_editor->setControlHeight(2925);
    m_editor->loadImages();
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->hide();
    const char* captions[3] = { "Save", "Clear", "Close" };
    // The buttons sit 8 pixels below the editor, so the editor's height must be set before this
    // reads it.
    const int top = m_editor->y() + m_editor->height() + 8;
    for (int i = 0; i < 3; ++i) {
        m_lblSave[i] = new QPushButton(QLatin1String(captions[i]), this);
        m_lblSave[i]->setObjectName(QStringLiteral("lblSave_%1").arg(i));
        // Each button is 80 pixels wide at a 90-pixel pitch, starting at the editor's left edge.
        m_lblSave[i]->setGeometry(m_editor->x() + i * 90, top, 80, 24);
        connect(m_lblSave[i], &QPushButton::clicked, this, [this, i] { lblSave_Click(i); });
    }
    // The window is at least 9990 twips wide, or wider when the editor plus an equal margin on
    // each side needs more. The height leaves 36 pixels for the 24-pixel button row.
    resize(std::max(platform::tw(9990), m_editor->x() * 2 + m_editor->width()), top + 36);
    platform::TitleBand::attach(this);
}

void frmcompque::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Every resize puts the window back at the fixed spot of 2000 by 2500 twips.
    move(platform::tw(2000), platform::tw(2500));
}

void frmcompque::lblSave_Click(int index)
{
    const QString text = m_editor->Text();
    // The hidden line edit receives the editor's text on every button, Clear and Close included.
    m_text1->setText(text);
    switch (index) {
    case 1:
        m_editor->setText(QString());
        modMainModule::SettingComboValue = false;
        return;
    case 2:
        modMainModule::SettingComboValue = false;
        accept();
        return;
    default:
        break;
    }
    // Text made only of tags and spaces counts as empty unless it holds a picture. The message
    // then keeps the dialog open with its text.
    if (modHTML::StripHTMLTags(text).trimmed().isEmpty() && !modHTML::HasImage(text)) {
        dialogs::plainMessage(QStringLiteral("Please enter comprehension paragraph text."), 64, kTitle, this);
        return;
    }
    // With a null passage pointer, Save still closes the dialog but stores nothing.
    if (m_passage)
        *m_passage = text;
    modMainModule::SettingComboValue = false;
    accept();
}
