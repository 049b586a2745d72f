#pragma once

#include <QString>

// What every data window offers the main window and the close question.
class IChildForm
{
public:
    virtual ~IChildForm() = default;

    // The names the menu dispatch compares (not always the menu captions).
    virtual QString MenuName() const = 0;
    virtual QString MenuItemName() const { return {}; }

    virtual bool IsDirty() const { return false; }
    virtual void setIsDirty(bool) { }

    // Asks whether the window may close and closes it; true when it closed.
    virtual bool CloseForm() = 0;

    // Runs a command: an action code and a page selector. 0 on success; non-zero when
    // the command (a save above all) was refused or failed.
    virtual int ExecuteAction(int mode, long pageSelector = 0) = 0;

    // Brings the window forward.
    virtual void ZOrder(int position = 0) = 0;

    // Screen mode: 0 adding, 1 editing, 3 list.
    virtual int ScreenMode() const { return 3; }
};

// Action codes and page selectors shared by the data windows and their bars.
namespace action {
inline constexpr int INT_ADD = 1;
inline constexpr int INT_SAVE = 2;
inline constexpr int INT_DELETE = 3;
inline constexpr int INT_CLEAR = 4;
inline constexpr int INT_LIST = 5;
inline constexpr int INT_EXPORT = 7;
inline constexpr int INT_CLOSE = 8;
inline constexpr int INT_EDIT = 9;
inline constexpr int INT_SAVE_CONTINUE = 10;
inline constexpr int INT_PREVIEW = 11;
inline constexpr int INT_SAVE_DIRTY = 12;
inline constexpr int INT_OPEN_NUMBER = 13;

inline constexpr int PAGE_NEXT = 0;
inline constexpr int PAGE_PREVIOUS = 1;
inline constexpr int PAGE_FIRST = 2;
inline constexpr int PAGE_LAST = 3;
inline constexpr int PAGE_REQUERY = -1;

inline constexpr int MODE_ADD = 0;
inline constexpr int MODE_EDIT = 1;
inline constexpr int MODE_LIST = 3;
} // namespace action
