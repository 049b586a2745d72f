// A stored template read for the test builder: its choices, and the ids among them that are still
// stored, as a plain value the builder applies to its own controls.

#include "templates/clsTemplate.h"

#include "core/IdList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "selection/TestBuilderState.h"
#include "testbuilder/TemplateTarget.h"

#include <optional>

using namespace modMainModule;
using namespace TemplateParameter;
using testbuilder::BuilderTemplate;
using testbuilder::TemplateTarget;

namespace {

constexpr int kPanelRows = 10;

// Errors that end a load: the store's report names them.
constexpr long kErrNoTemplate = 3021;
constexpr long kErrMissingPiece = 9;
constexpr long kErrNothingLeft = 3075;

bool isWholeNumber(const QString& text)
{
    return !text.contains(QLatin1Char(',')) && core::isIdList(text, core::Blanks::Allowed);
}

// The entries of a selection string whose fields are all whole numbers, each split into its fields;
// nothing when an entry has too few fields (the string was cut).
std::optional<QList<QStringList>> selectionEntries(const QString& selection, int fields)
{
    QList<QStringList> entries;
    for (const QString& entry : selection.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char('='));
        if (f.size() < fields)
            return std::nullopt;
        bool whole = true;
        for (int i = 0; i < fields; ++i)
            whole = whole && isWholeNumber(f.at(i));
        if (whole)
            entries.append(f.mid(0, fields));
    }
    return entries;
}

QString field(const QList<QStringList>& entries, int index)
{
    QStringList values;
    for (const QStringList& e : entries)
        values << e.at(index).trimmed();
    return values.join(QLatin1Char(','));
}

// The ids of the first column of a query over a whole-number id list (empty list: none), joined by ",".
QString idsFound(db::Connection& connection, const QString& sql, const QString& ids)
{
    QStringList found;
    if (ids.isEmpty())
        return QString();
    db::Recordset rs;
    rs.open(connection, sql.arg(ids));
    for (; !rs.eof(); rs.moveNext())
        found << QString::number(rs.field(0).toLongLong());
    return found.join(QLatin1Char(','));
}

// The pieces a count, mark or type-wise parameter must hold, the topic piece aside.
int piecesNeeded(Layout layout)
{
    switch (layout) {
    case Layout::Count:
        return 4;
    case Layout::Marks:
        return 3;
    case Layout::TypeWise:
        return 6;
    default:
        return 0;
    }
}

std::optional<BuilderTemplate::Kind> kindOf(int type)
{
    using Kind = BuilderTemplate::Kind;
    switch (type) {
    case kUnitTest:
        return Kind::Unit;
    case kFinalTest:
        return Kind::Final;
    case kObjectiveTest:
        return Kind::Objective;
    case kTypeWise:
        return Kind::TypeWise;
    case kMarkWise:
        return Kind::MarkWise;
    case kChapterWise:
        return Kind::ChapterWise;
    case kTopicWise:
        return Kind::TopicWise;
    case kSubjectWise:
        return Kind::SubjectWise;
    default:
        return std::nullopt;
    }
}

// The type-wise rows as the question-type-wise dialog takes them; a row without its count to solve
// is solved whole.
QList<BuilderTemplate::TypeWiseRow> typeWiseRows(const Choices& choices)
{
    QList<BuilderTemplate::TypeWiseRow> rows;
    for (int k = 0; k < choices.typeRows.size(); ++k) {
        const TypeRow& row = choices.typeRows.at(k);
        if (!isWholeNumber(row.typeId))
            continue;
        BuilderTemplate::TypeWiseRow p;
        p.typeId = row.typeId.toLongLong();
        p.mark = row.mark.trimmed().toDouble();
        p.count = row.count.trimmed().toInt();
        const QString solve = choices.solve.value(k).trimmed();
        p.solve = solve.isEmpty() ? p.count : solve.toInt();
        p.comment = choices.comments.value(k);
        rows << p;
    }
    return rows;
}

} // namespace

void clsTemplate::RegisterBuilderLoader()
{
    testbuilder::setTemplateApplier([](TemplateTarget& builder) {
        clsTemplate store;
        return store.CreateTemplateQZ(builder);
    });
}

BuilderTemplate clsTemplate::ReadTemplateQZ(qint64 templateId)
{
    using Kind = BuilderTemplate::Kind;
    using Stop = BuilderTemplate::Stop;
    BuilderTemplate t;
    const auto stopAt = [&t](Stop stop, long number, const char* text) {
        t.stop = stop;
        t.errorNumber = number;
        t.errorText = QString::fromLatin1(text);
        return t;
    };

    db::Recordset rs;
    rs.open(connection(),
        QStringLiteral("SELECT Parameter, testtypeId, Duration, BoardId, ClassId, SubjectId FROM T_Template "
                       "WHERE TemplateID = ?"),
        { templateId });
    if (rs.eof())
        return stopAt(Stop::Start, kErrNoTemplate, "The template is no longer stored.");
    const QString parameter = rs.text(0);
    const int type = rs.field(1).toInt();
    const int duration = rs.field(2).toInt();
    t.boardId = rs.field(3).toLongLong();
    t.classId = rs.field(4).toLongLong();
    rs.close();

    const Layout layout = layoutOf(type);
    const std::optional<Kind> kind = kindOf(type);
    if (layout == Layout::Unknown || !kind)
        return stopAt(Stop::Course, kErrMissingPiece, "The template's test type cannot be applied here.");
    t.kind = *kind;
    if (layout != Layout::Selection) {
        const QStringList pieces = parameter.split(QLatin1Char(';'));
        const bool topicPiece = pieces.value(0).split(QLatin1Char('=')).value(0) != QLatin1String("chId");
        if (pieces.size() < piecesNeeded(layout) + (topicPiece ? 1 : 0))
            return stopAt(
                Stop::Course, kErrMissingPiece, "The template's parameter lacks a piece its test type needs.");
    }
    const Choices choices = TemplateParameter::read(type, parameter);
    QString chapterIds = core::joinIds(core::parseIdsLenient(choices.chapterIds));
    QString topicIds = core::joinIds(core::parseIdsLenient(choices.topicIds));
    const QString levelIds = core::joinIds(core::parseIdsLenient(choices.levelIds));
    t.keepsTopics = !choices.topicIds.isEmpty();
    t.hasTopics = t.keepsTopics || type == kTopicWise;
    const DurationBoxes boxes = splitDuration(duration);
    // The hours box shows a number, 0 included, as the builder's own face always does.
    t.hours = boxes.hours.isEmpty() ? QStringLiteral("0") : boxes.hours;
    t.minutes = boxes.minutes;
    t.questionCount = choices.questionCount;
    t.totalMarks = choices.totalMarks.trimmed();

    // The dialog-made types keep their rows for the dialog, one list per field of an entry.
    const auto takeEntries = [&](std::initializer_list<QString*> lists) {
        const std::optional<QList<QStringList>> entries = selectionEntries(choices.selection, int(lists.size()));
        if (!entries)
            return false;
        int i = 0;
        for (QString* list : lists)
            *list = field(*entries, i++);
        return true;
    };
    const auto subjectsOf = [&](const QString& chapters) {
        return idsFound(connection(),
            QStringLiteral("SELECT DISTINCT SubjectID FROM CC_Chapter WHERE ChapterID IN (%1)"), chapters);
    };
    constexpr const char* cutEntry = "The template's selection has an entry without all its fields.";

    // The subjects of the chapters that still exist.
    QString subjectIds;
    switch (type) {
    case kChapterWise:
        if (!takeEntries({ &t.presets.chapterIds, &t.presets.typeIds, &t.presets.counts, &t.presets.sectionNos }))
            return stopAt(Stop::Course, kErrMissingPiece, cutEntry);
        chapterIds = t.presets.chapterIds;
        subjectIds = subjectsOf(chapterIds);
        break;
    case kTopicWise:
        if (!takeEntries({ &t.presets.chapterIds, &t.presets.topicIds, &t.presets.typeIds, &t.presets.counts }))
            return stopAt(Stop::Course, kErrMissingPiece, cutEntry);
        topicIds = t.presets.topicIds;
        subjectIds = subjectsOf(t.presets.chapterIds);
        // The chapters are those of the topics that still exist.
        chapterIds = idsFound(
            connection(), QStringLiteral("SELECT DISTINCT ChapterID FROM CC_Topic WHERE TopicID IN (%1)"), topicIds);
        break;
    case kSubjectWise:
        if (!takeEntries({ &t.presets.subjectIds, &t.presets.typeIds, &t.presets.counts }))
            return stopAt(Stop::Course, kErrMissingPiece, cutEntry);
        // Only subjects with chapters count.
        subjectIds = idsFound(connection(),
            QStringLiteral("SELECT DISTINCT CC_Subject.SubjectID FROM CC_Subject INNER JOIN CC_Chapter ON "
                           "CC_Subject.SubjectID = CC_Chapter.SubjectID WHERE CC_Subject.SubjectID IN (%1)"),
            t.presets.subjectIds);
        break;
    default:
        subjectIds = subjectsOf(chapterIds);
        break;
    }
    t.subjectIds = core::parseIdsLenient(subjectIds);
    t.chapterIds = core::parseIdsLenient(chapterIds);
    t.topicIds = core::parseIdsLenient(topicIds);
    if (type == kSubjectWise && subjectIds.isEmpty())
        return stopAt(Stop::Subjects, kErrNothingLeft, "None of the template's subjects has chapters.");

    // Levels: exactly the template's, of those that still exist.
    if ((type == kUnitTest || type == kObjectiveTest || type == kTypeWise || type == kMarkWise) && !levelIds.isEmpty())
        t.levelIds = core::parseIdsLenient(idsFound(connection(),
            QStringLiteral("SELECT QuestionLevelID FROM CC_QuestionLevel WHERE QuestionLevelID IN (%1)"), levelIds));

    if (type != kSubjectWise && (subjectIds.isEmpty() || chapterIds.isEmpty()))
        return stopAt(Stop::Levels, kErrNothingLeft, "None of the template's chapters exists any more.");

    if (type == kTypeWise) {
        t.commentFont = choices.commentFont;
        t.typeWiseRows = typeWiseRows(choices);
        t.typeWiseLevelIds = core::parseIdsLenient(levelIds);
    }
    if (type == kMarkWise) {
        for (const MarkCount& m : choices.marks)
            t.marks << BuilderTemplate::MarkRow { m.mark.toDouble(), m.count };
        if (t.marks.size() > kPanelRows)
            return stopAt(Stop::Panel, kErrMissingPiece, "The template has more rows than the panel's ten.");
    }
    return t;
}

bool clsTemplate::CreateTemplateQZ(TemplateTarget& builder)
{
    try {
        builder.applyTemplate(ReadTemplateQZ(builder.chosenTemplateId()));
        TemplateHasTopics = false;
        return true;
    } catch (const std::exception& e) {
        // What was set stays: the user can go on from there or choose again.
        TemplateHasTopics = false;
        report(QStringLiteral("CreateTemplateQZ"), e);
        return false;
    }
}
