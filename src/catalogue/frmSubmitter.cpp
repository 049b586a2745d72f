#include "catalogue/frmSubmitter.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "shell/controls/ctrlPageControl.h"

#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

CatalogueEntity submitterEntity()
{
    CatalogueEntity e;
    e.formName = QStringLiteral("frmSubmitter");
    e.entityName = QStringLiteral("Submitter");
    e.messageSection = QStringLiteral("frmSubmitter");
    e.toolTipSection = QStringLiteral("frmSubmitter");
    e.gridName = QStringLiteral("msgridSubmitter");
    e.gridToolTipKey = QStringLiteral("submitterGrid");
    e.idBoxName = QStringLiteral("txtSubmitterID");
    e.busyPrefix = QStringLiteral(" Deleting -> Submitter: ");
    e.nameColumn = 1;
    e.noDataColumn = 1;
    e.columns = { { QStringLiteral("Submitter ID"), 0, false }, { QStringLiteral("First Name"), 2800, true },
        { QStringLiteral("Last Name"), 2800, true } };
    e.exportTitle = QStringLiteral("List of Submitter(s)");
    return e;
}

CatalogueVariant submitterVariant()
{
    CatalogueVariant v;
    v.hourglassDuringAction = true;
    v.reportActionErrors = true;
    v.unloadAfterSave = false;
    v.entryHiddenOnList = true;
    v.listCopiesPageSize = false;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = false; // the add action does it after SetFields
    v.deleteMessageStyle = 64;
    v.deleteMessageTitled = false;
    v.busyWindowPerRow = true;
    v.rowSelNeededOnBothFaces = false;
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = false;
    v.arrowsClearDirtyFirst = false;
    v.entryFrameResetsRecordBar = true;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmFlashCard"), QStringLiteral("frmChapter"),
        QStringLiteral("frmSubject"), QStringLiteral("frmClass"), QStringLiteral("frmBoard"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

QLineEdit* nameBox(QWidget* parent, const QString& name, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(20);
    box->setGeometry(150, top, 260, 22);
    return box;
}

} // namespace

frmSubmitter::frmSubmitter(QWidget* parent)
    : CatalogueForm(submitterEntity(), submitterVariant(), parent)
{
    QWidget* entry = frAddUpdateView();
    auto* first = new QLabel(QStringLiteral("First Name:"), entry);
    first->setObjectName(QStringLiteral("lblFirstName"));
    first->setGeometry(30, 40, 110, 22);
    m_txtFirstName = nameBox(entry, QStringLiteral("txtSubmitterFirstName"), 40);
    auto* last = new QLabel(QStringLiteral("Last Name:"), entry);
    last->setObjectName(QStringLiteral("lblLastName"));
    last->setGeometry(30, 76, 110, 22);
    m_txtLastName = nameBox(entry, QStringLiteral("txtSubmitterLastName"), 76);

    watchField(m_txtFirstName);
    watchField(m_txtLastName);
    setTabOrder(m_txtFirstName, m_txtLastName);
    // Plain boxes in the window's own font.
    for (QLineEdit* box : { m_txtFirstName, m_txtLastName, txtSearch() })
        box->setFont(font());

    Form_Load();
}

frmSubmitter::~frmSubmitter() = default;

// ---------------------------------------------------------------------------------------------------
// Actions

int frmSubmitter::ExecuteAction(int mode, long p_navigate)
{
    switch (mode) {
    case action::INT_SAVE:
    case action::INT_SAVE_CONTINUE:
    case action::INT_SAVE_DIRTY: {
        platform::WaitCursor wait;
        try {
            return save(mode);
        } catch (const std::exception& e) {
            reportError(QStringLiteral("ExecuteAction"), e);
            const auto* pe = dynamic_cast<const platform::Error*>(&e);
            return pe && pe->number() != 0 ? int(pe->number()) : 1;
        }
    }
    case action::INT_EDIT:
        if (gridIsEmpty()) {
            ShowRecordArrows();
            pageBar()->EnableButton(2);
            lblFormCaption()->setText(ActiveFormTitle + QStringLiteral(" Entry"));
            ShowInfoMessage(message(QStringLiteral("no_submitters")), windowTitle());
            return 0;
        }
        break;
    case action::INT_DELETE:
        if (m_intMode == action::MODE_LIST && grid()->RowSel() == 0 && grid()->Rows() == 2
            && grid()->TextMatrix(1, 0).trimmed().isEmpty()) {
            ShowInfoMessage(message(QStringLiteral("no_submitters")), windowTitle());
            UnloadDataWindows();
            return 0;
        }
        break;
    default:
        break;
    }
    return CatalogueForm::ExecuteAction(mode, p_navigate);
}

int frmSubmitter::save(int mode)
{
    try {
        if (Findingerror())
            return kSaveRefused;
    } catch (const AlreadyReported&) {
        return kSaveRefused;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Findingerror"), e);
        return kSaveRefused;
    }
    try {
        AssingValue();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("AssingValue"), e);
        return kSaveFailed;
    }
    if (!m_record.Update(m_intMode)) {
        m_txtFirstName->setFocus();
        return kSaveFailed;
    }
    setIsDirty(false);
    ShowAlert(QString(), -1, message(QStringLiteral("save")), 64, AppTitle);
    if (mode == action::INT_SAVE)
        return ExecuteAction(action::INT_LIST, -1);
    // Save and Continue, and a save asked for on the way, both leave an empty new record.
    SetFields(QStringLiteral("ADD"));
    return 0;
}

bool frmSubmitter::gridIsEmpty() const
{
    return grid()->Rows() < 2 || grid()->TextMatrix(1, 0).trimmed().toDouble() <= 0;
}

void frmSubmitter::onAdd(bool afterSetFields)
{
    if (afterSetFields)
        pageBar()->setDisableButton(action::INT_DELETE);
}

// ---------------------------------------------------------------------------------------------------
// Fields

void frmSubmitter::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    idBox()->setText(QString::number(g->TextMatrix(row, 0).trimmed().toLongLong()));
    m_txtFirstName->setText(g->TextMatrix(row, 1).trimmed());
    m_txtLastName->setText(g->TextMatrix(row, 2).trimmed());
}

void frmSubmitter::AssingValue()
{
    m_record.Submitter_Id(idBox()->text().trimmed().toLongLong());
    m_record.Submitter_First_Name(m_txtFirstName->text().trimmed());
    m_record.Submitter_Last_Name(m_txtLastName->text().trimmed());
}

bool frmSubmitter::Findingerror()
{
    if (m_txtFirstName->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("blank_Fname"), m_txtFirstName);
        return true;
    }
    if (m_txtLastName->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("blank_Lname"), m_txtLastName);
        return true;
    }
    if (duplicateFound()) {
        refuse(QStringLiteral("duplicate_submitter"), m_txtFirstName);
        return true;
    }
    return false;
}

bool frmSubmitter::checkDuplicateEntry()
{
    // The database compares the names without regard to letter case.
    QString sql
        = QStringLiteral("SELECT count(*) AS TOTALRECORD FROM CC_Submitter WHERE FirstName = ? AND LastName = ?");
    QVariantList params { CatalogueRecord::storedText(m_txtFirstName->text()),
        CatalogueRecord::storedText(m_txtLastName->text()) };
    if (m_intMode == action::MODE_EDIT) {
        sql += QStringLiteral(" AND SubmitterID <> ?");
        params << idBox()->text().trimmed().toLongLong();
    }
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    return DBConnection->scalar(sql, params).toLongLong() > 0;
}

bool frmSubmitter::retrieve(long p_navigate)
{
    // The search text as typed: the query finds it as itself.
    return m_record.RetriveGrid(grid(), txtSearch()->text(), p_navigate);
}

void frmSubmitter::clearEntryFields()
{
    m_txtFirstName->clear();
    m_txtLastName->clear();
}

QWidget* frmSubmitter::firstField() const
{
    return m_txtFirstName;
}

QString frmSubmitter::entryName() const
{
    return m_txtFirstName->text().trimmed();
}
