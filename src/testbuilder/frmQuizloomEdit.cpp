// The commands on stored tests: the rename through Save, a new test made from a previous test, the
// template choice, and Edit Test (the current test's questions in the manual picker).
#include "testbuilder/frmQuizloom.h"

#include "core/UserRights.h"
#include "testbuilder/BuilderControls.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/TestBuilderState.h"
#include "selection/frmBrowseQue.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;
using builder::setTicked;
using catalogue::FillingGuard;

namespace {

constexpr const char* kNormalHeight = "normalHeight";
const QString kEditRefused = QStringLiteral("Quizloom will not allow to edit test.Please contact to administrator.");

// Renaming a test and rewriting its questions change a stored test: both need the edit right, as
// its delete needs the delete right.
bool editRefused()
{
    if (CurrentUserIsAdmin == 1 || UserCanEdit == 1)
        return false;
    ShowAlert(QString(), -1, kEditRefused, 64, ActiveFormTitle);
    return true;
}

void clearQuietly(TwoColumnList* list)
{
    const bool blocked = list->blockSignals(true);
    list->Clear();
    list->blockSignals(blocked);
}

} // namespace

void frmQuizloom::lblEditTest_Click()
{
    try {
        // Back from question entry: the picker left hidden is shown again as it was.
        if (QuestionEditedFlag == 1) {
            if (frmBrowseQue* picker = frmBrowseQue::loaded()) {
                core::runModal(*picker);
                return;
            }
            QuestionEditedFlag = 0;
        }
        if (DistributionLoading)
            return;
        if (editRefused())
            return;
        {
            FillingGuard filling(FillingControls);
            m_txtDuration[1]->setText(getTimeDuration(CurrentTestID));
        }
        EditedTestRow = grid()->Row();
        OpenManualPicker(CurrentTestID);
        // Used by the reload after a rewrite; otherwise the next test opened from the list is the
        // one chosen there, not this one found again by its id.
        EditedTestRow = 0;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblEditTest_Click"), e);
    }
}

int frmQuizloom::lblSave_Click()
{
    if (m_intMode != action::MODE_EDIT)
        return 0;
    try {
        if (editRefused())
            return kSaveRefused;
        // The checks a new test's name passes: a rename must not leave a test without a name or
        // with another test's.
        const QString name = m_txtTestName->text().trimmed();
        if (name.isEmpty()) {
            refuse(QStringLiteral("blank_TestName"), m_txtTestName);
            return kSaveRefused;
        }
        const qint64 id = idBox()->text().trimmed().toLongLong();
        if (m_store.TestNameTaken(name, id)) {
            refuse(QStringLiteral("duplicate_testname"), m_txtTestName);
            return kSaveRefused;
        }
        if (m_store.RenameTest(id, name) == 0) {
            ShowAlert(QString(), -1, QStringLiteral("Save operation failed."), 64, ActiveFormTitle);
            return kSaveFailed;
        }
        ShowAlert(QString(), -1, message(QStringLiteral("Save")), 64, ActiveFormTitle);
        if (auto* save = m_fraButtons->findChild<QWidget*>(QStringLiteral("lblSave")))
            save->setEnabled(false);
        setIsDirty(false);
        CurrentTestName = name;
        return 0;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblSave_Click"), e);
        return kSaveFailed;
    }
}

QString frmQuizloom::getTimeDuration(qint64 testId)
{
    clsQuizloom store;
    return store.TestDurationText(testId);
}

// ---------------------------------------------------------------------------------------------------
// Create Test from Previous Test

void frmQuizloom::chkTest_Click()
{
    try {
        const bool fromPrevious = m_chkTest->isChecked();
        auto* lblChapters = m_fraCustomTestSelections->findChild<QLabel*>(QStringLiteral("lblChapters"));
        auto* lblTopics = m_fraCustomTestSelections->findChild<QLabel*>(QStringLiteral("lblTopics"));
        if (fromPrevious) {
            m_cboTestType->setEnabled(false);
            m_chkSelectAllChapters->hide();
            m_optQMD[0]->setEnabled(true);
            m_optQMD[1]->setEnabled(true);
            m_txtTotalQuestions->setEnabled(false);
            if (lblChapters)
                lblChapters->setText(QStringLiteral("Available Test"));
            for (QWidget* w :
                { static_cast<QWidget*>(m_chkExcludeALLQuestions), static_cast<QWidget*>(m_chkExcludeQuestions),
                    static_cast<QWidget*>(m_txtNumberOfTests), static_cast<QWidget*>(m_lstBoard),
                    static_cast<QWidget*>(m_lstClass), static_cast<QWidget*>(m_lstSubject) })
                w->setEnabled(false);
            m_lblTempName->hide();
            m_cmbTemplateName->hide();
            if (lblTopics)
                lblTopics->hide();
            setTicked(m_chkShowTopic, false);
            m_chkShowTopic->hide();
            m_chkSelectAllTopics->hide();
            m_lstTopic->hide();
            // The list of tests takes the room of the chapter boxes below it, down to the totals.
            if (!m_lstChapters->property(kNormalHeight).isValid())
                m_lstChapters->setProperty(kNormalHeight, m_lstChapters->height());
            m_chkClearAllChapters->hide();
            m_lstChapters->resize(m_lstChapters->width(), m_fraQMD->y() - m_lstChapters->y() - 4);
            m_lstChapters->setMultiSelect(TwoColumnList::fmMultiSelectSingle);
            clearQuietly(m_lstChapters);
            clearQuietly(m_lstTopic);
            FillPreviousTestList();
            m_txtTestName->setFocus();
            return;
        }
        if (lblChapters)
            lblChapters->setText(QStringLiteral("Available Chapter"));
        m_chkSelectAllChapters->show();
        m_cboTestType->setEnabled(true);
        m_lblTempName->show();
        m_cmbTemplateName->show();
        for (QWidget* w : { static_cast<QWidget*>(m_optQMD[0]), static_cast<QWidget*>(m_optQMD[1]),
                 static_cast<QWidget*>(m_txtTotalQuestions), static_cast<QWidget*>(m_chkExcludeALLQuestions),
                 static_cast<QWidget*>(m_chkExcludeQuestions), static_cast<QWidget*>(m_txtNumberOfTests),
                 static_cast<QWidget*>(m_fraQMD), static_cast<QWidget*>(m_lstBoard), static_cast<QWidget*>(m_lstClass),
                 static_cast<QWidget*>(m_lstSubject) })
            w->setEnabled(true);
        m_chkShowTopic->show();
        m_chkSelectAllTopics->show();
        m_lstTopic->show();
        if (lblTopics)
            lblTopics->show();
        m_chkClearAllChapters->show();
        if (m_lstChapters->property(kNormalHeight).isValid())
            m_lstChapters->resize(m_lstChapters->width(), m_lstChapters->property(kNormalHeight).toInt());
        m_lstChapters->setMultiSelect(TwoColumnList::fmMultiSelectMulti);
        // The chapters come back when the user next changes the subjects.
        clearQuietly(m_lstChapters);
        clearQuietly(m_lstTopic);
        if (m_cboTestType->ListCount() > 0)
            m_cboTestType->setListIndex(0);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkTest_Click"), e);
    }
}

void frmQuizloom::FillPreviousTestList()
{
    try {
        clearQuietly(m_lstChapters);
        for (const clsQuizloom::PreviousTest& t : m_store.PreviousTests(UserRights::subjectLimit().idList()))
            m_lstChapters->AddItem(
                t.name + QStringLiteral("( ") + QString::number(t.questionCount) + QStringLiteral(" )"), t.id);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("FillPreviousTestList"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// The template choice

qint64 frmQuizloom::chosenTemplateId() const
{
    const int index = m_cmbTemplateName->ListIndex();
    return index > 0 ? m_cmbTemplateName->ItemData(index) : 0;
}

void frmQuizloom::cmbTemplateName_Click()
{
    try {
        isTestEdit = true;
        for (QCheckBox* box : m_chkDifficulty)
            setTicked(box, false);
        if (m_cmbTemplateName->Text() == QLatin1String("Select"))
            return;
        if (m_txtTestName->text().trimmed().isEmpty()) {
            ShowAlert(QString(), -1, QStringLiteral("Please enter test name."), 64, QStringLiteral("Quizloom"));
            // Neither list runs its handler: nothing is chosen, so nothing is to be laid out or loaded.
            for (TwoColumnCombo* combo : { m_cmbTemplateName, m_cboTestType }) {
                const bool blocked = combo->blockSignals(true);
                combo->setListIndex(-1);
                combo->blockSignals(blocked);
            }
            m_txtTestName->setFocus();
            return;
        }
        m_lstChapters->setEnabled(true);
        testbuilder::applyTemplate(*this);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cmbTemplateName_Click"), e);
    }
}
