/*
 * Window that imports questions from an Excel workbook. The user picks the course through the five
 * linked lists, the question type, level and marks, then a .xlsx file and worksheet, and presses
 * Connect, which opens the workbook into m_workbook and sets the shared WorkbookConnected flag. In
 * the custom format, Connect or the format choice also fills one combo per data field with the
 * sheet's column names. Import checks the choices, gathers them into ExcelImportChoices and hands
 * them to ExcelRowImport's standard or custom-format routine, while ImportRunning keeps a second
 * run and the window's closing out meanwhile. Shared globals such as WorkbookPath, WorksheetName
 * and ActiveFormTitle carry the state to the rest of the program.
 */
#include "import/frmImportExcel.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/DatabaseFileRoutines.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/clsFillCombo.h"
#include "core/modFileUtils.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "forms/CourseQueries.h"
#include "import/ExcelRowImport.h"
#include "import/ImportWindowParts.h"
#include "import/ImportWordQueries.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;
using namespace importparts;

namespace {

const QString kCaption = QStringLiteral("Import Data");
const QString kTitle = QStringLiteral("Import Excel Data");
const QString kSelect = QStringLiteral("SELECT");
// The number of mapping combos FillMappingLists builds; those at kExcelPositions and beyond are
// made but hidden.
constexpr int kMappingLists = 16;

// Labels of the mapping rows in position order: entry k labels mapping position k, whose chosen
// sheet column ends up in ExcelImportChoices::mapping[k].
const char* const kDataFields[]
    = { "Question Text", "Option A", "Option B", "Option C", "Option D", "Option E", "Correct Answer", "Explanation",
          "Hint", "Difficulty Level", "Marks", "Time Duration", "Chapter No", "Topic No", "Paragraph Text" };

} // namespace

frmImportExcel::frmImportExcel(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmImportExcel"), kCaption, QStringLiteral("Import From"), parent)
{
    setProperty("Tag", QStringLiteral("Ms Excel"));
    setGeometry(platform::twRect(60, 250, 11805, 9300));
    lblFormCaption()->setText(kTitle);
    lblFormCaption()->setGeometry(platform::twRect(120, 120, 4455, 315));
    lblFormCaption()->setFont(fontOf("Verdana", 9.75, true));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    // Form_Load runs after buildControls because it fills the lists built there and places
    // controls by the format.
    buildControls();
    Form_Load();
}

frmImportExcel::~frmImportExcel() = default;

// Where the controls stand, in twips. The course lists stand in three columns below the title band
// and the note under it, as the Word import's lists do; the file frame and the buttons follow.
namespace {

constexpr int kColumns[3] = { 120, 4015, 7910 };
constexpr int kLabelWidth = 1500;
constexpr int kComboWidth = 2215;
constexpr int kRows[3] = { 840, 1260, 1680 };
constexpr int kFileFrameTop = 2100;
constexpr int kFileFrameHeight = 1200;
constexpr int kMappingFrameTop = 3400;
constexpr int kMappingTop = 480; // the first mapping row, inside the mapping frame
constexpr int kMappingStep = 315;
// Room for the first row, one step per further row and a bottom margin; for example, 15 positions
// would give 480 + 315 × 14 + 405 = 5295 twips.
constexpr int kMappingFrameHeight = kMappingTop + kMappingStep * (kExcelPositions - 1) + 405;

// A button on the program's own button picture, normal and roll-over, as the import windows have.
windowkit::ButtonLook onPicture(const QString& tip)
{
    windowkit::ButtonLook look = buttonLook(tip);
    look.face = windowkit::ButtonFace::RollOver;
    return look;
}

} // namespace

void frmImportExcel::buildControls()
{
    using platform::twRect;
    auto* note = makeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("(Note: Images and equations are not supported in Excel import. Please use Word import for this "
                       "support)"),
        twRect(120, 480, 11565, 285));
    colour(note, kNoteRed);
    // Below the title band, wrapped above the course lists.
    stackNotes({ note }, note->x(), note->y(), note->width(), twRect(0, kRows[0], 0, 0).y());

    // Each entry places a label and its combo at the grid cell kColumns[column], kRows[row]; the
    // combo starts kLabelWidth to the right of its label.
    const struct
    {
        const char* label;
        const char* text;
        const char* combo;
        int column;
        int row;
    } combos[] = {
        { "Label2", "Board:", "cboBoard", 0, 0 },
        { "Label3", "Class:", "cboClass", 1, 0 },
        { "Label4", "Subjects:", "cboSubjects", 2, 0 },
        { "Label7", "Chapter:", "cboChapter", 0, 1 },
        { "Label11", "Topics :", "cboTopic", 1, 1 },
        { "Label12", "Question Type:", "cboAnswerType", 2, 1 },
        { "Label13", "Difficulty Level :", "cboDifficultyLevel", 0, 2 },
        { "Label14", "Marks :", "cboMarks", 1, 2 },
    };
    // Must keep the order of combos above: entry i of both is built in the same loop pass, and the
    // loop's 8 matches both arrays.
    TwoColumnCombo** targets[] = { &m_cboBoard, &m_cboClass, &m_cboSubjects, &m_cboChapter, &m_cboTopic,
        &m_cboAnswerType, &m_cboDifficultyLevel, &m_cboMarks };
    for (int i = 0; i < 8; ++i) {
        const int left = kColumns[combos[i].column];
        const int top = kRows[combos[i].row];
        makeLabel(
            this, QLatin1String(combos[i].label), QLatin1String(combos[i].text), twRect(left, top, kLabelWidth, 315));
        *targets[i]
            = catalogue::combo(this, QLatin1String(combos[i].combo), twRect(left + kLabelWidth, top, kComboWidth, 315));
    }

    m_Frame2
        = new QGroupBox(QStringLiteral("Select Source Excel file (*.xls) from where you want to Import Data"), this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_Frame2->setFont(fontOf("Verdana", 9, true));
    colour(m_Frame2, platform::vbColor(0x800000));
    makeLabel(m_Frame2, QStringLiteral("Label15"), QStringLiteral("File Path:"), twRect(120, 360, 1300, 300));
    m_txtExcelFile = new QLineEdit(m_Frame2);
    m_txtExcelFile->setObjectName(QStringLiteral("txtExcelFile"));
    m_txtExcelFile->setGeometry(twRect(1440, 360, 8055, 300));
    // The path is read back with trimmed() at Connect; the tooltip follows the text so a long path
    // can still be read in full.
    m_txtExcelFile->setEnabled(false); // only the file dialog fills it
    m_txtExcelFile->setToolTip(QStringLiteral("Use Browse button to select Source Database"));
    connect(m_txtExcelFile, &QLineEdit::textChanged, m_txtExcelFile,
        [this](const QString& text) { m_txtExcelFile->setToolTip(text); });
    auto* browse = pictureButton(m_Frame2, QStringLiteral("lblBrowseExcel"), QStringLiteral("Browse"),
        twRect(9840, 360, 1200, 315), onPicture(QStringLiteral("Browse for Database Path")));
    m_optFormat[0] = new QRadioButton(QStringLiteral("Standard Format"), m_Frame2);
    m_optFormat[1] = new QRadioButton(QStringLiteral("Custom Format"), m_Frame2);
    for (int i = 0; i < 2; ++i) {
        m_optFormat[i]->setObjectName(QStringLiteral("optFormat_%1").arg(i));
        m_optFormat[i]->setGeometry(twRect(1440 + 2400 * i, 780, 2300, 300));
        connect(m_optFormat[i], &QRadioButton::clicked, this, [this, i] { optFormat_Click(i); });
    }
    m_optFormat[0]->setChecked(true);
    makeLabel(m_Frame2, QStringLiteral("Label16"), QStringLiteral("Worksheet Name :"), twRect(6300, 780, 2000, 300));
    m_txtWorksheet = new QLineEdit(QStringLiteral("Sheet1"), m_Frame2);
    m_txtWorksheet->setObjectName(QStringLiteral("txtWorksheet"));
    m_txtWorksheet->setMaxLength(50);
    m_txtWorksheet->setGeometry(twRect(8300, 780, 1500, 300));
    // Enter in the worksheet box connects just as the Connect button does.
    connect(m_txtWorksheet, &QLineEdit::returnPressed, this, &frmImportExcel::lblConnect_Click);
    auto* connectButton = pictureButton(m_Frame2, QStringLiteral("lblConnect"), QStringLiteral("Connect"),
        twRect(9840, 780, 1200, 315), onPicture(QStringLiteral("Connect to Source Database")));
    m_Frame2->setGeometry(twRect(120, kFileFrameTop, 11295, kFileFrameHeight));

    // The mapping of the custom format: its headings over the two columns, a row per position.
    m_Frame1 = new QGroupBox(this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Frame1->setGeometry(twRect(120, kMappingFrameTop, 11295, kMappingFrameHeight));
    makeLabel(
        m_Frame1, QStringLiteral("Label5_0"), QStringLiteral("DB Columns"), twRect(480, kMappingTop - 300, 2500, 255));
    makeLabel(m_Frame1, QStringLiteral("Label5_1"), QStringLiteral("Excel Columns"),
        twRect(3480, kMappingTop - 300, 3000, 255));
    for (int k = 0; k < kExcelPositions; ++k)
        makeLabel(m_Frame1, QStringLiteral("lblDataFields_%1").arg(k), QLatin1String(kDataFields[k]),
            twRect(480, kMappingTop + kMappingStep * k, 2500, 285));
    auto* importInFrame = pictureButton(m_Frame1, QStringLiteral("Label9"), QStringLiteral("Import"),
        twRect(7000, kMappingTop, 1200, 315), onPicture(QStringLiteral("Import from source DB.")));
    auto* cancelInFrame = pictureButton(m_Frame1, QStringLiteral("Label10"), QStringLiteral("Cancel"),
        twRect(8400, kMappingTop, 1200, 315), onPicture(QStringLiteral("Import from source DB.")));
    // Position 0 exists from the start; the others come with the sheet's columns.
    auto* first = new QComboBox(m_Frame1);
    first->setObjectName(QStringLiteral("cboExcelFields_0"));
    first->setEditable(true);
    first->setGeometry(twRect(3480, kMappingTop, 3000, 285));
    // activated fires for the user's choice only, not for setCurrentIndex, so the duplicate check
    // does not run while the lists are filled.
    connect(first, qOverload<int>(&QComboBox::activated), this, [this] { cboExcelFields_Click(0); });
    m_cboExcelFields << first;

    // Placed by the format choice.
    const QRect button = twRect(0, 0, 1200, 400);
    m_imgImport[0] = buttonPicture(this, QStringLiteral("imgImport_0"), button, false);
    // The roll-over picture, hidden until the pointer enters the Import button.
    m_imgImport[1] = buttonPicture(this, QStringLiteral("imgImport_1"), button, true);
    m_imgImport[1]->hide();
    m_imgCancel = buttonPicture(this, QStringLiteral("imgCancel"), button, false);
    m_lblImport = pictureButton(this, QStringLiteral("lblImport"), QStringLiteral("Import"), button,
        buttonLook(QStringLiteral("Import from source DB.")));
    m_lblCancel = pictureButton(this, QStringLiteral("lblCancel"), QStringLiteral("Cancel"), button,
        buttonLook(QStringLiteral("Import from source DB.")));

    // The notes name the sample folder where this program keeps it; placed by the format choice.
    const QString notes[][2] = {
        { QStringLiteral("lblNote"), QStringLiteral("Note :") },
        { QStringLiteral("Label8_1"),
            QStringLiteral("1)  For import file format, please see sample import files in the import_excel_files "
                           "folder of the Quizloom program folder: ")
                + programSubfolder(QStringLiteral("import_excel_files")) },
        { QStringLiteral("lblNote2"), sameFileNote() },
        { QStringLiteral("Label6_1"), chapterNumberNote() },
    };
    for (const auto& n : notes) {
        // All notes start at the same place; placeForFormat stacks them below the buttons.
        QLabel* label = makeLabel(this, n[0], n[1], twRect(120, 3800, 11565, 330));
        colour(label, kNoteRed);
        m_notes << label;
    }

    // m_chain loads the five course lists (in Form_Load) and gives their chosen ids; its errors
    // are shown through courseError.
    m_chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubjects, m_cboChapter, m_cboTopic });
    m_chain->setErrorHandler([this](const QString&, const std::exception& e) { courseError(e); });
    connect(m_cboSubjects, &TwoColumnCombo::Click, this, &frmImportExcel::cboSubjects_Click);
    connect(m_cboChapter, &TwoColumnCombo::Click, this, &frmImportExcel::cboChapter_Click);
    // Queued, so each click handler runs from the event loop after the image's click signal has
    // returned, not inside it.
    connect(
        browse, &platform::ClickableImage::clicked, this, &frmImportExcel::lblBrowseExcel_Click, Qt::QueuedConnection);
    connect(connectButton, &platform::ClickableImage::clicked, this, &frmImportExcel::lblConnect_Click,
        Qt::QueuedConnection);
    for (platform::ClickableImage* b : { m_lblImport, importInFrame })
        connect(b, &platform::ClickableImage::clicked, this, &frmImportExcel::lblImport_Click, Qt::QueuedConnection);
    for (platform::ClickableImage* b : { m_lblCancel, cancelInFrame })
        connect(b, &platform::ClickableImage::clicked, this, &frmImportExcel::lblCancel_Click, Qt::QueuedConnection);
    // The roll-over shows only while the Import button itself is visible, which
    // SetImportButtonVisible can change.
    connect(m_lblImport, &platform::ClickableImage::entered, this, [this] {
        if (m_lblImport->isVisible())
            m_imgImport[1]->show();
    });
}

void frmImportExcel::placeForFormat(bool custom)
{
    using platform::twRect;
    // The buttons stand below the file frame, or below the mapping frame that the custom format shows
    // in place of the notes.
    const int buttonsTop
        = custom ? kMappingFrameTop + kMappingFrameHeight + 100 : kFileFrameTop + kFileFrameHeight + 145;
    m_Frame1->setVisible(custom);
    m_lblImport->setGeometry(twRect(8880, buttonsTop, 1200, 315));
    m_lblCancel->setGeometry(twRect(10320, buttonsTop, 1200, 315));
    for (QLabel* p : { m_imgImport[0], m_imgImport[1] })
        p->setGeometry(twRect(8880, buttonsTop - 45, 1200, 400));
    m_imgCancel->setGeometry(twRect(10320, buttonsTop - 45, 1200, 400));
    // The text buttons share their place with the pictures and are raised so they stay on top and
    // take the clicks.
    m_lblImport->raise();
    m_lblCancel->raise();
    // The notes sit below the buttons, wrapped within the window.
    for (QLabel* note : m_notes)
        note->setVisible(!custom);
    if (!custom)
        stackNotes(m_notes, twRect(120, 0, 0, 0).x(), twRect(0, buttonsTop + 500, 0, 0).y(),
            twRect(0, 0, 11565, 0).width(), height());
}

void frmImportExcel::Form_Load()
{
    ChildFormOpen = true;
    placeForFormat(false);
    // Cleared on every load, so a workbook connected in an earlier window is not taken as
    // connected here.
    WorkbookConnected = false;
    try {
        m_chain->load();
        clsFillCombo fill;
        fill.FillCombo(m_cboAnswerType, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
        // The first question type is chosen by default, while level and marks are left unchosen at
        // -1.
        if (m_cboAnswerType->ListCount() > 0)
            m_cboAnswerType->setListIndex(0);
        fill.FillCombo(
            m_cboDifficultyLevel, QStringLiteral("QUESTION_LEVEL"), QStringLiteral(" "), QStringLiteral(" "));
        m_cboDifficultyLevel->setListIndex(-1);
        // Marks from 0.5 to 10 in steps of a half: i = 3 gives "1.5".
        for (int i = 1; i <= 20; ++i)
            m_cboMarks->AddItem(QString::number(i * 0.5));
        m_cboMarks->setListIndex(-1);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

void frmImportExcel::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        ActiveFormTitle = kTitle;
    ReviewWindow::changeEvent(e);
}

void frmImportExcel::showEvent(QShowEvent* e)
{
    ActiveFormTitle = kTitle;
    ReviewWindow::showEvent(e);
}

void frmImportExcel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // CloseForm refuses while an import runs, so Escape then does nothing.
        CloseForm();
        return;
    }
    ReviewWindow::keyPressEvent(e);
}

void frmImportExcel::onUnload()
{
    // Releases the workbook and the destination database when the window goes.
    m_workbook.reset();
    m_destination.reset();
    ChildFormOpen = false;
}

bool frmImportExcel::CloseForm()
{
    // No closing while ImportRunning is set; the caller gets false.
    if (ImportRunning)
        return false;
    return ReviewWindow::CloseForm();
}

void frmImportExcel::lblCancel_Click()
{
    imgClose_Click();
}

void frmImportExcel::alert(const QString& text, int style) const
{
    ShowAlert(QString(), -1, text, style, ActiveFormTitle);
}

void frmImportExcel::courseError(const std::exception& e)
{
    ShowAlert(QString(), -1, QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)),
        64, kCaption);
}

// --- course lists ----------------------------------------------------------------------------

void frmImportExcel::cboSubjects_Click()
{
    if (m_cboSubjects->ListIndex() < 0)
        return;
    m_cboSubjects->setToolTip(m_cboSubjects->Text());
    // The chosen subject is kept in the shared LastSelectedSubjectID.
    LastSelectedSubjectID = m_chain->chosenId(CourseChain::Subject);
}

void frmImportExcel::cboChapter_Click()
{
    if (m_cboChapter->ListIndex() >= 0)
        m_cboChapter->setToolTip(m_cboChapter->Text().mid(3));
}

// --- the workbook ----------------------------------------------------------------------------

void frmImportExcel::lblBrowseExcel_Click()
{
    // Only workbooks (.xlsx) can be read; the older format is refused at Connect.
    const QString path = dialogs::getOpenFileName(this, QStringLiteral("Open"), platform::programFolder(),
        QStringLiteral("MS Excel 2007 file (*.xlsx);;MS Excel 2003 file (*.xls)"));
    // An empty path means the dialog was cancelled, and the earlier path stays.
    if (!path.isEmpty())
        m_txtExcelFile->setText(path);
}

int frmImportExcel::openWorkbook(const QString& path, bool firstRowIsData)
{
    platform::WaitCursor wait;
    // The old workbook goes first, so a failed open leaves m_workbook empty; the first-row flag
    // changes only on success.
    m_workbook.reset();
    auto book = std::make_unique<platform::XlsxReader>();
    if (!book->open(path))
        return db::ErrNotADatabase;
    m_workbook = std::move(book);
    m_firstRowIsData = firstRowIsData;
    return 0;
}

int frmImportExcel::OpenXLS(const QString& path)
{
    // Row 1 is the header row here; OpenNetworkXLS reads row 1 as data instead.
    return openWorkbook(path, false);
}

int frmImportExcel::OpenNetworkXLS(const QString& path)
{
    return openWorkbook(path, true);
}

void frmImportExcel::lblConnect_Click()
{
    try {
        // The checks run in order, and the first failing one alerts and returns before anything is
        // stored.
        const QString path = m_txtExcelFile->text().trimmed();
        if (path.isEmpty()) {
            alert(GetMessageText(QStringLiteral("frmImportData"), QStringLiteral("select_xls")));
            return;
        }
        if (m_txtWorksheet->text().trimmed().isEmpty()) {
            alert(GetMessageText(QStringLiteral("frmImportData"), QStringLiteral("blank_worksheet")));
            m_txtWorksheet->clear();
            m_txtWorksheet->setFocus();
            return;
        }
        if (!modFileUtils::FileExists(path)) {
            alert(GetMessageText(QStringLiteral("common"), QStringLiteral("no_file")));
            m_txtExcelFile->setFocus();
            return;
        }
        if (IsFileInUse(path)) {
            dialogs::plainMessage(
                path + QStringLiteral("  is opened by another process. Pl. close it and then import."), 0, QString(),
                this);
            return;
        }
        // Both globals are set before the format check, so they hold the path even when the file
        // is refused.
        WorkbookPath = path;
        WorksheetName = m_txtWorksheet->text().trimmed();
        // Only the workbook format (.xlsx, the extension in small letters) can be read.
        if (modFileUtils::GetFileExtension(path) != QLatin1String("xlsx")) {
            WorkbookConnected = false;
            m_workbook.reset();
            alert(QStringLiteral("This file cannot be read: only Excel workbooks saved as \".xlsx\" (the extension in "
                                 "small letters) can be imported. Please save the file as .xlsx and connect again."));
            return;
        }
        if (OpenXLS(WorkbookPath) != 0) {
            WorkbookConnected = false;
            alert(GetMessageText(QStringLiteral("frmImportExcel"), QStringLiteral("invalid_password")));
            return;
        }
        ShowAlert(QString(), -1, QStringLiteral("File connected successfully"), 64, kCaption);
        WorkbookConnected = true;
        // In the custom format the lists are filled now; optFormat_Click fills them when the
        // format is chosen later.
        if (m_optFormat[1]->isChecked())
            FillMappingLists();
    } catch (const std::exception& e) {
        WorkbookConnected = false;
        dialogs::plainMessage(
            QStringLiteral("%1 %2")
                .arg(catalogue::errorNumberOf(e))
                .arg(platform::readFailureText(e, QStringLiteral("'%1'").arg(m_txtExcelFile->text().trimmed()))),
            64, ActiveFormTitle, this);
    }
}

std::optional<StandardExcelSheet> frmImportExcel::ReadSheet()
{
    // No workbook gives nothing without an alert; a sheet that cannot be read alerts with the
    // reader's error.
    if (!m_workbook)
        return std::nullopt;
    StandardExcelSheet sheet;
    QString error;
    if (!sheet.read(*m_workbook, m_txtWorksheet->text().trimmed(), m_firstRowIsData, &error)) {
        alert(error);
        return std::nullopt;
    }
    return sheet;
}

void frmImportExcel::optFormat_Click(int index)
{
    m_optFormat[index]->setChecked(true);
    placeForFormat(index == 1);
    // Switching to the custom format while connected reads the sheet again to fill the lists.
    if (index == 1 && WorkbookConnected)
        FillMappingLists();
}

void frmImportExcel::FillMappingLists()
{
    if (WorkbookPath.isEmpty())
        return;
    const std::optional<StandardExcelSheet> sheet = ReadSheet();
    if (!sheet)
        return;
    // Every fill rebuilds combos 1 on, so repeated connects never stack extra combos.
    while (m_cboExcelFields.size() > 1)
        delete m_cboExcelFields.takeLast();
    QComboBox* first = m_cboExcelFields.first();
    for (int k = 1; k < kMappingLists; ++k) {
        auto* combo = new QComboBox(m_Frame1);
        combo->setObjectName(QStringLiteral("cboExcelFields_%1").arg(k));
        combo->setEditable(true);
        // Each combo stands kMappingStep twips lower than the one before, counted from the first.
        combo->setGeometry(first->geometry().translated(0, platform::tw(kMappingStep) * k));
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, k] { cboExcelFields_Click(k); });
        // The last one has no position of its own: it lies below the frame's rows, out of sight.
        combo->setVisible(k < kExcelPositions);
        m_cboExcelFields << combo;
    }
    for (QComboBox* combo : m_cboExcelFields) {
        combo->clear();
        combo->addItem(kSelect);
        // The sheet's first column is never offered: list position j is sheet column j.
        for (int j = 1; j < sheet->columnCount(); ++j)
            combo->addItem(sheet->columnNames().at(j).trimmed());
        combo->setCurrentIndex(0);
    }
}

// Keeps each sheet column on one mapping position: a choice already shown in another combo is
// cleared with an alert. SELECT is exempt, so any number of positions may stay unmapped.
void frmImportExcel::cboExcelFields_Click(int index)
{
    QComboBox* chosen = m_cboExcelFields.value(index);
    if (!chosen)
        return;
    const QString text = chosen->currentText().trimmed();
    if (text == kSelect)
        return;
    for (int k = 0; k < m_cboExcelFields.size(); ++k) {
        if (k == index)
            continue;
        if (m_cboExcelFields.at(k)->currentText().trimmed() == text) {
            ShowAlert(QString(), -1, QStringLiteral("Excel field ") + text + QStringLiteral(" is already mapped."), 16,
                ActiveFormTitle);
            chosen->setCurrentIndex(-1);
            chosen->setEditText(QString());
        }
    }
}

ExcelImportChoices frmImportExcel::Choices() const
{
    ExcelImportChoices c;
    c.connected = WorkbookConnected;
    c.workbook = m_workbook.get();
    c.firstRowIsData = m_firstRowIsData;
    c.sheetName = m_txtWorksheet->text();
    // Type, level and marks go in only when chosen; otherwise the defaults of ExcelImportChoices
    // stay.
    if (m_cboAnswerType->ListIndex() >= 0) {
        c.typeId = m_cboAnswerType->ItemData(m_cboAnswerType->ListIndex());
        c.typeText = m_cboAnswerType->Text();
    }
    c.subjectId = m_chain->chosenId(CourseChain::Subject);
    c.chapterId = m_chain->chosenId(CourseChain::Chapter);
    c.topicId = m_chain->chosenId(CourseChain::Topic);
    if (m_cboDifficultyLevel->ListIndex() >= 0)
        c.levelId = m_cboDifficultyLevel->ItemData(m_cboDifficultyLevel->ListIndex());
    c.marksText = m_cboMarks->Text().trimmed();
    if (m_optFormat[1]->isChecked()) {
        for (int k = 0; k < kExcelPositions; ++k) {
            const QComboBox* combo = m_cboExcelFields.value(k);
            int column = -1;
            if (combo) {
                const QString text = combo->currentText().trimmed();
                // The combos are editable, so the typed text may differ from the current item;
                // then the exact match is looked up. Index 0 (SELECT) or no match gives -1, e.g.
                // typed "Question" found at 1 gives column 1.
                int at = combo->currentIndex();
                if (at < 0 || combo->itemText(at).trimmed() != text)
                    at = combo->findText(text, Qt::MatchExactly);
                column = at > 0 ? at : -1;
            }
            c.mapping[k] = column;
        }
    }
    return c;
}

// --- import ----------------------------------------------------------------------------------

void frmImportExcel::lblImport_Click()
{
    if (ImportRunning)
        return;
    // Set before any alert or dialog, so a second click or a close attempt during the run is
    // refused.
    ImportRunning = true;
    // 1 means success, 2 an alert already shown for a missing choice (no final message), and 0
    // anything else, including a declined confirmation or a refused mapping, which shows the
    // not-successful message.
    int outcome = 0;
    try {
        if (m_cboBoard->ListIndex() < 0) {
            alert(GetMessageText(QStringLiteral("common"), QStringLiteral("no_board")));
            m_cboBoard->setFocus();
            outcome = 2;
        } else if (m_cboClass->ListIndex() < 0) {
            alert(GetMessageText(QStringLiteral("common"), QStringLiteral("no_class")));
            m_cboClass->setFocus();
            outcome = 2;
        } else if (m_cboSubjects->ListIndex() < 0) {
            alert(GetMessageText(QStringLiteral("common"), QStringLiteral("no_subject")));
            m_cboSubjects->setFocus();
            outcome = 2;
        } else if (m_cboAnswerType->ListIndex() < 0) {
            alert(QStringLiteral("Please select Question type."));
            m_cboAnswerType->setFocus();
            outcome = 2;
        } else if (dialogs::plainMessage(
                       QStringLiteral("Are you sure you want to import data from ") + m_txtExcelFile->text(), 1 + 64,
                       QStringLiteral("Import Confirmation"), this)
            == 1) {
            modUtility::ShowProcessingWindow(QStringLiteral("Importing Data"));
            const ExcelImportChoices c = Choices();
            if (m_optFormat[0]->isChecked()) {
                outcome = ExcelRowImport::ImportStandardFormat(c);
            } else {
                // The texts of every combo, hidden ones included, go to the mapping check.
                QStringList texts;
                for (QComboBox* combo : m_cboExcelFields)
                    texts << combo->currentText();
                if (ExcelQuestionSheet::CheckMapping(texts, c.baseType()))
                    outcome = ExcelRowImport::ImportCustomFormat(c);
            }
            modUtility::CloseProcessingWindow();
        }
    } catch (const std::exception& e) {
        ShowAlert(QStringLiteral("Import Data"), -1,
            platform::readFailureText(e, QStringLiteral("'%1'").arg(m_txtExcelFile->text().trimmed())), 16, AppTitle);
        // The processing window is closed on the error path too.
        modUtility::CloseProcessingWindow();
    }
    ImportRunning = false;
    if (outcome == 1) {
        ShowAlert(QString(), -1, QStringLiteral("Import completed successfully."), 0, kCaption);
        // After a success the workbook must be connected again before the next import.
        WorkbookConnected = false;
    } else if (outcome == 0) {
        ShowAlert(QString(), -1, QStringLiteral("Question import not successful."), 0, kCaption);
    }
}

// --- members without callers -----------------------------------------------------------------

int frmImportExcel::OpenMDB()
{
    // Opens the program database into m_destination, which FillBoards and ClearSourceQuestions
    // prefer over DBConnection.
    return openProgramDatabase(m_destination);
}

bool frmImportExcel::FileExists(const QString& path)
{
    return DatabaseFileRoutines::FileExists(path);
}

void frmImportExcel::CopyFileWindowsWay(const QString& source, const QString& destination)
{
    DatabaseFileRoutines::CopyFileWindowsWay(source, destination);
}

qint16 frmImportExcel::MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous)
{
    return DatabaseFileRoutines::MixedRandom(a, b, m, previous);
}

void frmImportExcel::ClearSourceQuestions()
{
    // Works on m_destination when it is open, else on the shared DBConnection.
    DatabaseFileRoutines::ClearSourceQuestions(
        m_destination ? *m_destination : *DBConnection, WorkbookPath, lblFormCaption()->text());
}

QString frmImportExcel::FieldTypeName(int code)
{
    return DatabaseFileRoutines::FieldTypeName(code);
}

void frmImportExcel::SetImportButtonVisible(bool visible)
{
    // The roll-over picture shows again only under the pointer.
    m_lblImport->setVisible(visible);
    // The plain picture follows the button; the roll-over is hidden until the pointer enters
    // again.
    m_imgImport[0]->setVisible(visible);
    m_imgImport[1]->hide();
}

qint64 frmImportExcel::GetChapterID(double chapterNumber) const
{
    // Looks the chapter up by number within the subject chosen in the course lists.
    return ImportWordQueries::GetChapterIDByNumber(chapterNumber, m_chain->chosenId(CourseChain::Subject));
}

qint64 frmImportExcel::GetTopicID(qint16 chapterId, double topicNumber) const
{
    // Only chapterId bounds the lookup, not the course lists.
    return ImportWordQueries::GetTopicIDByNumber(topicNumber, chapterId);
}

void frmImportExcel::FillBoards()
{
    // The list is cleared before the query, so a failed query leaves it empty with an alert.
    m_cboBoard->Clear();
    try {
        // Every board, as in the common board list; the subject list below holds the user's limit.
        for (const auto& board :
            coursequeries::boards(m_destination ? *m_destination : *DBConnection, SubjectLimit::everySubject()))
            m_cboBoard->AddItem(board.name, board.id);
    } catch (const std::exception& e) {
        ShowAlert(QStringLiteral("frmImportExcel - FillBoards"), catalogue::errorNumberOf(e),
            catalogue::descriptionOf(e), 16, AppTitle);
    }
}
