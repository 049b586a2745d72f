// Generate: checks the entry face, draws and stores the test, then shows it.
#include "testbuilder/frmQuizloom.h"

#include "testbuilder/BuilderControls.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Processing.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/SelectionDialog.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

using namespace modMainModule;
using catalogue::FillingGuard;

namespace {

// Joins the lines of the creation-failure alert in lblGenerate_Click.
const QString kCrLf = QStringLiteral("\r\n");

// A number typed in a box; an empty box or text is 0.
double boxNumber(const QLineEdit* box)
{
    // The result can be negative or fractional, so callers compare it with <= 0 rather than == 0.
    return box->text().trimmed().toDouble();
}

// A count as a whole number; one beyond any bank still reaches the draw, which tells the shortage.
int wholeCount(double count)
{
    // Clamps the value into the int range, then truncates it. For example, -3 gives 0, 7.9 gives
    // 7, and 1e12 gives INT_MAX.
    return int(qBound(0.0, count, double(std::numeric_limits<int>::max())));
}

// Totals are read the same way for every kind. The type and mark strings and the id lists depend
// on the kind. A subject-wise dialog leaves both id lists empty, and no kind fills questionIds,
// preserveOrder or commentFont here, so those keep their defaults.
testbuilder::DialogSelection readGridDialog(SelectionDialog* d)
{
    testbuilder::DialogSelection s;
    s.count = d->TotalSelectedQuestions();
    s.marks = d->TotalMarks();
    s.durationMinutes = d->TestDuration();
    switch (d->kind()) {
    case SelectionKind::ChapterWise:
        s.typeString = d->QueTypeWiseQueSelection();
        s.markString = d->MarkWiseQueSelection();
        s.chapterIds = d->ChapterIDList();
        break;
    case SelectionKind::TopicWise:
        s.typeString = d->TopicQueTypeWiseQueSelection();
        s.markString = d->TopicMarkWiseQueSelection();
        s.topicIds = d->TopicIDList();
        break;
    case SelectionKind::SubjectWise:
        s.typeString = d->QueTypeWiseQueSelection();
        s.markString = d->MarkWiseQueSelection();
        break;
    }
    return s;
}

} // namespace

// Looks the command up by object name in both button frames. A command present in both gets the
// same state, and a name found in neither is ignored.
void frmQuizloom::setCommandEnabled(const char* name, bool enabled)
{
    for (QFrame* frame : { m_fraButtons, m_fraBtnsForAddMode })
        if (auto* w = frame->findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(enabled);
}

// In add mode the test is created from the face; in edit mode the stored test is rewritten from
// the picker's choice. On success the preview is shown, the list is reloaded, and the window goes
// back to edit mode on the same row.
void frmQuizloom::lblGenerate_Click()
{
    // A second press while the test is drawn (the draw lets window events run) does nothing.
    if (m_generating)
        return;
    // The flag is set before Finish exists, and Finish's destructor clears it on every return and
    // on an exception. A failed Generate therefore never leaves the command locked.
    m_generating = true;
    // What a dialog handed over serves this Generate only, whatever becomes of it.
    struct Finish
    {
        frmQuizloom* w;
        // Dropping both results on every exit means a later Generate can't pick up a selection
        // made for this one.
        ~Finish()
        {
            w->DialogResults.reset();
            w->PickerResults.reset();
            w->m_generating = false;
        }
    } finish { this };

    try {
        const QString name = m_txtTestName->text().trimmed();
        const bool editing = m_intMode == action::MODE_EDIT;
        // From a previous test, only the name is checked, because the course lists are disabled in
        // that mode. Findingerror runs only in add mode, and an edit relies on the picker's
        // selection.
        if (m_chkTest->isChecked()) {
            if (name.isEmpty()) {
                refuse(QStringLiteral("blank_TestName"), m_txtTestName);
                return;
            }
            if (checkDuplicateTestName()) {
                refuse(QStringLiteral("duplicate_testname"), m_txtTestName);
                return;
            }
        } else if (!editing && Findingerror()) {
            return;
        }
        m_lblTempName->hide();
        m_cmbTemplateName->hide();

        // After a failure, Preview and Export stay off because no test was stored. The list view
        // commands are switched back on so the user can leave the entry face.
        auto failed = [this] {
            setCommandEnabled("lblPreview", false);
            setCommandEnabled("lblExport", false);
            if (m_lstChapters->isEnabled() && m_lstChapters->isVisible())
                m_lstChapters->setFocus();
            setCommandEnabled("lblListView", true);
            setCommandEnabled("lblListView2", true);
        };
        // The list view and Edit Test commands are disabled while the test is drawn. The inner
        // block ends the BusyWindow before the result is checked.
        if (!editing) {
            setCommandEnabled("lblListView", false);
            setCommandEnabled("lblListView2", false);
            m_lblEditTest->setEnabled(false);
            {
                builder::BusyWindow busy(QStringLiteral("Creating Test ..."));
                CurrentTestID = CreateTest();
            }
            // CreateTest returns 0 when it catches an exception, so any id of zero or less counts
            // as a failed draw.
            if (CurrentTestID <= 0) {
                ShowAlert(QStringLiteral("Quizloom"), -1,
                    QStringLiteral("Could not generatate test. Possible reason can be:") + kCrLf
                        + QStringLiteral("Either requested Questions / Marks may be Zero. ") + kCrLf
                        + QStringLiteral("Please try again."),
                    64, QString());
                failed();
                return;
            }
        } else if (!UpdateTestFromSelection(CurrentTestID)) {
            ShowAlert(
                QStringLiteral("Quizloom"), -1, QStringLiteral("Could not edit test. Please try again."), 16, AppTitle);
            failed();
            return;
        }
        CurrentTestName = name;
        setCommandEnabled("lblPreview", true);
        setCommandEnabled("lblListView", true);
        setCommandEnabled("lblListView2", true);
        setCommandEnabled("lblExport", true);
        lblPreview_Click();

        // The test is stored: nothing on the face is left to save.
        setIsDirty(false);
        {
            FillingGuard filling(FillingControls);
            txtSearch()->clear();
        }
        // The list is reloaded, and the row comes from EditedTestRow if lblEditTest_Click set it,
        // otherwise row 1. The bounds check skips selection when the grid has too few rows; for
        // example, with Rows() equal to 1, row 1 is not set.
        ExecuteAction(action::INT_LIST, -1);
        const int row = EditedTestRow != 0 ? EditedTestRow : 1;
        if (row < grid()->Rows()) {
            grid()->setRow(row);
            grid()->setRowSel(row);
        }
        // Pending events run before edit mode opens, but user input is excluded so no click can
        // slip in between the two actions.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ExecuteAction(action::INT_EDIT, -1);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblGenerate_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// The checks of the entry face

bool frmQuizloom::Findingerror()
{
    // An exception counts as an error, so Generate stops instead of creating a test from unchecked
    // input.
    try {
        return findingErrorSteps();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Findingerror"), e);
        return true;
    }
}

// Always returns true, so a check can end with return refuseChoice(...). Focus moves only to an
// enabled, visible widget. clearTestType also unselects the test type.
bool frmQuizloom::refuseChoice(const QString& text, QWidget* focus, bool clearTestType, int style)
{
    ShowAlert(QString(), -1, text, style, ActiveFormTitle);
    if (clearTestType)
        m_cboTestType->setListIndex(-1);
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    return true;
}

// The checks run in a fixed order, and the first failure shows one alert and ends the check. The
// course lists, chapter, name and duplicate checks apply on the entry face, the duration check
// whenever the choices are shown, the type checks only when adding, and the comprehension rows in
// every mode.
bool frmQuizloom::findingErrorSteps()
{
    const bool adding = m_intMode == action::MODE_ADD;
    const bool entryFace = adding || m_intMode == action::MODE_EDIT;
    const int position = m_cboTestType->ListIndex();
    // The chapter list and the duration boxes belong to the choices of a new test; a stored test's
    // face hides them, and a check the user cannot meet there would refuse every rename.
    const bool choicesShown = m_fraCustomTestSelections->isVisibleTo(this);

    if (entryFace) {
        if (m_lstBoard->ListIndex() < 0)
            return refuseChoice(message(QStringLiteral("blank_board")), m_lstBoard, true);
        if (m_lstClass->ListIndex() < 0)
            return refuseChoice(message(QStringLiteral("blank_class")), m_lstClass, true);
        if (m_lstSubject->ListIndex() < 0)
            return refuseChoice(message(QStringLiteral("blank_subject")), m_lstSubject, true);
        // A subject-wise test takes whole subjects: it needs no chapter.
        if (choicesShown && m_lstChapters->ListIndex() < 0 && position != 8)
            return refuseChoice(message(QStringLiteral("blank_chapter")), m_lstChapters, true);
        if (m_txtTestName->text().trimmed().isEmpty())
            return refuseChoice(message(QStringLiteral("blank_TestName")), m_txtTestName, true);
        // A duplicate name also disables Save and empties the name box, so the same name can't be
        // saved straight away.
        if (checkDuplicateTestName()) {
            setCommandEnabled("lblSave", false);
            refuseChoice(message(QStringLiteral("duplicate_testname")), nullptr, true);
            m_txtTestName->clear();
            m_txtTestName->setFocus();
            return true;
        }
    }
    // Only both boxes at zero or less are refused. For example, 0 hours and 45 minutes passes. A
    // ticked duration-from-questions box skips the check.
    if (choicesShown && !m_chkSetTimeDuration->isChecked() && boxNumber(m_txtDuration[0]) <= 0
        && boxNumber(m_txtDuration[1]) <= 0)
        return refuseChoice(message(QStringLiteral("set_duration")), m_txtDuration[1], false);

    if (adding) {
        if (m_lstChapters->ListCount() == 0)
            return refuseChoice(QStringLiteral("No chapters available in selected subject."), nullptr, false);
        if (!IsTestTypeChosen()) {
            refuseChoice(message(QStringLiteral("select_testtype")), m_cboTestType, false);
            ResetTestTypePanel();
            return true;
        }
        // For positions 0 to 2, the chosen option's box must be positive. If neither option is
        // ticked, the check still requires marks or a count; for example, marks 0 with count 0 is
        // refused.
        if (position >= 0 && position <= 2) {
            const double marks = boxNumber(m_txtTotalMarks);
            const double count = boxNumber(m_txtTotalQuestions);
            if (m_optQMD[0]->isChecked() && marks <= 0)
                return refuseChoice(message(QStringLiteral("select_marks")), m_txtTotalMarks, false);
            if (m_optQMD[1]->isChecked() && count <= 0)
                return refuseChoice(message(QStringLiteral("select_questions")), m_txtTotalQuestions, false);
            if (marks <= 0 && count <= 0)
                return refuseChoice(message(QStringLiteral("select_questionsormarks")), nullptr, false);
        }
        if (position == 4 && m_rows[0].range->ListIndex() < 0)
            return refuseChoice(QStringLiteral("Please select marks."), nullptr, false);
        if (position == 9 && m_rows[0].range->ListIndex() < 0)
            return refuseChoice(QStringLiteral("Please select difficulty level."), nullptr, false);
        // The Tag on m_lblTotal[2] holds the panel's question total. The manual panels (positions
        // 4 and 9) need at least one question chosen.
        if ((position == 4 || position == 9) && m_lblTotal[2]->property("Tag").toLongLong() <= 0)
            return refuseChoice(message(QStringLiteral("select_manual_questions")), nullptr, false);
        if ((position == 3 || position == 5 || position == 6)
            && modUtility::GetSelectedListIDs(m_lstChapters, false).isEmpty())
            return refuseChoice(message(QStringLiteral("empty_chapter_list")), m_lstChapters, true);
        if (position == 7 && modUtility::GetSelectedListIDs(m_lstTopic, false).isEmpty())
            return refuseChoice(message(QStringLiteral("empty_topic_list")), m_lstTopic, true);
    }
    // Applies to every panel row whose range reads COMPREHENSION: the selected count must equal
    // the solved box text. On a mismatch the solved box is emptied.
    for (PanelRow& r : m_rows) {
        if (r.range->ListIndex() < 0 || r.range->Text() != QLatin1String("COMPREHENSION"))
            continue;
        if (r.selected->text().trimmed() != r.solved->text().trimmed()) {
            refuseChoice(QStringLiteral("For comprehensive type questions, selected number of questions should be "
                                        "equal to total number of questions."),
                nullptr, false, 16);
            r.solved->clear();
            return true;
        }
    }
    return false;
}

// In edit mode the shown test's id is passed to the check, otherwise 0, and a non-numeric id box
// also gives 0. An exception is reported and treated as no duplicate.
bool frmQuizloom::checkDuplicateTestName()
{
    try {
        const qint64 shown = m_intMode == action::MODE_EDIT ? idBox()->text().trimmed().toLongLong() : 0;
        return clsQuizloom::checkDuplicateTestName(m_txtTestName->text().trimmed(), shown);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("checkDuplicateTestName"), e);
        return false;
    }
}

// Runs the same check as checkDuplicateTestName, but an exception propagates to the caller instead
// of being reported here.
bool frmQuizloom::checkDuplicateEntry()
{
    const qint64 shown = m_intMode == action::MODE_EDIT ? idBox()->text().trimmed().toLongLong() : 0;
    return clsQuizloom::checkDuplicateTestName(m_txtTestName->text().trimmed(), shown);
}

// ---------------------------------------------------------------------------------------------------
// Writing the test

std::optional<testbuilder::DialogSelection> frmQuizloom::dialogSelection(int position) const
{
    // A handed-over result comes first. Otherwise positions 6, 7 and 8 read an open dialog of the
    // matching kind (chapter-, topic- or subject-wise), found at index position - 6.
    if (DialogResults)
        return DialogResults;
    const SelectionKind kinds[] = { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise };
    if (position >= 6 && position <= 8)
        if (SelectionDialog* d = SelectionDialog::loaded(kinds[position - 6]))
            return readGridDialog(d);
    return std::nullopt;
}

// Rows with an empty count are skipped. Position 9 uses only the first three rows and sends the
// range's item data instead of its text. For example, a mark row showing 2 with count 5 gives the
// pair ("2", "5") and the line "Mark: 2, Selected questions: 5".
QString frmQuizloom::panelMarkCountList(int position, QStringList* summaryLines) const
{
    QList<customtest::PanelCount> counts;
    const int rows = position == 9 ? 3 : kPanelRows;
    for (int row = 0; row < rows; ++row) {
        const PanelRow& r = m_rows[row];
        const QString count = r.selected->text().trimmed();
        if (count.isEmpty())
            continue;
        const int index = r.range->ListIndex();
        const QString shown = index >= 0 ? r.range->Text() : QString();
        counts << customtest::PanelCount {
            position == 9 && index >= 0 ? QString::number(r.range->ItemData(index)) : shown, count
        };
        if (summaryLines)
            *summaryLines << (position == 9 ? QStringLiteral("Difficulty Level: ") : QStringLiteral("Mark: ")) + shown
                    + QStringLiteral(", Selected questions: ") + count;
    }
    return customtest::markCountList(counts);
}

qint64 frmQuizloom::CreateTest()
{
    // The dialog's result is taken once and then cleared, so it serves this creation only.
    const int position = m_cboTestType->ListIndex();
    const std::optional<testbuilder::DialogSelection> dialog = dialogSelection(position);
    DialogResults.reset();
    const testbuilder::DialogSelection chosen = dialog.value_or(testbuilder::DialogSelection {});
    // Hours and minutes are combined, so 1 and 30 give 90 minutes.
    const double faceMinutes = boxNumber(m_txtDuration[0]) * 60 + boxNumber(m_txtDuration[1]);

    testbuilder::CreateRequest r;
    r.testTypeId = GetTestTypeID();
    r.testTypeText = GetTestTypeName(0);
    r.testName = m_txtTestName->text().trimmed();
    r.subjectNames = SelectedSubjectNames;
    switch (position) {
    case 0:
    case 1:
    case 2:
        // Only the ticked option's value is sent; the other is sent as 0.
        r.count = m_optQMD[1]->isChecked() ? wholeCount(boxNumber(m_txtTotalQuestions)) : 0;
        r.marks = m_optQMD[0]->isChecked() ? boxNumber(m_txtTotalMarks) : 0;
        r.durationMinutes = faceMinutes;
        break;
    case 4:
    case 9:
        r.count = wholeCount(m_lblTotal[2]->property("Tag").toDouble());
        r.marks = m_lblTotal[1]->property("Tag").toDouble();
        // Panel types round the duration to whole minutes (90.4 becomes 90), while types 0 to 2
        // keep any fraction.
        r.durationMinutes = qRound64(faceMinutes);
        r.markString = panelMarkCountList(position, &r.panelLines);
        break;
    default:
        r.count = wholeCount(double(chosen.count));
        r.marks = chosen.marks;
        r.durationMinutes = chosen.durationMinutes;
        break;
    }

    r.subjectIds = modUtility::GetSelectedListIDs(m_lstSubject, false);
    const bool fromPrevious = m_chkTest->isChecked();
    // From a previous test, the subjects, type and count are overridden. The subjects come from
    // the chosen earlier test, the type is fixed at 4 and the count at 10.
    if (fromPrevious) {
        // The chapter list holds the earlier tests; the one chosen gives the subjects.
        r.subjectIds = GetSubjectsOfCustomTests(modUtility::GetSelectedListIDs(m_lstChapters, false));
        r.testTypeId = 4;
        r.count = 10;
    }
    {
        FillingGuard filling(FillingControls);
        // Position 1 takes every chapter in the list, not only the selected ones. Position 6 takes
        // the dialog's chapters.
        if (position == 1 && !fromPrevious) {
            QList<qint64> all;
            for (int i = 0; i < m_lstChapters->ListCount(); ++i)
                all << m_lstChapters->ItemData(i);
            r.chapterIds = core::joinIds(all);
        } else if (position == 6 && !fromPrevious) {
            r.chapterIds = chosen.chapterIds;
        } else {
            r.chapterIds = modUtility::GetSelectedListIDs(m_lstChapters, false);
        }
        // Position 7 takes the dialog's topics and position 3 sends none. Every other type sends
        // the topics selected in the list.
        if (position == 7)
            r.topicIds = chosen.topicIds;
        else if (position != 3)
            r.topicIds = modUtility::GetSelectedListIDs(m_lstTopic, false);
    }
    switch (position) {
    case 3:
        r.typeString = chosen.typeString; // the blueprint
        break;
    case 5:
        r.questionIds = chosen.questionIds;
        break;
    case 6:
    case 7:
    case 8:
        r.typeString = chosen.typeString;
        r.markString = chosen.markString;
        break;
    default:
        break;
    }

    // The generation context is reset to defaults for each creation before its fields are set. An
    // empty dialog comment font falls back to the face's font box.
    m_store.Generation = testbuilder::GenerationContext {};
    m_store.Generation.boardIds = modUtility::GetSelectedListIDs(m_lstBoard, false);
    m_store.Generation.calculateFromQuestionDuration = m_chkSetTimeDuration->isChecked();
    m_store.Generation.fromPreviousTest = fromPrevious;
    m_store.Generation.preserveSelectionOrder = chosen.preserveOrder;
    m_store.Generation.sectionCommentFont
        = chosen.commentFont.isEmpty() ? m_txtCommentFont->text() : chosen.commentFont;
    try {
        const qint64 id = m_store.CreateTest(r, &CurrentTestDetails);
        // After a successful creation, the from-previous box is unticked and hidden.
        if (id > 0) {
            builder::setTicked(m_chkTest, false);
            m_chkTest->hide();
        }
        return id;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("CreateTest"), e);
        return 0;
    }
}

// The picker's result is taken once and cleared, so a second call without a new pick returns
// false. The write uses a local clsQuizloom, not m_store.
bool frmQuizloom::UpdateTestFromSelection(qint64 testId)
{
    const std::optional<testbuilder::PickedSelection> picked = PickerResults;
    PickerResults.reset();
    if (!picked)
        return false;
    try {
        clsQuizloom store;
        return store.UpdateTestFromSelection(testId, *picked, &CurrentTestDetails);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("UpdateTestFromSelection"), e);
        return false;
    }
}
