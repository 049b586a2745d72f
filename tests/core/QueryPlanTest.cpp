// How the database runs the program's list, search and draw statements. Each case drives the real
// code over a small bank and records every statement it runs; each statement that reads the
// questions or their answers is then explained. A case fails on a plan that reads the whole
// question or answer table where an index could find the rows, or that sorts rows an index could
// give in order, unless the case names that plan line and why no index can serve it; and on a
// missing plan line the case expects (the index that makes it fast). Without statistics in the
// file the database plans a small bank as it plans a large one.

#include "core/Globals.h"
#include "core/RandomSource.h"
#include "core/Scrambler.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "questions/clsQuestionEntry.h"
#include "selection/SelectionQueries.h"
#include "selection/TestBuilderState.h"
#include "selection/clsApprovedQuestions.h"
#include "testbuilder/BuilderQueries.h"
#include "testbuilder/clsQuizloom.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using namespace modMainModule;

namespace {

// The statements run on a connection while it lives, each once, in the order first run.
class StatementLog
{
public:
    explicit StatementLog(db::Connection& conn)
        : m_db(conn.handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    const QStringList& statements() const { return m_statements; }

private:
    static int onStatement(unsigned, void* self, void* statement, void* text)
    {
        // A trigger's statements come as a comment; the statement that fired it is logged already.
        const char* sql = static_cast<const char*>(text);
        if (sql && sql[0] == '-' && sql[1] == '-')
            return 0;
        auto* log = static_cast<StatementLog*>(self);
        const QString s = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        if (!log->m_statements.contains(s))
            log->m_statements << s;
        return 0;
    }

    sqlite3* m_db;
    QStringList m_statements;
};

// A plan line a case may show, for the statements it matches, and why no index can do better.
struct Allowance
{
    QString line; // a regular expression over the plan line
    QString statement; // a regular expression over the statement; empty: any
    QString why;
};

struct PlanCase
{
    QString name;
    std::function<void()> run;
    QStringList expected; // text some plan line of the case's statements holds
    QList<Allowance> allowed;
};

QStringList planOf(db::Connection& conn, const QString& sql)
{
    QStringList lines;
    db::Statement st(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (st.step())
        lines << st.value(3).toString();
    return lines;
}

bool readsQuestions(const QString& sql)
{
    static const QRegularExpression tables(
        QStringLiteral("\\bCC_(Question|Answer)\\b"), QRegularExpression::CaseInsensitiveOption);
    return tables.match(sql).hasMatch();
}

bool allowedLine(const PlanCase& c, const QString& sql, const QString& line)
{
    for (const Allowance& a : c.allowed)
        if (QRegularExpression(a.line).match(line).hasMatch()
            && (a.statement.isEmpty()
                || QRegularExpression(a.statement, QRegularExpression::CaseInsensitiveOption).match(sql).hasMatch()))
            return true;
    return false;
}

// What is wrong with the plans of the case's statements, one text per finding naming the case,
// the statement and the plan line.
QStringList findings(db::Connection& conn, const PlanCase& c, const QStringList& statements)
{
    static const QRegularExpression wholeTable(QStringLiteral("^SCAN TABLE CC_(Question|Answer)\\b"));
    static const QRegularExpression sort(
        QStringLiteral("^USE TEMP B-TREE FOR (ORDER BY|RIGHT PART OF ORDER BY|LAST TERM OF ORDER BY)"));
    static const QRegularExpression orderBy(
        QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QStringList everyLine;
    int explained = 0;
    for (const QString& sql : statements) {
        if (!readsQuestions(sql))
            continue;
        ++explained;
        const QStringList plan = planOf(conn, sql);
        everyLine << plan;
        const bool sorts
            = std::any_of(plan.cbegin(), plan.cend(), [](const QString& l) { return sort.match(l).hasMatch(); });
        for (const QString& line : plan) {
            QString problem;
            if (wholeTable.match(line).hasMatch()) {
                // A scan of an index in the order asked for stops when the page is read.
                const bool inOrder = line.contains(QLatin1String(" USING ")) && orderBy.match(sql).hasMatch() && !sorts;
                if (!inOrder)
                    problem = QStringLiteral("reads the whole table");
            } else if (sort.match(line).hasMatch()) {
                problem = QStringLiteral("sorts its rows");
            }
            if (!problem.isEmpty() && !allowedLine(c, sql, line))
                found << QStringLiteral("%1: %2\n  statement: %3\n  plan line: %4\n  whole plan: %5")
                             .arg(c.name, problem, sql, line, plan.join(QStringLiteral(" | ")));
        }
    }
    if (explained == 0)
        found << QStringLiteral("%1: ran no statement on the questions").arg(c.name);
    for (const QString& wanted : c.expected)
        if (!std::any_of(everyLine.cbegin(), everyLine.cend(), [&](const QString& l) { return l.contains(wanted); }))
            found << QStringLiteral("%1: no plan line holds \"%2\"\n  statements: %3\n  plan lines: %4")
                         .arg(c.name, wanted,
                             statements.filter(QRegularExpression(QStringLiteral("CC_(Question|Answer)\\b")))
                                 .join(QStringLiteral("\n    ")),
                             everyLine.join(QStringLiteral(" | ")));
    return found;
}

class QueryPlans : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        GridPageSize = 5;
        AllowedSubjectIds.clear();
        SelectedLevelList = QStringLiteral("1,2,3");
        ExcludedQuestionIDList = QStringLiteral("7");
        seed();
    }

    void TearDown() override
    {
        AllowedSubjectIds.clear();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        ProgramTest::TearDown();
    }

    db::Connection& conn() { return *DBConnection; }

    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }

    // Two boards' courses; in each of chapters 1 to 4 forty questions of two kinds and a passage
    // of four; answers, an author and a stored test.
    void seed()
    {
        db::Transaction tx(conn());
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 2, 'Two')"));
        exec(QStringLiteral(
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), (2, 2, 'Biology')"));
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
                            "(1, 1, 1, 'Motion'), (2, 1, 2, 'Heat'), (3, 1, 3, 'Light'), (4, 2, 1, 'Cells')"));
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES "
                            "(1, 1, 1, 'Speed'), (2, 1, 2, 'Force'), (3, 2, 1, 'Fire'), (4, 4, 1, 'Walls')"));
        qint64 id = 0;
        for (int chapter = 1; chapter <= 4; ++chapter) {
            const int topic = chapter == 1 ? 1 : chapter == 2 ? 3 : chapter == 4 ? 4 : 0;
            for (int i = 0; i < 44; ++i) {
                ++id;
                const bool passage = i < 4;
                const int type = passage ? 11 : (i % 2 ? 1 : 6);
                const int marks = passage ? 1 : 1 + i % 4 / 2;
                exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                    "QuestionLevelID, QuestionText, Hint, Explanation, Marks, Duration, IsApproved, "
                                    "GroupId, LastUpdateDate) VALUES (?, ?, ?, ?, ?, ?, '', '', ?, 1, ?, ?, ?)"),
                    { id, chapter, topic, type, 1 + i % 3, EncryptText(QStringLiteral("<P>Question %1</P>").arg(id), 1),
                        marks, i == 9 ? 0 : 1, passage ? chapter : 0,
                        QStringLiteral("2025-0%1-%2 10:00:00").arg(1 + i % 9).arg(10 + i % 17) });
            }
        }
        exec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText) VALUES "
                            "(1, 6, 1, 'a'), (2, 6, 0, 'b')"));
        exec(QStringLiteral("INSERT INTO CC_Operator (QuestionId, OperatorId) VALUES (6, 'teacher')"));
        exec(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID) "
                            "VALUES (1, 'Earlier', 2, 1)"));
        exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, 6), (1, 8)"));
        tx.commit();
    }

    // The question window's list under its filters, moved to every page it can show.
    static void questionList(const QString& boards, const QString& subjects, const QString& chapters,
        const QString& topics, const QString& word = QString(), const QString& number = QString(),
        const QString& user = QString(), const QString& from = QString(), const QString& to = QString())
    {
        FlexGrid grid;
        grid.setCols(18);
        clsQuestionEntry record;
        for (long move : { -1L, 0L, 0L, 3L, 1L, 2L }) {
            long selector = move;
            record.RetriveGrid(
                &grid, boards, QString(), subjects, chapters, topics, word, selector, number, user, from, to);
        }
    }

    clsQuizloom& store()
    {
        m_store.Generation.boardIds = QStringLiteral("1,2");
        m_store.Generation.random = &m_random;
        return m_store;
    }

    QList<PlanCase> cases();

    QStringList check(const PlanCase& c)
    {
        StatementLog log(conn());
        c.run();
        return findings(conn(), c, log.statements());
    }

    ScriptedDialogs dialogs;
    core::RandomSource m_random { 4419 };
    clsQuizloom m_store;
};

const QString kPageInOrder = QStringLiteral("SCAN TABLE CC_Question USING INDEX IX_CC_Question_LastUpdateDate");
const QString kChapterInOrder = QStringLiteral("INDEX IX_CC_Question_ChapterLastUpdate (ChapterID=?)");
const QString kChapterKeys = QStringLiteral("USING COVERING INDEX IX_CC_Question_ChapterLastUpdate (ChapterID=?)");
const QString kDrawRow
    = QStringLiteral("USING COVERING INDEX IX_CC_Question_Draw (QuestionTypeID=? AND Marks=? AND ChapterID=?");
const QString kPassage = QStringLiteral("USING INDEX IX_CC_Question_GroupId (GroupId=?)");

// The count of a whole bank reads an entry of every question.
const Allowance kWholeCount { QStringLiteral("^SCAN TABLE CC_Question USING COVERING INDEX"),
    QStringLiteral("^SELECT COUNT\\(\\*\\)"), QStringLiteral("the count of the whole bank") };
// A word inside the scrambled texts is found only by reading them.
const Allowance kWordSearch { QStringLiteral("^SCAN TABLE CC_Question$"), QString(),
    QStringLiteral("a word in the texts") };
// The rows of several chapters come chapter by chapter: no one index holds them in the list's order.
const Allowance kSeveralChapters { QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"), QString(),
    QStringLiteral("several chapters' rows in one order") };
// The types the builder lists first: an order of the moment that no index holds.
const Allowance kListedTypesFirst { QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"),
    QStringLiteral("ORDER BY \\(QuestionTypeID IN"), QStringLiteral("the listed types first") };
// A row's candidates come whole from the draw's index and are put in id order in memory: an index
// that gives the id order selects a tenth of the bank and reads every question's texts.
const Allowance kCandidatesById { QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"),
    QStringLiteral("ORDER BY \\+QuestionID$"), QStringLiteral("the candidates in id order") };
// Ordered by the first place of each question in the tests: an order of groups no index holds.
const Allowance kFirstPlace { QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"), QStringLiteral("ORDER BY MIN\\("),
    QStringLiteral("the order of the questions' first places") };
// The picker's rows by subject and chapter number come from chapters chosen by id.
const Allowance kBySubjectAndChapter { QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"),
    QStringLiteral("ORDER BY CC_Subject.SubjectID, CC_Chapter.ChapterNumber"),
    QStringLiteral("subjects and chapter numbers of chapters chosen by id") };

QList<PlanCase> QueryPlans::cases()
{
    const QString none;
    return {
        { QStringLiteral("question list"), [=, this] { questionList(none, none, none, none); }, { kPageInOrder },
            { kWholeCount } },
        { QStringLiteral("question list, a search"),
            [=, this] { questionList(none, none, none, none, QStringLiteral("question")); }, { kPageInOrder },
            { kWordSearch } },
        { QStringLiteral("question list, one chapter"),
            [=, this] { questionList(none, none, QStringLiteral("2"), none); }, { kChapterKeys }, {} },
        { QStringLiteral("question list, one chapter and topic"),
            [=, this] { questionList(none, none, QStringLiteral("1"), QStringLiteral("1")); }, { kChapterInOrder },
            {} },
        { QStringLiteral("question list, a subject"),
            [=, this] { questionList(none, QStringLiteral("1"), none, none); }, { kChapterKeys },
            { kSeveralChapters } },
        { QStringLiteral("question list, a board"), [=, this] { questionList(QStringLiteral("1"), none, none, none); },
            { kChapterKeys }, { kSeveralChapters } },
        { QStringLiteral("question list, a user's subjects"),
            [=, this] {
                AllowedSubjectIds = QStringLiteral("1,2");
                questionList(none, none, none, none);
                AllowedSubjectIds.clear();
            },
            { kChapterKeys }, { kSeveralChapters } },
        { QStringLiteral("question list, an author's questions"),
            [=, this] { questionList(none, none, none, none, none, none, QStringLiteral("teacher")); },
            { kPageInOrder }, { kWholeCount } },
        { QStringLiteral("question list, a period"),
            [=, this] {
                questionList(none, none, none, none, none, none, none, QStringLiteral("01/02/2025"),
                    QStringLiteral("01/06/2025"));
            },
            { QStringLiteral("USING INDEX IX_CC_Question_LastUpdateDate (LastUpdateDate>? AND LastUpdateDate<?)") },
            {} },
        { QStringLiteral("question list, a number"),
            [=, this] { questionList(none, none, none, none, none, QStringLiteral("12")); },
            { QStringLiteral("SEARCH TABLE CC_Question USING INTEGER PRIMARY KEY (rowid=?)") }, {} },
        { QStringLiteral("a question's answers"),
            [=, this] {
                clsQuestionEntry record;
                int baseType = 1;
                record.RetriveAnswerDetail(6, baseType, 1);
            },
            { QStringLiteral("SEARCH TABLE CC_Answer USING INDEX IX_CC_Answer_QuestionID (QuestionID=?)") }, {} },
        { QStringLiteral("chapter-wise draw"),
            [=, this] {
                store().GetChapterWiseQuestions(
                    QStringLiteral("1=6=2=1,2=1=2=2,3=11=4=3,"), QStringLiteral("1=1=2=1,2=2=2=2,3=1=4=3,"));
            },
            { kDrawRow, kPassage }, { kCandidatesById } },
        { QStringLiteral("topic-wise draw"),
            [=, this] { store().GetTopicWiseQuestions(QStringLiteral("1=1=6=2,"), QStringLiteral("1=1=1=2,")); },
            { kDrawRow }, { kCandidatesById } },
        { QStringLiteral("subject-wise draw"),
            [=, this] { store().GetSubjectWiseQuestions(QStringLiteral("1=6=2,"), QStringLiteral("1=1=2,")); },
            { kDrawRow }, { kCandidatesById } },
        { QStringLiteral("question-type-wise draw"),
            [=, this] {
                store().GetQuestionTypeWiseQuestions(
                    1, QStringLiteral("1,2"), QStringLiteral("6=1=2=0=x=1=1/"), QString(), 2, QString());
            },
            { kDrawRow }, { kCandidatesById } },
        { QStringLiteral("question-type-wise draw, one chapter"),
            [=, this] {
                store().GetQuestionTypeWiseQuestions(
                    1, QStringLiteral("3"), QStringLiteral("6=1=2=0=x=1=1/"), QString(), 2, QString());
            },
            { kDrawRow }, { kCandidatesById } },
        { QStringLiteral("unit test draw"),
            [=, this] { store().GetUnitTestQuestions(QStringLiteral("1,2"), 10, 0, QString()); },
            { QStringLiteral("(ChapterID=?)") }, { kListedTypesFirst } },
        { QStringLiteral("unit test draw by marks, with topics"),
            [=, this] { store().GetUnitTestQuestions(QStringLiteral("1,2"), 0, 10, QStringLiteral("1,3")); },
            { QStringLiteral("=?)") }, { kListedTypesFirst } },
        { QStringLiteral("final test draw"),
            [=, this] { store().GetRandomQ_Virtual_new(QStringLiteral("1,2"), 10, 0, QString()); },
            { QStringLiteral("(ChapterID=?)") }, { kListedTypesFirst } },
        { QStringLiteral("objective test draw"),
            [=, this] {
                store().GetObjectiveTestQuestions(
                    QStringLiteral("1,2"), QStringLiteral("5"), QStringLiteral("0"), QString());
            },
            { QStringLiteral("(ChapterID=?)") }, { kListedTypesFirst } },
        { QStringLiteral("level-wise draw"),
            [=, this] {
                store().GetLevelWiseQuestions(
                    0, QStringLiteral("1,2"), QString(), QStringLiteral("1=2,2=2"), 4, QString());
            },
            { QStringLiteral("(ChapterID=?)") }, { kListedTypesFirst } },
        { QStringLiteral("mark-wise draw"),
            [=, this] {
                store().GetMarkWiseQuestions(0, QStringLiteral("1,2"), QString(), QStringLiteral("2=3"), 3, QString());
            },
            { QStringLiteral("(ChapterID=?)") }, { kListedTypesFirst } },
        { QStringLiteral("all questions of chapters"),
            [=, this] { store().GetAllChapterQuestions(QStringLiteral("1,2")); }, { QStringLiteral("(ChapterID=?)") },
            { kCandidatesById } },
        { QStringLiteral("previous test's questions"),
            [=, this] { store().GetPreviousTestQuestions(QStringLiteral("1")); },
            { QStringLiteral("SEARCH TABLE CC_Question USING INTEGER PRIMARY KEY (rowid=?)") }, { kFirstPlace } },
        { QStringLiteral("approval list"),
            [=, this] {
                clsApprovedQuestions approvals;
                ApprovalFilter filter;
                filter.approvedList = true;
                for (long move : { -1L, 0L, 3L, 1L })
                    approvals.RetrivePage(filter, move, 5);
            },
            { kPageInOrder }, { kWholeCount } },
        { QStringLiteral("approval list, one chapter"),
            [=, this] {
                clsApprovedQuestions approvals;
                ApprovalFilter filter;
                filter.chapterIds = QStringLiteral("2");
                for (long move : { -1L, 0L, 3L, 1L })
                    approvals.RetrivePage(filter, move, 5);
            },
            { kChapterInOrder }, {} },
        { QStringLiteral("manual picker's list"),
            [=, this] {
                selection::AvailableFilter filter;
                filter.chapterIds = QStringLiteral("1,2");
                filter.levels = QStringLiteral("1,2,3");
                filter.excludedIds = QStringLiteral("7");
                selection::LoadAvailableQuestions(filter);
                filter.typeId = 11;
                filter.comprehension = true;
                selection::LoadAvailableQuestions(filter);
                selection::SearchQuestion(12, QStringLiteral("5"));
            },
            { QStringLiteral("(ChapterID=?)") }, { kBySubjectAndChapter } },
        { QStringLiteral("builder's counts and choices"),
            [=, this] {
                builder::PanelFilter filter { QStringLiteral("1,2"), QString(), QStringLiteral("1,2"),
                    QStringLiteral("7") };
                builder::rowAvailability(builder::PanelLayout::TypeWise, QStringLiteral("6"), filter);
                builder::rowAvailability(builder::PanelLayout::MarkWise, QStringLiteral("2"), filter);
                builder::rowAvailability(builder::PanelLayout::LevelWise, QStringLiteral("1"), filter);
                for (int position : { 3, 4, 9 })
                    builder::panelChoices(position, filter);
                builder::typeMarks(6, filter);
            },
            { QStringLiteral("(ChapterID=?)") }, {} },
    };
}

TEST_F(QueryPlans, EveryListSearchAndDrawStatementUsesItsIndexes)
{
    QStringList all;
    for (const PlanCase& c : cases())
        all << check(c);
    EXPECT_TRUE(all.isEmpty()) << qPrintable(all.join(QStringLiteral("\n\n")));
}

} // namespace
