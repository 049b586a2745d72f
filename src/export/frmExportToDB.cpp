/*
 * Exports one board, class and set of subjects from the database in use into a new database file
 * in a folder the user picks. The constructor fills the source path and connects at once, so the
 * board list is ready on opening. Choosing a board fills the classes, and choosing a class fills
 * the subjects. lblExport_Click checks the selection and the destination, then stages a blank
 * database through PrepareDestination and asks for confirmation. It then runs clsDBSync once as a
 * data-entry database, and a second time as the chosen type unless data entry was chosen, before
 * moving the file into place. ExportRunning blocks a second export and closing the window while
 * one runs.
 */
#include "export/frmExportToDB.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/DatabaseFileRoutines.h"
#include "core/ExportFolder.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Processing.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/modFileUtils.h"
#include "export/DatabaseExportFile.h"
#include "export/DatabaseTransferQueries.h"
#include "export/clsDBSync.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseQueries.h"
#include "import/ImportWindowParts.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;
using namespace importparts;

namespace {

const QString kCaption = QStringLiteral("Export Access DB");
const QString kActiveTitle = QStringLiteral("Export to Access DB");
// Joined after "/Blank_" to name the blank database that PrepareDestination looks for in the
// program folder.
const QString kDatabaseName = QStringLiteral("Brenlow.mdb");

// Indexed together with kPictureNames and m_buttons: 0 browse source, 1 connect, 2 browse
// destination, 3 export.
const char* const kButtonNames[] = { "lblBrowseAccess", "lblConnect", "lblBrowseDestination", "lblExport" };
// Each picture name is given the suffixes _0 and _1 for the button's two images.
const char* const kPictureNames[] = { "imgBrowsAccess", "imgConnect", "imgBrowseDestination", "imgExport" };

} // namespace

frmExportToDB::frmExportToDB(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmExportToDB"), kCaption, QStringLiteral("Export"), parent)
{
    setProperty("Tag", QStringLiteral("Access DB"));
    setGeometry(platform::twRect(60, 250, 11805, 8895));
    setFont(fontOf("Verdana", 8.25, false));
    lblFormCaption()->setText(kCaption);
    lblFormCaption()->setFont(fontOf("Verdana", 9.75, true));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();

    // Opening: the source is the database in use.
    ShowExportControls(true);
    // Setting the text fires the textChanged handler, which clears the password and shows the
    // export panel. The network path is used whenever one is set; otherwise the local path is
    // used.
    m_txtAccessFile->setText(NetworkDatabasePath.isEmpty() ? LocalDatabasePath() : NetworkDatabasePath);
    // Connects without a click so the boards are listed on opening; lblConnect_Click reports any
    // failure itself.
    lblConnect_Click();
}

frmExportToDB::~frmExportToDB() = default;

void frmExportToDB::buildControls()
{
    using platform::twRect;
    // Builds button i: two pictures at the same place named from kPictureNames[i] plus _0 and _1,
    // the second passed true and hidden, then the clickable label over them. It returns the label
    // so callers can connect its click.
    auto button = [this](QWidget* parent, int i, const QString& caption, const QString& tip, const QRect& place) {
        Button& b = m_buttons[i];
        for (int k = 0; k < 2; ++k)
            b.picture[k] = buttonPicture(
                parent, QStringLiteral("%1_%2").arg(QLatin1String(kPictureNames[i])).arg(k), place, k == 1);
        b.picture[1]->hide();
        b.label = pictureButton(parent, QLatin1String(kButtonNames[i]), caption, place, buttonLook(tip));
        return b.label;
    };

    m_fraPath = new QGroupBox(QStringLiteral(" Select Destination Path "), this);
    m_fraPath->setObjectName(QStringLiteral("fraPath"));
    m_fraPath->setGeometry(twRect(120, 600, 11535, 1000));
    makeLabel(m_fraPath, QStringLiteral("Label9"), QStringLiteral("File Path:"), twRect(120, 400, 1200, 300));
    m_txtDestinationPath = new QLineEdit(m_fraPath);
    m_txtDestinationPath->setObjectName(QStringLiteral("txtDestinationPath"));
    m_txtDestinationPath->setGeometry(twRect(1400, 400, 8200, 300));
    m_txtDestinationPath->setEnabled(false);
    m_txtDestinationPath->setToolTip(QStringLiteral("Click Browse button to select Destination Path"));
    // Export becomes clickable as soon as a folder is chosen; lblExport_Click still checks board,
    // class and subjects itself.
    connect(m_txtDestinationPath, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_lblExport->setEnabled(!text.isEmpty()); });
    auto* browse = button(m_fraPath, 2, QStringLiteral("Browse"), QStringLiteral("Browse Destination Path"),
        twRect(9840, 400, 1200, 315));
    connect(browse, &platform::ClickableImage::clicked, this, &frmExportToDB::lblBrowseDestination_Click);

    m_fraBCSSelection = new QGroupBox(QStringLiteral("Select Board/Class/Subjects to export"), this);
    m_fraBCSSelection->setObjectName(QStringLiteral("fraBCSSelection"));
    m_fraBCSSelection->setGeometry(twRect(120, 1800, 11535, 5400));
    makeLabel(m_fraBCSSelection, QStringLiteral("Label6"), QStringLiteral("Board:"), twRect(120, 400, 1200, 300));
    m_cboBoard = catalogue::combo(m_fraBCSSelection, QStringLiteral("cboBoard"), twRect(1400, 400, 4000, 315));
    makeLabel(m_fraBCSSelection, QStringLiteral("Label7"), QStringLiteral("Class:"), twRect(120, 900, 1200, 300));
    m_cboClass = catalogue::combo(m_fraBCSSelection, QStringLiteral("cboClass"), twRect(1400, 900, 4000, 315));
    makeLabel(m_fraBCSSelection, QStringLiteral("Label8"), QStringLiteral("Subjects:"), twRect(120, 1400, 1200, 300));
    m_lstSubjects = new TwoColumnList(m_fraBCSSelection);
    m_lstSubjects->setObjectName(QStringLiteral("lstSubjects"));
    m_lstSubjects->setGeometry(twRect(1400, 1400, 4000, 3600));
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmExportToDB::cboBoard_Click);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmExportToDB::cboClass_Click);
    // Enables Export as soon as any subject is selected; this handler never disables it.
    connect(m_lstSubjects, &TwoColumnList::Change, this, [this] {
        for (int i = 0; i < m_lstSubjects->ListCount(); ++i)
            if (m_lstSubjects->Selected(i)) {
                m_lblExport->setEnabled(true);
                return;
            }
    });
    m_chkDemoProfile = new QCheckBox(QStringLiteral("Create user profile for Demo version"), m_fraBCSSelection);
    m_chkDemoProfile->setObjectName(QStringLiteral("chkDemoProfile"));
    m_chkDemoProfile->setGeometry(twRect(6000, 400, 4000, 300));
    // Hidden and disabled, so the user cannot tick it; its state is read only when the Demo type
    // is chosen.
    m_chkDemoProfile->hide();
    m_chkDemoProfile->setEnabled(false);

    m_lblExport = button(
        this, 3, QStringLiteral("Export"), QStringLiteral("Export from source DB."), twRect(10200, 7400, 1200, 400));
    // Kept apart so ShowExportControls can show the first picture and keep the second hidden.
    m_imgExport[0] = m_buttons[3].picture[0];
    m_imgExport[1] = m_buttons[3].picture[1];
    m_lblExport->setEnabled(false);
    connect(m_lblExport, &platform::ClickableImage::clicked, this, &frmExportToDB::lblExport_Click);

    m_fraOptionsMDBType = new QGroupBox(QStringLiteral("Export Type"), this);
    m_fraOptionsMDBType->setObjectName(QStringLiteral("fraOptionsMDBType"));
    m_fraOptionsMDBType->setToolTip(QStringLiteral("Select DB Type"));
    m_fraOptionsMDBType->setGeometry(twRect(6000, 7300, 4000, 900));
    // Caption and tooltip for each option. Index 2, data entry, skips the second engine run in
    // lblExport_Click.
    const char* types[][2] = { { "Regular", "Regular DB" }, { "Demo Only", "Demonstration DB" },
        { "DB for Data Entry", "DB for Data Entry" } };
    // The option array: one group named as the array, each button under its index.
    auto* optDBType = new QButtonGroup(m_fraOptionsMDBType);
    optDBType->setObjectName(QStringLiteral("optDBType"));
    for (int i = 0; i < 3; ++i) {
        m_optDBType[i] = new QRadioButton(QLatin1String(types[i][0]), m_fraOptionsMDBType);
        optDBType->addButton(m_optDBType[i], i);
        m_optDBType[i]->setObjectName(QStringLiteral("optDBType_%1").arg(i));
        m_optDBType[i]->setToolTip(QLatin1String(types[i][1]));
        m_optDBType[i]->setGeometry(twRect(120 + 1300 * i, 400, 1250, 300));
    }
    // With the frame hidden, this default is what the second run reads, so it runs as Regular.
    m_optDBType[0]->setChecked(true);
    m_fraOptionsMDBType->hide();

    // The source is always the database in use: its frame stays hidden.
    m_Frame2 = new QGroupBox(QStringLiteral("Select Source Database file (*.mdb)"), this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_Frame2->setGeometry(twRect(120, 7300, 5500, 1400));
    makeLabel(m_Frame2, QStringLiteral("Label3"), QStringLiteral("Database Path:"), twRect(120, 300, 1400, 300));
    m_txtAccessFile = new QLineEdit(m_Frame2);
    m_txtAccessFile->setObjectName(QStringLiteral("txtAccessFile"));
    m_txtAccessFile->setEnabled(false);
    m_txtAccessFile->setToolTip(QStringLiteral("Browse button to select Source Database"));
    m_txtAccessFile->setGeometry(twRect(1500, 300, 2500, 300));
    // Any change of the source path clears the password and resets the export panel, including the
    // class and subject lists.
    connect(m_txtAccessFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_txtAccessFile->setToolTip(text);
        m_txtPassword->clear();
        ShowExportControls(true);
    });
    makeLabel(m_Frame2, QStringLiteral("Label2"), QStringLiteral("Password:"), twRect(120, 800, 1400, 300));
    // Never holds the database key: the source opens with the program's own key.
    m_txtPassword = new QLineEdit(m_Frame2);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setMaxLength(50);
    m_txtPassword->setGeometry(twRect(1500, 800, 2500, 300));
    button(m_Frame2, 0, QStringLiteral("Browse"), QStringLiteral("Browse for Source Database File"),
        twRect(4100, 300, 1200, 315));
    auto* connectButton = button(m_Frame2, 1, QStringLiteral("Connect"), QStringLiteral("Connect to Source Database"),
        twRect(4100, 800, 1200, 315));
    connect(connectButton, &platform::ClickableImage::clicked, this, &frmExportToDB::lblConnect_Click);
    m_Frame2->hide();

    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    makeLabel(frame3, QStringLiteral("Label1"), QString(), twRect(120, 200, 5000, 300));
    frame3->hide();

    // The close image lights under the pointer (and stays lit, as the other buttons do not reset it).
    for (int k = 0; k < 2; ++k)
        if (auto* close = findChild<QWidget*>(QStringLiteral("imgClose_%1").arg(k)))
            close->installEventFilter(this);
}

// Enter or MouseMove over either close image lights it. Every event still reaches the base filter.
bool frmExportToDB::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
        MakeRolloverEffect(QStringLiteral("imgClose"));
    return ReviewWindow::eventFilter(watched, e);
}

void frmExportToDB::showEvent(QShowEvent* e)
{
    // ActiveFormTitle is the title used by this window's alerts; it is set again each time the
    // window shows.
    ActiveFormTitle = kActiveTitle;
    m_txtPassword->clear();
    ReviewWindow::showEvent(e);
}

void frmExportToDB::onUnload()
{
    // Drops the window's own source connection; FillBoards and ClearSourceQuestions find nothing
    // afterwards.
    m_source.reset();
    ChildFormOpen = false;
}

bool frmExportToDB::CloseForm()
{
    // Refused while an export runs, so the window cannot close during the engine runs.
    if (ExportRunning)
        return false;
    return ReviewWindow::CloseForm();
}

// The second export picture and the type options stay hidden whatever is passed. The password is
// cleared only when hiding, while the class choice and subject list are reset in both cases.
void frmExportToDB::ShowExportControls(bool visible)
{
    m_imgExport[0]->setVisible(visible);
    m_imgExport[1]->setVisible(false);
    m_lblExport->setVisible(visible);
    m_fraPath->setVisible(visible);
    m_fraBCSSelection->setVisible(visible);
    m_fraOptionsMDBType->hide();
    if (!visible)
        m_txtPassword->clear();
    m_cboClass->setListIndex(-1);
    m_lstSubjects->Clear();
}

int frmExportToDB::OpenMDB()
{
    // Opens SourceFilePath into m_source and returns 0 on success or a db error code.
    return DatabaseFileRoutines::OpenMDB(m_source, SourceFilePath);
}

void frmExportToDB::lblConnect_Click()
{
    try {
        // Stored before opening because OpenMDB reads SourceFilePath, not the text box.
        SourceFilePath = m_txtAccessFile->text();
        const int r = OpenMDB();
        // A wrong key or a file that is not a database keeps the panel as it is, so the user can
        // pick again.
        if (r == db::ErrNotADatabase || r == db::ErrWrongKey) {
            ShowAlert(QString(), -1,
                GetMessageText(QStringLiteral("frmExportToDB"), QStringLiteral("invalid_password")), 64,
                ActiveFormTitle);
            return;
        }
        // Any other error hides the export panel.
        if (r != 0) {
            dialogs::plainMessage(QStringLiteral("Unexptected Error occured, exiting..."), 16, ActiveFormTitle, this);
            ShowExportControls(false);
            return;
        }
        // The lists come from the global DBConnection, not from m_source opened just above.
        fillBoardsFrom(DBConnection.get());
        // Row 0 is "ALL", so cboBoard_Click only clears the classes and subjects here.
        m_cboBoard->setListIndex(0);
        cboBoard_Click();
        ShowExportControls(true);
    } catch (const std::exception& e) {
        dialogs::plainMessage(QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)),
            64, ActiveFormTitle, this);
    }
}

void frmExportToDB::fillBoardsFrom(db::Connection* connection)
{
    // "ALL" is added without item data, so real boards start at row 1. A null connection leaves
    // only "ALL". Boards are not limited by the user's rights, but classes and subjects are.
    m_cboBoard->Clear();
    m_cboBoard->AddItem(QStringLiteral("ALL"));
    if (connection)
        for (const auto& board : coursequeries::boards(*connection, SubjectLimit::everySubject()))
            m_cboBoard->AddItem(board.name, board.id);
}

void frmExportToDB::FillBoards()
{
    try {
        fillBoardsFrom(m_source.get());
    } catch (const std::exception& e) {
        // Reported once; the list stays as far as it was filled.
        ShowAlert(catalogue::descriptionOf(e) + QStringLiteral("\r\nin prjTessary.frmExportToDB.FillBoards "), -1,
            QString(), 0, QString());
    }
}

void frmExportToDB::cboBoard_Click()
{
    m_cboClass->Clear();
    m_lstSubjects->Clear();
    const int row = m_cboBoard->ListIndex();
    // Row 0 ("ALL") and -1 (none) both leave the class list empty, so an export then stops with
    // "Please select Board".
    if (row <= 0)
        return;
    try {
        for (const auto& c :
            coursequeries::classes(*DBConnection, m_cboBoard->ItemData(row), UserRights::subjectLimit()))
            m_cboClass->AddItem(c.name, c.id);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboBoard_Click"), e);
    }
}

void frmExportToDB::cboClass_Click()
{
    m_lstSubjects->Clear();
    const int row = m_cboClass->ListIndex();
    // The class list has no "ALL" row, so row 0 is a real class.
    if (row < 0)
        return;
    try {
        for (const auto& s :
            coursequeries::subjects(*DBConnection, m_cboClass->ItemData(row), UserRights::subjectLimit()))
            m_lstSubjects->AddItem(s.name, s.id);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboClass_Click"), e);
    }
}

void frmExportToDB::lblBrowseDestination_Click()
{
    // An empty result empties the box, which disables Export through its textChanged handler.
    m_txtDestinationPath->setText(mdlAPI::BrowseForFolder(this,
        QStringLiteral("Please select a destination folder. A folder name 'db' will be created in this folder.")));
}

int frmExportToDB::PrepareDestination(const QString& folder, QString& prepared, QStringList& made)
{
    // Trace: if the target exists, the user is asked, and an answer of 7 keeps it and returns 2.
    // Otherwise the folders are made. In both cases the blank must exist and is staged beside the
    // target, and `prepared` receives the unfinished file's name.
    const QString target = dbexport::TargetFile(folder);
    if (modFileUtils::FileExists(target)) {
        if (ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmExportToDB"), QStringLiteral("db_exists")), 68,
                ActiveFormTitle)
            == 7)
            return 2;
    } else {
        // Made parent first so "db" exists before its subfolders. Folders that already exist are
        // not listed in `made`, so a cancelled export never removes them.
        for (const QString& sub :
            { QStringLiteral("/db"), QStringLiteral("/db/images"), QStringLiteral("/db/media") }) {
            if (QDir(folder + sub).exists())
                continue;
            if (!modFileUtils::CreateFolder(folder + sub))
                return 1;
            made << folder + sub;
        }
    }
    const QString blank = platform::programFolder() + QStringLiteral("/Blank_") + kDatabaseName;
    if (!modFileUtils::FileExists(blank)) {
        ShowAlert(QString(), -1,
            QStringLiteral("Could not find blank database file blank_Brenlow.mdb. Make sure it is present in folder ")
                + platform::programFolder() + QStringLiteral("/"),
            64, ActiveFormTitle);
        return 1;
    }
    // The new database is built beside the target under a name of its own and replaces the target
    // only when complete: an existing database stays as it is until then, and for good when the
    // export is cancelled, fails or is cut off. What an export cut off left is cleared here.
    try {
        dbexport::StageBlank(blank, target);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, catalogue::descriptionOf(e), 64, ActiveFormTitle);
        return 1;
    }
    prepared = dbexport::UnfinishedFile(target);
    return 0;
}

// ExportRunning is set first and reset on every return path, and once more after the try block.
// This keeps a second click or CloseForm out while the engine runs.
void frmExportToDB::lblExport_Click()
{
    if (ExportRunning)
        return;
    ExportRunning = true;
    QString target;
    QString prepared;
    QStringList madeFolders;
    QStringList fileProblems;
    auto engine = std::make_unique<clsDBSync>();
    qint64 boardId = -1;
    qint64 classId = -1;
    QString subjectIds;
    // The engine is destroyed before the staged file is removed. The file is removed only when
    // something was staged, and the panel is hidden afterwards.
    auto failed = [&](const QString& description) {
        engine.reset();
        if (!prepared.isEmpty())
            dbexport::RemoveUnfinished(target);
        modUtility::CloseProcessingWindow();
        ShowAlert(QStringLiteral("Export To DB"), -1, description, 20, AppTitle);
        ShowExportControls(false);
    };
    // Merges the file problems of each run without repeats, so a line reported by both runs shows
    // once.
    auto collectProblems = [&] {
        for (const QString& line : dbsync::FileProblems(engine->DBSyncReport()))
            if (!fileProblems.contains(line))
                fileProblems << line;
    };
    try {
        const QString folder = m_txtDestinationPath->text();
        if (folder.isEmpty()) {
            dialogs::plainMessage(QStringLiteral("Please select Destination database path."), 16, AppTitle, this);
            ExportRunning = false;
            return;
        }
        // "ALL" or no board leaves boardId at -1. The text test also catches any row whose caption
        // is "ALL".
        if (m_cboBoard->ListIndex() > 0 && m_cboBoard->Text() != QLatin1String("ALL"))
            boardId = m_cboBoard->ItemData(m_cboBoard->ListIndex());
        // A class is read only with a board, and subjects only with a class. So the checks below
        // name the first missing level: with a board and no class, the message is "Please select
        // Class".
        if (boardId != -1 && m_cboClass->ListIndex() >= 0)
            classId = m_cboClass->ItemData(m_cboClass->ListIndex());
        if (classId != -1) {
            QList<qint64> ids;
            for (int i = 0; i < m_lstSubjects->ListCount(); ++i)
                if (m_lstSubjects->Selected(i))
                    ids << m_lstSubjects->ItemData(i);
            subjectIds = core::joinIds(ids);
        }
        QString check;
        if (boardId == -1)
            check = QStringLiteral("Please select Board");
        else if (classId == -1)
            check = QStringLiteral("Please select Class");
        else if (subjectIds.isEmpty())
            check = QStringLiteral("Please select Subject");
        if (!check.isEmpty()) {
            dialogs::plainMessage(check, 0, AppTitle, this);
            ExportRunning = false;
            return;
        }
        // The export replaces the database it makes: never the one in use (reached through the
        // program folder, a link to it or any other spelling), which it reads from. Nor does a new
        // database go into a folder of the database in use, or anywhere inside the program's "db" folder.
        target = dbexport::TargetFile(folder);
        QString refused;
        if (dbexport::IsOneOf(target,
                { m_txtAccessFile->text(), DBConnection && DBConnection->isOpen() ? DBConnection->path() : QString(),
                    LocalDatabasePath() }))
            refused = QStringLiteral(" holds the database in use, which cannot be replaced by an export.");
        else if (modUtility::IsInsideDatabaseFolder(folder))
            refused = QStringLiteral(" is a folder of the database in use or lies in the program's database "
                                     "folder; an exported database cannot be made there.");
        if (!refused.isEmpty()) {
            dialogs::plainMessage(QStringLiteral("The folder ") + folder + refused
                    + QStringLiteral(" Please select another destination folder."),
                16, AppTitle, this);
            ExportRunning = false;
            return;
        }
        // Both 1 and 2 stop here. Nothing was staged on 2, and on 1 `prepared` stays empty.
        if (PrepareDestination(folder, prepared, madeFolders) != 0) {
            ExportRunning = false;
            return;
        }
        if (dialogs::plainMessage(QStringLiteral("Are you sure you want to export data to ") + folder, 1 + 64,
                QStringLiteral("Export Confirmation"), this)
            != 1) {
            // Nothing of the export stays: neither the blank copy nor the folders made for it.
            dbexport::RemoveUnfinished(target);
            // Removed in reverse, so images and media go before "db". QDir::rmdir leaves any
            // folder that is not empty.
            for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
                QDir().rmdir(*it);
            ShowExportControls(true);
            ExportRunning = false;
            return;
        }
        // Recorded before the runs, so it holds these ids even if a run fails.
        SelectedSubjectIDs = subjectIds;
        engine->SetSourcePath(m_txtAccessFile->text());
        // The engine writes into the staged unfinished file; the target is untouched until
        // PutInPlace.
        engine->SetDestinationPath(prepared);
        // The first run always builds the data-entry database. Board, class and subjects are set
        // again with the chosen type before the second run.
        engine->DBType(dbsync::DataEntry);
        engine->DataFlowDirection(1);
        engine->SelectedBoardID(boardId);
        engine->SelectedClassID(classId);
        engine->SelectedSubjectIDs(subjectIds);
        if (!engine->SyncDB()) {
            failed(QString());
            ExportRunning = false;
            return;
        }
        collectProblems();
        // Option 2 (data entry) needs no second run. Otherwise option 1 runs as DemoOnly and
        // passes the demo profile flag, and any other choice runs as Regular.
        if (!m_optDBType[2]->isChecked()) {
            engine->DBType(m_optDBType[1]->isChecked() ? dbsync::DemoOnly : dbsync::Regular);
            if (m_optDBType[1]->isChecked())
                engine->CreateDemoUserProfile(m_chkDemoProfile->isChecked());
            engine->SelectedBoardID(boardId);
            engine->SelectedClassID(classId);
            engine->SelectedSubjectIDs(subjectIds);
            engine->DataFlowDirection(1);
            modUtility::ShowProcessingWindow(QStringLiteral("Exporting Data"));
            const bool ran = engine->SyncDB();
            modUtility::CloseProcessingWindow();
            if (!ran) {
                failed(QString());
                ExportRunning = false;
                return;
            }
            collectProblems();
        }
        // The engine is destroyed before the staged file takes the target's place.
        engine.reset();
        // Both runs have finished: the new database takes the target's place whole.
        dbexport::PutInPlace(target, DatabaseKey());
        // Cleared so that failed(), if a later exception reaches it, no longer removes the
        // unfinished file.
        prepared.clear();
        ExportRunning = false;
        ShowAlert(QString(), -1, QStringLiteral("Export completed successfully."), 0, kActiveTitle);
        if (!fileProblems.isEmpty())
            ShowAlert(QString(), -1, dbsync::FileProblemsMessage(fileProblems), 48, kActiveTitle);
    } catch (const std::exception& e) {
        // Any exception, including one from PutInPlace, ends in failed(). ExportRunning is reset
        // just after.
        failed(catalogue::descriptionOf(e));
    }
    ExportRunning = false;
}

void frmExportToDB::MakeRolloverEffect(const QString& name)
{
    DatabaseFileRoutines::MakeRolloverEffect(this, name);
}

// --- routines the window answers by name ----------------------------------------------------------

bool frmExportToDB::FileExists(const QString& path)
{
    // These routines pass their arguments straight to DatabaseFileRoutines. Only
    // ClearSourceQuestions adds the window's source connection and caption.
    return DatabaseFileRoutines::FileExists(path);
}

bool frmExportToDB::CopyFileWindowsWay(const QString& source, const QString& destination)
{
    return DatabaseFileRoutines::CopyFileWindowsWay(source, destination);
}

qint16 frmExportToDB::MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous)
{
    return DatabaseFileRoutines::MixedRandom(a, b, m, previous);
}

QString frmExportToDB::BackupLocalDatabase()
{
    return DatabaseFileRoutines::BackupLocalDatabase();
}

bool frmExportToDB::ClearSourceQuestions()
{
    // Returns false before Connect has opened m_source and after onUnload has dropped it.
    if (!m_source)
        return false;
    return DatabaseFileRoutines::ClearSourceQuestions(*m_source, SourceFilePath, lblFormCaption()->text());
}

QString frmExportToDB::FieldTypeName(int code)
{
    return DatabaseFileRoutines::FieldTypeName(code);
}
