#pragma once

// The request every window makes of the shared preview: it builds PreviewRecordset (one record),
// names the kind of content in PreviewMode, shows frmQuestionPreview modally and releases the
// record set afterwards. The preview window empties PreviewMode when it has rendered.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <memory>

namespace modMainModule {

inline std::unique_ptr<db::Recordset> PreviewRecordset; // null while no preview is asked for
inline QString PreviewMode;

// A place where a long page may be cut to be shown in steps: where a question of it begins, and the
// openings of the tables still open there, with which the rest of the page reads on its own.
struct PreviewPageStep
{
    qsizetype start = 0;
    QString reopen;
};
// The places of the page in PreviewRecordset, in page order; the preview window empties the list
// with PreviewMode. Without any, the page is shown whole at once.
inline QList<PreviewPageStep> PreviewPageSteps;

// The kinds of content PreviewMode names.
inline const QString kQuestionPreview = QStringLiteral("QUESTION_PREVIEW");
inline const QString kFlashCardPreview = QStringLiteral("FLASHCARD_PREVIEW");
inline const QString kCustomTestPreview = QStringLiteral("CUSTOM_TEST_PREVIEW");
inline const QString kBrowsePreview = QStringLiteral("BROWSE_PREVIEW");
inline const QString kChapterPreview = QStringLiteral("CHAPTER_PREVIEW");

} // namespace modMainModule
