/*
 * Builds and runs the Word import window. Board, class and subject combos are linked by a
 * CourseChain, the chapter list is filled from the chosen subject and the topic list from the
 * chosen chapter, and there is a question-type combo, a file picker and an Import button. Import
 * copies the current choices into a WordImportChoices and hands them to the ImportWordRun member,
 * which works synchronously. The run reports back through this window's WordImportView overrides,
 * which show and hide the status, timing and progress controls. m_running blocks a second run, and
 * a close during a run is deferred until the run returns.
 */
#include "import/frmImportWord.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/WindowChrome.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "forms/CourseLists.h"
#include "import/ImportWindowParts.h"
#include "import/ImportWordQueries.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>

using namespace modMainModule;
using namespace importparts;

namespace {

const QString kCaption = QStringLiteral("Import data");
const QString kTitle = QStringLiteral("Import Word Data");

} // namespace

// Form_Load must come after buildControls because it fills the combos that buildControls creates.
// Every geometry value is in twips and is converted by platform::twRect.
frmImportWord::frmImportWord(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmImportWord"), kCaption, QStringLiteral("Import From"), parent)
{
    setProperty("Tag", QStringLiteral("Ms Word"));
    setGeometry(platform::twRect(60, 250, 11805, 8895));
    lblFormCaption()->setText(kTitle);
    lblFormCaption()->setGeometry(platform::twRect(120, 120, 4455, 315));
    lblFormCaption()->setFont(fontOf("Verdana", 9.75, true));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();
    Form_Load();
}

frmImportWord::~frmImportWord() = default;

// The picture widget is created first and the caption label at the same rectangle after it. Later
// siblings stack above earlier ones in Qt, so the label is on top and receives the clicks.
platform::ClickableImage* frmImportWord::labelButton(
    QWidget* parent, const QString& label, const QString& picture, const QString& caption, const QRect& place)
{
    windowkit::buttonPicture(parent, picture, place, false);
    auto* button = windowkit::placed<platform::ClickableImage>(parent, label, place);
    button->setText(caption);
    button->setAlignment(Qt::AlignCenter);
    button->setFont(fontOf("MS Sans Serif", 9.75, true));
    colour(button, Qt::white);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void frmImportWord::buildControls()
{
    using platform::twRect;
    makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Board :"), twRect(120, 600, 1000, 315));
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Class :"), twRect(4080, 600, 700, 315));
    makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Subject :"), twRect(7680, 600, 950, 315));
    m_cboBoard = catalogue::combo(this, QStringLiteral("cboBoard"), twRect(1200, 600, 2775, 315));
    m_cboClass = catalogue::combo(this, QStringLiteral("cboClass"), twRect(4800, 600, 2775, 315));
    m_cboSubject = catalogue::combo(this, QStringLiteral("cboSubject"), twRect(8640, 570, 2775, 315));

    makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Chapters :"), twRect(120, 1080, 1000, 315));
    makeLabel(this, QStringLiteral("Label12"), QStringLiteral("Topics :"), twRect(6360, 1080, 900, 315));
    m_lstChapters = new TwoColumnList(this);
    m_lstChapters->setObjectName(QStringLiteral("lstChapters"));
    m_lstChapters->setGeometry(twRect(1200, 1080, 4455, 1335));
    m_lstTopics = new TwoColumnList(this);
    m_lstTopics->setObjectName(QStringLiteral("lstTopics"));
    m_lstTopics->setGeometry(twRect(7320, 1080, 4095, 1335));
    // A question row keeps one chapter and one topic: one choice each.
    for (TwoColumnList* list : { m_lstChapters, m_lstTopics }) {
        list->setMultiSelect(TwoColumnList::fmMultiSelectSingle);
        list->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    }

    m_IsQtypeforallcheck = new QCheckBox(QStringLiteral("Question type Included in Import file"), this);
    m_IsQtypeforallcheck->setObjectName(QStringLiteral("IsQtypeforallcheck"));
    m_IsQtypeforallcheck->setGeometry(twRect(1200, 2543, 4335, 360));
    m_IsQtypeforallcheck->setFont(fontOf("Verdana", 9.75, true));
    m_chkinlineimages = new QCheckBox(QStringLiteral("Setting Images Inline with Text"), this);
    m_chkinlineimages->setObjectName(QStringLiteral("chkinlineimages"));
    m_chkinlineimages->setGeometry(twRect(1200, 2880, 4335, 360));
    m_chkinlineimages->setFont(fontOf("Verdana", 9.75, true));
    m_chkinlineimages->setChecked(true);
    makeLabel(this, QStringLiteral("Label7"), QStringLiteral("Question Type:"), twRect(5760, 2640, 1500, 315));
    m_cboAnswerType = catalogue::combo(this, QStringLiteral("cboAnswerType"), twRect(7320, 2640, 4095, 315));

    auto* frame1 = new QGroupBox(
        QStringLiteral("Select Source Word file (*.doc/*.docx) from where you want to Import Data"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twRect(120, 3240, 11295, 975));
    frame1->setFont(fontOf("Verdana", 9, true));
    colour(frame1, platform::vbColor(0x800000));
    makeLabel(frame1, QStringLiteral("Label5"), QStringLiteral("Select File :"), twRect(120, 360, 1300, 300));
    m_txtWordFile = new QLineEdit(frame1);
    m_txtWordFile->setObjectName(QStringLiteral("txtWordFile"));
    m_txtWordFile->setGeometry(twRect(1440, 360, 8055, 300));
    m_txtWordFile->setEnabled(false); // only the file dialog fills it
    m_lblBrowse = labelButton(frame1, QStringLiteral("lblBrowse"), QStringLiteral("imgBrowse"),
        QStringLiteral("Browse"), twRect(9840, 360, 1200, 315));
    m_lblimport = labelButton(this, QStringLiteral("lblimport"), QStringLiteral("imgImport_1"),
        QStringLiteral("Import"), twRect(9960, 4320, 1200, 315));

    // The notes name the sample folders where this program keeps them.
    const QString notes[][2] = {
        { QStringLiteral("lblNote"), QStringLiteral("Note :") },
        { QStringLiteral("Label8"),
            QStringLiteral("1) For import file format, please see sample import files in the import_doc_files folder "
                           "of the Quizloom program folder: ")
                + programSubfolder(QStringLiteral("import_doc_files")) },
        { QStringLiteral("lblNote2"), sameFileNote() },
        { QStringLiteral("Label6"), chapterNumberNote() },
        { QStringLiteral("Label13"),
            QStringLiteral("4) For import All question type question in same file select file format from the folder ")
                + programSubfolder(QStringLiteral("ImportAllTypeFile")) },
    };
    // Every note starts at the same rectangle; stackNotes then spreads them out.
    QList<QLabel*> noteLabels;
    for (const auto& n : notes) {
        QLabel* note = makeLabel(this, n[0], n[1], twRect(120, 4680, 11565, 330));
        note->setFont(fontOf("Cambria", 11.25, false));
        colour(note, kNoteMagenta);
        noteLabels << note;
    }
    // Wrapped within the window, above the run's own lines.
    stackNotes(noteLabels, twRect(120, 0, 0, 0).x(), twRect(0, 4680, 0, 0).y(), twRect(0, 0, 11565, 0).width(),
        twRect(0, 6720, 0, 0).y());

    m_Label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("msg"), twRect(240, 6720, 5000, 285));
    m_Label9->setFont(fontOf("Verdana", 8.25, true));
    colour(m_Label9, platform::vbColor(0x800000));
    m_Label11
        = makeLabel(this, QStringLiteral("Label11"), QStringLiteral("Start Time :"), twRect(5280, 6720, 1300, 285));
    m_lblStartTime
        = makeLabel(this, QStringLiteral("lblStartTime"), QStringLiteral("0"), twRect(6600, 6720, 1300, 285));
    m_Label10
        = makeLabel(this, QStringLiteral("Label10"), QStringLiteral("Time spent :"), twRect(7920, 6720, 1400, 285));
    m_lblTimespent
        = makeLabel(this, QStringLiteral("lblTimespent"), QStringLiteral("0"), twRect(9360, 6720, 1300, 285));
    m_Frame3 = new QGroupBox(this);
    m_Frame3->setObjectName(QStringLiteral("Frame3"));
    m_Frame3->setGeometry(twRect(120, 7200, 11415, 645));
    m_ProgressBar1 = new QProgressBar(m_Frame3);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setGeometry(twRect(180, 240, 11055, 285));
    m_lblStatusofClipboard = makeLabel(this, QStringLiteral("lblStatusofClipboard"),
        QStringLiteral("Status of ClipBoard"), twRect(240, 8040, 11000, 255));
    m_lblStatusofClipboard->setFont(fontOf("Verdana", 9, true));
    colour(m_lblStatusofClipboard, platform::vbColor(0x800000));
    m_lblmsg = makeLabel(this, QStringLiteral("lblmsg"), QStringLiteral("msg"), twRect(240, 8280, 8000, 285));
    m_lblmsg->setFont(fontOf("Verdana", 9.75, true));
    colour(m_lblmsg, Qt::red);
    m_lblLogFile = labelButton(this, QStringLiteral("lblLogFile"), QStringLiteral("imgImport_0"),
        QStringLiteral("View Log file"), twRect(8640, 8190, 1800, 315));
    // The picture under the log-file caption is looked up by the name labelButton gave it, so the
    // caption and the picture can be hidden and shown together.
    m_imgLogFile = findChild<QLabel*>(QStringLiteral("imgImport_0"));
    // Below the Import button only the notes show until a run starts.
    for (QWidget* w : std::initializer_list<QWidget*> { m_Label9, m_Label11, m_lblStartTime, m_Label10, m_lblTimespent,
             m_Frame3, m_lblStatusofClipboard, m_lblmsg, m_lblLogFile, m_imgLogFile })
        w->hide();

    // The chain fills each lower combo from the choice above it. A failure while loading or
    // clicking is shown as error number and description, not thrown.
    m_chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubject });
    m_chain->setErrorHandler([this](const QString&, const std::exception& e) {
        dialogs::plainMessage(QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)),
            64, kCaption, this);
    });
    // When the chain empties the class or subject list, the chapters and topics under it no longer
    // apply, so they are cleared too.
    connect(m_chain, &CourseChain::lowerListsEmptied, this, &frmImportWord::emptyChaptersAndTopics);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmImportWord::cboClass_Click);
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmImportWord::cboSubject_Click);
    connect(m_lstChapters, &TwoColumnList::Change, this, &frmImportWord::lstChapters_Change);
    connect(m_IsQtypeforallcheck, &QCheckBox::clicked, this, &frmImportWord::IsQtypeforallcheck_Click);
    // Both label buttons use queued connections: the handler runs from the event loop after the
    // click's own processing has finished. The import can then run long without being inside the
    // label's signal.
    connect(
        m_lblBrowse, &platform::ClickableImage::clicked, this, &frmImportWord::lblBrowse_Click, Qt::QueuedConnection);
    connect(
        m_lblimport, &platform::ClickableImage::clicked, this, &frmImportWord::lblimport_Click, Qt::QueuedConnection);
}

// ChildFormOpen is set before any loading, so it is set even if loading throws. A loading error is
// reported and the window stays open with whatever was filled.
void frmImportWord::Form_Load()
{
    ChildFormOpen = true;
    try {
        m_chain->load();
        clsFillCombo().FillCombo(
            m_cboAnswerType, QStringLiteral("QUESTION_TYPE_Import"), QStringLiteral(" "), QStringLiteral(" "));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

void frmImportWord::changeEvent(QEvent* e)
{
    // ActiveFormTitle follows whichever window gains activation or is shown; deactivation leaves
    // it unchanged.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        ActiveFormTitle = kTitle;
    ReviewWindow::changeEvent(e);
}

void frmImportWord::showEvent(QShowEvent* e)
{
    ActiveFormTitle = kTitle;
    ReviewWindow::showEvent(e);
}

// Raises the shared stop flag that a running import reads, and clears the child-form flag.
// unloadSelf calls this directly when a run is active.
void frmImportWord::onUnload()
{
    ImportStopRequested = true;
    ChildFormOpen = false;
}

// A run is still on the call stack inside lblimport_Click, so the window cannot be destroyed now.
// It is hidden instead, and lblimport_Click unloads it once the run returns.
void frmImportWord::unloadSelf()
{
    if (!m_running) {
        ReviewWindow::unloadSelf();
        return;
    }
    onUnload();
    m_unloadAfterRun = true;
    // Inside an MDI area the visible frame is the QMdiSubWindow parent; hiding only this widget
    // would leave an empty frame on screen.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->hide();
}

void frmImportWord::emptyChaptersAndTopics()
{
    m_lstChapters->Clear();
    m_lstTopics->Clear();
}

void frmImportWord::cboClass_Click()
{
    // The chain has emptied and refilled the subjects; the lists under them belong to the old class.
    emptyChaptersAndTopics();
}

void frmImportWord::cboSubject_Click()
{
    platform::WaitCursor wait;
    try {
        // ListIndex is -1 when nothing is chosen. The lists are emptied in either case but
        // refilled only for a chosen subject, whose id is also kept in LastSelectedSubjectID.
        const bool chosen = m_cboSubject->ListIndex() >= 0;
        if (chosen) {
            m_cboSubject->setToolTip(m_cboSubject->Text());
            LastSelectedSubjectID = m_chain->chosenId(CourseChain::Subject);
        }
        emptyChaptersAndTopics();
        if (chosen)
            courselists::fillChapters(m_lstChapters, QString::number(LastSelectedSubjectID));
    } catch (const std::exception& e) {
        dialogs::plainMessage(QStringLiteral("%1 %2").arg(catalogue::errorNumberOf(e)).arg(catalogue::descriptionOf(e)),
            64, kCaption, this);
    }
}

void frmImportWord::lstChapters_Change()
{
    // Clearing the chapter list can raise Change as well; with no rows there is no selection to
    // read, so the topics are left alone.
    if (m_lstChapters->ListCount() == 0)
        return;
    // With single selection this yields at most one id. An empty result, meaning the selection was
    // removed, leaves the topic list empty.
    const QString ids = modUtility::GetSelectedListIDs(m_lstChapters, false);
    m_lstTopics->Clear();
    if (!ids.isEmpty())
        FillTopics(ids);
}

// Clears the list itself, so callers other than lstChapters_Change never get topics added onto old
// rows.
void frmImportWord::FillTopics(const QString& chapterIds)
{
    m_lstTopics->Clear();
    courselists::fillTopics(m_lstTopics, chapterIds);
}

void frmImportWord::DeleteAnswer(qint64 answerId)
{
    ImportWordQueries::DeleteAnswer(answerId);
}

void frmImportWord::IsQtypeforallcheck_Click()
{
    // The file names each row's type: no type is chosen here, and unticking does not bring one back.
    if (m_IsQtypeforallcheck->isChecked())
        m_cboAnswerType->setListIndex(-1);
    m_cboAnswerType->setEnabled(!m_IsQtypeforallcheck->isChecked());
}

void frmImportWord::lblBrowse_Click()
{
    // A Word 97-2003 file cannot be read here: the dialog offers Word documents (.docx) only.
    const QString path = dialogs::getOpenFileName(
        this, QStringLiteral("Open"), platform::programFolder(), QStringLiteral("MS Word file (*.docx)"));
    if (!path.isEmpty())
        m_txtWordFile->setText(path);
}

void frmImportWord::ShowStatus(const QString& text)
{
    m_Label9->setText(text);
    // repaint draws the label at once. The run works synchronously on this thread, so an ordinary
    // update would not appear until the run ended.
    m_Label9->repaint();
}

void frmImportWord::ShowProgress(int value, const QString& text)
{
    ShowStatus(text);
    m_ProgressBar1->setValue(value);
}

void frmImportWord::InitProgress(int minimum, int maximum, const QString& text)
{
    ShowStatus(text);
    m_ProgressBar1->setRange(minimum, maximum);
}

void frmImportWord::lblimport_Click()
{
    // The run serves the window while it works: a second press waits for it to end.
    if (m_running)
        return;
    // The flag is set before the choices are read and cleared after the try block, whether or not
    // the run throws.
    m_running = true;
    WordImportChoices c;
    c.boardChosen = m_chain->chosen(CourseChain::Board);
    c.classChosen = m_chain->chosen(CourseChain::Class);
    c.subjectChosen = m_chain->chosen(CourseChain::Subject);
    // A subject id of 0 stands for no chosen subject.
    c.subjectId = c.subjectChosen ? m_chain->chosenId(CourseChain::Subject) : 0;
    c.filePath = m_txtWordFile->text().trimmed();
    // With no type chosen, typeId and typeName keep their defaults in WordImportChoices.
    if (m_cboAnswerType->ListIndex() >= 0) {
        c.typeId = m_cboAnswerType->ItemData(m_cboAnswerType->ListIndex());
        c.typeName = m_cboAnswerType->Text();
    }
    c.chaptersListed = m_lstChapters->ListCount() > 0;
    // toLongLong of an empty string is 0, so a chapter or topic that is not chosen reaches the run
    // as id 0.
    c.chapterId = modUtility::GetSelectedListIDs(m_lstChapters, false).toLongLong();
    c.topicId = modUtility::GetSelectedListIDs(m_lstTopics, false).toLongLong();
    c.boardPosition = m_cboBoard->ListIndex();
    c.classPosition = m_cboClass->ListIndex();
    try {
        // The second argument is whether each row of the file names its own type.
        m_run.ImportSingleType(c, m_IsQtypeforallcheck->isChecked());
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblimport_Click"), e);
    }
    m_running = false;
    // A close asked for during the run is carried out only now. It is unloaded later by object
    // name, so the window is not deleted while this handler is still running.
    if (m_unloadAfterRun)
        Forms::unloadLater(objectName());
}

void frmImportWord::focusControl(Control control)
{
    // Any Control other than Board, Class or Subject goes to the type combo.
    QWidget* target = control == Control::Board ? static_cast<QWidget*>(m_cboBoard)
        : control == Control::Class             ? static_cast<QWidget*>(m_cboClass)
        : control == Control::Subject           ? static_cast<QWidget*>(m_cboSubject)
                                                : static_cast<QWidget*>(m_cboAnswerType);
    // A disabled target is skipped, for example the type combo while rows name their own types.
    if (target->isEnabled())
        target->setFocus();
}

void frmImportWord::runStarting(const QString& startTime)
{
    m_lblmsg->clear();
    m_lblmsg->show();
    m_lblStatusofClipboard->show();
    m_lblStartTime->setText(startTime);
}

void frmImportWord::documentOpened()
{
    m_Label9->clear();
    m_Label9->show();
}

// When storage starts, the progress and timing lines are shown from a bar at zero, and the
// log-file button is hidden until something shows it again.
void frmImportWord::storageStarting()
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_Label9, m_Frame3, m_ProgressBar1, m_lblStartTime, m_Label11, m_Label10, m_lblTimespent })
        w->show();
    m_ProgressBar1->setValue(0);
    m_lblLogFile->hide();
    m_imgLogFile->hide();
}

void frmImportWord::showTimeSpent(const QString& text)
{
    m_lblTimespent->setText(text);
}

void frmImportWord::showMessage(const QString& text)
{
    m_lblmsg->setText(text);
}

void frmImportWord::setTypeListEnabled(bool enabled)
{
    // While the all-types box is ticked, the type list stays disabled even if the run asks to
    // enable it.
    m_cboAnswerType->setEnabled(enabled && !m_IsQtypeforallcheck->isChecked());
}

void frmImportWord::runEnded(bool summary, bool refused, bool allTypes)
{
    // With a summary, the run's lines are hidden. If the run was refused, the clipboard status and
    // the message stay visible so the reason can still be read.
    if (summary) {
        m_lblmsg->clear();
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_Label9, m_lblStartTime, m_Label11, m_Label10, m_lblTimespent, m_Frame3 })
            w->hide();
        if (!refused) {
            m_lblStatusofClipboard->hide();
            m_lblmsg->hide();
        }
    }
    // After an all-types run the box is unticked and the type list enabled again for the next run.
    if (allTypes) {
        m_IsQtypeforallcheck->setChecked(false);
        m_cboAnswerType->setEnabled(true);
    }
    m_lblStatusofClipboard->clear();
}
