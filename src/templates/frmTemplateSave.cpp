// The template window's checks, the selection dialogs of the chapter-, topic- and subject-wise types,
// and the save.

#include "templates/frmTemplate.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Processing.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "selection/SelectionDialog.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"
#include "testbuilder/clsQuizloom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;
using modUtility::GetSelectedListIDs;
using selection::leadingNumber;

namespace {

// Shown by lblSave_Click, and only there, when UserRights::canEdit refuses; the wording is kept as
// it stands.
const QString kEditRefused
    = QStringLiteral("Quizloom will not allow to edit template.Please contact to administrator.");

// Drops at most one trailing comma, so "3,5," becomes "3,5" and "3,5,," becomes "3,5,".
// SaveTemplate uses it on the dialog's question-type selection before storing it.
QString withoutFinalComma(QString s)
{
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// Turns a test-type combo position into a dialog kind: 5 gives topic-wise, 6 gives subject-wise,
// and every other value gives chapter-wise. OpenSelectionForm only calls it for positions 4 to 6.
SelectionKind kindOf(int position)
{
    return position == 5 ? SelectionKind::TopicWise
        : position == 6  ? SelectionKind::SubjectWise
                         : SelectionKind::ChapterWise;
}

} // namespace

// Maps the combo's current position to the group number that SaveTemplate passes to
// GenerateCustomTestTemplate for a new template. Positions 0, 1 and 2 give 2, 3 and 4; positions 3
// to 6 share 6; no selection (-1) or any other position gives 0.
int frmTemplate::GetTestTypeGroup() const
{
    switch (m_cboTesttypes->ListIndex()) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
    case 4:
    case 5:
    case 6:
        return 6;
    default:
        return 0;
    }
}

// Returns true when the form must not be saved, after an alert and, for most checks, a focus move;
// false means every check passed. The checks run in a fixed order: board, class, current subject
// row, name, type, then the checks of the chosen position, and the first failure stops the rest.
bool frmTemplate::ValidateTemplate()
{
    try {
        m_intMode = action::MODE_ADD;
        // Each refusal shows the text stored under the key in the "frmQuizloom" message table and
        // focuses the given widget if one is given. It returns true so a check can end with
        // `return refuse(...)`.
        const auto refuse = [](const char* key, QWidget* focus) {
            ShowAlert(
                QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QLatin1String(key)), 5, ActiveFormTitle);
            if (focus)
                focus->setFocus();
            return true;
        };
        if (m_cboBoard->ListIndex() < 0)
            return refuse("blank_board", m_cboBoard);
        if (m_cboClass->ListIndex() < 0)
            return refuse("blank_class", m_cboClass);
        // This tests the list's current row, not whether any subject is selected.
        if (m_lstSubject->ListIndex() < 0)
            return refuse("blank_subject", m_lstSubject);
        // The name is trimmed, so a name of spaces only is refused too; this message is a literal
        // and not one from the message table.
        if (m_txtTemplateName->text().trimmed().isEmpty()) {
            ShowAlert(QString(), -1, QStringLiteral("Please enter Template Name"), 0, QString());
            m_txtTemplateName->setFocus();
            return true;
        }
        const int position = typePosition();
        // With no type chosen, the alert runs first and the combo is then put back on position 0.
        if (position < 0) {
            refuse("select_testtype", m_cboTesttypes);
            m_cboTesttypes->setListIndex(0);
            return true;
        }
        const double hours = leadingNumber(m_txtDuration[0]->text());
        const double minutes = leadingNumber(m_txtDuration[1]->text());
        // Count types (positions 0 to 2): the ticked option's own total must be above 0. If
        // neither option is ticked, either total being above 0 is enough. A duration is enough
        // when either part is positive, so 0 hours and 30 minutes passes.
        if (position <= 2) {
            const double marks = leadingNumber(m_txtTotalMarks->text());
            const double questions = leadingNumber(m_txtTotalQuestions->text());
            if (m_optQMD[0]->isChecked() && marks <= 0)
                return refuse("select_marks", m_txtTotalMarks);
            if (m_optQMD[1]->isChecked() && questions <= 0)
                return refuse("select_questions", m_txtTotalQuestions);
            if (marks <= 0 && questions <= 0)
                return refuse("select_questionsormarks", nullptr);
            if (hours <= 0 && minutes <= 0)
                return refuse("set_duration", m_txtDuration[0]);
        }
        if (position == 3) {
            // The mark-wise total of questions is read from the label's "tag" property, the number
            // the panel keeps behind the displayed "Questions: n" text.
            if (m_lblTotal[2]->property("tag").toDouble() <= 0)
                return refuse("select_manual_questions", nullptr);
            // A count above its row's available number would be stored though the totals leave it out.
            for (int i = 0; i < kRows; ++i) {
                if (leadingNumber(m_txtSelected[i]->text()) > leadingNumber(m_lblItemsInRange[i]->text())) {
                    ShowAlert(QString(), -1,
                        QStringLiteral(
                            "Selected number of questions should not be greater than available number of questions."),
                        16, ActiveFormTitle);
                    m_txtSelected[i]->setFocus();
                    return true;
                }
            }
            // For mark-wise the focus goes to the minutes box, not the hours box as for the count
            // types.
            if (hours <= 0 && minutes <= 0)
                return refuse("set_duration", m_txtDuration[1]);
        }
        // An empty chapter selection also sets the type back to position -1 before the focus moves
        // to the list; the topic-wise check below does the same.
        if (position == 4 && GetSelectedListIDs(m_lstChapters, false).isEmpty()) {
            refuse("empty_chapter_list", nullptr);
            setTypePosition(-1);
            m_lstChapters->setFocus();
            return true;
        }
        if (position == 5 && GetSelectedListIDs(m_lstTopics, false).isEmpty()) {
            refuse("empty_topic_list", nullptr);
            setTypePosition(-1);
            m_lstTopics->setFocus();
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ValidateTemplate"), e);
        return true;
    }
}

// Fills the dialog's hours and minutes boxes from the duration text that SaveTemplate remembers.
// Splitting "1 Hr. 30 Min." on '.' gives "1 Hr", " 30 Min" and "". Trimmed and cut, these give "1"
// and "30". "45 Min." gives only "45" for the minutes. With nothing remembered, the boxes are left
// as they are.
void frmTemplate::presetDialogDuration(SelectionDialog* dialog) const
{
    if (m_rememberedDuration.isEmpty())
        return;
    // The remembered text reads "1 Hr. 30 Min." or "45 Min.".
    const QStringList parts = m_rememberedDuration.split(QLatin1Char('.'));
    QString hours, minutes;
    if (m_rememberedDuration.contains(QStringLiteral("Hr"))) {
        hours = parts.value(0).trimmed();
        minutes = parts.value(1).trimmed();
    } else if (m_rememberedDuration.contains(QStringLiteral("Min"))) {
        minutes = parts.value(0).trimmed();
    }
    // Cutting the last two characters removes "Hr"; the minutes below lose their three characters
    // of "Min".
    if (!hours.isEmpty())
        hours = hours.left(hours.size() - 2).trimmed();
    if (!minutes.isEmpty())
        minutes = minutes.left(minutes.size() - 3).trimmed();
    dialog->txtDuration(0)->setText(hours);
    dialog->txtDuration(1)->setText(minutes);
}

// Position 3 only shows the mark-wise panel. Positions 4 to 6 validate the form, load and fill the
// selection dialog, and run it modally. If the dialog is confirmed, lblSave_Click saves with the
// dialog's totals. Every path that does not return early ends by zeroing the totals and emptying
// the panel rows.
void frmTemplate::OpenSelectionForm(int position)
{
    if (position == 3) {
        // The mark-wise panel.
        setDurationControlsVisible(true);
        m_fraLevelOrMarks->show();
    } else if (position >= 4 && position <= 6) {
        const SelectionKind kind = kindOf(position);
        SelectionDialog* dialog = nullptr;
        bool shown = false;
        try {
            // The dialog is loaded here to hide its duration tick box and clear its duration boxes
            // before validation. Topic-wise skips this while the update box is ticked.
            if (position != 5 || !m_chkUpdate->isChecked()) {
                dialog = SelectionDialog::load(kind);
                dialog->ChkSetTimeDuration()->hide();
                dialog->txtDuration(0)->clear();
                dialog->txtDuration(1)->clear();
            }
            m_fraLevelOrMarks->hide();
            // A failed validation returns at once, so the reset of totals and rows at the end is
            // skipped. For subject-wise the type is first set back to 6.
            if (ValidateTemplate()) {
                if (position == 6)
                    setTypePosition(6);
                return;
            }
            // The template window is hidden behind chapter- and topic-wise dialogs. Subject-wise
            // leaves it visible and raises it again after the dialog closes.
            if (position != 6)
                hide();
            modUtility::ShowProcessingWindow(position == 4
                    ? QStringLiteral("Loading chapter-wise details, please wait ...")
                    : position == 5 ? QStringLiteral("Loading Topic-wise details, please wait ...")
                                    : QStringLiteral("Loading Subject-wise details, pl. wait ..."));
            dialog = SelectionDialog::load(kind);
            const QString name = m_txtTemplateName->text().trimmed();
            // Chapter- and topic-wise dialogs get the window's subject ids. Chapter-wise also gets
            // the selected chapters. Topic-wise gets the current chapter row's id and the selected
            // topics.
            if (position == 4) {
                dialog->setFormName(QStringLiteral("Test: ") + name);
                dialog->subjectID = m_subjectIds;
                dialog->setChapterIDList(GetSelectedListIDs(m_lstChapters, false));
            } else if (position == 5) {
                dialog->setFormName(QStringLiteral("Test: ") + name);
                dialog->subjectID = m_subjectIds;
                if (m_lstChapters->ListIndex() >= 0)
                    dialog->ChapterID = QString::number(m_lstChapters->ItemData(m_lstChapters->ListIndex()));
                dialog->setTopicIDList(GetSelectedListIDs(m_lstTopics, false));
            } else {
                // Subject-wise first resets the dialog's levels, exclusions, subject id and
                // subject list. It then sets the current subject row's id and the selected
                // subjects, and builds its grid last.
                dialog->ResetLevelAndExcludeQuestion();
                dialog->subjectID = QStringLiteral("0");
                dialog->setSubjectIDList(QString());
                dialog->setFormName(QStringLiteral("Template: ") + name);
                if (m_lstSubject->ListIndex() >= 0)
                    dialog->subjectID = QString::number(m_lstSubject->ItemData(m_lstSubject->ListIndex()));
                dialog->setSubjectIDList(GetSelectedListIDs(m_lstSubject, false));
                dialog->DefineGrid();
            }
            if (position != 6)
                setDurationControlsVisible(false);
            dialog->FetchFirstTimeRecords();
            dialog->setConfirmCaption(QStringLiteral("Save"));
            dialog->msfgQuestions_LeaveCell();
            // m_loadedDuration is used once: the reset makes later openings fall back to the
            // remembered duration.
            if (m_loadedDuration) {
                // A template being opened shows its own duration, not the one remembered.
                dialog->txtDuration(0)->setText(m_loadedDuration->hours);
                dialog->txtDuration(1)->setText(m_loadedDuration->minutes);
                m_loadedDuration.reset();
            } else {
                presetDialogDuration(dialog);
            }
            // The busy window is closed before the modal dialog runs. Otherwise it would stay up
            // while the user works in the dialog.
            modUtility::CloseProcessingWindow();
            core::runModal(*dialog);
            // From here on, a thrown exception no longer returns early. Instead it falls through
            // to the reset of totals and rows.
            shown = true;
            show();
            if (position == 6)
                raise();
            resetDifficulty();
            if (dialog->Cancelled) {
                // Back to the type without opening the dialog again.
                setTypePosition(position);
            } else {
                // These globals carry the dialog's level and exclusion conditions into
                // SaveTemplate, which stores SelectedLevelList as the template's level ids.
                SelectedLevelList = dialog->prepareDifficultyCondition();
                ExcludedQuestionIDList = dialog->prepareTestsExcludeCondition();
                // m_dialog is set only while lblSave_Click runs, so SaveTemplate takes the
                // dialog's totals and ids only for a save started from here.
                m_dialog = dialog;
                lblSave_Click();
                m_dialog = nullptr;
            }
        } catch (const std::exception&) {
            // The exception is not reported; the busy window is closed and the editor shown again.
            m_dialog = nullptr;
            // After a failed set-up the editor is back and nothing stays busy.
            modUtility::CloseProcessingWindow();
            show();
            if (!shown)
                return;
        }
    }
    // The end of every set-up: totals back to 0, the panel's rows emptied.
    m_lblTotal[1]->setText(QStringLiteral("Marks: 0"));
    // ValidateTemplate and SaveTemplate read the numeric "tag" properties rather than the label
    // text, so both must be zeroed.
    m_lblTotal[1]->setProperty("tag", 0.0);
    m_lblTotal[2]->setText(QStringLiteral("Questions: 0"));
    m_lblTotal[2]->setProperty("tag", 0.0);
    // The mark combos are refilled with the stored mark values, with signals blocked so filling
    // runs no range reaction. Index -1 leaves no mark chosen. If reading the values fails, an
    // alert shows and the rows get empty combos.
    if (position == 3) {
        QStringList marks;
        try {
            marks = clsTemplate::StoredMarkValues();
        } catch (const std::exception& e) {
            ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 64, AppTitle);
        }
        for (int i = 0; i < kRows; ++i) {
            clearRow(i);
            const QSignalBlocker block(m_cboRange[i]);
            m_cboRange[i]->clear();
            m_cboRange[i]->addItems(marks);
            m_cboRange[i]->setCurrentIndex(-1);
        }
    }
    // Every position clears the available counts and the typed counts. Blocking the count box's
    // signals keeps clearing it from starting a recount.
    for (int i = 0; i < kRows; ++i) {
        const QSignalBlocker block(m_txtSelected[i]);
        m_lblItemsInRange[i]->clear();
        m_lblItemsInRange[i]->setProperty("tag", 0.0);
        m_txtSelected[i]->clear();
    }
}

// Returns the saved template's id, or 0 when there is nothing to save, a limit or name check
// refuses, or a write fails. m_saved becomes true only after the commit. Positions 4 to 6 take
// their totals from m_dialog alone. Without a dialog both totals stay 0, and the method returns 0
// without an alert.
qint32 frmTemplate::SaveTemplate()
{
    m_saved = false;
    const int position = typePosition();
    const int group = GetTestTypeGroup();
    double questions = 0, marks = 0;
    qint64 minutes = 0;
    SelectionDialog* dialog = m_dialog;
    if (position >= 0 && position <= 2) {
        // Only the ticked option's total is kept; the other is stored as 0. Minutes are hours
        // times 60 plus minutes, rounded: "2" and "15" give 135.
        questions = m_optQMD[1]->isChecked() ? leadingNumber(m_txtTotalQuestions->text()) : 0;
        marks = m_optQMD[0]->isChecked() ? leadingNumber(m_txtTotalMarks->text()) : 0;
        minutes = qRound64(leadingNumber(m_txtDuration[0]->text()) * 60 + leadingNumber(m_txtDuration[1]->text()));
    } else if (position == 3) {
        questions = m_lblTotal[2]->property("tag").toDouble();
        marks = m_lblTotal[1]->property("tag").toDouble();
        minutes = qRound64(leadingNumber(m_txtDuration[0]->text()) * 60 + leadingNumber(m_txtDuration[1]->text()));
    } else if (dialog) {
        questions = dialog->TotalSelectedQuestions();
        marks = dialog->TotalMarks();
        minutes = dialog->TestDuration();
        // Only chapter- and subject-wise saves update the remembered duration that
        // presetDialogDuration later reads; topic-wise leaves it unchanged. For example, 90
        // minutes are remembered as FormatDuration's text.
        if (position == 4 || position == 6)
            m_rememberedDuration = modUtility::FormatDuration(double(minutes));
    }
    // Nothing is saved, and no alert shows, when neither total is positive.
    if (questions <= 0 && marks <= 0)
        return 0;
    // Counts above 32767 are refused before any database work.
    if (questions > 32767) {
        ShowAlert(QString(), -1, QStringLiteral("The number of questions is too large."), 64, ActiveFormTitle);
        return 0;
    }

    TemplateSave save;
    // Board and class are read from their current rows. ValidateTemplate has already refused a
    // missing row on the lblSave_Click path. The subject falls back to 0 when no row is current.
    save.boardId = QString::number(m_cboBoard->ItemData(m_cboBoard->ListIndex()));
    save.classId = QString::number(m_cboClass->ItemData(m_cboClass->ListIndex()));
    save.subjectId = int(m_lstSubject->ListIndex() >= 0 ? m_lstSubject->ItemData(m_lstSubject->ListIndex()) : 0);
    save.duration = QString::number(minutes);
    save.typePosition = position;
    save.name = m_txtTemplateName->text().trimmed();
    save.update = m_chkUpdate->isChecked();
    save.editedTemplateId = m_TempID;
    TemplateParameter::Choices& c = save.choices;
    c.levelIds = SelectedLevelList;
    c.questionCount = int(qRound(questions));
    c.totalMarks = TemplateParameter::marksText(marks);
    // Position 1 reads the chapter list with the flag set to true; chapter-wise reads the dialog's
    // chapters when there is a dialog; every other case reads the list's selected chapters.
    if (position == 1)
        c.chapterIds = GetSelectedListIDs(m_lstChapters, true);
    else if (position == 4 && dialog)
        c.chapterIds = dialog->ChapterIDList();
    else
        c.chapterIds = GetSelectedListIDs(m_lstChapters, false);
    // Topic-wise takes the dialog's topics and positions 0 to 3 take the list's selected topics.
    // Chapter- and subject-wise store no topic ids.
    if (position == 5 && dialog)
        c.topicIds = dialog->TopicIDList();
    else if (position >= 0 && position <= 3)
        c.topicIds = GetSelectedListIDs(m_lstTopics, false);
    if (position == 3) {
        // Only rows with a typed count are stored, each as its trimmed mark text and the count as
        // typed.
        for (int i = 0; i < kRows; ++i)
            if (!m_txtSelected[i]->text().isEmpty())
                c.marks << TemplateParameter::MarkCount { m_cboRange[i]->currentText().trimmed(),
                    m_txtSelected[i]->text() };
    }
    if (dialog && position >= 4 && position <= 6)
        c.selection = withoutFinalComma(dialog->QueTypeWiseQueSelection());

    // One transaction after the name check: the id, the subject rows and the template row stand or fall
    // together, so no subject row is left under an id no template holds.
    clsTemplate store;
    // When updating, the template's own id is passed, so its current name does not count as taken;
    // a new template passes 0.
    if (store.refuseTakenName(save.name, save.update ? m_TempID : 0))
        return 0;
    qint32 id = 0;
    try {
        // The transaction is committed only at the end. Every return or exception before
        // tx.commit() leaves it uncommitted, and m_saved false.
        db::Transaction tx(*DBConnection);
        clsQuizloom tests;
        if (save.update) {
            // An update keeps m_TempID and rewrites the template's subject rows. A new template
            // takes the id GenerateCustomTestTemplate returns, and any id of 0 or less counts as
            // failure.
            id = m_TempID;
            if (id <= 0 || !tests.WriteTemplateSubjects(id, m_subjectIds, true))
                return 0;
        } else {
            id = tests.GenerateCustomTestTemplate(
                m_subjectIds, group, qint32(questions), marks, save.duration, save.name);
            if (id <= 0)
                return 0;
        }
        save.templateId = id;
        if (!store.GenerateTemplate(save))
            return 0;
        tx.commit();
        m_saved = true;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("SaveTemplate"), e);
        return 0;
    }
    // The alert uses the name as typed, untrimmed, while the stored name is trimmed.
    ShowAlert(QString(), -1, m_txtTemplateName->text() + QStringLiteral(" saved successfully"), 0, QString());
    return id;
}

// Checks the edit right, validates and saves. After a save that returned a non-zero id, it
// switches to the list view, hides a loaded chapter-wise dialog, hides the panel and puts the type
// combo back on position 0. Exceptions are reported under this method's name.
void frmTemplate::lblSave_Click()
{
    try {
        m_intMode = action::MODE_ADD;
        if (!UserRights::canEdit()) {
            ShowAlert(QString(), -1, kEditRefused, 64, ActiveFormTitle);
            return;
        }
        if (ValidateTemplate())
            return;
        if (SaveTemplate() == 0)
            return;
        ExecuteAction(action::INT_LIST, -1);
        if (SelectionDialog* d = SelectionDialog::loaded(SelectionKind::ChapterWise))
            d->hide();
        lblListView_Click();
        m_fraLevelOrMarks->hide();
        m_cboTesttypes->setListIndex(0);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblSave_Click"), e);
    }
}
