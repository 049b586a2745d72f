#pragma once

// The comment a question-type-wise paper prints at the head of a group of questions, and the one
// font all its comments are printed in, from the test's blueprint rows (T_Comment).
//
// A row is found by test and question type, and by section when one is given; the mark narrows
// the search only together with a section. Of several matching rows the first one written wins.
// The texts come back exactly as stored (no trimming, markup untouched); no row or a Null gives "".

#include <QString>
#include <QVariant>

namespace papers {

// The mark is a number or its text ("4", "0.5"); an empty text or a null variant is no mark.
// A mark that is not a number raises platform::Error, as a statement the database rejects would.
QString GetComments(qint64 customTestId, qint64 questionTypeId, const QString& sectionName, const QVariant& mark);
QString GetCommentFont(
    qint64 customTestId, qint64 questionTypeId, const QString& sectionName, const QVariant& mark = QVariant());

} // namespace papers
