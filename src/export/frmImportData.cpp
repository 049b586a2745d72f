/*
 * Imports one subject from another database file into a subject of the program's own database. The
 * user picks a file, which cannot be the program's own, and Connect opens it as m_source and the
 * program's database as m_destination. Connect then fills two chains of three combo boxes:
 * m_cbo[0..2] for the source and m_cbo[3..5] for the destination. Import checks that both chains
 * are complete and hands the two files to clsDBSync, which copies the source subject's data into
 * the destination subject. A hidden generator can also write dummy questions into the source file.
 * ImportRunning blocks a second import and closing the window while one runs.
 */
#include "export/frmImportData.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/DatabaseFileRoutines.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/modFileUtils.h"
#include "export/DatabaseTransferQueries.h"
#include "export/DummyQuestions.h"
#include "export/clsDBSync.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseQueries.h"
#include "import/ImportWindowParts.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace modMainModule;
using namespace importparts;

namespace {

const QString kCaption = QStringLiteral("Import Data");
const QString kTitle = QStringLiteral("Import Access Data");

// The default title is read at each call, so it is whatever ActiveFormTitle holds at that moment.
void alert(const QString& text, const QString& title = ActiveFormTitle)
{
    ShowAlert(QString(), -1, text, 64, title);
}

} // namespace

frmImportData::frmImportData(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmImportData"), kCaption, QStringLiteral("Import From"), parent)
{
    setProperty("Tag", QStringLiteral("Access DB"));
    setGeometry(platform::twRect(60, 250, 11805, 8895));
    setFont(fontOf("Verdana", 8.25, false));
    lblFormCaption()->setText(kTitle);
    lblFormCaption()->setFont(fontOf("Verdana", 9.75, true));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();
    // Opening: nothing chosen; the selection shows after Connect.
    ShowImportControls(false);
    m_txtAccessFile->clear();
}

frmImportData::~frmImportData() = default;

void frmImportData::buildControls()
{
    using platform::twRect;
    auto* frame2
        = new QGroupBox(QStringLiteral("Select Source Database file (*.mdb) from where you want to Import Data"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twRect(120, 600, 11535, 1300));
    auto* label3
        = makeLabel(frame2, QStringLiteral("Label3"), QStringLiteral("Database Path:"), twRect(120, 400, 1400, 300));
    label3->setToolTip(QStringLiteral("Use Browse button to select Source Database"));
    m_txtAccessFile = new QLineEdit(frame2);
    m_txtAccessFile->setObjectName(QStringLiteral("txtAccessFile"));
    m_txtAccessFile->setGeometry(twRect(1600, 400, 7900, 300));
    m_txtAccessFile->setEnabled(false);
    m_txtAccessFile->setToolTip(QStringLiteral("Use Browse button to select Source Database"));
    // Any change of path hides the selection and Import, so Connect must be clicked again for the
    // new file.
    connect(m_txtAccessFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_txtAccessFile->setToolTip(text);
        ShowImportControls(false);
    });
    // Background pictures for the Browse and Connect labels drawn over them at the same places; no
    // pointers are kept.
    buttonPicture(frame2, QStringLiteral("imgBrowsAccess"), twRect(9840, 400, 1200, 315), false);
    buttonPicture(frame2, QStringLiteral("imgConnect"), twRect(9840, 800, 1200, 315), false);
    auto* browse = pictureButton(frame2, QStringLiteral("lblBrowseAccess"), QStringLiteral("Browse"),
        twRect(9840, 400, 1200, 315), buttonLook(QStringLiteral("Browse for Database Path")));
    connect(browse, &platform::ClickableImage::clicked, this, &frmImportData::lblBrowseAccess_Click);
    // Kept hidden and empty: the other file opens with the program's own key.
    makeLabel(frame2, QStringLiteral("Label2"), QStringLiteral("Password:"), twRect(120, 800, 1400, 300))->hide();
    m_txtPassword = new QLineEdit(frame2);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setMaxLength(50);
    m_txtPassword->hide();
    auto* connectButton = pictureButton(frame2, QStringLiteral("lblConnect"), QStringLiteral("Connect"),
        twRect(9840, 800, 1200, 315), buttonLook(QStringLiteral("Connect to Source Database")));
    connect(connectButton, &platform::ClickableImage::clicked, this, &frmImportData::lblConnect_Click);

    m_Frame4 = new QGroupBox(QStringLiteral("Select Source Board, Class and Subjects "), this);
    m_Frame4->setObjectName(QStringLiteral("Frame4"));
    m_Frame4->setGeometry(twRect(120, 2100, 5000, 3600));
    m_fraDestination = new QGroupBox(QStringLiteral(" Select Destination Board, Class and Subject "), this);
    m_fraDestination->setObjectName(QStringLiteral("fraDestination"));
    m_fraDestination->setGeometry(twRect(6600, 2100, 5000, 3600));
    // Each row gives a label name, a caption and a combo name. Rows 0-2 go in the source frame and
    // rows 3-5 in the destination frame.
    const char* rows[6][3] = { { "Label6", "Board     :", "cboBoard" }, { "Label7", "Class      :", "cboClass" },
        { "Label8", "Subjects :", "cboSubject" }, { "lbl", "Board   :", "cboDestBoard" },
        { "Label9", "Class    :", "cboDestClass" }, { "Label10", "Subject :", "cboDestSubject" } };
    for (int i = 0; i < 6; ++i) {
        QWidget* frame = i < 3 ? static_cast<QWidget*>(m_Frame4) : m_fraDestination;
        // Rows are 500 twips apart within each frame: i = 4 goes to the destination frame at top
        // 400 + 500 × 1 = 900.
        const int top = 400 + 500 * (i % 3);
        makeLabel(frame, QLatin1String(rows[i][0]), QLatin1String(rows[i][1]), twRect(120, top, 1200, 300));
        m_cbo[i] = catalogue::combo(frame, QLatin1String(rows[i][2]), twRect(1400, top, 3400, 315));
    }
    // Only the board and class combos drive the next list; the subject combos (2 and 5) only hold
    // the choice.
    connect(m_cbo[0], &TwoColumnCombo::Click, this, &frmImportData::cboBoard_Click);
    connect(m_cbo[1], &TwoColumnCombo::Click, this, &frmImportData::cboClass_Click);
    connect(m_cbo[3], &TwoColumnCombo::Click, this, &frmImportData::cboDestBoard_Click);
    connect(m_cbo[4], &TwoColumnCombo::Click, this, &frmImportData::cboDestClass_Click);

    // The generator of test questions: hidden controls.
    auto* label4 = makeLabel(
        m_Frame4, QStringLiteral("Label4"), QStringLiteral("Number of Chapters:"), twRect(120, 2000, 2200, 300));
    m_txtNumberofChapter = new QLineEdit(m_Frame4);
    m_txtNumberofChapter->setObjectName(QStringLiteral("txtNumberofChapter"));
    // Two digits allow up to 99 chapters; the question box below allows three digits, up to 999.
    m_txtNumberofChapter->setMaxLength(2);
    m_txtNumberofChapter->setGeometry(twRect(2400, 2000, 800, 300));
    auto* label5 = makeLabel(
        m_Frame4, QStringLiteral("Label5"), QStringLiteral("Number of Questions:"), twRect(120, 2400, 2200, 300));
    m_txtNumberofQuestion = new QLineEdit(m_Frame4);
    m_txtNumberofQuestion->setObjectName(QStringLiteral("txtNumberofQuestion"));
    m_txtNumberofQuestion->setMaxLength(3);
    m_txtNumberofQuestion->setGeometry(twRect(2400, 2400, 800, 300));
    m_txtNumberofChapter->installEventFilter(this);
    m_txtNumberofQuestion->installEventFilter(this);
    auto* imgDummy = buttonPicture(m_Frame4, QStringLiteral("imgDummyQuestions"), twRect(120, 2900, 3000, 315), false);
    auto* dummy = pictureButton(m_Frame4, QStringLiteral("lblDummyQuestions"),
        QStringLiteral("Generate Dummy Questions"), twRect(120, 2900, 3000, 315), buttonLook(QString()));
    connect(dummy, &platform::ClickableImage::clicked, this, &frmImportData::lblDummyQuestions_Click);
    for (QWidget* w : std::initializer_list<QWidget*> {
             label4, m_txtNumberofChapter, label5, m_txtNumberofQuestion, imgDummy, dummy })
        w->hide();

    m_imgArrow = new QLabel(QStringLiteral("→"), this);
    m_imgArrow->setObjectName(QStringLiteral("imgArrow"));
    m_imgArrow->setAlignment(Qt::AlignCenter);
    m_imgArrow->setFont(fontOf("Verdana", 24, true));
    m_imgArrow->setGeometry(twRect(5300, 3500, 1100, 600));
    const QRect importPlace = twRect(5300, 4400, 1200, 400);
    // The second picture is passed true and is kept hidden by ShowImportControls.
    m_imgImport[0] = buttonPicture(this, QStringLiteral("imgImport_0"), importPlace, false);
    m_imgImport[1] = buttonPicture(this, QStringLiteral("imgImport_1"), importPlace, true);
    m_lblImport = pictureButton(this, QStringLiteral("lblImport"), QStringLiteral("Import"), importPlace,
        buttonLook(QStringLiteral("Import from source DB.")));
    connect(m_lblImport, &platform::ClickableImage::clicked, this, &frmImportData::lblImport_Click);

    m_Frame3 = new QGroupBox(this);
    m_Frame3->setObjectName(QStringLiteral("Frame3"));
    m_Frame3->setGeometry(twRect(120, 6000, 11535, 1200));
    m_Label1 = makeLabel(m_Frame3, QStringLiteral("Label1"), QString(), twRect(120, 200, 11000, 300));
    m_ProgressBar1 = new QProgressBar(m_Frame3);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setGeometry(twRect(120, 600, 11000, 300));
    m_Frame3->hide();
}

void frmImportData::showEvent(QShowEvent* e)
{
    // Alerts from this window use kCaption as title, while the caption label shows kTitle.
    ActiveFormTitle = kCaption;
    ReviewWindow::showEvent(e);
}

void frmImportData::keyPressEvent(QKeyEvent* e)
{
    // Escape goes through CloseForm, so it also does nothing while an import runs.
    if (e->key() == Qt::Key_Escape) {
        CloseForm();
        return;
    }
    ReviewWindow::keyPressEvent(e);
}

// Keys with no text, such as Shift, pass, and so do Tab, Backspace and the arrows. A single digit
// passes. Anything else, such as "a", raises an alert, keeps focus and is consumed, so it is never
// typed.
bool frmImportData::eventFilter(QObject* watched, QEvent* e)
{
    // The number boxes take digits and backspace only.
    if ((watched == m_txtNumberofChapter || watched == m_txtNumberofQuestion) && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        const bool editingKey = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || text.isEmpty();
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        if (!digit && !editingKey) {
            ShowAlert(QString(), -1, QStringLiteral("Please enter Valid Numeric Value."), 5, ActiveFormTitle);
            static_cast<QWidget*>(watched)->setFocus();
            return true;
        }
    }
    return ReviewWindow::eventFilter(watched, e);
}

void frmImportData::onUnload()
{
    // Drops both connections; lists and the generator need a new Connect afterwards.
    m_source.reset();
    m_destination.reset();
    ChildFormOpen = false;
}

bool frmImportData::CloseForm()
{
    if (ImportRunning)
        return false;
    return ReviewWindow::CloseForm();
}

// Unlike the export window, this neither clears the combos nor resets their choices.
void frmImportData::ShowImportControls(bool visible)
{
    m_imgImport[0]->setVisible(visible);
    m_imgImport[1]->setVisible(false);
    m_lblImport->setVisible(visible);
    m_Frame4->setVisible(visible);
    m_fraDestination->setVisible(visible);
    m_imgArrow->setVisible(visible);
}

// --- the source file --------------------------------------------------------------------------

void frmImportData::lblBrowseAccess_Click()
{
    // Cleared before the dialog, so a cancelled dialog leaves no path and the selection hidden.
    m_txtAccessFile->clear();
    const QString path = dialogs::getOpenFileName(
        this, QStringLiteral("Open"), QString(), QStringLiteral("MS Access file (*.mdb);;All files (*)"));
    if (!path.isEmpty())
        chooseSource(path);
}

void frmImportData::chooseSource(const QString& path)
{
    m_txtAccessFile->clear();
    // Any spelling of the program's own file (a link, "..", a relative path) is the same file.
    if (DatabaseTransferQueries::SameFile(path, LocalDatabasePath())) {
        ShowAlert(QString(), -1,
            QStringLiteral("Application's database can't be SOURCE for importing! Please select different source "
                           "database."),
            64, AppTitle);
        return;
    }
    // Setting the text fires the handler that hides the selection until Connect.
    m_txtAccessFile->setText(path);
}

int frmImportData::OpenMDB()
{
    // Opens SourceFilePath into m_source and returns 0 on success or a db error code.
    return DatabaseFileRoutines::OpenMDB(m_source, SourceFilePath);
}

int frmImportData::OpenDestMDB()
{
    return DatabaseFileRoutines::OpenDestMDB(m_destination);
}

void frmImportData::lblConnect_Click()
{
    try {
        // Trimmed before the checks, so a path of spaces counts as none.
        const QString path = m_txtAccessFile->text().trimmed();
        if (path.isEmpty()) {
            alert(GetMessageText(QStringLiteral("frmImportData"), QStringLiteral("select_mdb")));
            return;
        }
        if (!modFileUtils::FileExists(path)) {
            alert(GetMessageText(QStringLiteral("common"), QStringLiteral("no_file")));
            return;
        }
        // Stored before opening because OpenMDB reads SourceFilePath.
        SourceFilePath = path;
        const int r = OpenMDB();
        if (r == db::ErrNotADatabase || r == db::ErrWrongKey) {
            alert(GetMessageText(QStringLiteral("frmImportData"), QStringLiteral("invalid_password")));
            return;
        }
        if (r != 0) {
            dialogs::plainMessage(QStringLiteral("Unexptected Error occured, exiting..."), 16, ActiveFormTitle, this);
            ShowImportControls(false);
            return;
        }
        // Order: source boards are filled and their choices cleared, the panel is shown, then the
        // destination is opened and listed.
        alert(GetMessageText(QStringLiteral("common"), QStringLiteral("connected")), kCaption);
        FillBoards();
        // No source combo keeps a choice, so ValidateSelection fails until the user picks again.
        for (int i = 0; i < 3; ++i)
            m_cbo[i]->setListIndex(-1);
        m_txtNumberofChapter->clear();
        m_txtNumberofQuestion->clear();
        ShowImportControls(true);
        // Opened after the source succeeded. fillBoards returns early on a null connection, so
        // FillDestBoards may leave the list empty.
        const int d = OpenDestMDB();
        FillDestBoards();
        for (int i = 3; i < 6; ++i)
            m_cbo[i]->setListIndex(-1);
        // A failed destination hides the panel again, while the source connection stays open.
        if (d != 0) {
            dialogs::plainMessage(QStringLiteral("Unexptected Error occured, exiting..."), 16, ActiveFormTitle, this);
            ShowImportControls(false);
        }
    } catch (const std::exception& e) {
        dialogs::plainMessage(QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)),
            64, ActiveFormTitle, this);
    }
}

// --- the lists ------------------------------------------------------------------------------------

// The source file is listed whole: its ids are not the ids the user's subjects have. The destination
// is the program's own file, into which the user imports only under the subjects the user may see.
SubjectLimit frmImportData::limitOf(const TwoColumnCombo* list) const
{
    // Decided by pointer: the three source combos are unlimited, and the three destination combos
    // follow the user's subject limit.
    return list == m_cbo[0] || list == m_cbo[1] || list == m_cbo[2] ? SubjectLimit::everySubject()
                                                                    : UserRights::subjectLimit();
}

void frmImportData::fillBoards(TwoColumnCombo* list, db::Connection* connection)
{
    // Unlike the export window, no "ALL" row is added: row 0 is a real board.
    list->Clear();
    if (!connection)
        return;
    try {
        for (const auto& row : coursequeries::boards(*connection, limitOf(list), coursequeries::Order::ByName))
            list->AddItem(row.name, row.id);
    } catch (const std::exception& e) {
        // Reported once; the list stays as far as it was filled.
        ShowAlert(catalogue::descriptionOf(e) + QStringLiteral("\r\nin prjTessary.frmImportData.FillBoards "), -1,
            QString(), 0, QString());
    }
}

void frmImportData::fillClasses(
    TwoColumnCombo* board, TwoColumnCombo* classes, TwoColumnCombo* subjects, db::Connection* c)
{
    // Both dependent lists are cleared first, so a subject of the previous board never stays. With
    // no board chosen or no connection, both stay empty.
    classes->Clear();
    subjects->Clear();
    if (board->ListIndex() < 0 || !c)
        return;
    try {
        for (const auto& row : coursequeries::classes(
                 *c, board->ItemData(board->ListIndex()), limitOf(classes), coursequeries::Order::ByName))
            classes->AddItem(row.name, row.id);
    } catch (const std::exception& e) {
        // Reported under "cboBoard_Click" for the source and the destination chains alike.
        reportError(QStringLiteral("cboBoard_Click"), e);
    }
}

void frmImportData::fillSubjects(TwoColumnCombo* classes, TwoColumnCombo* subjects, db::Connection* c)
{
    // Cleared first, so choosing another class never leaves the previous class's subjects behind.
    subjects->Clear();
    if (classes->ListIndex() < 0 || !c)
        return;
    try {
        for (const auto& row : coursequeries::subjects(
                 *c, classes->ItemData(classes->ListIndex()), limitOf(subjects), coursequeries::Order::ByName))
            subjects->AddItem(row.name, row.id);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboClass_Click"), e);
    }
}

void frmImportData::FillBoards()
{
    fillBoards(m_cbo[0], m_source.get());
}

void frmImportData::FillDestBoards()
{
    fillBoards(m_cbo[3], m_destination.get());
}

void frmImportData::cboBoard_Click()
{
    fillClasses(m_cbo[0], m_cbo[1], m_cbo[2], m_source.get());
}

void frmImportData::cboClass_Click()
{
    fillSubjects(m_cbo[1], m_cbo[2], m_source.get());
}

void frmImportData::cboDestBoard_Click()
{
    fillClasses(m_cbo[3], m_cbo[4], m_cbo[5], m_destination.get());
}

void frmImportData::cboDestClass_Click()
{
    fillSubjects(m_cbo[4], m_cbo[5], m_destination.get());
}

// --- import -----------------------------------------------------------------------------------------

bool frmImportData::ValidateSelection()
{
    QString text;
    // Checked level by level, each for both sides at once. With a source board and no destination
    // board, the boards message shows even if the classes are missing too.
    if (m_cbo[0]->ListIndex() < 0 || m_cbo[3]->ListIndex() < 0)
        text = QStringLiteral("Please select both source and destination Boards.");
    else if (m_cbo[1]->ListIndex() < 0 || m_cbo[4]->ListIndex() < 0)
        text = QStringLiteral("Please select both source and destination Classes.");
    else if (m_cbo[2]->ListIndex() < 0 || m_cbo[5]->ListIndex() < 0)
        text = QStringLiteral("Please select both source and destination Subjects.");
    if (text.isEmpty())
        return true;
    ShowAlert(QString(), -1, text, 64, AppTitle);
    return false;
}

void frmImportData::lblImport_Click()
{
    // ImportRunning is set here and reset after the try block on every path, because the catch
    // handles all std exceptions.
    if (ImportRunning)
        return;
    ImportRunning = true;
    std::unique_ptr<clsDBSync> engine;
    try {
        if (ValidateSelection()) {
            engine = std::make_unique<clsDBSync>();
            // An answer of 7 declines the import and only hides the panel; the engine is then
            // dropped unused.
            if (ShowAlert(QString(), -1,
                    QStringLiteral("Are you sure you want to import data from ") + m_txtAccessFile->text(), 68,
                    QStringLiteral("Import Confirmation"))
                == 7) {
                ShowImportControls(false);
            } else {
                engine->SetDestinationPath(LocalDatabasePath());
                engine->SetSourcePath(m_txtAccessFile->text());
                engine->DataFlowDirection(0);
                // Read before the connections are dropped, since the combos keep the ids as item
                // data.
                const qint64 sourceSubject = m_cbo[2]->ItemData(m_cbo[2]->ListIndex());
                const qint64 destSubject = m_cbo[5]->ItemData(m_cbo[5]->ListIndex());
                // The window's own connections are let go: the engine opens both files itself.
                m_source.reset();
                m_destination.reset();
                modUtility::ShowProcessingWindow(QStringLiteral("Importing Data"));
                const bool copied = engine->TransferJustSubjectData(sourceSubject, destSubject);
                modUtility::CloseProcessingWindow();
                // A file that did not open has been reported by the engine: no success then.
                if (copied) {
                    ShowImportControls(false);
                    ShowAlert(QString(), -1, QStringLiteral("Import completed successfully."), 0, kCaption);
                    const QStringList problems = dbsync::FileProblems(engine->DBSyncReport());
                    if (!problems.isEmpty())
                        ShowAlert(QString(), -1, dbsync::FileProblemsMessage(problems), 48, kCaption);
                }
            }
        }
    } catch (const std::exception& e) {
        // Closes the processing window first so the error alert is not hidden behind it.
        modUtility::CloseProcessingWindow();
        ShowAlert(QStringLiteral("Import Data"), -1, catalogue::descriptionOf(e), 16, AppTitle);
    }
    ImportRunning = false;
    // The engine is destroyed before the final close of the processing window. That close runs on
    // every path, including ones where the window was never shown.
    engine.reset();
    modUtility::CloseProcessingWindow();
}

// --- the generator of test questions ---------------------------------------------------------------

void frmImportData::lblDummyQuestions_Click()
{
    // Each check holds its result, message and the control to focus. All are evaluated up front
    // and the first failing one is reported.
    struct Check
    {
        bool failed;
        const char* text;
        QWidget* focus;
    };
    // Example: with a class chosen whose subject list is empty, the message is "No subjects are
    // available for this class." and focus goes to the class combo.
    const Check checks[] = {
        { m_cbo[0]->ListIndex() < 0, "Please select a board.", m_cbo[0] },
        { m_cbo[1]->ListIndex() < 0, "Please select a class.", m_cbo[1] },
        { m_cbo[2]->ListCount() == 0, "No subjects are available for this class.", m_cbo[1] },
        { m_cbo[2]->ListIndex() < 0, "Please select a subject.", m_cbo[2] },
        { m_txtNumberofQuestion->text().isEmpty(), "Please enter Number of Questions.", m_txtNumberofQuestion },
    };
    for (const Check& c : checks)
        if (c.failed) {
            dialogs::plainMessage(QLatin1String(c.text), 64, ActiveFormTitle, this);
            c.focus->setFocus();
            return;
        }
    // Without an open source connection the generator stops silently.
    if (!m_source)
        return;
    // The generator writes into the source file, so it asks before going on.
    if (dialogs::plainMessage(QStringLiteral("This will generate dummy questions in selected [Source] database, Do you "
                                             "want to continue?"),
            4 + 64, ActiveFormTitle, this)
        != 6)
        return;
    // An empty chapter box gives 0 from QString::toInt, and the question box was checked above.
    const int chapters = m_txtNumberofChapter->text().toInt();
    const int questions = m_txtNumberofQuestion->text().toInt();
    // Keeps the wait cursor until the function returns, on every path.
    platform::WaitCursor wait;
    m_Frame3->show();
    // At least 1 so the bar has a range: 0 chapters gives 0..1. The callback clamps the value, so
    // with 5 chapters, chapter 7 shows as 5.
    m_ProgressBar1->setRange(0, std::max(chapters, 1));
    try {
        DummyQuestions::GenerateDummyQuestions(*m_source, m_cbo[0]->ItemData(m_cbo[0]->ListIndex()),
            m_cbo[1]->ItemData(m_cbo[1]->ListIndex()), m_cbo[2]->ItemData(m_cbo[2]->ListIndex()), chapters, questions,
            [this](const QString& subject, int chapter, int question) {
                m_Label1->setText(QStringLiteral("Dummy questions generation of Subject %1, Chapter %2, Question No. "
                                                 "%3 in Progress ......")
                                      .arg(subject)
                                      .arg(chapter)
                                      .arg(question));
                m_ProgressBar1->setValue(std::min(chapter, m_ProgressBar1->maximum()));
            });
    } catch (const std::exception& e) {
        // Trimmed so an empty error number leaves no leading space.
        m_Frame3->hide();
        ShowAlert(QString(), -1,
            QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)).trimmed(), 64,
            kCaption);
        return;
    }
    m_Label1->setText(QStringLiteral("Dummy Questions Generated."));
    // Reset after success; the label keeps its final text while the message shows.
    m_ProgressBar1->setValue(0);
    dialogs::plainMessage(
        QStringLiteral("Dummy Questions Generated in selected [Source] database."), 64, ActiveFormTitle, this);
    m_Frame3->hide();
    // Hidden so the user connects again before importing.
    ShowImportControls(false);
}

// --- routines the window answers by name ----------------------------------------------------------

bool frmImportData::FileExists(const QString& path)
{
    // These routines pass their arguments straight to DatabaseFileRoutines. Only
    // ClearSourceQuestions adds the window's source connection and caption.
    return DatabaseFileRoutines::FileExists(path);
}

bool frmImportData::CopyFileWindowsWay(const QString& source, const QString& destination)
{
    return DatabaseFileRoutines::CopyFileWindowsWay(source, destination);
}

qint16 frmImportData::MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous)
{
    return DatabaseFileRoutines::MixedRandom(a, b, m, previous);
}

QString frmImportData::BackupLocalDatabase()
{
    return DatabaseFileRoutines::BackupLocalDatabase();
}

bool frmImportData::ClearSourceQuestions()
{
    // Returns false before Connect, after onUnload, and after an import has dropped m_source.
    if (!m_source)
        return false;
    return DatabaseFileRoutines::ClearSourceQuestions(*m_source, SourceFilePath, lblFormCaption()->text());
}

QString frmImportData::FieldTypeName(int code)
{
    return DatabaseFileRoutines::FieldTypeName(code);
}
