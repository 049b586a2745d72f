// The builder's choice panel: the test type and the face it lays out, the count-or-marks option with
// the live availability, the duration boxes, the difficulty levels and the exclusion of questions
// that earlier tests used.

#include "testbuilder/frmQuizloom.h"

#include "testbuilder/BuilderControls.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/PreviousTests.h"
#include "core/Processing.h"
#include "core/QuestionAvailability.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/ErrorText.h"
#include "platform/FlexGrid.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "selection/TestBuilderState.h"
#include "selection/frmBrowseQue.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace modMainModule;
using catalogue::FillingGuard;
using catalogue::label;

namespace {

// Message shown by txtTestName_KeyPress when it refuses a key typed into the test name.
const QString kNameRefusal = QStringLiteral("Characters < > : / \\ | ? * ' \" are not allowed for Test Name.");

// Places a line edit and installs the DigitsOnlyKey key filter on it; the duration boxes, both
// total boxes and the number-of-tests box are all made this way.
QLineEdit* numberBox(QWidget* parent, const QString& name, const QRect& place)
{
    auto* box = windowkit::placed<QLineEdit>(parent, name, place);
    InstallKeyFilter(box, DigitsOnlyKey);
    return box;
}

} // namespace

// Creates the panel's widgets at fixed positions inside f and sets their starting values.
// connectChoicePanel wires these members, so it must run after this. The defaults here (1 hour 00,
// all three levels ticked, count option chosen, 5 tests) are the same ones that
// ChkSetTimeDuration_Click and ResetLevelsAndExclusions restore later.
void frmQuizloom::buildChoicePanel(QWidget* f)
{
    m_lblDuration
        = label(f, QStringLiteral("lblDuration"), QStringLiteral("Set Duration of Test :"), QRect(4, 26, 140, 22));
    m_txtDuration[0] = numberBox(f, QStringLiteral("txtDuration_0"), QRect(146, 26, 36, 22));
    m_lblDurationUnit[0] = label(f, QStringLiteral("lblHours"), QStringLiteral("Hours"), QRect(184, 26, 40, 22));
    m_txtDuration[1] = numberBox(f, QStringLiteral("txtDuration_1"), QRect(226, 26, 36, 22));
    m_lblDurationUnit[1] = label(f, QStringLiteral("lblMinutes"), QStringLiteral("Minutes"), QRect(264, 26, 56, 22));
    // One hour and "00" minutes is the default duration; ChkSetTimeDuration_Click writes the same
    // text back when the box is unticked.
    m_txtDuration[0]->setText(QStringLiteral("1"));
    m_txtDuration[1]->setText(QStringLiteral("00"));
    m_chkSetTimeDuration = windowkit::placed<QCheckBox>(f, QStringLiteral("ChkSetTimeDuration"),
        QRect(370, 26, 280, 22), QStringLiteral("Calculate Based on Question Duration"));

    auto* qmd = new QGroupBox(QStringLiteral(" Set Test Marks  or  No. of Questions "), f);
    qmd->setObjectName(QStringLiteral("fraQMD"));
    qmd->setGeometry(4, 172, 370, 66);
    m_fraQMD = qmd;
    m_optQMD[0] = new QRadioButton(QStringLiteral("Set Total Test Marks"), qmd);
    m_optQMD[0]->setObjectName(QStringLiteral("optQMD_0"));
    m_optQMD[0]->setGeometry(8, 16, 170, 20);
    m_optQMD[1] = new QRadioButton(QStringLiteral("Set Total Test Questions"), qmd);
    m_optQMD[1]->setObjectName(QStringLiteral("optQMD_1"));
    m_optQMD[1]->setGeometry(180, 16, 180, 20);
    // The count option starts chosen, which is why the marks box is hidden below and the questions
    // box is left showing.
    m_optQMD[1]->setChecked(true);
    m_txtTotalMarks = numberBox(qmd, QStringLiteral("txtTotalMarks"), QRect(8, 40, 60, 22));
    // Both total boxes share the rectangle (8, 40, 60, 22). Only one is visible at a time;
    // showAvailability swaps them.
    m_txtTotalQuestions = numberBox(qmd, QStringLiteral("txtTotalQuestions"), QRect(8, 40, 60, 22));
    m_txtTotalMarks->hide();
    m_lblAvailableMarks = new QLabel(qmd);
    m_lblAvailableMarks->setObjectName(QStringLiteral("lblAvailableMarks"));
    m_lblAvailableMarks->setGeometry(74, 40, 292, 22);

    label(f, QStringLiteral("lblDifficulty"), QStringLiteral("Difficulty Level: :"), QRect(390, 172, 116, 22));
    // Three level boxes captioned L1 to L3, at x = 510, 564 and 618. All start ticked, which
    // matches the "1,2,3" level list that ResetLevelsAndExclusions writes.
    for (int i = 0; i < 3; ++i) {
        m_chkDifficulty[i] = windowkit::placed<QCheckBox>(f, QStringLiteral("chkDifficulty_%1").arg(i),
            QRect(510 + i * 54, 172, 50, 22), QStringLiteral("L%1").arg(i + 1));
        m_chkDifficulty[i]->setChecked(true);
    }
    m_chkExcludeALLQuestions = windowkit::placed<QCheckBox>(f, QStringLiteral("chkExcludeALLQuestions"),
        QRect(390, 194, 370, 22), QStringLiteral("Exclude questions from all previous tests"));
    m_chkExcludeQuestions = windowkit::placed<QCheckBox>(
        f, QStringLiteral("ChkExcludeQuestions"), QRect(390, 216, 172, 22), QStringLiteral("Exclude questions from"));
    m_txtNumberOfTests = numberBox(f, QStringLiteral("txtNumberOfTests"), QRect(564, 216, 40, 22));
    // Five tests is the default count; both exclusion handlers and ResetLevelsAndExclusions
    // restore it.
    m_txtNumberOfTests->setText(QStringLiteral("5"));
    label(f, QStringLiteral("lblTests"), QStringLiteral("tests."), QRect(608, 216, 50, 22));
}

// Connects the panel's signals to their handlers. Array boxes use lambdas that capture the index,
// so one handler can serve each box. The duration and number-of-tests boxes listen to textChanged,
// which fires on programmatic setText too. That is why their handlers check FillingControls and
// why the resets block signals.
void frmQuizloom::connectChoicePanel()
{
    connect(m_cboTestType, &TwoColumnCombo::Click, this, &frmQuizloom::CboTestType_Click);
    for (int i = 0; i < 3; ++i)
        connect(m_chkDifficulty[i], &QCheckBox::clicked, this, [this, i] { chkDifficulty_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(m_optQMD[i], &QRadioButton::clicked, this, [this, i] { optQMD_Click(i); });
        connect(m_txtDuration[i], &QLineEdit::textChanged, this, [this, i] { txtDuration_Change(i); });
    }
    connect(m_chkExcludeALLQuestions, &QCheckBox::clicked, this, &frmQuizloom::chkExcludeALLQuestions_Click);
    connect(m_chkExcludeQuestions, &QCheckBox::clicked, this, &frmQuizloom::ChkExcludeQuestions_Click);
    connect(m_txtNumberOfTests, &QLineEdit::textChanged, this, &frmQuizloom::txtNumberOfTests_Change);
    connect(m_chkSetTimeDuration, &QCheckBox::clicked, this, &frmQuizloom::ChkSetTimeDuration_Click);
    // Only the user's change of a stored test's name can be saved.
    connect(m_txtTestName, &QLineEdit::textEdited, this, [this] {
        // Save is enabled only in edit mode and never while the form is being filled.
        if (!FillingControls && m_intMode == action::MODE_EDIT)
            if (auto* save = m_fraButtons->findChild<QWidget*>(QStringLiteral("lblSave")))
                save->setEnabled(true);
    });
    for (int row = 0; row < kPanelRows; ++row) {
        connect(m_rows[row].range, &TwoColumnCombo::Click, this, [this, row] { cboRange_Click(row); });
        connect(m_rows[row].selected, &QLineEdit::textChanged, this, [this, row] { txtSelected_Change(row); });
        // Every text change in a row's comment box re-applies the font whose name is in
        // m_txtCommentFont.
        connect(m_rows[row].comment, &QLineEdit::textChanged, this,
            [this, row] { m_rows[row].comment->setFont(QFont(m_txtCommentFont->text())); });
    }
    connect(m_cboCommentFonts, &TwoColumnCombo::Click, this, &frmQuizloom::CboCommentFonts_Click);
}

bool frmQuizloom::IsTestTypeChosen() const
{
    // ListIndex is negative when no test type row is selected.
    return m_cboTestType->ListIndex() >= 0;
}

// The TESTTYPEID of the chosen row (the availability counts' test type), 0 for none.
static int chosenTestTypeKey(const TwoColumnCombo* list)
{
    const int row = list->ListIndex();
    // Returns the row's item data, not its position; with no row selected the result is 0.
    return row >= 0 ? int(list->ItemData(row)) : 0;
}

// Writes the available marks or the question count into the label, following whichever option is
// chosen. It uses the current SelectedLevelList and ExcludedQuestionIDList, so applyLevels and
// RefreshExcludedQuestions must run first for the figure to be current. With no chapters selected
// the query is skipped and the label shows 0.
void frmQuizloom::writeAvailability(const QString& chapterIds, const QString& topicIds)
{
    const bool marks = m_optQMD[0]->isChecked();
    const QString text = marks ? QStringLiteral("Total no. of Marks Available :- ")
                               : QStringLiteral("Total no. of Questions Available :- ");
    double total = 0;
    if (!chapterIds.isEmpty()) {
        const int type = chosenTestTypeKey(m_cboTestType);
        total = marks ? GetQuestionsMarksTotal(chapterIds, topicIds, type, SelectedLevelList, ExcludedQuestionIDList)
                      : GetQuestionsCount(chapterIds, topicIds, type, SelectedLevelList, ExcludedQuestionIDList);
    }
    m_lblAvailableMarks->setText(text + customtest::numberText(total));
    // repaint paints the label at once instead of waiting for the event loop, so the new figure
    // shows even while a long handler is still running.
    m_lblAvailableMarks->repaint();
}

void frmQuizloom::showAvailability(bool marks)
{
    // The count box or the marks box, whichever the option asks for; the other is emptied to 0.
    QLineEdit* shown = marks ? m_txtTotalMarks : m_txtTotalQuestions;
    QLineEdit* hidden = marks ? m_txtTotalQuestions : m_txtTotalMarks;
    hidden->setText(QStringLiteral("0"));
    hidden->hide();
    shown->show();
    // For list position 7 the topic selection is not passed, so the figure counts whole chapters.
    const QString topics
        = m_cboTestType->ListIndex() == 7 ? QString() : modUtility::GetSelectedListIDs(m_lstTopic, false);
    writeAvailability(modUtility::GetSelectedListIDs(m_lstChapters, false), topics);
}

// Reacts to a new test type in four steps. Each step runs inside its own catch, so an error raises
// an alert and the later steps still run. Levels and exclusions are recomputed before the
// availability figure that depends on them. The previous position is recorded before
// layoutForTestType, which may select every chapter for position 1.
void frmQuizloom::CboTestType_Click()
{
    const int position = m_cboTestType->ListIndex();
    // Runs one step and shows any std::exception as an alert with style 64, so a failing step does
    // not abort the rest.
    auto step = [this](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            ShowAlert(QString(), -1, platform::errorDescription(e), 64, AppTitle);
        }
    };
    step([&] {
        // false keeps applyLevels from re-laying out the row panel; the last step lays out the
        // panel for the new type anyway.
        applyLevels(false);
        RefreshExcludedQuestions();
    });
    step([&] {
        // Availability is written only when a type is actually chosen.
        if (position >= 0)
            writeAvailability(modUtility::GetSelectedListIDs(m_lstChapters, false),
                position == 7 ? QString() : modUtility::GetSelectedListIDs(m_lstTopic, false));
    });
    step([&] {
        // Unlocks the chapter and topic controls that position 1 locks; layoutForTestType locks
        // them again if position 1 is chosen once more.
        for (QWidget* w : { static_cast<QWidget*>(m_lstChapters), static_cast<QWidget*>(m_chkSelectAllChapters),
                 static_cast<QWidget*>(m_chkClearAllChapters), static_cast<QWidget*>(m_lstTopic),
                 static_cast<QWidget*>(m_chkShowTopic), static_cast<QWidget*>(m_chkSelectAllTopics) })
            w->setEnabled(true);
        if (PreviousTestTypePosition == 1) {
            // Leaving a final test: its "every chapter" choice goes with it.
            ClearChapterSelection();
            builder::setTicked(m_chkSelectAllChapters, false);
            builder::setTicked(m_chkSelectAllTopics, false);
        }
        PreviousTestTypePosition = position;
    });
    step([&] { layoutForTestType(position); });
}

// Shapes the panel for the chosen list position. Positions 0 to 2 keep the marks-or-count frame.
// Position 9 shows only the first three panel rows. Any other non-negative position shows all
// rows, hides the m_typeWiseOnly widgets and opens its selection form. A negative position (no
// type) changes nothing.
void frmQuizloom::layoutForTestType(int position)
{
    switch (position) {
    case 0:
    case 1:
    case 2:
        m_fraQMD->show();
        m_fraLevelOrMarks->hide();
        // Position 1 ticks and selects every chapter and topic, then disables the lists and the
        // select/clear boxes so that choice cannot be narrowed.
        if (position == 1) {
            builder::setTicked(m_chkSelectAllChapters, true);
            SelectAllChapters();
            m_chkSelectAllChapters->setEnabled(false);
            m_chkClearAllChapters->setEnabled(false);
            m_lstChapters->setEnabled(false);
            m_lstTopic->setEnabled(false);
            m_chkShowTopic->setEnabled(false);
            builder::setTicked(m_chkSelectAllTopics, true);
            m_chkSelectAllTopics->setEnabled(false);
            clearPanelRows(false);
        } else if (position == 2) {
            // Position 2 brings the duration label, boxes and unit labels into view.
            for (QWidget* w : { static_cast<QWidget*>(m_lblDuration), static_cast<QWidget*>(m_txtDuration[0]),
                     static_cast<QWidget*>(m_txtDuration[1]), static_cast<QWidget*>(m_lblDurationUnit[0]),
                     static_cast<QWidget*>(m_lblDurationUnit[1]) })
                w->show();
            clearPanelRows(false);
        }
        break;
    case 9:
        m_fraQMD->hide();
        m_lblApprox->hide();
        m_lblmsgmarkwise->hide();
        // Rows 0 to 2 are cleared and shown; every row from 3 up has its range, available and
        // selected widgets hidden.
        for (int row = 0; row < kPanelRows; ++row) {
            if (row < 3)
                clearPanelRow(row, false);
            for (QWidget* w : { static_cast<QWidget*>(m_rows[row].range), static_cast<QWidget*>(m_rows[row].available),
                     static_cast<QWidget*>(m_rows[row].selected) })
                w->setVisible(row < 3);
        }
        OpenSelectionForm(position);
        break;
    default:
        // No type is chosen, so nothing is hidden or opened.
        if (position < 0)
            break;
        m_fraQMD->hide();
        clearPanelRows(false);
        for (QWidget* w : m_typeWiseOnly)
            w->hide();
        for (int row = 0; row < kPanelRows; ++row)
            for (QWidget* w : { static_cast<QWidget*>(m_rows[row].range), static_cast<QWidget*>(m_rows[row].available),
                     static_cast<QWidget*>(m_rows[row].selected) })
                w->show();
        OpenSelectionForm(position);
        break;
    }
}

// Dispatches a list position to its way of choosing questions. Positions 4 and 9 fill the row
// panel in this form. Positions 3, 6, 7 and 8 open a grid dialog, and 5 opens the manual picker.
// Any other position only hides the level-or-marks panel.
void frmQuizloom::OpenSelectionForm(int position)
{
    switch (position) {
    case 4:
    case 9:
        showPanelLayout(position);
        FillPanelChoices(position);
        break;
    case 3:
    case 6:
    case 7:
    case 8:
        openGridDialog(position);
        break;
    case 5:
        OpenManualPicker();
        break;
    default:
        // The other types choose in a dialog of their own; the row panel is not theirs.
        m_fraLevelOrMarks->hide();
        break;
    }
}

// Runs the grid dialog for positions 3, 6, 7 and 8. Position 3 uses the type-wise chooser; 6 and 7
// use the chapter-wise and topic-wise dialogs; 8 falls to the subject-wise one. After the modal
// run, levels and exclusions are reset. Only a confirmed dialog then takes the dialog's choice,
// generates the test and unloads the dialog. FillPanelChoices runs in every case after the modal
// run.
void frmQuizloom::openGridDialog(int position)
{
    m_fraLevelOrMarks->hide();
    {
        // The guard keeps txtDuration_Change from reacting to these two setText calls.
        FillingGuard filling(FillingControls);
        m_txtDuration[0]->setText(QStringLiteral("1"));
        m_txtDuration[1]->setText(QStringLiteral("0"));
    }
    // Nothing is loaded when Findingerror() returns true.
    if (Findingerror())
        return;
    m_fraLevelOrMarks->hide();

    const QString testName = QStringLiteral("Test: ") + m_txtTestName->text().trimmed();
    const int subjectRow = m_lstSubject->ListIndex();
    // The subject is the current row's item data, or empty when no subject row is selected.
    const QString subjectId = subjectRow >= 0 ? QString::number(m_lstSubject->ItemData(subjectRow)) : QString();
    FrmBrowseQueTypeWise* typeWise = nullptr;
    SelectionDialog* grid = nullptr;
    QDialog* dialog = nullptr;
    try {
        switch (position) {
        case 3:
            modUtility::ShowProcessingWindow(QStringLiteral("Loading QuestionType-wise details, pl. wait ..."));
            typeWise = FrmBrowseQueTypeWise::load();
            typeWise->subjectID = QStringLiteral("0");
            typeWise->setFormName(testName);
            typeWise->subjectID = subjectId;
            typeWise->setChapterIDLst(modUtility::GetSelectedListIDs(m_lstChapters, false));
            typeWise->DefineGrid();
            typeWise->FetchFirstTimeRecords();
            typeWise->hideCellEditors();
            typeWise->setConfirmCaption(QStringLiteral("Generate Test"));
            dialog = typeWise;
            break;
        case 6:
            modUtility::ShowProcessingWindow(QStringLiteral("Loading chapter-wise details, pl. wait ..."));
            grid = SelectionDialog::load(SelectionKind::ChapterWise);
            grid->subjectID = QStringLiteral("0");
            grid->setChapterIDList(QString());
            grid->setFormName(testName);
            grid->subjectID = subjectId;
            grid->setChapterIDList(modUtility::GetSelectedListIDs(m_lstChapters, false));
            break;
        case 7: {
            modUtility::ShowProcessingWindow(QStringLiteral("Loading Topic-wise details, pl. wait ..."));
            grid = SelectionDialog::load(SelectionKind::TopicWise);
            grid->subjectID = QStringLiteral("0");
            grid->setTopicIDList(QString());
            grid->setFormName(testName);
            grid->subjectID = subjectId;
            const int chapterRow = m_lstChapters->ListIndex();
            // The topic-wise dialog gets only the current chapter row's ID, not the whole chapter
            // selection.
            grid->ChapterID = chapterRow >= 0 ? QString::number(m_lstChapters->ItemData(chapterRow)) : QString();
            grid->setTopicIDList(modUtility::GetSelectedListIDs(m_lstTopic, false));
            break;
        }
        default:
            modUtility::ShowProcessingWindow(QStringLiteral("Loading Subject-wise details, pl. wait ..."));
            grid = SelectionDialog::load(SelectionKind::SubjectWise);
            // Only the subject-wise dialog shows its own exclusion frame and time box, and has its
            // level and exclusion settings reset before use.
            grid->fraExcludeTests()->show();
            grid->ChkSetTimeDuration()->show();
            grid->ResetLevelAndExcludeQuestion();
            grid->subjectID = QStringLiteral("0");
            grid->setSubjectIDList(QString());
            grid->setFormName(testName);
            grid->subjectID = subjectId;
            grid->setSubjectIDList(modUtility::GetSelectedListIDs(m_lstSubject, false));
            break;
        }
        // The type-wise chooser already set up its grid above, so these shared steps apply only to
        // the three SelectionDialog kinds.
        if (grid) {
            grid->DefineGrid();
            grid->FetchFirstTimeRecords();
            grid->msfgQuestions_LeaveCell();
            grid->setConfirmCaption(QStringLiteral("Generate Test"));
            dialog = grid;
        }
    } catch (const std::exception& e) {
        // The processing window is closed and the error reported before returning, so no dialog is
        // shown after a load failure.
        modUtility::CloseProcessingWindow();
        reportError(QStringLiteral("OpenSelectionForm"), e);
        return;
    }
    modUtility::CloseProcessingWindow();
    // A dialog left any other way than by its Generate Test counts as closed.
    const bool confirmed = core::runModal(*dialog) == QDialog::Accepted;

    // Brings the builder back to the front once the modal dialog has closed.
    raise();
    // The type-wise chooser leaves out the questions of earlier tests that the builder's exclusion
    // boxes named when the dialog counted its rows; the reset below would drop them.
    const QString excluded = ExcludedQuestionIDList;
    ResetLevelsAndExclusions();
    // The builder's time box mirrors the dialog's, whether or not the dialog was confirmed.
    QCheckBox* fromQuestions = typeWise ? typeWise->ChkSetTimeDuration() : grid->ChkSetTimeDuration();
    builder::setTicked(m_chkSetTimeDuration, fromQuestions->isChecked());

    // The run counts as cancelled if the dialog was not accepted or if its own Cancelled flag is
    // set.
    const bool cancelled = !confirmed || (typeWise ? typeWise->Cancelled : grid->Cancelled);
    if (!cancelled) {
        if (grid) {
            // The grid dialog's level and exclusion choices replace the reset defaults before
            // generation.
            SelectedLevelList = grid->prepareDifficultyCondition();
            ExcludedQuestionIDList = grid->prepareTestsExcludeCondition();
        } else {
            ExcludedQuestionIDList = excluded;
            testbuilder::DialogSelection chosen;
            chosen.count = typeWise->TotalSelectedQuestions();
            chosen.marks = typeWise->TotalSolvedMarks();
            chosen.durationMinutes = typeWise->TestDuration();
            // TypeWiseBlueprint reads the chooser while it is still loaded, so this must come
            // before the unload below.
            chosen.typeString = TypeWiseBlueprint();
            chosen.commentFont = SectionCommentFont;
            DialogResults = chosen;
        }
        lblGenerate_Click();
        // Lets pending events run between generation and unloading the dialog.
        QCoreApplication::processEvents();
        if (typeWise) {
            FrmBrowseQueTypeWise::unload();
            // After a type-wise generation the restored exclusion list is emptied again; after a
            // grid dialog it keeps the dialog's list.
            ExcludedQuestionIDList.clear();
        } else {
            SelectionDialog::unload(grid->kind());
        }
    }
    FillPanelChoices(position);
    if (position == 8) {
        // If setListIndex emits Click, the blocker stops CboTestType_Click from laying out
        // position 8 a second time.
        const QSignalBlocker block(m_cboTestType);
        m_cboTestType->setListIndex(8);
    }
}

// Builds the type-wise blueprint from the chooser's grid. It returns an empty string if the
// chooser is not loaded. Row 0 is skipped as the header. A row is kept only if it has a type name
// and a selected count other than empty or "0". For example, a row whose Selected cell is "3" is
// passed on with its type and level IDs looked up, while a row showing "0" is dropped.
QString frmQuizloom::TypeWiseBlueprint()
{
    const FrmBrowseQueTypeWise* dialog = FrmBrowseQueTypeWise::loaded();
    if (!dialog)
        return QString();
    const FlexGrid* grid = dialog->msfgQuestions();
    QList<customtest::BlueprintRow> rows;
    for (int r = 1; r < grid->Rows(); ++r) {
        customtest::BlueprintRow row;
        row.typeName = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColType);
        row.marks = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColMarks);
        row.selected = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColSelected);
        row.solve = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColSolve);
        row.comment = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColComment);
        row.section = grid->TextMatrix(r, FrmBrowseQueTypeWise::ColSection);
        if (row.typeName.isEmpty() || row.selected.isEmpty() || row.selected == QLatin1String("0"))
            continue;
        row.typeId = GetQtypeid(row.typeName);
        row.levelId = GetLevelid(grid->TextMatrix(r, FrmBrowseQueTypeWise::ColLevel));
        rows << row;
    }
    return customtest::typeWiseBlueprint(rows);
}

void frmQuizloom::generateFromSelection()
{
    // The picker may be back after a question edit. A stored test takes its choice as the rewrite of
    // that test; a new hand-picked test as the dialog selection of its type.
    if (const frmBrowseQue* picker = frmBrowseQue::loaded()) {
        // An EditTestID above 0 marks the picker as rewriting a stored test.
        if (picker->EditTestID() > 0) {
            // The builder was moved to another test while the question was edited: the choice is
            // that test's, not the one now shown.
            if (m_intMode != action::MODE_EDIT || CurrentTestID != picker->EditTestID()) {
                ShowAlert(QStringLiteral("Quizloom"), -1, QStringLiteral("Could not edit test. Please try again."), 16,
                    AppTitle);
                return;
            }
            testbuilder::PickedSelection picked;
            picked.questionIds = picker->SelectedQuestionList();
            // Sections are taken only for stored test type IDs 6 and 8.
            if (CurrentTestTypeID == 6 || CurrentTestTypeID == 8)
                picked.sections = picker->SelectedSectionList();
            picked.questionCount = picker->TotalSelectedQuestionCount();
            picked.totalMarks = picker->TotalMarks();
            picked.durationMinutes = picker->TestDuration();
            picked.calculateFromQuestionDuration = picker->ChkSetTimeDuration()->isChecked();
            picked.preserveOrder = picker->chkpreserveorder()->isChecked();
            picked.subjectIds = picker->subjectID;
            picked.chapterNumbers = picker->ChapterNoList();
            picked.topicNumbers = picker->TopicNoList();
            PickerResults = picked;
        } else {
            testbuilder::DialogSelection chosen;
            chosen.count = picker->TotalSelectedQuestionCount();
            chosen.marks = picker->TotalMarks();
            chosen.durationMinutes = picker->TestDuration();
            chosen.questionIds = picker->SelectedQuestionList();
            chosen.preserveOrder = picker->chkpreserveorder()->isChecked();
            DialogResults = chosen;
        }
    }
    // Generation runs even when no picker is loaded, using whatever results were set before.
    lblGenerate_Click();
}

// Runs the manual picker, either for a new test or, when editTestId is above 0, to rewrite that
// stored test. A new test starts from the board, class and subject selections in this form; an
// edit loads the stored test's items instead. After the modal run, a new test has its levels and
// exclusions reset and its time box copied from the picker. A QuestionEditedFlag of 1 leaves the
// picker loaded for generateFromSelection to pick up later.
void frmQuizloom::OpenManualPicker(qint64 editTestId)
{
    const bool editing = editTestId > 0;
    const QString subjects = modUtility::GetSelectedListIDs(m_lstSubject, false);
    m_fraLevelOrMarks->hide();
    if (Findingerror())
        return;
    m_fraLevelOrMarks->hide();
    frmBrowseQue* picker = frmBrowseQue::load();
    if (editing) {
        // The busy window disables the main window, which owns the picker: it covers the loading only.
        builder::BusyWindow busy(QStringLiteral("Editing Tests..."));
        // Cleared before the modal run so a stale 1 from an earlier edit does not end this call
        // early.
        QuestionEditedFlag = 0;
        picker->setFormName(QStringLiteral("Test: ") + CurrentTestName);
        picker->setEditTestID(editTestId);
        picker->GetBoard();
        picker->GetClass();
        picker->subjectID = subjects;
        picker->GetSubject(modUtility::GetSelectedListIDs(m_lstClass, false));
        picker->SetListItems(editTestId);
    } else {
        picker->setFormName(QStringLiteral("Test: ") + m_txtTestName->text().trimmed());
        picker->GetBoard();
        picker->GetClass();
        picker->subjectID = subjects;
        picker->BoardIDList = modUtility::GetSelectedListIDs(m_lstBoard, false);
        picker->ClassIDList = modUtility::GetSelectedListIDs(m_lstClass, false);
        picker->SubjectIDList = subjects;
        picker->FetchFirstTimeRecords();
    }
    core::runModal(*picker);
    QCoreApplication::processEvents();
    if (!editing) {
        ResetLevelsAndExclusions();
        builder::setTicked(m_chkSetTimeDuration, picker->ChkSetTimeDuration()->isChecked());
    }
    // Handed over to question entry: the picker waits hidden and comes back after the save.
    if (QuestionEditedFlag == 1)
        return;
    // The picker is unloaded only when the flag was not set, whether or not the user cancelled.
    if (!picker->Cancelled)
        generateFromSelection();
    frmBrowseQue::unload();
    if (!editing)
        FillPanelChoices(5);
}

// Rebuilds SelectedLevelList from the level boxes. If none is ticked, L1 is ticked again, so the
// list is never empty; with L1 and L3 ticked it reads "1,3". For positions 4 and 9 the panel is
// re-laid out only on request. Other chosen types re-run the exclusion and refresh availability.
void frmQuizloom::applyLevels(bool relayoutPanel)
{
    SelectedLevelList.clear();
    // m_levelsGuard turns a call made while L1 is being re-ticked into a no-op that only clears
    // the list; the outer call then finishes and sets the list.
    if (m_levelsGuard)
        return;
    if (!m_chkDifficulty[0]->isChecked() && !m_chkDifficulty[1]->isChecked() && !m_chkDifficulty[2]->isChecked()) {
        m_levelsGuard = true;
        builder::setTicked(m_chkDifficulty[0], true);
        m_levelsGuard = false;
    }
    QStringList levels;
    for (int i = 0; i < 3; ++i)
        if (m_chkDifficulty[i]->isChecked())
            levels << QString::number(i + 1);
    SelectedLevelList = levels.join(QLatin1Char(','));
    if (!IsTestTypeChosen())
        return;
    const int position = m_cboTestType->ListIndex();
    if (position == 4 || position == 9) {
        if (relayoutPanel) {
            clearPanelRows(false);
            OpenSelectionForm(position);
        }
        return;
    }
    rerunExclusion();
    const bool marks = m_optQMD[0]->isChecked();
    showAvailability(marks);
    // Re-asserts the option that was chosen before showAvailability ran.
    m_optQMD[marks ? 0 : 1]->setChecked(true);
}

void frmQuizloom::chkDifficulty_Click(int /*index*/)
{
    try {
        applyLevels(true);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkDifficulty_Click"), e);
    }
}

// Index 0 is the marks option and 1 the count option. The exclusion is re-run first so the
// availability figure reflects it.
void frmQuizloom::optQMD_Click(int index)
{
    try {
        rerunExclusion();
        m_optQMD[index]->setChecked(true);
        showAvailability(index == 0);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("optQMD_Click"), e);
    }
}

// Rebuilds ExcludedQuestionIDList from the two exclusion boxes. The all-tests box passes 0 as the
// count; the count box passes the typed number only if it is above 0. A count such as "0" or
// non-digit text parses to 0 and clears the list. With no subject selected the list is always
// empty.
void frmQuizloom::RefreshExcludedQuestions()
{
    const QString subjects = modUtility::GetSelectedListIDs(m_lstSubject, false);
    const int n = m_txtNumberOfTests->text().trimmed().toInt();
    if (subjects.isEmpty())
        ExcludedQuestionIDList.clear();
    else if (m_chkExcludeALLQuestions->isChecked())
        ExcludedQuestionIDList = modUtility::GetPreviousTestQIDList(subjects, 0);
    else if (m_chkExcludeQuestions->isChecked() && n > 0)
        ExcludedQuestionIDList = modUtility::GetPreviousTestQIDList(subjects, n);
    else
        ExcludedQuestionIDList.clear();
}

void frmQuizloom::exclusionsChanged()
{
    RefreshExcludedQuestions();
    // Unlike showAvailability, this recount passes no topic IDs.
    if (IsTestTypeChosen())
        writeAvailability(modUtility::GetSelectedListIDs(m_lstChapters, false), QString());
    const int position = m_cboTestType->ListIndex();
    // For positions 3, 4 and 9, each panel row's range is re-clicked so its available figures drop
    // the newly excluded questions.
    if (position == 3 || position == 4 || position == 9)
        for (int row = 0; row < kPanelRows; ++row)
            cboRange_Click(row);
}

void frmQuizloom::chkExcludeALLQuestions_Click()
{
    try {
        // The two exclusion boxes are kept mutually exclusive. Ticking "all" also puts the count
        // back to 5, with signals blocked so txtNumberOfTests_Change does not start a second
        // refresh.
        if (m_chkExcludeALLQuestions->isChecked()) {
            builder::setTicked(m_chkExcludeQuestions, false);
            // blockSignals returns the previous blocking state, which is restored afterwards
            // rather than forced off.
            const bool blocked = m_txtNumberOfTests->blockSignals(true);
            m_txtNumberOfTests->setText(QStringLiteral("5"));
            m_txtNumberOfTests->blockSignals(blocked);
        }
        exclusionsChanged();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkExcludeALLQuestions_Click"), e);
    }
}

void frmQuizloom::ChkExcludeQuestions_Click()
{
    try {
        if (m_chkExcludeQuestions->isChecked())
            builder::setTicked(m_chkExcludeALLQuestions, false);
        exclusionsChanged();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ChkExcludeQuestions_Click"), e);
    }
}

void frmQuizloom::txtNumberOfTests_Change()
{
    // A count typed while the count box is unticked, or while the form is being filled, changes
    // nothing.
    if (FillingControls || !m_chkExcludeQuestions->isChecked())
        return;
    ChkExcludeQuestions_Click();
}

// Restores the panel's default levels and exclusions (all three levels, no exclusions, count 5)
// without recomputing availability.
void frmQuizloom::ResetLevelsAndExclusions()
{
    for (QCheckBox* box : m_chkDifficulty)
        builder::setTicked(box, true);
    SelectedLevelList = QStringLiteral("1,2,3");
    builder::setTicked(m_chkExcludeALLQuestions, false);
    builder::setTicked(m_chkExcludeQuestions, false);
    const bool blocked = m_txtNumberOfTests->blockSignals(true);
    m_txtNumberOfTests->setText(QStringLiteral("5"));
    m_txtNumberOfTests->blockSignals(blocked);
    ExcludedQuestionIDList.clear();
}

// Puts the type panel back to a neutral state. Levels and exclusions are recomputed, the chapter
// controls are unlocked, and the previous position becomes 0. Any error is shown as an alert
// rather than passed on.
void frmQuizloom::ResetTestTypePanel()
{
    try {
        applyLevels(false);
        RefreshExcludedQuestions();
        m_lstChapters->setEnabled(true);
        m_chkSelectAllChapters->setEnabled(true);
        m_chkClearAllChapters->setEnabled(true);
        if (PreviousTestTypePosition == 1)
            ClearChapterSelection();
        PreviousTestTypePosition = 0;
        m_fraQMD->show();
        m_fraLevelOrMarks->hide();
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, platform::errorDescription(e), 64, AppTitle);
    }
}

// Ticked, the duration boxes are disabled, greyed and emptied because the time comes from the
// questions. Unticked, they are re-enabled with the form's Window colour as background and set
// back to 1 and "00". The guard keeps txtDuration_Change from reacting to these setText calls.
void frmQuizloom::ChkSetTimeDuration_Click()
{
    const bool fromQuestions = m_chkSetTimeDuration->isChecked();
    FillingGuard filling(FillingControls);
    for (QLineEdit* box : m_txtDuration) {
        box->setEnabled(!fromQuestions);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, fromQuestions ? QColor(Qt::lightGray) : palette().color(QPalette::Window));
        box->setPalette(p);
    }
    m_txtDuration[0]->setText(fromQuestions ? QString() : QStringLiteral("1"));
    m_txtDuration[1]->setText(fromQuestions ? QString() : QStringLiteral("00"));
}

// Rolls minutes above 59 into hours. For example, 135 minutes sets the hours box to 135 / 60 = 2
// and the minutes box to 135 % 60 = 15. Text that does not parse counts as 0 and is left alone.
// The guard stops the two setText calls from re-entering this handler.
void frmQuizloom::txtDuration_Change(int /*index*/)
{
    if (FillingControls)
        return;
    const int minutes = m_txtDuration[1]->text().trimmed().toInt();
    if (minutes <= 59)
        return;
    FillingGuard filling(FillingControls);
    m_txtDuration[0]->setText(QString::number(minutes / 60));
    m_txtDuration[1]->setText(QString::number(minutes % 60));
}

int frmQuizloom::txtTestName_KeyPress(int keyAscii)
{
    // Key codes below 27, and keys that FileNameKey returns non-zero for, are passed back
    // unchanged.
    if (keyAscii < 27 || FileNameKey(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1, kNameRefusal, 64, ActiveFormTitle);
    if (auto* save = m_fraButtons->findChild<QWidget*>(QStringLiteral("lblSave")))
        save->setEnabled(false);
    m_txtTestName->setFocus();
    // Returning 0 swallows the key; Save stays disabled until the name is edited again.
    return 0;
}
