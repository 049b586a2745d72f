/*
 * Shared helpers for the data windows. The key filters map a typed character code to itself, or to
 * 0 to swallow it. KeyFilter attaches one of them to a widget as a Qt event filter. Other helpers
 * select combo rows by id, collect list ids, format grid headers, toggle a window's caption bar
 * and clean search text. A null widget raises platform::Error 91. Some helpers catch errors,
 * report them through ReportError or ShowAlert and answer a neutral value; the grid, frame and
 * combo fillers let them propagate.
 */
#include "core/FormHelpers.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kDecimal = QStringLiteral("0123456789.");
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz. ");
const QString kAlphaNumeric = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqurstuvwxyz,- ");
// Characters a file name may not hold (the backslash too: stored paths treat it as a separator).
const QString kNotInFileNames = QStringLiteral("\"<>:/\\|?*'");

constexpr int kLastControlKey = 26;

bool inSet(int keyAscii, const QString& set)
{
    // A QChar holds one UTF-16 unit, so codes of 0 or less and above 0xFFFF are never in a set.
    // onlyFrom therefore swallows an emoji, while FileNameKey passes it.
    return keyAscii > 0 && keyAscii <= 0xFFFF && set.contains(QChar(char16_t(keyAscii)));
}

int onlyFrom(int keyAscii, const QString& allowed)
{
    // Codes up to 26 pass unchanged, and so do 0 and negative codes. Backspace (8), for example,
    // is never filtered.
    if (keyAscii <= kLastControlKey)
        return keyAscii;
    return inSet(keyAscii, allowed) ? keyAscii : 0;
}

platform::Error noObject()
{
    return platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
}

// Keeps SettingComboValue raised for one selection, whatever way it ends.
class SettingComboGuard
{
public:
    SettingComboGuard() { modMainModule::SettingComboValue = true; }
    ~SettingComboGuard() { modMainModule::SettingComboValue = false; }
    SettingComboGuard(const SettingComboGuard&) = delete;
    SettingComboGuard& operator=(const SettingComboGuard&) = delete;
};

} // namespace

namespace modMainModule {

// --- key filters ---------------------------------------------------------------------------------

int DigitsOnlyKey(int KeyAscii)
{
    return onlyFrom(KeyAscii, kDigits);
}

int DecimalOnlyKey(int KeyAscii)
{
    return onlyFrom(KeyAscii, kDecimal);
}

int DecimalOnlyKey1(int KeyAscii)
{
    return onlyFrom(KeyAscii, kDecimal);
}

int LettersOnlyKey(int KeyAscii)
{
    return onlyFrom(KeyAscii, kLetters);
}

int AlphaNumericKey(int KeyAscii)
{
    return onlyFrom(KeyAscii, kAlphaNumeric);
}

int FileNameKey(int KeyAscii)
{
    if (KeyAscii <= kLastControlKey)
        return KeyAscii;
    // The inverse test: '?' (63) answers 0, and 'a' answers 97.
    return inSet(KeyAscii, kNotInFileNames) ? 0 : KeyAscii;
}

KeyFilter::KeyFilter(KeyFilterFunction filter, QObject* parent)
    : QObject(parent)
    , m_filter(filter)
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_filter) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty()) {
            // toUcs4 joins a surrogate pair, so the filter sees the whole code point rather than
            // half of it.
            const int code = int(text.toUcs4().value(0));
            // Control characters (Esc, Enter, Delete, Ctrl+letter) belong to the window.
            if (code >= 32 && code != 127)
                return m_filter(code) == 0;
        }
    }
    return QObject::eventFilter(watched, event);
}

KeyFilter* InstallKeyFilter(QWidget* box, KeyFilterFunction filter)
{
    if (!box)
        throw noObject();
    // Parented to the box, so the filter is deleted along with it.
    auto* f = new KeyFilter(filter, box);
    box->installEventFilter(f);
    return f;
}

// --- windows ---------------------------------------------------------------------------------------

bool IsLoaded(const QString& formName)
{
    try {
        if (formName.isEmpty())
            return false;
        // Forms::find compares names without regard to case.
        return Forms::isLoaded(formName);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - IsLoaded"), e);
        return false;
    }
}

bool SetCombo_ItemData(TwoColumnCombo* combo, qint64 id)
{
    try {
        platform::WaitCursor wait;
        if (!combo)
            throw noObject();
        for (int i = 0; i < combo->ListCount(); ++i) {
            bool match = false;
            try {
                qint64 rowId = 0;
                // A row whose id is not a number, or whose read throws, is skipped, and the search
                // goes on to the next row. The first matching row wins.
                match = platform::idToNumber(combo->IdValue(i), rowId) && rowId == id;
            } catch (...) {
                match = false; // a row that cannot be read is no match
            }
            if (match) {
                // The guard resets the flag on leaving the scope, even when setListIndex throws.
                SettingComboGuard guard;
                combo->setListIndex(i);
                return true;
            }
        }
        return false;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - SetCombo_ItemData"), e);
        return false;
    }
}

void FormatGridHeader(FlexGrid* grid)
{
    if (!grid)
        throw noObject();
    for (int c = 0; c < grid->Cols(); ++c) {
        // Setting row 0 for each column makes the loop end with the current cell on row 0 of the
        // last column.
        grid->setRow(0);
        grid->setCol(c);
        grid->setCellFontBold(true);
        grid->setCellForeColor(QColor(Qt::black));
    }
}

void FormatGridHeaderGreen(FlexGrid* grid)
{
    if (!grid)
        throw noObject();
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setColAlignment(c, FlexGrid::flexAlignLeftTop);
        grid->setRow(0);
        grid->setCol(c);
        grid->setCellFontBold(true);
        grid->setCellForeColor(QColor(Qt::white));
        grid->setCellBackColor(QColor(101, 154, 1));
    }
}

void ShowTitleBar(QWidget* form, bool show, bool /*unused*/)
{
    try {
        if (!form)
            throw noObject();
        const QRect outer = form->geometry();
        Qt::WindowFlags flags = form->windowFlags();
        if (show) {
            // Tag is only valid after an earlier hide stored it; without it, the current title
            // stays.
            const QVariant tag = form->property("Tag");
            if (tag.isValid())
                form->setWindowTitle(tag.toString());
            flags &= ~Qt::CustomizeWindowHint;
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                | Qt::WindowCloseButtonHint;
        } else {
            // Saved before the flags drop the caption, so a later show can put the same text back.
            form->setProperty("Tag", form->windowTitle());
            flags |= Qt::CustomizeWindowHint;
            flags &= ~(Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint);
        }
        // Changing the flags hides the window: show it again at its place, in front.
        form->setWindowFlags(flags);
        // The outer geometry was read before the flags changed, and is reapplied because the
        // change can move the window.
        form->setGeometry(outer);
        form->show();
        form->raise();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - ShowTitleBar"), e);
    }
}

int CheckPermission(int /*screenMode*/)
{
    // Every screen mode is granted: the argument is ignored.
    return 0;
}

} // namespace modMainModule

namespace modUtility {

QString GetSelectedListIDs(TwoColumnList* list, bool allRows)
{
    try {
        if (!list)
            throw noObject();
        QList<qint64> ids;
        for (int i = 0; i < list->ListCount(); ++i) {
            if (!allRows && !list->Selected(i))
                continue;
            qint64 id = 0;
            // A single non-numeric id aborts the whole join, so the caller receives "" together
            // with the error box.
            if (!platform::idToNumber(list->IdValue(i), id))
                throw platform::Error(13, QStringLiteral("Type mismatch"));
            ids.append(id);
        }
        return core::joinIds(ids);
    } catch (const std::exception& e) {
        // A platform::Error shows its own description; any other exception shows its what() text.
        const auto* pe = dynamic_cast<const platform::Error*>(&e);
        modMainModule::ShowAlert(
            QString(), -1, pe ? pe->description() : QString::fromUtf8(e.what()), 16, modMainModule::AppTitle);
        return QString();
    }
}

void ShowListFrame(QWidget* frame)
{
    if (!frame)
        throw noObject();
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    frame->setPalette(pal);
    frame->setAutoFillBackground(true);
    // Left and width are set in twips, while top and height keep their current values.
    frame->setGeometry(platform::tw(22), frame->y(), platform::tw(11770), frame->height());
    frame->setVisible(true);
}

void FillPageSizeCombo(TwoColumnCombo* combo)
{
    if (!combo)
        throw noObject();
    // Twenty entries, 5 to 100; index 1 selects "10".
    for (int size = 5; size <= 100; size += 5)
        combo->AddItem(QString::number(size), qint64(size));
    combo->setListIndex(1);
}

QString GetHTMLBody(const QString& html)
{
    QString body = html.trimmed();
    const QString open = QStringLiteral("<BODY>");
    // The search is case-sensitive, so "<body>" is not found and the whole trimmed text is
    // answered. "  <BODY> hi </BODY>x" gives "hi"; with no closing tag, everything after "<BODY>"
    // is kept.
    const int start = body.indexOf(open);
    if (start >= 0) {
        body = body.mid(start + open.size());
        const int end = body.indexOf(QStringLiteral("</BODY>"));
        if (end >= 0)
            body.truncate(end);
    }
    return body.trimmed();
}

int RegexMatchCount(const QString& pattern, const QString& text)
{
    // The pattern is compiled with no options, so the match is case-sensitive.
    const QRegularExpression re(pattern);
    if (!re.isValid())
        throw platform::Error(5017, QStringLiteral("Syntax error in regular expression"));
    int count = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

bool SearchesForNothing(const QString& text)
{
    bool control = false;
    for (const QChar c : text) {
        // The category is checked before the blank test, so a tab sets the control flag even
        // though it is also whitespace.
        if (c.category() == QChar::Other_Control)
            control = true;
        else if (!c.isSpace())
            return false;
    }
    // A text made only of blanks has no control character and answers false. "\t\n" answers false
    // as well, because trimming empties it. "\x01", or a NUL between spaces, answers true.
    return control && !text.trimmed().isEmpty();
}

QString TakeSearchText(QLineEdit* box, const QString& title)
{
    // The box must not be null; it is used without a check.
    QString text = box->text();
    const qsizetype before = text.size();
    text.remove(QChar(0));
    // Length is counted in UTF-16 units. A 1001-unit text becomes 1000 units, or 999 when unit
    // 1000 opens a surrogate pair.
    const bool cut = text.size() > kSearchTextLimit;
    if (cut) {
        text.truncate(kSearchTextLimit);
        // Never half of a character made of two units.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    // The box is rewritten only when NULs were removed or the text was cut, so an unchanged box is
    // left untouched.
    if (text.size() != before)
        box->setText(text);
    if (cut)
        modMainModule::ShowAlert(QString(), -1,
            modMainModule::GetMessageText(QStringLiteral("common"), QStringLiteral("search_too_long")), 64, title);
    return text;
}

} // namespace modUtility
