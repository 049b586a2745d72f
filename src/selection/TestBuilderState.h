#pragma once

// Process-wide state of the custom-test builder, read by the selection dialogs, the manual picker
// and the template editor as well as by the builder and its store.

#include "core/Globals.h" // QuestionEditedFlag

#include <QString>

namespace modMainModule {

inline QString SelectedSubjectIDList; // the subject ids chosen in a subject list, "" when none
inline QString SelectedLevelList; // the QuestionLevelIDs chosen
inline QString ExcludedQuestionIDList; // questions of earlier tests a new test must not take
inline int CurrentTestTypeID = 0; // TestTypeID of the test open in the builder, 0 for a new one
inline double TestDurationTotal = 0; // minutes: the durations of the questions of the test being written
inline bool PreserveSelectionOrder = false; // the manual picker's "Preserve Question order as Question Selected"
inline bool SelectionHostIsTestBuilder = false; // the builder loaded after the template editor
inline bool TemplateHasTopics = false; // an applied template has topics
inline QString TemplateChapterIDList;
inline QString TemplateQuestionCounts;
// The rest of a template's selection string, entry k of each list describing entry k of the string.
inline QString TemplateSubjectIDList;
inline QString TemplateTopicIDList;
inline QString TemplateSectionNos;
inline QString TemplateQuestionTypeIDs;
// True while a template opened from the template list is being changed.
inline bool TemplateEditInProgress = false;
// The font of the section comments of a question-type-wise test, as last picked in its dialog.
inline QString SectionCommentFont;

} // namespace modMainModule
