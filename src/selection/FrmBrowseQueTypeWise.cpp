/*
 * A dialog that builds a test row by row from kinds of questions. Each grid row gives a section,
 * type, level and marks value, shows how many such questions the chosen chapters offer, and takes
 * counts to select and to solve. BuildInitialRows fills the rows from an availability query and an
 * optional preset. Double-clicking a cell lays a hidden combo or line edit over it and loads that
 * row's type and level into m_typeId and m_levelId; commitEditor writes the value back when focus,
 * the cell or a key moves on. Totals are recomputed from the grid text, and CheckSelection must
 * pass before the dialog ends Accepted.
 */
#include "selection/FrmBrowseQueTypeWise.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "selection/DurationBoxes.h"
#include "selection/SelectionParts.h"
#include "selection/SelectionQueries.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <utility>

using namespace modMainModule;
using platform::tw;
using selection::fieldText;
using selection::leadingNumber;

namespace {

// One grid column: its header text, the width passed to setColWidth and its FlexGrid alignment.
struct ColumnSpec
{
    const char* header;
    int width;
    int alignment;
};

// DefineGrid reads entries 0 to kColumnCount - 1 by index, so the count has to match this table's
// length.
const ColumnSpec kColumns[]
    = { { "Section No.", 1300, FlexGrid::flexAlignCenterCenter }, { "Question Type", 3000, FlexGrid::flexAlignGeneral },
          { "Level", 800, FlexGrid::flexAlignCenterCenter }, { "Marks", 800, FlexGrid::flexAlignLeftCenter },
          { "Available", 900, FlexGrid::flexAlignLeftCenter }, { "Selected", 900, FlexGrid::flexAlignLeftCenter },
          { "Solve", 800, FlexGrid::flexAlignLeftCenter }, { "Comment", 3000, FlexGrid::flexAlignLeftCenter } };
constexpr int kColumnCount = 8;

const QString kEntryError = QStringLiteral("Entry Error");
const QString kComprehensionRefused
    = QStringLiteral("Comprehension type questions cannot be added while creating Question Type wise test.You can add "
                     "comprehension type questions after the test is created by clicking Edit Test.");
// The builder joins a row's fields with "=" and ends it with "/": a comment must not hold them.
const QString kCommentRefused = QStringLiteral("A comment cannot hold the characters = and /.");
const QString kTypeRefused = QStringLiteral("Please choose a question type from the list.");
const QString kLevelRefused = QStringLiteral("Please choose a level from the list.");
const QString kMarksRefused = QStringLiteral("Please choose marks from the list.");
const QString kSectionRefused = QStringLiteral("Please enter a section number.");

// Marks as written in the grid and in the marks list: a null field becomes "0", and any other
// value goes through numberText.
QString marksText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("0") : customtest::numberText(v.toDouble());
}

// A section is a whole number from 1 up, written in digits.
bool isSection(const QString& s)
{
    // At most four characters, the same limit as the section combo's editor, so sections run from
    // 1 to 9999; "0" and "0000" pass the digit test but fail the final check.
    if (s.isEmpty() || s.size() > 4)
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return s.toInt() >= 1;
}

// Two texts count as the same number only when both are non-blank and their leading numbers are
// equal, so an empty Marks cell never matches anything.
bool sameNumber(const QString& a, const QString& b)
{
    return !a.trimmed().isEmpty() && !b.trimmed().isEmpty() && leadingNumber(a) == leadingNumber(b);
}

} // namespace

// --- loading ---------------------------------------------------------------------------------------------

FrmBrowseQueTypeWise* FrmBrowseQueTypeWise::loaded()
{
    // Returns null when no form is registered under formName, or when the form found is not this
    // kind of dialog.
    return qobject_cast<FrmBrowseQueTypeWise*>(Forms::find(formName()));
}

// Reuses the loaded dialog, so repeated calls give the same object; a new one is parented to the
// form registered as mdiMain and added to the registry, where loaded() finds it.
FrmBrowseQueTypeWise* FrmBrowseQueTypeWise::load()
{
    if (FrmBrowseQueTypeWise* d = loaded())
        return d;
    auto* d = new FrmBrowseQueTypeWise(Forms::find(QStringLiteral("mdiMain")));
    Forms::add(d);
    return d;
}

void FrmBrowseQueTypeWise::unload()
{
    Forms::unload(formName());
}

void RegisterTypeWiseForm()
{
    // The factory goes through load(), so the registry gets the existing dialog when there is one.
    Forms::registerFactory(FrmBrowseQueTypeWise::formName(), [] { return FrmBrowseQueTypeWise::load(); });
}

FrmBrowseQueTypeWise::FrmBrowseQueTypeWise(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(formName());
    // Closing does not delete the dialog, so its grid, totals and Cancelled flag can still be read
    // after done().
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWindow();

    move(tw(3330), tw(1920));
    SelectedLevelList.clear();
    Cancelled = false;
    m_lblQuestionsValue->setText(QStringLiteral("0"));
    // Fonts are loaded before DefineGrid; picking the default font raises Click, which fills
    // m_txtCommentFont, the field the comment editor reads.
    LoadCommentFonts();
    DefineGrid();
}

FrmBrowseQueTypeWise::~FrmBrowseQueTypeWise() = default;

// The prefix for error reports: the object name, " - " and the procedure, for example formName()
// followed by " - DefineGrid".
QString FrmBrowseQueTypeWise::location(const char* procedure) const
{
    return objectName() + QStringLiteral(" - ") + QLatin1String(procedure);
}

void FrmBrowseQueTypeWise::buildWindow()
{
    setFixedSize(tw(11835), tw(8940));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("background.jpg"));

    // A band of its own: the white caption on the light skin could hardly be read.
    m_lblFormCaption = chrome::makeCaption(this, QStringLiteral("Select Questions"), QRect(0, 0, width(), 28));
    platform::TitleBand::styleCaption(m_lblFormCaption);
    m_lblFormCaption->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));

    m_imgClose = selection::makeClosePicture(this);
    connect(m_imgClose, &platform::ClickableImage::clicked, this, &FrmBrowseQueTypeWise::imgClose_Click);

    // Makes a named label at a fixed place with the given font and returns it, so callers can
    // style it further.
    auto label = [this](const char* name, const char* caption, const QRect& place, const QFont& font) {
        auto* l = windowkit::placed<QLabel>(this, QLatin1String(name), place, QLatin1String(caption));
        l->setFont(font);
        return l;
    };
    const QFont boldNine(QStringLiteral("Verdana"), 9, QFont::Bold);
    const QFont sansBold(QStringLiteral("MS Sans Serif"), 8, QFont::Bold);
    label("Label4", "Note :", QRect(15, 32, 50, 18), boldNine);
    label("Label2", "1. Click on row to select question type ", QRect(70, 32, 400, 18), font());
    label("Label3", "2. Click on add rows to add more rows", QRect(70, 50, 400, 18), font());

    label("Label1", "No of Sections : ", QRect(15, 76, 110, 22), sansBold);
    m_txtSections = new QLineEdit(QStringLiteral("5"), this);
    m_txtSections->setObjectName(QStringLiteral("txtnoofsections"));
    m_txtSections->setGeometry(125, 76, 34, 22);
    m_txtSections->setMaxLength(2);
    // With a maximum length of 2, the count stays within 0 to 99, the same range
    // txtnoofsections_Change clamps to.
    InstallKeyFilter(m_txtSections, DigitsOnlyKey);
    // Each change rebuilds the section combo's list to the new count.
    connect(m_txtSections, &QLineEdit::textChanged, this, &FrmBrowseQueTypeWise::txtnoofsections_Change);

    label("lblCommentFont", "Comment Font:", QRect(180, 76, 100, 22), sansBold);
    m_cboFonts = new TwoColumnCombo(this);
    m_cboFonts->setObjectName(QStringLiteral("CboCommentFonts"));
    m_cboFonts->setGeometry(282, 76, 200, 22);
    connect(m_cboFonts, &TwoColumnCombo::Click, this, &FrmBrowseQueTypeWise::CboCommentFonts_Click);
    m_txtCommentFont = new QLineEdit(QStringLiteral("Arial Unicode MS"), this);
    m_txtCommentFont->setObjectName(QStringLiteral("txtCommentFont"));
    // A hidden field that holds the chosen comment font's name: CboCommentFonts_Click writes it,
    // and the comment editor reads it when it opens or its text changes.
    m_txtCommentFont->hide();

    auto button = [this, &boldNine](const char* name, const QString& caption, int left) {
        auto* b = new platform::ClickableImage(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 72, 120, 28);
        b->setFont(boldNine);
        selection::setButtonCaption(b, caption);
        return b;
    };
    connect(button("lbladdrows", QStringLiteral("  Add  Rows"), 520), &platform::ClickableImage::clicked, this,
        &FrmBrowseQueTypeWise::lbladdrows_Click);
    connect(button("lbldeleterows", QStringLiteral("  Delete Rows"), 650), &platform::ClickableImage::clicked, this,
        &FrmBrowseQueTypeWise::lbldeleterows_Click);

    auto* title = label("lblAvailableQuestions", "Questions Typewise Grid", QRect(15, 106, 400, 18), font());
    title->setStyleSheet(QStringLiteral("color: #8b0000; font-weight: bold;"));

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("msfgQuestions"));
    m_grid->setGeometry(15, 126, width() - 30, 320);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse presses on the viewport reach eventFilter, which marks a right-button press so that
    // the Click following it is ignored.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &FlexGrid::DblClick, this, &FrmBrowseQueTypeWise::msfgQuestions_DblClick);
    connect(m_grid, &FlexGrid::Click, this, &FrmBrowseQueTypeWise::msfgQuestions_Click);
    connect(m_grid, &FlexGrid::GotFocus, this, &FrmBrowseQueTypeWise::msfgQuestions_GotFocus);
    // Losing focus repaints the current row, except while BuildInitialRows is filling the grid.
    connect(m_grid, &FlexGrid::LostFocus, this, [this] {
        if (!m_filling && m_grid->Row() >= 1)
            ColorGridRow(m_grid->Row());
    });
    connect(m_grid, &FlexGrid::LeaveCell, this, &FrmBrowseQueTypeWise::msfgQuestions_LeaveCell);
    // The editors are placed over a cell only when they open, so scrolling first commits and hides
    // the open editor.
    connect(m_grid, &FlexGrid::Scroll, this, &FrmBrowseQueTypeWise::commitEditor);

    // The cell editors, laid over the cell being edited.
    const QString editorStyle = QStringLiteral("background: white; font-weight: bold;");
    // An editable combo laid over a cell. Typing adds no item, so typed text is checked against
    // the list by takeTypedEntry when the editor commits, while picking an item runs the given
    // handler at once. Both the combo and its line edit send their events to eventFilter.
    auto combo = [&](const char* name, void (FrmBrowseQueTypeWise::*pick)(int)) {
        auto* c = new QComboBox(m_grid);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setStyleSheet(editorStyle);
        c->hide();
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        connect(c, &QComboBox::activated, this, pick);
        return c;
    };
    m_cboSection = combo("cbosection", &FrmBrowseQueTypeWise::cbosection_Click);
    m_cboType = combo("cboQueType", &FrmBrowseQueTypeWise::cboQueType_Click);
    m_cboLevel = combo("cbolevel", &FrmBrowseQueTypeWise::cbolevel_Click);
    m_cboMark = combo("cbomark", &FrmBrowseQueTypeWise::cbomark_Click);
    // Sections have at most four digits, the same limit isSection checks.
    m_cboSection->lineEdit()->setMaxLength(4);

    auto line = [&](const char* name) {
        auto* e = new QLineEdit(m_grid);
        e->setObjectName(QLatin1String(name));
        e->setStyleSheet(editorStyle);
        e->setFrame(false);
        e->hide();
        e->installEventFilter(this);
        return e;
    };
    m_txtAvailable = line("Txtavailablequestions");
    // The available count is only shown: cbomark_Click sets it, and it is never typed.
    m_txtAvailable->setEnabled(false);
    m_txtSelected = line("txtSelected");
    m_txtSolved = line("txtSolved");
    m_txtComment = line("txtComment");
    m_txtComment->setMaxLength(255);
    m_txtSelected->setMaxLength(5);
    m_txtSolved->setMaxLength(5);

    // Selected is copied into the grid on each keystroke, and the row's Solve cell is emptied
    // because a solve count checked against the old selection no longer applies. The guards drop
    // changes that arrive while another column, or no row, is being edited.
    connect(m_txtSelected, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_editRow < 1 || m_editRow >= m_grid->Rows() || m_editCol != ColSelected)
            return;
        m_grid->setTextMatrix(m_editRow, ColSelected, t);
        m_grid->setTextMatrix(m_editRow, ColSolve, QString());
        showSelectedTotals();
    });
    // Solve is copied as typed; the check against Selected waits for commitEditor.
    connect(m_txtSolved, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_editRow < 1 || m_editRow >= m_grid->Rows() || m_editCol != ColSolve)
            return;
        m_grid->setTextMatrix(m_editRow, ColSolve, t);
        showSolvedMarks();
    });
    // Each keystroke strips "=" and "/" from the comment. The stripped text is written back with
    // the box's signals blocked, so this handler does not run again for it.
    connect(m_txtComment, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (m_editRow < 1 || m_editRow >= m_grid->Rows() || m_editCol != ColComment)
            return;
        QString t = typed;
        if (t.contains(QLatin1Char('=')) || t.contains(QLatin1Char('/'))) {
            t.remove(QLatin1Char('=')).remove(QLatin1Char('/'));
            {
                const QSignalBlocker block(m_txtComment);
                m_txtComment->setText(t);
            }
            ShowAlert(QString(), -1, kCommentRefused, 64, kEntryError);
        }
        // The comment box and the comment cell both take the font named in m_txtCommentFont.
        const QFont commentFont(m_txtCommentFont->text());
        m_txtComment->setFont(commentFont);
        // The cell font goes to the grid's current cell, so the comment cell is made current and
        // the previous Row and Col are put back afterwards. Grid signals are blocked so these
        // moves reach no grid handler, such as LeaveCell, which would commit and hide this editor.
        const QSignalBlocker block(m_grid);
        const int keepRow = m_grid->Row(), keepCol = m_grid->Col();
        m_grid->setTextMatrix(m_editRow, ColComment, t);
        m_grid->setRow(m_editRow);
        m_grid->setCol(ColComment);
        m_grid->setCellFontName(commentFont.family());
        m_grid->setRow(keepRow);
        m_grid->setCol(keepCol);
    });

    // Adds a caption label and, to its right, a value label that starts at "0"; the value label is
    // returned through value.
    auto pair = [&](const char* name, const char* caption, int left, QLabel*& value) {
        label(name, caption, QRect(left, 454, 170, 18), font());
        value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QLatin1String(name) + QStringLiteral("_1"));
        value->setGeometry(left + 170, 454, 80, 18);
    };
    pair("lblTotalQuestionsSelected", "Total Questions Selected :", 15, m_lblQuestionsValue);
    pair("lblTotalMarksSelected", "Total Marks Selected :", 300, m_lblMarksValue);

    m_chkSetTimeDuration = new QCheckBox(QStringLiteral("Calculate Based on Question Duration"), this);
    m_chkSetTimeDuration->setObjectName(QStringLiteral("ChkSetTimeDuration"));
    m_chkSetTimeDuration->setGeometry(15, 482, 280, 20);

    label("lblDuration", "Duration :", QRect(15, 512, 70, 22), font());
    const char* units[2] = { "Hours", "Minutes" };
    for (int i = 0; i < 2; ++i) {
        m_duration[i] = new QLineEdit(this);
        m_duration[i]->setObjectName(QStringLiteral("txtDuration%1").arg(i));
        m_duration[i]->setGeometry(85 + i * 110, 512, 36, 22);
        // Hours take one digit and minutes two; any change runs txtDuration_Change, which carries
        // extra minutes into the hours box.
        m_duration[i]->setMaxLength(i == 0 ? 1 : 2);
        InstallKeyFilter(m_duration[i], DigitsOnlyKey);
        connect(m_duration[i], &QLineEdit::textChanged, this, [this, i] { txtDuration_Change(i); });
        label(i == 0 ? "lblHr" : "lblMin", units[i], QRect(125 + i * 110, 512, 60, 22), font());
    }
    // The default hour goes through the change handler just like a typed value.
    m_duration[0]->setText(QStringLiteral("1"));

    m_lblGenerateTest = new platform::ClickableImage(this);
    m_lblGenerateTest->setObjectName(QStringLiteral("lblGenerateTest"));
    m_lblGenerateTest->setGeometry(width() - 160, height() - 45, 140, 30);
    setConfirmCaption(QStringLiteral("Generate Test"));
    connect(m_lblGenerateTest, &platform::ClickableImage::clicked, this, &FrmBrowseQueTypeWise::lblGenerateTest_Click);
}

void FrmBrowseQueTypeWise::setConfirmCaption(const QString& caption)
{
    selection::setButtonCaption(m_lblGenerateTest, caption);
}

void FrmBrowseQueTypeWise::setFormName(const QString& caption)
{
    m_lblFormCaption->setText(caption);
}

QString FrmBrowseQueTypeWise::FormName() const
{
    return m_lblFormCaption->text();
}

void FrmBrowseQueTypeWise::setChapterIDLst(const QString& ids)
{
    // The list is spliced into the queries: anything but ids offers no chapter.
    const QString t = ids.trimmed();
    // An ids text that fails isIdList leaves m_chapters empty. The type, level and marks lists
    // then stay empty, and BuildInitialRows offers no rows.
    m_chapters = core::isIdList(t, core::Blanks::Allowed) ? t : QString();
}

void FrmBrowseQueTypeWise::LoadCommentFonts()
{
    // Families are sorted ignoring case before duplicates are dropped. A family named "arial" in
    // any case becomes the default; if there is none, the first family does.
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    families.removeDuplicates();
    m_cboFonts->Clear();
    int arial = -1;
    for (const QString& f : families) {
        m_cboFonts->AddItem(f);
        if (f.toLower() == QLatin1String("arial"))
            arial = m_cboFonts->ListCount() - 1;
    }
    // An empty font list leaves no font picked and m_txtCommentFont at its starting text.
    if (m_cboFonts->ListCount() > 0)
        m_cboFonts->setListIndex(arial >= 0 ? arial : 0); // raises Click: the font is picked
}

void FrmBrowseQueTypeWise::CboCommentFonts_Click()
{
    // A list index of -1 writes an empty name to both m_txtCommentFont and SectionCommentFont.
    const int index = m_cboFonts->ListIndex();
    const QString name = index >= 0 ? m_cboFonts->List(index, 0) : QString();
    m_txtCommentFont->setText(name);
    SectionCommentFont = name;
}

// --- grid ------------------------------------------------------------------------------------------------

void FrmBrowseQueTypeWise::DefineGrid()
{
    // Any std::exception from the grid calls is reported under this procedure's name and not
    // passed on.
    try {
        platform::WaitCursor wait;
        // Editors are hidden first, because the cells they cover are about to be reset.
        hideCellEditors();
        // The grid's signals are blocked while it is rebuilt, so the reset and the cursor moves
        // reach no handler.
        const QSignalBlocker block(m_grid);
        selection::resetSelectionGrid(m_grid);
        m_grid->setCols(kColumnCount);
        m_grid->setFixedCols(0);
        m_grid->setFont(QFont(QStringLiteral("Arial Unicode MS")));
        for (int c = 0; c < kColumnCount; ++c) {
            m_grid->setTextMatrix(0, c, QLatin1String(kColumns[c].header));
            m_grid->setColWidth(c, kColumns[c].width);
            m_grid->setColAlignment(c, kColumns[c].alignment);
        }
        FormatGridHeader(m_grid);
        m_grid->setRow(1);
        m_grid->setCol(1);
    } catch (const std::exception& e) {
        ReportError(location("DefineGrid"), e);
    }
}

void FrmBrowseQueTypeWise::FetchFirstTimeRecords()
{
    // Rows come before the type list; applyPreset, inside BuildInitialRows, works from the queried
    // rows and not from the combos.
    BuildInitialRows();
    FillQuestionTypeList();
}

void FrmBrowseQueTypeWise::BuildInitialRows()
{
    hideCellEditors();
    // The grid stays hidden and m_filling stays set until the end, so the click, double-click and
    // focus handlers do nothing while rows are written; the rollback clears the flag on every way
    // out.
    m_grid->hide();
    QScopedValueRollback<bool> filling(m_filling, true);
    QList<QVariantList> rows;
    try {
        platform::WaitCursor wait;
        // A closed connection or a failing query becomes an alert, and the grid is then defined
        // with no offered rows.
        if (!DBConnection)
            throw std::runtime_error("The database is not open.");
        if (!m_chapters.isEmpty())
            rows = selection::TypeWiseAvailability(m_chapters);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromStdString(e.what()), 64, AppTitle);
    }

    DefineGrid();
    try {
        const QSignalBlocker block(m_grid);
        int gridRow = 1;
        // Query columns: r[0] type, r[1] level, r[2] marks, r[3] available; r[4] and r[5] are the
        // type and level ids that applyPreset matches on. Each row starts in section 1 with 0
        // selected and 0 to solve. Writing a row and then growing the grid by one keeps a spare
        // row past the last one written, so the next write has a row to go to; the spare is
        // dropped afterwards.
        for (const QVariantList& r : rows) {
            const QStringList cells = { QStringLiteral("1"), fieldText(r.at(0)), fieldText(r.at(1)), marksText(r.at(2)),
                fieldText(r.at(3)), QStringLiteral("0"), QStringLiteral("0"), QString() };
            for (int c = 0; c < kColumnCount; ++c)
                m_grid->setTextMatrix(gridRow, c, cells.at(c));
            ColorGridRow(gridRow);
            m_grid->setRows(m_grid->Rows() + 1);
            ++gridRow;
        }
        // The grid keeps one empty data row when there is nothing to offer.
        if (m_grid->Rows() > 2)
            m_grid->setRows(m_grid->Rows() - 1);
        m_grid->setRow(1);
        m_grid->setCol(1);
    } catch (const std::exception&) {
        // A copy that fails leaves the rows copied so far.
    }
    // Totals restart at zero; applyPreset recomputes them only when the preset has rows to place.
    m_lblQuestionsValue->setText(QStringLiteral("0"));
    m_lblMarksValue->setText(QStringLiteral("0"));
    // The preset is applied after the rows exist, because offered row i is grid row i + 1.
    applyPreset(rows);
    m_grid->show();
}

void FrmBrowseQueTypeWise::setPreset(const Preset& preset)
{
    // The preset is only stored: the next BuildInitialRows applies it once.
    m_preset = preset;
}

void FrmBrowseQueTypeWise::applyPreset(const QList<QVariantList>& offered)
{
    // std::exchange takes the preset and leaves an empty one in its place, so a later rebuild
    // applies nothing.
    const Preset preset = std::exchange(m_preset, Preset());
    // The comment font is matched to a list entry ignoring case and outer spaces; a name that is
    // not in the list leaves the current font.
    if (!preset.commentFont.trimmed().isEmpty())
        for (int i = 0; i < m_cboFonts->ListCount(); ++i)
            if (m_cboFonts->List(i, 0).compare(preset.commentFont.trimmed(), Qt::CaseInsensitive) == 0) {
                m_cboFonts->setListIndex(i); // raises Click: the font is picked
                break;
            }
    if (preset.rows.isEmpty() || offered.isEmpty())
        return;
    const QSignalBlocker block(m_grid);
    // used marks offered rows that are already taken, so two preset rows never fill the same grid
    // row.
    QList<bool> used(offered.size(), false);
    for (const PresetRow& p : preset.rows) {
        // Each preset count is spread over the matching offered rows in query order: same type id,
        // exactly the same marks and, when levelIds is not empty, one of those levels. For
        // example, count 7 with solve 5, over rows offering 4 and 6, gives 4 selected and 4 to
        // solve in the first row, then 3 and 1 in the second. A negative count takes nothing.
        int wanted = qMax(0, p.count);
        int toSolve = qBound(0, p.solve, wanted);
        bool first = true;
        for (int i = 0; i < offered.size() && wanted > 0; ++i) {
            const QVariantList& r = offered.at(i);
            if (used.at(i) || r.at(4).toLongLong() != p.typeId || r.at(2).toDouble() != p.mark
                || (!preset.levelIds.isEmpty() && !preset.levelIds.contains(r.at(5).toLongLong())))
                continue;
            const int taken = qMin(wanted, r.at(3).toInt());
            // A row that offers none is skipped and stays free for other preset rows.
            if (taken <= 0)
                continue;
            const int solved = qMin(toSolve, taken);
            used[i] = true;
            wanted -= taken;
            toSolve -= solved;
            const int row = i + 1;
            m_grid->setTextMatrix(row, ColSelected, QString::number(taken));
            m_grid->setTextMatrix(row, ColSolve, QString::number(solved));
            // The builder joins a row's fields with "=" and "/": a comment cannot carry them.
            if (first)
                m_grid->setTextMatrix(
                    row, ColComment, QString(p.comment).remove(QLatin1Char('=')).remove(QLatin1Char('/')));
            // Only the first grid row that a preset row fills gets its comment.
            first = false;
            ColorGridRow(row);
        }
    }
    // Both totals run; the marks label ends with the solved marks, because TotalSolvedMarks writes
    // the same label and runs last.
    TotalSelectedQuestions();
    showSolvedMarks();
}

void FrmBrowseQueTypeWise::FillQuestionTypeList()
{
    // The list is filled with signals blocked and ends with no current item.
    const QSignalBlocker block(m_cboType);
    m_cboType->clear();
    if (m_chapters.isEmpty() || !DBConnection)
        return;
    try {
        // r[0] is the type id, kept as item data for cboQueType_Click and loadRowContext, and r[1]
        // is the name shown.
        for (const QVariantList& r : selection::TypeWiseTypes(m_chapters))
            m_cboType->addItem(fieldText(r.at(1)), r.at(0).toLongLong());
    } catch (const std::exception& e) {
        ReportError(location("FillQuestionTypeList"), e);
    }
    m_cboType->setCurrentIndex(-1);
}

void FrmBrowseQueTypeWise::FillLevelList(qint64 typeId)
{
    const QSignalBlocker block(m_cboLevel);
    m_cboLevel->clear();
    // No chapters or no type gives an empty level list. Query errors are not caught here and reach
    // the try blocks in ShowCellEditor or cboQueType_Click.
    if (m_chapters.isEmpty() || typeId <= 0)
        return;
    for (const QVariantList& r : selection::TypeWiseLevels(m_chapters, typeId))
        m_cboLevel->addItem(fieldText(r.at(1)), r.at(0).toLongLong());
    m_cboLevel->setCurrentIndex(-1);
}

void FrmBrowseQueTypeWise::FillMarksList(qint64 typeId, qint64 levelId)
{
    const QSignalBlocker block(m_cboMark);
    m_cboMark->clear();
    // Marks are listed only for a known type and level. The items have no data and are matched
    // later by number through sameNumber.
    if (m_chapters.isEmpty() || typeId <= 0 || levelId <= 0)
        return;
    for (const QVariant& marks : selection::TypeWiseMarks(m_chapters, typeId, levelId))
        m_cboMark->addItem(marksText(marks));
    m_cboMark->setCurrentIndex(-1);
}

void FrmBrowseQueTypeWise::ColorGridRow(int row)
{
    // The header row and rows past the end are ignored.
    if (row < 1 || row >= m_grid->Rows())
        return;
    // A row counts as solved when its Solve cell reads above zero. The colour also depends on the
    // row number, which is why rows below a removed one are repainted.
    const bool solved = leadingNumber(m_grid->TextMatrix(row, ColSolve)) > 0;
    // The comment cell keeps its own colour.
    selection::paintRow(m_grid, row, ColSolve, selection::rowColor(row, solved));
}

void FrmBrowseQueTypeWise::emptyCells(int row, int fromColumn)
{
    // Empties the row's cells from fromColumn through the last column.
    for (int c = fromColumn; c < kColumnCount; ++c)
        m_grid->setTextMatrix(row, c, QString());
}

void FrmBrowseQueTypeWise::appendEmptyRow()
{
    // The grid grows with its signals blocked, and the new last row is painted.
    const QSignalBlocker block(m_grid);
    m_grid->setRows(m_grid->Rows() + 1);
    ColorGridRow(m_grid->Rows() - 1);
}

// --- totals ----------------------------------------------------------------------------------------------

int FrmBrowseQueTypeWise::TotalSelectedQuestions()
{
    // Blank Selected cells are skipped. The sum is clamped to 0..32767 before it is truncated; for
    // example, 5 and 7 show 12.
    double total = 0;
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (!m_grid->TextMatrix(r, ColSelected).trimmed().isEmpty())
            total += leadingNumber(m_grid->TextMatrix(r, ColSelected));
    const int n = int(qBound(0.0, total, 32767.0));
    m_lblQuestionsValue->setText(QString::number(n));
    return n;
}

double FrmBrowseQueTypeWise::TotalMarks()
{
    double total = 0;
    // Adds marks times selected for each row with a positive selection; for example, 2 marks × 5
    // plus 0.5 × 4 gives 12.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        const double selected = leadingNumber(m_grid->TextMatrix(r, ColSelected));
        if (selected > 0)
            total += leadingNumber(m_grid->TextMatrix(r, ColMarks)) * selected;
    }
    m_lblMarksValue->setText(customtest::numberText(total));
    return total;
}

double FrmBrowseQueTypeWise::TotalSolvedMarks()
{
    double total = 0;
    // Adds marks times the Solve count for each row whose Solve cell is not blank, and overwrites
    // the marks label with this solved total.
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (!m_grid->TextMatrix(r, ColSolve).trimmed().isEmpty())
            total += leadingNumber(m_grid->TextMatrix(r, ColMarks)) * leadingNumber(m_grid->TextMatrix(r, ColSolve));
    m_lblMarksValue->setText(customtest::numberText(total));
    return total;
}

void FrmBrowseQueTypeWise::showSelectedTotals()
{
    // The question total comes first, then the selected marks are written into the marks label.
    TotalSelectedQuestions();
    TotalMarks();
}

void FrmBrowseQueTypeWise::showSolvedMarks()
{
    TotalSolvedMarks();
}

int FrmBrowseQueTypeWise::TestDuration() const
{
    return selection::durationMinutes(m_duration[0], m_duration[1]);
}

// --- cell editing ----------------------------------------------------------------------------------------

QWidget* FrmBrowseQueTypeWise::editorOf(int column) const
{
    // Each column's editor; any other column gives null, which ShowCellEditor treats as not
    // editable.
    switch (column) {
    case ColSection:
        return m_cboSection;
    case ColType:
        return m_cboType;
    case ColLevel:
        return m_cboLevel;
    case ColMarks:
        return m_cboMark;
    case ColAvailable:
        return m_txtAvailable;
    case ColSelected:
        return m_txtSelected;
    case ColSolve:
        return m_txtSolved;
    case ColComment:
        return m_txtComment;
    default:
        return nullptr;
    }
}

void FrmBrowseQueTypeWise::hideCellEditors()
{
    for (int c = 0; c < kColumnCount; ++c)
        editorOf(c)->hide();
    // With no open editor, a later commitEditor call does nothing.
    m_open = nullptr;
}

void FrmBrowseQueTypeWise::loadRowContext(int row)
{
    // Selections here are made quietly, so the pick handlers, which empty later cells, do not run.
    const auto pickQuietly = [](QComboBox* box, int index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    };
    // The type is found by name with MatchFixedString, which ignores case. An unknown name leaves
    // m_typeId at 0, and the level and marks lists then come out empty.
    m_typeName = m_grid->TextMatrix(row, ColType);
    const int type = m_typeName.isEmpty() ? -1 : m_cboType->findText(m_typeName, Qt::MatchFixedString);
    m_typeId = type >= 0 ? m_cboType->itemData(type).toLongLong() : 0;
    pickQuietly(m_cboType, type);

    m_levelName = m_grid->TextMatrix(row, ColLevel);
    m_levelId = 0;
    FillLevelList(m_typeId);
    const int level = m_levelName.isEmpty() ? -1 : m_cboLevel->findText(m_levelName, Qt::MatchFixedString);
    if (level >= 0)
        m_levelId = m_cboLevel->itemData(level).toLongLong();
    pickQuietly(m_cboLevel, level);

    // Marks are compared by number with the row's Marks cell, and the first equal item wins; if
    // none matches, there is no current item.
    FillMarksList(m_typeId, m_levelId);
    int mark = -1;
    for (int i = 0; i < m_cboMark->count() && mark < 0; ++i)
        if (sameNumber(m_cboMark->itemText(i), m_grid->TextMatrix(row, ColMarks)))
            mark = i;
    pickQuietly(m_cboMark, mark);
}

void FrmBrowseQueTypeWise::msfgQuestions_DblClick()
{
    // Ignored while rows are being filled.
    if (m_filling)
        return;
    ShowCellEditor();
}

void FrmBrowseQueTypeWise::ShowCellEditor()
{
    // Any open editor is committed first, so only one cell is edited at a time.
    commitEditor();
    const int row = m_grid->Row(), col = m_grid->Col();
    QWidget* editor = editorOf(col);
    // The header row, rows past the end and columns without an editor open nothing.
    if (row < 1 || row >= m_grid->Rows() || !editor)
        return;
    try {
        m_editRow = row;
        m_editCol = col;
        // The lists and ids are reloaded from this row, so later picks are compared with, and
        // empty cells of, this row.
        loadRowContext(row);
        const QString cell = m_grid->TextMatrix(row, col);
        if (col == ColSection) {
            // The section list is rebuilt to the current count before the cell's value is selected
            // and shown.
            txtnoofsections_Change();
            const QSignalBlocker block(m_cboSection);
            m_cboSection->setCurrentIndex(m_cboSection->findText(cell));
            m_cboSection->setEditText(cell);
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QSignalBlocker block(box);
            box->setEditText(cell);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QSignalBlocker block(line);
            line->setText(cell);
            if (col == ColComment)
                line->setFont(QFont(m_txtCommentFont->text()));
            // What is typed replaces the value shown, as in a spreadsheet.
            line->selectAll();
        }
        // The editor covers the current cell's rectangle and is not moved again while open.
        editor->setGeometry(m_grid->CellRect());
        editor->show();
        editor->raise();
        m_open = editor;
        // The Available editor is disabled, so it is shown without taking focus.
        if (col != ColAvailable)
            editor->setFocus();
        if (col == ColComment) {
            TotalSelectedQuestions();
            showSolvedMarks();
        }
    } catch (const std::exception& e) {
        ReportError(location("ShowCellEditor"), e);
    }
}

bool FrmBrowseQueTypeWise::takeTypedEntry(
    QComboBox* box, void (FrmBrowseQueTypeWise::*pick)(int), const QString& refusal)
{
    // Typed text is used only when it is non-empty and differs from the cell.
    const QString typed = box->currentText().trimmed();
    const QString cell = m_grid->TextMatrix(m_editRow, m_editCol);
    if (typed.isEmpty() || typed == cell)
        return false;
    int found = -1;
    for (int i = 0; i < box->count() && found < 0; ++i) {
        const QString entry = box->itemText(i);
        // Marks are compared by number and other lists ignoring case; the first equal item wins.
        const bool same
            = m_editCol == ColMarks ? sameNumber(entry, typed) : entry.compare(typed, Qt::CaseInsensitive) == 0;
        if (same)
            found = i;
    }
    // Text that matches no item is refused with an alert, and the cell is kept.
    if (found < 0) {
        ShowAlert(QString(), -1, refusal, 64, kEntryError);
        return false;
    }
    // Picking from the list has already run the handler through activated, which wrote the item
    // into the cell, so the item equals the cell and is not applied twice.
    if (box->itemText(found) == cell)
        return false;
    (this->*pick)(found);
    return true;
}

void FrmBrowseQueTypeWise::commitEditor()
{
    // m_committing stops this method from running inside itself, because hiding the editor can
    // move focus, and the focus-out filter calls this method.
    if (!m_open || m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    QWidget* editor = m_open;
    // m_open is cleared and the editor hidden before its value is read, so a focus-out caused by
    // the hide finds nothing to commit.
    m_open = nullptr;
    editor->hide();
    const int row = m_editRow;
    // A row that has been removed in the meantime (m_editRow -1, or past the end) leaves nothing
    // to write.
    if (row < 1 || row >= m_grid->Rows())
        return;
    switch (m_editCol) {
    case ColSection: {
        const QString typed = m_cboSection->currentText().trimmed();
        if (typed == m_grid->TextMatrix(row, ColSection))
            break;
        // A valid section is stored without leading zeros, so "007" becomes "7"; any other text
        // leaves the old cell.
        if (isSection(typed))
            m_grid->setTextMatrix(row, ColSection, QString::number(typed.toInt()));
        else
            ShowAlert(QString(), -1, kSectionRefused, 64, kEntryError);
        break;
    }
    case ColType:
        takeTypedEntry(m_cboType, &FrmBrowseQueTypeWise::cboQueType_Click, kTypeRefused);
        break;
    case ColLevel:
        takeTypedEntry(m_cboLevel, &FrmBrowseQueTypeWise::cbolevel_Click, kLevelRefused);
        break;
    case ColMarks:
        takeTypedEntry(m_cboMark, &FrmBrowseQueTypeWise::cbomark_Click, kMarksRefused);
        break;
    case ColSelected:
        // A Selected value above Available is reset to 0 and the Solve cell is emptied; for
        // example, 12 typed where 10 are offered.
        m_grid->setTextMatrix(row, ColSelected, m_txtSelected->text());
        if (leadingNumber(m_txtSelected->text()) > leadingNumber(m_grid->TextMatrix(row, ColAvailable))) {
            {
                const QSignalBlocker block(m_txtSelected);
                m_txtSelected->setText(QStringLiteral("0"));
            }
            m_grid->setTextMatrix(row, ColSelected, QStringLiteral("0"));
            m_grid->setTextMatrix(row, ColSolve, QString());
            ShowAlert(
                QString(), -1, QStringLiteral("You cannot select more questions than AVAILABLE."), 64, kEntryError);
        }
        showSelectedTotals();
        break;
    case ColSolve:
        // A Solve value above Selected is reset to 0; for example, 4 to solve out of 3 selected.
        m_grid->setTextMatrix(row, ColSolve, m_txtSolved->text());
        if (leadingNumber(m_txtSolved->text()) > leadingNumber(m_grid->TextMatrix(row, ColSelected))) {
            {
                const QSignalBlocker block(m_txtSolved);
                m_txtSolved->setText(QStringLiteral("0"));
            }
            m_grid->setTextMatrix(row, ColSolve, QStringLiteral("0"));
            ShowAlert(QString(), -1, QStringLiteral("You cannot enter more questions to solve than selected."), 64,
                kEntryError);
        }
        showSolvedMarks();
        break;
    default:
        break;
    }
    // The row is repainted, because Solve decides its colour.
    if (row < m_grid->Rows())
        ColorGridRow(row);
}

void FrmBrowseQueTypeWise::cbosection_Click(int index)
{
    // Writes the picked section number straight into the edited row's cell.
    if (index < 0 || index >= m_cboSection->count() || m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    m_grid->setTextMatrix(m_editRow, ColSection, m_cboSection->itemText(index));
}

void FrmBrowseQueTypeWise::cboQueType_Click(int index)
{
    // Runs only for a real item while a grid row is being edited.
    if (m_cboType->count() == 0 || index < 0 || index >= m_cboType->count() || m_editRow < 1
        || m_editRow >= m_grid->Rows())
        return;
    const QString name = m_cboType->itemText(index);
    if (name.isEmpty())
        return;
    try {
        const qint64 id = m_cboType->itemData(index).toLongLong();
        const qint64 base = selection::BaseTypeOf(id);
        const auto chooseNothing = [this] {
            const QSignalBlocker block(m_cboType);
            m_cboType->setCurrentIndex(-1);
        };
        // Comprehension types, found by name or by base type, are refused, and the combo is left
        // with nothing selected.
        if (name == QLatin1String("COMPREHENSION") || name == QLatin1String("COMPREHENSION with SHORT DESC")
            || base == questionkinds::Comprehension) {
            chooseNothing();
            ShowAlert(QString(), -1, kComprehensionRefused, 64, ActiveFormTitle);
            return;
        }
        // Without chapters, no list can be filled: the Available and Selected editors are emptied
        // and a message is shown.
        if (m_chapters.isEmpty()) {
            chooseNothing();
            m_txtAvailable->clear();
            const QSignalBlocker block(m_txtSelected);
            m_txtSelected->clear();
            ShowAlert(QString(), -1,
                GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("empty_chapter_list")), 64,
                ActiveFormTitle);
            return;
        }
        {
            const QSignalBlocker block(m_cboType);
            m_cboType->setCurrentIndex(index);
        }
        // A new type resets the level state, refills the levels for this type and empties the
        // marks list, because marks depend on the level.
        SelectedLevelList.clear();
        m_typeId = id;
        m_typeName = name;
        m_levelId = 0;
        m_levelName.clear();
        FillLevelList(id);
        {
            const QSignalBlocker block(m_cboMark);
            m_cboMark->clear();
        }
        m_grid->setTextMatrix(m_editRow, ColType, name);
        // The level and every later cell are emptied, so no marks, counts or comment from the old
        // type remain.
        emptyCells(m_editRow, ColLevel);
        ColorGridRow(m_editRow);
        showSelectedTotals();
    } catch (const std::exception& e) {
        ReportError(location("cboQueType_Click"), e);
    }
}

void FrmBrowseQueTypeWise::cbolevel_Click(int index)
{
    // A level counts only under a known type.
    if (index < 0 || index >= m_cboLevel->count() || m_typeId <= 0 || m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    try {
        const qint64 id = m_cboLevel->itemData(index).toLongLong();
        {
            const QSignalBlocker block(m_cboLevel);
            m_cboLevel->setCurrentIndex(index);
        }
        SelectedLevelList.clear();
        FillMarksList(m_typeId, id);
        // SelectedLevelList is set to the picked level's id, written as text.
        SelectedLevelList = QString::number(id);
        m_levelId = id;
        m_levelName = m_cboLevel->itemText(index);
        m_txtAvailable->clear();
        m_grid->setTextMatrix(m_editRow, ColLevel, m_levelName);
        // The marks and every later cell are emptied, because they belonged to the old level.
        emptyCells(m_editRow, ColMarks);
        ColorGridRow(m_editRow);
        showSelectedTotals();
    } catch (const std::exception& e) {
        ReportError(location("cbolevel_Click"), e);
    }
}

// A row duplicates another when both sections read as the same number and the type, level and
// marks also match. The type and level come from the edit context, that is, the values just picked
// for this row. A section that is not a number matches nothing.
bool FrmBrowseQueTypeWise::isDuplicateRow(int row, const QString& marks) const
{
    bool ok = false;
    const double section = m_grid->TextMatrix(row, ColSection).trimmed().toDouble(&ok);
    if (!ok)
        return false;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        if (r == row)
            continue;
        bool otherOk = false;
        const double other = m_grid->TextMatrix(r, ColSection).trimmed().toDouble(&otherOk);
        if (otherOk && other == section && m_grid->TextMatrix(r, ColLevel) == m_levelName
            && sameNumber(m_grid->TextMatrix(r, ColMarks), marks) && m_grid->TextMatrix(r, ColType) == m_typeName)
            return true;
    }
    return false;
}

// Returns the query's count minus what other rows with the same type, level and marks have
// selected, in any section; for example, 10 offered with 4 selected elsewhere gives 6. The edited
// row's own selection is not subtracted.
qint64 FrmBrowseQueTypeWise::availableCount(const QString& marks) const
{
    qint64 count = selection::TypeWiseCount(
        m_chapters, m_typeId, m_levelId, leadingNumber(marks), ExcludedQuestionIDList.trimmed());
    // What the other rows of the same kind have taken already, in any section.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        if (r == m_editRow)
            continue;
        const double selected = leadingNumber(m_grid->TextMatrix(r, ColSelected));
        if (selected > 0 && m_grid->TextMatrix(r, ColLevel) == m_levelName
            && sameNumber(m_grid->TextMatrix(r, ColMarks), marks) && m_grid->TextMatrix(r, ColType) == m_typeName)
            count -= qint64(selected);
    }
    return count;
}

void FrmBrowseQueTypeWise::cbomark_Click(int index)
{
    const int row = m_editRow;
    if (index < 0 || index >= m_cboMark->count() || row < 1 || row >= m_grid->Rows())
        return;
    // Marks count only for a row whose type and level are known.
    if (m_typeId <= 0 || m_levelId <= 0)
        return;
    try {
        const QString marks = m_cboMark->itemText(index);
        // A duplicate row is removed. The combos are hidden and m_open cleared first, so
        // commitEditor finds nothing to do. An empty row is appended to keep the row count, and
        // m_editRow becomes -1 so the editors' change handlers ignore the removed row.
        if (!marks.isEmpty() && isDuplicateRow(row, marks)) {
            ShowAlert(QString(), -1, QStringLiteral("Questions of this type with same fields are already selected."),
                16, ActiveFormTitle);
            for (QComboBox* box : { m_cboSection, m_cboType, m_cboLevel, m_cboMark })
                box->hide();
            m_open = nullptr;
            {
                const QSignalBlocker block(m_grid);
                m_grid->RemoveItem(row);
                m_grid->setCol(ColComment);
            }
            m_editRow = -1;
            appendEmptyRow();
            msfgQuestions_LeaveCell();
            return;
        }
        {
            const QSignalBlocker block(m_cboMark);
            m_cboMark->setCurrentIndex(index);
        }
        if (SelectedLevelList.isEmpty())
            SelectedLevelList = QStringLiteral("1");
        // The count goes into both the Available editor and the Available cell, and Selected,
        // Solve and Comment are emptied, because they were chosen against other marks.
        const qint64 available = availableCount(marks);
        m_txtAvailable->setText(QString::number(available));
        m_grid->setTextMatrix(row, ColMarks, marks);
        m_grid->setTextMatrix(row, ColAvailable, QString::number(available));
        emptyCells(row, ColSelected);
        ColorGridRow(row);
        showSelectedTotals();
    } catch (const std::exception& e) {
        ReportError(location("cbomark_Click"), e);
    }
}

void FrmBrowseQueTypeWise::msfgQuestions_LeaveCell()
{
    // Leaving a cell commits the open editor and redraws the selected totals; the row buttons and
    // Generate Test call this for the same effect.
    commitEditor();
    showSelectedTotals();
}

void FrmBrowseQueTypeWise::msfgQuestions_Click()
{
    // A click that follows a right-button press on the grid is swallowed once.
    if (m_skipNextClick) {
        m_skipNextClick = false;
        return;
    }
    if (m_filling)
        return;
    // Here the section list only grows, up to the number in the sections box;
    // txtnoofsections_Change rebuilds it to a smaller count.
    const int n = int(leadingNumber(m_txtSections->text()));
    while (m_cboSection->count() < n)
        m_cboSection->addItem(QString::number(m_cboSection->count() + 1));
}

void FrmBrowseQueTypeWise::msfgQuestions_GotFocus()
{
    if (m_filling)
        return;
    TotalSelectedQuestions();
    showSolvedMarks();
}

// --- sections, duration, rows ----------------------------------------------------------------------------

void FrmBrowseQueTypeWise::txtnoofsections_Change()
{
    // The list is rebuilt from 1 up to the count, clamped to 0..99, with signals blocked. The edit
    // text is put back, so a typed section above the new count stays in the box.
    const QSignalBlocker block(m_cboSection);
    const QString typed = m_cboSection->currentText();
    m_cboSection->clear();
    const int n = int(qBound(0.0, leadingNumber(m_txtSections->text()), 99.0));
    for (int s = 1; s <= n; ++s)
        m_cboSection->addItem(QString::number(s));
    m_cboSection->setEditText(typed);
}

void FrmBrowseQueTypeWise::txtDuration_Change(int)
{
    // The hours and minutes boxes share this handler; which box changed does not matter.
    selection::carryDurationBoxes(m_duration[0], m_duration[1]);
}

void FrmBrowseQueTypeWise::lbladdrows_Click()
{
    commitEditor();
    // A new row is refused while the grid has no data row, or while the last row has a blank cell
    // anywhere from Section to Selected.
    const int last = m_grid->Rows() - 1;
    for (int c = ColSection; c <= ColSelected; ++c)
        if (last < 1 || m_grid->TextMatrix(last, c).trimmed().isEmpty()) {
            ShowAlert(
                QString(), -1, QStringLiteral("Please enter data for added row."), 64, QStringLiteral("Quizloom"));
            return;
        }
    appendEmptyRow();
    // The combos' edit texts are cleared quietly, so the pick handlers do not run.
    for (QComboBox* box : { m_cboSection, m_cboType, m_cboLevel, m_cboMark }) {
        const QSignalBlocker block(box);
        box->setEditText(QString());
    }
    msfgQuestions_LeaveCell();
}

void FrmBrowseQueTypeWise::lbldeleterows_Click()
{
    commitEditor();
    // Rows() - 1 is the number of data rows; deleting is refused when only one is left, so the
    // grid keeps at least one.
    if (m_grid->Rows() - 1 < 2) {
        ShowAlert(QString(), -1, QStringLiteral("You can't delete last row."), 64, QStringLiteral("Quizloom"));
        return;
    }
    const int row = m_grid->Row();
    if (row < 1)
        return;
    try {
        {
            const QSignalBlocker block(m_grid);
            m_grid->RemoveItem(row);
        }
        // Rows below the removed one move up and change number, so they are repainted.
        for (int r = row; r < m_grid->Rows(); ++r)
            ColorGridRow(r);
        // -1 stops the editors' change handlers from writing into the row that took the removed
        // one's place.
        m_editRow = -1;
        msfgQuestions_LeaveCell();
    } catch (const std::exception& e) {
        ReportError(location("lbldeleterows_Click"), e);
    }
}

// --- confirm and close -----------------------------------------------------------------------------------

bool FrmBrowseQueTypeWise::CheckSelection()
{
    // The selected total and the duration are checked first. Then missingSections gets each row's
    // Selected and Section text, and any sections it returns are listed in the message, joined by
    // commas.
    if (!selection::checkQuestionsAndDuration(
            TotalSelectedQuestions(), m_chkSetTimeDuration, m_duration[0], m_duration[1], 64))
        return false;
    QList<selection::SelectionRow> rows;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        selection::SelectionRow row;
        row.count = m_grid->TextMatrix(r, ColSelected);
        row.section = m_grid->TextMatrix(r, ColSection);
        rows << row;
    }
    const QStringList missing = selection::missingSections(rows);
    if (!missing.isEmpty()) {
        ShowAlert(QString(), -1,
            QStringLiteral("Please add questions in section ") + missing.join(QLatin1Char(','))
                + QStringLiteral(". Then create the test again."),
            64, QStringLiteral("Quizloom"));
        m_duration[1]->setFocus();
        return false;
    }
    return true;
}

void FrmBrowseQueTypeWise::lblGenerateTest_Click()
{
    // The open editor is committed first, so the check sees its value.
    msfgQuestions_LeaveCell();
    if (!CheckSelection())
        return;
    platform::WaitCursor wait;
    Cancelled = false;
    done(QDialog::Accepted);
}

void FrmBrowseQueTypeWise::imgClose_Click()
{
    try {
        // Nothing happens unless confirmCloseSelection agrees; Cancelled is then set and the
        // dialog ends Rejected.
        if (!selection::confirmCloseSelection())
            return;
        Cancelled = true;
        hideCellEditors();
        done(QDialog::Rejected);
    } catch (const std::exception& e) {
        ReportError(location("imgClose_Click"), e);
    }
}

void FrmBrowseQueTypeWise::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the dialog: the close picture asks first.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool FrmBrowseQueTypeWise::eventFilter(QObject* watched, QEvent* event)
{
    // count marks the Selected and Solve boxes; combo is the cell combo whose box, or line edit,
    // sent the event.
    const bool count = watched == m_txtSelected || watched == m_txtSolved;
    QComboBox* combo = nullptr;
    for (QComboBox* box : { m_cboSection, m_cboType, m_cboLevel, m_cboMark })
        if (watched == box || watched == box->lineEdit())
            combo = box;

    if (watched == m_grid->viewport()) {
        // A right-button press on the grid sets m_skipNextClick for msfgQuestions_Click; the event
        // is still passed on.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            m_skipNextClick = true;
    } else if (combo && event->type() == QEvent::FocusOut) {
        // A combo commits on focus-out only when it is the open editor, its popup list is not
        // showing, and focus has not just moved between its line edit and the combo itself.
        if (combo == m_open && !combo->view()->isVisible() && !combo->hasFocus())
            commitEditor();
    } else if ((count || watched == m_txtComment) && event->type() == QEvent::FocusOut) {
        // The Selected, Solve and Comment boxes commit when they lose focus while open.
        if (watched == m_open)
            commitEditor();
    } else if (count && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_grid->Row();
        switch (key->key()) {
        // Esc, Return and Enter in a count box commit it, give focus back to the grid and are
        // consumed.
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEditor();
            m_grid->setFocus();
            return true;
        // Up and Down commit and move one data row, never above row 1 or past the last row; moving
        // down also clears the combos' edit texts.
        case Qt::Key_Down:
        case Qt::Key_Up:
            commitEditor();
            m_grid->setFocus();
            if (key->key() == Qt::Key_Down && row < m_grid->Rows() - 1) {
                m_grid->setRow(row + 1);
                for (QComboBox* box : { m_cboSection, m_cboType, m_cboLevel, m_cboMark }) {
                    const QSignalBlocker block(box);
                    box->setEditText(QString());
                }
            } else if (key->key() == Qt::Key_Up && row > 1) {
                m_grid->setRow(row - 1);
            }
            return true;
        default:
            break;
        }
        const QString typed = key->text();
        // Other printable characters for which DigitsOnlyKey returns 0 are swallowed in both count
        // boxes, but only the Solve box shows a message.
        if (typed.size() == 1 && typed.at(0).unicode() >= 32 && DigitsOnlyKey(int(typed.at(0).unicode())) == 0) {
            if (watched == m_txtSolved)
                ShowAlert(QString(), -1, GetMessageText(QStringLiteral("Common"), QStringLiteral("numeric_only")), 64,
                    ActiveFormTitle);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
