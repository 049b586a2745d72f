// The question window's texts and saving: the answer editor panel with its Answer, Hint and
// Explanation tabs, the checks typed rows make, the comprehension group controls and the passage
// window, the validation of a question, and the copy of the entry face into the question record.

#include "questions/Preview.h"
#include "questions/QuestionEntryParts.h"
#include "questions/frmQuestionEntry.h"
#include "questions/frmQuestionPreview.h"
#include "questions/frmcompque.h"

#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/BlankAnswers.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/Modal.h"
#include "core/QuestionImages.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "forms/CatalogueParts.h"
#include "forms/CatalogueRecord.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/LegacyFonts.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <optional>

using namespace modMainModule;
using namespace questionentry;

namespace {

// Handles the question window's answer editor, the checks on typed rows, comprehension groups,
// validation and the copy of the window into m_record. A row's Edit button, or a Hint, Explanation
// or passage tab, loads the shared answer editor and sets m_sEditorTarget. lblSave_Click and
// StoreEditorText read that target to know where the editor's text goes back: a row's hidden HTML
// box or one of the held HTML strings. ValidateQuestion shows a message and returns true when a
// check fails. AssingValue then fills the record, sending each stored text through storageForm,
// which collects pictures that cannot be kept for one message at the end.
const QString kEntryTitle = QStringLiteral("Question Entry");

QString cleaned(const QString& html)
{
    // Runs CleanHTMLBody for <BR> and then, on that result, for &nbsp;. storageForm,
    // StoreEditorText, the passage lookup and the row editor's Save all clean through here.
    return modHTML::CleanHTMLBody(modHTML::CleanHTMLBody(html, QStringLiteral("<BR>")), QStringLiteral("&nbsp;"));
}

bool descriptiveId(qint64 id)
{
    return questionkinds::isDescriptive(id);
}

// The font a row label takes for an answer written in one of the Indian-script fonts.
QString labelFontFor(const QString& html)
{
    const QString legacy = richcontent::legacyFontIn(html);
    // Without such a font the label uses Arial Unicode MS.
    return legacy.isEmpty() ? QStringLiteral("Arial Unicode MS") : legacy;
}

bool isNumeric(const QString& text)
{
    // The text is trimmed first, so ' 7 ' counts as numeric; an empty text does not.
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QString frmQuestionEntry::storageForm(const QString& html)
{
    QList<modUtility::LeftOutPicture> leftOut;
    // Copies the pictures of one HTML text and cleans the result. Each picture CopyQuestionImages
    // leaves out is added to m_leftOutPictures once per path, so a picture used in both the
    // question and a hint is named only once. m_pictureCopies is passed to every call of one save.
    const QString stored = cleaned(modUtility::CopyQuestionImages(html, &leftOut, &m_pictureCopies));
    for (const modUtility::LeftOutPicture& picture : std::as_const(leftOut))
        if (std::none_of(m_leftOutPictures.begin(), m_leftOutPictures.end(),
                [&picture](const modUtility::LeftOutPicture& p) { return p.path == picture.path; }))
            m_leftOutPictures.append(picture);
    return stored;
}

void frmQuestionEntry::tellLeftOutPictures()
{
    if (m_leftOutPictures.isEmpty())
        return;
    // The wording follows the count, singular or plural. The list is emptied before the alert, so
    // each picture is reported once.
    QString text = m_leftOutPictures.size() == 1
        ? QStringLiteral("This picture is left out of the question, as the program cannot show it:")
        : QStringLiteral("These pictures are left out of the question, as the program cannot show them:");
    for (const modUtility::LeftOutPicture& picture : std::as_const(m_leftOutPictures))
        text += QStringLiteral("\r\n") + picture.path + QStringLiteral(" (") + picture.reason + QLatin1Char(')');
    text += QStringLiteral("\r\nThe question is saved without ")
        + (m_leftOutPictures.size() == 1 ? QStringLiteral("it.") : QStringLiteral("them."));
    m_leftOutPictures.clear();
    ShowAlert(QString(), -1, text, 48, ActiveFormTitle);
}

// ---------------------------------------------------------------------------------------------------
// Building: the answer editor's Save and Cancel, and the group controls

void frmQuestionEntry::buildAnswerEditorPanel(QWidget* entry, int top)
{
    m_fraSaveCancel = new QFrame(entry);
    m_fraSaveCancel->setObjectName(QStringLiteral("fraSaveCancel"));
    // The Save and Cancel strip sits at the type picture's left edge; the window's event filter
    // watches it for pointer moves.
    m_fraSaveCancel->setGeometry(m_imgpicture->x(), top, 176, 28);
    m_fraSaveCancel->setMouseTracking(true);
    m_fraSaveCancel->installEventFilter(this);
    // The two faces a caption's picture takes: at rest, and under the pointer.
    const QSize face(82, 24);
    // m_imgOn and m_imgHover are never shown. They hold the two pixmaps that
    // fraSaveCancel_MouseMove and lblSave_MouseMove copy onto the caption pictures.
    m_imgOn = new QLabel(m_fraSaveCancel);
    m_imgOn->setObjectName(QStringLiteral("imgOn"));
    m_imgOn->setPixmap(chrome::ownButtonPicture(QString(), face, false));
    m_imgOn->hide();
    m_imgHover = new QLabel(m_fraSaveCancel);
    m_imgHover->setObjectName(QStringLiteral("imgHover_0"));
    m_imgHover->setPixmap(chrome::ownButtonPicture(QString(), face, true));
    m_imgHover->hide();
    const char* captions[2] = { "Save", "Cancel" };
    for (int i = 0; i < 2; ++i) {
        // Save sits at x 0 and Cancel at x 88, each 82 wide, with its caption label over the same
        // place.
        const QRect place(QPoint(i * 88, 2), face);
        m_imgDone[i] = new QLabel(m_fraSaveCancel);
        m_imgDone[i]->setObjectName(QStringLiteral("imgDone_%1").arg(i));
        m_imgDone[i]->setGeometry(place);
        // Captions are labels over pictures: clicking one leaves the focus in the answer editor.
        m_lblSave[i] = new platform::ClickableImage(m_fraSaveCancel);
        m_lblSave[i]->setObjectName(QStringLiteral("lblSave_%1").arg(i));
        m_lblSave[i]->setText(QLatin1String(captions[i]));
        m_lblSave[i]->setAlignment(Qt::AlignCenter);
        m_lblSave[i]->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
        m_lblSave[i]->setGeometry(place);
        m_lblSave[i]->setCursor(Qt::PointingHandCursor);
        m_lblSave[i]->setMouseTracking(true);
        m_lblSave[i]->installEventFilter(this);
        // Index 0 is Save and index 1 is Cancel in lblSave_Click.
        connect(m_lblSave[i], &platform::ClickableImage::clicked, this, [this, i] { lblSave_Click(i); });
    }
    // Both captions start in their rest look before the strip is hidden.
    fraSaveCancel_MouseMove();
    m_fraSaveCancel->hide();
    m_answerEditor->installEventFilter(this);
    // The filter covers the editor and each child it holds at this point.
    for (QWidget* child : m_answerEditor->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmQuestionEntry::buildGroupControls(QWidget* entry)
{
    m_frame5 = new QFrame(entry);
    m_frame5->setObjectName(QStringLiteral("Frame5"));
    // The group frame sits 4 below the type picture; its four controls start hidden until
    // ShowGroupControls shows them.
    m_frame5->setGeometry(m_imgpicture->x(), m_imgpicture->y() + m_imgpicture->height() + 4, 180, 52);
    m_ChkNewGp = new QCheckBox(QStringLiteral("New Group"), m_frame5);
    m_ChkNewGp->setObjectName(QStringLiteral("ChkNewGp"));
    m_ChkNewGp->setGeometry(0, 0, 88, 22);
    m_chkAddGp = new QCheckBox(QStringLiteral("Add to Group"), m_frame5);
    m_chkAddGp->setObjectName(QStringLiteral("chkAddGp"));
    m_chkAddGp->setGeometry(88, 0, 92, 22);
    m_txtgpId = new QLineEdit(m_frame5);
    m_txtgpId->setObjectName(QStringLiteral("txtgpId"));
    m_txtgpId->setGeometry(0, 26, 60, 22);
    m_lblAnswerOption1 = new QPushButton(QStringLiteral("Paragraph"), m_frame5);
    m_lblAnswerOption1->setObjectName(QStringLiteral("lblAnswerOption1"));
    m_lblAnswerOption1->setGeometry(66, 26, 90, 22);
    connect(m_ChkNewGp, &QCheckBox::toggled, this, &frmQuestionEntry::ChkNewGp_Click);
    connect(m_chkAddGp, &QCheckBox::toggled, this, &frmQuestionEntry::chkAddGp_Click);
    // Queued, so the passage window opens from the event loop after the button's click has
    // finished.
    connect(m_lblAnswerOption1, &QPushButton::clicked, this, &frmQuestionEntry::lblAnswerOption1_Click,
        Qt::QueuedConnection);
    for (QWidget* w : { static_cast<QWidget*>(m_ChkNewGp), static_cast<QWidget*>(m_chkAddGp),
             static_cast<QWidget*>(m_txtgpId), static_cast<QWidget*>(m_lblAnswerOption1) })
        w->hide();
}

void frmQuestionEntry::connectRow(int i)
{
    const AnswerRow& r = m_rows.at(i);
    // Each handler keeps the index the row had when it was connected; setRowCount only adds and
    // removes rows at the end, so that index stays correct.
    connect(r.txtAnswerText, &QLineEdit::textChanged, this, [this, i] { txtAnswerText_Change(i); });
    connect(r.optAnswerSingle, &QRadioButton::toggled, this, [this] {
        // Choosing the correct option is a change the user must not lose on closing.
        if (!quiet())
            fieldChanged();
    });
    connect(r.chkAnswerMultiple, &QCheckBox::toggled, this, [this] { fieldChanged(); });
    connect(r.txtAnswerSequence, &QLineEdit::textChanged, this, [this, i] { txtAnswerSequence_Change(i); });
    connect(r.cmdEdit, &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    r.cmdEdit->setMouseTracking(true);
    for (QWidget* w : { static_cast<QWidget*>(r.msfLblAnswerText), static_cast<QWidget*>(r.txtAnswerText),
             static_cast<QWidget*>(r.txtAnswerSequence), static_cast<QWidget*>(r.cmdEdit) }) {
        // The answerRow property tells the window's event filter which row a widget belongs to.
        w->setProperty("answerRow", i);
        w->installEventFilter(this);
    }
}

// ---------------------------------------------------------------------------------------------------
// Rows and the answer editor

void frmQuestionEntry::showRowText(const AnswerRow& r, const QString& html, const QString& typed)
{
    Quietly quiet;
    // The HTML always goes into the hidden box. An HTML document shows as a caption in its own
    // font, or as the kContainsImage marker for a picture alone. Plain text shows in the text box,
    // which takes the typed text or, failing that, the HTML box's content.
    r.txtAnswerHTML->setText(html);
    if (looksLikeHtml(html)) {
        const QString plain = modHTML::StripHTMLTags(html).trimmed();
        r.msfLblAnswerText->setText(plain.isEmpty() && modHTML::HasImage(html) ? kContainsImage : plain);
        r.msfLblAnswerText->setFont(QFont(labelFontFor(html)));
        r.msfLblAnswerText->show();
        r.txtAnswerText->hide();
    } else {
        r.txtAnswerText->setText(typed.isEmpty() ? html : typed);
        r.txtAnswerText->show();
        r.msfLblAnswerText->hide();
    }
}

void frmQuestionEntry::setTabsEnabled(bool hintAndExplanation)
{
    // Only tabs 1 and 2 change; tab 0 keeps its state.
    for (int i = 1; i < 3; ++i)
        m_tabs[i]->setEnabled(hintAndExplanation);
}

void frmQuestionEntry::showAnswerTabCurrent()
{
    showAnswerTab();
}

void frmQuestionEntry::cmdEdit_Click(int index)
{
    // An index outside the rows does nothing.
    if (index < 0 || index >= m_rows.size())
        return;
    const AnswerRow& r = m_rows.at(index);
    m_intEditRow = index;
    m_sEditorTarget = QStringLiteral("ans");
    m_answerEditor->show();
    pageBar()->hide();
    HideRecordArrows();
    setTabsEnabled(false);
    {
        Quietly quiet;
        // The editor is emptied first, then given the row's hidden HTML. When that HTML is blank,
        // it gets the typed text HTML-escaped, so characters such as < show as they were typed.
        m_answerEditor->setText(QString());
        const QString html = r.txtAnswerHTML->text();
        m_answerEditor->setText(modHTML::IsBlankText(html) ? r.txtAnswerText->text().toHtmlEscaped() : html);
    }
    m_fraSaveCancel->show();
    m_fraAnswerOption->hide();
    // m_bRowEditOpen and m_intEditRow tell lblSave_Click, StoreEditorText and optAnswerHint_Click
    // which row the editor belongs to.
    m_bRowEditOpen = true;
    m_answerEditor->SetToolTip(GetToolTipText(QStringLiteral("frmQuestions"), QStringLiteral("txtAnswers")));
    m_answerEditor->setFocus();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmQuestionEntry::lblSave_Click(int index)
{
    m_answerEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    pageBar()->show();
    if (m_intMode == action::MODE_EDIT)
        ShowRecordArrows();
    setTabsEnabled(true);

    const qint64 type = chosenTypeId(m_cboAnswerType);
    // On closing, the rows stay hidden for descriptive types, judged by the chosen id and its base
    // kind, and for a passage question with a descriptive sub-type.
    bool rowsHidden = descriptiveId(type) || descriptiveId(baseTypeOf(type));
    if (CurrentAnswerType == questionkinds::Comprehension && descriptiveId(chosenTypeId(m_cbosubqtype)))
        rowsHidden = true;

    const QString target = m_sEditorTarget.isEmpty() ? QStringLiteral("ans") : m_sEditorTarget;
    auto closeEditor = [this] {
        m_answerEditor->hide();
        m_bRowEditOpen = false;
        m_fraSaveCancel->hide();
    };
    if (target == QLatin1String("ans")) {
        // Only Save (index 0) with a row edit open writes the row; Cancel just closes. The cleaned
        // editor HTML goes into the hidden box and the row switches to its caption, even when the
        // text is plain.
        if (index == 0 && m_bRowEditOpen && m_intEditRow >= 0 && m_intEditRow < m_rows.size()) {
            const AnswerRow& r = m_rows.at(m_intEditRow);
            const QString html = cleaned(m_answerEditor->Text());
            Quietly quiet;
            r.txtAnswerHTML->setText(html);
            r.msfLblAnswerText->setFont(QFont(labelFontFor(html)));
            const QString plain = modHTML::StripHTMLTags(html).trimmed();
            r.msfLblAnswerText->setText(plain.isEmpty() && modHTML::HasImage(html) ? kContainsImage : plain);
            r.txtAnswerText->hide();
            r.msfLblAnswerText->show();
        }
        closeEditor();
        m_fraAnswerOption->show();
        return;
    }
    QString* held = target == QLatin1String("hint") ? &m_sHintHTML
        : target == QLatin1String("exp")            ? &m_sExplanationHTML
        : target == QLatin1String("comp")           ? &m_sComprehensionQue
                                                    : nullptr;
    // For the hint, explanation and passage, Save keeps the editor's text as it is (AssingValue
    // cleans it later), and Cancel puts the held text back into the editor. An unknown target
    // holds nothing and the editor just closes.
    if (held) {
        if (index == 0) {
            *held = m_answerEditor->Text();
        } else {
            Quietly quiet;
            m_answerEditor->setText(*held);
        }
    }
    m_sEditorTarget = QStringLiteral("ans");
    closeEditor();
    showAnswerTabCurrent();
    // Closing the passage editor leaves the rows' visibility as it was.
    if (target != QLatin1String("comp")) {
        m_fraAnswerOption->setVisible(!rowsHidden);
        m_label16->setVisible(!rowsHidden);
        m_label5->setVisible(!rowsHidden);
    }
}

// ---------------------------------------------------------------------------------------------------
// Hover looks

QLabel* frmQuestionEntry::lblSave(int index) const
{
    return m_lblSave[index];
}

void frmQuestionEntry::lblSave_MouseMove(int index)
{
    // Only indices 0 and 1 exist.
    if (index < 0 || index > 1)
        return;
    // The hovered caption takes the hover face and black text; moving over the strip itself puts
    // both captions back to the rest face and white text.
    m_imgDone[index]->setPixmap(m_imgHover->pixmap());
    setForeColour(m_lblSave[index], Qt::black);
}

void frmQuestionEntry::fraSaveCancel_MouseMove()
{
    for (int i = 0; i < 2; ++i) {
        m_imgDone[i]->setPixmap(m_imgOn->pixmap());
        setForeColour(m_lblSave[i], Qt::white);
    }
}

void frmQuestionEntry::cmdEdit_MouseMove(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // Only one row is highlighted at a time: a different row's caption first goes back to the rest
    // colour. m_intHoverRow is -1 when no row is lit.
    if (m_intHoverRow != index)
        restoreHoverRow();
    setLabelBack(m_rows.at(index).msfLblAnswerText, kHoverColour);
    m_intHoverRow = index;
}

void frmQuestionEntry::restoreHoverRow()
{
    if (m_intHoverRow >= 0 && m_intHoverRow < m_rows.size())
        setLabelBack(m_rows.at(m_intHoverRow).msfLblAnswerText, kRestColour);
    m_intHoverRow = -1;
}

void frmQuestionEntry::MakeRolloverEffect(const QString& name)
{
    CatalogueForm::MakeRolloverEffect(name);
    // An empty name, meaning the pointer is over no named control, also clears the lit row.
    if (name.trimmed().isEmpty())
        restoreHoverRow();
}

void frmQuestionEntry::StoreEditorText(bool commit)
{
    // With commit false, the Answer tab is chosen through lblAnswerOption_Click(0). That calls
    // back here with true, so the editor's text is stored then as well.
    if (!commit) {
        lblAnswerOption_Click(0);
        return;
    }
    try {
        // Targets are compared in upper case; the passage target is not stored here.
        const QString target = m_sEditorTarget.toUpper();
        if (target == QLatin1String("ANS") && m_bRowEditOpen && m_intEditRow >= 0 && m_intEditRow < m_rows.size()) {
            Quietly quiet;
            // A row's text goes only into its hidden HTML box; the caption is not rebuilt here.
            m_rows.at(m_intEditRow).txtAnswerHTML->setText(cleaned(m_answerEditor->Text()));
        } else if (target == QLatin1String("HINT")) {
            m_sHintHTML = cleaned(m_answerEditor->Text());
        } else if (target == QLatin1String("EXP")) {
            m_sExplanationHTML = cleaned(m_answerEditor->Text());
        }
    } catch (const std::exception&) {
        // Storing on the way out of the editor never stops the user.
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmQuestionEntry::lblAnswerOption_Click(int tab)
{
    m_answerEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    if (tab > 0) {
        pageBar()->hide();
        HideRecordArrows();
    } else {
        pageBar()->show();
        if (m_intMode == action::MODE_EDIT)
            ShowRecordArrows();
    }
    // The editor's text is stored under the old target before optAnswerHint_Click sets the new
    // one, so switching tabs keeps what was written.
    StoreEditorText(true);
    for (int j = 0; j < 3; ++j) {
        m_tabs[j]->setChecked(j == tab);
        // Choosing a Hint, Explanation or passage tab disables every other tab, the Answer tab
        // included; lblSave_Click enables tabs 1 and 2 again.
        if (tab > 0 && j != tab)
            m_tabs[j]->setEnabled(false);
    }
    optAnswerHint_Click(tab);
}

void frmQuestionEntry::optAnswerHint_Click(int tab)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (tab >= 1 && tab <= 3) {
        static const char* const targets[] = { "", "hint", "exp", "comp" };
        static const char* const tips[] = { "", "txtAnswerHint", "txtAnswerExplanation", "txtAnswerExplanation" };
        QString& held = tab == 1 ? m_sHintHTML : tab == 2 ? m_sExplanationHTML : m_sComprehensionQue;
        m_sEditorTarget = QLatin1String(targets[tab]);
        {
            Quietly quiet;
            m_answerEditor->setText(QString());
            // A blank held text is emptied in the member itself, so the editor opens empty.
            if (modHTML::IsBlankText(held))
                held.clear();
            m_answerEditor->setText(held);
        }
        m_fraSaveCancel->show();
        m_fraAnswerOption->hide();
        m_answerEditor->show();
        m_answerEditor->SetToolTip(GetToolTipText(QStringLiteral("frmQuestions"), QLatin1String(tips[tab])));
        pageBar()->hide();
        HideRecordArrows();
        m_answerEditor->setFocus();
        return;
    }
    m_sEditorTarget = QStringLiteral("ans");
    // On the Answer tab with a row edit open, that row's HTML is reopened in the editor; otherwise
    // the editor closes and the rows return.
    if (m_bRowEditOpen && m_intEditRow >= 0 && m_intEditRow < m_rows.size()) {
        {
            Quietly quiet;
            m_answerEditor->setText(m_rows.at(m_intEditRow).txtAnswerHTML->text());
        }
        m_answerEditor->setFocus();
        m_fraSaveCancel->show();
        pageBar()->hide();
        HideRecordArrows();
        return;
    }
    m_answerEditor->hide();
    m_fraSaveCancel->hide();
    pageBar()->show();
    if (m_intMode == action::MODE_EDIT)
        ShowRecordArrows();
    // The rows come back unless the question has none to show.
    const qint64 type = chosenTypeId(m_cboAnswerType);
    // Question Only ticked, a descriptive base kind or an older kind keeps the rows hidden, and so
    // does having no type chosen.
    const bool none = m_chkDemo[1]->isChecked() || descriptiveId(baseTypeOf(type)) || questionkinds::isOlderKind(type);
    m_fraAnswerOption->setVisible(!none && m_cboAnswerType->ListIndex() >= 0);
}

// ---------------------------------------------------------------------------------------------------
// What typed rows check

void frmQuestionEntry::txtAnswerText_Change(int index)
{
    if (quiet() || index >= m_rows.size())
        return;
    fieldChanged();
    QLineEdit* box = m_rows.at(index).txtAnswerText;
    // Compared against the chosen id itself. A digit answer holds one character, so typing a
    // second character clears the box.
    if (chosenTypeId(m_cboAnswerType) == questionkinds::IntegerType && box->text().size() >= 2) {
        ShowAlert(QString(), -1, QStringLiteral("Only SINGLE digit from 0 to 9 is allowed."), 0, AppTitle);
        {
            Quietly quiet;
            box->clear();
        }
        box->setFocus();
    }
}

int frmQuestionEntry::txtAnswerText_KeyPress(int index, int keyAscii)
{
    // Returns the key to accept it, or 0 to swallow it. Only the integer answer limits keys, to
    // those DigitsOnlyKey passes.
    if (chosenTypeId(m_cboAnswerType) != questionkinds::IntegerType || DigitsOnlyKey(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1, commonMessage(QStringLiteral("numeric_only")), 5, AppTitle);
    if (index < m_rows.size())
        m_rows.at(index).txtAnswerText->setFocus();
    return 0;
}

int frmQuestionEntry::txtAnswerSequence_KeyPress(int index, int keyAscii)
{
    // Digits and key 8, backspace, pass; any other key is swallowed with an alert.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8)
        return keyAscii;
    ShowAlert(QString(), -1, QStringLiteral("Please enter Valid Numeric Value."), 5, ActiveFormTitle);
    if (index < m_rows.size())
        m_rows.at(index).txtAnswerSequence->setFocus();
    return 0;
}

void frmQuestionEntry::txtAnswerSequence_Change(int index)
{
    if (SettingComboValue || index >= m_rows.size())
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QLineEdit* box = m_rows.at(index).txtAnswerSequence;
    const int rows = int(m_rows.size());
    const QString text = box->text().trimmed();
    const int v = text.toInt();
    // A step must lie between 1 and the row count. With 4 rows, '5' or '0' is refused and cleared,
    // as is any text toInt reads as 0. An empty box is allowed.
    if (text.isEmpty() || (v >= 1 && v <= rows)) {
        fieldChanged();
        return;
    }
    Quietly quiet;
    ShowAlert(QString(), -1, commonMessage(QStringLiteral("value_range")) + QStringLiteral(" ") + QString::number(rows),
        5, ActiveFormTitle);
    box->clear();
    box->setFocus();
}

void frmQuestionEntry::txtAnswerSequence_Validate(int index)
{
    if (SettingComboValue || index >= m_rows.size())
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QLineEdit* box = m_rows.at(index).txtAnswerSequence;
    const QString text = box->text().trimmed();
    // An empty box compares as 999. Other empty boxes and the box itself are skipped, and the
    // first other row with the same step clears this box.
    const int v = text.isEmpty() ? 999 : text.toInt();
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString other = m_rows.at(i).txtAnswerSequence->text().trimmed();
        if (i == index || other.isEmpty() || other.toInt() != v)
            continue;
        Quietly quiet;
        ShowAlert(QString(), -1, QStringLiteral("Sequence ") + commonMessage(QStringLiteral("duplicate_value")), 5,
            ActiveFormTitle);
        box->clear();
        box->setFocus();
        return;
    }
}

void frmQuestionEntry::chkDemoQuestion_Click(int index)
{
    // Any tick in add or edit mode marks the window dirty, unless it was set quietly.
    if ((m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT) && !quiet())
        setIsDirty(true);
    if (index != 1 || m_cboAnswerType->ListIndex() < 0 || m_forcingQuestionOnly)
        return;
    // "Question Only" follows the type: a descriptive question has no answers to give.
    m_forcingQuestionOnly = true;
    {
        Quietly quiet;
        // Question Only is set back to whether the chosen base kind is descriptive;
        // m_forcingQuestionOnly stops the toggled handler from running this again.
        m_chkDemo[1]->setChecked(descriptiveId(chosenBaseType(m_cboAnswerType)));
    }
    m_forcingQuestionOnly = false;
}

// ---------------------------------------------------------------------------------------------------
// Comprehension groups

void frmQuestionEntry::ShowGroupControls(bool show)
{
    // Showing ticks both New Group and Add to Group, whose toggled handlers fill the group id box;
    // hiding unticks both and empties the id.
    if (show) {
        m_chkAddGp->show();
        m_ChkNewGp->show();
        m_ChkNewGp->setChecked(true);
        m_chkAddGp->setChecked(true);
    } else {
        m_chkAddGp->hide();
        m_ChkNewGp->hide();
        m_ChkNewGp->setChecked(false);
        m_chkAddGp->setChecked(false);
        m_txtgpId->clear();
    }
    for (QWidget* w : { static_cast<QWidget*>(m_txtgpId), static_cast<QWidget*>(m_lblAnswerOption1),
             static_cast<QWidget*>(m_cbosubqtype), static_cast<QWidget*>(m_lblsubqtype) })
        w->setVisible(show);
}

void frmQuestionEntry::ChkNewGp_Click()
{
    if (m_ChkNewGp->isChecked()) {
        m_txtgpId->show();
        // Only a guess for the user to see: the save takes the id (another user may start a group first).
        m_txtgpId->setText(QString::number(Max_ID(QStringLiteral("GroupId"), QStringLiteral("CC_Question"))));
        m_txtgpId->setEnabled(false);
    }
    // New Group always implies Add to Group, so both end up ticked. Unticking New Group unticks
    // Add to Group too, which clears and hides the id box.
    m_chkAddGp->setChecked(true);
    if (!m_ChkNewGp->isChecked())
        m_chkAddGp->setChecked(false);
}

void frmQuestionEntry::chkAddGp_Click()
{
    if (m_chkAddGp->isChecked()) {
        m_txtgpId->show();
        // Adding to an existing group offers the id before Max_ID's result, never below 0, and
        // lets the user edit it. If Max_ID gives 8, New Group shows 8 and Add to Group shows 7.
        if (!m_ChkNewGp->isChecked()) {
            const qint64 next = Max_ID(QStringLiteral("GroupId"), QStringLiteral("CC_Question"));
            m_txtgpId->setText(QString::number(std::max<qint64>(0, next - 1)));
            m_txtgpId->setEnabled(true);
        }
    } else {
        m_txtgpId->clear();
    }
    if (!m_chkAddGp->isChecked() && !m_ChkNewGp->isChecked())
        m_txtgpId->hide();
}

qint64 frmQuestionEntry::GroupIDForSave()
{
    const int b = chosenBaseType(m_cboAnswerType);
    // Every other kind stores group 0 and hides the id box.
    if (questionkinds::isComprehension(b)) {
        m_txtgpId->show();
    } else {
        m_txtgpId->setText(QStringLiteral("0"));
        m_txtgpId->hide();
    }
    // Only Add to Group gives an id, and New Group always ticks it; a box that is not a number
    // gives 0.
    if (!m_chkAddGp->isChecked())
        return 0;
    bool ok = false;
    const qint64 id = m_txtgpId->text().trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

bool frmQuestionEntry::PassageExists()
{
    // A box that is not a number is looked up as 0.
    const qint64 id = m_txtgpId->text().trimmed().toLongLong();
    return m_record.PassageExists(id);
}

QString frmQuestionEntry::GetGroupPassage(qint64 groupId)
{
    SettingComboValue = true; // the caller lowers it
    const QVariant stored = m_record.StoredPassage(groupId);
    // A null or blank stored passage gives an empty text. Otherwise the passage is unscrambled,
    // its picture paths are rebased, and it is cleaned.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return QString();
    return cleaned(modUtility::RebaseImagePaths(DecryptText(stored.toString(), 1)));
}

void frmQuestionEntry::lblAnswerOption1_Click()
{
    try {
        // The passage window is made once and writes into m_sComprehensionQue through the pointer
        // it is given.
        if (!m_frmcompque)
            m_frmcompque = new frmcompque(&m_sComprehensionQue, this);
        m_frmcompque->ctrlCompEditor1()->loadImages();
        // Without a group id the images are loaded but the window is not opened.
        if (m_txtgpId->text().trimmed().isEmpty())
            return;
        const QString stored = GetGroupPassage(m_txtgpId->text().trimmed().toLongLong());
        // Lowers the flag GetGroupPassage raised. A passage stored for the group is shown in place
        // of the one held for this question.
        SettingComboValue = false;
        if (stored.isEmpty())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_frmcompque->ctrlCompEditor1()->setText(stored.isEmpty() ? m_sComprehensionQue : stored);
        core::runModal(*m_frmcompque);
    } catch (const std::exception& e) {
        // The flag is lowered on failure as well.
        SettingComboValue = false;
        reportError(QStringLiteral("lblAnswerOption1_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Validation

void frmQuestionEntry::standardMessage(const QString& key, QWidget* focus)
{
    ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmQuestionEntry"), key), 5, ActiveFormTitle);
    // The focus goes only to a given widget that is visible.
    if (focus && focus->isVisible())
        focus->setFocus();
}

bool frmQuestionEntry::rowFilled(int i) const
{
    const AnswerRow& r = m_rows.at(i);
    // isHidden tells whether the widget itself was hidden, whatever its frame, so this works with
    // the option frame closed. A text row needs text, and a caption row needs a caption or a
    // picture in its HTML. A row with both hidden counts as filled.
    if (!r.txtAnswerText->isHidden())
        return !r.txtAnswerText->text().isEmpty();
    if (!r.msfLblAnswerText->isHidden())
        return !r.msfLblAnswerText->text().isEmpty()
            || r.txtAnswerHTML->text().contains(QLatin1String("<img"), Qt::CaseInsensitive);
    return true;
}

bool frmQuestionEntry::singleAnswerChecks(int type, bool numerical)
{
    // Returns true after the first failed check's message. The checks run in order: a numeric
    // first row when asked, every blank filled for fill in the blanks, every row filled, then a
    // correct option for any kind except blanks and the integer answer.
    int unfilled = -1;
    for (int i = 0; i < m_rows.size() && unfilled < 0; ++i)
        if (!rowFilled(i))
            unfilled = i;
    if (numerical && !isNumeric(m_rows.first().txtAnswerText->text())) {
        dialogs::plainMessage(QStringLiteral("Please enter only numeric value"), 64, AppTitle, this);
        return true;
    }
    if (type == questionkinds::FillInTheBlanks && unfilled >= 0) {
        dialogs::plainMessage(
            QStringLiteral("Please enter the correct answer for Fill in the blank."), 64, AppTitle, this);
        return true;
    }
    m_fraAnswerOption->show();
    m_answerEditor->hide();
    if (unfilled >= 0) {
        standardMessage(QStringLiteral("blank_AnswerText"), nullptr);
        // An unfilled row after the fifth moves the scroll bar to 1500; an earlier one moves it to
        // the top.
        if (m_vscroll->maximum() > 0)
            m_vscroll->setValue(unfilled > 4 ? 1500 : 0);
        return true;
    }
    if (type != questionkinds::FillInTheBlanks && type != questionkinds::IntegerType) {
        bool chosen = false;
        for (const AnswerRow& r : m_rows)
            chosen = chosen || r.optAnswerSingle->isChecked();
        if (!chosen) {
            standardMessage(QStringLiteral("blank_CorrectAnswer"), nullptr);
            showAnswerTabCurrent();
            return true;
        }
    }
    return false;
}

// Multiple correct needs two ticks, multistep a step in every row; then every row its text.
bool frmQuestionEntry::markedRowsChecks(int type)
{
    const bool multiple = type == questionkinds::MultipleCorrect;
    int marked = 0;
    for (const AnswerRow& r : m_rows)
        marked
            += multiple ? (r.chkAnswerMultiple->isChecked() ? 1 : 0) : (r.txtAnswerSequence->text().isEmpty() ? 0 : 1);
    QWidget* first
        = multiple ? static_cast<QWidget*>(m_rows.first().chkAnswerMultiple) : m_rows.first().txtAnswerSequence;
    // Multiple correct needs at least two ticks. Multistep needs a step in every row, so with 4
    // rows, three steps fail. The first row's marking control takes the focus.
    if (multiple ? marked < 2 : marked < m_rows.size()) {
        standardMessage(multiple ? QStringLiteral("MultipleCorrectAnswers") : QStringLiteral("AnswerSequence"), first);
        return true;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        if (!rowFilled(i)) {
            standardMessage(QStringLiteral("blank_answertext"), first);
            return true;
        }
    return false;
}

bool frmQuestionEntry::ValidateQuestion()
{
    platform::WaitCursor wait;
    QString question;
    {
        Quietly quiet;
        question = m_questionEditor->Text().trimmed();
    }
    struct Required
    {
        bool missing;
        const char* key;
        QWidget* focus;
    };
    const bool admin = signedInAsAdmin();
    // Checked in this order: the first missing field shows its message, takes the focus and ends
    // validation. A board of ALL counts as not chosen.
    const Required required[] = {
        { m_cbo[0]->ListIndex() < 0 || m_cbo[0]->Text() == QLatin1String("ALL"), "blank_board", m_cbo[0] },
        { m_cbo[1]->ListIndex() < 0, "blank_class", m_cbo[1] },
        { m_cbo[2]->ListIndex() < 0, "blank_Subject", m_cbo[2] },
        { m_cbo[3]->ListIndex() < 0, "blank_chapter", m_cbo[3] },
        { m_cboQuestionLevel->ListIndex() < 0, "blank_QuestionLevel", m_cboQuestionLevel },
        { m_txtMarks->text().isEmpty(), "blank_QuestionMarks", m_txtMarks },
        { m_cboAnswerType->ListIndex() < 0, "blank_AnswerType", m_cboAnswerType },
    };
    for (const Required& r : required)
        if (r.missing) {
            standardMessage(QLatin1String(r.key), r.focus);
            return true;
        }
    // An admin must pick a user; entry 0 of the user list is not one.
    if (admin && m_cboUserNameInner->ListIndex() == 0) {
        ShowAlert(QString(), -1, QStringLiteral("Please select username."), 5, ActiveFormTitle);
        m_cboUserNameInner->setFocus();
        return true;
    }

    // The question is blank when it has no text and no picture. A question without any src=" is
    // also tested with IsBlankText on its cleaned body.
    bool blank = modHTML::StripHTMLTags(question).isEmpty() && !modHTML::HasImage(question);
    if (!blank && !question.toLower().contains(QLatin1String("src=\"")))
        blank = modHTML::IsBlankText(modUtility::GetHTMLBody(cleaned(question)));
    if (blank) {
        standardMessage(QStringLiteral("blank_QuestionText"), m_questionEditor);
        showAnswerTabCurrent();
        return true;
    }

    const qint64 typeId = chosenTypeId(m_cboAnswerType);
    // A custom id sets CurrentAnswerType to its base kind before the passage check.
    if (typeId > questionkinds::kLastBuiltInType)
        CurrentAnswerType = baseTypeOf(typeId);

    bool failed = false;
    // A missing passage opens the passage window, but validation goes on, so the answer checks
    // still run and their result is combined with failed.
    if (m_sComprehensionQue.isEmpty() && CurrentAnswerType == questionkinds::Comprehension && !PassageExists()) {
        dialogs::plainMessage(
            QStringLiteral("You have not entered the paragraph for comprehension question."), 64, kEntryTitle, this);
        failed = true;
        lblAnswerOption1_Click();
    }

    const int t = baseTypeOf(typeId);
    const int s = m_cbosubqtype->ListIndex() >= 0 ? baseTypeOf(chosenTypeId(m_cbosubqtype)) : 0;
    // Question Only skips every answer check.
    if (m_chkDemo[1]->isChecked())
        return failed;

    bool answersFailed = false;
    // A passage question is checked by its sub-type.
    const int kind = t == questionkinds::Comprehension ? s : t;
    switch (kind) {
    case questionkinds::SingleCorrect:
    case questionkinds::TrueFalse:
    case questionkinds::CompleteAnswer:
    case questionkinds::FillInTheBlanks:
        answersFailed = singleAnswerChecks(kind, false);
        break;
    case questionkinds::IntegerType:
    case questionkinds::MatchThePairs:
    case questionkinds::AssertionReason:
        // As sub-types of a passage these have no checks of their own. Assertion and reason has
        // option buttons as match the pairs has, so it needs its correct answer marked too.
        if (t != questionkinds::Comprehension)
            answersFailed = singleAnswerChecks(kind, kind == questionkinds::IntegerType);
        break;
    case questionkinds::MultipleCorrect:
    case questionkinds::Multistep:
        answersFailed = markedRowsChecks(kind);
        break;
    default:
        break;
    }
    return failed || answersFailed;
}

// ---------------------------------------------------------------------------------------------------
// Copying the entry face into the record

void frmQuestionEntry::assignAnswers(int type, const TwoColumnCombo* typeList)
{
    // The answer of a visible text box is its trimmed text, and that of a visible caption is its
    // trimmed hidden HTML; a row with both hidden has no answer.
    auto rowText = [](const AnswerRow& r) -> std::optional<QString> {
        if (!r.txtAnswerText->isHidden())
            return r.txtAnswerText->text().trimmed();
        if (!r.msfLblAnswerText->isHidden())
            return r.txtAnswerHTML->text().trimmed();
        return std::nullopt;
    };
    const bool blanks = type == questionkinds::FillInTheBlanks;
    QStringList parts;
    // At most kMaxAnswers rows are stored, each with its correct mark, step and id. Multiple
    // correct stores the ticks with step 0, multistep stores the steps with no correct mark, and
    // every other kind stores the option button.
    for (int i = 0; i < m_rows.size() && i < clsQuestionEntry::kMaxAnswers; ++i) {
        const AnswerRow& r = m_rows.at(i);
        switch (type) {
        case questionkinds::MultipleCorrect:
            m_record.IsCorrect(i, r.chkAnswerMultiple->isChecked() ? 1 : 0);
            m_record.Correct_Sequence(i, 0);
            break;
        case questionkinds::Multistep:
            m_record.Correct_Sequence(i, r.txtAnswerSequence->text().trimmed().toLongLong());
            m_record.IsCorrect(i, 0);
            break;
        default:
            m_record.IsCorrect(i, r.optAnswerSingle->isChecked() ? 1 : 0);
            m_record.Correct_Sequence(i, 0);
            break;
        }
        m_record.Answer_ID(i, r.txtAnswerID->text().trimmed().toLongLong());
        const std::optional<QString> text = rowText(r);
        // Fill in the blanks stores nothing per row: the rows' texts, hidden rows left out, are
        // joined into answer 0.
        if (blanks) {
            if (text)
                parts << storageForm(*text);
            continue;
        }
        // A hidden row stores an empty text. The integer answer, judged by the list's chosen id,
        // is stored as typed; every other text goes through storageForm.
        const QString value = text.value_or(QString());
        m_record.Answer_text(
            i, EncryptText(chosenTypeId(typeList) == questionkinds::IntegerType ? value : storageForm(value), 1));
    }
    if (blanks)
        m_record.Answer_text(0, EncryptText(modUtility::JoinBlankAnswers(parts), 1));
}

void frmQuestionEntry::AssingValue()
{
    // Runs quietly. The picture lists are emptied first, so the message at the end names only
    // pictures of this save.
    Quietly quiet;
    BlankCount = 1;
    m_leftOutPictures.clear();
    m_pictureCopies.clear();
    const QString question = storageForm(m_questionEditor->Text());
    m_record.Question_Id(idBox()->text().trimmed().toLongLong());
    m_record.Chapter_Id(chosenTypeId(m_cbo[3]));
    m_record.Topic_Id(m_cbo[4]->ListIndex() >= 0 ? chosenTypeId(m_cbo[4]) : 0);

    const bool approved = m_chkApproved->isChecked();
    // Unapproving a question used in tests asks first, unless the save follows a record move. Any
    // reply but 6 throws AlreadyReported, and nothing more is assigned.
    if (m_intMode == action::MODE_EDIT && !m_bNavigated && !approved) {
        const QStringList ids = m_record.TestsUsingQuestion(m_record.Question_Id());
        if (!ids.isEmpty()
            && dialogs::plainMessage(
                   QStringLiteral("Selected question is uesd in test(s). Are you sure you want to unapprove it? ")
                       + QStringLiteral("\r\nQue. Id. :") + ids.join(QLatin1Char(',')),
                   4, QStringLiteral("Questions Approve"), this)
                != 6)
            throw AlreadyReported();
    }
    m_record.IsApproved(approved);

    const qint64 typeId = chosenTypeId(m_cboAnswerType);
    m_record.QuestionType_Id(typeId);
    // Only a passage question has a sub-type; any other keeps none, whatever was saved before.
    m_record.SubQuestionType_Id(CurrentAnswerType == questionkinds::Comprehension ? chosenTypeId(m_cbosubqtype) : 0);
    // Group 0 means no group; NewGroup needs both a group and New Group ticked.
    const qint64 group = GroupIDForSave();
    m_record.QuestionGroup_ID(group);
    m_record.NewGroup(group != 0 && m_ChkNewGp->isChecked());
    m_record.QuestionLevel_Id(chosenTypeId(m_cboQuestionLevel));
    // Stored whole: the scrambled text must unscramble to what was written.
    m_record.Question_Text(EncryptText(question, 1));

    // A non-admin is stored as the current user. An admin stores column 1 of the chosen user, or
    // admin when entry 0 is chosen.
    if (!signedInAsAdmin())
        m_record.CurruntUser(CurrentUserId);
    else if (m_cboUserNameInner->ListIndex() > 0)
        m_record.CurruntUser(m_cboUserNameInner->List(m_cboUserNameInner->ListIndex(), 1));
    else
        m_record.CurruntUser(QStringLiteral("admin"));

    // Writes back into the held member: a blank text becomes empty, and any other text becomes its
    // storage form, which is emptied again if it is blank. The result is then scrambled.
    auto stored = [this](QString& held) {
        held = modHTML::IsBlankText(held) ? QString() : storageForm(held);
        if (modHTML::IsBlankText(held))
            held.clear();
        return EncryptText(held, 1);
    };
    m_record.Question_Hint(stored(m_sHintHTML));
    m_record.Marks(m_txtMarks->text().trimmed().toDouble());
    m_record.duration(m_txtDuration->text().trimmed().isEmpty() ? 0 : m_txtDuration->text().trimmed().toDouble());
    m_record.Explanation(stored(m_sExplanationHTML));
    m_record.ComprehensionQue(stored(m_sComprehensionQue));

    m_record.Demo_Question(m_chkDemo[0]->isChecked() ? 1 : 0);
    // Older kinds are always stored as Question Only.
    m_record.Question_Only(m_chkDemo[1]->isChecked() || questionkinds::isOlderKind(typeId) ? 1 : 0);
    m_record.Probable_Question(m_chkDemo[2]->isChecked() ? 1 : 0);
    m_record.Question_Year(m_txtQuestionYear->text().trimmed());

    const int t = baseTypeOf(typeId);
    const int s = m_cbosubqtype->ListIndex() >= 0 ? baseTypeOf(chosenTypeId(m_cbosubqtype)) : 0;
    // The kinds with answer rows: the options and blanks, the integer answer, the pairs, assertion and reason.
    auto answered = [](int b) {
        // Relies on the kinds' numeric order: every kind from SingleCorrect to FillInTheBlanks,
        // and from IntegerType to AssertionReason, has answer rows.
        return (b >= questionkinds::SingleCorrect && b <= questionkinds::FillInTheBlanks)
            || (b >= questionkinds::IntegerType && b <= questionkinds::AssertionReason);
    };
    // A passage question's rows are stored under its sub-type, and the sub list decides the
    // integer case.
    if (answered(t))
        assignAnswers(t, m_cboAnswerType);
    else if (CurrentAnswerType == questionkinds::Comprehension && answered(s))
        assignAnswers(s, m_cbosubqtype);
    // Told before anything is written.
    tellLeftOutPictures();
}

// ---------------------------------------------------------------------------------------------------
// Preview

void frmQuestionEntry::PreviewQuestion(const QString& what)
{
    try {
        platform::WaitCursor wait;
        const bool blanks = CurrentAnswerType == questionkinds::FillInTheBlanks
            || (CurrentAnswerType == questionkinds::Comprehension
                && CurrentSubQuestionType == questionkinds::FillInTheBlanks);
        // Fill in the blanks previews one answer per blank, at least one; other kinds take the
        // options count, rounded half to even. Either count is cut to the rows there are, so 3
        // blanks with 2 rows preview 2.
        int answers = 0;
        if (blanks)
            answers = std::max(1, int(catalogue::roundHalfEven(m_txtmtp->text().trimmed().toDouble())));
        else
            answers = std::max(0, int(catalogue::roundHalfEven(m_txtAnswerOptions->text().trimmed().toDouble())));
        answers = std::min(answers, int(m_rows.size()));
        m_sHintHTML.remove(QChar(26));
        m_sExplanationHTML.remove(QChar(26));
        QString question = m_questionEditor->Text();
        // The passage shown is the one of this question, handed over in front of its text.
        if (CurrentAnswerType == questionkinds::Comprehension && !modHTML::IsBlankText(m_sComprehensionQue))
            question = QStringLiteral("<B>Paragraph :</B><BR>") + modUtility::GetHTMLBody(m_sComprehensionQue)
                + QStringLiteral("<BR>") + modUtility::GetHTMLBody(question);
        QStringList texts;
        for (int i = 0; i < answers; ++i) {
            const AnswerRow& r = m_rows.at(i);
            const QString html = r.txtAnswerHTML->text();
            // Each answer is its hidden HTML, or its typed text HTML-escaped when the HTML box is
            // empty.
            texts << (html.isEmpty() ? r.txtAnswerText->text().toHtmlEscaped() : html);
        }
        frmQuestionPreview::ShowQuestion(question, m_sHintHTML, m_sExplanationHTML, texts);
    } catch (const std::exception& e) {
        // A failure shows its error number and message in place of the preview.
        ShowAlert(QString(), -1,
            QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(QString::fromUtf8(e.what())), 64,
            windowTitle());
    }
    (what == QLatin1String("Answer") ? m_questionEditor : m_answerEditor)
        ->imgActionOver_Click(ctrlEditor::BtnDesignView);
}

// ---------------------------------------------------------------------------------------------------
// The record arrows and the entry face's fields

void frmQuestionEntry::beforeRecordArrows()
{
    // A save asked for before the move is an ordinary save: it asks before unapproving.
    m_bNavigated = false;
    BlankCount = 1;
    m_questionEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    // The question of the neighbouring row is loaded, not the one whose number was typed.
    if (QuestionEditedFlag != 1) {
        Quietly quiet;
        m_txtQueID->clear();
    }
}

bool frmQuestionEntry::recordArrowsIgnored() const
{
    if (QuestionEditedFlag == 1)
        return true; // a question handed over by the picker goes back to the picker
    // The arrows move from one stored question of the list to the next: never while a new question
    // is written, and never onto a list that holds no question.
    if (m_intMode != action::MODE_EDIT)
        return true;
    // Row 0 of the grid is skipped; any later row with a positive id in column 1 allows the move.
    for (int r = 1; r < grid()->Rows(); ++r)
        if (grid()->TextMatrix(r, 1).trimmed().toLongLong() > 0)
            return false;
    return true;
}

int frmQuestionEntry::cboQuestionMarks_KeyPress(int keyAscii)
{
    auto refuse = [this](const QString& text) {
        ShowAlert(QString(), -1, text, 64, ActiveFormTitle);
        {
            Quietly quiet;
            m_txtMarks->clear();
        }
        m_txtMarks->setFocus();
        return 0;
    };
    // A key DecimalOnlyKey1 refuses empties the box. Control keys pass next. Then the length is
    // checked: without a point the fourth character is refused, and with one the sixth. So '12'
    // takes '3', '123' refuses '4', and '12.5' takes '0'.
    if (DecimalOnlyKey1(keyAscii) == 0)
        return refuse(commonMessage(QStringLiteral("numeric_only")));
    if (keyAscii < 32)
        return keyAscii;
    const QString text = m_txtMarks->text();
    const bool point = text.contains(QLatin1Char('.')) || keyAscii == '.';
    if (text.size() >= (point ? 5 : 3))
        return refuse(QStringLiteral("Enter two digit marks Only"));
    return keyAscii;
}

void frmQuestionEntry::cboQuestionMarks_LostFocus()
{
    const QString text = m_txtMarks->text().trimmed();
    // An empty box passes; marks above 20 are cleared and the box takes the focus again.
    if (text.isEmpty() || text.toDouble() <= 20)
        return;
    ShowAlert(QString(), -1, QStringLiteral("Please Enter Marks upto 20."), 64, QStringLiteral("Quizloom"));
    {
        Quietly quiet;
        m_txtMarks->clear();
    }
    m_txtMarks->setFocus();
}

int frmQuestionEntry::txtDuration_KeyPress(int keyAscii)
{
    if (DecimalOnlyKey1(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1, commonMessage(QStringLiteral("numeric_only")), 64, AppTitle);
    {
        Quietly quiet;
        m_txtDuration->clear();
    }
    m_txtDuration->setFocus();
    return 0;
}

void frmQuestionEntry::txtDuration_Change()
{
    // The duration is rounded half to even before the test: 60.5 passes as 60, while 60.6 becomes
    // 61 and is cleared.
    if (quiet() || catalogue::roundHalfEven(m_txtDuration->text().trimmed().toDouble()) <= 60)
        return;
    ShowAlert(QString(), -1, message(QStringLiteral("max_duration")), 64, ActiveFormTitle);
    {
        Quietly quiet;
        m_txtDuration->clear();
    }
    m_txtDuration->setFocus();
}

int frmQuestionEntry::txtQuestion_Year_KeyPress(int keyAscii)
{
    // A refused key is swallowed and the year typed so far stays.
    if (AlphaNumericKey(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1,
        QStringLiteral(
            "Question year can contain Numeric (0 - 9), Alphabetic (Aa - Zz) and Comma (,) characters only."),
        64, ActiveFormTitle);
    m_txtQuestionYear->setFocus();
    return 0;
}
