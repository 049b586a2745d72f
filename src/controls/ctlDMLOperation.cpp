/*
 * Builds a fixed-size bar of three picture buttons, Add, Edit and Delete, from a row table. A
 * click raises Click with the row's action code; the base class supplies hovering and clicking.
 */
#include "controls/ctlDMLOperation.h"

#include "core/ChildForm.h"
#include "platform/Twips.h"

ctlDMLOperation::ctlDMLOperation(QWidget* parent)
    : PictureButtonBar(QStringLiteral("ctlDMLOperation"), QStringLiteral("dmlOperation"),
        QStringLiteral("imgDmlAction"), QStringLiteral("imgDmlAction_over"), parent)
{
    setObjectName(QStringLiteral("ctlDMLOperation1"));
    resize(platform::tw(4020), platform::tw(345));
    setFixedSize(size());
    // The second column steps by 1335 twips, the width given to addButtons, so the three buttons
    // stand side by side across the 4020-twip bar.
    static const ButtonRow rows[] = {
        { 0, 0, "b_add.jpg", "b_add_over.jpg", "b_Add", action::INT_ADD, "Add" },
        { 1, 1335, "b_edit.jpg", "b_edit_over.jpg", "b_Update", action::INT_EDIT, "Edit" },
        { 2, 2670, "b_delete.jpg", "b_delete_over.jpg", "b_Delete", action::INT_DELETE, "Delete" },
    };
    addButtons(rows, 1335, 315);
}
