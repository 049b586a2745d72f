/*
 * Builds the entry face's record bar: six picture buttons from the row table, plus a Close button
 * added apart with its design places. The bar keeps one blocked action code, DisableButton. The
 * overrides read it so that the base class neither raises that code nor shows Delete while Delete
 * is blocked. loadImages clears the block, so a host must set DisableButton after loading the
 * pictures.
 */
#include "controls/ctrlPageControl.h"

#include "core/ChildForm.h"
#include "platform/ClickableImage.h"
#include "platform/Twips.h"

namespace {
// Delete's row index. It stands fifth from the left, but its index is 2.
constexpr int kDeleteIndex = 2;
}

ctrlPageControl::ctrlPageControl(QWidget* parent)
    : PictureButtonBar(QStringLiteral("ctrlPageControl"), QStringLiteral("PageControl"), QStringLiteral("imgAction"),
        QStringLiteral("imgAction_Over"), parent)
{
    setObjectName(QStringLiteral("ctrlPageControl1"));
    // Only the size is set here. Unlike the other bars, this one is not fixed in size.
    resize(platform::tw(8580), platform::tw(375));
    // Left to right, as they stand on the bar.
    static const ButtonRow rows[] = {
        { 0, 0, "b_small_save.jpg", "b_small_save_over.jpg", "r_save", action::INT_SAVE, "Save" },
        { 1, 1440, "b_small_save_continue.jpg", "b_small_save_continue_over.jpg", "r_Save_Continue",
            action::INT_SAVE_CONTINUE, "Save & Continue" },
        { 3, 2880, "b_small_clear.jpg", "b_small_clear_over.jpg", "r_Clear", action::INT_CLEAR, "Clear" },
        { 4, 4320, "b_small_list.jpg", "b_small_list_over.jpg", "r_Listview", action::INT_LIST, "List" },
        { 2, 5760, "b_small_delete.jpg", "b_small_delete_over.jpg", "r_Delete", action::INT_DELETE, "Delete" },
        { 5, 7200, "b_small_preview.jpg", "b_small_preview_over.jpg", "r_Preview", action::INT_PREVIEW, "Preview" },
    };
    // The row table is ordered by place on the bar, not by index, because Delete (index 2) sits
    // after List.
    addButtons(rows, 1350, 330);
    // The close button keeps its design pictures and lies below the bar's visible height.
    addButton(6, QRect(3480, 930, 285, 285), QRect(3480, 630, 285, 285), QString(), QString(),
        QStringLiteral("r_Close"), action::INT_CLOSE, QStringLiteral("X"));
}

// The block is reset before the base load, so the pictures load with no button blocked.
void ctrlPageControl::loadImages()
{
    m_disableButton = -1;
    PictureButtonBar::loadImages();
}

// Only stored. It takes effect through keptHidden and clickAllowed.
void ctrlPageControl::setDisableButton(int code)
{
    m_disableButton = code;
}

void ctrlPageControl::EnableButton(int index)
{
    showNormalPicture(QStringLiteral("EnableButton"), index, true);
}

void ctrlPageControl::Disable_Button(int index)
{
    showNormalPicture(QStringLiteral("Disable_Button"), index, false);
}

// An index with no button does nothing. Errors are reported under the caller's procedure name and
// not thrown.
void ctrlPageControl::showNormalPicture(const QString& procedure, int index, bool shown)
{
    try {
        if (const Button* b = button(index)) {
            b->normal->setVisible(shown);
            b->over->hide();
        }
    } catch (const std::exception& e) {
        report(procedure, e);
    }
}

// True only for Delete, and only while DisableButton holds the delete action code.
bool ctrlPageControl::keptHidden(int index) const
{
    return index == kDeleteIndex && m_disableButton == action::INT_DELETE;
}

// Blocks exactly one code. With -1, which loadImages sets, every action code on the bar is
// allowed.
bool ctrlPageControl::clickAllowed(int code) const
{
    return code != m_disableButton;
}
