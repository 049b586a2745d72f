/*
 * Runs the flash-card window, where each card hangs under a board, class, subject, chapter and
 * optional topic. Five cascading combos sit in a frame above both faces. A click on one clears
 * every list below it and fills the next one from its choice. storePositions and choosePositions
 * keep and restore the five indexes around save, add and list. The entry face holds a read-only
 * media path, a sequence and a rich-text editor. AssingValue copies a newly chosen media file into
 * the media folder and stores the HTML encrypted, with the style sheet reduced to its bare name.
 * SetData turns that name back into a full path.
 */
#include "catalogue/frmFlashCard.h"

#include "controls/WindowKit.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/QuestionImages.h"
#include "core/Scrambler.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/clsFillCombo.h"
#include "core/modFileUtils.h"
#include "forms/CatalogueParts.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "richcontent/ctrlEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>

using namespace modMainModule;

using catalogue::choose;
using catalogue::chosenId;
using catalogue::commonFrame;
using catalogue::descriptionOf;
using catalogue::fillBoards;
using catalogue::fillUnder;
using catalogue::paintFrame;

namespace {

constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr int kCommonTop = 34; // the parent lists' frame, above both faces
constexpr int kCommonHeight = 62;
constexpr int kFacesTop = kCommonTop + kCommonHeight;
// The faces fill what remains of a 580 px height: 580 - 96 - 4 = 480 px.
constexpr int kFacesHeight = 580 - kFacesTop - 4;

// The column indexes here are the ones SetData, SETCombos, retrieve and the double click read. The
// parent ids are in columns 1, 3, 5, 7 and 9, the sequence in 11 and the media file name in the
// hidden column 13.
CatalogueEntity flashCardEntity()
{
    CatalogueEntity e;
    e.formName = QStringLiteral("frmFlashCard");
    e.entityName = QStringLiteral("Flash Card");
    e.messageSection = QStringLiteral("frmFlashCard");
    e.toolTipSection = QStringLiteral("frmFlashcard");
    e.gridName = QStringLiteral("msgridFlashCard");
    e.gridToolTipKey = QStringLiteral("FlashcardGrid");
    e.idBoxName = QStringLiteral("txtFlashCardID");
    e.busyPrefix = QStringLiteral(" Deleting -> FlashCard: ");
    e.nameColumn = 1;
    e.noDataColumn = 2;
    e.columns = { { QStringLiteral("FlashCardID"), 0, false }, { QStringLiteral("BoardID"), 0, false },
        { QStringLiteral("Board"), 1000, true }, { QStringLiteral("ClassID"), 0, false },
        { QStringLiteral("Class"), 1000, true }, { QStringLiteral("SubjectID"), 0, false },
        { QStringLiteral("Subject"), 1500, true }, { QStringLiteral("ChapterID"), 0, false },
        { QStringLiteral("Chapter"), 2000, true }, { QStringLiteral("TopicID"), 0, false },
        { QStringLiteral("Topic"), 2000, true }, { QStringLiteral("Sequence"), 1050, true },
        { QStringLiteral("Flash Card Text"), 5000, true }, { QStringLiteral("MM File"), 0, false } };
    e.exportTitle = QStringLiteral("FlashCard(s)");
    e.exportSheetName = QStringLiteral("FlashCard");
    return e;
}

CatalogueVariant flashCardVariant()
{
    CatalogueVariant v;
    v.hourglassDuringAction = true;
    v.reportActionErrors = true;
    v.unloadAfterSave = false;
    v.entryHiddenOnList = true;
    v.listCopiesPageSize = true;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = true;
    v.deleteMessageStyle = 0;
    v.deleteMessageTitled = true;
    v.busyWindowPerRow = true;
    v.rowSelNeededOnBothFaces = false;
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = false;
    v.arrowsClearDirtyFirst = true;
    v.entryFrameResetsRecordBar = true;
    v.editNeedsDataRow = false;
    v.editEmptyRowColumn = 1;
    v.disableButtonAfterEdit = 0;
    v.updateMessage = QStringLiteral("save");
    v.saveMessageTitled = true;
    v.pageBarWidth = 8600;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmChapter"), QStringLiteral("frmSubject"),
        QStringLiteral("frmClass"), QStringLiteral("frmBoard"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

// The editor works with this full path to fc.css, and the stored text uses only the bare name.
// SetData and AssingValue swap one for the other.
QString styleSheetPath()
{
    return platform::programPath(QStringLiteral("fc.css"));
}

// The label sits 2 px lower than its combo, and the combo begins 64 px to the right of the label.
// For example, left 10 puts the combo at x 74.
TwoColumnCombo* parentList(QWidget* frame, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* label = new QLabel(caption, frame);
    label->setGeometry(left, top + 2, 62, 20);
    auto* list = new TwoColumnCombo(frame);
    list->setObjectName(name);
    list->setGeometry(left + 64, top, width, 22);
    return list;
}

// An underlined, centred label with a hand cursor, which serves as a clickable text button.
platform::ClickableImage* labelButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* b = windowkit::placed<platform::ClickableImage>(parent, name, place);
    b->setText(caption);
    b->setAlignment(Qt::AlignCenter);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QLabel { color: rgb(20, 70, 140); text-decoration: underline; }"));
    return b;
}

} // namespace

// The combos are created before placeFaces, so the common frame lies above the entry and list
// faces.
frmFlashCard::frmFlashCard(QWidget* parent)
    : CatalogueForm(flashCardEntity(), flashCardVariant(), parent)
{
    setWindowTitle(QStringLiteral("Flash Card"));
    txtSearch()->setObjectName(QStringLiteral("txtFlashCardText"));

    // The parent lists stay in view above both faces.
    m_frCommon = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    m_cboBoard = parentList(m_frCommon, QStringLiteral("cboBoard"), QStringLiteral("Board:"), 10, 6, 170);
    m_cboClass = parentList(m_frCommon, QStringLiteral("cboClass"), QStringLiteral("Class:"), 262, 6, 170);
    m_cboSubject = parentList(m_frCommon, QStringLiteral("cboSubject"), QStringLiteral("Subject:"), 514, 6, 200);
    m_cboChapter = parentList(m_frCommon, QStringLiteral("cboChapter"), QStringLiteral("Chapter:"), 10, 34, 422);
    m_cboTopic = parentList(m_frCommon, QStringLiteral("cboTopic"), QStringLiteral("Topic :"), 514, 34, 200);

    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 42);

    auto* lblMedia = new QLabel(QStringLiteral("Media File :"), entry);
    lblMedia->setGeometry(20, 8, 80, 20);
    m_txtMMResources = new QLineEdit(entry);
    m_txtMMResources->setObjectName(QStringLiteral("txtMMResources"));
    m_txtMMResources->setReadOnly(true);
    m_txtMMResources->setGeometry(100, 6, 330, 22);
    m_lblBrowse
        = labelButton(entry, QStringLiteral("lblBrowseMMResources"), QStringLiteral("Browse"), QRect(436, 6, 56, 22));
    m_lblClearMedia
        = labelButton(entry, QStringLiteral("lblCleartMMResoure"), QStringLiteral("Clear"), QRect(494, 6, 48, 22));
    auto* lblSequence = new QLabel(QStringLiteral("Sequence :"), entry);
    lblSequence->setGeometry(580, 8, 76, 20);
    m_txtSequence = new QLineEdit(entry);
    m_txtSequence->setObjectName(QStringLiteral("txtSequence"));
    m_txtSequence->setMaxLength(6);
    m_txtSequence->setGeometry(660, 6, 80, 22);
    // DecimalOnlyKey filters the keys the sequence box accepts. The box takes at most 6
    // characters, and AssingValue reads it as a double.
    InstallKeyFilter(m_txtSequence, DecimalOnlyKey);

    auto* lblContent = new QLabel(QStringLiteral("Content:"), entry);
    lblContent->setGeometry(20, 36, 76, 20);
    m_editor = new ctrlEditor(entry);
    m_editor->setObjectName(QStringLiteral("ctrlFlashCard"));
    m_editor->setProperty("Tag", QStringLiteral("FlashCards"));
    m_editor->move(100, 34);
    m_editor->setControlHeight(5000);
    m_editor->loadImages();

    for (TwoColumnCombo* list : { m_cboBoard, m_cboClass, m_cboSubject, m_cboChapter, m_cboTopic })
        watchField(list);
    watchField(m_txtMMResources);
    watchField(m_txtSequence);

    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmFlashCard::cboBoard_Click);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmFlashCard::cboClass_Click);
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmFlashCard::cboSubject_Click);
    // LastSelectedSubjectID is updated on Change as well as in the Click handler.
    connect(m_cboSubject, &TwoColumnCombo::Change, this, [this] {
        if (chosen(m_cboSubject))
            LastSelectedSubjectID = chosenId(m_cboSubject);
    });
    connect(m_cboChapter, &TwoColumnCombo::Click, this, &frmFlashCard::cboChapter_Click);
    connect(m_cboTopic, &TwoColumnCombo::Click, this, &frmFlashCard::cboTopic_Click);
    connect(m_txtMMResources, &QLineEdit::textChanged, this, &frmFlashCard::mediaBoxChanged);
    connect(m_editor, &ctrlEditor::Change, this, &frmFlashCard::fieldChanged);
    connect(m_editor, &ctrlEditor::PreviewClick, this, [this](QString& btn) {
        if (btn == QLatin1String("Preview"))
            FlashCardPreview();
    });
    // Queued, so the file dialog opens only after the label's click has been handled.
    connect(m_lblBrowse, &platform::ClickableImage::clicked, this, &frmFlashCard::lblBrowseMMResources_Click,
        Qt::QueuedConnection);
    connect(m_lblClearMedia, &platform::ClickableImage::clicked, this, &frmFlashCard::lblCleartMMResoure_Click);
    // The positions are kept before the page bar lists or saves, so the list can choose them again.
    connect(pageBar(), &ctrlPageControl::Click, this, [this](int mode) {
        if (mode == action::INT_LIST || mode == action::INT_SAVE)
            storePositions(false);
    });
    // This window's double click tells an empty row from no row.
    disconnect(grid(), &FlexGrid::DblClick, this, nullptr);
    connect(grid(), &FlexGrid::DblClick, this, &frmFlashCard::msgridFlashCard_DblClick, Qt::QueuedConnection);

    Form_Load();
    // FillingControls and MediaFileChanged are reset after Form_Load, so that the loading does not
    // count as a change of the media file.
    FillingControls = false;
    MediaFileChanged = false;
    m_editor->setText(QString());
}

frmFlashCard::~frmFlashCard() = default;

// ---------------------------------------------------------------------------------------------------
// Loading, activation, the parent lists

void frmFlashCard::beforeLoadLists()
{
    // The rollback puts FillingControls back when the function ends, even if the fill throws.
    QScopedValueRollback<bool> filling(FillingControls, true);
    clsFillCombo().FillCombo(m_cboBoard, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
    m_cboBoard->setListIndex(0); // "ALL"
    // With -1 kept, the first onListFace takes the board from the combo.
    LastBoardIndex = -1;
    // Tool tips are set only when ShowToolTips is 1.
    if (ShowToolTips == 1) {
        const QString section = QStringLiteral("frmFlashcard");
        for (TwoColumnCombo* list : { m_cboBoard, m_cboClass, m_cboSubject, m_cboChapter })
            list->setToolTip(GetToolTipText(section, list->objectName()));
        m_editor->loadToolTips();
        m_editor->SetToolTip(GetToolTipText(section, QStringLiteral("txtFlashcard")));
        cboPageSize()->setToolTip(ResetPaginationToolTip);
    }
}

void frmFlashCard::onActivate()
{
    // Only the board choice survives an activation: choosing it again empties the lists below.
    QScopedValueRollback<bool> filling(FillingControls, true);
    clsFillCombo().FillCombo(m_cboBoard, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
    choose(m_cboBoard, LastBoardIndex);
}

// Uses no window state, so the capture-free lambda in retrieve can call it.
bool frmFlashCard::chosen(const TwoColumnCombo* list)
{
    return list->ListIndex() >= 0;
}

// The "ALL" entry does not count as a board. It filters nothing and has no classes to list.
bool frmFlashCard::boardChosen() const
{
    return chosen(m_cboBoard) && m_cboBoard->Text().trimmed() != QLatin1String("ALL");
}

// The four lower lists are emptied whatever is chosen. Classes are filled only under a real board.
// The index is kept even for "ALL" or for nothing chosen. Errors are reported and not passed on.
void frmFlashCard::cboBoard_Click()
{
    try {
        for (TwoColumnCombo* list : { m_cboClass, m_cboSubject, m_cboChapter, m_cboTopic })
            list->Clear();
        if (boardChosen())
            fillUnder(m_cboClass, QStringLiteral("CLASS"), m_cboBoard);
        LastBoardIndex = m_cboBoard->ListIndex();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboBoard_Click"), e);
    }
}

void frmFlashCard::cboClass_Click()
{
    try {
        for (TwoColumnCombo* list : { m_cboSubject, m_cboChapter, m_cboTopic })
            list->Clear();
        if (chosen(m_cboClass))
            fillUnder(m_cboSubject, QStringLiteral("SUBJECT"), m_cboClass);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboClass_Click"), e);
    }
}

// The subject id also goes to the editor and to LastSelectedSubjectID. The chapter list is filled
// with the subject id as its parent key.
void frmFlashCard::cboSubject_Click()
{
    try {
        for (TwoColumnCombo* list : { m_cboChapter, m_cboTopic })
            list->Clear();
        if (chosen(m_cboSubject)) {
            const qint64 subject = chosenId(m_cboSubject);
            clsFillCombo().FillCombo(
                m_cboChapter, QStringLiteral("CHAPTER"), QStringLiteral(" "), QString::number(subject));
            m_editor->m_curSubjectID = subject;
            LastSelectedSubjectID = subject;
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboSubject_Click"), e);
    }
}

// The chapter id goes to the editor. The tool tip drops the first three characters of the shown
// text.
void frmFlashCard::cboChapter_Click()
{
    try {
        m_cboTopic->Clear();
        if (chosen(m_cboChapter)) {
            const qint64 chapter = chosenId(m_cboChapter);
            clsFillCombo().FillCombo(
                m_cboTopic, QStringLiteral("TOPIC"), QStringLiteral(" "), QString::number(chapter));
            m_editor->m_curChapterID = chapter;
            // The chapter's name after its number.
            m_cboChapter->setToolTip(m_cboChapter->Text().mid(3));
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboChapter_Click"), e);
    }
}

void frmFlashCard::cboTopic_Click()
{
    m_cboTopic->setToolTip(m_cboTopic->Text());
}

// The page bar passes false, which leaves LastTopicIndex as it was; save-and-continue and add pass
// true.
void frmFlashCard::storePositions(bool withTopic)
{
    LastBoardIndex = m_cboBoard->ListIndex();
    LastClassIndex = m_cboClass->ListIndex();
    LastSubjectIndex = m_cboSubject->ListIndex();
    LastChapterIndex = m_cboChapter->ListIndex();
    if (withTopic)
        LastTopicIndex = m_cboTopic->ListIndex();
}

// The order matters: a list can only take its kept index after the choice above it has filled it.
void frmFlashCard::choosePositions()
{
    // Each choice fills the list below it.
    choose(m_cboBoard, LastBoardIndex);
    choose(m_cboClass, LastClassIndex);
    choose(m_cboSubject, LastSubjectIndex);
    choose(m_cboChapter, LastChapterIndex);
    choose(m_cboTopic, LastTopicIndex);
}

// ---------------------------------------------------------------------------------------------------
// Actions

void frmFlashCard::onSaveContinue()
{
    // The next card keeps the parents of the one just saved.
    storePositions(true);
    // SetFields empties the entry face. The kept positions are then chosen again with
    // FillingControls set, so the new card starts under the same board, class, subject, chapter
    // and topic.
    SetFields(QStringLiteral("ADD"));
    {
        QScopedValueRollback<bool> filling(FillingControls, true);
        choosePositions();
    }
    m_editor->setFocus();
}

// The click handler is called directly after unchoosing the board, which empties the four lists
// below. emptyEditor then links the style sheet again in the blank card.
void frmFlashCard::onClear()
{
    // Unchoosing the board empties the other four lists.
    m_cboBoard->setListIndex(-1);
    cboBoard_Click();
    emptyEditor();
    m_txtMMResources->clear();
}

void frmFlashCard::onPreview()
{
    FlashCardPreview();
}

// This is called twice: before SetFields to keep all five positions, and after it to choose them
// again and show the entry frame.
void frmFlashCard::onAdd(bool afterSetFields)
{
    if (!afterSetFields) {
        storePositions(true);
        return;
    }
    {
        QScopedValueRollback<bool> filling(FillingControls, true);
        choosePositions();
    }
    frAddUpdateView()->show();
}

// A kept board index wins, and -1 falls back to the combo's own choice. For example,
// LastBoardIndex 2 with the combo on 4 lists under board 2. Each lower list takes its kept index
// only when the list above has a choice, and the class list only under a real board, not under
// "ALL".
void frmFlashCard::onListFace()
{
    m_editor->m_intMode = action::MODE_LIST;
    QScopedValueRollback<bool> filling(FillingControls, true);
    // The board's kept position wins over the list's; the others are taken from their lists.
    const int board = LastBoardIndex < 0 ? m_cboBoard->ListIndex() : LastBoardIndex;
    storePositions(true);
    clsFillCombo().FillCombo(m_cboBoard, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
    LastBoardIndex = board;
    choose(m_cboBoard, LastBoardIndex);
    if (boardChosen()) {
        choose(m_cboClass, LastClassIndex);
        if (chosen(m_cboClass)) {
            choose(m_cboSubject, LastSubjectIndex);
            if (chosen(m_cboSubject)) {
                choose(m_cboChapter, LastChapterIndex);
                if (chosen(m_cboChapter))
                    choose(m_cboTopic, LastTopicIndex);
            }
        }
    }
}

void frmFlashCard::onWriteFailed()
{
    m_cboChapter->setFocus();
}

// An empty column 1 means an empty row. ShowList_Click leaves two rows for an empty list, so more
// than two rows means data is there but the row chosen is blank, and two or fewer means there is
// no data. Any exception makes the double click do nothing.
void frmFlashCard::msgridFlashCard_DblClick()
{
    try {
        FlexGrid* g = grid();
        if (!g->TextMatrix(g->Row(), 1).isEmpty())
            ExecuteAction(action::INT_EDIT, -1);
        else if (g->Rows() > 2)
            ShowInfoMessage(commonMessage(QStringLiteral("edit_norow_selected")), windowTitle());
        else
            ShowInfoMessage(commonMessage(QStringLiteral("edit_no_data_available")), windowTitle());
    } catch (const std::exception&) {
        // A double click that finds nothing to open does nothing.
    }
}

// ---------------------------------------------------------------------------------------------------
// The list

bool frmFlashCard::retrieve(long p_navigate)
{
    // With "ALL" chosen, only the search text filters the list. Otherwise each chosen list sends
    // its second column as the id, and an unchosen list sends an empty one. The arguments go in
    // this order: subject, chapter, topic, search, board, class.
    const QString search = txtSearch()->text().trimmed();
    if (chosen(m_cboBoard) && m_cboBoard->Text().trimmed() == QLatin1String("ALL"))
        return m_record.RetriveGrid(grid(), QString(), QString(), QString(), search, QString(), QString(), p_navigate);
    auto id = [](const TwoColumnCombo* list) { return chosen(list) ? list->List(list->ListIndex(), 1) : QString(); };
    return m_record.RetriveGrid(grid(), id(m_cboSubject), id(m_cboChapter), id(m_cboTopic), search,
        boardChosen() ? id(m_cboBoard) : QString(), id(m_cboClass), p_navigate);
}

// A nonzero flag lists with page selector -1; zero uses the current page selector.
void frmFlashCard::ShowList_Click(int flag)
{
    grid()->Clear();
    grid()->setRows(2);
    retrieve(flag != 0 ? -1 : pageSelector());
    DefineGrid();
    m_intMode = action::MODE_LIST;
}

// ---------------------------------------------------------------------------------------------------
// The entry face

void frmFlashCard::emptyEditor()
{
    // A new card links the style sheet by its full path while it is edited.
    m_editor->setText(QString());
    // The link is added only where the empty text holds "<BODY>" in that case; if the text has no
    // such tag, nothing is added.
    QString html = m_editor->Text();
    html.replace(QLatin1String("<BODY>"),
        QStringLiteral("<body><LINK href=\"%1\" type=text/css rel=stylesheet>").arg(styleSheetPath()));
    m_editor->setText(html);
}

// Outside add mode the sequence box is emptied. On an add it proposes the next sequence under the
// chosen topic, otherwise under the chosen chapter, and otherwise 0.
void frmFlashCard::clearEntryFields()
{
    m_editor->m_intMode = m_intMode;
    emptyEditor();
    m_txtMMResources->clear();
    if (m_intMode != action::MODE_ADD) {
        m_txtSequence->clear();
        return;
    }
    qint32 sequence = 0;
    if (chosen(m_cboTopic))
        sequence = GetNextSequence(QStringLiteral("Sequence"), QStringLiteral("CC_FlashCard"),
            QStringLiteral("TopicID"), chosenId(m_cboTopic));
    else if (chosen(m_cboChapter))
        sequence = GetNextSequence(QStringLiteral("Sequence"), QStringLiteral("CC_FlashCard"),
            QStringLiteral("ChapterID"), chosenId(m_cboChapter));
    m_txtSequence->setText(QString::number(sequence));
}

// A null stored text leaves the editor empty. The look-behind replaces fc.css only where no word
// character, slash, backslash, dot, colon or hyphen comes before it. So href="fc.css" takes the
// full path, while x/fc.css and my-fc.css stay as they are.
void frmFlashCard::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    m_editor->m_intMode = action::MODE_EDIT;
    const qint64 id = g->TextMatrix(row, 0).trimmed().toLongLong();
    idBox()->setText(QString::number(id));
    m_txtMMResources->setText(g->TextMatrix(row, 13));
    m_txtSequence->setText(g->TextMatrix(row, 11));
    SETCombos();

    QString text;
    const QVariant stored = clsFlashCard::StoredText(id);
    if (!stored.isNull()) {
        text = modUtility::RebaseImagePaths(DecryptText(stored.toString(), 1), QString());
        // The bare style sheet name points at the program folder's copy while the card is edited.
        static const QRegularExpression bareName(QStringLiteral("(?<![\\w/\\\\.:-])fc\\.css"));
        text.replace(bareName, styleSheetPath());
    }
    m_editor->setText(QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_editor->setText(text);
}

// Each combo is chosen by the id in its grid column. An empty topic column leaves the topic
// unchosen. Every step runs on its own, so a failure in one does not stop the ones after it.
void frmFlashCard::SETCombos()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // Each step reports its error and the next one runs.
    auto step = [](int line, const std::function<void()>& body) {
        catalogue::runStep(QStringLiteral("frmFlashCard"), QStringLiteral("SETCombos"), line, body);
    };
    auto select = [&](TwoColumnCombo* list, int column) {
        SetCombo_ItemData(list, g->TextMatrix(row, column).trimmed().toLongLong());
    };
    step(10, [&] { select(m_cboBoard, 1); });
    step(20, [&] { select(m_cboClass, 3); });
    step(30, [&] { select(m_cboSubject, 5); });
    step(40, [&] { select(m_cboChapter, 7); });
    step(50, [&] {
        if (g->TextMatrix(row, 9).trimmed().isEmpty())
            m_cboTopic->setListIndex(-1);
        else
            select(m_cboTopic, 9);
    });
}

// Returns the first name that is either free in the media folder or already holds a file equal to
// the source. For example, if song.mp3 exists and differs, the next try is song_1.mp3, then
// song_2.mp3; a name without a dot becomes clip_1. The loop ends only when such a name is found.
QString frmFlashCard::storedMediaName(const QString& folder, const QString& name) const
{
    const QString media = clsFlashCard::MediaFolder();
    const QString source = folder + name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString candidate = name;
    for (int n = 1;; ++n) {
        if (!QFileInfo::exists(media + candidate) || modFileUtils::FilesAreEqual(source, media + candidate, true))
            return candidate;
        candidate = base + QLatin1Char('_') + QString::number(n) + extension;
    }
}

// The parents are checked from board to chapter, and the topic is optional. Each failure shows its
// message, moves the focus and returns true, which stops the save.
bool frmFlashCard::Findingerror()
{
    const QString html = m_editor->Text();
    const QString plain = m_editor->BodyText();
    const QString title = ActiveFormTitle;
    auto refuse = [&](const char* key, QWidget* focus) {
        ShowAlert(QString(), -1, message(QLatin1String(key)), 5, title);
        if (focus)
            focus->setFocus();
        return true;
    };
    if (!boardChosen())
        return refuse("blank_board", m_cboBoard);
    if (!chosen(m_cboClass))
        return refuse("blank_class", m_cboClass);
    if (!chosen(m_cboSubject))
        return refuse("blank_subject", m_cboSubject);
    if (!chosen(m_cboChapter))
        return refuse("blank_chapter", m_cboChapter);
    if (plain.isEmpty())
        return refuse("blank_Flashcard", nullptr);

    // The media question is asked only for a file chosen in this session. With no slash or
    // backslash in the box, cut is -1: the folder is empty and the whole box is the name.
    const QString box = m_txtMMResources->text().trimmed();
    if (!box.isEmpty() && MediaFileChanged) {
        const qsizetype cut = std::max(box.lastIndexOf(QLatin1Char('/')), box.lastIndexOf(QLatin1Char('\\')));
        const QString name = box.mid(cut + 1);
        const QString stored = storedMediaName(box.left(cut + 1), name);
        // Nothing is ever replaced: a different file of the same name is kept and the copy numbered.
        if (stored != name) {
            const QString question
                = QStringLiteral("%1%2 already exists and is a different file. The chosen file will be stored as %3; "
                                 "no file is overwritten. Do you want to go on?")
                      .arg(clsFlashCard::MediaFolder(), name, stored);
            // Any answer other than 6 cancels the save.
            if (ShowAlert(QString(), -1, question, 36, AppTitle + QStringLiteral(" : ") + windowTitle()) != 6)
                return true;
        }
    }

    // A picture or other object is content; otherwise some character that is not a line end.
    bool content = html.toLower().contains(QLatin1String("src=\""));
    if (!content) {
        const QString t = plain.trimmed();
        for (int i = 0; i + 1 < t.size(); i += 2) {
            if (t.at(i) != QLatin1Char('\r')) {
                content = true;
                break;
            }
        }
        if (t.endsWith(QLatin1String("\\~")))
            content = false;
    }
    if (!content)
        return refuse("blank_Flashcard", m_editor);
    return false;
}

// A newly chosen file is copied into the media folder, and the stored name comes from
// CopyMediaFile. An unchanged box keeps only its file name. An empty box stores no file. A media
// folder that is empty or cannot be made stops the save with error 76.
void frmFlashCard::AssingValue()
{
    m_editor->imgActionOver_Click(13);
    m_record.FlashCard_Id(idBox()->text().trimmed().toLongLong());
    m_record.Chapter_Id(chosenId(m_cboChapter));
    m_record.Topic_Id(chosen(m_cboTopic) ? chosenId(m_cboTopic) : 0);

    const QString box = m_txtMMResources->text().trimmed();
    if (box.isEmpty()) {
        m_record.MMFile(QString());
    } else {
        const qsizetype cut = std::max(box.lastIndexOf(QLatin1Char('/')), box.lastIndexOf(QLatin1Char('\\')));
        const QString name = box.mid(cut + 1);
        if (MediaFileChanged) {
            const QString media = clsFlashCard::MediaFolder();
            if (media.isEmpty() || !QDir().mkpath(media))
                throw platform::Error(76, QStringLiteral("The media folder of the database could not be made."));
            const QString stored = modFileUtils::CopyMediaFile(box.left(cut + 1), media, name, QString());
            m_record.MMFile(stored);
            MediaFileChanged = false;
            // The box names the file as it now lies in the media folder, so a later save keeps it.
            QScopedValueRollback<bool> filling(FillingControls, true);
            // FillingControls is set while the box is written, so mediaBoxChanged does not mark
            // the file as changed again.
            m_txtMMResources->setText(stored);
        } else {
            m_record.MMFile(name);
        }
    }

    // On an add, <HEAD> is removed before the text is encrypted. An empty or unreadable sequence
    // is saved as 0.
    QString text = modUtility::CopyQuestionImages(m_editor->Text());
    if (m_intMode == action::MODE_ADD)
        text.remove(QStringLiteral("<HEAD>"));
    // The stored text links the style sheet by its bare name.
    text.replace(styleSheetPath(), QStringLiteral("fc.css"));
    m_record.Flash_Card(EncryptText(text, 1));
    m_record.FlashCard_Sequence(m_txtSequence->text().trimmed().toDouble());
}

// Only a change made in add or edit mode while no fill is running marks the file as chosen anew.
void frmFlashCard::mediaBoxChanged()
{
    if ((m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT) && !FillingControls)
        MediaFileChanged = true;
}

// Cancelling the dialog empties the box with FillingControls set, so this does not count as a
// change. A path that is not a file is reported and empties the box without that guard.
void frmFlashCard::lblBrowseMMResources_Click()
{
    try {
        const QString path = dialogs::getOpenFileName(
            this, QStringLiteral("Media File"), platform::programPath(QStringLiteral("db/sound/")), QString());
        if (path.isEmpty()) {
            QScopedValueRollback<bool> filling(FillingControls, true);
            m_txtMMResources->clear();
            return;
        }
        if (!QFileInfo(path).isFile()) {
            ShowAlert(QString(), -1, path + QStringLiteral(" does not exist."), 64, AppTitle);
            m_txtMMResources->clear();
            return;
        }
        m_txtMMResources->setText(path);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, descriptionOf(e), 64, AppTitle + QStringLiteral(" : ") + windowTitle());
    }
}

void frmFlashCard::lblCleartMMResoure_Click()
{
    if (!m_txtMMResources->text().isEmpty())
        m_txtMMResources->clear();
}

// ---------------------------------------------------------------------------------------------------
// Preview

void frmFlashCard::FlashCardPreview()
{
    // The editor's HTML goes to the modal preview as the single row of an in-memory recordset.
    // PreviewRecordset is reset after the preview and on any error.
    try {
        auto rs = std::make_unique<db::Recordset>();
        rs->openInMemory({ QStringLiteral("FlashCardText") });
        rs->addRow({ m_editor->Text() });
        PreviewRecordset = std::move(rs);
        PreviewMode = kFlashCardPreview;
        frmQuestionPreview::ShowModal();
        PreviewRecordset.reset();
        m_editor->imgActionOver_Click(13);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception& e) {
        PreviewRecordset.reset();
        reportError(QStringLiteral("FlashCardPreview"), e);
    }
}

// ---------------------------------------------------------------------------------------------------

QWidget* frmFlashCard::firstField() const
{
    return m_editor;
}

// Gives column 1 of the current row, or empty for the header row or a row past the end.
QString frmFlashCard::entryName() const
{
    const int row = grid()->Row();
    return row > 0 && row < grid()->Rows() ? grid()->TextMatrix(row, 1) : QString();
}
