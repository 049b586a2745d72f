#pragma once

// What a user does in the question window before typing a new question, shared by the tests that
// drive the window on their own and through the main window.

#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "questions/frmQuestionEntry.h"

// From the list face to the entry face of a new question under the first board, class, subject
// and chapter of the lists (the board list starts with "ALL").
inline void beginNewQuestion(frmQuestionEntry* w)
{
    w->ExecuteAction(action::INT_LIST, -1);
    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    w->cboSubject()->setListIndex(0);
    w->ExecuteAction(action::INT_ADD, -1);
    w->cboChapter()->setListIndex(0);
}
