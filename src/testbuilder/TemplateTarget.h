#pragma once

// A stored template as the test builder applies it. The template library reads the template and
// matches its ids against the database into a plain value; the builder sets its own controls from
// it in the order a user would (board, class, subjects, chapters, topics, type), so that its change
// handling fills each list before the next one is chosen from it. The loader lives in a library
// above the builder: the builder calls it through the function that library registers at start-up.

#include "selection/TemplatePresets.h"

#include <QList>
#include <QString>
#include <functional>

namespace testbuilder {

struct BuilderTemplate
{
    // The test type the template was saved for.
    enum class Kind { Unit, Final, Objective, TypeWise, MarkWise, ChapterWise, TopicWise, SubjectWise };
    // Where a load that cannot finish stops: what comes before it is applied, then the error is told.
    enum class Stop {
        None,
        Start, // only the duration boxes are emptied
        Course, // after the board and class
        Subjects, // subject-wise: after its subjects and the durations
        Levels, // after the levels
        Panel, // mark-wise: after the panel's rows that fit
    };
    struct MarkRow
    {
        double mark = 0;
        QString count; // as stored
    };
    struct TypeWiseRow
    {
        qint64 typeId = 0;
        double mark = 0;
        int count = 0;
        int solve = 0; // the count when the template keeps none
        QString comment;
    };

    Kind kind = Kind::Unit;
    qint64 boardId = 0;
    qint64 classId = 0;
    // The duration boxes as shown: the hours always a number, the minutes empty on a whole hour.
    QString hours;
    QString minutes;
    // Count types: the totals as stored; a total of marks other than 0 chooses the marks.
    int questionCount = 0;
    QString totalMarks;
    // The template keeps a topic list (the "show topics" box is ticked for it).
    bool keepsTopics = false;
    // Its chapters are ticked with their topics (a topic list, or a topic-wise template).
    bool hasTopics = false;
    // The ids still stored: subjects of the chapters (or the template's own subjects with chapters),
    // the chapters (of a topic-wise template those of its topics) and the topics to tick.
    QList<qint64> subjectIds;
    QList<qint64> chapterIds;
    QList<qint64> topicIds;
    // The levels to tick, those of the template still stored; empty: the level boxes stay.
    QList<qint64> levelIds;
    // Mark-wise: the panel's rows, all of them (the panel holds ten).
    QList<MarkRow> marks;
    // Question-type-wise: the dialog's rows, its levels and its comment font.
    QList<TypeWiseRow> typeWiseRows;
    QList<qint64> typeWiseLevelIds;
    QString commentFont;
    // Chapter-, topic- and subject-wise: the selection dialog's presets, one comma list per field.
    selection::TemplatePresets presets;

    Stop stop = Stop::None;
    long errorNumber = 0;
    QString errorText;
};

class TemplateTarget
{
public:
    virtual ~TemplateTarget() = default;

    // The template chosen in the builder's template list: its id (0 for none).
    virtual qint64 chosenTemplateId() const = 0;
    // Sets the builder's controls from the template; at the value's stop it throws the value's error,
    // keeping what was set.
    virtual void applyTemplate(const BuilderTemplate& stored) = 0;
};

// Reads the chosen template and applies it to the builder; true when it ran to its end.
using TemplateApplier = std::function<bool(TemplateTarget&)>;

// The template library registers its loader here; nullptr-like (empty) to drop it.
void setTemplateApplier(TemplateApplier applier);
// Runs the registered loader; false when none is registered.
bool applyTemplate(TemplateTarget& target);

} // namespace testbuilder
