#pragma once

#include <QObject>
#include <QString>

class FlexGrid;
class QLineEdit;
class QWidget;
class TwoColumnCombo;
class TwoColumnList;

namespace modMainModule {

// Key filters: take the character code of a key press and answer it, or 0 to swallow it.
// Codes up to 26 (backspace, Enter and the other control keys) always pass.
int DigitsOnlyKey(int KeyAscii); // 0-9
int DecimalOnlyKey(int KeyAscii); // 0-9 and "."
int DecimalOnlyKey1(int KeyAscii); // the same as DecimalOnlyKey
int LettersOnlyKey(int KeyAscii); // A-Z, a-z, "." and the space
int AlphaNumericKey(int KeyAscii); // 0-9, A-Z, a-z, ",", "-" and the space
int FileNameKey(int KeyAscii); // anything but  " < > : / \ | ? * '

using KeyFilterFunction = int (*)(int);

// Applies a key filter to the characters typed into a box (a QLineEdit, a combo's line edit). Keys that
// type no character (arrows, Delete, shortcuts) and control characters are never swallowed.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    KeyFilter(KeyFilterFunction filter, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilterFunction m_filter;
};

// Installs a key filter on a box; the filter object belongs to the box.
KeyFilter* InstallKeyFilter(QWidget* box, KeyFilterFunction filter);

// True when a window of that name (without regard to case) is loaded; false for "".
bool IsLoaded(const QString& formName);

// Selects the first row whose id equals `id` (as numbers) and answers true; false, and the
// selection unchanged, when no row has it. SettingComboValue is true while the row is selected.
bool SetCombo_ItemData(TwoColumnCombo* combo, qint64 id);

// Row 0 of a grid, every column: bold black text. Leaves the current cell in row 0 (so no data
// row is selected afterwards), as the list windows expect.
void FormatGridHeader(FlexGrid* grid);
// Every column aligned left-top; row 0 bold white text on green. Leaves the current cell in row 0.
void FormatGridHeaderGreen(FlexGrid* grid);

// Removes (show false) or restores (show true) the caption bar of a window; the caption text
// is kept in the window's "Tag" property. The third argument is not used.
void ShowTitleBar(QWidget* form, bool show, bool unused);

// The permission hook of the data windows: grants everything and answers 0.
int CheckPermission(int screenMode);

} // namespace modMainModule

namespace modUtility {

// The ids of the selected rows (or of all rows) of a list, in list order, joined by ",";
// "" when there are none, and "" after an error box for an id that is not a whole number.
QString GetSelectedListIDs(TwoColumnList* list, bool allRows);

// Shows a data window's list frame at its place: back colour RGB(252, 252, 252), left 22,
// width 11770 twips.
void ShowListFrame(QWidget* frame);

// Adds the page sizes "5", "10" ... "100" (item data the number) and selects the second entry.
void FillPageSizeCombo(TwoColumnCombo* combo);

// The part of an HTML text between "<BODY>" and "</BODY>", trimmed; the whole text trimmed
// when it has no "<BODY>".
QString GetHTMLBody(const QString& html);

// The number of matches of a regular expression in a text (case counts). An invalid pattern
// throws platform::Error 5017.
int RegexMatchCount(const QString& pattern, const QString& text);

// The longest text a list search takes, in characters: longer than any name or text the lists show.
inline constexpr int kSearchTextLimit = 1000;

// The text of a search box as a search takes it: NUL characters are dropped, and a text longer
// than kSearchTextLimit is cut there, the box showing what is searched and the user told (message
// "search_too_long" of the shared section) under the given title.
QString TakeSearchText(QLineEdit* box, const QString& title);

// True for a search text that holds something, but nothing once control characters (NUL among
// them) and blanks are taken away: it asks for no text at all, so it finds nothing, where an
// empty box lists everything.
bool SearchesForNothing(const QString& text);

} // namespace modUtility
