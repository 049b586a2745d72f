/*
 * A find dialog for a QTextEdit. It searches the edited document for the typed text, starting at
 * the caret and wrapping to the start once, then selects the match in the editor. The Find Next
 * button is the default button and calls FindNext. Cancel rejects the dialog.
 */
#include "richcontent/frmFind.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

using platform::twRect;

// The dialog keeps the editor pointer without owning it. FindNext checks it for null on every
// call, so a dialog built with no target does nothing.
frmFind::frmFind(QTextEdit* target, QWidget* parent)
    : QDialog(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog has a fixed size in twips. Every child below is placed with twRect in the same
    // twip grid, so the layout only holds together at this size.
    setFixedSize(platform::tw(6000), platform::tw(1800));

    auto* label = new QLabel(QStringLiteral("Find what:"), this);
    label->setGeometry(twRect(120, 180, 1000, 285));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setGeometry(twRect(1140, 150, 3240, 315));
    chkMatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setGeometry(twRect(120, 660, 2000, 285));
    chkWholeWord = new QCheckBox(QStringLiteral("Whole words only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkWholeWord->setGeometry(twRect(120, 1020, 2400, 285));
    cmdFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setGeometry(twRect(4560, 150, 1320, 375));
    // As the default button, Find Next is clicked when Enter is pressed in the text box, so the
    // search repeats without using the mouse.
    cmdFindNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twRect(4560, 630, 1320, 375));
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFind::FindNext);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmFind::FindNext()
{
    const QString text = txtFind->text();
    // An empty search text, or a missing editor, returns false at once and shows no message.
    if (text.isEmpty() || !m_target)
        return false;
    QTextDocument::FindFlags flags;
    if (chkMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (chkWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    QTextDocument* document = m_target->document();
    // The search starts from the editor's own cursor. Once a match has been selected, the next
    // call therefore moves on past it and does not find it again.
    QTextCursor found = document->find(text, m_target->textCursor(), flags);
    // When nothing is found from the caret to the end, the search runs once more from position 0.
    // A text that occurs only before the caret is still found. A single occurrence is found again
    // and reselected.
    if (found.isNull())
        found = document->find(text, 0, flags);
    if (found.isNull()) {
        // The message appears only when both passes fail. The caller then gets false.
        dialogs::plainMessage(QStringLiteral("The text was not found."), 64, modMainModule::AppTitle, this);
        return false;
    }
    m_target->setTextCursor(found);
    return true;
}
