/*
 * Runs the question window on top of CatalogueForm: a list face whose grid is filled from course,
 * text, number, user and date filters, and an entry face where one question is written with its
 * course, type, level, marks, flags, rich text and answer rows. Listing goes from retrieve to
 * clsQuestionEntry::RetriveGrid. Opening a question goes through SetData, which reads a grid row
 * or a typed number, then loadAnswers fills the rows from the record and the shared modMainModule
 * answer lists. Saving goes through writeRecord to clsQuestionEntry::Update, and only then are the
 * new pictures copied. Quietly guards are held while controls are set, and a file-level
 * ChosenCourse carries the chosen course from one opening of the window to the next.
 */
#include "questions/frmQuestionEntry.h"
#include "questions/QuestionEntryParts.h"

#include "controls/WindowKit.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/BlankAnswers.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Modal.h"
#include "core/QuestionImages.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "core/WindowChrome.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>

using namespace modMainModule;
using namespace questionentry;

using catalogue::combo;
using catalogue::commonFrame;
using catalogue::errorNumberOf;
using catalogue::FillingGuard;
using catalogue::label;
using catalogue::typedKey;

namespace {

// Passed to commonFrame as the colour of the course frame.
constexpr long kFrameColour = 16579836;
// The course frame spans pixels 34 to 96, so the faces begin at kFacesTop = 96, and kFacesHeight =
// 580 - 96 - 4 = 480.
constexpr int kCommonTop = 34;
constexpr int kCommonHeight = 62;
constexpr int kFacesTop = kCommonTop + kCommonHeight;
constexpr int kFacesHeight = 580 - kFacesTop - 4;

// Answer rows, in twips.
constexpr int kRowTop = 150;
// Twips. The taller controls of a row share this height; placeTw turns twips into pixels.
constexpr int kRowHeight = 315; // answer label, text box, sequence box
// Height of the small row controls. makeRow centres them on the row: 315 / 2 - 85 = 72 twips below
// the row top.
constexpr int kSmallHeight = 195; // row label, option button, check box
constexpr int kRowGap = 70;
// One row every 315 + 70 = 385 twips, so row 2 starts at 150 + 2 * 385 = 920. The scroll bar's
// page step is the same 385, so a page moves one row.
constexpr int kRowPitch = kRowHeight + kRowGap;

// Shown when the signed-in user has neither the admin flag nor the right to edit or delete; the
// texts are kept as they stand.
const QString kEditRefused
    = QStringLiteral("Quizloom will not allow to edit question.Please contact to administrator.");
const QString kDeleteRefused
    = QStringLiteral("Quizloom will not allow to delete question.Please contact to administrator.");
const QString kNoSuchNumber = QStringLiteral("No record found with given Question Number.");
const QString kEntryTitle = QStringLiteral("Question Entry");

// Describes the list to CatalogueForm. The 18 columns follow the order RetriveGrid fills, and
// SetDataFromGrid and editAction read cells back by these indexes (1 id, 2 chapter, 3 topic, 4
// type, 5 level, 7 marks, 8 to 10 board, class and subject, 11 to 13 flags, 14 duration, 17
// sub-type). The zero-width columns carry those ids beside the shown ones.
CatalogueEntity questionEntity()
{
    CatalogueEntity e;
    e.formName = QStringLiteral("frmQuestionEntry");
    e.entityName = QStringLiteral("Questions");
    e.messageSection = QStringLiteral("frmQuestionEntry");
    e.toolTipSection = QStringLiteral("frmQuestions");
    e.gridName = QStringLiteral("msgridQuestion");
    e.gridToolTipKey = QStringLiteral("QuestionsGrid ");
    e.idBoxName = QStringLiteral("txtQuestionID");
    e.busyPrefix = QStringLiteral(" Deleting -> Question: ");
    // Column 1 (the question id) serves as name, id and no-data column alike, so messages and
    // deletes refer to questions by number.
    e.nameColumn = 1;
    e.noDataColumn = 1;
    e.idColumn = 1;
    e.exportTitle = QStringLiteral("List of Question(s)");
    e.exportSheetName = QStringLiteral("Question");
    e.columns = { { QStringLiteral("Sr.No"), 700, false }, { QStringLiteral("QuestionID"), 0, false },
        { QStringLiteral("ChapterID"), 0, false }, { QStringLiteral("TopicID"), 0, false },
        { QStringLiteral("QuestionTypeID"), 0, false }, { QStringLiteral("QuestionLevelID"), 0, false },
        { QStringLiteral("Question Text"), 6900, true }, { QStringLiteral("Marks"), 700, false },
        { QStringLiteral("BoardID"), 0, false }, { QStringLiteral("ClassID"), 0, false },
        { QStringLiteral("SubjectID"), 0, false }, { QStringLiteral("IsDemo"), 0, false },
        { QStringLiteral("QuestionOnly"), 0, false }, { QStringLiteral("ProbableQuestion"), 0, false },
        { QStringLiteral("Duration"), 0, false }, { QStringLiteral("Status"), 800, false },
        { QStringLiteral("Last Update Date Time"), 2500, false }, { QStringLiteral("SubQuestionTypeID"), 0, false } };
    return e;
}

// Switches handed to CatalogueForm for this window. The numeric styles go to the message boxes as
// they stand; only 52 is explained in place.
CatalogueVariant questionVariant()
{
    CatalogueVariant v;
    v.reportActionErrors = false;
    v.captionIsActiveTitleAfterList = true;
    v.deleteMessageStyle = 64;
    v.deleteMessageTitled = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    v.updateMessage = QStringLiteral("save");
    v.saveMessageTitled = true;
    v.saveConfirmStyle = 52; // Yes and No with the exclamation mark
    v.noDataMessageStyle = 64;
    v.pageBarWidth = 8600;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionPreview"),
        QStringLiteral("frmFlashCard"), QStringLiteral("frmChapter"), QStringLiteral("frmSubject"),
        QStringLiteral("frmClass"), QStringLiteral("frmBoard"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

// Puts a widget in place in twips and keeps its top, also in twips, as the "topTw" property. topOf
// reads that property back, so later moves can work from the exact twip position instead of the
// rounded pixel one.
void placeTw(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twRect(left, top, width, height));
    w->setProperty("topTw", top);
}

// The loaded form of a stored rich text.
QString loadedText(const QVariant& stored)
{
    // A blank text is stored as a plain space, not scrambled: unscrambling it would make a character.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return QString();
    // The stored text is first unscrambled whole (mode 1, as the record stores it), then its image
    // paths are rebased, then it is passed through CleanHTMLBody once for "<BR>" and once for
    // "&nbsp;".
    QString t = modUtility::RebaseImagePaths(DecryptText(stored.toString(), 1));
    t = modHTML::CleanHTMLBody(t, QStringLiteral("<BR>"));
    return modHTML::CleanHTMLBody(t, QStringLiteral("&nbsp;"));
}

qint64 wholeNumber(const QVariant& v)
{
    // Null gives 0. Otherwise the value is read as a double and rounded, so a stored "1.0" gives 1
    // and 2.5 gives 3.
    return v.isNull() ? 0 : qRound64(v.toDouble());
}

// Formats a stored number for a text box without trailing zeros. With 'g' and 15 significant
// digits, 2.0 shows as "2" and 1.25 as "1.25"; a null or blank value gives "".
QString numberText(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    const double d = v.toDouble();
    return QString::number(d, 'g', 15);
}

// True for a fill-in-the-blanks question, and for a passage question whose sub-type is
// fill-in-the-blanks. In both cases the options box holds 1 and the blank count goes into the
// right-column box.
bool blanksOf(int answerType, int subType)
{
    return answerType == questionkinds::FillInTheBlanks
        || (answerType == questionkinds::Comprehension && subType == questionkinds::FillInTheBlanks);
}

// The course the list was last asked for: the next opening of the window starts there, for the same
// user on the same database until he signs out.
struct ChosenCourse
{
    // Compared with UserRights::session(), so a course kept before a new sign-in is not restored.
    quint64 session = 0;
    QString user;
    // Filled from QuestionImagePath and compared with it in keptForNow.
    QString database;
    QList<qint64> ids; // board, class, subject, chapter, topic (0 where nothing is chosen); empty: "ALL"
};

// One instance for the whole program, made on first use, which lets it outlive every window that
// fills it.
ChosenCourse& chosenCourse()
{
    static ChosenCourse kept;
    return kept;
}

// Keeps the course the window's lists show for the next opening.
void keepChosenCourse(const CourseChain* chain)
{
    // Called when listing, adding and closing. With no board chosen the ids stay empty, and
    // keptForNow then restores nothing.
    ChosenCourse& kept = chosenCourse();
    kept.session = UserRights::session();
    kept.user = CurrentUserId;
    kept.database = QuestionImagePath;
    kept.ids.clear();
    // Pushes one id per level from Board to Topic, five in all, in the order beforeLoadLists hands
    // them back to showRecord.
    if (chain->chosen(CourseChain::Board))
        for (int level = CourseChain::Board; level <= CourseChain::Topic; ++level)
            kept.ids << chain->chosenId(level);
}

bool keptForNow(const ChosenCourse& kept)
{
    // All four must hold: some ids were kept, and the session, the user and the database marker
    // are still the ones they were kept under.
    return !kept.ids.isEmpty() && kept.session == UserRights::session() && kept.user == CurrentUserId
        && kept.database == QuestionImagePath;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Building the window

frmQuestionEntry::frmQuestionEntry(QWidget* parent)
    : CatalogueForm(questionEntity(), questionVariant(), parent)
{
    // The course frame holds five labelled combos, board to topic, above both faces.
    m_frame2 = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    // The names, captions and places line up by index with the CourseChain levels from Board to
    // Topic.
    const char* names[5] = { "cboBoard", "cboClass", "cboSubject", "cboChapter", "cboTopic" };
    const char* captions[5] = { "Board:", "Class:", "Subject:", "Chapter:", "Topic:" };
    const QRect places[5] = { QRect(66, 6, 180, 22), QRect(310, 6, 160, 22), QRect(544, 6, 224, 22),
        QRect(66, 34, 404, 22), QRect(544, 34, 224, 22) };
    const QRect labels[5] = { QRect(6, 6, 56, 22), QRect(256, 6, 50, 22), QRect(480, 6, 60, 22), QRect(6, 34, 56, 22),
        QRect(480, 34, 60, 22) };
    for (int i = 0; i < 5; ++i) {
        // The label's name is built from the combo's name: "cboBoard" loses "cbo" and becomes
        // "lblBoard".
        label(m_frame2, QStringLiteral("lbl%1").arg(QLatin1String(names[i]).mid(3)), QLatin1String(captions[i]),
            labels[i]);
        m_cbo[i] = combo(m_frame2, QLatin1String(names[i]), places[i]);
        m_cbo[i]->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    }
    // The chain gets the combos in level order; its filter, chosenId and showRecord calls all
    // follow that order.
    auto* chain = new CourseChain(this, { m_cbo[0], m_cbo[1], m_cbo[2], m_cbo[3], m_cbo[4] });
    // Only the board, class and subject levels are marked with setClearedByDelete.
    for (int level = CourseChain::Board; level <= CourseChain::Subject; ++level)
        chain->setClearedByDelete(level);
    setCourseChain(chain);
    // A click with no entry chosen changes nothing. Otherwise the subject's full text becomes its
    // tooltip and its id goes into the shared LastSelectedSubjectID.
    connect(m_cbo[2], &TwoColumnCombo::Click, this, [this] {
        if (m_cbo[2]->ListIndex() >= 0) {
            m_cbo[2]->setToolTip(m_cbo[2]->Text());
            LastSelectedSubjectID = chosenTypeId(m_cbo[2]);
        }
    });
    // The chapter tooltip leaves out the first three characters of the chapter text.
    connect(m_cbo[3], &TwoColumnCombo::Click, this, [this] { m_cbo[3]->setToolTip(m_cbo[3]->Text().mid(3)); });

    // The entry face returned here is needed by buildEntryFace; buildFilters works on the list
    // face.
    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 52);
    buildFilters();
    buildEntryFace(entry);

    // The course is where a new question goes, not part of it: choosing it on the Add face leaves
    // nothing to save. Moving a stored question to another course is a change.
    for (TwoColumnCombo* c : m_cbo) {
        watchFocus(c);
        connect(c, &TwoColumnCombo::Change, this, [this] {
            if (m_intMode != action::MODE_ADD)
                fieldChanged();
        });
    }

    // The page bar: while the question picker hands questions over, list, reset and delete are off.
    disconnect(pageBar(), &ctrlPageControl::Click, this, nullptr);
    connect(
        pageBar(), &ctrlPageControl::Click, this,
        [this](int code) {
            if (QuestionEditedFlag == 1
                && (code == action::INT_LIST || code == action::INT_CLEAR || code == action::INT_DELETE))
                return;
            // The chain's current choice is remembered before a list or a save, the two actions
            // that read it.
            if (code == action::INT_LIST || code == action::INT_SAVE)
                this->chain()->remember();
            // Queued, so the action runs once the page bar has finished handling its click.
            ExecuteAction(code, -1);
        },
        Qt::QueuedConnection);
    // A single click copies the question number into the search box; see msgridQuestion_Click.
    connect(grid(), &FlexGrid::Click, this, &frmQuestionEntry::msgridQuestion_Click);

    // Window shortcuts: F2 adds, F3 edits, F4 lists and Ctrl+S saves and goes on.
    // WidgetWithChildrenShortcut limits them to focus inside this window, and the queued
    // connections run them after the key event.
    struct Key
    {
        QKeySequence sequence;
        std::function<void()> run;
    };
    const QList<Key> keys = {
        { QKeySequence(Qt::Key_F2), [this] { Form_KeyUp(Qt::Key_F2); } },
        { QKeySequence(Qt::Key_F3), [this] { Form_KeyUp(Qt::Key_F3); } },
        { QKeySequence(Qt::Key_F4), [this] { Form_KeyUp(Qt::Key_F4); } },
        { QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Form_KeyDown(Qt::Key_S, true); } },
    };
    for (const Key& k : keys) {
        auto* s = new QShortcut(k.sequence, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, k.run, Qt::QueuedConnection);
    }

    // The load.
    try {
        // The lists are filled under a Quietly guard, so setting them does not run change handling
        // or mark the form dirty.
        Quietly quiet;
        clsFillCombo fill;
        fill.FillCombo(m_cboQuestionLevel, QStringLiteral("QUESTION_LEVEL"), QStringLiteral(" "), QStringLiteral(" "));
        fill.FillCombo(m_cboAnswerType, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
        fill.FillCombo(m_cbosubqtype, QStringLiteral("SUB_QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
        fill.FillCombo(m_cboUserName, QStringLiteral("USER"), QStringLiteral(" "), QStringLiteral(" "));
        // Entry 0 of the user filter is what retrieve reads as "any user": it filters only when
        // ListIndex() > 0.
        m_cboUserName->setListIndex(0);
        // Only an admin sees the operator list. When it has at least two entries the second is
        // chosen, and onAdd chooses it again for every new question.
        const bool admin = signedInAsAdmin();
        m_lblUserNameInner->setVisible(admin);
        m_cboUserNameInner->setVisible(admin);
        if (admin) {
            fill.FillCombo(m_cboUserNameInner, QStringLiteral("USER"), QStringLiteral(" "), QStringLiteral(" "));
            if (m_cboUserNameInner->ListCount() > 1)
                m_cboUserNameInner->setListIndex(1);
        }
        // QuestionApprovalOn holds the configured default. onAdd ticks the box from it, and
        // applyApproval falls back on it when a stored question's approval is null.
        if (UserCanApprove) {
            m_chkApproved->show();
            QuestionApprovalOn = m_record.ApprovalSetting();
            m_chkApproved->setChecked(QuestionApprovalOn);
        } else {
            m_chkApproved->hide();
        }
    } catch (const std::exception& e) {
        // A failed fill is reported, but the window is still built and loaded with whatever lists
        // did fill.
        reportError(QStringLiteral("Form_Load"), e);
    }
    // BlankCount starts at 1 before the answer inputs are cleared.
    BlankCount = 1;
    ClearAnswerInputs();
    // The session is taken before Form_Load, so the destructor only keeps a course chosen within
    // this sign-in.
    m_signInSession = UserRights::session();
    Form_Load();
}

void frmQuestionEntry::beforeLoadLists()
{
    // The course kept from the last visit is chosen before the load lists: the first list is that
    // course's, as the boxes show it. A copy: what the boxes do as they are set may keep a course anew.
    const ChosenCourse kept = chosenCourse();
    // When nothing fits this session, user and database, the lists load on the chain as it already
    // stands.
    if (!keptForNow(kept))
        return;
    // remember follows showRecord, so the restored course is the one taken as filters by the first
    // list.
    chain()->showRecord(kept.ids);
    chain()->remember();
}

frmQuestionEntry::~frmQuestionEntry()
{
    // The course chosen on the list, or for the new questions being written, is the one to come
    // back to while the user who chose it is still signed in. A stored question's face shows that
    // question's own course.
    if (chain() && (m_intMode == action::MODE_LIST || m_intMode == action::MODE_ADD)
        && m_signInSession == UserRights::session())
        keepChosenCourse(chain());
    // The question type dialog is deleted only while the pointer still holds it.
    if (m_frmQuestionType)
        delete m_frmQuestionType.data();
}

void frmQuestionEntry::buildFilters()
{
    // The search row: question number, words of the text, Go; a second row for user and dates.
    QFrame* list = frListView();
    // The search row: question number, words of the text, Go; a second row for user and dates.
    label(list, QStringLiteral("lblSearchQID"), QStringLiteral("Question ID:"), QRect(6, 10, 80, 21));
    m_txtSearchQID = new QLineEdit(list);
    m_txtSearchQID->setObjectName(QStringLiteral("txtSearchQID"));
    m_txtSearchQID->setGeometry(90, 10, 70, 21);
    // The event filter lets numberBox_KeyPress refuse anything but digits in this box.
    m_txtSearchQID->installEventFilter(this);
    // The search and Go pictures come from the base list face and are only moved, and only when
    // found by name.
    if (auto* img = list->findChild<QLabel*>(QStringLiteral("imgSearch")))
        img->setGeometry(166, 10, 60, 20);
    txtSearch()->setObjectName(QStringLiteral("txtSearchText"));
    txtSearch()->setGeometry(230, 10, 150, 21);
    for (auto* go : list->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^imgGo_\\d$"))))
        go->setGeometry(384, 10, 32, 20);

    auto* frameSearch = new QFrame(list);
    frameSearch->setObjectName(QStringLiteral("FrameSearch"));
    frameSearch->setGeometry(6, 36, 770, 26);
    label(frameSearch, QStringLiteral("lblUserName"), QStringLiteral("User Name :"), QRect(0, 2, 80, 21));
    m_cboUserName = combo(frameSearch, QStringLiteral("CboUserName"), QRect(84, 2, 150, 22));
    m_chkFromDate = new QCheckBox(QStringLiteral("From Date :"), frameSearch);
    m_chkFromDate->setObjectName(QStringLiteral("chkFromDate"));
    m_chkFromDate->setGeometry(244, 2, 92, 22);
    // The date range starts as the last seven days. Neither date filters until its box is ticked,
    // and ImgSearchCriteriaUp_Click demands both or neither.
    m_dtFrom = new QDateEdit(QDate::currentDate().addDays(-7), frameSearch);
    m_dtFrom->setObjectName(QStringLiteral("DTPickerFromDate"));
    m_dtFrom->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dtFrom->setCalendarPopup(true);
    m_dtFrom->setGeometry(338, 2, 110, 22);
    m_chkToDate = new QCheckBox(QStringLiteral("To Date :"), frameSearch);
    m_chkToDate->setObjectName(QStringLiteral("chkToDate"));
    m_chkToDate->setGeometry(458, 2, 80, 22);
    m_dtTo = new QDateEdit(QDate::currentDate(), frameSearch);
    m_dtTo->setObjectName(QStringLiteral("DTPickerToDate"));
    m_dtTo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dtTo->setCalendarPopup(true);
    m_dtTo->setGeometry(540, 2, 110, 22);
    for (QDateEdit* d : { m_dtFrom, m_dtTo })
        d->setFont(QFont(QStringLiteral("Verdana")));
    m_imgSearchCriteria = new QPushButton(QStringLiteral("Search"), frameSearch);
    m_imgSearchCriteria->setObjectName(QStringLiteral("ImgSearchCriteriaUp_1"));
    m_imgSearchCriteria->setGeometry(660, 1, 70, 24);
    // The Search button checks the dates before it lists; the plain Go pictures list without that
    // check.
    connect(m_imgSearchCriteria, &QPushButton::clicked, this, &frmQuestionEntry::ImgSearchCriteriaUp_Click,
        Qt::QueuedConnection);

    // The approval picture, normal and roll-over.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new platform::ClickableImage(list);
        picture->setObjectName(QStringLiteral("ImgApproved_%1").arg(i));
        picture->setGeometry(190, 433, 140, 24); // in the page bar, between the page size and the pages
        picture->setPixmap(chrome::ownButtonPicture(QStringLiteral("Approve Questions"), picture->size(), i == 1));
        picture->setCursor(Qt::PointingHandCursor);
        // Queued: the click unloads this window, and with it the picture.
        connect(picture, &platform::ClickableImage::clicked, this, &frmQuestionEntry::ImgApproved_Click,
            Qt::QueuedConnection);
        m_imgApproved[i] = picture;
    }
    m_imgApproved[1]->hide();
    connect(m_imgApproved[0], &platform::ClickableImage::entered, this, [this] {
        m_imgApproved[1]->show();
        m_imgApproved[0]->hide();
    });
    connect(m_imgApproved[1], &platform::ClickableImage::left, this, [this] {
        m_imgApproved[0]->show();
        m_imgApproved[1]->hide();
    });

    // The grid moves down below the second row.
    FlexGrid* g = grid();
    // The grid starts 30 pixels lower and is 30 shorter, so its bottom edge stays where it was
    // while the second filter row takes the space above.
    g->setGeometry(g->x(), g->y() + 30, g->width(), g->height() - 30);
    if (auto* top = list->findChild<QLabel*>(QStringLiteral("imgGridTopLine")))
        top->move(top->x(), top->y() + 30);
    // The blue line is placed at y 64, below the second filter row.
    if (auto* line = list->findChild<QLabel*>(QStringLiteral("imgblueline")))
        line->move(line->x(), 64);
}

void frmQuestionEntry::buildEntryFace(QWidget* entry)
{
    auto lineEdit
        = [entry](const QString& name, const QRect& place) { return windowkit::placed<QLineEdit>(entry, name, place); };
    auto button = [entry](const QString& name, const QString& text, const QRect& place) {
        return windowkit::placed<QPushButton>(entry, name, place, text);
    };

    // First line: type, sub-type, level, marks, duration.
    label(entry, QStringLiteral("lblAnswerType"), QStringLiteral("Question Type:"), QRect(4, 4, 96, 22));
    m_cboAnswerType = combo(entry, QStringLiteral("cboAnswerType"), QRect(104, 4, 180, 22));
    m_cboAnswerType->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    m_lblsubqtype = label(entry, QStringLiteral("lblsubqtype"), QStringLiteral("Sub Type:"), QRect(288, 4, 64, 22));
    m_cbosubqtype = combo(entry, QStringLiteral("cbosubqtype"), QRect(356, 4, 130, 22));
    label(entry, QStringLiteral("lblLevel"), QStringLiteral("Level:"), QRect(490, 4, 40, 22));
    m_cboQuestionLevel = combo(entry, QStringLiteral("cboQuestionLevel"), QRect(534, 4, 90, 22));
    label(entry, QStringLiteral("lblMarks"), QStringLiteral("Marks:"), QRect(626, 4, 44, 22));
    // The marks box keeps the object name it is given here; the event filter limits its keys
    // through cboQuestionMarks_KeyPress and checks it on focus loss.
    m_txtMarks = lineEdit(QStringLiteral("cboQuestionMarks"), QRect(674, 4, 40, 22));
    label(entry, QStringLiteral("lblDuration"), QStringLiteral("Duration (in min.):"), QRect(604, 30, 122, 22));
    m_txtDuration = lineEdit(QStringLiteral("txtDuration_1"), QRect(730, 30, 40, 22));

    // Second line: number box, flags, approval, reference, user.
    m_lblQueID = label(entry, QStringLiteral("lblQueID"), QStringLiteral("Question No:"), QRect(4, 30, 86, 22));
    m_txtQueID = lineEdit(QStringLiteral("txtQueID"), QRect(94, 30, 60, 22));
    m_txtQueID->installEventFilter(this);
    m_cmdSearch = button(QStringLiteral("cmdSearch"), QStringLiteral("Search"), QRect(158, 30, 56, 22));
    m_lblback = button(QStringLiteral("lblback"), QStringLiteral("Back"), QRect(218, 30, 48, 22));
    // Three flag boxes at x 272, 376 and 480. The last is 124 wide for its longer caption;
    // applyFlags sets them in this order from the demo, question-only and probable values.
    const char* flags[3] = { "Demo Question", "Question Only", "Probable Question" };
    for (int i = 0; i < 3; ++i) {
        m_chkDemo[i] = new QCheckBox(QLatin1String(flags[i]), entry);
        m_chkDemo[i]->setObjectName(QStringLiteral("chkDemoQuestion_%1").arg(i));
        m_chkDemo[i]->setGeometry(272 + i * 104, 30, i == 2 ? 124 : 104, 22);
    }
    m_chkApproved = new QCheckBox(QStringLiteral("Approve Question"), entry);
    m_chkApproved->setObjectName(QStringLiteral("chkApprovedQuestion"));
    m_chkApproved->setGeometry(4, 56, 130, 22);
    label(entry, QStringLiteral("lblQuestionYear"), QStringLiteral("Reference:"), QRect(136, 56, 70, 22));
    m_txtQuestionYear = lineEdit(QStringLiteral("txtQuestion_Year"), QRect(210, 56, 200, 22));
    m_lblUserNameInner = label(entry, QStringLiteral("Label1_4"), QStringLiteral("Username :"), QRect(414, 56, 76, 22));
    m_cboUserNameInner = combo(entry, QStringLiteral("cboUserNameInner"), QRect(494, 56, 130, 22));
    m_lblNewQuestionType
        = button(QStringLiteral("lblNewQuestionType"), QStringLiteral("  Add Question Type"), QRect(630, 56, 140, 22));

    // The question's rich-text editor sits below the two lines of fields at y 82.
    m_questionEditor = new ctrlEditor(entry);
    m_questionEditor->setObjectName(QStringLiteral("CtrDOCTYPEHTML"));
    m_questionEditor->move(4, 82);
    m_questionEditor->setControlHeight(1200);
    m_questionEditor->loadImages();

    // The answer panel.
    // The panel follows the editor's writing area; the editor's own frame reaches a little below it.
    QWidget* writing = m_questionEditor->designEditor();
    // The bottom of the editor's writing area is mapped into the editor's coordinates, the
    // editor's own top (82) is added, and then a 4-pixel gap.
    const int panelTop = 82 + writing->mapTo(m_questionEditor, QPoint(0, writing->height())).y() + 4;
    const char* tabs[3] = { "Answer", "Hint", "Explanation" };
    // Three checkable tabs at x 4, 96 and 188; showAnswerTab checks only the first.
    for (int i = 0; i < 3; ++i) {
        m_tabs[i] = button(
            QStringLiteral("lblAnswerOption_%1").arg(i), QLatin1String(tabs[i]), QRect(4 + i * 92, panelTop, 90, 20));
        m_tabs[i]->setCheckable(true);
    }
    m_lblOptionsSteps = label(
        entry, QStringLiteral("lblOptionsSteps"), QStringLiteral("Options/Steps:"), QRect(284, panelTop, 96, 20));
    m_txtAnswerOptions = lineEdit(QStringLiteral("txtAnswerOptions"), QRect(384, panelTop, 36, 20));
    // The right-column box serves match-the-pairs rows and the blank count; it is hidden until
    // setEditLabels or a type change shows it.
    m_lblmtp = label(
        entry, QStringLiteral("lblmtp"), QStringLiteral("Rows in Right Column :"), QRect(424, panelTop, 150, 20));
    m_txtmtp = lineEdit(QStringLiteral("txtmtp"), QRect(578, panelTop, 36, 20));
    m_lblmtp->hide();
    m_txtmtp->hide();

    // The answer frame is 8715 twips wide and 2415 twips plus an 18-pixel heading tall; the rows
    // live in m_frame7 below the headings, and the picture and the answer editor share this area.
    m_fraAnswerOption = new QFrame(entry);
    m_fraAnswerOption->setObjectName(QStringLiteral("fraAnswerOption"));
    m_fraAnswerOption->setGeometry(4, panelTop + 22, platform::tw(8715), platform::tw(2415) + 18);
    m_label16 = new QLabel(QStringLiteral("Answer Text"), m_fraAnswerOption);
    m_label16->setObjectName(QStringLiteral("Label16"));
    m_label16->setGeometry(platform::tw(800), 0, 120, 16);
    m_label5 = new QLabel(QStringLiteral("Opt."), m_fraAnswerOption);
    m_label5->setObjectName(QStringLiteral("Label5"));
    // The marker heading ends short of "Answer Text", whichever heading it shows ("Check" is the widest).
    m_label5->setGeometry(4, 0, m_label16->x() - 8, 16);
    m_label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_frame7 = new QWidget(m_fraAnswerOption);
    m_frame7->setObjectName(QStringLiteral("Frame7"));
    m_frame7->setGeometry(0, 18, platform::tw(8715), platform::tw(2415));
    // Range 0 to 1500 in steps of 100 twips. The bar stays hidden until loadAnswers finds more
    // than five options.
    m_vscroll = new QScrollBar(Qt::Vertical, m_frame7);
    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_vscroll->setGeometry(platform::twRect(8340, 30, 285, 2385));
    m_vscroll->setRange(0, 1500);
    m_vscroll->setSingleStep(100);
    m_vscroll->setPageStep(385);
    m_vscroll->hide();
    connect(m_vscroll, &QScrollBar::valueChanged, this, &frmQuestionEntry::VScroll1_Change);
    // Only row 0 is made here; connectRow wires its controls to the row handlers.
    m_rows.append(makeRow(0));
    connectRow(0);

    m_imgpicture = new QLabel(entry);
    m_imgpicture->setObjectName(QStringLiteral("imgpicture"));
    m_imgpicture->setGeometry(4 + platform::tw(8715) + 8, panelTop + 22, 170, 120);
    m_imgpicture->setScaledContents(true);

    // The answer editor occupies the same place as the answer rows and starts hidden;
    // clearEntryFields shows the rows and hides it again.
    m_answerEditor = new ctrlEditor(entry);
    m_answerEditor->setObjectName(QStringLiteral("ctrlAnswerEditor"));
    m_answerEditor->move(4, panelTop + 22);
    m_answerEditor->setControlHeight(1500);
    m_answerEditor->loadImages();
    m_answerEditor->hide();
    // Must come before the answer editor panel, whose top is read from m_frame5 right after.
    buildGroupControls(entry);
    buildAnswerEditorPanel(entry, m_frame5->y() + m_frame5->height() + 4);

    // Both timers are single-shot and fire after 10 ms. onSaveContinue runs their handlers at once
    // when they are pending, so the rows exist before the kept counts are written into them.
    m_timer2ResetOptions = new QTimer(this);
    m_timer2ResetOptions->setObjectName(QStringLiteral("timer2ResetOptions"));
    m_timer2ResetOptions->setSingleShot(true);
    m_timer2ResetOptions->setInterval(10);
    connect(m_timer2ResetOptions, &QTimer::timeout, this, &frmQuestionEntry::timer2ResetOptions_Timer);
    m_timer1ResetOption = new QTimer(this);
    m_timer1ResetOption->setObjectName(QStringLiteral("Timer1ResetOption"));
    m_timer1ResetOption->setSingleShot(true);
    m_timer1ResetOption->setInterval(10);
    connect(m_timer1ResetOption, &QTimer::timeout, this, &frmQuestionEntry::Timer1ResetOption_Timer);

    connect(m_cboAnswerType, &TwoColumnCombo::Change, this, &frmQuestionEntry::cboAnswerType_Change);
    connect(m_cboAnswerType, &TwoColumnCombo::Click, this, &frmQuestionEntry::cboAnswerType_Click);
    connect(m_cbosubqtype, &TwoColumnCombo::Change, this, &frmQuestionEntry::cbosubqtype_Change);
    connect(m_cbosubqtype, &TwoColumnCombo::Click, this, &frmQuestionEntry::cbosubqtype_Click);
    connect(m_txtAnswerOptions, &QLineEdit::textChanged, this, &frmQuestionEntry::txtAnswerOptions_Change);
    connect(m_txtmtp, &QLineEdit::textChanged, this, &frmQuestionEntry::txtmtp_Change);
    m_txtAnswerOptions->installEventFilter(this);
    connect(m_cmdSearch, &QPushButton::clicked, this, &frmQuestionEntry::cmdSearch_Click, Qt::QueuedConnection);
    connect(m_lblback, &QPushButton::clicked, this, &frmQuestionEntry::lblback_Click, Qt::QueuedConnection);
    connect(m_lblNewQuestionType, &QPushButton::clicked, this, &frmQuestionEntry::lblNewQuestionType_Click,
        Qt::QueuedConnection);
    connect(m_questionEditor, &ctrlEditor::Change, this, [this] { fieldChanged(); });
    connect(m_questionEditor, &ctrlEditor::PreviewClick, this, [this](QString& request) {
        if (request != QLatin1String("Preview"))
            return;
        try {
            PreviewQuestion(QStringLiteral("Answer"));
        } catch (const std::exception&) {
            // A preview that fails leaves the question as it is, without a word.
        }
    });
    // Changes in the level, marks, duration and reference fields are watched by the base form.
    for (QWidget* w : { static_cast<QWidget*>(m_cboQuestionLevel), static_cast<QWidget*>(m_txtMarks),
             static_cast<QWidget*>(m_txtDuration), static_cast<QWidget*>(m_txtQuestionYear) })
        watchField(w);
    // These boxes go through the event filter for their key checks.
    for (QLineEdit* box : { m_txtMarks, m_txtDuration, m_txtQuestionYear })
        box->installEventFilter(this);
    connect(m_txtDuration, &QLineEdit::textChanged, this, &frmQuestionEntry::txtDuration_Change);
    for (int i = 0; i < 3; ++i)
        connect(m_chkDemo[i], &QCheckBox::toggled, this, [this, i] { chkDemoQuestion_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(m_tabs[i], &QPushButton::clicked, this, [this, i] { lblAnswerOption_Click(i); });
    connect(m_chkApproved, &QCheckBox::toggled, this, [this] { fieldChanged(); });
    // The back button and the sub-type controls are hidden until an add or a passage question
    // shows them.
    m_lblback->hide();
    m_lblsubqtype->hide();
    m_cbosubqtype->hide();
}

// Builds one answer row in m_frame7 from twip places: top = 150 + index * 385. The radio and check
// box share a place, and so do the HTML label and the plain text box, so the type and the text
// decide which of each is shown; the HTML and id boxes stay hidden and hold values only.
AnswerRow frmQuestionEntry::makeRow(int index)
{
    QWidget* f = m_frame7;
    AnswerRow r;
    auto name = [index](const char* base) { return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(index); };
    const int top = kRowTop + index * kRowPitch;
    const int small = top + kRowHeight / 2 - 85;
    r.lblAnswer = new QLabel(f);
    r.lblAnswer->setObjectName(name("lblAnswer"));
    placeTw(r.lblAnswer, 60, small, 700, kSmallHeight + 60);
    r.optAnswerSingle = new QRadioButton(f);
    r.optAnswerSingle->setObjectName(name("optAnswerSingle"));
    placeTw(r.optAnswerSingle, 420, small, 300, kSmallHeight + 60);
    r.chkAnswerMultiple = new QCheckBox(f);
    r.chkAnswerMultiple->setObjectName(name("chkAnswerMultiple"));
    placeTw(r.chkAnswerMultiple, 420, small, 300, kSmallHeight + 60);
    r.txtAnswerSequence = new QLineEdit(f);
    r.txtAnswerSequence->setObjectName(name("txtAnswerSequence"));
    placeTw(r.txtAnswerSequence, 380, top, 380, kRowHeight);
    r.msfLblAnswerText = new QLabel(f);
    r.msfLblAnswerText->setObjectName(name("msfLblAnswerText"));
    r.msfLblAnswerText->setAutoFillBackground(true);
    setLabelBack(r.msfLblAnswerText, kRestColour);
    r.msfLblAnswerText->setFrameShape(QFrame::Box);
    placeTw(r.msfLblAnswerText, 800, top, 5500, kRowHeight);
    r.txtAnswerText = new QLineEdit(f);
    r.txtAnswerText->setObjectName(name("txtAnswerText"));
    placeTw(r.txtAnswerText, 800, top, 5500, kRowHeight);
    r.txtAnswerHTML = new QLineEdit(f);
    r.txtAnswerHTML->setObjectName(name("txtAnswerHTML"));
    r.txtAnswerHTML->hide();
    r.txtAnswerID = new QLineEdit(f);
    r.txtAnswerID->setObjectName(name("txtAnswerID"));
    r.txtAnswerID->hide();
    r.cmdEdit = new QPushButton(QStringLiteral("Edit"), f);
    r.cmdEdit->setObjectName(name("cmdEdit"));
    r.cmdEdit->setToolTip(QStringLiteral("Edit Answer"));
    placeTw(r.cmdEdit, 6500, top, 700, kRowHeight);
    // A widget made inside an already visible parent is not shown by Qt on its own, so a row added
    // while the frame is on screen shows its label and text label here; the other controls are
    // left to the type handlers.
    if (m_frame7->isVisible())
        for (QWidget* w : { static_cast<QWidget*>(r.lblAnswer), static_cast<QWidget*>(r.msfLblAnswerText) })
            w->show();
    return r;
}

int frmQuestionEntry::topOf(const QWidget* control)
{
    // Gives 0 for a widget never placed through placeTw.
    return control->property("topTw").toInt();
}

// ---------------------------------------------------------------------------------------------------
// Small helpers

bool frmQuestionEntry::quiet() const
{
    // True while a combo value is being set or the controls are filled.
    return SettingComboValue || FillingControls;
}

int frmQuestionEntry::baseTypeOf(qint64 typeId)
{
    // Maps a type id, built in or user-made, to its base kind in questionkinds.
    return int(questionkinds::kindOf(typeId));
}

int frmQuestionEntry::chosenBaseType(const TwoColumnCombo* typeList) const
{
    // 0 when no entry is chosen, so callers see no base type instead of reading an absent id.
    if (typeList->ListIndex() < 0)
        return 0;
    return baseTypeOf(chosenTypeId(typeList));
}

void frmQuestionEntry::markTypeChanged()
{
    // A type change counts as an edit only on the add and edit faces; choosing a type anywhere
    // else changes no stored question.
    if (m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT) {
        m_bTypeChanged = true;
        setIsDirty(true);
    }
}

void frmQuestionEntry::showAnswerTab()
{
    for (int j = 0; j < 3; ++j)
        m_tabs[j]->setChecked(j == 0);
}

// The board combo is the first field of the entry face.
QWidget* frmQuestionEntry::firstField() const
{
    return m_cbo[0];
}

QWidget* frmQuestionEntry::focusAfterSetFields() const
{
    return m_questionEditor;
}

QString frmQuestionEntry::entryName() const
{
    return idBox()->text().trimmed();
}

// ---------------------------------------------------------------------------------------------------
// Actions

int frmQuestionEntry::performAction(int mode, long p_navigate)
{
    // The wait cursor stays for the whole action, including a save that opens the picker.
    platform::WaitCursor wait;
    try {
        // Both editors are put back in design view before any action.
        m_questionEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
        m_answerEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
        switch (mode) {
        case action::INT_ADD:
            BlankCount = 1;
            // The new question's course is the one to come back to, listed or not.
            keepChosenCourse(chain());
            break;
        case action::INT_SAVE:
        case action::INT_SAVE_CONTINUE:
        case action::INT_SAVE_DIRTY:
            // When the answer editor is open, its save handler runs first, so the text written
            // there reaches its row before the question is written.
            if (!m_answerEditor->isHidden())
                lblSave_Click(0);
            if (QuestionEditedFlag == 1) {
                // A question handed over by the picker goes back to the picker once saved.
                const int saved = CatalogueForm::performAction(action::INT_SAVE_DIRTY, p_navigate);
                if (saved != 0)
                    return saved;
                unloadMe();
                if (QWidget* picker = Forms::create(QStringLiteral("frmBrowseQue"))) {
                    if (auto* dialog = qobject_cast<QDialog*>(picker))
                        core::runModal(*dialog);
                    else
                        picker->show();
                }
                return 0;
            }
            break;
        case action::INT_DELETE:
            // Deleting needs the admin flag or the delete right; when refused, the data windows
            // are unloaded as well.
            if (CurrentUserIsAdmin != 1 && UserCanDelete != 1) {
                ShowAlert(QString(), -1, kDeleteRefused, 64, ActiveFormTitle);
                UnloadDataWindows();
                return 0;
            }
            break;
        case action::INT_CLOSE:
            // Leaving with unsaved changes asks first, as Esc does; else the page bar's Close
            // unloads at once.
            if (m_intMode != action::MODE_LIST && IsDirty()) {
                CatalogueForm::CloseForm();
            } else {
                ChildFormOpen = false;
                unloadMe();
            }
            return 0;
        case action::INT_EDIT:
            // Edit and edit-by-number never reach the base action; editAction does all of their
            // work.
            return editAction(false);
        case kEditByNumber:
            return editAction(true);
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Any failure becomes the error number returned by this action.
        return int(errorNumberOf(e));
    }
    int result = 0;
    {
        // m_listing is true only while the base runs a list, and is reset even if it throws;
        // clearEntryFields reads it to leave the entry fields alone during a list.
        const QScopedValueRollback<bool> listing(m_listing, mode == action::INT_LIST);
        result = CatalogueForm::performAction(mode, p_navigate);
    }
    // After a list, the blank count goes back to 1 and the question editor to design view.
    if (mode == action::INT_LIST) {
        BlankCount = 1;
        m_questionEditor->imgActionOver_Click(ctrlEditor::BtnDesignView);
    }
    return result;
}

bool frmQuestionEntry::CloseForm()
{
    // Leaving with unsaved changes asks through the base class; otherwise a non-zero answer from
    // Unload_Confirmation keeps the window open.
    if (m_intMode != action::MODE_LIST && IsDirty())
        return CatalogueForm::CloseForm();
    try {
        if (Unload_Confirmation(this, lblFormCaption()->text(), m_intMode) != 0)
            return false;
        ChildFormOpen = false;
        unloadMe();
        return true;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("CloseForm"), e);
        return false;
    }
}

int frmQuestionEntry::editAction(bool byNumber)
{
    // The record arrows and Delete belong to a stored question on the entry face. Opening by number
    // shows them only once the number has found a question the user may edit: a search that finds
    // nothing leaves the face as it was.
    auto showEditControls = [this] {
        // Shows the record arrows and enables page bar button 2.
        ShowRecordArrows();
        pageBar()->EnableButton(2);
        m_sEditorTarget.clear();
    };
    if (!byNumber) {
        showEditControls();
        lblFormCaption()->setText(ActiveFormTitle + QStringLiteral(" Entry"));
        m_txtQueID->clear();
    }
    m_lblQueID->show();
    m_txtQueID->show();
    m_cmdSearch->show();

    // Every way of opening a question needs the edit right, and the question's subject.
    if (CurrentUserIsAdmin != 1 && UserCanEdit != 1) {
        dialogs::plainMessage(kEditRefused, 64, windowTitle(), this);
        setEditLabels(byNumber);
        return 0;
    }
    if (byNumber) {
        // Up to 18 digits always fits a qint64, whose top value has 19, so toLongLong cannot
        // overflow.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
        const QString number = m_txtQueID->text().trimmed();
        QVariant subject;
        if (digits.match(number).hasMatch())
            subject = m_record.QuestionSubject(number.toLongLong());
        // A number that is not all digits, a missing question, a missing chapter and a subject the
        // user may not see all give the same message, so a question in a hidden subject looks just
        // like a missing one.
        if (subject.isNull() || !UserRights::canSeeSubject(subject.toLongLong())) {
            dialogs::plainMessage(kNoSuchNumber, 64, kEntryTitle, this);
            return 0;
        }
        showEditControls();
    } else {
        const int row = grid()->Row();
        // Row 0 is the heading; a row whose id cell does not read as a number above 0 holds no
        // question.
        if (row < 1 || grid()->TextMatrix(row, 1).trimmed().toDouble() <= 0) {
            ShowInfoMessage(message(QStringLiteral("edit_norow_selected")), windowTitle());
            setEditLabels(byNumber);
            return 0;
        }
        // Column 10 of the grid holds the subject id.
        if (!UserRights::canSeeSubject(grid()->TextMatrix(row, 10).trimmed().toLongLong())) {
            dialogs::plainMessage(kEditRefused, 64, windowTitle(), this);
            return 0;
        }
    }

    // The list face is hidden before SetFields loads the question, and the mode becomes edit only
    // after that load.
    CheckPermission(action::MODE_EDIT);
    frListView()->hide();
    SetFields(QStringLiteral("EDIT"));
    showAnswerTab();
    m_intMode = action::MODE_EDIT;
    frAddUpdateView()->setEnabled(true);
    // When the scroll bar is showing, the rows are laid out again from its current value.
    if (m_vscroll->isVisible())
        VScroll1_Change();
    m_questionEditor->setFocus();
    setEditLabels(byNumber);
    return 0;
}

void frmQuestionEntry::setEditLabels(bool byNumber)
{
    const qint64 type = chosenTypeId(m_cboAnswerType);
    m_lblOptionsSteps->setText(QStringLiteral("Options/Steps:"));
    // Match-the-pairs labels appear only when the question was opened by number; a
    // fill-in-the-blanks question is found from either the shared current type or the chosen type.
    if (byNumber && type == questionkinds::MatchThePairs) {
        m_lblOptionsSteps->setText(QStringLiteral("Rows in left Column "));
        m_lblmtp->setText(QStringLiteral("Rows in Right Column"));
        m_txtAnswerOptions->setReadOnly(false);
        m_txtmtp->setReadOnly(false);
        m_txtmtp->show();
        m_lblmtp->show();
    } else if (CurrentAnswerType == questionkinds::FillInTheBlanks || type == questionkinds::FillInTheBlanks) {
        m_lblmtp->setText(QStringLiteral("No of Blank in Question"));
        m_txtAnswerOptions->setReadOnly(false);
        m_txtmtp->setReadOnly(false);
        m_txtmtp->show();
        m_lblmtp->show();
    } else {
        m_txtmtp->hide();
        m_lblmtp->hide();
    }
}

bool frmQuestionEntry::writeRecord(int mode)
{
    const bool newGroup = m_record.NewGroup();
    // The answer count is read from the options box; text that is not a number counts as 0.
    if (!m_record.Update(mode, m_txtAnswerOptions->text().trimmed().toInt())) {
        // Nothing of the question is stored, so none of its new pictures is copied.
        m_pictureCopies.clear();
        return false;
    }
    // The pictures go into the images folder only now that the question naming them is stored.
    try {
        // A failed picture copy is shown but does not undo the save: the question stays stored and
        // this still returns true.
        m_pictureCopies.carryOut();
    } catch (const std::exception& e) {
        ShowAlert(QString(), catalogue::errorNumberOf(e), QString::fromUtf8(e.what()), 16, windowTitle());
    }
    if (newGroup) {
        // The group now exists: a further save of this face joins it rather than starting another.
        const QSignalBlocker block(m_ChkNewGp);
        m_ChkNewGp->setChecked(false);
        m_txtgpId->setEnabled(true);
        m_txtgpId->setText(QString::number(m_record.QuestionGroup_ID()));
    }
    // The window's group follows the record, including a group that Update has just taken.
    m_curGroupID = m_record.QuestionGroup_ID();
    return true;
}

void frmQuestionEntry::onWriteFailed()
{
    m_cbo[0]->setFocus();
}

void frmQuestionEntry::onSaveContinue()
{
    // The next question starts under the same parents with the same type, duration and counts.
    m_lngTypeIndex = m_cboAnswerType->ListIndex();
    m_lngDuration = m_txtDuration->text().trimmed();
    m_lngOptionCount = m_txtAnswerOptions->text().trimmed();
    // A passage question's sub-type goes on with it: the option count kept belongs to that sub-type.
    const int subTypeIndex = CurrentAnswerType == questionkinds::Comprehension ? m_cbosubqtype->ListIndex() : -1;
    const bool blanks = blanksOf(CurrentAnswerType, CurrentSubQuestionType);
    m_lngBlankCount = blanks ? m_txtmtp->text().trimmed() : QString();
    CatalogueForm::onSaveContinue();
    {
        Quietly quiet;
        if (m_cboQuestionLevel->ListCount() > 0)
            m_cboQuestionLevel->setListIndex(0);
        m_txtDuration->setText(m_lngDuration);
        // The new question's text starts empty, as in an add.
        m_questionEditor->setText(QStringLiteral(" "));
    }
    // The type's own handlers rebuild the panel: a passage question gets its group boxes and sub-types.
    m_cboAnswerType->setListIndex(m_lngTypeIndex);
    // Pending rebuild timers are run at once, so the rows of the restored type exist before the
    // counts below are written into them.
    if (m_timer2ResetOptions->isActive())
        timer2ResetOptions_Timer();
    if (m_timer1ResetOption->isActive())
        Timer1ResetOption_Timer();
    // The sub-type is restored only while its index still falls inside the refilled list.
    const bool subType = CurrentAnswerType == questionkinds::Comprehension && subTypeIndex >= 0
        && subTypeIndex < m_cbosubqtype->ListCount();
    if (subType) {
        m_cbosubqtype->setListIndex(subTypeIndex);
        if (m_timer1ResetOption->isActive())
            Timer1ResetOption_Timer();
    }
    {
        Quietly quiet;
        // The counts go in quietly after the type handlers have set their own counts, and the rows
        // are then resized once to the restored count.
        m_txtAnswerOptions->setText(m_lngOptionCount);
        if (blanks)
            m_txtmtp->setText(m_lngBlankCount);
    }
    if (subType)
        ResizeSubAnswerRows(chosenTypeId(m_cbosubqtype));
    else
        ResizeAnswerRows(chosenTypeId(m_cboAnswerType));
    // A form that has only been made ready for the next question has nothing to save.
    setIsDirty(false);
}

QList<qint64> frmQuestionEntry::keptFromDelete(const QList<qint64>& ids)
{
    // The ids are joined with commas, so {12, 15} is sent as "12,15".
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    const QStringList used = m_record.QuestionsInCustomTests(numbers.join(QLatin1Char(',')));
    // An empty [0] means no custom test uses any of them, so nothing is kept back.
    if (used.value(0).isEmpty())
        return {};
    ShowAlert(QString(), -1,
        QStringLiteral("The test ") + used.value(0)
            + QStringLiteral(" used some of the selected questions.\r\nThose questions will not be deleted to maintain "
                             "consistency. First delete the above named test(s) to delete them."),
        64, ActiveFormTitle);
    // [1] is parsed leniently, and those questions stay out of the delete.
    return core::parseIdsLenient(used.value(1));
}

QString frmQuestionEntry::deletedMessage(bool someKept) const
{
    return someKept ? QStringLiteral("Rest of the questions deleted successfully.") : message(QStringLiteral("delete"));
}

void frmQuestionEntry::onDeleted()
{
    m_txtSearchQID->clear();
}

// ---------------------------------------------------------------------------------------------------
// The list face

void frmQuestionEntry::onActivate()
{
    m_lblback->hide();
}

void frmQuestionEntry::onListFace()
{
    // The number search controls and the back button belong to the entry face only.
    m_lblback->hide();
    m_lblQueID->hide();
    m_txtQueID->hide();
    m_cmdSearch->hide();
    idBox()->clear();
    grid()->show();
}

bool frmQuestionEntry::retrieve(long p_navigate)
{
    // The course asked for is kept before the query runs, so even a failed list keeps it.
    keepChosenCourse(chain());

    QString boards, classes, subjects, chapters, topics, text, number;
    const QString searchNumber = m_txtSearchQID->text().trimmed();
    // Without a number, the course filters and the text words are used. With a number, only the
    // number and the text are sent, the text keeping its double spaces.
    if (searchNumber.isEmpty()) {
        boards = chain()->filter(CourseChain::Board);
        classes = chain()->filter(CourseChain::Class);
        subjects = chain()->filter(CourseChain::Subject);
        chapters = chain()->filter(CourseChain::Chapter);
        topics = chain()->filter(CourseChain::Topic);
        text = txtSearch()->text().trimmed();
    } else {
        number = searchNumber;
        text = modHTML::KeepDoubleSpaces(txtSearch()->text()).trimmed();
    }
    // A normal user sees his own subjects only, whatever subject is chosen.
    if (!subjects.isEmpty() && !UserRights::subjectLimit().every) {
        QStringList allowed;
        for (const QString& s : subjects.split(QLatin1Char(',')))
            if (UserRights::canSeeSubject(s.trimmed().toLongLong()))
                allowed << s.trimmed();
        subjects = allowed.isEmpty() ? QStringLiteral("0") : allowed.join(QLatin1Char(','));
    }
    // Column 1 of the chosen user entry is sent as the user id; entry 0 sends "", which means no
    // user filter.
    const QString user
        = m_cboUserName->ListIndex() > 0 ? m_cboUserName->List(m_cboUserName->ListIndex(), 1) : QString();
    const QString from
        = m_chkFromDate->isChecked() ? m_dtFrom->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // The to-date is sent one day later because RetriveGrid treats it as exclusive; this keeps the
    // chosen day itself in the list.
    const QString to
        = m_chkToDate->isChecked() ? m_dtTo->date().addDays(1).toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return m_record.RetriveGrid(
        grid(), boards, classes, subjects, chapters, topics, text, p_navigate, number, user, from, to);
}

void frmQuestionEntry::FillQuestionGrid()
{
    Quietly quiet;
    grid()->Clear();
    // The grid is cleared down to two rows before the query fills it; the filters are taken from
    // the chain before retrieve reads them.
    grid()->setRows(2);
    chain()->takeFilters();
    retrieve(pageSelector());
    DefineGrid();
    m_intMode = action::MODE_LIST;
}

void frmQuestionEntry::msgridQuestion_Click()
{
    const int row = grid()->Row();
    // The id copied into the search box turns the next list into a search by that number, which
    // drops the course filters until the box is cleared.
    if (row >= 1 && grid()->TextMatrix(row, 1).trimmed().toDouble() > 0)
        m_txtSearchQID->setText(grid()->TextMatrix(row, 1).trimmed());
}

void frmQuestionEntry::grid_DblClick()
{
    // The search box is cleared first, so the list that follows the edit is not narrowed to this
    // one question.
    m_txtSearchQID->clear();
    const int row = grid()->Row();
    if (row < 1 || grid()->TextMatrix(row, 1).trimmed().isEmpty()) {
        // With more than the heading and one blank row, the message says no row is chosen;
        // otherwise it says there is no data.
        ShowInfoMessage(grid()->Rows() > 2 ? message(QStringLiteral("edit_norow_selected"))
                                           : commonMessage(QStringLiteral("edit_no_data_available")),
            windowTitle());
        return;
    }
    ExecuteAction(action::INT_EDIT, -1);
}

void frmQuestionEntry::ImgSearchCriteriaUp_Click()
{
    const bool from = m_chkFromDate->isChecked();
    const bool to = m_chkToDate->isChecked();
    // Neither or both dates must be ticked. A to-date before the from-date is refused, and the
    // to-date is set back to today.
    if (to && !from) {
        dialogs::plainMessage(QStringLiteral("Please select From Date."), 64, ActiveFormTitle, this);
        return;
    }
    if (from && !to) {
        dialogs::plainMessage(QStringLiteral("Please select To Date."), 64, ActiveFormTitle, this);
        return;
    }
    if (from && to && m_dtFrom->date().daysTo(m_dtTo->date()) < 0) {
        dialogs::plainMessage(QStringLiteral("To Date can not be prior to From Date."), 64, ActiveFormTitle, this);
        m_dtTo->setDate(QDate::currentDate());
        return;
    }
    imgGo_Click();
}

void frmQuestionEntry::cmdSearch_Click()
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    const QString number = m_txtQueID->text().trimmed();
    // Only 1 to 18 digits with a value above 0 go on to the edit by number.
    if (!digits.match(number).hasMatch() || number.toLongLong() <= 0) {
        dialogs::plainMessage(QStringLiteral("Please enter valid Question Number."), 64, kEntryTitle, this);
        return;
    }
    ExecuteAction(kEditByNumber, -1);
}

void frmQuestionEntry::lblback_Click()
{
    ExecuteAction(action::INT_LIST, -1);
}

void frmQuestionEntry::ImgApproved_Click()
{
    try {
        // The window unloads before the approval window opens or the refusal shows, which is why
        // the click is queued.
        unloadMe();
        if (UserCanApprove)
            Forms::showChild(QStringLiteral("frmApprovedQuestions"));
        else
            ShowAlert(QString(), -1,
                QStringLiteral("Sorry you don't have permission for approve question(s).\r\nPlease contact your "
                               "Administrator."),
                0, QString());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmQuestionEntry - ImgApproved_Click"), e);
    }
}

void frmQuestionEntry::lblNewQuestionType_Click()
{
    try {
        // The question type dialog is made once and kept. Anything made that is not a dialog is
        // deleted and nothing opens.
        if (!m_frmQuestionType) {
            QWidget* w = Forms::create(QStringLiteral("frmQuestionType"));
            m_frmQuestionType = qobject_cast<QDialog*>(w);
            if (!m_frmQuestionType) {
                delete w;
                return;
            }
        }
        QDialog* dialog = m_frmQuestionType.data();
        // The steps are called by name; a name the dialog does not have makes invokeMethod return
        // false with nothing done.
        for (const char* step : { "FillQuestionTypes", "DefineGrid", "FillUserTypeGrid" })
            QMetaObject::invokeMethod(dialog, step);
        {
            Quietly quiet;
            // The type list is refilled, since the dialog may add types, and the chosen type id is
            // chosen again when one was chosen.
            const qint64 chosen = chosenTypeId(m_cboAnswerType);
            m_cboAnswerType->Clear();
            clsFillCombo().FillCombo(
                m_cboAnswerType, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
            if (chosen > 0)
                SetCombo_ItemData(m_cboAnswerType, chosen);
        }
        QMetaObject::invokeMethod(dialog, "FillUserQuestionTypes");
        core::runModal(*dialog);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblNewQuestionType_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Keys

int frmQuestionEntry::numberBox_KeyPress(int keyAscii, QWidget* box)
{
    // DigitsOnlyKey returning non-zero means the key is accepted and returned as is; otherwise the
    // message shows and 0 is returned so the caller swallows the key.
    if (DigitsOnlyKey(keyAscii) != 0)
        return keyAscii;
    ShowAlert(QString(), -1, commonMessage(QStringLiteral("numeric_only")), 64, AppTitle);
    box->setFocus();
    return 0;
}

void frmQuestionEntry::Form_KeyDown(int keyCode, bool ctrl)
{
    // Ctrl+S saves and starts the next question, then puts focus back in the question editor when
    // it is showing.
    if (ctrl && keyCode == Qt::Key_S) {
        ExecuteAction(action::INT_SAVE_CONTINUE, -1);
        if (m_questionEditor->isVisible())
            m_questionEditor->setFocus();
    }
}

void frmQuestionEntry::Form_KeyUp(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_F2:
        ExecuteAction(action::INT_ADD, -1);
        break;
    case Qt::Key_F3:
        ExecuteAction(action::INT_EDIT, -1);
        break;
    case Qt::Key_F4:
        ExecuteAction(action::INT_LIST, -1);
        break;
    default:
        break;
    }
}

bool frmQuestionEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Answer row controls carry their row index in an "answerRow" property; an index past the rows
    // made so far is ignored.
    const QVariant rowIndex = watched->property("answerRow");
    if (rowIndex.isValid()) {
        const int i = rowIndex.toInt();
        if (i < m_rows.size()) {
            const AnswerRow& r = m_rows.at(i);
            if (watched == r.cmdEdit && event->type() == QEvent::MouseMove)
                cmdEdit_MouseMove(i);
            else if (watched == r.cmdEdit && event->type() == QEvent::Leave)
                restoreHoverRow();
            // A click on a row's HTML label opens that answer for editing, and the click goes no
            // further.
            if (event->type() == QEvent::MouseButtonPress && watched == r.msfLblAnswerText) {
                cmdEdit_Click(i);
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                const int code = typedKey(static_cast<QKeyEvent*>(event));
                // Only printable keys (code 32 and above) are checked; a handler that returns 0
                // swallows the key.
                if (code >= 32 && watched == r.txtAnswerText && txtAnswerText_KeyPress(i, code) == 0)
                    return true;
                if (code >= 32 && watched == r.txtAnswerSequence && txtAnswerSequence_KeyPress(i, code) == 0)
                    return true;
            }
            // A sequence box is validated when it loses focus.
            if (event->type() == QEvent::FocusOut && watched == r.txtAnswerSequence)
                txtAnswerSequence_Validate(i);
        }
    } else if (event->type() == QEvent::FocusOut && !m_answerEditor->isHidden()
        && (watched == m_answerEditor || m_answerEditor->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        // Leaving the answer editor keeps what was written in it; moving within it does not count.
        QTimer::singleShot(0, this, [this] {
            QWidget* now = QApplication::focusWidget();
            if (now && now != m_answerEditor && !m_answerEditor->isAncestorOf(now))
                StoreEditorText(true);
        });
    }
    // Leaving a save caption resets the panel here too, because the pointer may leave without a
    // move event over the panel.
    if (event->type() == QEvent::Leave && (watched == m_lblSave[0] || watched == m_lblSave[1]))
        fraSaveCancel_MouseMove(); // the pointer may leave the panel without crossing it
    if (event->type() == QEvent::MouseMove) {
        if (watched == m_lblSave[0] || watched == m_lblSave[1]) {
            lblSave_MouseMove(watched == m_lblSave[0] ? 0 : 1);
            return true; // the panel behind would put the caption back to rest
        }
        if (watched == m_fraSaveCancel)
            fraSaveCancel_MouseMove();
        else if (watched == this || watched == frAddUpdateView())
            restoreHoverRow();
    }
    // The marks are checked each time the marks box loses focus.
    if (event->type() == QEvent::FocusOut && watched == m_txtMarks)
        cboQuestionMarks_LostFocus();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = typedKey(key);
        if (code >= 32) {
            if (watched == m_txtMarks)
                return cboQuestionMarks_KeyPress(code) == 0;
            if (watched == m_txtDuration)
                return txtDuration_KeyPress(code) == 0;
            if (watched == m_txtQuestionYear)
                return txtQuestion_Year_KeyPress(code) == 0;
            if (watched == m_txtSearchQID || watched == m_txtQueID) {
                if (numberBox_KeyPress(code, static_cast<QWidget*>(watched)) == 0)
                    return true;
            } else if (watched == m_txtAnswerOptions) {
                const qint64 type = chosenTypeId(m_cboAnswerType);
                // The option kinds up to true/false take a count of options.
                if (type >= questionkinds::SingleCorrect && type <= questionkinds::TrueFalse
                    && DigitsOnlyKey(code) == 0) {
                    ShowAlert(QString(), -1, commonMessage(QStringLiteral("numeric_only")), 64, ActiveFormTitle);
                    {
                        Quietly quiet;
                        m_txtAnswerOptions->setText(QStringLiteral("4"));
                    }
                    m_txtAnswerOptions->setFocus();
                    return true;
                }
            }
        }
    }
    // Every event not taken above goes to CatalogueForm.
    return CatalogueForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Preparing the entry face

void frmQuestionEntry::beforeSetFields(bool /*adding*/)
{
    // The blanks label follows the shared current type. The rows are marked for rebuilding, so
    // loadAnswers builds them even for a question with no answers.
    m_lblmtp->setVisible(CurrentAnswerType == questionkinds::FillInTheBlanks);
    m_vscroll->hide();
    m_intRebuildRows = 1;
}

void frmQuestionEntry::onAdd(bool afterSetFields)
{
    // Before SetFields, the number search and back controls are shown, hint and explanation are
    // enabled, and sub-type, passage and approval are reset. After it, the operator and the empty
    // text are set.
    if (!afterSetFields) {
        m_lblQueID->show();
        m_txtQueID->clear();
        m_txtQueID->show();
        m_cmdSearch->show();
        m_lblback->show();
        for (int i = 1; i < 3; ++i)
            m_tabs[i]->setEnabled(true);
        m_lblsubqtype->hide();
        m_cbosubqtype->hide();
        CurrentSubQuestionType = 0;
        m_sComprehensionQue.clear();
        m_chkApproved->setChecked(QuestionApprovalOn);
        frListView()->hide();
        m_sEditorTarget.clear();
        return;
    }
    if (m_cboUserNameInner->isVisibleTo(this) && m_cboUserNameInner->ListCount() > 1)
        m_cboUserNameInner->setListIndex(1);
    frAddUpdateView()->setEnabled(true);
    {
        Quietly quiet;
        // An empty question text is set as a single space, the same form a blank text is stored
        // in.
        m_questionEditor->setText(QStringLiteral(" "));
    }
    m_questionEditor->setFocus();
    showAnswerTab();
    // The defaults just set are not a change to save.
    setIsDirty(false);
}

void frmQuestionEntry::clearEntryFields()
{
    // The list face keeps what the entry face holds until the next add or edit: the list comes
    // back on the course the new question was to go under.
    if (m_intMode != action::MODE_ADD || m_listing)
        return;
    // Everything below runs only for a fresh add: record arrows off, labels reset, level to the
    // first entry, marks 1.
    HideRecordArrows();
    m_lblOptionsSteps->setText(QStringLiteral("Options/Steps:"));
    m_txtmtp->hide();
    m_lblmtp->hide();
    {
        Quietly quiet;
        if (m_cboQuestionLevel->ListCount() > 0)
            m_cboQuestionLevel->setListIndex(0);
        m_txtMarks->setText(QStringLiteral("1"));
    }
    // ClearEntryFields clears the duration, so the default of 1 has to be set after it.
    ClearEntryFields();
    m_fraAnswerOption->show();
    m_answerEditor->hide();
    {
        Quietly quiet;
        m_txtDuration->setText(QStringLiteral("1"));
        m_sHintHTML.clear();
        m_sExplanationHTML.clear();
        m_curGroupID = 0;
    }
    ClearAnswerInputs();
    ShowTypePicture(CurrentAnswerType);
}

void frmQuestionEntry::ClearEntryFields()
{
    platform::WaitCursor wait;
    Quietly quiet;
    // Class, subject and chapter are cleared; the board and topic keep their choice.
    for (int level : { CourseChain::Class, CourseChain::Chapter, CourseChain::Subject })
        chain()->combo(level)->setListIndex(-1);
    for (QCheckBox* c : m_chkDemo)
        c->setChecked(false);
    m_txtQuestionYear->clear();
    // A new question starts as single correct, so the type shown is the one its rows follow.
    SetCombo_ItemData(m_cboAnswerType, 1);
    // Falls back on the first type when id 1 is missing from the list; the current type is read
    // from whatever ends up chosen.
    if (m_cboAnswerType->ListIndex() < 0 && m_cboAnswerType->ListCount() > 0)
        m_cboAnswerType->setListIndex(0);
    if (m_cboAnswerType->ListIndex() >= 0)
        CurrentAnswerType = chosenBaseType(m_cboAnswerType);
    if (m_cbosubqtype->ListCount() > 0)
        m_cbosubqtype->setListIndex(-1);
    CurrentSubQuestionType = 0;
    ShowGroupControls(CurrentAnswerType == questionkinds::Comprehension);
    // A new question starts with four options; BuildAnswerRows makes the rows, and each is then
    // emptied with its text box shown and its HTML label hidden.
    m_txtAnswerOptions->setText(QStringLiteral("4"));
    m_txtDuration->clear();
    BuildAnswerRows();
    showAnswerTab();
    for (const AnswerRow& r : m_rows) {
        r.txtAnswerText->clear();
        r.txtAnswerText->show();
        r.txtAnswerText->setToolTip(QStringLiteral("Click to enter answer text"));
        r.msfLblAnswerText->clear();
        r.msfLblAnswerText->hide();
        r.msfLblAnswerText->setToolTip(QStringLiteral("Click to edit answer text"));
        r.txtAnswerHTML->clear();
    }
}

// ---------------------------------------------------------------------------------------------------
// Loading a question

void frmQuestionEntry::SetData()
{
    m_answerEditor->hide();
    // A number above 0 in the number box takes priority over the grid's chosen row; when the load
    // fails, the face is left as it was.
    const bool ok = m_txtQueID->text().trimmed().toLongLong() > 0 ? SetDataUsingQueID() : SetDataFromGrid();
    if (!ok)
        return;
    ShowAnswerControls();
    const qint64 id = idBox()->text().trimmed().toLongLong();
    // A reference row replaces the tag loaded with the question; without one, the tag stays.
    if (m_record.RetriveQuestionYearDetail(id) && m_record.QuestionYear_Id() > 0) {
        Quietly quiet;
        m_txtQuestionYear->setText(m_record.Question_Year());
    }
    // With no reference row the question's own reference text stays.
    loadAnswers();
    ShowTypePicture(CurrentAnswerType);
}

void frmQuestionEntry::applyFlags(const QVariant& demo, const QVariant& questionOnly, const QVariant& probable)
{
    // Values are rounded first, so a stored 0.0 leaves a box unticked and 1.0 ticks it.
    m_chkDemo[0]->setChecked(wholeNumber(demo) != 0);
    m_chkDemo[1]->setChecked(wholeNumber(questionOnly) != 0);
    m_chkDemo[2]->setChecked(wholeNumber(probable) != 0);
}

void frmQuestionEntry::applyApproval(const QVariant& approved)
{
    // A null approval takes the configured default; any non-zero value ticks the box.
    m_chkApproved->setChecked(approved.isNull() ? QuestionApprovalOn : approved.toLongLong() != 0);
}

void frmQuestionEntry::applyGroup(bool refillSubTypes, const QVariant& subType, bool newGroupTicked)
{
    // Group 0 means a stand-alone question: no passage, and no group controls.
    if (m_curGroupID == 0) {
        m_sComprehensionQue.clear();
        ShowGroupControls(false);
        return;
    }
    // The grid path refills the sub-types here and chooses the stored one; the number path has
    // already chosen it from the question row.
    if (refillSubTypes) {
        m_cbosubqtype->Clear();
        clsFillCombo().FillCombo(
            m_cbosubqtype, QStringLiteral("SUB_QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
        SetCombo_ItemData(m_cbosubqtype, wholeNumber(subType));
    }
    // A group with no passage row loads as "", because a null value gives an empty text.
    m_sComprehensionQue = loadedText(m_record.StoredPassage(m_curGroupID));
    m_chkAddGp->show();
    m_ChkNewGp->show();
    m_chkAddGp->setEnabled(true);
    m_ChkNewGp->setEnabled(true);
    // The join-a-group box is ticked and the new-group box takes the value given, which both
    // callers pass as false.
    m_ChkNewGp->setChecked(newGroupTicked);
    m_chkAddGp->setChecked(true);
    m_txtgpId->setText(QString::number(m_curGroupID));
    for (QWidget* w : { static_cast<QWidget*>(m_txtgpId), static_cast<QWidget*>(m_lblAnswerOption1),
             static_cast<QWidget*>(m_cbosubqtype), static_cast<QWidget*>(m_lblsubqtype) })
        w->show();
}

bool frmQuestionEntry::SetDataFromGrid()
{
    try {
        Quietly quiet;
        const FlexGrid* g = grid();
        const int row = g->Row();
        auto cell = [&](int col) { return g->TextMatrix(row, col).trimmed(); };
        // The number box gets the same id, so a later SetData call goes by number.
        const qint64 id = cell(1).toLongLong();
        idBox()->setText(QString::number(id));
        m_txtQueID->setText(QString::number(id));
        SetCombo_ItemData(m_cboAnswerType, cell(4).toLongLong());
        SetCombo_ItemData(m_cboQuestionLevel, cell(5).toLongLong());
        m_txtMarks->setText(numberText(cell(7)));
        m_txtDuration->setText(cell(14));
        // The chain expects board, class, subject, chapter, topic; the grid keeps them in columns
        // 8, 9, 10, 2 and 3.
        chain()->showRecord({ cell(8).toLongLong(), cell(9).toLongLong(), cell(10).toLongLong(), cell(2).toLongLong(),
            cell(3).toLongLong() });
        SetCombo_ItemData(m_cbosubqtype, cell(17).toLongLong());
        // The shared sub-type is the base kind of the chosen sub-type, or 0 when none is chosen.
        CurrentSubQuestionType = m_cbosubqtype->ListIndex() >= 0 ? baseTypeOf(chosenTypeId(m_cbosubqtype)) : 0;
        applyFlags(cell(11), cell(12), cell(13));

        // The operator entry is matched case-insensitively on its column 1; when no entry matches,
        // the list keeps its choice.
        const QVariant operatorId = m_record.QuestionOperator(id);
        if (!operatorId.isNull())
            for (int i = 0; i < m_cboUserNameInner->ListCount(); ++i)
                if (m_cboUserNameInner->List(i, 1).compare(operatorId.toString(), Qt::CaseInsensitive) == 0) {
                    m_cboUserNameInner->setListIndex(i);
                    break;
                }

        // Reset first, so a question that has since been removed loads with no group.
        m_curGroupID = 0;
        if (const auto q = m_record.LoadQuestion(id)) {
            m_questionEditor->setText(loadedText(q->text));
            m_sHintHTML = loadedText(q->hint);
            m_sExplanationHTML = loadedText(q->explanation);
            m_curGroupID = wholeNumber(q->groupId);
            // The tag fills the reference box; SetData may overwrite it from the reference row.
            m_txtQuestionYear->setText(q->tag.toString().trimmed());
            applyApproval(q->approved);
        }
        applyGroup(true, cell(17), false);
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("SetData"), e);
        return false;
    }
}

bool frmQuestionEntry::SetDataUsingQueID()
{
    try {
        Quietly quiet;
        m_lblQueID->show();
        m_txtQueID->show();
        m_cmdSearch->show();
        const qint64 id = m_txtQueID->text().trimmed().toLongLong();
        const std::optional<clsQuestionEntry::StoredQuestion> q = m_record.LoadQuestion(id);
        // A missing number shows the message and stops the load, leaving the face as it was.
        if (!q) {
            dialogs::plainMessage(kNoSuchNumber, 64, kEntryTitle, this);
            return false;
        }
        m_curGroupID = 0;
        SetCombo_ItemData(m_cboAnswerType, wholeNumber(q->typeId));
        SetCombo_ItemData(m_cboQuestionLevel, wholeNumber(q->levelId));
        if (!q->subTypeId.isNull())
            SetCombo_ItemData(m_cbosubqtype, wholeNumber(q->subTypeId));
        CurrentSubQuestionType = m_cbosubqtype->ListIndex() >= 0 ? baseTypeOf(chosenTypeId(m_cbosubqtype)) : 0;
        applyApproval(q->approved);
        idBox()->setText(QString::number(id));
        m_txtMarks->setText(numberText(q->marks));
        m_txtDuration->setText(numberText(q->duration));
        m_questionEditor->setText(loadedText(q->text));
        m_sHintHTML = loadedText(q->hint);
        m_sExplanationHTML = loadedText(q->explanation);
        m_curGroupID = wholeNumber(q->groupId);
        m_txtQuestionYear->setText(q->tag.toString().trimmed());
        applyFlags(q->demo, q->questionOnly, q->probable);
        const QVariant subType = q->subTypeId;

        // When a parent is missing, the chain keeps whatever it showed before.
        if (const auto parents = m_record.QuestionParents(id))
            chain()->showRecord({ parents->at(0), parents->at(1), parents->at(2), parents->at(3), parents->at(4) });
        applyGroup(false, subType, false);
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("SetDataUsingQueID"), e);
        return false;
    }
}

bool frmQuestionEntry::loadAnswers()
{
    // base goes in by reference as the shared current type; the chosen type id is passed
    // alongside.
    const qint64 id = idBox()->text().trimmed().toLongLong();
    int base = CurrentAnswerType;
    const bool found = m_record.RetriveAnswerDetail(id, base, chosenTypeId(m_cboAnswerType));
    const bool blanks = blanksOf(CurrentAnswerType, CurrentSubQuestionType);
    auto rebuild = [this] {
        if (CurrentAnswerType == questionkinds::Comprehension)
            BuildSubAnswerRows();
        else
            BuildAnswerRows();
    };
    // With no answers, the rows are rebuilt only when marked for rebuilding or when the question
    // is question-only, and false is returned.
    if (!found) {
        if (m_intRebuildRows == 1 || m_chkDemo[1]->isChecked())
            rebuild();
        return false;
    }
    QStringList htmlParts;
    {
        Quietly quiet;
        if (blanks) {
            // BlankCount of 0 shows as 1. The options box holds 1, and the first option's display
            // text is split into one part per blank.
            m_txtmtp->setText(QString::number(BlankCount > 0 ? BlankCount : 1));
            // The count a blank question's type sets, so a later change of the blank count resizes.
            m_txtAnswerOptions->setText(QStringLiteral("1"));
            htmlParts = modUtility::SplitBlankAnswers(AnswerDisplayTexts.value(0));
        } else {
            m_txtAnswerOptions->setText(QString::number(m_record.m_curAnswerCount));
        }
        // Match-the-pairs gets its right-column count only when the load found one above 0.
        if (chosenTypeId(m_cboAnswerType) == questionkinds::MatchThePairs && m_record.m_matchPairRows > 0)
            m_txtmtp->setText(QString::number(m_record.m_matchPairRows));
    }
    const int options = m_txtAnswerOptions->text().toInt();
    // More than five options shows the scroll bar, starting at the top.
    m_vscroll->setVisible(options > 5);
    if (options > 5)
        m_vscroll->setValue(0);
    // m_bBuildingRows is true only while the rows are rebuilt for the loaded counts.
    m_bBuildingRows = true;
    rebuild();
    m_bBuildingRows = false;
    // A question-only question gets its rows but no texts or markers.
    if (m_chkDemo[1]->isChecked())
        return true;

    Quietly quiet;
    // A passage question marks its rows by its sub-type's base kind.
    int marker = chosenBaseType(m_cboAnswerType);
    if (marker == questionkinds::Comprehension)
        marker = chosenBaseType(m_cbosubqtype);
    const QString tip = GetToolTipText(QStringLiteral("frmQuestions"), QStringLiteral("LockControToolTip"));
    // Stops at the rows made and at 11, the record's option limit.
    for (int i = 0; i < m_rows.size() && i < clsQuestionEntry::kMaxAnswers; ++i) {
        const AnswerRow& r = m_rows.at(i);
        r.txtAnswerID->setText(QString::number(m_record.Answer_ID(i)));
        const QString html = blanks ? htmlParts.value(i) : AnswerDisplayTexts.value(i);
        const QString typed = blanks ? BlankAnswerParts.value(i) : m_record.Answer_text(i);
        // The typed text is passed only when it is not HTML; an HTML answer reaches the row
        // through its display text alone.
        showRowText(r, html, looksLikeHtml(typed) ? QString() : typed);
        (r.txtAnswerText->isHidden() ? static_cast<QWidget*>(r.msfLblAnswerText) : r.txtAnswerText)->setToolTip(tip);
        switch (marker) {
        case questionkinds::SingleCorrect:
        case questionkinds::TrueFalse:
        case questionkinds::CompleteAnswer:
        case questionkinds::FillInTheBlanks:
        case questionkinds::IntegerType:
        case questionkinds::MatchThePairs:
        case questionkinds::AssertionReason:
            // Radio-button kinds tick the row whose IsCorrect is exactly 1, multiple correct ticks
            // every non-zero row, and multistep fills only positions above 0, leaving a 0 sequence
            // box empty.
            if (m_record.IsCorrect(i) == 1)
                r.optAnswerSingle->setChecked(true);
            break;
        case questionkinds::MultipleCorrect:
            r.chkAnswerMultiple->setChecked(m_record.IsCorrect(i) != 0);
            break;
        case questionkinds::Multistep:
            if (m_record.Correct_Sequence(i) > 0)
                r.txtAnswerSequence->setText(QString::number(m_record.Correct_Sequence(i)));
            break;
        default:
            break;
        }
    }
    return true;
}
