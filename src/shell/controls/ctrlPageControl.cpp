/*
 * Builds the page bar of Save, Save & Continue, Clear, List, Delete and Preview picture buttons,
 * plus a separately placed close button, all on PictureButtonBar's button list. Hovering a normal
 * picture calls applyHover with the button's index. Clicking its over picture emits Click with the
 * button's action code, unless that code was stored with setDisableButton. loadImages clears the
 * stored code, so a caller must set it again after each picture load. EnableButton and
 * Disable_Button show or hide a button's pictures directly by index.
 */
#include "shell/controls/ctrlPageControl.h"

#include "core/ChildForm.h"
#include "platform/ClickableImage.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

namespace {
// Index given to the Delete row below, which keptHidden tests.
constexpr int kDeleteIndex = 2;
}

ctrlPageControl::ctrlPageControl(QWidget* parent)
    : PictureButtonBar(QStringLiteral("ctrlPageControl"), QStringLiteral("PageControl"), QStringLiteral("imgAction"),
        QStringLiteral("imgAction_Over"), parent)
{
    setObjectName(QStringLiteral("ctrlPageControl1"));
    resize(platform::tw(8580), platform::tw(375));
    // Indexes do not follow screen order. Delete carries index 2 but stands fifth at left 5760,
    // after List with index 4, so code that goes by index must not assume left-to-right order.
    struct Row
    {
        int index, left;
        const char *normal, *over, *tip;
        int code;
        const char* caption;
    };
    // Left to right, as they stand on the bar.
    static const Row rows[] = {
        { 0, 0, "b_small_save.jpg", "b_small_save_over.jpg", "r_save", action::INT_SAVE, "Save" },
        { 1, 1440, "b_small_save_continue.jpg", "b_small_save_continue_over.jpg", "r_Save_Continue",
            action::INT_SAVE_CONTINUE, "Save & Continue" },
        { 3, 2880, "b_small_clear.jpg", "b_small_clear_over.jpg", "r_Clear", action::INT_CLEAR, "Clear" },
        { 4, 4320, "b_small_list.jpg", "b_small_list_over.jpg", "r_Listview", action::INT_LIST, "List" },
        { 2, 5760, "b_small_delete.jpg", "b_small_delete_over.jpg", "r_Delete", action::INT_DELETE, "Delete" },
        { 5, 7200, "b_small_preview.jpg", "b_small_preview_over.jpg", "r_Preview", action::INT_PREVIEW, "Preview" },
    };
    for (const Row& r : rows) {
        // Each bar button takes a 1350 by 330 place with left edges 1440 apart, from 0 to 7200.
        // One rectangle serves both pictures.
        const QRect place(r.left, 0, 1350, 330);
        addButton(r.index, place, place, QLatin1String(r.normal), QLatin1String(r.over), QLatin1String(r.tip), r.code,
            QLatin1String(r.caption));
    }
    // The close button keeps its design pictures and lies below the bar's visible height.
    addButton(6, QRect(3480, 930, 285, 285), QRect(3480, 630, 285, 285), QString(), QString(),
        QStringLiteral("r_Close"), action::INT_CLOSE, QStringLiteral("X"));

    // This loop runs after the close button with index 6 is added, so that button gets the same
    // hover and click wiring as the other six.
    for (const Button& b : m_buttons) {
        const int index = b.index;
        connect(b.normal, &platform::ClickableImage::entered, this, [this, index] { imgAction_MouseMove(index); });
        connect(b.over, &platform::ClickableImage::clicked, this, [this, index] { imgAction_Over_Click(index); });
    }
}

void ctrlPageControl::loadImages()
{
    try {
        platform::WaitCursor wait;
        // Resetting to -1 here means that after each load, Delete clicks emit again until
        // setDisableButton is called anew.
        m_disableButton = -1;
        loadButtonPictures();
    } catch (const std::exception& e) {
        report(QStringLiteral("loadImages"), e);
    }
}

void ctrlPageControl::loadToolTips()
{
    try {
        platform::WaitCursor wait;
        loadButtonToolTips();
    } catch (const std::exception& e) {
        report(QStringLiteral("loadToolTips"), e);
    }
}

void ctrlPageControl::ResetImages()
{
    try {
        platform::WaitCursor wait;
        applyHover(-1);
    } catch (const std::exception& e) {
        report(QStringLiteral("ResetImages"), e);
    }
}

void ctrlPageControl::setDisableButton(int code)
{
    // Stores an action code, not an index. imgAction_Over_Click and keptHidden compare codes
    // against it.
    m_disableButton = code;
}

void ctrlPageControl::EnableButton(int index)
{
    try {
        // An index with no button does nothing. Enabling puts the button back in its resting
        // state: normal picture shown, over picture hidden.
        if (const Button* b = button(index)) {
            b->normal->show();
            b->over->hide();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("EnableButton"), e);
    }
}

void ctrlPageControl::Disable_Button(int index)
{
    try {
        if (const Button* b = button(index)) {
            // With both pictures hidden, the button has no surface left to hover or click, so it
            // emits nothing until EnableButton shows it again.
            b->normal->hide();
            b->over->hide();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("Disable_Button"), e);
    }
}

bool ctrlPageControl::keptHidden(int index) const
{
    // For example, after setDisableButton(action::INT_DELETE), keptHidden(2) is true and
    // keptHidden(4) is false. Any other stored code makes every index false.
    return index == kDeleteIndex && m_disableButton == action::INT_DELETE;
}

void ctrlPageControl::imgAction_MouseMove(int index)
{
    try {
        platform::WaitCursor wait;
        applyHover(index);
    } catch (const std::exception& e) {
        report(QStringLiteral("imgAction_MouseMove"), e);
    }
}

void ctrlPageControl::imgAction_Over_Click(int index)
{
    try {
        platform::WaitCursor wait;
        int code = 0;
        // The click is dropped when codeOf finds no code for the index, or when the code equals
        // the stored disabled code.
        if (codeOf(index, code) && code != m_disableButton)
            Q_EMIT Click(code);
    } catch (const std::exception& e) {
        report(QStringLiteral("imgAction_Over_Click"), e);
    }
}
