/*
 * Draws random questions for a new test and orders a given question list for the paper. The
 * candidates() method reads approved questions into a pool, leaving out those already taken in
 * this generation and, when asked, the excluded ones. The toCount() and toMarks() methods pick
 * from that pool through Undrawn. A question that belongs to a passage pulls in the whole passage,
 * which passage() reads once per group and marks and then caches. The take() method records each
 * pick in m_taken and m_known, and settleDurations() sums the minutes. A failed draw gives its ids
 * back through untake(), so later draws in the same generation can pick them again.
 */
#include "testbuilder/QuestionDraw.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/RandomSource.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "platform/ColumnReads.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "selection/TestBuilderState.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace testbuilder {

namespace {

// Marks are decimals (0.5 is common): sums are compared with a tolerance far below any real mark.
constexpr double kMarksTolerance = 1e-6;

const QString kCrLf = QStringLiteral("\r\n");

// A candidate from a row of QuestionID, Marks, Duration, GroupId, its id read already. Draws read
// thousands of rows, so numbers are read as they are stored. A duration of none, blank or 0 is
// missing: whatever it is stored as, that is a duration that reads as 0.
Candidate candidateAt(const db::Statement& st, qint64 id)
{
    Candidate c;
    c.id = id;
    c.marks = db::doubleAt(st, 1);
    c.duration = db::doubleAt(st, 2);
    c.durationMissing = c.duration == 0;
    c.groupId = db::int64At(st, 3);
    return c;
}

void notice(const QString& text)
{
    modMainModule::ShowAlert(QString(), -1, text, 0, QString());
}

void showNoData()
{
    modMainModule::ShowAlert(QString(), -1,
        modMainModule::GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found")), 0,
        modMainModule::ActiveFormTitle);
}

// The candidates a draw has not picked yet: every one is equally likely at each pick, and the one
// picked leaves, so a draw ends after at most as many picks as there are candidates.
class Undrawn
{
public:
    // The pool is held by reference, so it must outlive the Undrawn; toCount and toMarks build it
    // from their own parameter and drop it before returning.
    Undrawn(const QList<Candidate>& pool, core::RandomSource& random)
        : m_pool(pool)
        , m_random(random)
        , m_order(pool.size())
        , m_left(int(pool.size()))
    {
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    bool isEmpty() const { return m_left == 0; }
    // Swap-remove on the index list: with m_order [0,1,2,3] and a draw of 1, index 1 is returned,
    // slot 1 takes the last live entry 3, and m_left drops to 3. Each pick is O(1) and no index
    // repeats.
    const Candidate& pick()
    {
        const int i = int(m_random.below(std::uint64_t(m_left)));
        const int index = m_order.at(i);
        m_order[i] = m_order.at(--m_left);
        return m_pool.at(index);
    }

private:
    const QList<Candidate>& m_pool;
    core::RandomSource& m_random;
    QList<int> m_order;
    int m_left;
};

} // namespace

QuestionDraw::QuestionDraw(db::Connection& conn, const GenerationContext& context)
    : m_conn(conn)
    , m_context(context)
    , m_random(context.random ? *context.random : core::programRandom())
{
    // The exclusion list is read once here, so later changes to ExcludedQuestionIDList do not
    // reach this generation.
    const QList<qint64> excluded = core::parseIdsOrFail(modMainModule::ExcludedQuestionIDList);
    m_excluded.reserve(excluded.size());
    for (qint64 id : excluded)
        m_excluded.insert(id);
}

QList<Candidate> QuestionDraw::candidates(
    const QString& where, const QVariantList& params, const QString& orderTypes, bool applyExclusions)
{
    // A non-empty where must begin with " WHERE", because the approval test is joined to it with "
    // AND ".
    QString sql = QStringLiteral("SELECT QuestionID, Marks, Duration, GroupId FROM CC_Question") + where
        + (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("IsApproved <> 0");
    const bool typesFirst = !orderTypes.trimmed().isEmpty();
    if (typesFirst) {
        // orderTypes is pasted into the SQL text, so it is checked first; a list that is not ids
        // throws error 13 before any query runs.
        if (!core::isIdList(orderTypes, core::Blanks::Allowed))
            throw platform::Error(13, QStringLiteral("Type mismatch"));
        // The listed types first, as the lists of the builder show them, then by id.
        sql += QStringLiteral(" ORDER BY (QuestionTypeID IN (%1)) DESC, +QuestionID").arg(orderTypes);
    }
    // Otherwise the candidates are read in the order of the index that finds them, which holds
    // everything read of them, and put in id order here: cheaper than the database's sorting.
    QList<Candidate> pool;
    db::Statement st(m_conn, sql);
    st.bindAll(params);
    while (st.step()) {
        const qint64 id = db::int64At(st, 0);
        // Taken and excluded questions are dropped while reading rather than in SQL, which keeps
        // the query text the same for every draw.
        if (m_taken.contains(id) || (applyExclusions && m_excluded.contains(id)))
            continue;
        pool << candidateAt(st, id);
    }
    if (!typesFirst)
        std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
    return pool;
}

const QList<Candidate>& QuestionDraw::passage(qint64 groupId, double marks)
{
    // The cache key holds the marks filter too, so group 12 unfiltered ("12/0") and group 12 at
    // 2.5 marks ("12/2.5") are cached apart.
    const QString key = QStringLiteral("%1/%2").arg(groupId).arg(marks);
    auto found = m_passages.constFind(key);
    if (found != m_passages.constEnd())
        return *found;
    QList<Candidate> members;
    const QString boards = m_context.boardIds.trimmed();
    // A passage comes with all its approved questions, whatever chapter, topic, level or type they
    // have, but only from the boards chosen in the builder.
    if (!boards.isEmpty() && core::isIdList(boards, core::Blanks::Allowed)) {
        QString sql = QStringLiteral(
            "SELECT CC_Question.QuestionID, CC_Question.Marks, CC_Question.Duration, CC_Question.GroupId "
            "FROM CC_Question INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID "
            "INNER JOIN CC_Subject ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
            "INNER JOIN CC_Class ON CC_Class.ClassID = CC_Subject.ClassID "
            "WHERE CC_Question.GroupId = ? AND CC_Class.BoardID IN (%1) AND CC_Question.IsApproved <> 0")
                          .arg(boards);
        QVariantList params { groupId };
        if (marks > 0) {
            sql += QStringLiteral(" AND CC_Question.Marks = ?");
            params << marks;
        }
        sql += QStringLiteral(" ORDER BY CC_Question.QuestionID");
        db::Statement st(m_conn, sql);
        st.bindAll(params);
        while (st.step())
            members << candidateAt(st, db::int64At(st, 0));
    }
    return *m_passages.insert(key, members);
}

QList<Candidate> QuestionDraw::passageOf(qint64 questionId, double marks)
{
    const QVariant group
        = m_conn.scalar(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionID = ?"), { questionId });
    // A question that is missing or has a null GroupId counts as group 0, which means no passage.
    const qint64 groupId = group.isNull() ? 0 : group.toLongLong();
    return groupId != 0 ? passage(groupId, marks) : QList<Candidate>();
}

void QuestionDraw::take(DrawResult& d, const Candidate& c)
{
    // Duplicates are ignored: a picked question is normally also a member of its own passage, so
    // it enters the result once, at its id-order place among the members.
    if (m_taken.contains(c.id))
        return;
    m_taken.insert(c.id);
    m_known.insert(c.id, c);
    d.ids << c.id;
    d.marks += c.marks;
}

// Releases every id of the draw so later draws can pick them, then resets the result, which leaves
// ok false, the ids empty and the marks at 0.
void QuestionDraw::untake(DrawResult& d)
{
    for (qint64 id : d.ids)
        m_taken.remove(id);
    d = DrawResult();
}

DrawResult QuestionDraw::toCount(const QList<Candidate>& pool, int n, double groupMarks)
{
    DrawResult d;
    if (pool.isEmpty()) {
        showNoData();
        return d;
    }
    Undrawn undrawn(pool, m_random);
    while (d.ids.size() < n && !undrawn.isEmpty()) {
        const Candidate& c = undrawn.pick();
        // A passage member that is picked later on its own is skipped, but it still counts toward
        // n through the passage that brought it.
        if (m_taken.contains(c.id))
            continue; // came with a passage drawn before
        // Members come in id order and are filtered to groupMarks when that is above 0; the picked
        // question is added after them unless it was already among them.
        if (c.groupId != 0)
            for (const Candidate& member : passage(c.groupId, groupMarks))
                take(d, member);
        take(d, c);
    }
    // The message reports the pool size as the number available, not the number of ids gathered.
    if (d.ids.size() < n) {
        showNotEnough(n, pool.size());
        untake(d);
        return d;
    }
    // n counts ids, so a passage can overshoot: with n=5, 4 taken and a 3-question passage picked,
    // the draw ends with 7 ids and overflow set.
    d.overflow = d.ids.size() > n;
    d.ok = settleDurations(d, false);
    return d;
}

DrawResult QuestionDraw::toMarks(const QList<Candidate>& pool, double target)
{
    DrawResult d;
    if (pool.isEmpty()) {
        showNoData();
        return d;
    }
    Undrawn undrawn(pool, m_random);
    QList<Candidate> singles; // in drawing order
    // Loops until the marks reach the target within tolerance or the pool runs out; a passage draw
    // can end above it.
    while (d.marks < target - kMarksTolerance && !undrawn.isEmpty()) {
        const Candidate& c = undrawn.pick();
        if (m_taken.contains(c.id))
            continue;
        // Marks 0 loads the passage at every mark. A question whose group has no members here is
        // handled below as a single question.
        const QList<Candidate>& members = c.groupId != 0 ? passage(c.groupId, 0) : QList<Candidate>();
        if (!members.isEmpty()) {
            // A passage is taken whole, even beyond the target.
            for (const Candidate& member : members)
                take(d, member);
            take(d, c);
            continue;
        }
        if (d.marks + c.marks <= target + kMarksTolerance) {
            take(d, c);
            singles << c;
            continue;
        }
        // Overshooting: an earlier question of exactly the excess makes room for this one.
        const double excess = d.marks + c.marks - target;
        const auto same = std::find_if(singles.cbegin(), singles.cend(),
            [&](const Candidate& s) { return std::abs(s.marks - excess) < kMarksTolerance; });
        if (same != singles.cend()) {
            d.ids.removeOne(same->id);
            m_taken.remove(same->id);
            d.marks -= same->marks;
            take(d, c);
            break;
        }
        // Passed over: it is drawn and never comes again in this draw.
    }
    // Falling short releases every question of the draw and reports nothing as taken.
    if (d.marks < target - kMarksTolerance) {
        notice(
            QStringLiteral("Requested number of question not found.") + kCrLf + QStringLiteral("Please try again. "));
        untake(d);
        return d;
    }
    // Only whole passages can push the marks beyond the target, since singles never overshoot.
    d.overflow = d.marks > target + kMarksTolerance;
    d.ok = settleDurations(d, true);
    return d;
}

bool QuestionDraw::settleDurations(DrawResult& d, bool marksWording)
{
    QStringList missing;
    double total = 0;
    // Questions without a duration add 0 to the total and are listed by id for the question below.
    for (qint64 id : d.ids) {
        const Candidate c = m_known.value(id);
        total += c.duration;
        if (c.durationMissing)
            missing << QString::number(id);
    }
    // The question is asked only when the test's time comes from question durations; otherwise
    // missing durations just count 0.
    if (!missing.isEmpty() && m_context.calculateFromQuestionDuration) {
        const QString text = marksWording ? QStringLiteral("Duration has not been set for questions id ")
                + missing.join(QLatin1Char(',')) + QStringLiteral(" in the test. Do you want to continue?")
                                          : QStringLiteral("Duration has not been set for question ids: ")
                + missing.join(QLatin1Char(',')) + QStringLiteral(" in the test. Do you want to continue?");
        // Any answer other than 6 releases the draw and fails it. marksWording only chooses
        // between the two message texts.
        if (modMainModule::ShowAlert(QString(), -1, text, 4, QString()) != 6) {
            untake(d);
            return false;
        }
    }
    d.durationMinutes = total;
    return true;
}

void QuestionDraw::showNotEnough(qint64 requested, qint64 available) const
{
    notice(QStringLiteral("There are not enough questions available") + kCrLf
        + QStringLiteral("in the database which meet the specified criteria.") + kCrLf
        + QStringLiteral("Requested questions: ") + QString::number(requested) + kCrLf
        + QStringLiteral(" Available questions: ") + QString::number(available));
}

void QuestionDraw::showCountOverflow() const
{
    notice(QStringLiteral("Please note that the selected number of questions in comprehension type category ") + kCrLf
        + QStringLiteral("did not total up to requested number of questions.") + kCrLf
        + QStringLiteral("So there may be extra questions selected."));
}

void QuestionDraw::showMarksOverflow() const
{
    notice(QStringLiteral("Please note that the selected number of questions in comprehension type category ") + kCrLf
        + QStringLiteral("did not total up to requested number of marks.") + kCrLf
        + QStringLiteral("So there may be extra questions selected."));
}

} // namespace testbuilder

namespace modMainModule {

QString GetQuestionsByTypeGroup(const QString& questionIds)
{
    // An empty id list returns an empty string without touching the database.
    const QList<qint64> given = core::parseIdsOrFail(questionIds);
    if (given.isEmpty())
        return QString();
    db::Connection& conn = SharedConnection();
    // Group of each question: 0 objective, 1 subjective, 2 any other (multistep, complete answer and
    // the types based on them), then its subject.
    struct Placed
    {
        int group = 2;
        qint64 subject = 0;
    };
    QHash<qint64, Placed> placed;
    // A question is grouped by its own type or by the base type in QuestionTypeID1. The LEFT JOIN
    // keeps types that have no CC_QuestionType row, and the inner joins drop questions without a
    // chapter or subject.
    db::Statement st(conn,
        QStringLiteral("SELECT CC_Question.QuestionID, "
                       "CASE WHEN CC_Question.QuestionTypeID IN (%2) "
                       "OR CC_QuestionType.QuestionTypeID1 IN (%2) THEN 0 "
                       "WHEN CC_Question.QuestionTypeID IN (%3) "
                       "OR CC_QuestionType.QuestionTypeID1 IN (%3) THEN 1 ELSE 2 END, "
                       "CC_Chapter.SubjectID "
                       "FROM CC_Question INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                       "INNER JOIN CC_Subject ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                       "LEFT JOIN CC_QuestionType ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID "
                       "WHERE CC_Question.QuestionID IN (%1)")
            .arg(core::joinIds(given),
                questionkinds::sqlList({ questionkinds::SingleCorrect, questionkinds::MultipleCorrect,
                    questionkinds::TrueFalse, questionkinds::Comprehension, questionkinds::IntegerType,
                    questionkinds::MatchThePairs, questionkinds::AssertionReason }),
                questionkinds::sqlList({ questionkinds::FillInTheBlanks, questionkinds::VeryShortAnswer,
                    questionkinds::ShortAnswer, questionkinds::MediumAnswer, questionkinds::LongDescriptive })));
    while (st.step())
        placed.insert(st.value(0).toLongLong(), Placed { st.value(1).toInt(), st.value(2).toLongLong() });
    QList<qint64> ordered;
    QSet<qint64> seen;
    // Keeps the first place of each id and drops ids the query did not return.
    for (qint64 id : given)
        if (placed.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            ordered << id;
        }
    // The stable sort keeps the given order within a group and subject: "7,3,7,9", where 3 is
    // subjective and 7 and 9 are objective in one subject, gives "7,9,3,".
    std::stable_sort(ordered.begin(), ordered.end(), [&](qint64 a, qint64 b) {
        const Placed& pa = placed[a];
        const Placed& pb = placed[b];
        return pa.group != pb.group ? pa.group < pb.group : pa.subject < pb.subject;
    });
    QString out;
    for (qint64 id : ordered)
        out += QString::number(id) + QLatin1Char(',');
    return out;
}

} // namespace modMainModule
