/*
 * Checks helpers the windows share: key filters, id lookups and id lists in two-column combos and
 * lists, grid and frame formatting, and two text functions. A key filter answers a typed character
 * code or zero. Case tables drive the parameterised suites, and each case type has a PrintTo or
 * operator<< so a failure names its case. Fixtures derived from ProgramTest hold a ScriptedDialogs
 * that counts every message box. The grid, frame and text tests need no program and use plain
 * TEST.
 */
#include "core/FormHelpers.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// --- key filters ------------------------------------------------------------------------------------

struct FilterCase
{
    const char* name;
    // Answers the code unchanged when it passes and 0 when it is refused.
    KeyFilterFunction filter;
    QString set; // the characters of the rule
    bool setPasses; // true: only the set passes; false: everything but the set passes
};

// gtest prints a FilterCase through this, so a failure shows only the filter's name.
std::ostream& operator<<(std::ostream& os, const FilterCase& c)
{
    return os << c.name;
}

// FileNameKey is the only list of refused characters; it passes everything else, letters of other
// scripts included. DecimalOnlyKey and DecimalOnlyKey1 share one set. The letters and alphanumeric
// sets also pass a few marks and the space.
const FilterCase kFilters[] = {
    { "DigitsOnlyKey", DigitsOnlyKey, QStringLiteral("0123456789"), true },
    { "DecimalOnlyKey", DecimalOnlyKey, QStringLiteral("0123456789."), true },
    { "DecimalOnlyKey1", DecimalOnlyKey1, QStringLiteral("0123456789."), true },
    { "LettersOnlyKey", LettersOnlyKey, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz. "),
        true },
    { "AlphaNumericKey", AlphaNumericKey,
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,- "), true },
    { "FileNameKey", FileNameKey, QStringLiteral("\"<>:/\\|?*'"), false },
};

class KeyFilterSet : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(KeyFilterSet, ControlKeysPassAndEveryOtherCodeFollowsTheSet)
{
    const FilterCase& f = GetParam();
    // Codes 0 to 26 pass every filter untouched, so backspace (8) and enter (13) keep working in
    // any box.
    for (int code = 0; code <= 26; ++code)
        EXPECT_EQ(f.filter(code), code) << "control key " << code;
    QList<int> codes;
    for (int code = 27; code <= 255; ++code)
        codes.append(code);
    // These letters are in no set, so every allow list refuses them and FileNameKey passes them.
    codes << 0x00E9 << 0x0416 << 0x4E2D << 0xFFFD; // letters of other scripts
    for (int code : codes) {
        const bool inSet = f.set.contains(QChar(char16_t(code)));
        // For DigitsOnlyKey and '5', inSet and setPasses are both true, so '5' comes back. For
        // FileNameKey and ':', inSet is true but setPasses is false, so the answer is 0.
        const int expected = inSet == f.setPasses ? code : 0;
        EXPECT_EQ(f.filter(code), expected) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFilters, KeyFilterSet, ::testing::ValuesIn(kFilters),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase
{
    KeyFilterFunction filter;
    int key;
    int expected;
};

// Only the key is printed, since the filter is a function pointer with nothing readable to show.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "key " << c.key;
}

class KeyFilterEdge : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyFilterEdge, AnswersTheKeyOrZero)
{
    EXPECT_EQ(GetParam().filter(GetParam().key), GetParam().expected);
}

// Spot checks on the borders: 8 and 13 pass, and 27 is refused by an allow list. '.' passes the
// letters filter but not the digits filter. A Latin-1 letter passes FileNameKey.
INSTANTIATE_TEST_SUITE_P(Edges, KeyFilterEdge,
    ::testing::Values(KeyCase { DigitsOnlyKey, 'a', 0 }, KeyCase { DigitsOnlyKey, 8, 8 },
        KeyCase { DigitsOnlyKey, 13, 13 }, KeyCase { DigitsOnlyKey, 27, 0 }, KeyCase { DigitsOnlyKey, '.', 0 },
        KeyCase { DecimalOnlyKey, '.', '.' }, KeyCase { DecimalOnlyKey, ',', 0 }, KeyCase { LettersOnlyKey, ' ', ' ' },
        KeyCase { LettersOnlyKey, '1', 0 }, KeyCase { LettersOnlyKey, '.', '.' }, KeyCase { AlphaNumericKey, '-', '-' },
        KeyCase { AlphaNumericKey, '_', 0 }, KeyCase { AlphaNumericKey, 'u', 'u' }, KeyCase { FileNameKey, '"', 0 },
        KeyCase { FileNameKey, '\\', 0 }, KeyCase { FileNameKey, '\'', 0 }, KeyCase { FileNameKey, '.', '.' },
        KeyCase { FileNameKey, 0x00E9, 0x00E9 }));

struct TypingCase
{
    KeyFilterFunction filter;
    QString typed;
    QString shown;
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.typed.toStdString();
}

class KeyFilterTyping : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(KeyFilterTyping, InstalledFilterSwallowsRefusedCharactersOnly)
{
    QLineEdit box;
    // The filter acts on key presses sent to the box, so the characters go through Qt's event path
    // rather than a direct call.
    InstallKeyFilter(&box, GetParam().filter);
    for (const QChar ch : GetParam().typed) {
        // Backspace travels as Qt::Key_Backspace. Other characters use their upper-case code as
        // the key, while the event text keeps the character as typed.
        const int k = ch == QLatin1Char('\b') ? int(Qt::Key_Backspace) : int(ch.toUpper().unicode());
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&box, &e);
    }
    // Refused characters vanish and accepted keys edit as usual: '12', backspace, '4' leaves '14'.
    EXPECT_EQ(box.text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Typing, KeyFilterTyping,
    ::testing::Values(TypingCase { DigitsOnlyKey, QStringLiteral("1a2.3"), QStringLiteral("123") },
        TypingCase { DigitsOnlyKey, QStringLiteral("12\b4"), QStringLiteral("14") },
        TypingCase { DecimalOnlyKey, QStringLiteral("4.5x"), QStringLiteral("4.5") },
        TypingCase { LettersOnlyKey, QStringLiteral("Ab 1c"), QStringLiteral("Ab c") },
        TypingCase { FileNameKey, QStringLiteral("a:b/c?d"), QStringLiteral("abcd") }));

// --- windows and combos -------------------------------------------------------------------------------

class FormHelpers : public ProgramTest
{
protected:
    // Counts message boxes instead of showing them, so a test can assert that none or one
    // appeared.
    ScriptedDialogs dialogs;
};

TEST_F(FormHelpers, IsLoadedComparesNamesWithoutCaseAndEmptyIsNeverLoaded)
{
    QWidget board;
    board.setObjectName(QStringLiteral("frmBoard"));
    // IsLoaded looks among the windows registered with Forms, by object name.
    Forms::add(&board);
    EXPECT_TRUE(IsLoaded(QStringLiteral("FRMBOARD")));
    EXPECT_TRUE(IsLoaded(QStringLiteral("frmBoard")));
    EXPECT_FALSE(IsLoaded(QStringLiteral("frmClass")));
    EXPECT_FALSE(IsLoaded(QString()));
}

TEST_F(FormHelpers, SetComboItemDataSelectsLargeIdsWhileHandlersAreToldToIgnoreIt)
{
    TwoColumnCombo combo;
    combo.AddItem(QStringLiteral("ALL"));
    combo.AddItem(QStringLiteral("Small"), qint64(7));
    combo.AddItem(QStringLiteral("Beyond 16 bits"), qint64(40000));
    combo.AddItem(QStringLiteral("Beyond 32 bits"), qint64(5000000000LL));
    combo.AddItem(QStringLiteral("Text id"), QStringLiteral("70000"));
    combo.setListIndex(1);

    QList<bool> flagDuringClick;
    // Records SettingComboValue at each Click, so the test sees the flag as a handler would.
    QObject::connect(&combo, &TwoColumnCombo::Click, [&] { flagDuringClick.append(SettingComboValue); });

    const struct
    {
        qint64 id;
        int row;
    } cases[] = { { 40000, 2 }, { 5000000000LL, 3 }, { 70000, 4 }, { 7, 1 } };
    for (const auto& c : cases) {
        flagDuringClick.clear();
        EXPECT_TRUE(SetCombo_ItemData(&combo, c.id)) << c.id;
        EXPECT_EQ(combo.ListIndex(), c.row) << c.id;
        // Click fires exactly once per selection, with SettingComboValue set while it runs.
        EXPECT_EQ(flagDuringClick, QList<bool> { true }) << c.id;
        EXPECT_FALSE(SettingComboValue) << "cleared after the selection";
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(FormHelpers, SetComboItemDataWithoutAMatchLeavesTheComboAlone)
{
    TwoColumnCombo combo;
    combo.AddItem(QStringLiteral("ALL"));
    combo.AddItem(QStringLiteral("Physics"), qint64(40000));
    combo.setListIndex(1);
    int clicks = 0;
    QObject::connect(&combo, &TwoColumnCombo::Click, [&] { ++clicks; });

    // 0 matches nothing although the 'ALL' row has no id. 40000 - 65536 shares the low 16 bits of
    // 40000, yet it must not select that row.
    for (qint64 id : { qint64(0), qint64(40001), qint64(40000 - 65536) }) {
        EXPECT_FALSE(SetCombo_ItemData(&combo, id)) << id;
        EXPECT_EQ(combo.ListIndex(), 1);
    }
    // A failed lookup fires no Click and leaves the flag down.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(SettingComboValue);
}

struct ListCase
{
    // Text ids are added as strings and all others as qint64, as the loop below does.
    QList<QVariant> ids;
    QList<int> selected;
    bool allRows;
    QString expected;
    bool errorBox;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << "expect '" << c.expected.toStdString() << "'";
}

class SelectedListIds : public FormHelpers, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(SelectedListIds, JoinsIdsInListOrder)
{
    TwoColumnList list;
    for (const QVariant& id : GetParam().ids) {
        if (id.typeId() == QMetaType::QString)
            list.AddItem(QStringLiteral("row"), id.toString());
        else
            list.AddItem(QStringLiteral("row"), id.toLongLong());
    }
    for (int i : GetParam().selected)
        list.setSelected(i, true);
    EXPECT_EQ(modUtility::GetSelectedListIDs(&list, GetParam().allRows), GetParam().expected);
    // ASSERT ends the case before last() could be read from an empty list.
    ASSERT_EQ(dialogs.count(), GetParam().errorBox ? 1 : 0);
    if (GetParam().errorBox) {
        EXPECT_EQ(dialogs.last().style, 16);
        EXPECT_TRUE(dialogs.last().caption.contains(AppTitle));
    }
}

// Ids join in list order whatever the selection order, so selecting rows 2 then 1 gives '7,9'.
// allRows ignores the selection, and an empty list gives an empty string. Large ids print in full,
// and the text '12.0' becomes 12. A non-numeric id empties the result and raises one error box.
INSTANTIATE_TEST_SUITE_P(Lists, SelectedListIds,
    ::testing::Values(ListCase { { 3, 7, 9 }, { 2, 1 }, false, QStringLiteral("7,9"), false },
        ListCase { { 3, 7, 9 }, {}, false, QString(), false },
        ListCase { { 3, 7, 9 }, {}, true, QStringLiteral("3,7,9"), false }, ListCase { {}, {}, true, QString(), false },
        ListCase { { 32767, 32768, qint64(5000000000LL) }, { 1, 2 }, false, QStringLiteral("32768,5000000000"), false },
        ListCase { { 3, QStringLiteral("12.0") }, {}, true, QStringLiteral("3,12"), false },
        ListCase { { 3, QStringLiteral("admin") }, { 0, 1 }, false, QString(), true }));

TEST(TwoColumnWrappers, ColumnsAndIndexesMeanWhatTheWindowsRead)
{
    TwoColumnCombo combo;
    // An empty combo selects no row, and adding rows keeps it that way.
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.AddItem(QStringLiteral("ALL"));
    combo.AddItem(QStringLiteral("CBSE"), qint64(40000));
    combo.AddItem(QStringLiteral("Admin"), QStringLiteral("admin"));
    EXPECT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.ListIndex(), -1) << "adding rows selects none";
    // NewIndex is the index of the last row added.
    EXPECT_EQ(combo.NewIndex(), 2);
    EXPECT_EQ(combo.List(0, 1), QString());
    EXPECT_EQ(combo.List(1, 1), QStringLiteral("40000"));
    EXPECT_EQ(combo.List(2, 1), QStringLiteral("admin"));
    EXPECT_EQ(combo.ItemData(1), 40000);
    // ItemData answers 0 for a text id, while List(2, 1) still gives the text.
    EXPECT_EQ(combo.ItemData(2), 0);
    combo.setText(QStringLiteral("CBSE"));
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.setListIndex(-1);
    EXPECT_EQ(combo.Text(), QString());
    // try/catch rather than EXPECT_THROW, so the error number can be checked as well.
    try {
        combo.setListIndex(3);
        ADD_FAILURE() << "row 3 does not exist";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }

    TwoColumnList list;
    list.AddItem(QStringLiteral("a"), qint64(1));
    list.AddItem(QStringLiteral("b"), qint64(2));
    list.setSelected(0, true);
    list.setSelected(1, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_TRUE(list.Selected(1)) << "several rows may be selected";
    list.setListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

// --- grids, page sizes, frames, texts ---------------------------------------------------------------

TEST(FormHelpersGrid, HeaderFormatsLeaveTheHeaderRowCurrent)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(3);
    grid.setRow(2);
    FormatGridHeader(&grid);
    // FormatGridHeader leaves row 0 current and selected, though row 2 was current before.
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.RowSel(), 0) << "no data row is selected afterwards";
    for (int c = 0; c < 4; ++c) {
        grid.setCol(c);
        EXPECT_TRUE(grid.CellFontBold());
        EXPECT_EQ(grid.CellForeColor(), QColor(Qt::black));
    }

    // The green format restyles the same header row: left-top alignment and bold white text on
    // green.
    FormatGridHeaderGreen(&grid);
    for (int c = 0; c < 4; ++c) {
        grid.setCol(c);
        EXPECT_EQ(grid.ColAlignment(c), FlexGrid::flexAlignLeftTop);
        EXPECT_TRUE(grid.CellFontBold());
        EXPECT_EQ(grid.CellForeColor(), QColor(Qt::white));
        EXPECT_EQ(grid.CellBackColor(), QColor(101, 154, 1));
    }
    grid.setRow(1);
    // Only row 0 changes.
    EXPECT_FALSE(grid.CellFontBold()) << "data rows keep their format";
}

TEST(FormHelpersGrid, PageSizeComboOffersFiveToHundredAndSelectsTen)
{
    TwoColumnCombo combo;
    int clicks = 0;
    QObject::connect(&combo, &TwoColumnCombo::Click, [&] { ++clicks; });
    modUtility::FillPageSizeCombo(&combo);
    // Twenty rows from 5 to 100 in steps of 5, each with its number as its id.
    ASSERT_EQ(combo.ListCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(combo.List(i, 0), QString::number(5 * (i + 1)));
        EXPECT_EQ(combo.ItemData(i), 5 * (i + 1));
    }
    // Row 1 holds 10.
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("10"));
    EXPECT_GE(clicks, 1) << "selecting raises the combo's click";
}

TEST(FormHelpersGrid, ListFrameTakesItsPlaceAndColour)
{
    QWidget window;
    QWidget frame(&window);
    frame.setGeometry(300, 40, 100, 200);
    frame.hide();
    modUtility::ShowListFrame(&frame);
    // The frame moves to x 1 and width 784, keeps its top and height, and is shown.
    EXPECT_EQ(frame.geometry(), QRect(1, 40, 784, 200));
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(252, 252, 252));
}

TEST(FormHelpersGrid, TitleBarIsRemovedAndTheCaptionKeptInTheTag)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Quizloom"));
    main.setGeometry(10, 10, 300, 200);
    ShowTitleBar(&main, false, false);
    // Removing the title bar stores the old caption in the Tag property.
    EXPECT_EQ(main.property("Tag").toString(), QStringLiteral("Quizloom"));
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::CustomizeWindowHint));
    // Changing window flags hides a Qt widget, so this holds only if ShowTitleBar shows the window
    // again.
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(CheckPermission(1), 0);
}

struct BodyCase
{
    QString html;
    QString body;
};

void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.html.toStdString();
}

class HtmlBody : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P(HtmlBody, IsThePartBetweenTheBodyTags)
{
    EXPECT_EQ(modUtility::GetHTMLBody(GetParam().html), GetParam().body);
}

// Only upper-case BODY tags count. Without them the whole text comes back trimmed, lower-case tags
// and all. With only an opening tag, the rest after it is taken. The part between the tags loses
// its outer spaces and line breaks.
INSTANTIATE_TEST_SUITE_P(Texts, HtmlBody,
    ::testing::Values(BodyCase { QStringLiteral("  plain text \r\n"), QStringLiteral("plain text") },
        BodyCase { QStringLiteral("<HTML><BODY> x </BODY></HTML>"), QStringLiteral("x") },
        BodyCase {
            QStringLiteral("<HTML><HEAD></HEAD><BODY>\r\n<P>a</P>\r\n</BODY></HTML>"), QStringLiteral("<P>a</P>") },
        BodyCase { QStringLiteral("<BODY> open only"), QStringLiteral("open only") },
        BodyCase { QStringLiteral(" <body> lower </body> "), QStringLiteral("<body> lower </body>") }));

struct RegexCase
{
    QString pattern;
    QString text;
    int count;
};

void PrintTo(const RegexCase& c, std::ostream* os)
{
    *os << c.pattern.toStdString() << " in " << c.text.toStdString();
}

class RegexCount : public ::testing::TestWithParam<RegexCase>
{
};

TEST_P(RegexCount, CountsEveryMatchWithCase)
{
    EXPECT_EQ(modUtility::RegexMatchCount(GetParam().pattern, GetParam().text), GetParam().count);
}

// Case counts and matches do not overlap: 'an' occurs twice in 'banana' and 'A' never, and empty
// text has no match.
INSTANTIATE_TEST_SUITE_P(Patterns, RegexCount,
    ::testing::Values(RegexCase { QStringLiteral("a"), QStringLiteral("banana"), 3 },
        RegexCase { QStringLiteral("A"), QStringLiteral("banana"), 0 },
        RegexCase { QStringLiteral("an"), QStringLiteral("banana"), 2 },
        RegexCase { QStringLiteral("<IMG[^>]*>"), QStringLiteral("<P><IMG src=\"a\"> and <IMG src=\"b\"></P>"), 2 },
        RegexCase { QStringLiteral("x"), QString(), 0 }));

TEST(RegexCount, AnInvalidPatternReachesTheCaller)
{
    try {
        modUtility::RegexMatchCount(QStringLiteral("(a"), QStringLiteral("aaa"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        // An invalid pattern surfaces as platform::Error 5017 rather than as a count.
        EXPECT_EQ(e.number(), 5017);
    }
}

} // namespace
