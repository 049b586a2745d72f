// The builder's ten-row panel of mark-wise and difficulty-level-wise tests: one mark or level per
// row with the approved questions that fit it, the count wanted, and the totals Generate reads from
// the labels' tags.

#include "testbuilder/frmQuizloom.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/QuestionKinds.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "selection/TestBuilderState.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using catalogue::FillingGuard;
using catalogue::label;

namespace {

// Builds and runs the row panel for type-wise (test type index 3), mark-wise (4) and level-wise
// (9) tests. buildRowPanel creates every row's widgets once, and placePanelColumns lays them out
// in five columns on two lines; the hidden type-wise boxes share the places of the range, count
// and wanted boxes. FillPanelChoices fills the range lists. cboRange_Click asks GetRowAvailability
// for a row's count and average marks, keeping the average in the count label's Tag, and
// txtSelected_Change checks the wanted count against that count. UpdatePanelTotals multiplies
// those Tags by the wanted counts, and the handlers return at once while FillingControls is set.
const QString kTag = QStringLiteral("Tag");
constexpr int kNarrowRange = 74; // the width of a list of marks
const QString kComprehensionRefused
    = QStringLiteral("Comprehension type questions cannot be added while creating Question Type wise test.You can add "
                     "comprehension type questions after the test is created by clicking Edit Test.");
const QString kMoreThanAvailable
    = QStringLiteral("Selected number of questions should not be greater than available number of questions.");
const QString kSolveAboveCount
    = QStringLiteral("Questions to be solved should not be greater than selected number of questions.");

// Sets the text with the box's signals blocked, then restores the earlier blocking state, so
// emptying the box does not trigger its change handling again.
void setQuietly(QLineEdit* b, const QString& text)
{
    const bool blocked = b->blockSignals(true);
    b->setText(text);
    b->blockSignals(blocked);
}

} // namespace

// Creates every panel widget once with an empty geometry; placePanelColumns gives them their real
// places.
void frmQuizloom::buildRowPanel(QWidget* entry)
{
    m_fraLevelOrMarks = new QFrame(entry);
    m_fraLevelOrMarks->setObjectName(QStringLiteral("fraLevelOrMarks"));
    m_fraLevelOrMarks->setGeometry(6, 276, 772, 112);
    QWidget* p = m_fraLevelOrMarks;
    // Five rows side by side on each of two lines, each with its own headings.
    for (int column = 0; column < 5; ++column) {
        // The first range heading is kept because showPanelLayout measures the heading text with
        // its font.
        QLabel* heading = label(p, QStringLiteral("lblRangeHeading_%1").arg(column), QStringLiteral("Marks"), QRect());
        if (column == 0)
            m_lblPanelHeading = heading;
        m_countHeadings << label(p, QStringLiteral("lblAvailableHeading_%1").arg(column), QStringLiteral("A"), QRect())
                        << label(p, QStringLiteral("lblSelectedHeading_%1").arg(column), QStringLiteral("T"), QRect());
    }
    for (int row = 0; row < kPanelRows; ++row) {
        PanelRow& r = m_rows[row];
        r.range = new TwoColumnCombo(p);
        r.range->setObjectName(QStringLiteral("cboRange_%1").arg(row));
        r.available = label(p, QStringLiteral("lblItemsInRange_%1").arg(row), QString(), QRect());
        r.selected = windowkit::placed<QLineEdit>(p, QStringLiteral("txtSelected_%1").arg(row), QRect());
        // The question-type-wise boxes: no live layout shows them.
        r.mark = new TwoColumnCombo(p);
        r.mark->setObjectName(QStringLiteral("cboMark_%1").arg(row));
        r.solved = windowkit::placed<QLineEdit>(p, QStringLiteral("txtSolved_%1").arg(row), QRect());
        r.comment = windowkit::placed<QLineEdit>(p, QStringLiteral("txtcomment_%1").arg(row), QRect());
        m_typeWiseOnly << r.mark << r.solved << r.comment;
        // Both count boxes go through this form's event filter, where panelKeyPressed refuses keys
        // that are not digits.
        r.selected->installEventFilter(this);
        r.solved->installEventFilter(this);
    }
    placePanelColumns(kNarrowRange);
    const QString totals[] = { QStringLiteral("Selected Total "), QStringLiteral("Marks: 0"),
        QStringLiteral("Questions: 0"), QStringLiteral("Marks:") };
    const int totalX[] = { 4, 110, 256, 400 };
    for (int i = 0; i < 4; ++i)
        m_lblTotal[i] = label(p, QStringLiteral("lblTotal_%1").arg(i), totals[i], QRect(totalX[i], 66, 140, 18));
    // The marks and questions totals start with a Tag of 0, which UpdatePanelTotals replaces with
    // text.
    m_lblTotal[1]->setProperty("Tag", 0);
    m_lblTotal[2]->setProperty("Tag", 0);
    m_typeWiseOnly << m_lblTotal[3];
    QLabel* legend = label(p, QStringLiteral("lblLegend"),
        QStringLiteral("A:Available Questions\nT:Total Questions selected"), QRect(580, 66, 190, 34));
    m_countHeadings << legend;
    m_typeWiseOnly << label(p, QStringLiteral("lblLegendTypeWise"),
        QStringLiteral("A:Available Questions\nT:Total Questions selected\nS:Questions to be Solved\nM:Mark"),
        QRect(580, 50, 190, 60));
    m_lblApprox = label(
        p, QStringLiteral("lblApprox"), QStringLiteral("Marks calculated approximately."), QRect(4, 88, 200, 18));
    m_lblmsgmarkwise = label(p, QStringLiteral("lblmsgmarkwise"),
        QStringLiteral("Comprehension questions cannot be added to a mark-wise test; add them afterwards "
                       "through Edit Test."),
        QRect(206, 84, 370, 28));
    m_lblmsgmarkwise->setWordWrap(true);
    m_lblmsgqtypewise = label(p, QStringLiteral("lblmsgqtypewise"),
        QStringLiteral("Comprehension questions cannot be added to a question-type-wise test; add them afterwards "
                       "through Edit Questions or Edit Test."),
        QRect(206, 88, 370, 18));
    m_cboCommentFonts = new TwoColumnCombo(p);
    m_cboCommentFonts->setObjectName(QStringLiteral("CboCommentFonts"));
    m_cboCommentFonts->setGeometry(400, 64, 150, 22);
    m_txtCommentFont = windowkit::placed<QLineEdit>(p, QStringLiteral("txtCommentFont"), QRect(400, 88, 150, 22));
    m_txtCommentFont->setText(QStringLiteral("Arial Unicode MS"));
    m_typeWiseOnly << m_cboCommentFonts << m_txtCommentFont << m_lblmsgqtypewise;
    for (QLabel* l : { m_lblApprox, m_lblmsgmarkwise, m_lblmsgqtypewise, m_lblTotal[0], m_lblTotal[1], m_lblTotal[2] })
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* w : m_typeWiseOnly)
        w->hide();
    m_lblApprox->hide();
}

// Each column is the range list, a 34-wide count and a 38-wide wanted box with 2-pixel gaps, plus
// 3 pixels before the next column, so unit = rangeWidth + 79. At width 74 the unit is 153, so
// column 4 starts at x 614 and ends at 764, inside the 772-wide frame.
void frmQuizloom::placePanelColumns(int rangeWidth)
{
    // A column is its choice list, the available count and the count wanted; the lists are as wide as
    // their heading needs.
    const int unit = rangeWidth + 79;
    QWidget* p = m_fraLevelOrMarks;
    for (int column = 0; column < 5; ++column) {
        const int x = 2 + column * unit;
        for (auto [name, place] : { std::pair { "lblRangeHeading_%1", QRect(x, 0, rangeWidth, 16) },
                 { "lblAvailableHeading_%1", QRect(x + rangeWidth + 2, 0, 34, 16) },
                 { "lblSelectedHeading_%1", QRect(x + rangeWidth + 38, 0, 38, 16) } })
            if (auto* l = p->findChild<QLabel*>(QString::fromLatin1(name).arg(column)))
                l->setGeometry(place);
    }
    for (int row = 0; row < kPanelRows; ++row) {
        const int x = 2 + (row % 5) * unit;
        const int y = 16 + (row / 5) * 24;
        PanelRow& r = m_rows[row];
        r.range->setGeometry(x, y, rangeWidth, 22);
        // The type-wise boxes take the same places as the range list, the count and the wanted
        // box.
        r.comment->setGeometry(x, y, rangeWidth, 22);
        r.available->setGeometry(x + rangeWidth + 2, y, 34, 22);
        r.mark->setGeometry(x + rangeWidth + 2, y, 34, 22);
        r.selected->setGeometry(x + rangeWidth + 38, y, 38, 22);
        r.solved->setGeometry(x + rangeWidth + 38, y, 38, 22);
    }
}

// Fonts are sorted case-insensitively, and names that compare equal keep their order. The last
// name that matches Arial, case aside, is preselected, otherwise the first font; when there are no
// fonts, nothing is chosen.
void frmQuizloom::FillCommentFonts()
{
    QStringList fonts = QFontDatabase::families();
    std::stable_sort(fonts.begin(), fonts.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    FillingGuard filling(FillingControls);
    m_cboCommentFonts->Clear();
    int chosen = fonts.isEmpty() ? -1 : 0;
    for (int i = 0; i < fonts.size(); ++i) {
        m_cboCommentFonts->AddItem(fonts.at(i));
        if (fonts.at(i).toLower() == QLatin1String("arial"))
            chosen = i;
    }
    m_cboCommentFonts->setListIndex(chosen);
}

// Copies the chosen font name into the text box. With no choice the box keeps its text.
void frmQuizloom::CboCommentFonts_Click()
{
    if (m_cboCommentFonts->ListIndex() >= 0)
        m_txtCommentFont->setText(m_cboCommentFonts->Text());
}

void frmQuizloom::SetFont(const QString& fontName)
{
    // The last font of that name, letter case aside; the first font when none has it.
    int position = 0;
    const QString wanted = fontName.toLower();
    for (int i = 0; i < m_cboCommentFonts->ListCount(); ++i)
        if (m_cboCommentFonts->List(i, 0).toLower() == wanted)
            position = i;
    // An empty list is left alone, and the text box takes fontName as given even when no entry
    // matched.
    if (m_cboCommentFonts->ListCount() > 0)
        m_cboCommentFonts->setListIndex(position);
    m_txtCommentFont->setText(fontName);
}

// Returns the test type index when it is one of the panel layouts (3, 4 or 9), otherwise -1.
int frmQuizloom::panelPosition() const
{
    const int position = m_cboTestType->ListIndex();
    return position == 3 || position == 4 || position == 9 ? position : -1;
}

// Shows the panel with the heading "Difficulty Levels" for index 9 and "Marks" otherwise. The
// mark-wise note about comprehension questions shows only for index 4.
void frmQuizloom::showPanelLayout(int position)
{
    m_fraLevelOrMarks->show();
    const QString heading = position == 9 ? QStringLiteral("Difficulty Levels") : QStringLiteral("Marks");
    // The level-wise heading is longer than the lists of marks are wide.
    placePanelColumns(std::max(kNarrowRange, m_lblPanelHeading->fontMetrics().horizontalAdvance(heading) + 8));
    for (QWidget* w : m_countHeadings)
        w->show();
    // A level-wise test has three rows: the headings of the other columns go with them.
    for (int column = 0; column < 5; ++column)
        for (const char* name : { "lblRangeHeading_%1", "lblAvailableHeading_%1", "lblSelectedHeading_%1" })
            if (auto* l = m_fraLevelOrMarks->findChild<QLabel*>(QString::fromLatin1(name).arg(column))) {
                if (qstrcmp(name, "lblRangeHeading_%1") == 0)
                    l->setText(heading);
                // Only columns 0 to 2 keep their headings for a level-wise test; every other
                // layout shows all five.
                l->setVisible(position != 9 || column < 3);
            }
    for (QWidget* w : m_typeWiseOnly)
        w->hide();
    m_lblTotal[1]->show();
    m_lblTotal[2]->show();
    m_lblmsgmarkwise->setVisible(position == 4);
    m_lblApprox->hide();
}

// Empties one row under FillingGuard. With dropEntries the range list loses its entries, otherwise
// only its choice. The cleared Tag reads as 0, so the row adds nothing to the marks; callers
// update the totals.
void frmQuizloom::clearPanelRow(int row, bool dropEntries)
{
    FillingGuard filling(FillingControls);
    PanelRow& r = m_rows[row];
    if (dropEntries)
        r.range->Clear();
    else
        r.range->setListIndex(-1);
    r.available->clear();
    r.available->setProperty("Tag", QVariant());
    r.selected->clear();
    r.selected->setProperty("Tag", QVariant());
    r.solved->clear();
}

void frmQuizloom::clearPanelRows(bool dropEntries)
{
    for (int row = 0; row < kPanelRows; ++row)
        clearPanelRow(row, dropEntries);
    UpdatePanelTotals();
}

// Refills the range lists for the layout at position from the selected chapters, topics and
// levels. Counts are then cleared as the layout needs, and the totals are recomputed.
void frmQuizloom::FillPanelChoices(int position)
{
    builder::PanelFilter filter;
    filter.chapters = modUtility::GetSelectedListIDs(m_lstChapters, false);
    // An empty chapter selection is sent as "0" rather than as an empty string.
    if (filter.chapters.isEmpty())
        filter.chapters = QStringLiteral("0");
    filter.topics = modUtility::GetSelectedListIDs(m_lstTopic, false);
    filter.levels = SelectedLevelList;
    const QList<builder::PanelChoice> choices = builder::panelChoices(position, filter);
    {
        FillingGuard filling(FillingControls);
        if (position == 3 || position == 4 || position == 9) {
            // A level-wise test fills only the first three lists, and the others keep their
            // entries. Every filled list is left with no choice.
            const int lists = position == 9 ? 3 : kPanelRows;
            for (int row = 0; row < lists; ++row) {
                TwoColumnCombo* list = m_rows[row].range;
                list->Clear();
                for (const builder::PanelChoice& c : choices) {
                    // Mark-wise entries carry no item data, because GetRowAvailability keys
                    // mark-wise rows by text and the others by item data.
                    if (position == 4)
                        list->AddItem(c.text);
                    else
                        list->AddItem(c.text, c.id);
                }
                list->setListIndex(-1);
            }
        } else if (position == 2) {
            for (int row = 0; row < kPanelRows; ++row)
                m_rows[row].range->Clear();
        }
        // Except for a level-wise test, every row's count, average-marks Tag and wanted count are
        // cleared. A level-wise test keeps them.
        if (position != 9)
            for (const PanelRow& r : m_rows) {
                r.available->clear();
                r.available->setProperty("Tag", QVariant());
                r.selected->clear();
            }
    }
    UpdatePanelTotals();
}

// Returns the count and average marks for the row's choice. It gives (0, 0) when nothing is chosen
// or when the query throws a std::exception.
QPair<qint64, double> frmQuizloom::GetRowAvailability(int row, const QString& chapterIds, const QString& topicIds)
{
    try {
        const TwoColumnCombo* range = m_rows[row].range;
        const int index = range->ListIndex();
        if (index < 0)
            return { 0, 0 };
        builder::PanelFilter filter { chapterIds, topicIds, SelectedLevelList, ExcludedQuestionIDList };
        const int position = m_cboTestType->ListIndex();
        // Any test type index other than 4 or 9 is treated as type-wise.
        const builder::PanelLayout layout = position == 4 ? builder::PanelLayout::MarkWise
            : position == 9                               ? builder::PanelLayout::LevelWise
                                                          : builder::PanelLayout::TypeWise;
        const QString key
            = layout == builder::PanelLayout::MarkWise ? range->Text() : QString::number(range->ItemData(index));
        const builder::Availability a = builder::rowAvailability(layout, key, filter);
        // For a type-wise row, the row's mark list is refilled under FillingGuard with the marks
        // of the chosen type.
        if (layout == builder::PanelLayout::TypeWise) {
            FillingGuard filling(FillingControls);
            TwoColumnCombo* marks = m_rows[row].mark;
            marks->Clear();
            for (const QString& m : builder::typeMarks(range->ItemData(index), filter))
                marks->AddItem(m);
        }
        return { a.count, a.averageMarks };
    } catch (const std::exception&) {
        return { 0, 0 };
    }
}

// Runs when a row's range choice changes. It returns at once while FillingControls is set, or when
// the row has no entries or no choice.
void frmQuizloom::cboRange_Click(int row)
{
    if (FillingControls)
        return;
    PanelRow& r = m_rows[row];
    if (r.range->ListCount() == 0 || r.range->ListIndex() < 0)
        return;
    try {
        const QString entry = r.range->Text();
        // Comprehension types are refused, either by name or by type id. The row is emptied but
        // keeps its entries.
        if (entry == QLatin1String("COMPREHENSION") || entry == QLatin1String("COMPREHENSION with SHORT DESC")
            || GetQtypeid(entry) == QString::number(questionkinds::Comprehension)) {
            ShowAlert(QString(), -1, kComprehensionRefused, 64, AppTitle);
            clearPanelRow(row, false);
            UpdatePanelTotals();
            return;
        }
        const QString chapters = modUtility::GetSelectedListIDs(m_lstChapters, false);
        // With no chapter selected, every row is emptied, entries included, before refuse is
        // called with the chapter list.
        if (chapters.isEmpty()) {
            clearPanelRows(true);
            refuse(QStringLiteral("empty_chapter_list"), m_lstChapters);
            return;
        }
        const int position = m_cboTestType->ListIndex();
        // Mark-wise and level-wise tests allow each value in one row only. Choosing 2 in row 3
        // while row 0 holds 2 gives "2 mark(s) questions are already selected." and empties row 3.
        if (position == 4 || position == 9) {
            for (int other = 0; other < kPanelRows; ++other) {
                if (other == row || m_rows[other].range->ListIndex() < 0 || m_rows[other].range->Text() != entry)
                    continue;
                const QString suffix = position == 4
                    ? QStringLiteral(" mark(s) questions are already selected.")
                    : QStringLiteral(" difficulty level questions are already selected.");
                ShowAlert(QString(), -1, entry + suffix, 16, AppTitle);
                clearPanelRow(row, false);
                UpdatePanelTotals();
                r.range->setFocus();
                return;
            }
        }
        const QPair<qint64, double> available
            = GetRowAvailability(row, chapters, modUtility::GetSelectedListIDs(m_lstTopic, false));
        FillingGuard filling(FillingControls);
        // A type-wise test shows no count here. Any row whose mark list has no choice loses its
        // shown count; other layouts show the count that was found.
        if (position == 3) {
            for (PanelRow& other : m_rows)
                if (other.mark->ListIndex() < 0)
                    other.available->clear();
        } else {
            r.available->setText(QString::number(available.first));
        }
        // The average marks go into the Tag that UpdatePanelTotals multiplies by the wanted count.
        r.available->setProperty("Tag", available.second);
        m_lblApprox->setVisible(position == 4);
        // The wanted and to-solve counts are cleared, so they must be entered again against the
        // new availability.
        r.selected->clear();
        r.solved->clear();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboRange_Click"), e);
    }
    // The totals are updated even after a reported error.
    UpdatePanelTotals();
}

// Checks a row's wanted count as it is typed. A non-zero count above the available count, or below
// a positive to-solve count, is refused and the box is emptied quietly. With 12 available, 15 is
// refused; with a to-solve count of 5, 3 is refused.
void frmQuizloom::txtSelected_Change(int row)
{
    if (FillingControls)
        return;
    PanelRow& r = m_rows[row];
    const QString text = r.selected->text().trimmed();
    const qint64 count = text.toLongLong();
    if (!text.isEmpty() && count != 0) {
        // An empty available label reads as 0, and then any non-zero count is refused.
        if (count > r.available->text().trimmed().toLongLong()) {
            ShowAlert(QString(), -1, kMoreThanAvailable, 16, AppTitle);
            setQuietly(r.selected, QString());
        } else {
            const qint64 solve = r.solved->text().trimmed().toLongLong();
            if (solve > 0 && count < solve) {
                ShowAlert(QString(), -1, kSolveAboveCount, 16, AppTitle);
                setQuietly(r.selected, QString());
            }
        }
    } else if (!text.isEmpty()) {
        setQuietly(r.selected, QString());
    }
    UpdatePanelTotals();
}

// The marks total is each row's average-marks Tag times its wanted count, summed: rows with 2.5 ×
// 4 and 1 × 3 give 13. A mark-wise test shows the sum as it is, while other layouts round it half
// to even first. Both totals are also kept as text in the labels' Tags.
void frmQuizloom::UpdatePanelTotals()
{
    double marks = 0;
    qint64 questions = 0;
    for (const PanelRow& r : m_rows) {
        const qint64 count = r.selected->text().trimmed().toLongLong();
        marks += r.available->property("Tag").toDouble() * double(count);
        questions += count;
    }
    const QString shown = customtest::numberText(panelPosition() == 4 ? marks : modUtility::RoundHalfEven(marks));
    m_lblTotal[1]->setText(QStringLiteral("Marks: ") + shown);
    m_lblTotal[1]->setProperty("Tag", shown);
    m_lblTotal[2]->setText(QStringLiteral("Questions: ") + QString::number(questions));
    m_lblTotal[2]->setProperty("Tag", QString::number(questions));
}

// Returns true to swallow a key in a row's wanted or to-solve box when DigitsOnlyKey gives 0,
// after an alert. Accepted keys, and keys for other widgets, pass through.
bool frmQuizloom::panelKeyPressed(QObject* watched, int keyAscii)
{
    // The count and to-solve boxes take digits only; anything else is refused with a word.
    for (const PanelRow& r : m_rows)
        if (watched == r.selected || watched == r.solved) {
            if (DigitsOnlyKey(keyAscii) != 0)
                return false;
            ShowAlert(QString(), -1, commonMessage(QStringLiteral("numeric_only")), 64, AppTitle);
            return true;
        }
    return false;
}
