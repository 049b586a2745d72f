#pragma once

// Small pieces the catalogue windows share: scope guards, error texts, the numbered steps of the
// handlers that go on after a failed step, and the captions and lists of their frames.

#include <QRect>
#include <QString>
#include <exception>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QWidget;
class TwoColumnCombo;

namespace catalogue {

// Sets a flag (FillingControls) for the scope and puts back the value it had.
class FillingGuard
{
public:
    explicit FillingGuard(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~FillingGuard() { m_flag = m_old; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// The number an action answers for an error: the error's own, 1 when it has none.
long errorNumberOf(const std::exception& e);
// The text an error box shows for an error.
QString descriptionOf(const std::exception& e);

// Runs step `line` of a handler whose steps go on after one fails: an error is shown (OK only, no
// title) as its description, CR LF and "in prjTessary.<form>.<procedure> at line <line>".
void runStep(const QString& form, const QString& procedure, int line, const std::function<void()>& body);

// A right-aligned caption and a list of a window's frames, placed in pixels.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place);
TwoColumnCombo* combo(QWidget* parent, const QString& name, const QRect& place);

// The frame "frCommon" of a window's parent lists, above both faces: full width, in `colour`.
QFrame* commonFrame(QWidget* parent, int top, int height, long colour);
// Gives a frame its background colour (a colour in the stored blue-green-red form).
void paintFrame(QWidget* frame, long colour);

// The character a key press types, for the boxes' key filters; -1 when it types none (several
// characters, or with Ctrl or Alt held).
int typedKey(const QKeyEvent* key);

// Chooses a position again when the list still has it (its Click runs); other positions are ignored.
void choose(TwoColumnCombo* list, int index);
// The id (second column) of the list's chosen row; 0 with nothing chosen.
qint64 chosenId(const TwoColumnCombo* list);
// Fills a list with the rows of `kind` under the chosen row of `parent` ("CLASS" under a board...).
void fillUnder(TwoColumnCombo* list, const QString& kind, const TwoColumnCombo* parent);
// Fills the board list ("ALL" first) with nothing chosen; its Click does not run meanwhile.
void fillBoards(TwoColumnCombo* boards);
// The next free number under a parent: the largest the statement finds for the parent's id, plus 1,
// halves to the even whole number; "1" where there is none.
// Rounds to the nearest whole number, a half to the even one (the chapter and topic numbers).
double roundHalfEven(double value);

QString nextNumber(const QString& largestSql, qint64 parentId);
// The error box of a parent list's Click: "<number> <description>", OK only, with the given title.
void showListError(const std::exception& e, const QString& title);

} // namespace catalogue
