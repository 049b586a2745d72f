/*
 * Builds the board window on CatalogueForm. The entry face holds a name box and a description box,
 * and a key filter guards the name. The window also supplies the hooks the base form calls:
 * filling the fields from a grid row, copying them into a clsBoard record, checking them, and
 * saving, deleting and listing. One record object lives in the window and serves every hook.
 */
#include "catalogue/frmBoard.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "forms/CatalogueParts.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

using catalogue::typedKey;

namespace {

// The characters txtBoardName_KeyPress lets through: letters, digits, space and the signs _ , . -.
const QString kNameCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQURSTUVWXYZ abcdefghijklmnopqurstuvwxyz_0123456789,.-");
const QString kNameKeyMessage = QStringLiteral("Only alpha numeric, ',' '.' '_' '-' characters are allowed.");

CatalogueEntity boardEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Board"));
    e.gridToolTipKey = QStringLiteral("boardGrid");
    // Column 1 of the grid holds the board name, and column 0, the id, has width 0.
    e.nameColumn = 1;
    e.noDataColumn = 1;
    e.columns = { { QStringLiteral("Board ID"), 0, false }, { QStringLiteral("Board Name"), 2500, true },
        { QStringLiteral("Board Description"), 9125, true } };
    return e;
}

CatalogueVariant boardVariant()
{
    CatalogueVariant v; // the board window is the pattern's first column
    v.unloadAfterSave = true;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmFlashCard"), QStringLiteral("frmChapter"),
        QStringLiteral("frmSubject"), QStringLiteral("frmClass"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

} // namespace

frmBoard::frmBoard(QWidget* parent)
    : CatalogueForm(boardEntity(), boardVariant(), parent)
{
    QWidget* entry = frAddUpdateView();
    m_lblBoardName = new QLabel(QStringLiteral("Board Name:"), entry);
    m_lblBoardName->setObjectName(QStringLiteral("lblBoardName"));
    m_lblBoardName->setGeometry(30, 40, 110, 22);
    m_txtBoardName = new QLineEdit(entry);
    m_txtBoardName->setObjectName(QStringLiteral("txtBoardName"));
    m_txtBoardName->setGeometry(150, 40, 330, 22);
    // Keys typed into the name box pass through eventFilter first.
    m_txtBoardName->installEventFilter(this);

    m_lblDescription = new QLabel(QStringLiteral("Description:"), entry);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setGeometry(30, 76, 110, 22);
    m_txtBoardDescription = new QPlainTextEdit(entry);
    m_txtBoardDescription->setObjectName(QStringLiteral("txtBoardDescription"));
    m_txtBoardDescription->setGeometry(150, 76, 560, 200);

    watchField(m_txtBoardName);
    watchField(m_txtBoardDescription);
    setTabOrder(m_txtBoardName, m_txtBoardDescription);

    // Form_Load runs only once every field is built and watched.
    Form_Load();
}

frmBoard::~frmBoard() = default;

bool frmBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtBoardName && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = typedKey(key);
        // A result of 0 from the key check swallows the key. A negative code, where typedKey found
        // no character, goes on untouched.
        if (code >= 0 && txtBoardName_KeyPress(code) == 0)
            return true;
    }
    return CatalogueForm::eventFilter(watched, event);
}

int frmBoard::txtBoardName_KeyPress(int keyAscii)
{
    // Control codes below 27, such as backspace (8) and Enter (13), always pass.
    if (keyAscii < 27)
        return keyAscii;
    if (kNameCharacters.contains(QChar(keyAscii)))
        return keyAscii;
    // The user is told, focus returns to the name box, and 0 refuses the key.
    ShowAlert(QString(), -1, kNameKeyMessage, 0, ActiveFormTitle);
    m_txtBoardName->setFocus();
    return 0;
}

void frmBoard::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // The id is read as a number and written back, so " 12 " shows as "12" and an empty cell as
    // "0".
    idBox()->setText(QString::number(g->TextMatrix(row, 0).trimmed().toLongLong()));
    m_txtBoardName->setText(g->TextMatrix(row, 1).trimmed());
    m_txtBoardDescription->setPlainText(GridRowDescriptions.value(row - 1).trimmed());
    m_txtBoardName->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    m_txtBoardDescription->setFont(QFont(QStringLiteral("Arial Unicode MS")));
}

void frmBoard::AssingValue()
{
    // The id box text becomes a number, and an empty box gives 0.
    m_record.Board_Id(idBox()->text().trimmed().toLongLong());
    m_record.Board_Name(m_txtBoardName->text().trimmed());
    m_record.Board_Desc(m_txtBoardDescription->toPlainText().trimmed());
}

bool frmBoard::Findingerror()
{
    // A blank name is refused before the duplicate query ever runs.
    if (m_txtBoardName->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("blank_board"), m_txtBoardName);
        return true;
    }
    if (duplicateFound()) {
        refuse(QStringLiteral("duplicateBoard"), m_txtBoardName);
        return true;
    }
    return false;
}

bool frmBoard::checkDuplicateEntry()
{
    // editedId() names the board to leave out, so a board being edited may keep its own name.
    return clsBoard::NameTaken(m_txtBoardName->text(), editedId());
}

bool frmBoard::retrieve(long p_navigate)
{
    const QString search = txtSearch()->text().trimmed();
    // The one search text fills both text arguments of RetriveGrid, and the list is sorted by
    // BoardName.
    return m_record.RetriveGrid(grid(), search, search, QStringLiteral("BoardName"), p_navigate);
}

void frmBoard::clearEntryFields()
{
    m_txtBoardName->clear();
    m_txtBoardDescription->clear();
}

QWidget* frmBoard::firstField() const
{
    return m_txtBoardName;
}

QString frmBoard::entryName() const
{
    return m_txtBoardName->text().trimmed();
}
