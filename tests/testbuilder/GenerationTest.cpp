// Drawing questions for a new test and storing it: the picking core on seeded and scripted sources,
// the choosers of every test type over a small bank, and the all-or-nothing pipeline.

#include "BuilderTestSupport.h"

#include "core/CustomTestFormats.h"
#include "core/RandomSource.h"
#include "platform/Error.h"
#include "testbuilder/QuestionDraw.h"
#include "testbuilder/clsQuizloom.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <deque>

using namespace modMainModule;
using testbuilder::Candidate;
using testbuilder::QuestionDraw;

namespace {

// Answers the indexes it is given, in order; 0 once they are used up.
class ScriptedRandom : public core::RandomSource
{
public:
    // Takes the script by value and moves it in, so each instance uses up its own copy and the
    // caller's list is left as it was.
    explicit ScriptedRandom(std::deque<std::uint64_t> picks)
        : m_picks(std::move(picks))
    {
    }
    std::uint64_t below(std::uint64_t n) override
    {
        // An empty script answers 0, so a draw that outlasts its script keeps taking whatever sits
        // at index 0 of the candidates still left.
        if (m_picks.empty())
            return 0;
        const std::uint64_t v = m_picks.front();
        m_picks.pop_front();
        // A scripted pick that is not below n also turns into 0, so a script can never point past
        // the candidates left. For example, picks {5} with n = 3 answer 0.
        return v < n ? v : 0;
    }

private:
    std::deque<std::uint64_t> m_picks;
};

// Drops empty entries, so a trailing comma as in "100,101," adds nothing. Keeps only the part
// before the first '-', so "102-3" counts as 102 and section tags do not affect the comparison.
// Because of the set, order and repeats are lost as well.
QSet<qint64> idSet(const QString& list)
{
    QSet<qint64> out;
    for (const QString& e : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.insert(e.section(QLatin1Char('-'), 0, 0).toLongLong());
    return out;
}

class Generation : public BuilderTest
{
protected:
    // Resets the level and exclusion lists, the duration total and the test type before each test,
    // so nothing one test sets reaches the next. It also empties the question bank, so each test
    // sees only the rows it adds.
    void SetUp() override
    {
        BuilderTest::SetUp();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        TestDurationTotal = 0;
        CurrentTestTypeID = 0;
        exec(QStringLiteral("DELETE FROM CC_Question"));
        // The board list limits which members a passage brings along. The passage tests below
        // expect chapter 4 to be left out under board "1".
        store.Generation.boardIds = QStringLiteral("1");
        // Every draw made through the fixture's store uses the fixed seed, so it comes out the
        // same on each run.
        store.Generation.random = &seeded;
    }

    // Brace order is id, chapter, type, marks, level, approved, group, topic, duration, and
    // unnamed fields keep their defaults. For example, { 0, 1, 11, 2, 1, true, 7 } is an approved
    // level-1 type-11 question of chapter 1, worth 2 marks, in group 7. Group 0 means the question
    // is in no passage.
    struct Q
    {
        qint64 id;
        qint64 chapter;
        qint64 type = 1;
        double marks = 1;
        qint64 level = 1;
        bool approved = true;
        qint64 group = 0;
        qint64 topic = 0;
        // The duration is a QVariant so a test can store a null, text or a number and see how the
        // draw reads it.
        QVariant duration = 1;
    };

    void add(const Q& q)
    {
        // The bind list follows the column order of the INSERT, where topic comes before type.
        // That differs from the field order, so a new field must be placed in both lists. Approval
        // is stored as 1 or 0.
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                            "Marks, Duration, IsApproved, GroupId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { q.id, q.chapter, q.topic, q.type, q.level, q.marks, q.duration, q.approved ? 1 : 0, q.group });
    }

    // Questions first..last of one chapter, all alike.
    void addRange(qint64 first, qint64 last, Q like)
    {
        // All the rows are committed together. The like argument is a copy, so setting its id each
        // round does not touch the caller's value.
        conn().begin();
        for (qint64 id = first; id <= last; ++id) {
            like.id = id;
            add(like);
        }
        conn().commit();
    }

    // A column of the test's question rows in paper order.
    QVariantList stored(qint64 testId, const char* column)
    {
        QVariantList out;
        // The column name is pasted into the SQL text rather than bound, because a column cannot
        // be a bound parameter. Only literal column names belong here. ORDER BY ID returns the
        // rows in the order they were inserted.
        db::Statement st(conn(),
            QStringLiteral("SELECT %1 FROM T_CustomTestQues WHERE CustomTestID = ? ORDER BY ID")
                .arg(QLatin1String(column)));
        st.bindAll({ testId });
        while (st.step())
            out << st.value(0);
        return out;
    }

    QList<qint64> storedIds(qint64 testId)
    {
        QList<qint64> ids;
        for (const QVariant& v : stored(testId, "QuestionID"))
            ids << v.toLongLong();
        return ids;
    }

    // A whole generation as the builder runs it; the new test's id or 0.
    qint64 generate(qint64 type, qint16 count, double marks, const QString& typeText, const QString& markText,
        const QString& chapters, const QString& questions = QString(), const QString& topics = QString(),
        const QString& subjects = QStringLiteral("1"))
    {
        // The test header is created first. A non-positive id stops the run before any question is
        // drawn, and GenerateCustomQuestions answers the new id on success and 0 on failure, which
        // the tests below check. The duration text "60" and the name are the same for every call.
        const qint64 id
            = store.GenerateCustomTest(subjects, type, count, marks, QStringLiteral("60"), QStringLiteral("New test"));
        if (id <= 0)
            return 0;
        return store.GenerateCustomQuestions(id, type, count, marks, typeText, markText, chapters, questions, topics);
    }

    // Declared before store and pointed to in SetUp, so the store's draws all come from this one
    // seeded source.
    core::RandomSource seeded { 4419 };
    clsQuizloom store;
};

// ---------------------------------------------------------------------------------------------------
// The picking core

TEST_F(Generation, SameSeedSameQuestionsOtherSeedOthers)
{
    // Forty approved one-mark questions of chapter 1, ids 100 to 139.
    addRange(100, 139, { 0, 1 });
    // A fresh store is built for each call, because a store leaves out what it has drawn before. A
    // second draw on the same store could never repeat the first.
    auto drawWith = [&](std::uint64_t seed) {
        core::RandomSource source(seed);
        clsQuizloom s;
        s.Generation.random = &source;
        // Asks for 8 questions of chapter 1 by count: marks 0 and no topics.
        return s.GetUnitTestQuestions(QStringLiteral("1"), 8, 0, QString());
    };
    const QString first = drawWith(7);
    EXPECT_EQ(idSet(first).size(), 8);
    // Comparing the whole strings checks the order of the questions as well as which ones came.
    EXPECT_EQ(drawWith(7), first);
    // 40 choose 8 is about 77 million, so another seed landing on the same list in the same order
    // is not expected.
    EXPECT_NE(drawWith(8), first);
}

// Every candidate is equally likely: 20,000 draws of 5 from 20 pass a chi-square test at 1 %.
TEST_F(Generation, DrawsAreUniform)
{
    // Twenty candidates with ids 1000 to 1019, each worth one mark.
    QList<Candidate> pool;
    for (int i = 0; i < 20; ++i)
        pool << Candidate { 1000 + i, 1, 1, 0 };
    core::RandomSource source(20261213);
    testbuilder::GenerationContext context;
    context.random = &source;
    std::vector<int> hits(20, 0);
    for (int round = 0; round < 20000; ++round) {
        // A new draw each round, because a draw keeps what it has taken (see taken()) and would
        // leave those out of later rounds.
        QuestionDraw draw(conn(), context);
        const auto r = draw.toCount(pool, 5);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(QSet<qint64>(r.ids.begin(), r.ids.end()).size(), 5);
        for (qint64 id : r.ids)
            ++hits[std::size_t(id - 1000)];
    }
    // 100,000 picks spread over 20 candidates gives 5,000 expected hits each. If every count were
    // off by 100, chi would be 20 × 100² / 5000 = 40 and the test would fail.
    const double expected = 20000.0 * 5 / 20;
    double chi = 0;
    for (int h : hits)
        chi += (h - expected) * (h - expected) / expected;
    EXPECT_LT(chi, 36.19); // 19 degrees of freedom, 1 %
}

// One scripted draw towards a marks target, with its expected outcome.
struct MarksCase
{
    const char* name;
    QList<double> marks; // candidates in id order
    std::deque<std::uint64_t> picks;
    double target;
    // kept holds positions in the marks list, which become ids 500 + position. For example, kept
    // {1, 2} expects ids 501 and 502, in that order.
    QList<int> kept; // positions of the candidates kept, in drawing order; empty: the draw fails
};

class MarksDraw : public Generation, public ::testing::WithParamInterface<MarksCase>
{
};

TEST_P(MarksDraw, ReachesTheMarksExactlyOrFails)
{
    const MarksCase& c = GetParam();
    QList<Candidate> pool;
    for (int i = 0; i < c.marks.size(); ++i)
        pool << Candidate { 500 + i, c.marks.at(i), 1, 0 };
    // The script is copied out of the shared parameter, so each run of the case starts from the
    // same picks.
    ScriptedRandom source(c.picks);
    testbuilder::GenerationContext context;
    context.random = &source;
    QuestionDraw draw(conn(), context);
    const auto r = draw.toMarks(pool, c.target);
    // On failure, the draw must show the shortage message and keep nothing in taken(), so a failed
    // marks draw leaves no partial picks behind.
    if (c.kept.isEmpty()) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested number of question not found.")));
        EXPECT_TRUE(draw.taken().isEmpty());
        return;
    }
    ASSERT_TRUE(r.ok);
    QList<qint64> expected;
    for (int k : c.kept)
        expected << 500 + k;
    EXPECT_EQ(r.ids, expected);
    // The total must equal the target exactly, with no overflow, even with half marks.
    EXPECT_DOUBLE_EQ(r.marks, c.target);
    EXPECT_FALSE(r.overflow);
}

// Picks are indexes among the candidates still undrawn (the last one moves into the gap).
INSTANTIATE_TEST_SUITE_P(Cases, MarksDraw,
    ::testing::Values(
        // 2, 5, 5 towards 10: the 2 makes room for the second 5.
        MarksCase { "TwoFiveFive", { 2, 5, 5 }, { 0, 1, 0 }, 10, { 1, 2 } },
        // 3, 4, 5 towards 10 with nothing else: no exact total, the draw fails rather than storing 7.
        MarksCase { "ThreeFourFiveAlone", { 3, 4, 5 }, { 0, 0, 0 }, 10, {} },
        // 3, 4, 5 then another 3: the 5 is passed over and the draw goes on to exactly 10.
        MarksCase { "ThreeFourFiveThenThree", { 3, 4, 5, 3 }, { 0, 1, 1, 0 }, 10, { 0, 1, 3 } },
        // Half marks add up exactly.
        MarksCase { "Halves", { 0.5, 0.5, 1.5, 2 }, { 0, 0, 0, 0 }, 2.5, { 0, 3 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty asked of exactly twenty: every question comes and no dialog is shown at all, not even a
// warning.
TEST_F(Generation, CountsEqualToTheCandidatesTakeThemAll)
{
    addRange(100, 119, { 0, 1 });
    const QString drawn = store.GetUnitTestQuestions(QStringLiteral("1"), 20, 0, QString());
    EXPECT_EQ(idSet(drawn).size(), 20);
    EXPECT_EQ(dialogs->count(), 0);
}

// A passage of four answers a request for three: all four come, with the overflow lines.
// The picking members take a candidate query: each draw takes only what it selects, never a question
// the generation has drawn already, and ends when the candidates are used up.
TEST_F(Generation, PickingToACountDrawsEachCandidateOnce)
{
    addRange(100, 109, { 0, 1 });
    add({ 110, 2 }); // another chapter: not a candidate
    // The ? is bound to chapter 1 in each call below, which leaves question 110 out.
    const QString query = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE ChapterID = ?");
    const QString first = store.PickRandomQuestions(query, 4, { 1 });
    // Six more after four taken leaves none of the ten, so the two results together must cover the
    // chapter without overlap.
    const QString second = store.PickRandomQuestions(query, 6, { 1 });
    EXPECT_EQ(idSet(first).size(), 4);
    EXPECT_EQ(idSet(second).size(), 6);
    EXPECT_EQ(idSet(first) + idSet(second), idSet(QStringLiteral("100,101,102,103,104,105,106,107,108,109")));
    // The store remembers both earlier draws, so a third request finds nothing and is told "No
    // records found."
    EXPECT_TRUE(store.PickRandomQuestions(query, 1, { 1 }).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No records found.")));
}

TEST_F(Generation, PickingMoreThanTheQueryOffersIsToldAndDrawsNothing)
{
    addRange(100, 102, { 0, 1 });
    const QString query = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE ChapterID = ?");
    // The refusal takes nothing, which the next line shows: all three are still there to be drawn.
    EXPECT_TRUE(store.PickRandomQuestions(query, 5, { 1 }).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral(" Available questions: 3")));
    EXPECT_EQ(idSet(store.PickRandomQuestions(query, 3, { 1 })), idSet(QStringLiteral("100,101,102")));
}

TEST_F(Generation, PickingExceptLeavesOutEarlierRowsAndTagsTheSection)
{
    addRange(100, 104, { 0, 1 });
    // A passage of three in chapter 1, group 7. The query below matches it too, so it counts among
    // the candidates.
    addRange(200, 202, { 0, 1, 11, 1, 1, true, 7 });
    const QString query = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE ChapterID = 1");
    // The list to leave out carries section tags ("100-1"). The result must hold the three other
    // chapter-1 singles and the passage, each tagged with the new section "2".
    const QString drawn = store.PickRandomQuestionsExcept(query, 6, QStringLiteral("2"), QStringLiteral("100-1,101-1"));
    QSet<qint64> ids;
    for (const QString& entry : drawn.split(QLatin1Char(','))) {
        EXPECT_TRUE(entry.endsWith(QStringLiteral("-2"))) << entry.toStdString();
        ids.insert(entry.section(QLatin1Char('-'), 0, 0).toLongLong());
    }
    EXPECT_EQ(ids, idSet(QStringLiteral("102,103,104,200,201,202")));
}

TEST_F(Generation, PickingToMarksReachesTheMarksOrTellsItCannot)
{
    addRange(100, 109, { 0, 1, 1, 1 });
    const QString query = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE ChapterID = 1");
    // Ten one-mark questions: four are drawn here and three more on the next line, which leaves
    // three.
    EXPECT_EQ(idSet(store.PickRandomQuestionsToMarks(query, 4, QStringLiteral("SELECT 10 AS subofmarks"))).size(), 4);
    EXPECT_EQ(idSet(store.PickRandomQuestionsToRowMarks(query, 3)).size(), 3);
    // Three left, six asked.
    EXPECT_TRUE(store.PickRandomQuestionsToRowMarks(query, 6).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested number of question not found.")));
}

TEST_F(Generation, FillingUpTakesWhatIsMissingAsFarAsTheCandidatesGo)
{
    addRange(100, 104, { 0, 1 });
    const QString query = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE ChapterID = 1");
    // Four are wanted and two are listed already, so two more are added. The result ends in a
    // comma, which chopped(1) removes below.
    const QString more = store.FillUpRandomQuestions(query, 4, QStringLiteral("100,101,"), 2);
    EXPECT_TRUE(more.endsWith(QLatin1Char(',')));
    const QSet<qint64> added = idSet(more.chopped(1));
    EXPECT_EQ(added.size(), 2);
    EXPECT_FALSE(added.contains(100) || added.contains(101));
    // Asked for more than is left: what is left, without a shortage message.
    dialogs->clear();
    // The sectioned form of the list is accepted too. Only one question is left after the earlier
    // fill, so the twenty asked bring just that one and no message.
    const QString rest = store.FillUpRandomQuestions(query, 20, QStringLiteral("100-1,101-1"), 2);
    EXPECT_EQ(idSet(rest.chopped(1)) + added, idSet(QStringLiteral("102,103,104")));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Four asked with two listed and nothing left: nothing is missing to fill, so the result is
    // empty.
    EXPECT_TRUE(store.FillUpRandomQuestions(query, 2, QStringLiteral("100,101"), 2).isEmpty());
}

TEST_F(Generation, AComprehensionGroupComesWholeFromTheSelectedBoards)
{
    // The group 9 members, in the field order of Q: 300 is the one chosen, 301 and 302 are in
    // other chapters, 303 is unapproved and 304 has duration 0. Only 300, 301 and 304 pass the
    // board and approval checks.
    add({ 300, 1, 11, 2, 1, true, 9 });
    add({ 301, 2, 11, 1, 1, true, 9 }); // Physics, another chapter
    add({ 302, 4, 11, 1, 1, true, 9 }); // Biology, board South
    add({ 303, 1, 11, 1, 1, false, 9 }); // not approved
    add({ 304, 1, 11, 1, 1, true, 9, 0, 0 }); // no duration
    add({ 310, 1 }); // in no passage
    EXPECT_EQ(store.AddComprehensionGroup(301, 0, 1, 0, 0), QStringLiteral("300,301,304"));
    // Beyond the count or the marks asked for, it still comes whole.
    EXPECT_EQ(store.AddComprehensionGroup(300, 1, 0, 5, 0), QStringLiteral("300,301,304"));
    EXPECT_EQ(store.AddComprehensionGroup(300, 0, 3, 0, 1), QStringLiteral("301,304"));
    // 310 is in no passage and 999 is not in the bank; both give an empty result.
    EXPECT_TRUE(store.AddComprehensionGroup(310, 0, 3, 0, 0).isEmpty());
    EXPECT_TRUE(store.AddComprehensionGroup(999, 0, 3, 0, 0).isEmpty());

    // With durations counted, 304's zero duration brings up a question. Answer 7 drops the group,
    // and answer 6 keeps it whole.
    store.Generation.calculateFromQuestionDuration = true;
    dialogs->answer(7);
    EXPECT_TRUE(store.AddComprehensionGroup(300, 0, 3, 0, 0).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Duration has not been set for questions id 304 in the test.")));
    dialogs->answer(6);
    EXPECT_EQ(store.AddComprehensionGroup(300, 0, 3, 0, 0), QStringLiteral("300,301,304"));
}

TEST_F(Generation, APassageComesWhole)
{
    addRange(200, 203, { 0, 1, 11, 1, 1, true, 7 });
    // Three asked by count, yet the whole passage of four is drawn and the overflow is told in two
    // lines.
    const QString drawn = store.GetUnitTestQuestions(QStringLiteral("1"), 3, 0, QString());
    EXPECT_EQ(idSet(drawn), (QSet<qint64> { 200, 201, 202, 203 }));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("did not total up to requested number of questions.")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("So there may be extra questions selected.")));
}

// A passage's questions in chapters not chosen come with it; those under a board not selected do not.
TEST_F(Generation, PassageMembersOnlyFromSelectedBoards)
{
    add({ 300, 1, 11, 1, 1, true, 9 });
    add({ 301, 2, 11, 1, 1, true, 9 }); // Physics, another chapter
    add({ 302, 4, 11, 1, 1, true, 9 }); // Biology, board South
    add({ 303, 1, 11, 1, 1, false, 9 }); // not approved
    // One question asked, but the passage brings 301 along. 302 is left out by its board and 303
    // by its approval.
    const QString drawn = store.GetUnitTestQuestions(QStringLiteral("1"), 1, 0, QString());
    EXPECT_EQ(idSet(drawn), (QSet<qint64> { 300, 301 }));
}

// Nine 1-mark questions and a passage of three half-mark ones towards 10: every order of drawing ends.
TEST_F(Generation, FractionalPassageTowardsMarksEnds)
{
    // Nine one-mark singles plus passage group 5 of three half-mark questions. Together they reach
    // 10.5, never exactly 10, so each seed must end either empty or with all twelve.
    addRange(400, 408, { 0, 1 });
    addRange(410, 412, { 0, 1, 11, 0.5, 1, true, 5 });
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        core::RandomSource source(seed);
        clsQuizloom s;
        s.Generation.boardIds = QStringLiteral("1");
        s.Generation.random = &source;
        const QString drawn = s.GetUnitTestQuestions(QStringLiteral("1"), 0, 10, QString());
        // An empty result is accepted; the loop checks that every seed finishes.
        if (!drawn.isEmpty()) { // the passage came last and took it to 10.5
            EXPECT_EQ(idSet(drawn).size(), 12);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// What the choosers take

struct ScopeCase
{
    const char* name;
    qint64 type;
    QString chapters;
    QString topics;
    QString excluded;
    // The exact ids the chooser must return; its size is also the count asked for.
    QSet<qint64> expected;
};

class ChooserScope : public Generation, public ::testing::WithParamInterface<ScopeCase>
{
};

// Asking for exactly what the scope holds must return exactly that scope.
TEST_P(ChooserScope, TakesOnlyApprovedQuestionsOfTheScope)
{
    // In the field order of Q, the eighth value is the topic. Questions 3 and 4 have types 12 and
    // 6, which the objective chooser leaves out; question 8 has type 2.
    add({ 1, 1, 1, 1, 1, true, 0, 1 }); // chapter 1, topic 1
    add({ 2, 1, 4, 1, 1, true, 0, 2 }); // chapter 1, topic 2
    add({ 3, 1, 12, 1, 1, true, 0, 1 }); // integer type, topic 1
    add({ 4, 1, 6, 1, 1, true, 0, 1 });
    add({ 5, 1, 1, 1, 1, false, 0, 1 }); // not approved
    add({ 6, 2, 1, 1, 1, true, 0, 3 }); // chapter 2
    add({ 7, 3, 1, 1, 1, true }); // chapter 3, not chosen
    add({ 8, 1, 2, 1, 1, true, 0, 1 });
    const ScopeCase& c = GetParam();
    // The shared exclusion list is set before drawing, and the choosers are expected to honour it.
    ExcludedQuestionIDList = c.excluded;
    QString drawn;
    // The count asked equals the size of the scope, so one question from outside the scope would
    // push out one from inside and fail the set comparison.
    const qint16 n = qint16(c.expected.size());
    // Only types 2, 3 and 4 are drawn; any other value would leave drawn empty. The objective
    // chooser takes its count and marks as text.
    switch (c.type) {
    case 2:
        drawn = store.GetUnitTestQuestions(c.chapters, n, 0, c.topics);
        break;
    case 3:
        drawn = store.GetRandomQ_Virtual_new(c.chapters, n, 0, c.topics);
        break;
    case 4:
        drawn = store.GetObjectiveTestQuestions(c.chapters, QString::number(n), QStringLiteral("0"), c.topics);
        break;
    }
    EXPECT_EQ(idSet(drawn), c.expected);
}

// In these cases, UnitExcluded drops 2 and 6 through the list, FinalIgnoresTopics expects topic
// "1" to change nothing, and ObjectiveTypesOnly leaves out 3 and 4 by their types.
INSTANTIATE_TEST_SUITE_P(Cases, ChooserScope,
    ::testing::Values(ScopeCase { "UnitChapters", 2, "1,2", "", "", { 1, 2, 3, 4, 6, 8 } },
        ScopeCase { "UnitTopics", 2, "1", "1", "", { 1, 3, 4, 8 } },
        ScopeCase { "UnitExcluded", 2, "1,2", "", "2,6", { 1, 3, 4, 8 } },
        ScopeCase { "FinalIgnoresTopics", 3, "1,2", "1", "", { 1, 2, 3, 4, 6, 8 } },
        ScopeCase { "ObjectiveTypesOnly", 4, "1,2", "", "", { 1, 2, 6, 8 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generation, AShortageIsToldAndNothingIsStored)
{
    // Three one-mark questions of level 2, ids 100 to 102.
    addRange(100, 102, { 0, 1, 1, 1, 2 });
    const qint64 before = count(QStringLiteral("T_CustomTest"));
    // Type 13 with "2=5" asks for five level-2 questions, but only three exist. The shortage is
    // told with both numbers and no test header is kept.
    EXPECT_EQ(generate(13, 5, 0, QString(), QStringLiteral("2=5"), QStringLiteral("1")), 0);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested questions: 5")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral(" Available questions: 3")));
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), before);
    EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID > 25")), 0);

    // The unit test says it before drawing, in marks or in questions.
    EXPECT_TRUE(store.GetUnitTestQuestions(QStringLiteral("1"), 0, 20, QString()).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested Marks: 20")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Available Marks: 3")));
}

TEST_F(Generation, LevelWiseRowsInTheirOrder)
{
    addRange(100, 109, { 0, 1, 1, 1, 1 });
    addRange(110, 119, { 0, 1, 1, 1, 3 });
    // "1=4,3=2" asks four of level 1 then two of level 3. The checks below expect that row order
    // in the result: ids under 110 first, then the rest.
    const QStringList drawn
        = store.GetLevelWiseQuestions(0, QStringLiteral("1"), QString(), QStringLiteral("1=4,3=2"), 6, QString())
              .split(QLatin1Char(','));
    ASSERT_EQ(drawn.size(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(drawn.at(i).toLongLong(), 110) << i;
    for (int i = 4; i < 6; ++i)
        EXPECT_GE(drawn.at(i).toLongLong(), 110) << i;
}

TEST_F(Generation, ChapterWiseEntriesCarryTheirSections)
{
    // Chapter 4: one-mark type-1 questions with ids 100 to 109, and two-mark type-6 questions with
    // ids 110 to 119.
    addRange(100, 109, { 0, 4, 1, 1 });
    addRange(110, 119, { 0, 4, 6, 2 });
    // In these rows the fields are chapter, then type (first list) or marks (second), then count
    // and section. The trailing comma adds no row. This gives three entries tagged "-1" and two
    // tagged "-2".
    const QString drawn
        = store.GetChapterWiseQuestions(QStringLiteral("4=1=3=1,4=6=2=2,"), QStringLiteral("4=1=3=1,4=2=2=2,"));
    const QStringList entries = drawn.split(QLatin1Char(','));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^10\\d-1$"))).size(), 3);
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^11\\d-2$"))).size(), 2);
    // The five ids are all different, so no question appears under both rows.
    EXPECT_EQ(idSet(drawn).size(), 5);
}

// A comprehension row that cannot be filled is told, as any other row is, and fails the test.
TEST_F(Generation, AShortComprehensionRowIsTold)
{
    addRange(100, 104, { 0, 1, 1, 1 });
    // The only passage question, group 3, type 11.
    add({ 120, 1, 11, 1, 1, true, 3 });
    // The second row asks for two passage questions where only one exists, so the whole generation
    // returns 0.
    EXPECT_EQ(
        generate(8, 7, 7, QStringLiteral("1=1=5=1,1=11=2=2"), QStringLiteral("1=1=5=1,1=1=2=2"), QStringLiteral("1")),
        0);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested questions: 2")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral(" Available questions: 1")));
}

TEST_F(Generation, TypeWiseWritesItsCommentRows)
{
    // Level-2 one-mark questions of type 4 (ids 100 to 119) and level-1 two-mark questions of type
    // 1 (ids 120 to 129).
    addRange(100, 119, { 0, 1, 4, 1, 2 });
    addRange(120, 129, { 0, 1, 1, 2, 1 });
    store.Generation.sectionCommentFont = QStringLiteral("Verdana");
    // Rows end in '/'. In the order of the checks below the fields are type, marks, count, solve,
    // comment, level and section. The apostrophe and the double quotes in the comment must come
    // back unchanged.
    const qint64 id = generate(6, 15, 10, QStringLiteral("4=1=10=8=Any eight, it's \"all\"=2=2/1=2=5=0=x=1=12/"),
        QString(), QStringLiteral("1"));
    ASSERT_GT(id, 0);
    // Only the first row has a solve count, so only it writes a comment row.
    EXPECT_EQ(count(QStringLiteral("T_Comment"), QStringLiteral("CustomTestID = %1").arg(id)), 1); // solve 0: no row
    EXPECT_EQ(value(QStringLiteral("SELECT SolveQue FROM T_Comment WHERE CustomTestID = ?"), { id }).toInt(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT Mark FROM T_Comment WHERE CustomTestID = ?"), { id }).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT SectionName FROM T_Comment WHERE CustomTestID = ?"), { id }).toString(),
        QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT comment FROM T_Comment WHERE CustomTestID = ?"), { id }).toString(),
        QStringLiteral("Any eight, it's \"all\""));
    EXPECT_EQ(value(QStringLiteral("SELECT commentFont FROM T_Comment WHERE CustomTestID = ?"), { id }).toString(),
        QStringLiteral("Verdana"));
    const QVariantList sections = stored(id, "SectionName");
    // Ten questions are stored under section "2" and five under "12", as the two rows asked.
    EXPECT_EQ(sections.count(QStringLiteral("2")), 10);
    EXPECT_EQ(sections.count(QStringLiteral("12")), 5);
}

// A passage row of a question-type-wise test asks for as many answers as its solve count, however
// many marks the passage drawn carries.
TEST_F(Generation, APassageRowKeepsItsSolveCount)
{
    // A passage of three two-mark questions, six marks in all.
    addRange(200, 202, { 0, 1, 11, 2, 1, true, 7 });
    // The row asks for three questions with solve 2. All three are stored, and the comment keeps 2
    // rather than a number taken from the passage's marks.
    const qint64 id = generate(6, 3, 6, QStringLiteral("11=2=3=2=Answer two=1=1/"), QString(), QStringLiteral("1"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(storedIds(id).size(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT SolveQue FROM T_Comment WHERE CustomTestID = ?"), { id }).toDouble(), 2);
}

// A type or level the builder could not find by name fails the test with nothing stored.
TEST_F(Generation, UnknownTypeOrLevelFailsTheTest)
{
    addRange(100, 119, { 0, 1, 4, 1, 2 });
    const qint64 before = count(QStringLiteral("T_CustomTest"));
    // The first blueprint has an empty type and the second an empty level. Both must fail with "is
    // not known" and leave no header or comment row.
    for (const char* blueprint : { "=1=2=2=x=2=1/", "4=1=2=2=x==1/" }) {
        EXPECT_EQ(generate(6, 2, 2, QLatin1String(blueprint), QString(), QStringLiteral("1")), 0) << blueprint;
        EXPECT_TRUE(dialogs->saw(QStringLiteral("is not known"))) << blueprint;
        dialogs->clear();
    }
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), before);
    EXPECT_EQ(count(QStringLiteral("T_Comment"), QStringLiteral("CustomTestID > 25")), 0);
}

TEST_F(Generation, MarkWiseNeverTakesPassages)
{
    // Ten two-mark singles (ids 100 to 109) and a passage of four two-mark type-11 questions (ids
    // 110 to 113). Without the passage check, a mark-wise draw could take passage members.
    addRange(100, 109, { 0, 1, 1, 2 });
    addRange(110, 113, { 0, 1, 11, 2, 1, true, 4 });
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        core::RandomSource source(seed);
        clsQuizloom s;
        s.Generation.boardIds = QStringLiteral("1");
        s.Generation.random = &source;
        const QSet<qint64> drawn
            = idSet(s.GetMarkWiseQuestions(0, QStringLiteral("1"), QString(), QStringLiteral("2=3"), 3, QString()));
        EXPECT_EQ(drawn.size(), 3);
        for (qint64 id : drawn)
            EXPECT_LT(id, 110);
    }
    // Three of 2 marks where two exist.
    exec(QStringLiteral("UPDATE CC_Question SET Marks = 3 WHERE QuestionID > 101"));
    // On a shortage this chooser returns the text "Error" rather than an empty string.
    EXPECT_EQ(store.GetMarkWiseQuestions(0, QStringLiteral("1"), QString(), QStringLiteral("2=3"), 3, QString()),
        QStringLiteral("Error"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Requested number of question not found.")));
}

TEST_F(Generation, MissingDurationsAreAskedAbout)
{
    // Two questions with duration 0.
    addRange(100, 101, { 0, 1, 1, 1, 1, true, 0, 0, 0 });
    store.Generation.calculateFromQuestionDuration = true;
    // Answer 7 stops the generation with 0; answer 6 on the next try lets it go ahead with the
    // durations as they are.
    dialogs->answer(7);
    EXPECT_EQ(generate(2, 2, 0, QString(), QString(), QStringLiteral("1")), 0);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Duration has not been set for question ids: ")));
    dialogs->answer(6);
    EXPECT_GT(generate(2, 2, 0, QString(), QString(), QStringLiteral("1")), 0);
}

// ---------------------------------------------------------------------------------------------------
// Storing

TEST_F(Generation, PaperOrderGroupsTypesThenSubjects)
{
    // Fields are id, chapter, type, marks. The labels name the subjects of chapters 1 and 3.
    add({ 1, 3, 6, 2 }); // Chemistry, subjective
    add({ 2, 1, 6, 3 }); // Physics, subjective
    add({ 3, 3, 1, 1 }); // Chemistry, objective
    add({ 4, 1, 3, 4 }); // Physics, multistep
    add({ 5, 1, 1, 1 }); // Physics, objective
    add({ 6, 1, 5, 5 }); // Physics, complete answer
    add({ 7, 1, 1, 1, 1, false }); // not approved
    // The 1 listed twice appears once. Within a type, chapter 1 comes before chapter 3 (5 before
    // 3, 2 before 1). The result ends in a comma.
    EXPECT_EQ(GetQuestionsByTypeGroup(QStringLiteral("1,2,3,4,5,6,1")), QStringLiteral("5,3,2,1,4,6,"));

    // Question 7 is unapproved and is not stored. TotalMarks is the sum over the six stored:
    // 2+3+1+4+1+5 = 16.
    const qint64 id = generate(7, 7, 0, QString(), QString(), QStringLiteral("1"), QStringLiteral("1,2,3,4,5,6,7"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(storedIds(id), (QList<qint64> { 5, 3, 2, 1, 4, 6 }));
    EXPECT_EQ(
        value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), 16);
    EXPECT_EQ(
        value(QStringLiteral("SELECT TotalSolve FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), 0);

    // With the selection order kept, "6,1,5,6" is stored as given, less the repeated 6, and the
    // flag is saved on the header.
    store.Generation.preserveSelectionOrder = true;
    const qint64 kept = generate(7, 3, 0, QString(), QString(), QStringLiteral("1"), QStringLiteral("6,1,5,6"));
    EXPECT_EQ(storedIds(kept), (QList<qint64> { 6, 1, 5 }));
    EXPECT_EQ(value(QStringLiteral("SELECT PreserveQuestionOrder FROM T_CustomTest WHERE CustomTestID = ?"), { kept })
                  .toInt(),
        1);
}

TEST_F(Generation, HandPickedListKeepsApprovedQuestionsOnce)
{
    add({ 1, 1, 1, 1 });
    add({ 2, 1, 1, 1, 1, false });
    // The header is created alone here, and its id is then passed to GenerateCustomQuestions,
    // which answers that same id on success.
    const qint64 id
        = store.GenerateCustomTest(QStringLiteral("1"), 8, 2, 2, QStringLiteral("30"), QStringLiteral("Sections"));
    ASSERT_GT(id, 0);
    // What a dialog might hand over: a question no longer approved and one listed twice.
    ASSERT_EQ(
        store.GenerateCustomQuestions(id, 7, 2, 2, QString(), QString(), QString(), QStringLiteral("2,1,1"), QString()),
        id);
    // Question 2 is no longer approved and 1 is listed twice, so one row is stored. TotalMarks is
    // counted from what was stored: 1, not the 2 asked.
    EXPECT_EQ(storedIds(id), (QList<qint64> { 1 }));
    EXPECT_EQ(
        value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), 1);
}

TEST_F(Generation, SubjectRowsKeepTheirPositions)
{
    add({ 1, 1, 1, 1 });
    // The id the next subject row should get, read before generating.
    const qint64 base = value(QStringLiteral("SELECT MAX(TcustomSubjectID) + 1 FROM T_CustomTestSubject")).toLongLong();
    const qint64 id = generate(
        7, 1, 0, QString(), QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("3,,7"));
    ASSERT_GT(id, 0);
    // The subject rows get ids base and base + 2, so the empty entry still uses up an id and the
    // positions stay as listed. The header takes the first subject, 3.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(TcustomSubjectID || '=' || SubjectID) FROM "
                                   "(SELECT * FROM T_CustomTestSubject WHERE CustomTestID = ? ORDER BY 1)"),
                  { id })
                  .toString(),
        QStringLiteral("%1=3,%2=7").arg(base).arg(base + 2));
    EXPECT_EQ(value(QStringLiteral("SELECT SubjectID FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toInt(), 3);
}

// A fault at any insert leaves no row of the test in the four tables, and the id is not given out.
TEST_F(Generation, AFaultLeavesNoRowOfTheTest)
{
    addRange(100, 119, { 0, 1, 4, 1, 2 });
    for (int k : { 1, 3, 5 }) {
        // The temporary trigger fails the k-th question insert of a test: it fires when k - 1 rows
        // are already there. With k = 1, 3 and 5, the fault hits the first, middle and last of the
        // five questions.
        exec(QStringLiteral("CREATE TEMP TRIGGER fault BEFORE INSERT ON T_CustomTestQues "
                            "WHEN (SELECT COUNT(*) FROM T_CustomTestQues WHERE CustomTestID = NEW.CustomTestID) = %1 "
                            "BEGIN SELECT RAISE(ABORT, 'disk fault'); END")
                 .arg(k - 1));
        // The id the failed test would have had. Every row under it must be gone afterwards.
        const qint64 next = value(QStringLiteral("SELECT MAX(CustomTestID) + 1 FROM T_CustomTest")).toLongLong();
        EXPECT_EQ(generate(6, 5, 5, QStringLiteral("4=1=5=5=c=2=1/"), QString(), QStringLiteral("1")), 0) << k;
        EXPECT_TRUE(dialogs->saw(QStringLiteral("disk fault"))) << k;
        EXPECT_EQ(rowsOf(int(next)), 0) << k;
        exec(QStringLiteral("DROP TRIGGER fault"));
        dialogs->clear();
    }
    // No transaction is left open after the failures, so the next generation starts clean.
    EXPECT_EQ(conn().transactionDepth(), 0);
    // With the trigger dropped, the same request succeeds, so the failures above came from the
    // trigger alone.
    EXPECT_GT(generate(6, 5, 5, QStringLiteral("4=1=5=5=c=2=1/"), QString(), QStringLiteral("1")), 0);
}

// A caller's own transaction holds the generation as a savepoint: its rollback takes the test back.
TEST_F(Generation, RunsInsideTheCallersTransaction)
{
    addRange(100, 104, { 0, 1 });
    const qint64 before = count(QStringLiteral("T_CustomTest"));
    {
        // The block ends without a commit, and the check after it expects the new test to be gone.
        db::Transaction outer(conn());
        EXPECT_GT(generate(2, 3, 0, QString(), QString(), QStringLiteral("1")), 0);
        EXPECT_EQ(count(QStringLiteral("T_CustomTest")), before + 1);
    }
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), before);
}

TEST_F(Generation, PreviousTestCopiesItsApprovedQuestions)
{
    add({ 11, 1 });
    // Question 12 is unapproved and is left out. Ten are asked, more than are copied, and this is
    // not treated as a shortage.
    add({ 12, 1, 1, 1, 1, false });
    add({ 21, 1 });
    store.Generation.fromPreviousTest = true;
    const qint64 id = generate(4, 10, 0, QString(), QString(), QStringLiteral("1,2"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(storedIds(id), (QList<qint64> { 11, 21 }));
}

// ---------------------------------------------------------------------------------------------------
// A whole test as the builder asks for it

struct DurationCase
{
    const char* name;
    qint64 type;
    int count;
    double marks;
    QString typeText;
    QString markText;
    QString chapters;
    QString questions;
    // Only the previous-test case sets this.
    bool fromPreviousTest = false;
};

class TestDuration : public Generation, public ::testing::WithParamInterface<DurationCase>
{
};

// The test lasts as long as the questions stored in it, whatever the process-wide total held.
TEST_P(TestDuration, IsTheSumOfTheStoredQuestions)
{
    const DurationCase& c = GetParam();
    for (qint64 id = 101; id <= 110; ++id)
        add({ id, 1, 1, 1, 1, true, 0, 1, double(id - 100) }); // 1 to 10 minutes
    for (qint64 id = 120; id <= 122; ++id)
        add({ id, 1, 11, 2, 1, true, 7, 1, double(id - 117) }); // a passage of 3, 4 and 5 minutes
    add({ 11, 1, 1, 1, 1, true, 0, 1, 7.5 }); // the questions of stored test 1
    // Question 12 has no duration. The sum below counts it as 0.
    add({ 12, 1, 1, 1, 1, true, 0, 1, QVariant() });
    // Set to a value no test could reach by summing. The stored duration must not come from it,
    // and it must still hold 4419 afterwards.
    TestDurationTotal = 4419;
    store.Generation.calculateFromQuestionDuration = true;
    store.Generation.fromPreviousTest = c.fromPreviousTest;
    dialogs->answer(6); // a question without a duration is taken as it is

    testbuilder::CreateRequest r;
    r.testTypeId = c.type;
    r.testTypeText = QStringLiteral("Some type");
    r.testName = QStringLiteral("Timed %1").arg(QLatin1String(c.name));
    r.subjectIds = QStringLiteral("1");
    r.subjectNames = QStringLiteral("1) Physics");
    r.count = c.count;
    r.marks = c.marks;
    r.durationMinutes = 60;
    r.typeString = c.typeText;
    r.markString = c.markText;
    r.chapterIds = c.chapters;
    r.questionIds = c.questions;
    QString details;
    // CreateRequest runs the whole build and fills details with the summary text. The checks below
    // expect the same text to be saved on the header.
    const qint64 id = store.CreateTest(r, &details);
    ASSERT_GT(id, 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // The sum of the durations of the rows actually stored, with a null counted as 0.
    const double sum = value(QStringLiteral("SELECT SUM(IFNULL(CC_Question.Duration, 0)) FROM T_CustomTestQues "
                                            "INNER JOIN CC_Question ON CC_Question.QuestionID = "
                                            "T_CustomTestQues.QuestionID WHERE CustomTestID = ?"),
        { id })
                           .toDouble();
    // A positive sum keeps the equality below from passing on an empty test.
    EXPECT_GT(sum, 0);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), sum);
    EXPECT_TRUE(details.contains(QStringLiteral("Total Time: ") + modUtility::FormatDuration(sum)))
        << details.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT TestDetails FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toString(),
        details);
    EXPECT_DOUBLE_EQ(TestDurationTotal, 4419);
}

// The hand-picked list repeats 101, names 999 (not in the bank) and includes passage member 120.
// The type-wise row asks for a passage of three questions.
INSTANTIATE_TEST_SUITE_P(Types, TestDuration,
    ::testing::Values(DurationCase { "UnitByCount", 2, 6, 0, "", "", "1", "" },
        DurationCase { "UnitByMarks", 2, 0, 7, "", "", "1", "" },
        DurationCase { "TypeWiseWithAPassage", 6, 7, 10, "1=1=4=4=c=1=1/11=2=3=3=p=1=2/", "", "1", "" },
        DurationCase { "ChapterWise", 8, 3, 3, "1=1=3=1,", "1=1=3=1,", "1", "" },
        DurationCase { "MarkWise", 9, 4, 4, "", "1=4", "1", "" },
        DurationCase { "LevelWise", 13, 4, 4, "", "1=4", "1", "" },
        DurationCase { "HandPicked", 7, 3, 6, "", "", "1", "101,120,101,999" },
        DurationCase { "FromAPreviousTest", 4, 10, 0, "", "", "1", "", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generation, DuplicateCheckComparesNumbers)
{
    // Entries are compared as whole numbers: "12-3" matches 12 once its section is dropped.
    EXPECT_TRUE(clsQuizloom::checkDuplicateID(QStringLiteral("12"), QStringLiteral("5,12-3,")));
    // 1 does not match 12 by prefix, and the empty entries match nothing.
    EXPECT_FALSE(clsQuizloom::checkDuplicateID(QStringLiteral("1"), QStringLiteral("12,,")));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// What the draw reads of its candidates

struct StoredDuration
{
    const char* name;
    QVariant stored;
    double minutes;
    bool missing;
};

class CandidateDuration : public Generation, public ::testing::WithParamInterface<StoredDuration>
{
};

// A duration is read as the number it holds, whatever it is stored as; one that reads as 0 (none,
// blank, 0 or no number at all) is missing.
TEST_P(CandidateDuration, ReadsAsStoredAndMissesWhenItReadsAsNothing)
{
    const StoredDuration& c = GetParam();
    // The duration is stored exactly as the case gives it: null, a number or text.
    add({ 100, 1, 1, 1, 1, true, 0, 0, c.stored });
    testbuilder::GenerationContext context;
    // No random source is set, since reading candidates draws nothing.
    QuestionDraw draw(conn(), context);
    // Takes a WHERE fragment, with its leading space, and its bindings. It answers each matching
    // question with its marks and the duration as read.
    const QList<Candidate> pool = draw.candidates(QStringLiteral(" WHERE ChapterID = ?"), { 1 });
    ASSERT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.first().id, 100);
    EXPECT_DOUBLE_EQ(pool.first().marks, 1);
    EXPECT_DOUBLE_EQ(pool.first().duration, c.minutes);
    EXPECT_EQ(pool.first().durationMissing, c.missing);
}

// A negative duration reads as -1 and is not missing; only one that reads as 0 counts as missing.
// " 4 " reads as 4 despite the padding.
INSTANTIATE_TEST_SUITE_P(Stored, CandidateDuration,
    ::testing::Values(StoredDuration { "Null", QVariant(), 0, true },
        StoredDuration { "Zero", 0, 0, true },
        StoredDuration { "Whole", 3, 3, false },
        StoredDuration { "Fraction", 2.5, 2.5, false },
        StoredDuration { "Negative", -1, -1, false },
        StoredDuration { "Empty", QString(), 0, true },
        StoredDuration { "Blank", QStringLiteral("  "), 0, true },
        StoredDuration { "ZeroText", QStringLiteral("0.0"), 0, true },
        StoredDuration { "Words", QStringLiteral("ten"), 0, true },
        StoredDuration { "PaddedText", QStringLiteral(" 4 "), 4, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The same seed draws the same questions, in the same order, from a grid of rows with levels,
// exclusions and a passage: what each row reads and how it picks stays as it was.
TEST_F(Generation, ChapterWiseDrawOfASeedIsFixed)
{
    // Ids 100 to 159: chapter 1 + id % 3, type 1 when the id is even and 6 when odd, marks 1 + id
    // % 2, level 1 + id % 4, unapproved when the id is a multiple of 7. For example, 105 is
    // chapter 1, type 6, 2 marks, level 2, unapproved.
    for (qint64 id = 100; id < 160; ++id)
        add({ id, 1 + id % 3, id % 2 == 0 ? 1 : 6, double(1 + id % 2), 1 + id % 4, id % 7 != 0 });
    // Two passages in chapter 2: group 1 holds ids 200 to 202, and group 2 holds ids 203 to 205.
    for (qint64 id = 200; id < 206; ++id)
        add({ id, 2, 11, 1, 1, true, 1 + (id - 200) / 3 });
    // The level list carries a space, which the draw must accept; level 3 is not chosen.
    SelectedLevelList = QStringLiteral("1, 2,4");
    ExcludedQuestionIDList = QStringLiteral("104,111,130");
    core::RandomSource source(20261215);
    store.Generation.random = &source;
    const QString drawn = store.GetChapterWiseQuestions(QStringLiteral("1=1=3=1,2=6=2=2,2=11=2=3,3=1=2=1,"),
        QStringLiteral("1=1=3=1,2=2=2=2,2=1=2=3,3=1=2=1,"));
    // The passage row asks for two but brings all three of group 1. Each id matches its row: 156,
    // 120 and 108 are even, chapter 1 and level 1, and 151 and 139 are odd, chapter 2 and level 4.
    EXPECT_EQ(drawn.toStdString(), "200-3,201-3,202-3,156-1,120-1,108-1,151-2,139-2,128-1,116-1");
}

struct LevelCase
{
    const char* name;
    QString levels;
    QSet<qint64> expected; // empty: the list is refused
};

class ChosenLevels : public Generation, public ::testing::WithParamInterface<LevelCase>
{
};

// A row takes the questions of the levels chosen, however many are chosen, and nothing else.
TEST_P(ChosenLevels, LimitTheRowToThoseLevels)
{
    // One question per level: id 100 + level, levels 1 to 10.
    for (qint64 level = 1; level <= 10; ++level)
        add({ 100 + level, 1, 1, 1, level });
    const LevelCase& c = GetParam();
    SelectedLevelList = c.levels;
    // The row asks for as many as the case expects. A refused list still needs a count, so it asks
    // for 1.
    const QString row = QStringLiteral("1=1=%1=1,").arg(c.expected.isEmpty() ? 1 : c.expected.size());
    if (c.expected.isEmpty()) {
        // A list with a non-number entry is not skipped: the draw throws platform::Error instead.
        EXPECT_THROW(store.GetChapterWiseQuestions(row, row), platform::Error);
        return;
    }
    EXPECT_EQ(idSet(store.GetChapterWiseQuestions(row, row)), c.expected);
}

// An empty list sets no limit and gives all ten. Padded entries are read as numbers, and nine
// chosen levels leave out only level 9.
INSTANTIATE_TEST_SUITE_P(Lists, ChosenLevels,
    ::testing::Values(LevelCase { "None", "", { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110 } },
        LevelCase { "One", "3", { 103 } }, LevelCase { "AFewWithBlanks", " 1, 2,4 ", { 101, 102, 104 } },
        LevelCase { "Nine", "1,2,3,4,5,6,7,8,10", { 101, 102, 103, 104, 105, 106, 107, 108, 110 } },
        LevelCase { "NotAList", "2,x", {} }),
    [](const auto& info) { return std::string(info.param.name); });
