/*
 * Runs the template window. The list face shows the stored templates held by m_record, and the
 * entry face is built in the constructor. performAction sends Add, Delete, Edit and List to their
 * handlers. Add resets the entry face and shows it. Delete removes the selected grid rows one by
 * one, stops at the first failure, then relists. Edit reads the chosen row and applies the stored
 * template through loadTemplate. The globals SelectionHostIsTestBuilder, TemplateEditInProgress
 * and LoadedTemplateTypeID carry this window's state to the selection dialogs.
 */
#include "templates/frmTemplate.h"

#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/UserRights.h"
#include "core/frmProcessing.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Template "); // the close question reads "... Template  form?"
const QString kDeleteRefused
    = QStringLiteral("Quizloom will not allow to delete template.Please contact to administrator.");
const QString kEditRefused
    = QStringLiteral("Quizloom will not allow to edit template.Please contact to administrator.");

// Describes the list grid. Of its five columns only Template Name, at width 5000, is visible.
// Delete, Edit and the double-click read the id from column 0 and the name from column 1.
CatalogueEntity templateEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Template"));
    e.gridName = QStringLiteral("msgridTemplate");
    e.gridToolTipKey = QStringLiteral("templateGrid");
    e.toolTipSection = QStringLiteral("frmTemplate-tooltips");
    e.nameColumn = 1;
    e.noDataColumn = 1;
    e.columns = { { QStringLiteral("TemplateId"), 0, false }, { QStringLiteral("Template Name"), 5000, true },
        { QStringLiteral("STemplateCode"), 0, false }, { QStringLiteral("Duration"), 0, false },
        { QStringLiteral("Price"), 0, false } };
    return e;
}

CatalogueVariant templateVariant()
{
    CatalogueVariant v;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    return v;
}

} // namespace

// The name box, update check and template combo are placed on the entry widget before
// buildEntryFace runs. Form_Load comes last, once every control exists and the form is registered
// as the template host.
frmTemplate::frmTemplate(QWidget* parent)
    : CatalogueForm(templateEntity(), templateVariant(), parent)
{
    QWidget* entry = frAddUpdateView();
    auto* label = new QLabel(QStringLiteral("Template Name:"), entry);
    label->setObjectName(QStringLiteral("lblTemplateName"));
    label->setGeometry(30, 40, 110, 22);
    m_txtTemplateName = new QLineEdit(entry);
    m_txtTemplateName->setObjectName(QStringLiteral("txtTemplateName"));
    m_txtTemplateName->setGeometry(150, 40, 330, 22);
    m_txtTemplateName->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    m_chkUpdate = new QCheckBox(QStringLiteral("Update Template"), entry);
    m_chkUpdate->setObjectName(QStringLiteral("chkUpdate"));
    m_chkUpdate->setGeometry(500, 40, 150, 22);
    // Stays hidden. Edit checks it, and Add and a refused Edit clear it.
    m_chkUpdate->hide();
    m_cmbTemplateName = new TwoColumnCombo(entry);
    m_cmbTemplateName->setObjectName(QStringLiteral("cmbTemplateName"));
    m_cmbTemplateName->setGeometry(150, 76, 330, 22);
    txtSearch()->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    buildEntryFace(entry);

    selection::setTemplateHost(this);
    Form_Load();
}

// Before the lists load, the edit flags are reset so that a new session starts as a plain entry.
// The face lists and the template combo are then refilled.
void frmTemplate::beforeLoadLists()
{
    // The selection dialogs report to this window from now on.
    SelectionHostIsTestBuilder = false;
    isEdit = false;
    TemplateEditInProgress = false;
    m_chkUpdate->hide();
    loadFaceLists();
    PriveiwTemplate();
}

bool frmTemplate::eventFilter(QObject* watched, QEvent* event)
{
    // The save and list labels act as buttons. Returning true consumes the release so that the
    // base filter does not handle it again.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_lblsave) {
            lblSave_Click();
            return true;
        }
        if (watched == m_lblListView2) {
            lblListView_Click();
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove) {
        // Moving the mouse over an enabled, visible chapter or topic list gives that list the
        // focus. The null test covers lists that are not built yet.
        for (TwoColumnList* l : { m_lstChapters, m_lstTopics })
            if (l && watched == l->viewport() && l->isEnabled() && l->isVisible())
                l->setFocus();
    }
    return CatalogueForm::eventFilter(watched, event);
}

// Empties the name, the duration and all kRows rows, then goes back to the list face and runs
// Form_Load again.
void frmTemplate::lblListView_Click()
{
    m_txtTemplateName->clear();
    m_txtDuration[0]->clear();
    m_txtDuration[1]->clear();
    for (int i = 0; i < kRows; ++i) {
        clearRow(i);
        // Blocks signals so that emptying a range combo emits none of them while the rows are
        // being cleared.
        const QSignalBlocker block(m_cboRange[i]);
        m_cboRange[i]->clear();
    }
    frListView()->show();
    ActiveFormTitle = QStringLiteral("Template");
    Form_Load();
}

// Refills the combo with one entry per template from TemplateList, showing the name and keeping
// the id.
void frmTemplate::PriveiwTemplate()
{
    m_cmbTemplateName->Clear();
    for (const clsTemplate::TemplateChoice& t : clsTemplate::TemplateList())
        m_cmbTemplateName->AddItem(t.name, t.id);
}

frmTemplate::~frmTemplate()
{
    selection::leaveTemplateHost(this);
}

void frmTemplate::onListFace()
{
    lblFormCaption()->setText(kCaption);
}

void frmTemplate::onActivate()
{
    lblFormCaption()->setText(kCaption);
}

QWidget* frmTemplate::firstField() const
{
    return m_txtTemplateName;
}

QString frmTemplate::entryName() const
{
    return m_txtTemplateName->text().trimmed();
}

// Fills the grid with the templates whose TemplateName matches the trimmed search text. The
// navigation step is passed through as given.
bool frmTemplate::retrieve(long p_navigate)
{
    return m_record.RetriveGrid(
        grid(), txtSearch()->text().trimmed(), QString(), QStringLiteral("TemplateName"), p_navigate);
}

bool frmTemplate::deleteRecord(qint64 id)
{
    clsTemplate store;
    return store.Delete(id);
}

// Any exception is reported and its error number returned. A mode other than the four shown
// returns 0.
int frmTemplate::performAction(int mode, long p_navigate)
{
    try {
        switch (mode) {
        case action::INT_ADD:
            return addAction();
        case action::INT_DELETE:
            return deleteTemplates();
        case action::INT_EDIT:
            return editTemplate();
        case action::INT_LIST:
            return CatalogueForm::performAction(mode, p_navigate);
        default:
            return 0;
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ExecuteAction"), e);
        return int(catalogue::errorNumberOf(e));
    }
}

void frmTemplate::showEntryFace()
{
    // The entry face saves through its own labels: the shared record bar would only show behind them.
    pageBar()->parentWidget()->hide();
    frAddUpdateView()->show();
    frAddUpdateView()->raise();
    frListView()->hide();
}

// Clears the template globals, then starts a new entry with the board, class and subject the user
// already had.
int frmTemplate::addAction()
{
    TemplateQuestionCounts.clear();
    TemplateSectionNos.clear();
    TemplateChapterIDList.clear();
    // The positions are read before the boxes are clicked below, because those clicks can change
    // the lists.
    const int board = m_cboBoard->ListIndex();
    const int klass = m_cboClass->ListIndex();
    const int subject = m_lstSubject->ListIndex();
    m_chkUpdate->setChecked(false);
    // click() emits clicked as a user's click would, which setChecked does not. It is only called
    // on a checked box, so each box ends unchecked.
    for (QCheckBox* b : { m_chkSelectAllChapters, m_chkSelectAllTopics, m_chkShowTopic }) {
        b->setEnabled(true);
        if (b->isChecked())
            b->click();
    }
    m_txtTotalMarks->clear();
    m_txtTotalQuestions->clear();
    m_txtDuration[0]->clear();
    m_txtDuration[1]->clear();
    {
        // The old positions are restored under the change guard. An index of -1, or one at or past
        // the list count, is skipped. For example, board 2 in a five-item list is restored, and -1
        // leaves the combo as it is.
        QScopedValueRollback<bool> guard(m_guard, true);
        if (board >= 0 && board < m_cboBoard->ListCount())
            m_cboBoard->setListIndex(board);
        if (klass >= 0 && klass < m_cboClass->ListCount())
            m_cboClass->setListIndex(klass);
        if (subject >= 0 && subject < m_lstSubject->ListCount())
            m_lstSubject->setListIndex(subject);
    }
    m_cboClass->setEnabled(true);
    m_lstSubject->setEnabled(true);
    m_intMode = action::MODE_ADD;
    showEntryFace();
    m_cmbTemplateName->hide();
    m_lblTempName->hide();
    m_fraQMD->show();
    setDurationControlsVisible(true);
    return 0;
}

int frmTemplate::deleteTemplates()
{
    if (!UserRights::canDelete()) {
        ShowAlert(QString(), -1, kDeleteRefused, 64, ActiveFormTitle);
        return 0;
    }
    FlexGrid* g = grid();
    // RowSel 0 means no data row is selected.
    if (g->RowSel() == 0) {
        ShowAlert(QString(), -1, QStringLiteral("Please select template to delete"), 64, QString());
        return 0;
    }
    // Stops without a message when the row's id is not positive or the list face is hidden.
    if (g->TextMatrix(g->Row(), 0).trimmed().toDouble() <= 0 || !frListView()->isVisibleTo(this))
        return 0;
    // Goes on only when the alert returns 6.
    if (ShowAlert(QString(), -1, QStringLiteral("Are you sure you want to delete this Template(s)?"), 68,
            AppTitle + QStringLiteral(" : ") + ActiveFormTitle)
        != 6)
        return 0;

    struct Target
    {
        qint64 id;
        QString name;
    };
    QList<Target> targets;
    // Takes every row between Row and RowSel in either order; Row 5 with RowSel 3 gives rows 3, 4
    // and 5. The ids and names are collected before any deletion.
    for (int r = std::min(g->Row(), g->RowSel()); r <= std::max(g->Row(), g->RowSel()); ++r)
        targets.append({ g->TextMatrix(r, 0).trimmed().toLongLong(), g->TextMatrix(r, 1) });

    QString failed;
    bool failedAny = false;
    for (const Target& t : targets) {
        modUtility::ShowProcessingWindow(QStringLiteral("Deleting"));
        if (!t.name.isEmpty()) {
            if (frmProcessing* busy = modUtility::ProcessingWindow()) {
                busy->lblMessage()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                busy->lblMessage()->setText(entity().busyPrefix + t.name);
                busy->lblMessage()->repaint();
            }
        }
        // Stops at the first template that fails, keeping its name for the message.
        if (!deleteRecord(t.id)) {
            failedAny = true;
            failed = t.name;
            break;
        }
    }
    modUtility::CloseProcessingWindow();
    if (failedAny) {
        // The templates before it are gone: say which one stayed, and show the list as it now is.
        ShowAlert(QString(), -1, QStringLiteral("The template \"%1\" could not be deleted.").arg(failed.trimmed()), 48,
            ActiveFormTitle);
        return ExecuteAction(action::INT_LIST, -1);
    }
    setIsDirty(false);
    ShowAlert(QString(), -1, QStringLiteral("Template Deleted Successfully "), 64, QString());
    return ExecuteAction(action::INT_LIST, -1);
}

int frmTemplate::editTemplate()
{
    if (!UserRights::canEdit()) {
        ShowAlert(QString(), -1, kEditRefused, 64, ActiveFormTitle);
        return 0;
    }
    FlexGrid* g = grid();
    if (g->RowSel() == 0) {
        ShowAlert(QString(), -1, QStringLiteral("Please select the Template"), 0, QString());
        return 0;
    }
    m_chkUpdate->setChecked(true);
    m_txtTemplateName->setText(g->TextMatrix(g->Row(), 1).trimmed());
    // The id read from column 0 is cut down to qint32.
    m_TempID = qint32(g->TextMatrix(g->Row(), 0).trimmed().toLongLong());

    bool loaded = false;
    m_editRefused = false;
    // An empty name skips the load, leaving loaded false.
    if (!m_txtTemplateName->text().isEmpty())
        loaded = loadTemplate(m_TempID);
    if (m_editRefused) {
        // Nothing of it was shown, so nothing may be saved over it.
        m_chkUpdate->setChecked(false);
        m_TempID = 0;
        return 0;
    }
    // LoadedTemplateTypeID is the type the load just set.
    const int selectionType = LoadedTemplateTypeID;
    const bool selectionKind = selectionType == TemplateParameter::kTopicWise
        || selectionType == TemplateParameter::kChapterWise || selectionType == TemplateParameter::kSubjectWise;
    // The entry face opens for every type except chapter-wise, subject-wise and topic-wise.
    // Topic-wise is the exception: it opens once its load succeeded.
    if (!selectionKind || (selectionType == TemplateParameter::kTopicWise && loaded)) {
        m_intMode = action::MODE_ADD;
        showEntryFace();
    }
    return 0;
}

bool frmTemplate::loadTemplate(qint64 templateId)
{
    clsTemplate store;
    // Any duration left from an earlier template is dropped before this one is read.
    clearLoadedDuration();
    const bool loaded = store.CreateTemplate(templateId, [this](const StoredTemplate& stored) {
        try {
            applyStoredTemplate(stored);
        } catch (...) {
            // A load that stopped leaves no duration for a selection dialog to take.
            clearLoadedDuration();
            // Rethrows so that the store sees the stop and loaded comes back false.
            throw;
        }
    });
    // Read after CreateTemplate returns, so it reflects this load only.
    m_editRefused = store.refusedEdit();
    return loaded;
}

void frmTemplate::grid_DblClick()
{
    FlexGrid* g = grid();
    // Row 0 and rows with an empty id do nothing.
    if (g->Row() < 1 || g->TextMatrix(g->Row(), 0).trimmed().isEmpty())
        return;
    m_txtTemplateName->setText(g->TextMatrix(g->Row(), 1).trimmed());
    // TemplateEditInProgress is set before Edit runs. The rest happens only when the user may edit
    // and the template was not refused.
    TemplateEditInProgress = true;
    m_editRefused = false;
    ExecuteAction(action::INT_EDIT, -1);
    if (!UserRights::canEdit() || m_editRefused)
        return;
    isEdit = true;
    m_cmbTemplateName->hide();
    m_lblTempName->hide();
    showEntryFace();
    m_txtTemplateName->setFocus();
}
