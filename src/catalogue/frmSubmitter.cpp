/*
 * Builds the submitter window on the shared catalogue form: a three-column grid of id, first name
 * and last name, two name boxes on the entry face, then Form_Load. The base form runs the actions
 * and calls the overrides here: retrieve fills the grid from the search text, SetData copies the
 * current row into the boxes, and Findingerror then AssingValue check the boxes and copy them into
 * m_record before writeRecord. No board or class filter is involved, so only the names drive the
 * list and the duplicate check.
 */
#include "catalogue/frmSubmitter.h"

#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "platform/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

CatalogueEntity submitterEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Submitter"));
    e.gridToolTipKey = QStringLiteral("submitterGrid");
    // Column 1 is First Name, the same value entryName answers with.
    e.nameColumn = 1;
    e.noDataColumn = 1;
    e.columns = { { QStringLiteral("Submitter ID"), 0, false }, { QStringLiteral("First Name"), 2800, true },
        { QStringLiteral("Last Name"), 2800, true } };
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
    v.emptyListMessage = QStringLiteral("no_submitters");
    v.updateMessage = QStringLiteral("save");
    v.saveDirtyStartsNewRecord = true;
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
    // Each name box holds at most 20 characters; QLineEdit cuts longer pasted text to that length.
    box->setMaxLength(20);
    box->setGeometry(150, top, 260, 22);
    return box;
}

} // namespace

frmSubmitter::frmSubmitter(QWidget* parent)
    : CatalogueForm(submitterEntity(), submitterVariant(), parent)
{
    // The labels and boxes are children of the entry face, so their geometry counts from its
    // corner.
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

void frmSubmitter::onAdd(bool afterSetFields)
{
    // A record being added has no stored row yet, so Delete is disabled once its fields are set.
    if (afterSetFields)
        pageBar()->setDisableButton(action::INT_DELETE);
}

// ---------------------------------------------------------------------------------------------------
// Fields

void frmSubmitter::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // Going through toLongLong turns a blank or non-numeric id cell into "0" and strips the
    // padding from " 7 ".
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

// The checks run in order (first name, last name, duplicate), and the first failure refuses and
// answers true; a duplicate puts focus back on the first name.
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

// Both names go as typed, without the trimming AssingValue applies, together with the id of the
// record being edited.
bool frmSubmitter::checkDuplicateEntry()
{
    // The database compares the names without regard to letter case.
    return clsSubmitter::NameTaken(m_txtFirstName->text(), m_txtLastName->text(), editedId());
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
    // The first name box also leads the tab order set in the constructor.
    return m_txtFirstName;
}

QString frmSubmitter::entryName() const
{
    // Only the first name is answered, matching the entity's name column 1.
    return m_txtFirstName->text().trimmed();
}
