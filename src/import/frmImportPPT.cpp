/*
 * Imports the slides of a .pptx presentation into a chosen board, class, subject and chapter,
 * optionally taking media files from a chosen folder. The course lists cascade: a board choice
 * refills the classes, a class choice refills the subjects, a subject choice refills the chapters,
 * and each clears every list below it first. lblImport_Click checks the choices and the file, asks
 * for confirmation, then passes a SlideImportChoices to SlideTransfer::TransferSlides;
 * ImportRunning guards it against re-entry and also makes CloseForm refuse. Every query goes
 * through connection(), and several members only forward to DatabaseFileRoutines or SlideTransfer.
 */
#include "import/frmImportPPT.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Connections.h"
#include "core/DatabaseFileRoutines.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/modFileUtils.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseQueries.h"
#include "import/ImportWindowParts.h"
#include "import/SlideImportQueries.h"
#include "import/SlideTransfer.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

using namespace modMainModule;
using namespace importparts;

namespace {

const QString kCaption = QStringLiteral("PPT to HTML");
const QString kTitle = QStringLiteral("Import PPT Data");

// The button picture is placed first and the clickable caption is created after it on the same
// rectangle, so the caption sits above the picture and takes the clicks; its text is white with a
// pointing cursor.
platform::ClickableImage* labelButton(
    QWidget* parent, const QString& name, const QString& caption, const QString& tip, const QRect& place)
{
    windowkit::buttonPicture(parent, QString(), place, false);
    auto* button = windowkit::placed<platform::ClickableImage>(parent, name, place);
    button->setText(caption);
    button->setAlignment(Qt::AlignCenter);
    button->setToolTip(tip);
    QPalette pal = button->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    button->setPalette(pal);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Keeps the rows in the order the query returned them, with each row's id as the item data that
// later ItemData calls read back.
void fill(TwoColumnCombo* combo, const coursequeries::Rows& rows)
{
    combo->Clear();
    for (const auto& row : rows)
        combo->AddItem(row.name, row.id);
}

constexpr auto kByName = coursequeries::Order::ByName;
// Boards and classes are listed whole, as in the common course lists; the subjects are the user's.

} // namespace

// ChildFormOpen is set here and cleared in onUnload; MediaTargetFolder is the program's db/media
// folder, which NextFreeMediaName searches. Anything that escapes FillBoards is reported instead
// of leaving the constructor.
frmImportPPT::frmImportPPT(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmImportPPT"), kCaption, QStringLiteral("Import From"), parent)
{
    setProperty("Tag", QStringLiteral("Ms PPT"));
    setGeometry(platform::twRect(60, 250, 11805, 6500));
    lblFormCaption()->setText(kTitle);
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();
    ChildFormOpen = true;
    MediaTargetFolder = platform::programPath(QStringLiteral("db/media/"));
    try {
        FillBoards();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

frmImportPPT::~frmImportPPT() = default;

void frmImportPPT::buildControls()
{
    using platform::twRect;
    auto* course = new QGroupBox(this);
    course->setObjectName(QStringLiteral("fraBCSSelect"));
    course->setGeometry(twRect(120, 500, 11500, 1100));
    const char* labels[][2]
        = { { "Label1", "Board:" }, { "Label2", "Class:" }, { "Label3", "Subjects:" }, { "Label4", "Chapter:" } };
    const char* names[] = { "cboBoard", "cboClass", "cboSubject", "cboChapter" };
    TwoColumnCombo** targets[] = { &m_cboBoard, &m_cboClass, &m_cboSubject, &m_cboChapter };
    // Lays the four label/combo pairs out as a two-by-two grid, with i%2 as the column and i/2 as
    // the row; for i=3 the label is at left 5820, top 620, and its combo starts 1200 twips to the
    // right.
    for (int i = 0; i < 4; ++i) {
        const int left = 120 + (i % 2) * 5700, top = 200 + (i / 2) * 420;
        makeLabel(course, QLatin1String(labels[i][0]), QLatin1String(labels[i][1]), twRect(left, top, 1100, 315));
        *targets[i] = catalogue::combo(course, QLatin1String(names[i]), twRect(left + 1200, top, 4200, 315));
    }
    // Only board, class and subject cascade; the chapter combo has no Click handler because
    // nothing hangs below it.
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmImportPPT::cboBoard_Click);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmImportPPT::cboClass_Click);
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmImportPPT::cboSubject_Click);

    auto* file
        = new QGroupBox(QStringLiteral("Select Source PPT file (*.ppt) from where you want to Import Data"), this);
    file->setObjectName(QStringLiteral("fraFileSelect"));
    file->setGeometry(twRect(120, 1700, 11500, 1300));
    makeLabel(file, QStringLiteral("Label5"), QStringLiteral("File Path:"), twRect(120, 360, 1200, 300));
    m_txtPPTFile = new QLineEdit(file);
    m_txtPPTFile->setObjectName(QStringLiteral("txtPPTFile"));
    m_txtPPTFile->setGeometry(twRect(1440, 360, 8055, 300));
    m_txtPPTFile->setEnabled(false);
    m_txtPPTFile->setToolTip(QStringLiteral("Use Browse button to select Source Database"));
    // The tooltip follows the text, so the full path can still be read when it is wider than the
    // disabled field.
    connect(
        m_txtPPTFile, &QLineEdit::textChanged, m_txtPPTFile, [this](const QString& t) { m_txtPPTFile->setToolTip(t); });
    connect(m_txtPPTFile, &QLineEdit::returnPressed, this, &frmImportPPT::lblImport_Click);
    auto* browse = labelButton(file, QStringLiteral("lblBrowsePPT"), QStringLiteral("Browse"),
        QStringLiteral("Browse for Database Path"), twRect(9840, 360, 1200, 315));
    // Queued, so the browse dialog opens only after the click event has returned.
    connect(browse, &platform::ClickableImage::clicked, this, &frmImportPPT::lblBrowsePPT_Click, Qt::QueuedConnection);
    m_chkMediaFile = new QCheckBox(QStringLiteral("Search Media File:"), file);
    m_chkMediaFile->setObjectName(QStringLiteral("chkMediaFile"));
    m_chkMediaFile->setGeometry(twRect(120, 800, 2400, 300));
    connect(m_chkMediaFile, &QCheckBox::clicked, this, &frmImportPPT::chkMediaFile_Click);
    makeLabel(file, QStringLiteral("Label6"), QStringLiteral("Extra Prefix (if any) :"), twRect(2700, 800, 2200, 300));
    m_txtExtraPrefix = new QLineEdit(file);
    m_txtExtraPrefix->setObjectName(QStringLiteral("txtExtraPrefix"));
    m_txtExtraPrefix->setGeometry(twRect(4900, 800, 2000, 300));
    auto* import = labelButton(this, QStringLiteral("lblImport"), QStringLiteral("Import"),
        QStringLiteral("Import from selected PPT"), twRect(10320, 3100, 1200, 315));
    connect(import, &platform::ClickableImage::clicked, this, &frmImportPPT::lblImport_Click, Qt::QueuedConnection);

    // The media folder: the folder picker stands in for the drive and folder lists.
    m_fraSelectMediaPath = new QGroupBox(QStringLiteral(" Select Media File Path "), this);
    m_fraSelectMediaPath->setObjectName(QStringLiteral("fraSelectMediaPath"));
    m_fraSelectMediaPath->setGeometry(twRect(120, 3600, 11500, 1000));
    auto* choose = labelButton(m_fraSelectMediaPath, QStringLiteral("Dir1"), QStringLiteral("Folder..."),
        QStringLiteral("Choose the folder of the media files"), twRect(120, 360, 1500, 315));
    connect(choose, &platform::ClickableImage::clicked, this, &frmImportPPT::lblMediaPath_Click, Qt::QueuedConnection);
    m_lblPath = makeLabel(m_fraSelectMediaPath, QStringLiteral("lblPath"), QString(), twRect(1800, 360, 9500, 315));
    // Both the frame and the path label stay hidden until chkMediaFile_Click shows them for a
    // checked box.
    m_fraSelectMediaPath->hide();
    m_lblPath->hide();
}

// m_own is filled only by OpenMDB and reset in onUnload; until then, and after unload, queries use
// the shared connection.
db::Connection& frmImportPPT::connection() const
{
    return m_own ? *m_own : SharedConnection();
}

// ActiveFormTitle is the caption that alertKey and the import messages pass to ShowAlert, so it is
// set whenever this window becomes active or is shown.
void frmImportPPT::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        ActiveFormTitle = kTitle;
    ReviewWindow::changeEvent(e);
}

void frmImportPPT::showEvent(QShowEvent* e)
{
    ActiveFormTitle = kTitle;
    ReviewWindow::showEvent(e);
}

// Escape goes through CloseForm, so it too is refused while an import runs.
void frmImportPPT::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        CloseForm();
        return;
    }
    ReviewWindow::keyPressEvent(e);
}

void frmImportPPT::onUnload()
{
    m_own.reset();
    ChildFormOpen = false;
}

bool frmImportPPT::CloseForm()
{
    if (ImportRunning)
        return false;
    return ReviewWindow::CloseForm();
}

// A failed query is shown with the method name added, and the list keeps whatever was added.
// Either way no board is left selected, so the user must choose one.
void frmImportPPT::FillBoards()
{
    m_cboBoard->Clear();
    try {
        fill(m_cboBoard, coursequeries::boards(connection(), SubjectLimit::everySubject(), kByName));
    } catch (const std::exception& e) {
        ShowAlert(catalogue::descriptionOf(e) + QStringLiteral("\r\nin frmImportPPT.FillBoards"), -1, QString(), 0,
            QString());
    }
    m_cboBoard->setListIndex(-1);
}

// The three lower lists are cleared before anything is refilled, so no class, subject or chapter
// from an earlier board can remain. With no board selected they all stay empty.
void frmImportPPT::cboBoard_Click()
{
    m_cboClass->Clear();
    m_cboSubject->Clear();
    m_cboChapter->Clear();
    if (m_cboBoard->ListIndex() >= 0)
        fill(m_cboClass,
            coursequeries::classes(
                connection(), m_cboBoard->ItemData(m_cboBoard->ListIndex()), SubjectLimit::everySubject(), kByName));
}

void frmImportPPT::cboClass_Click()
{
    m_cboSubject->Clear();
    m_cboChapter->Clear();
    if (m_cboClass->ListIndex() >= 0)
        fill(m_cboSubject,
            coursequeries::subjects(
                connection(), m_cboClass->ItemData(m_cboClass->ListIndex()), UserRights::subjectLimit(), kByName));
}

// chapter.first is the chapter number as text. For "03" the entry reads "3) name" and its item
// data is 3, the number rounded to the nearest integer rather than a row id. That value becomes
// chapterItem at import.
void frmImportPPT::cboSubject_Click()
{
    m_cboChapter->Clear();
    if (m_cboSubject->ListIndex() < 0)
        return;
    for (const auto& chapter :
        SlideImportQueries::Chapters(connection(), m_cboSubject->ItemData(m_cboSubject->ListIndex()))) {
        const double number = chapter.first.toDouble();
        m_cboChapter->AddItem(
            QString::number(number) + QStringLiteral(") ") + chapter.second, qint64(std::nearbyint(number)));
    }
}

void frmImportPPT::lblBrowsePPT_Click()
{
    // Only presentations (.pptx) can be read; the older format is refused at Import.
    const QString path = dialogs::getOpenFileName(this, QStringLiteral("Open"), platform::programFolder(),
        QStringLiteral("MS PowerPoint file (*.pptx);;MS PowerPoint 97-2003 file (*.ppt)"));
    // A cancelled dialog returns an empty path, which leaves the earlier file in place.
    if (!path.isEmpty())
        m_txtPPTFile->setText(path);
}

void frmImportPPT::chkMediaFile_Click()
{
    m_fraSelectMediaPath->setVisible(m_chkMediaFile->isChecked());
    m_lblPath->setVisible(m_chkMediaFile->isChecked());
}

// The picker starts at the folder chosen last, or at the program folder the first time; cancelling
// keeps the earlier choice.
void frmImportPPT::lblMediaPath_Click()
{
    const QString folder = dialogs::getExistingDirectory(this, QStringLiteral(" Select Media File Path "),
        m_lblPath->text().isEmpty() ? platform::programFolder() : m_lblPath->text());
    if (!folder.isEmpty())
        m_lblPath->setText(folder);
}

// Looks the message text up by section and key and shows it with style 64 under the active title.
void frmImportPPT::alertKey(const QString& section, const QString& key) const
{
    ShowAlert(QString(), -1, GetMessageText(section, key), 64, ActiveFormTitle);
}

// outcome 2 means a check has already shown its own message; 1 shows the success message; 0, from
// a declined confirmation, from a transfer that returns 0, or from an exception thrown before the
// transfer set a value, shows "Operation aborted.". Any other value returned by TransferSlides
// shows nothing.
void frmImportPPT::lblImport_Click()
{
    if (ImportRunning)
        return;
    // Set before the try and cleared after the catch, so it is cleared even when the import
    // throws.
    ImportRunning = true;
    int outcome = 0;
    const QString common = QStringLiteral("common");
    try {
        const struct
        {
            TwoColumnCombo* combo;
            const char* key;
        } choices[] = { { m_cboBoard, "no_board" }, { m_cboClass, "no_class" }, { m_cboSubject, "no_subject" },
            { m_cboChapter, "no_chapter" } };
        // Checks board, class, subject and chapter in that order; only the first empty one is
        // reported and focused.
        for (const auto& c : choices)
            if (c.combo->ListIndex() < 0) {
                alertKey(common, QLatin1String(c.key));
                c.combo->setFocus();
                outcome = 2;
                break;
            }
        const QString path = m_txtPPTFile->text().trimmed();
        if (outcome == 0) {
            if (path.isEmpty()) {
                alertKey(QStringLiteral("frmImportData"), QStringLiteral("select_ppt"));
                outcome = 2;
            } else if (!modFileUtils::FileExists(path)) {
                alertKey(common, QStringLiteral("no_file"));
                m_txtPPTFile->setFocus();
                outcome = 2;
            } else if (modFileUtils::GetFileExtension(path).compare(QLatin1String("pptx"), Qt::CaseInsensitive) != 0) {
                ShowAlert(QString(), -1,
                    QStringLiteral("This file cannot be read: only PowerPoint presentations saved as \".pptx\" can be "
                                   "imported. Please save the file as .pptx and try again."),
                    64, ActiveFormTitle);
                outcome = 2;
            } else {
                // Kept in PresentationPath, which ClearSourceQuestions also reads.
                PresentationPath = path;
            }
        }
        if (outcome == 0) {
            // Empty when the box is unchecked. Trailing slashes are removed down to one character,
            // so "C:/media//" becomes "C:/media" while a lone "/" is kept.
            MediaSourceFolder = m_chkMediaFile->isChecked() ? m_lblPath->text() : QString();
            while (MediaSourceFolder.endsWith(QLatin1Char('/')) && MediaSourceFolder.size() > 1)
                MediaSourceFolder.chop(1);
            // Only the result 1 goes on to import; any other result leaves outcome at 0.
            if (dialogs::plainMessage(
                    QStringLiteral("Are you sure you want to import data from ") + m_txtPPTFile->text(), 1 + 64,
                    QStringLiteral("Import Confirmation"), this)
                == 1) {
                // The three chosen flags can be set outright, because the checks above have
                // already proved that board, class and subject are selected.
                SlideImportChoices c;
                c.boardChosen = true;
                c.classChosen = true;
                c.subjectChosen = true;
                c.subjectId = m_cboSubject->ItemData(m_cboSubject->ListIndex());
                c.chapterText = m_cboChapter->Text();
                c.chapterItem = m_cboChapter->ItemData(m_cboChapter->ListIndex());
                c.presentationPath = PresentationPath;
                c.media = m_chkMediaFile->isChecked();
                c.mediaSourceFolder = MediaSourceFolder;
                c.mediaTargetFolder = MediaTargetFolder;
                c.prefix = m_txtExtraPrefix->text().trimmed();
                modUtility::ShowProcessingWindow(QStringLiteral("Importing Data"));
                outcome = SlideTransfer::TransferSlides(c);
                modUtility::CloseProcessingWindow();
            }
        }
    } catch (const std::exception& e) {
        // The processing window is also closed on failure. When TransferSlides throws, outcome is
        // still 0, so "Operation aborted." follows the error message.
        modUtility::CloseProcessingWindow();
        ShowAlert(QStringLiteral("Import Data"), -1,
            platform::readFailureText(e, QStringLiteral("'%1'").arg(m_txtPPTFile->text().trimmed())), 16, AppTitle);
    }
    ImportRunning = false;
    if (outcome == 1)
        ShowAlert(QString(), -1, QStringLiteral("Import completed successfully."), 0, QStringLiteral("Import Data"));
    else if (outcome == 0)
        ShowAlert(QString(), -1, QStringLiteral("Operation aborted."), 0, QStringLiteral("Import Data"));
}

// Fills m_own, which connection() prefers from then on.
int frmImportPPT::OpenMDB()
{
    return openProgramDatabase(m_own);
}

qint16 frmImportPPT::MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous)
{
    return DatabaseFileRoutines::MixedRandom(a, b, m, previous);
}

QString frmImportPPT::GetMediaFileAt(const QString& folder, int n)
{
    return SlideTransfer::GetMediaFileAt(folder, n);
}

// Looks for a free name in MediaTargetFolder, the program's media folder set in the constructor.
QString frmImportPPT::NextFreeMediaName(const QString& name)
{
    return SlideTransfer::NextFreeMediaName(MediaTargetFolder, name);
}

void frmImportPPT::ClearSourceQuestions()
{
    // Uses PresentationPath from the last confirmed import and the window caption, which the
    // constructor set to kTitle.
    DatabaseFileRoutines::ClearSourceQuestions(connection(), PresentationPath, lblFormCaption()->text());
}

QString frmImportPPT::FieldTypeName(int code)
{
    return DatabaseFileRoutines::FieldTypeName(code);
}
