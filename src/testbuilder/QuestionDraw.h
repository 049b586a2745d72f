#pragma once

// The random drawing of questions for a new test. A draw takes candidates from a query in a stable
// order and picks among those not yet drawn, each at most once, until it has the questions or the
// marks asked for or no candidate is left; a question of a comprehension passage brings every
// approved question of the passage with it. Nothing here shows a window but the message box.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

namespace core {
class RandomSource;
}
namespace db {
class Connection;
}

namespace testbuilder {

// What a generation reads of the builder window; the caller fills it before the store draws.
struct GenerationContext
{
    QString boardIds; // the boards selected in the builder: passages come only from questions under them
    bool calculateFromQuestionDuration = false; // "Calculate Based on Question Duration"
    bool fromPreviousTest = false; // "Create Test from Previous Test"
    bool preserveSelectionOrder = false; // the picker's "Preserve Question order as Question Selected"
    QString sectionCommentFont; // the font of a question-type-wise test's section comments
    core::RandomSource* random = nullptr; // nullptr: the program's own source
};

struct Candidate
{
    qint64 id = 0;
    double marks = 0;
    double duration = 0; // minutes
    bool durationMissing = true; // no duration set: none, blank or 0
    qint64 groupId = 0;
};

// The result of one draw: the questions in drawing order, their marks and their minutes (a question
// without a duration counts 0), and whether whole passages took it beyond what was asked.
struct DrawResult
{
    bool ok = false;
    QList<qint64> ids;
    double marks = 0;
    double durationMinutes = 0;
    bool overflow = false;
};

class QuestionDraw
{
public:
    QuestionDraw(db::Connection& conn, const GenerationContext& context);

    // The approved questions of the conditions (" WHERE ..." of CC_Question, possibly empty), those
    // whose type is in orderTypes first, then by id; questions taken earlier in this generation, and
    // with applyExclusions those of ExcludedQuestionIDList, are left out.
    QList<Candidate> candidates(const QString& where, const QVariantList& params, const QString& orderTypes = QString(),
        bool applyExclusions = true);

    // Draws n questions. groupMarks above 0 takes only the passage questions of those marks.
    // A shortage shows the not-enough message; an empty pool the no-data message.
    DrawResult toCount(const QList<Candidate>& pool, int n, double groupMarks = 0);
    // Draws questions worth exactly target marks; only a passage may take it beyond. A single question
    // that would overshoot either replaces an earlier one of the excess marks or is passed over.
    DrawResult toMarks(const QList<Candidate>& pool, double target);

    // The approved questions of the passage of a question, from the builder's boards (marks above 0:
    // only those of those marks); none when the question belongs to no passage.
    QList<Candidate> passageOf(qint64 questionId, double marks = 0);

    void showCountOverflow() const;
    void showMarksOverflow() const;
    void showNotEnough(qint64 requested, qint64 available) const;

    const QSet<qint64>& taken() const { return m_taken; }
    // Every question drawn in this generation, as read.
    const QHash<qint64, Candidate>& drawn() const { return m_known; }

private:
    const QList<Candidate>& passage(qint64 groupId, double marks);
    void take(DrawResult& d, const Candidate& c);
    void untake(DrawResult& d);
    // Sums the minutes of the draw; asks first about questions without a duration.
    bool settleDurations(DrawResult& d, bool marksWording);

    db::Connection& m_conn;
    GenerationContext m_context;
    core::RandomSource& m_random;
    QSet<qint64> m_excluded;
    QSet<qint64> m_taken;
    QHash<qint64, Candidate> m_known; // every question drawn, for its duration
    QHash<QString, QList<Candidate>> m_passages;
};

} // namespace testbuilder

namespace modMainModule {

// The questions in paper order, each followed by ",": objective types first, then subjective ones,
// then every other type, each group by subject; the given order within. Unknown ids are left out and
// a question listed twice comes once.
QString GetQuestionsByTypeGroup(const QString& questionIds);

} // namespace modMainModule
