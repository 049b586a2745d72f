// A stored template read for the template window: its choices and the ids among them still stored,
// as a plain value the window sets on its own controls.

#include "templates/clsTemplate.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"

using namespace modMainModule;
using namespace TemplateParameter;

namespace {

constexpr long kErrMissingPiece = 9; // a piece or field the layout needs is not there
constexpr long kErrTypeMismatch = 13;
constexpr long kErrNoRecord = 3021;

[[noreturn]] void fail(long number, const QString& what)
{
    throw platform::Error(number, what);
}

QList<qint64> column(const QString& sql, const QVariantList& params = {})
{
    QList<qint64> values;
    db::Statement st(*DBConnection, sql);
    st.bindAll(params);
    while (st.step())
        values << st.value(0).toLongLong();
    return values;
}

struct StoredRow
{
    int storedType = 0;
    QString parameter;
    QVariant duration;
    qint64 boardId = 0;
    qint64 classId = 0;
};

// The template by its id; its subject rows are joined on the same id, and a template that has none
// still loads (its subjects come back from its chapters).
StoredRow readRow(qint64 templateId)
{
    db::Statement st(*DBConnection,
        QStringLiteral("SELECT t.Parameter, t.testtypeId, t.Duration, t.BoardId, t.ClassId, ts.SubjectID "
                       "FROM T_Template t LEFT JOIN T_TemplateSubject ts ON ts.TemplateID = t.TemplateID "
                       "WHERE t.TemplateID = ?"));
    st.bindAll({ templateId });
    if (!st.step())
        fail(kErrNoRecord, QStringLiteral("The template no longer exists."));
    StoredRow row;
    row.parameter = st.value(0).toString();
    row.storedType = int(selection::leadingNumber(st.value(1).toString()));
    row.duration = st.value(2);
    row.boardId = st.value(3).toLongLong();
    row.classId = st.value(4).toLongLong();
    return row;
}

// The keyed pieces the layout reads must all be there; the reader itself tolerates their absence.
void checkPieces(int storedType, const QString& parameter)
{
    const QStringList pieces = parameter.split(QLatin1Char(';'));
    const int at = pieces.value(0).split(QLatin1Char('=')).value(0) == QLatin1String("chId") ? 0 : 1;
    const auto keyed = [&](int index, const char* what) {
        if (index >= pieces.size() || !pieces.at(index).contains(QLatin1Char('=')))
            fail(kErrMissingPiece, QStringLiteral("The template has no %1.").arg(QLatin1String(what)));
    };
    if (at == 1)
        keyed(0, "topic list");
    keyed(at, "chapter list");
    keyed(at + 1, "level list");
    if (layoutOf(storedType) == Layout::Count) {
        keyed(at + 2, "question count");
        bool number = false;
        pieces.at(at + 2).split(QLatin1Char('=')).value(1).trimmed().toDouble(&number);
        if (!number)
            fail(kErrTypeMismatch, QStringLiteral("The template's question count is not a number."));
        if (at + 3 >= pieces.size())
            fail(kErrMissingPiece, QStringLiteral("The template has no total marks."));
    } else if (layoutOf(storedType) == Layout::Marks) {
        keyed(at + 2, "mark list");
        const QStringList entries = pieces.at(at + 2).split(QLatin1Char('=')).value(1).split(QLatin1Char(','));
        for (int i = 0; i + 1 < entries.size(); ++i)
            if (!entries.at(i).contains(QLatin1Char('-')))
                fail(kErrMissingPiece, QStringLiteral("A mark row of the template has no count."));
    }
}

// The fields of a selection string, one list per field, of the entries whose ids are whole numbers.
struct SelectionFields
{
    QStringList field[4];
};

SelectionFields readSelection(int storedType, const QString& selection)
{
    const int fields = storedType == kSubjectWise ? 3 : 4;
    // The id fields of each type: the rest are counts and section numbers.
    const int idFields = storedType == kTopicWise ? 3 : 2;
    SelectionFields out;
    for (const QString& entry : selection.split(QLatin1Char(','))) {
        const QStringList f = entry.split(QLatin1Char('='));
        if (entry.isEmpty() || f.size() < fields)
            fail(kErrMissingPiece, QStringLiteral("An entry of the template's selection is incomplete."));
        bool ids = true;
        for (int i = 0; i < idFields; ++i)
            ids = ids && core::isIdList(f.at(i), core::Blanks::Allowed);
        if (!ids)
            continue;
        for (int i = 0; i < fields; ++i)
            out.field[i] << f.at(i).trimmed();
    }
    return out;
}

} // namespace

StoredTemplate clsTemplate::ReadStoredTemplate(qint64 templateId)
{
    using Stop = StoredTemplate::Stop;
    const StoredRow row = readRow(templateId);
    StoredTemplate t;
    t.storedType = row.storedType;
    t.boardId = row.boardId;
    t.classId = row.classId;
    const int type = row.storedType;
    if (type == kTypeWise)
        return t;

    const Layout layout = layoutOf(type);
    Choices c;
    SelectionFields sel;
    try {
        if (layout == Layout::Count || layout == Layout::Marks) {
            checkPieces(type, row.parameter);
            c = read(type, row.parameter);
            c.topicIds = core::joinIds(core::parseIdsLenient(c.topicIds));
            c.chapterIds = core::joinIds(core::parseIdsLenient(c.chapterIds));
            c.levelIds = core::joinIds(core::parseIdsLenient(c.levelIds));
        } else if (layout == Layout::Selection) {
            sel = readSelection(type, row.parameter);
        }
    } catch (const platform::Error& e) {
        t.stop = Stop::Course;
        t.errorNumber = e.number();
        t.errorText = e.description();
        return t;
    }
    t.choices = c;

    QString chapterIds = c.chapterIds;
    QString topicIds = c.topicIds;
    QString subjectSource; // the ids the subjects are found from: chapters, or the template's subjects
    QString subjectSql = QStringLiteral("SELECT DISTINCT SubjectID FROM CC_Chapter WHERE ChapterID IN (%1) "
                                        "ORDER BY SubjectID");
    if (layout == Layout::Selection) {
        // Each field of the entries becomes one preset, which the dialog reads when it fills.
        QString* const chapterWise[]
            = { &t.presets.chapterIds, &t.presets.typeIds, &t.presets.counts, &t.presets.sectionNos };
        QString* const topicWise[]
            = { &t.presets.chapterIds, &t.presets.topicIds, &t.presets.typeIds, &t.presets.counts };
        QString* const subjectWise[] = { &t.presets.subjectIds, &t.presets.typeIds, &t.presets.counts, nullptr };
        QString* const* presets = type == kChapterWise ? chapterWise : type == kTopicWise ? topicWise : subjectWise;
        for (int f = 0; f < 4; ++f)
            if (presets[f])
                *presets[f] = sel.field[f].join(QLatin1Char(','));
    }
    if (type == kChapterWise || type == kTopicWise)
        chapterIds = core::joinIds(core::parseIdsLenient(t.presets.chapterIds));
    if (type == kTopicWise)
        topicIds = core::joinIds(core::parseIdsLenient(t.presets.topicIds));
    if (type == kSubjectWise) {
        // Only a subject with chapters can give the dialog questions.
        subjectSql = QStringLiteral("SELECT DISTINCT CC_Subject.SubjectID FROM CC_Subject INNER JOIN CC_Chapter "
                                    "ON CC_Chapter.SubjectID = CC_Subject.SubjectID WHERE CC_Subject.SubjectID "
                                    "IN (%1) ORDER BY CC_Subject.SubjectID");
        subjectSource = core::joinIds(core::parseIdsLenient(t.presets.subjectIds));
    } else {
        subjectSource = chapterIds;
    }
    t.chapterIds = chapterIds;
    t.topicIds = topicIds;

    // The subjects: those of the template's chapters (or its own, subject-wise) that still exist.
    if (!subjectSource.isEmpty())
        t.subjectIds = column(subjectSql.arg(subjectSource));

    if (row.duration.isNull()) {
        t.stop = Stop::Duration;
        t.errorNumber = kErrTypeMismatch;
        t.errorText = QStringLiteral("The template has no duration.");
        return t;
    }
    t.duration = splitDuration(int(row.duration.toLongLong()));

    if (type != kSubjectWise) {
        // The chapters by id: of a topic-wise template those of its topics.
        if (type == kTopicWise && !topicIds.isEmpty())
            t.chapterIdsFound
                = column(QStringLiteral("SELECT DISTINCT ChapterID FROM CC_Topic WHERE TopicID IN (%1)").arg(topicIds));
        else if (!chapterIds.isEmpty())
            t.chapterIdsFound = column(QStringLiteral("SELECT DISTINCT CC_Chapter.ChapterID FROM CC_Chapter LEFT JOIN "
                                                      "CC_Topic ON CC_Topic.ChapterID = CC_Chapter.ChapterID WHERE "
                                                      "CC_Chapter.ChapterID IN (%1)")
                                           .arg(chapterIds));
        if (!topicIds.isEmpty() && !chapterIds.isEmpty())
            t.topicIdsFound = column(QStringLiteral("SELECT CC_Topic.TopicID FROM CC_Chapter LEFT JOIN CC_Topic ON "
                                                    "CC_Topic.ChapterID = CC_Chapter.ChapterID WHERE "
                                                    "CC_Chapter.ChapterID IN (%1) AND CC_Topic.TopicID IN (%2)")
                                         .arg(chapterIds, topicIds));
    }
    return t;
}

bool clsTemplate::CreateTemplate(qint64 templateId, const std::function<void(const StoredTemplate&)>& apply)
{
    m_refusedEdit = false;
    try {
        CheckNetworkConnection();
        const StoredTemplate stored = ReadStoredTemplate(templateId);
        if (stored.storedType == kTypeWise) {
            // The editor cannot write this layout back: saving from the mark-wise face would turn it
            // into another type and lose its question types, counts to solve and comments.
            m_refusedEdit = true;
            ShowAlert(QString(), -1,
                QStringLiteral("A question-type-wise template cannot be changed here. Apply it in the test builder "
                               "instead."),
                64, ActiveFormTitle);
            return false;
        }
        apply(stored);
        TemplateHasTopics = false;
        return true;
    } catch (const std::exception& e) {
        // What was set stays; the topic flag must not outlive the load.
        TemplateHasTopics = false;
        report(QStringLiteral("CreateTemplate"), e);
        return false;
    }
}
