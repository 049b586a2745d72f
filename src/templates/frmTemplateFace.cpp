// The template window's entry face: the course lists, levels, test type, totals, duration and the
// mark-wise panel, and what each change of them sets off.

#include "templates/frmTemplate.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/clsFillCombo.h"
#include "forms/CourseLists.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/WaitCursor.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

using namespace modMainModule;
using modUtility::GetSelectedListIDs;
using selection::leadingNumber;

namespace {

// Called by the test-type switch so that the select-all and show-topic reactions fill and tick
// their lists before those boxes are locked.
void setTicked(QCheckBox* box, bool ticked)
{
    // A tick set by code runs the box's reaction as a click would, also on a box that is ticked
    // already (its list may have been refilled since) or locked by the previous test type.
    box->setChecked(ticked);
    Q_EMIT box->clicked(ticked);
}

} // namespace

// m_cmbTemplateName must already exist when this runs: it is connected near the end but not
// created here.
void frmTemplate::buildEntryFace(QWidget* entry)
{
    // One font object is shared by the three course lists and the board and class combos.
    const QFont unicode(QStringLiteral("Arial Unicode MS"));
    m_lblTempName = windowkit::placed<QLabel>(
        entry, QStringLiteral("lblTempName"), QRect(30, 76, 110, 22), QStringLiteral("Template Name :"));

    windowkit::placed<QLabel>(entry, QStringLiteral("lblBoard"), QRect(30, 108, 50, 22), QStringLiteral("Board:"));
    m_cboBoard = new TwoColumnCombo(entry);
    m_cboBoard->setObjectName(QStringLiteral("CboBoard"));
    m_cboBoard->setGeometry(80, 108, 230, 22);
    windowkit::placed<QLabel>(entry, QStringLiteral("lblClass"), QRect(330, 108, 50, 22), QStringLiteral("Class:"));
    m_cboClass = new TwoColumnCombo(entry);
    m_cboClass->setObjectName(QStringLiteral("CboClass"));
    m_cboClass->setGeometry(380, 108, 230, 22);

    // Each course list gets the same setup: placed at its rectangle, setMultiSelect(1), the shared
    // font and the tick display from courselists.
    auto list = [&](const char* name, const QRect& place) {
        auto* l = windowkit::placed<TwoColumnList>(entry, QLatin1String(name), place);
        l->setMultiSelect(1);
        l->setFont(unicode);
        courselists::showTicks(l);
        return l;
    };
    windowkit::placed<QLabel>(entry, QStringLiteral("lblSubject"), QRect(20, 138, 150, 20), QStringLiteral("Subject:"));
    m_lstSubject = list("lstSubject", QRect(20, 160, 170, 140));
    windowkit::placed<QLabel>(
        entry, QStringLiteral("lblChapters"), QRect(200, 138, 130, 20), QStringLiteral("Available Chapters"));
    m_lstChapters = list("lstChapters", QRect(200, 160, 260, 140));
    m_chkSelectAllChapters = new QCheckBox(QStringLiteral("Select All"), entry);
    m_chkSelectAllChapters->setObjectName(QStringLiteral("chkSelectAllChapters"));
    m_chkSelectAllChapters->setGeometry(370, 138, 90, 20);
    // The Clear All box is never shown, but it stays connected. The test-type switch ticks it and
    // calls its reaction directly when leaving position 1.
    m_chkClearAllChapters = new QCheckBox(QStringLiteral("Clear All"), entry);
    m_chkClearAllChapters->setObjectName(QStringLiteral("chkClearAllChapters"));
    m_chkClearAllChapters->hide();
    windowkit::placed<QLabel>(
        entry, QStringLiteral("lblTopics"), QRect(470, 138, 110, 20), QStringLiteral("Available Topic"));
    m_lstTopics = list("LstTopics", QRect(470, 160, 300, 140));
    m_chkShowTopic = new QCheckBox(QStringLiteral("Show Topic"), entry);
    m_chkShowTopic->setObjectName(QStringLiteral("ChkShowTopic"));
    m_chkShowTopic->setGeometry(580, 138, 95, 20);
    m_chkSelectAllTopics = new QCheckBox(QStringLiteral("Select All"), entry);
    m_chkSelectAllTopics->setObjectName(QStringLiteral("ChkSelectAllTopics"));
    m_chkSelectAllTopics->setGeometry(680, 138, 90, 20);
    m_cboBoard->setFont(unicode);
    m_cboClass->setFont(unicode);

    windowkit::placed<QLabel>(
        entry, QStringLiteral("lblDifficulty"), QRect(20, 310, 100, 20), QStringLiteral("Difficulty Level:"));
    // The three level boxes, L1 to L3, all go to one handler. It rebuilds the level condition from
    // all three boxes, not just the one clicked.
    for (int i = 0; i < 3; ++i) {
        m_chkDifficulty[i] = new QCheckBox(QStringLiteral("L%1").arg(i + 1), entry);
        m_chkDifficulty[i]->setObjectName(QStringLiteral("chkDifficulty%1").arg(i));
        m_chkDifficulty[i]->setGeometry(120 + 45 * i, 310, 45, 20);
        connect(m_chkDifficulty[i], &QCheckBox::clicked, this, &frmTemplate::chkDifficulty_Click);
    }
    auto* typeFrame = new QFrame(entry);
    typeFrame->setObjectName(QStringLiteral("fraTestType"));
    typeFrame->setGeometry(20, 336, 440, 46);
    typeFrame->setFrameShape(QFrame::Box);
    windowkit::placed<QLabel>(
        typeFrame, QStringLiteral("lblTestType"), QRect(6, 2, 200, 16), QStringLiteral("Select Test Type"));
    m_cboTesttypes = new TwoColumnCombo(typeFrame);
    m_cboTesttypes->setObjectName(QStringLiteral("CboTesttypes"));
    m_cboTesttypes->setGeometry(6, 20, 300, 22);

    m_fraQMD = new QFrame(entry);
    m_fraQMD->setObjectName(QStringLiteral("fraQMD"));
    m_fraQMD->setGeometry(20, 388, 440, 74);
    m_fraQMD->setFrameShape(QFrame::Box);
    windowkit::placed<QLabel>(m_fraQMD, QStringLiteral("lblQMD"), QRect(6, 2, 300, 16),
        QStringLiteral(" Set Test Marks  or  No. of Questions "));
    // Radio index 0 sets marks and index 1 sets questions; optQMD_Click gets that index and shows
    // only the matching field.
    const char* qmd[2] = { "Set Total Test Marks", "Set Total Test Questions" };
    for (int i = 0; i < 2; ++i) {
        m_optQMD[i] = new QRadioButton(QLatin1String(qmd[i]), m_fraQMD);
        m_optQMD[i]->setObjectName(QStringLiteral("optQMD%1").arg(i));
        m_optQMD[i]->setGeometry(6, 22 + 24 * i, 190, 20);
        connect(m_optQMD[i], &QRadioButton::clicked, this, [this, i] { optQMD_Click(i); });
    }
    m_txtTotalMarks = windowkit::placed<QLineEdit>(m_fraQMD, QStringLiteral("txtTotalMarks"), QRect(200, 22, 80, 20));
    m_txtTotalQuestions
        = windowkit::placed<QLineEdit>(m_fraQMD, QStringLiteral("txtTotalQuestions"), QRect(200, 46, 80, 20));
    // The marks total accepts decimal keys, while the question total takes digits only.
    InstallKeyFilter(m_txtTotalMarks, DecimalOnlyKey);
    InstallKeyFilter(m_txtTotalQuestions, DigitsOnlyKey);

    m_lblDuration = windowkit::placed<QLabel>(
        entry, QStringLiteral("lblDuration"), QRect(20, 470, 140, 22), QStringLiteral("Set Duration of Test :"));
    // Index 0 is hours and index 1 is minutes. Every text change runs txtDuration_Change, which
    // may rewrite both fields.
    for (int i = 0; i < 2; ++i) {
        m_txtDuration[i] = windowkit::placed<QLineEdit>(
            entry, QStringLiteral("txtDuration%1").arg(i), QRect(160 + 110 * i, 470, 44, 22));
        InstallKeyFilter(m_txtDuration[i], DigitsOnlyKey);
        connect(m_txtDuration[i], &QLineEdit::textChanged, this, &frmTemplate::txtDuration_Change);
    }
    // Hours take at most 4 characters and minutes up to 6, so a large minute count can be typed
    // before it is carried.
    m_txtDuration[0]->setMaxLength(4);
    m_txtDuration[1]->setMaxLength(6);
    m_lblHr
        = windowkit::placed<QLabel>(entry, QStringLiteral("lblHr"), QRect(208, 470, 50, 22), QStringLiteral("Hours"));
    m_lblMin = windowkit::placed<QLabel>(
        entry, QStringLiteral("lblMin"), QRect(318, 470, 60, 22), QStringLiteral("Minutes"));

    buildMarkPanel(entry);

    m_lblsave
        = windowkit::placed<QLabel>(entry, QStringLiteral("lblsave"), QRect(20, 505, 90, 26), QStringLiteral("Save"));
    m_lblListView2 = windowkit::placed<QLabel>(
        entry, QStringLiteral("lblListView2"), QRect(120, 505, 90, 26), QStringLiteral("List View"));
    // These two labels act as buttons. The window filters their events, so their mouse input
    // reaches the window's eventFilter.
    for (QLabel* b : { m_lblsave, m_lblListView2 }) {
        b->setAlignment(Qt::AlignCenter);
        b->setStyleSheet(QStringLiteral("background: #1f4e9c; color: white; font-weight: bold;"));
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
    }
    m_lblsave->setToolTip(QStringLiteral("Generate test of selected choices"));
    m_lblListView2->setToolTip(QStringLiteral("Open List View"));

    // Signals are wired only after every widget exists and is set up, so none of the settings
    // above runs a handler.
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmTemplate::CboBoard_Change);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmTemplate::CboClass_Change);
    connect(m_lstSubject, &TwoColumnList::Change, this, &frmTemplate::lstSubject_Change);
    connect(m_lstChapters, &TwoColumnList::Change, this, &frmTemplate::lstChapters_Change);
    connect(m_lstTopics, &TwoColumnList::Change, this, &frmTemplate::LstTopics_Change);
    connect(m_chkSelectAllChapters, &QCheckBox::clicked, this, &frmTemplate::chkSelectAllChapters_Click);
    connect(m_chkClearAllChapters, &QCheckBox::clicked, this, &frmTemplate::chkClearAllChapters_Click);
    connect(m_chkShowTopic, &QCheckBox::clicked, this, &frmTemplate::ChkShowTopic_Click);
    connect(m_chkSelectAllTopics, &QCheckBox::clicked, this, &frmTemplate::ChkSelectAllTopics_Click);
    connect(m_cboTesttypes, &TwoColumnCombo::Click, this, &frmTemplate::CboTesttypes_Click);
    connect(m_cmbTemplateName, &TwoColumnCombo::Click, this, &frmTemplate::cmbTemplateName_Click);
    // The filter goes on the viewports, not the lists themselves, because row clicks land on the
    // viewport.
    for (TwoColumnList* l : { m_lstChapters, m_lstTopics })
        l->viewport()->installEventFilter(this);
}

// Each of the kRows rows holds a mark choice, an available count whose "tag" holds an average
// mark, and a selected count. The panel ends hidden and is shown only where the test type calls
// for it.
void frmTemplate::buildMarkPanel(QWidget* entry)
{
    m_fraLevelOrMarks = new QFrame(entry);
    m_fraLevelOrMarks->setObjectName(QStringLiteral("fraLevelOrMarks"));
    m_fraLevelOrMarks->setGeometry(470, 306, 305, 230);
    m_fraLevelOrMarks->setFrameShape(QFrame::Box);
    QWidget* p = m_fraLevelOrMarks;
    windowkit::placed<QLabel>(
        p, QStringLiteral("lblManual"), QRect(6, 2, 200, 16), QStringLiteral("Manual Question Selection"));
    windowkit::placed<QLabel>(p, QStringLiteral("lblMarksContents0"), QRect(6, 18, 60, 14), QStringLiteral("Mark"));
    windowkit::placed<QLabel>(p, QStringLiteral("lblMarksContents1"), QRect(72, 18, 40, 14), QStringLiteral("A"));
    windowkit::placed<QLabel>(p, QStringLiteral("lblLevelContents1"), QRect(120, 18, 40, 14), QStringLiteral("T"));
    // Rows are 15 px apart starting at 34. For example, row 2 has top = 34 + 15 × 2 = 64.
    for (int i = 0; i < kRows; ++i) {
        const int top = 34 + 15 * i;
        m_cboRange[i] = new QComboBox(p);
        m_cboRange[i]->setObjectName(QStringLiteral("cboRange%1").arg(i));
        m_cboRange[i]->setGeometry(6, top, 60, 15);
        // QComboBox::activated fires only on a user choice. Code that calls setCurrentIndex or
        // clear does not trigger a recount.
        connect(m_cboRange[i], &QComboBox::activated, this, [this, i] { cboRange_Click(i); });
        // Every label is placed under one shared name and then renamed per row.
        m_lblItemsInRange[i]
            = windowkit::placed<QLabel>(p, QStringLiteral("lblItemsInRange"), QRect(72, top, 44, 15), QString());
        m_lblItemsInRange[i]->setObjectName(QStringLiteral("lblItemsInRange%1").arg(i));
        // The tag is the average mark of the available questions. recomputeTotals multiplies it by
        // the selected count, so 0.0 makes an empty row add nothing.
        m_lblItemsInRange[i]->setProperty("tag", 0.0);
        m_txtSelected[i]
            = windowkit::placed<QLineEdit>(p, QStringLiteral("txtSelected%1").arg(i), QRect(120, top, 44, 15));
        InstallKeyFilter(m_txtSelected[i], DigitsOnlyKey);
        // textChanged also fires when code clears or sets the text, which is why clearing this
        // field is always done under m_guard.
        connect(m_txtSelected[i], &QLineEdit::textChanged, this, [this, i] { txtSelected_Change(i); });
        // The question-type columns only a stored question-type-wise template fills.
        m_cboMark[i] = windowkit::placed<QLineEdit>(p, QStringLiteral("cboMark%1").arg(i), QRect(170, top, 30, 15));
        m_txtsolve[i] = windowkit::placed<QLineEdit>(p, QStringLiteral("txtsolve%1").arg(i), QRect(205, top, 30, 15));
        m_txtcomment[i]
            = windowkit::placed<QLineEdit>(p, QStringLiteral("txtcomment%1").arg(i), QRect(240, top, 60, 15));
        for (QWidget* hidden : { static_cast<QWidget*>(m_cboMark[i]), static_cast<QWidget*>(m_txtsolve[i]),
                 static_cast<QWidget*>(m_txtcomment[i]) })
            hidden->hide();
        // The comment column takes the font whose name sits in the hidden m_txtcommentfont field.
        connect(m_txtcomment[i], &QLineEdit::textChanged, this, [this, i] { txtcomment_Change(i); });
    }
    m_lblTotal[0] = windowkit::placed<QLabel>(
        p, QStringLiteral("lblTotal0"), QRect(6, 186, 90, 16), QStringLiteral("Selected Total "));
    m_lblTotal[1]
        = windowkit::placed<QLabel>(p, QStringLiteral("lblTotal1"), QRect(96, 186, 90, 16), QStringLiteral("Marks: 0"));
    m_lblTotal[2] = windowkit::placed<QLabel>(
        p, QStringLiteral("lblTotal2"), QRect(186, 186, 110, 16), QStringLiteral("Questions: 0"));
    // The tags carry the numeric totals next to the display text: marks in index 1 and questions
    // in index 2.
    m_lblTotal[1]->setProperty("tag", 0.0);
    m_lblTotal[2]->setProperty("tag", 0.0);
    auto* legend = windowkit::placed<QLabel>(p, QStringLiteral("Text11"), QRect(6, 202, 290, 26),
        QStringLiteral("A:Available Questions  \nT:Total Questions selected\n"));
    legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legend->setStyleSheet(QStringLiteral("font-size: 7pt;"));
    auto* note = windowkit::placed<QLabel>(p, QStringLiteral("lblmsgmarkwise"), QRect(172, 34, 128, 150),
        QStringLiteral("NOTE :Please note that Comprehension type questions cannot be added while creating Mark Wise "
                       "Test.You can add \"Comprehension type questions after the test is created by clicking Edit "
                       "Questions.\""));
    // Beside the rows, where the columns only a question-type-wise template fills stay hidden: below
    // them the note had room for two lines of its eight.
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setStyleSheet(QStringLiteral("font-size: 7pt; color: #8b0000;"));

    // The comment-font label has zero height and is hidden along with its combo.
    m_lblCommentFonts = windowkit::placed<QLabel>(
        entry, QStringLiteral("lblCommentFonts"), QRect(470, 540, 90, 0), QStringLiteral("Comment Font:"));
    m_cboCommentFonts = new QComboBox(entry);
    m_cboCommentFonts->setObjectName(QStringLiteral("CboCommentFonts"));
    m_cboCommentFonts->hide();
    m_lblCommentFonts->hide();
    connect(m_cboCommentFonts, &QComboBox::activated, this, &frmTemplate::CboCommentFonts_Click);
    // This hidden line edit holds the chosen comment font name, which txtcomment_Change reads
    // back.
    m_txtcommentfont = windowkit::placed<QLineEdit>(entry, QStringLiteral("txtcommentfont"), QRect());
    m_txtcommentfont->hide();
    m_fraLevelOrMarks->hide();
}

// --- loading and lists ------------------------------------------------------------------------------------

void frmTemplate::loadFaceLists()
{
    {
        // The lists are cleared under m_guard so the chapter and topic Change handlers ignore the
        // emptied lists. The rollback restores m_guard at the closing brace.
        QScopedValueRollback<bool> guard(m_guard, true);
        m_lstChapters->Clear();
        m_lstTopics->Clear();
    }
    clsFillCombo filler;
    {
        // Raising SettingComboValue makes CboTesttypes_Click return at once while the type list is
        // filled. The rollback restores the previous value, not just false.
        QScopedValueRollback<bool> quiet(SettingComboValue, true);
        // The second argument limits which TESTTYPE entries are loaded, and the third is a single
        // space.
        filler.FillCombo(
            m_cboTesttypes, QStringLiteral("TESTTYPE"), QStringLiteral("1,2,3,5,7,8,9"), QStringLiteral(" "));
    }
    // With -1, the first type switch after loading is never treated as leaving position 1, so no
    // chapter clearing runs then.
    m_previousType = -1;
    // The face starts arranged for a unit test.
    if (m_cboTesttypes->ListCount() > 0)
        m_cboTesttypes->setListIndex(0);
    // Boards are filled before one is selected, because selecting a board is what fills the
    // classes.
    fillBoards();
    if (m_cboBoard->ListCount() > 0)
        m_cboBoard->setListIndex(0); // fills the classes
    // All three levels are ticked without signals, and the level list is set to match.
    resetDifficulty();
    m_fraLevelOrMarks->hide();
    // The font list is filled last; it also picks the default comment font through SetFont.
    fillCommentFonts();
}

void frmTemplate::fillBoards()
{
    courselists::fillBoards(m_cboBoard);
}

void frmTemplate::fillSubjects(const QString& classId)
{
    courselists::fillSubjects(m_lstSubject, classId);
}

void frmTemplate::fillChapters(const QString& subjectIds)
{
    courselists::fillChapters(m_lstChapters, subjectIds);
}

void frmTemplate::fillTopics(const QString& chapterIds)
{
    courselists::fillTopics(m_lstTopics, chapterIds);
}

// This is the list index of the chosen test type. The reactions compare it with fixed positions: 1
// locks the chapter and topic lists, 3 shows totals and recounts rows, and 3 to 6 open the
// selection form.
int frmTemplate::typePosition() const
{
    return m_cboTesttypes->ListIndex();
}

// The position is set with signals blocked and SettingComboValue raised, so no reaction runs.
// Recording it as m_previousType makes the next user switch compare against it.
void frmTemplate::setTypePosition(int position)
{
    QScopedValueRollback<bool> guard(SettingComboValue, true);
    const QSignalBlocker block(m_cboTesttypes);
    m_cboTesttypes->setListIndex(position);
    m_previousType = position;
}

// --- reactions ---------------------------------------------------------------------------------------------

void frmTemplate::CboBoard_Change()
{
    // Every list below the board is emptied first, so a board with no selection leaves an empty
    // face.
    m_cboClass->Clear();
    m_lstSubject->Clear();
    m_lstChapters->Clear();
    m_lstTopics->Clear();
    if (m_cboBoard->ListIndex() < 0)
        return;
    clsFillCombo filler;
    // The classes are filtered by the chosen board's item data. The second argument is a single
    // space.
    filler.FillCombo(m_cboClass, QStringLiteral("CLASS"), QStringLiteral(" "),
        QString::number(m_cboBoard->ItemData(m_cboBoard->ListIndex())));
}

void frmTemplate::CboClass_Change()
{
    m_lstSubject->Clear();
    m_lstChapters->Clear();
    m_lstTopics->Clear();
    {
        QScopedValueRollback<bool> guard(m_guard, true);
        // The three boxes are unticked under m_guard because their lists were just emptied.
        m_chkSelectAllChapters->setChecked(false);
        m_chkShowTopic->setChecked(false);
        m_chkSelectAllTopics->setChecked(false);
    }
    // The rollback above has ended, so m_guard here is the caller's value. A change made under a
    // caller's guard clears the lists but does not refill them.
    if (m_guard || m_cboClass->ListCount() == 0 || m_cboClass->ListIndex() < 0)
        return;
    const qint64 classId = m_cboClass->ItemData(m_cboClass->ListIndex());
    // An item with an id of 0 or below leaves the subject list empty.
    if (classId <= 0)
        return;
    fillSubjects(QString::number(classId));
}

void frmTemplate::lstSubject_Change()
{
    if (m_guard || m_lstSubject->ListCount() == 0)
        return;
    // The ids of the ticked subjects come back as one string, which becomes the chapter query.
    const QString ids = GetSelectedListIDs(m_lstSubject, false);
    // Chapters are filled only when something is ticked and a current row exists. m_subjectIds
    // keeps the last non-empty selection.
    if (!ids.isEmpty() && m_lstSubject->ListIndex() >= 0) {
        fillChapters(ids);
        m_subjectIds = ids;
    } else {
        m_lstChapters->Clear();
        // With ticks but no current row, the chapters are cleared but m_subjectIds is kept; it is
        // dropped only when nothing is ticked.
        if (ids.isEmpty())
            m_subjectIds.clear();
    }
    {
        // The chapter list was refilled or emptied, so its select-all tick no longer applies. The
        // guard keeps the chapter reaction from running.
        QScopedValueRollback<bool> guard(m_guard, true);
        m_chkSelectAllChapters->setChecked(false);
    }
    // Topics depend on chapters, so they are always emptied here.
    m_lstTopics->Clear();
}

void frmTemplate::lstChapters_Change()
{
    if (m_guard || m_lstChapters->ListCount() == 0)
        return;
    // Every row follows the chapters, the tenth too.
    if (m_intMode == action::MODE_ADD && typePosition() == 3)
        recountRows(kRows - 1);
    // setChecked emits toggled, not clicked, so ChkShowTopic_Click does not run. The topics are
    // filled just below instead.
    if (TemplateHasTopics && !m_chkShowTopic->isChecked())
        m_chkShowTopic->setChecked(true);
    if (m_chkShowTopic->isChecked()) {
        const QString ids = GetSelectedListIDs(m_lstChapters, false);
        // Topics are filled only when chapters are ticked and a current row exists; otherwise the
        // topic list is emptied.
        if (!ids.isEmpty() && m_lstChapters->ListIndex() >= 0)
            fillTopics(ids);
        else
            m_lstTopics->Clear();
    }
}

void frmTemplate::LstTopics_Change()
{
    if (m_guard)
        return;
    // Topic ticks change the available counts, so in add mode at position 3 every row is
    // recounted.
    if (m_intMode == action::MODE_ADD && typePosition() == 3)
        recountRows(kRows - 1);
}

void frmTemplate::ChkShowTopic_Click()
{
    if (m_chkShowTopic->isChecked()) {
        // Ticking the box does nothing under m_guard or when there are no chapters.
        if (m_guard || m_lstChapters->ListCount() == 0)
            return;
        const QString ids = GetSelectedListIDs(m_lstChapters, false);
        // With no chapters ticked, the box is unticked under m_guard, the user is asked to pick
        // chapters, and no topics are filled.
        if (ids.isEmpty()) {
            QScopedValueRollback<bool> guard(m_guard, true);
            m_chkShowTopic->setChecked(false);
            ShowAlert(QString(), -1, QStringLiteral("Please select Chapters and then click."), 0, QString());
            return;
        }
        fillTopics(ids);
    } else {
        // Unticking the box empties the topics and unticks their select-all, whatever m_guard was.
        QScopedValueRollback<bool> guard(m_guard, true);
        m_chkSelectAllTopics->setChecked(false);
        m_lstTopics->Clear();
    }
}

void frmTemplate::chkSelectAllChapters_Click()
{
    if (m_guard)
        return;
    // An empty chapter list cannot be selected, so both this box and Show Topic are unticked.
    if (m_lstChapters->ListCount() == 0) {
        QScopedValueRollback<bool> guard(m_guard, true);
        m_chkSelectAllChapters->setChecked(false);
        m_chkShowTopic->setChecked(false);
        return;
    }
    const bool all = m_chkSelectAllChapters->isChecked();
    // Rows from 1 up are set first, and row 0 last.
    for (int i = 1; i < m_lstChapters->ListCount(); ++i)
        m_lstChapters->setSelected(i, all);
    m_lstChapters->setSelected(0, all);
    // Focus is moved only to a list that is enabled and visible.
    if (m_lstChapters->isEnabled() && m_lstChapters->isVisible())
        m_lstChapters->setFocus();
    // The guard covers the box changes below.
    QScopedValueRollback<bool> guard(m_guard, true);
    // Selecting all chapters unticks Clear All. Deselecting them also drops Show Topic and empties
    // the topics.
    if (all)
        m_chkClearAllChapters->setChecked(false);
    else {
        m_chkShowTopic->setChecked(false);
        m_lstTopics->Clear();
    }
}

void frmTemplate::chkClearAllChapters_Click()
{
    if (m_guard)
        return;
    // The list is enabled again here because test-type position 1 locks it.
    m_lstChapters->setEnabled(true);
    // With no chapters there is nothing to clear, so only the box is unticked.
    if (m_lstChapters->ListCount() == 0) {
        m_chkClearAllChapters->setChecked(false);
        return;
    }
    for (int i = 1; i < m_lstChapters->ListCount(); ++i)
        m_lstChapters->setSelected(i, false);
    m_lstChapters->setSelected(0, false);
    // After clearing, the list scrolls back to its first row.
    m_lstChapters->scrollToTop();
    QScopedValueRollback<bool> guard(m_guard, true);
    // Select All is unticked under m_guard so its reaction does not run.
    m_chkSelectAllChapters->setChecked(false);
}

void frmTemplate::ChkSelectAllTopics_Click()
{
    if (m_guard)
        return;
    // An empty topic list cannot be selected, so the box is unticked.
    if (m_lstTopics->ListCount() == 0) {
        QScopedValueRollback<bool> guard(m_guard, true);
        m_chkSelectAllTopics->setChecked(false);
        return;
    }
    const bool all = m_chkSelectAllTopics->isChecked();
    for (int i = 1; i < m_lstTopics->ListCount(); ++i)
        m_lstTopics->setSelected(i, all);
    m_lstTopics->setSelected(0, all);
    if (m_lstTopics->isEnabled() && m_lstTopics->isVisible())
        m_lstTopics->setFocus();
    // Selecting all topics also unticks the chapters' Clear All box.
    if (all) {
        QScopedValueRollback<bool> guard(m_guard, true);
        m_chkClearAllChapters->setChecked(false);
    }
}

void frmTemplate::chkDifficulty_Click()
{
    SelectedLevelList.clear();
    // At least one level is always ticked. If the user unticks the last one, L1 is ticked again
    // silently, and the condition is built from (true, false, false).
    if (!m_chkDifficulty[0]->isChecked() && !m_chkDifficulty[1]->isChecked() && !m_chkDifficulty[2]->isChecked()) {
        const QSignalBlocker block(m_chkDifficulty[0]);
        m_chkDifficulty[0]->setChecked(true);
    }
    // The rebuilt level condition feeds CountMarkQuestions through SelectedLevelList.
    SelectedLevelList = selection::difficultyCondition(
        m_chkDifficulty[0]->isChecked(), m_chkDifficulty[1]->isChecked(), m_chkDifficulty[2]->isChecked());
    // At position 3 every row is recounted, since the level change alters what is available.
    if (typePosition() == 3)
        recountRows(kRows - 1);
}

void frmTemplate::resetDifficulty()
{
    for (QCheckBox* b : m_chkDifficulty) {
        const QSignalBlocker block(b);
        b->setChecked(true);
    }
    // This text matches all three boxes ticked. Excluded questions are reset along with it.
    SelectedLevelList = QStringLiteral("1,2,3");
    ExcludedQuestionIDList.clear();
}

void frmTemplate::setDurationControlsVisible(bool visible)
{
    for (QWidget* w : { static_cast<QWidget*>(m_lblDuration), static_cast<QWidget*>(m_txtDuration[0]),
             static_cast<QWidget*>(m_txtDuration[1]), static_cast<QWidget*>(m_lblHr), static_cast<QWidget*>(m_lblMin) })
        w->setVisible(visible);
}

void frmTemplate::CboTesttypes_Click()
{
    // A type set by code, such as loading or setTypePosition, runs no reaction.
    if (SettingComboValue)
        return;
    const int position = typePosition();
    // Each step runs in its own try block. An exception in one step shows an alert, and the later
    // steps still run.
    auto step = [this](auto&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 64, AppTitle);
        }
    };
    // Switching type rebuilds the level condition and drops any excluded questions.
    step([this] {
        chkDifficulty_Click();
        ExcludedQuestionIDList.clear();
    });
    // Everything that position 1 locks is enabled again first, so every type starts unlocked.
    step([this] {
        for (QWidget* w : { static_cast<QWidget*>(m_lstChapters), static_cast<QWidget*>(m_chkSelectAllChapters),
                 static_cast<QWidget*>(m_chkClearAllChapters), static_cast<QWidget*>(m_lstTopics),
                 static_cast<QWidget*>(m_chkSelectAllTopics), static_cast<QWidget*>(m_chkShowTopic) })
            w->setEnabled(true);
    });
    step([this, position] {
        // Leaving position 1 clears all the chapter ticks it set. The reaction is called directly
        // because setChecked does not emit clicked.
        if (m_previousType == 1 && position != 1) {
            m_chkClearAllChapters->setChecked(true);
            chkClearAllChapters_Click();
        }
        m_previousType = position;
        // The totals frame is hidden here, and only positions 0, 1 and 2 show it again below.
        m_fraQMD->hide();
    });
    step([this, position] {
        switch (position) {
        // Positions 0 and 2 use the totals frame and duration, hide the mark panel, and empty
        // every row along with its mark choices.
        case 0:
        case 2:
            m_fraQMD->show();
            setDurationControlsVisible(true);
            m_fraLevelOrMarks->hide();
            clearRows();
            break;
        // The order matters here. Chapters must be selected before Show Topic reads them to fill
        // topics, and topics must exist before Select All ticks them. Only then are the controls
        // locked.
        case 1:
            m_fraQMD->show();
            m_fraLevelOrMarks->hide();
            setTicked(m_chkSelectAllChapters, true);
            m_chkSelectAllChapters->setEnabled(false);
            m_chkClearAllChapters->setEnabled(false);
            m_lstChapters->setEnabled(false);
            m_lstTopics->setEnabled(false);
            setTicked(m_chkShowTopic, true);
            m_chkShowTopic->setEnabled(false);
            setTicked(m_chkSelectAllTopics, true);
            m_chkSelectAllTopics->setEnabled(false);
            clearRows();
            break;
        // Positions 3 to 6 clear each row's values but keep its mark choices. They also empty and
        // hide the columns only a question-type-wise template fills, then pass the position on.
        case 3:
        case 4:
        case 5:
        case 6:
            for (int i = 0; i < kRows; ++i) {
                clearRow(i);
                m_txtsolve[i]->clear();
                m_txtcomment[i]->clear();
                m_txtsolve[i]->hide();
                m_txtcomment[i]->hide();
                m_cboMark[i]->hide();
            }
            m_cboCommentFonts->hide();
            m_lblCommentFonts->hide();
            OpenSelectionForm(position);
            break;
        default:
            break;
        }
    });
}

void frmTemplate::optQMD_Click(int index)
{
    // The hidden total is reset to "0", so only the visible field carries a value.
    if (index == 0) {
        m_txtTotalQuestions->setText(QStringLiteral("0"));
        m_txtTotalQuestions->hide();
        m_txtTotalMarks->show();
    } else {
        m_txtTotalQuestions->show();
        m_txtTotalMarks->hide();
        m_txtTotalMarks->setText(QStringLiteral("0"));
    }
}

void frmTemplate::txtDuration_Change()
{
    QString hours = m_txtDuration[0]->text();
    QString minutes = m_txtDuration[1]->text().trimmed();
    // carryMinutes works on the two strings. Only when it returns true are the fields rewritten.
    if (!selection::carryMinutes(hours, minutes))
        return;
    QScopedValueRollback<bool> guard(m_guard, true);
    // Signals are blocked so writing the fields back does not re-enter this handler.
    const QSignalBlocker b0(m_txtDuration[0]);
    const QSignalBlocker b1(m_txtDuration[1]);
    m_txtDuration[0]->setText(hours);
    m_txtDuration[1]->setText(minutes);
}

// --- the mark-wise panel -----------------------------------------------------------------------------------

void frmTemplate::clearRow(int row)
{
    // The guard keeps clearing the selected count from running txtSelected_Change.
    QScopedValueRollback<bool> guard(m_guard, true);
    m_lblItemsInRange[row]->clear();
    m_lblItemsInRange[row]->setProperty("tag", 0.0);
    m_txtSelected[row]->clear();
    // An index of -1 leaves the row's mark choices in place; clearRows also removes them.
    m_cboRange[row]->setCurrentIndex(-1);
}

void frmTemplate::clearRows()
{
    for (int i = 0; i < kRows; ++i) {
        clearRow(i);
        // clearRow's guard has already ended, so the removal of items gets its own guard.
        QScopedValueRollback<bool> guard(m_guard, true);
        m_cboRange[i]->clear();
    }
}

void frmTemplate::recountRows(int last)
{
    // Rows 0 through last are included, so kRows - 1 covers every row. Rows without a mark choice
    // return early in cboRange_Click.
    for (int i = 0; i <= last; ++i)
        cboRange_Click(i);
}

void frmTemplate::cboRange_Click(int row)
{
    // Rows that are empty, have no choice, or are under m_guard are skipped.
    if (m_guard || m_cboRange[row]->count() == 0 || m_cboRange[row]->currentIndex() < 0)
        return;
    try {
        // The wait cursor lasts for the count query and is restored when the scope ends, also on
        // an exception.
        platform::WaitCursor wait;
        const QString mark = m_cboRange[row]->currentText().trimmed();
        const QString chapters = GetSelectedListIDs(m_lstChapters, false);
        const QString topics = GetSelectedListIDs(m_lstTopics, false);
        // With no chapters ticked, nothing can be counted, so every row is cleared and focus goes
        // to the chapters.
        if (chapters.isEmpty()) {
            for (int i = 0; i < kRows; ++i)
                clearRow(i);
            ShowAlert(QString(), -1,
                GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("empty_chapter_list")), 5,
                ActiveFormTitle);
            m_lstChapters->setFocus();
            return;
        }
        // At position 3 each mark may appear in only one row. For example, if row 0 holds "2" and
        // the user picks "2" in row 4, row 4 is cleared and the totals are recomputed.
        if (typePosition() == 3) {
            for (int i = 0; i < kRows; ++i) {
                if (i == row || m_cboRange[i]->currentIndex() < 0)
                    continue;
                if (m_cboRange[i]->currentText().trimmed() == mark) {
                    ShowAlert(QString(), -1, mark + QStringLiteral(" mark(s) questions are already selected."), 16,
                        ActiveFormTitle);
                    clearRow(row);
                    m_cboRange[row]->setFocus();
                    recomputeTotals();
                    return;
                }
            }
        }
        // The query takes the leading number of the chosen mark text, along with the ticked
        // chapters and topics, the level condition and the exclusions.
        const clsTemplate::MarkAvailability found = clsTemplate::CountMarkQuestions(
            leadingNumber(mark), chapters, topics, SelectedLevelList, ExcludedQuestionIDList);
        // The count is shown as text, and the average mark goes into the tag for recomputeTotals.
        m_lblItemsInRange[row]->setText(QString::number(found.count));
        m_lblItemsInRange[row]->setProperty("tag", found.averageMark);
        {
            // The availability changed, so the old selected count is cleared without running its
            // reaction.
            QScopedValueRollback<bool> guard(m_guard, true);
            m_txtSelected[row]->clear();
        }
        recomputeTotals();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboRange_Click"), e);
    }
}

void frmTemplate::txtSelected_Change(int row)
{
    if (m_guard)
        return;
    const QString typed = m_txtSelected[row]->text().trimmed();
    // An empty or non-numeric entry reads as 0 and is cleared below.
    const double count = leadingNumber(typed);
    if (count != 0) {
        // The count may not exceed the available number. With 5 available, typing 7 shows the
        // alert and returns before the totals are recomputed.
        if (leadingNumber(m_lblItemsInRange[row]->text()) >= count) {
            recomputeTotals();
        } else {
            ShowAlert(QString(), -1,
                QStringLiteral(
                    "Selected number of questions should not be greater than available number of questions."),
                16, ActiveFormTitle);
            m_txtSelected[row]->setFocus();
            return;
        }
        // This compares against the hidden solve column. For example, selecting 3 when 4 are to be
        // solved clears the entry.
        const double solve = leadingNumber(m_txtsolve[row]->text());
        if (solve > 0 && count < solve) {
            ShowAlert(QString(), -1,
                QStringLiteral("Questions to be solved should not be greater than selected number of questions."), 16,
                ActiveFormTitle);
            QScopedValueRollback<bool> guard(m_guard, true);
            m_txtSelected[row]->clear();
        }
        recomputeTotals();
        return;
    }
    // A zero entry, such as "0", is cleared under the guard before the totals are recomputed.
    QScopedValueRollback<bool> guard(m_guard, true);
    m_txtSelected[row]->clear();
    recomputeTotals();
}

void frmTemplate::recomputeTotals()
{
    // Each row adds its selected count, and its count multiplied by the average in its tag. For
    // example, 3 rows at 2.0 plus 4 at 1.0 give 7 questions and 10 marks.
    double count = 0, marks = 0;
    for (int i = 0; i < kRows; ++i) {
        const double n = leadingNumber(m_txtSelected[i]->text());
        count += n;
        marks += m_lblItemsInRange[i]->property("tag").toDouble() * n;
    }
    // The sums are always built, but only position 3 shows them.
    if (typePosition() != 3)
        return;
    // The marks are rounded by modUtility::RoundHalfEven; that rounded value is both shown and
    // stored in the tag.
    const double rounded = modUtility::RoundHalfEven(marks);
    m_lblTotal[1]->setText(QStringLiteral("Marks: ") + customtest::numberText(rounded));
    m_lblTotal[1]->setProperty("tag", rounded);
    m_lblTotal[2]->setText(QStringLiteral("Questions: ") + customtest::numberText(count));
    m_lblTotal[2]->setProperty("tag", count);
}

void frmTemplate::txtcomment_Change(int row)
{
    m_txtcomment[row]->setFont(QFont(m_txtcommentfont->text()));
}

// --- comment fonts -----------------------------------------------------------------------------------------

void frmTemplate::fillCommentFonts()
{
    // Font families are sorted case-insensitively. The stable sort keeps the database order for
    // names that differ only in case.
    QStringList fonts = QFontDatabase::families();
    std::stable_sort(fonts.begin(), fonts.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Signals are blocked while the items are replaced, so no index-change signal fires during the
    // refill.
    const QSignalBlocker block(m_cboCommentFonts);
    m_cboCommentFonts->clear();
    m_cboCommentFonts->addItems(fonts);
    // The default comment font is chosen by name; if it is missing, the first font is used.
    SetFont(QStringLiteral("Arial Unicode MS"));
}

void frmTemplate::SetFont(const QString& fontName)
{
    // The last case-insensitive match wins, and with no match the first entry is chosen.
    int chosen = 0;
    for (int i = 0; i < m_cboCommentFonts->count(); ++i)
        if (m_cboCommentFonts->itemText(i).compare(fontName, Qt::CaseInsensitive) == 0)
            chosen = i;
    // An empty font list leaves both the combo and the stored name unchanged.
    if (m_cboCommentFonts->count() == 0)
        return;
    m_cboCommentFonts->setCurrentIndex(chosen);
    // setCurrentIndex does not emit activated, so the name is copied to the hidden field by a
    // direct call.
    CboCommentFonts_Click();
}

void frmTemplate::CboCommentFonts_Click()
{
    m_txtcommentfont->setText(m_cboCommentFonts->currentText());
}

void frmTemplate::cmbTemplateName_Click()
{
    // All levels are unticked silently. chkDifficulty_Click then reticks L1 by its rule and
    // rebuilds the condition.
    for (QCheckBox* b : m_chkDifficulty) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    chkDifficulty_Click();
    // The chosen name is copied into the editable name field.
    m_txtTemplateName->setText(m_cmbTemplateName->Text());
    // Names may repeat: the entry's id says which template was chosen.
    const int chosen = m_cmbTemplateName->ListIndex();
    // A template is loaded only when the name is not empty and an entry is selected.
    if (!m_txtTemplateName->text().isEmpty() && chosen >= 0)
        loadTemplate(m_cmbTemplateName->ItemData(chosen));
}
