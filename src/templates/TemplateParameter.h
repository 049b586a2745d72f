#pragma once

// The text a template keeps of its test type's choices (T_Template.Parameter): written here for every
// save and read here by every loader, so that both sides agree on the pieces and their positions.

#include <QList>
#include <QString>
#include <QStringList>

namespace TemplateParameter {

// The stored test type codes and their places in the template window's type list.
inline constexpr int kUnitTest = 2;
inline constexpr int kFinalTest = 3;
inline constexpr int kObjectiveTest = 4;
inline constexpr int kTypeWise = 6;
inline constexpr int kChapterWise = 8;
inline constexpr int kMarkWise = 9;
inline constexpr int kTopicWise = 10;
inline constexpr int kSubjectWise = 12;

// The stored type of a position of the window's type list (0 to 6), or 0 for any other position.
int storedTypeOfPosition(int position);
// The position of a stored type in the window's type list, or -1 when the window does not offer it.
int positionOfStoredType(int storedType);

enum class Layout {
    Count, // unit, final and objective tests
    Marks, // mark-wise
    Selection, // chapter-, topic- and subject-wise: the selection dialog's string
    TypeWise, // question-type-wise (read only)
    Unknown
};
Layout layoutOf(int storedType);

struct MarkCount
{
    QString mark;
    QString count;
};

struct TypeRow
{
    QString typeId;
    QString mark;
    QString count;
};

// The choices a template holds; which fields count depends on the layout.
struct Choices
{
    QString topicIds; // comma list; empty: no topic piece
    QString chapterIds;
    QString levelIds;
    int questionCount = 0; // count layout: 0 when the total is set by marks
    QString totalMarks = QStringLiteral("0"); // count layout: 0 when the total is set by count
    QList<MarkCount> marks; // mark layout
    QString selection; // selection layouts: the dialog's string without its final ","
    QList<TypeRow> typeRows; // type-wise layout
    QStringList solve; // type-wise: the entries of the "solve" piece, each split off at "-" by the reader
    QStringList comments; // type-wise
    QString commentFont; // type-wise
};

// The marks as the count layout writes them: whole values without a decimal part.
QString marksText(double marks);
// The mark-wise panel's list as the mark layout writes it: "mark-count," per row.
QString markList(const QList<MarkCount>& marks);

// A stored duration in minutes as the duration boxes show it: hours (empty below one hour) and minutes
// (empty for whole hours): 150 -> "2", "30"; 120 -> "2", ""; 59 -> "", "59"; 0 -> "", "0".
struct DurationBoxes
{
    QString hours;
    QString minutes;
};
DurationBoxes splitDuration(int minutes);

// The parameter text of a stored type; empty for a type no save writes.
QString write(int storedType, const Choices& choices);
// The choices read back by position; missing pieces stay empty.
Choices read(int storedType, const QString& parameter);

} // namespace TemplateParameter
