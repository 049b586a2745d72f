// The generation half of the custom-test store: the new test's rows, the choosers of every test type
// and the storing of the drawn questions in paper order.

#include "testbuilder/clsQuizloom.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/ColumnReads.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/WaitCursor.h"
#include "selection/TestBuilderState.h"

#include <limits>

using core::joinIds;
using testbuilder::DrawResult;

namespace {

// Draws the questions of a new test and stores them. DrawQuestions picks a chooser by test type;
// most choosers build a CourseListWhere, read candidates through a QuestionDraw made on first use,
// and return comma-joined ids, "id-section" entries for types 6 and 8, or "Error". The draw only
// reads; its result carries the file's data version and the drawn questions' marks, and
// storeQuestions, inside the caller's transaction, trusts those marks only while the version is
// unchanged, writes approved questions once each and sets TotalMarks to their sum.
// GenerateCustomTest and GenerateCustomQuestions form a two-call path that writes the test row
// first and deletes it again when its questions cannot be stored.
const QString kCrLf = QStringLiteral("\r\n");
// Spliced into the SQL of GetObjectiveTestQuestions as a literal IN list.
const QString kObjectiveTypes = QStringLiteral("1,2,4,11");

[[noreturn]] void mismatch(const QString& what)
{
    // Error 13 carries the text that failed to parse.
    throw platform::Error(13, QStringLiteral("Type mismatch: %1").arg(what));
}

// The fields of one entry of a selection text, split at "=".
class Fields
{
public:
    // Splitting keeps empty fields: "4==2" has three fields, the middle one empty.
    explicit Fields(const QString& entry)
        : m_fields(entry.split(QLatin1Char('=')))
    {
    }
    qsizetype size() const { return m_fields.size(); }
    // Out-of-range indexes give an empty string, so a short entry fails later in id() or number()
    // rather than here.
    QString text(int i) const { return i < m_fields.size() ? m_fields.at(i) : QString(); }
    qint64 id(int i) const
    {
        bool ok = false;
        // Whitespace is trimmed, but a blank or missing field is no id and throws: " 7" gives 7,
        // "" throws.
        const qint64 v = text(i).trimmed().toLongLong(&ok);
        if (!ok)
            mismatch(QStringLiteral("\"%1\" is no id.").arg(text(i)));
        return v;
    }
    double number(int i) const
    {
        bool ok = false;
        // Decimals such as "2.5" are accepted; as in id(), a blank field throws rather than
        // reading as 0.
        const double v = text(i).trimmed().toDouble(&ok);
        if (!ok)
            mismatch(QStringLiteral("\"%1\" is no number.").arg(text(i)));
        return v;
    }

private:
    QStringList m_fields;
};

// The entries of a selection text: "," between them, one final "," allowed.
QStringList selectionEntries(const QString& text, QChar separator = QLatin1Char(','))
{
    // Every trailing blank entry goes, so "3=2, 4=1,," gives two entries; a blank entry in the
    // middle is kept.
    QStringList out = text.trimmed().split(separator);
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

qint64 scalarId(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    // A null or missing value converts to 0.
    return c.scalar(sql, params).toLongLong();
}

// The type ids a query finds, joined by ","; "0" when none.
QString typeList(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QList<qint64> ids;
    db::Statement st(c, sql);
    st.bindAll(params);
    while (st.step())
        if (!st.value(0).isNull())
            ids << st.value(0).toLongLong();
    // "0" rather than an empty text keeps an IN (%1) built from the result valid when no type is
    // found.
    return ids.isEmpty() ? QStringLiteral("0") : joinIds(ids);
}

// The order the candidates of a count-based test are read in: the types found in the scope, either
// their base types behind a fixed prefix, or every type based on them.
QString typeOrder(db::Connection& c, const CourseListWhere& scope, bool baseTypes, const QString& prefix = QString())
{
    // First the distinct question types found inside the scope.
    const QString found
        = typeList(c, QStringLiteral("SELECT DISTINCT QuestionTypeID FROM CC_Question") + scope.sql(), scope.params());
    // With baseTypes each found type maps to its QuestionTypeID1; otherwise every type whose
    // QuestionTypeID1 is a found type is collected.
    const QString related = baseTypes
        ? typeList(c,
            QStringLiteral("SELECT DISTINCT QuestionTypeID1 FROM CC_QuestionType WHERE QuestionTypeID IN (%1)")
                .arg(found))
        : typeList(c,
            QStringLiteral("SELECT DISTINCT QuestionTypeID FROM CC_QuestionType WHERE QuestionTypeID1 IN (%1)")
                .arg(found));
    // The prefix is joined with no separator, so it must end in ",": "1,2,4,11,12,13," with
    // related types 2 and 5 gives "1,2,4,11,12,13,2,5", repeats included.
    return prefix + related;
}

// The type order over the questions of the topics when there are any, else of the chapters.
QString courseTypeOrder(db::Connection& c, const QString& chapterIds, const QString& topicIds, bool baseTypes,
    const QString& prefix = QString())
{
    CourseListWhere scope;
    // Topics win over chapters when both are given; a blank topic list falls back to the chapters.
    if (topicIds.trimmed().isEmpty())
        scope.ids(QStringLiteral("ChapterID"), chapterIds);
    else
        scope.ids(QStringLiteral("TopicID"), topicIds);
    return typeOrder(c, scope, baseTypes, prefix);
}

// Candidates are found by chapter, topic or subject, which select a few hundred questions; a row of
// one question type and marks through the draw's index of type, marks and chapter, which finds that
// row's questions alone without reading their texts. A "+" before a level or a list of types keeps
// the database from reading them through the type and level indexes instead, which select a tenth
// or a third of the bank.

// The difficulty levels chosen in the builder or the selection dialog (exclusions are left out by the draw).
// A few levels are compared one by one: the database tests each candidate against a list through a
// table it builds for the list, which costs more than three comparisons.
constexpr qsizetype kLevelsComparedOneByOne = 8;

void applyChosenLevels(CourseListWhere& where)
{
    // A blank global level list adds no level condition at all.
    const QString levels = modMainModule::SelectedLevelList.trimmed();
    if (levels.isEmpty())
        return;
    if (!core::isIdList(levels, core::Blanks::Allowed))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    // Parsed leniently only after the strict check passed; "2,5" yields two levels.
    const QList<qint64> list = core::parseIdsLenient(levels);
    // A list longer than eight levels, or one that parses to none, goes in as a single IN list.
    if (list.isEmpty() || list.size() > kLevelsComparedOneByOne) {
        where.ids(QStringLiteral("+QuestionLevelID"), levels);
        return;
    }
    // Levels 2 and 5 give "(+QuestionLevelID = ? OR +QuestionLevelID = ?)" with 2 and 5 bound; the
    // parentheses keep the OR apart from the other ANDed terms.
    QStringList terms;
    QVariantList params;
    for (qint64 level : list) {
        terms << QStringLiteral("+QuestionLevelID = ?");
        params << level;
    }
    where.condition(QLatin1Char('(') + terms.join(QLatin1String(" OR ")) + QLatin1Char(')'), params);
}

// Changes by other connections show in the file's data version; changes on this one in its count.
qint64 dataVersion(db::Connection& c)
{
    // SQLite's data_version changes when another connection commits to the file, not for this
    // connection's own writes.
    return c.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

qint64 changesOnConnection(db::Connection& c)
{
    // total_changes() counts rows changed by this connection since it opened, so an equal count
    // later means it wrote nothing in between.
    return c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

// The generator draws passages for the comprehension type and the types built on it.
bool isComprehension(db::Connection& c, qint64 type)
{
    // A type counts when it is the comprehension type or its base type is; drawSelectionRows
    // caches the answer per type.
    return type == questionkinds::Comprehension || questionkinds::baseTypeOf(c, type) == questionkinds::Comprehension;
}

// Ids 12 and 15 with section "2" give "12-2,15-2"; no ids give an empty string, which joinNonEmpty
// drops.
QString withSection(const QList<qint64>& ids, const QString& section)
{
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id) + QLatin1Char('-') + section;
    return out.join(QLatin1Char(','));
}

// Empty parts are skipped, so "4,7", "" and "9" give "4,7,9" with no doubled comma.
QString joinNonEmpty(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QLatin1Char(','));
}

} // namespace

// One row of a chapter-, topic- or subject-wise selection.
struct clsQuizloom::SelectionRow
{
    // The row's chapter, topic or subject condition, to which drawSelectionRows adds type, marks
    // and levels.
    CourseListWhere scope;
    qint64 type = 0;
    double marks = 0;
    // Questions to draw for the row; fewer candidates than this stops the whole selection.
    int count = 0;
    // Filled only by the chapter-wise selection, which tags each id with it.
    QString section;
};

testbuilder::QuestionDraw& clsQuizloom::draw()
{
    // Made on first use and reset at the start of each draw, so drawn() afterwards lists only that
    // draw's questions.
    if (!m_draw)
        m_draw = std::make_unique<testbuilder::QuestionDraw>(connection(), Generation);
    return *m_draw;
}

bool clsQuizloom::checkDuplicateID(const QString& id, const QString& list)
{
    // Compares only the number before "-", as doubles: "12-3" is found in "5-1,12-2"; blank
    // entries are skipped.
    const double value = id.section(QLatin1Char('-'), 0, 0).trimmed().toDouble();
    for (const QString& entry : list.split(QLatin1Char(','))) {
        const QString number = entry.section(QLatin1Char('-'), 0, 0).trimmed();
        if (!number.isEmpty() && number.toDouble() == value)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// The pipeline

qint64 clsQuizloom::writeTestRow(const QString& subjectIds, qint64 testTypeId, double requestedMarks,
    const QString& durationText, const QString& testName)
{
    db::Connection& c = connection();
    // split returns at least one element even for an empty string, and the first one must be a
    // subject id or the call throws.
    const QStringList subjects = subjectIds.split(QLatin1Char(','));
    bool ok = false;
    const qint64 firstSubject = subjects.first().trimmed().toLongLong(&ok);
    if (!ok)
        mismatch(QStringLiteral("\"%1\" is no subject id.").arg(subjects.first()));
    // The ids are taken inside the caller's transaction, so no other user can be given the same.
    const qint64 testId = scalarId(c, QStringLiteral("SELECT IFNULL(MAX(CustomTestID), 0) + 1 FROM T_CustomTest"));
    // Subject keys are numbered up from this base by position in the list.
    const qint64 keyBase
        = scalarId(c, QStringLiteral("SELECT IFNULL(MAX(TcustomSubjectID), 0) + 1 FROM T_CustomTestSubject"));
    bool isNumber = false;
    // A numeric duration such as "45" is stored as a number; any other text is stored as given.
    const double minutes = durationText.trimmed().toDouble(&isNumber);
    QString sql = QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                                 "TotalMarks, TotalSolve, Duration, LastUpdateDate, RecordGUID, DataSyncState");
    // The name is trimmed; TotalMarks and TotalSolve start as the requested marks, and
    // storeQuestions later overwrites TotalMarks.
    QVariantList params { testId, testName.trimmed(), testTypeId, firstSubject, requestedMarks, requestedMarks,
        isNumber ? QVariant(minutes) : QVariant(durationText), modUtility::DbTimeStamp(),
        modRecordGUID::CreateGUID().trimmed() };
    // Type 7 adds PreserveQuestionOrder from Generation.preserveSelectionOrder.
    if (testTypeId == 7) {
        sql += QStringLiteral(", PreserveQuestionOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
        params << (Generation.preserveSelectionOrder ? 1 : 0);
    } else {
        sql += QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    }
    if (c.execute(sql, params) == 0)
        throw platform::Error(3022, QStringLiteral("The test row was not written."));
    // Blank positions still count, so "3,,5" writes keys base and base+2 for subjects 3 and 5.
    for (int i = 0; i < subjects.size(); ++i) {
        const QString subject = subjects.at(i).trimmed();
        if (subject.isEmpty())
            continue; // still counts in the position that forms the key
        const qint64 subjectId = subject.toLongLong(&ok);
        if (!ok)
            mismatch(QStringLiteral("\"%1\" is no subject id.").arg(subject));
        c.execute(QStringLiteral("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, "
                                 "LastUpdateDate) VALUES (?, ?, ?, ?)"),
            { keyBase + i, testId, subjectId, modUtility::DbTimeStamp() });
    }
    return testId;
}

qint32 clsQuizloom::GenerateCustomTest(const QString& subjectIds, qint64 testTypeId, int /*requestedCount*/,
    double requestedMarks, const QString& durationText, const QString& testName)
{
    platform::WaitCursor wait;
    // Cleared first, so a failed call leaves no id for GenerateCustomQuestions to delete.
    m_generationTestId = 0;
    m_draw.reset();
    try {
        db::Transaction tx(connection());
        // Committed before any question is drawn; the remembered id lets GenerateCustomQuestions
        // delete this row if its questions cannot be stored.
        const qint64 testId = writeTestRow(subjectIds, testTypeId, requestedMarks, durationText, testName);
        tx.commit();
        m_generationTestId = testId;
        return qint32(testId);
    } catch (const std::exception&) {
        // Any exception gives 0 without a message, and the transaction is not committed.
        return 0;
    }
}

qint32 clsQuizloom::GenerateCustomQuestions(qint64 testId, qint64 testTypeId, int requestedCount, double requestedMarks,
    const QString& levelIdList, const QString& marksList, const QString& chapterIds, const QString& QuestionIDList,
    const QString& topicIds)
{
    platform::WaitCursor wait;
    // The draw runs outside any transaction; only the storing below writes.
    const testbuilder::DrawnQuestions drawn = DrawQuestions(
        testTypeId, requestedCount, requestedMarks, levelIdList, marksList, chapterIds, QuestionIDList, topicIds);
    QString fault;
    if (drawn.ok) {
        try {
            db::Transaction tx(connection());
            if (StoreDrawnQuestions(testId, testTypeId, drawn)) {
                tx.commit();
                // Clearing the id hands the row over, so a later failed call cannot delete it.
                m_generationTestId = 0;
                return qint32(testId);
            }
        } catch (const std::exception& e) {
            fault = platform::errorDescription(e);
        }
    }
    // Nothing of the draw was written; the test row made for it goes too, before anything is said.
    if (m_generationTestId == testId) {
        try {
            db::Transaction tx(connection());
            for (const char* table : { "T_CustomTestSubject", "T_CustomTest" })
                connection().execute(
                    QStringLiteral("DELETE FROM %1 WHERE CustomTestID = ?").arg(QLatin1String(table)), { testId });
            tx.commit();
        } catch (const std::exception& e) {
            // The first fault is the one reported: a store error wins over a later delete error.
            if (fault.isEmpty())
                fault = platform::errorDescription(e);
        }
    }
    m_generationTestId = 0;
    if (!fault.isEmpty())
        modMainModule::ShowAlert(QString(), -1, fault, 1, modMainModule::AppTitle);
    return 0;
}

testbuilder::DrawnQuestions clsQuizloom::DrawQuestions(qint64 testTypeId, int requestedCount, double requestedMarks,
    const QString& levelIdList, const QString& marksList, const QString& chapterIds, const QString& questionIds,
    const QString& topicIds)
{
    platform::WaitCursor wait;
    // Each draw starts with a fresh QuestionDraw and an empty result; m_drawn also collects the
    // comment rows the type-wise chooser adds while it runs.
    m_draw.reset();
    m_drawn = testbuilder::DrawnQuestions();
    // Both counters are read before any chooser runs, so the later comparison spans the whole
    // draw, time spent in its dialogs included.
    const qint64 versionBefore = dataVersion(connection());
    const qint64 changesBefore = changesOnConnection(connection());
    try {
        QString drawn;
        switch (testTypeId) {
        case 1:
            drawn = GetAllChapterQuestions(chapterIds);
            // Types 1, 4 from earlier tests, and 7 total the listed questions' durations here;
            // other types leave durationMinutes as it is.
            m_drawn.durationMinutes = listedMinutes(drawn);
            break;
        case 2:
            drawn = GetUnitTestQuestions(chapterIds, requestedCount, requestedMarks, topicIds);
            break;
        case 3:
            drawn = GetRandomQ_Virtual_new(chapterIds, requestedCount, requestedMarks, topicIds);
            break;
        case 4:
            // Type 4 either copies the questions of the earlier tests whose ids arrive in
            // chapterIds, or draws objective questions, with count and marks passed as text.
            if (Generation.fromPreviousTest) {
                drawn = GetPreviousTestQuestions(chapterIds);
                m_drawn.durationMinutes = listedMinutes(drawn);
            } else {
                drawn = GetObjectiveTestQuestions(
                    chapterIds, QString::number(requestedCount), QString::number(requestedMarks), topicIds);
            }
            break;
        case 6:
            drawn = GetQuestionTypeWiseQuestions(0, chapterIds, levelIdList, marksList, requestedCount, topicIds);
            break;
        case 7:
            // The manual pick is taken as given; no QuestionDraw is made, so no marks are recorded
            // for it.
            drawn = questionIds;
            m_drawn.durationMinutes = listedMinutes(drawn);
            break;
        case 8:
            drawn = GetChapterWiseQuestions(levelIdList, marksList);
            break;
        case 9:
            drawn = GetMarkWiseQuestions(0, chapterIds, levelIdList, marksList, requestedCount, topicIds);
            break;
        case 10:
            drawn = GetTopicWiseQuestions(levelIdList, marksList);
            break;
        case 12:
            modMainModule::CurrentTestTypeID = 12;
            drawn = GetSubjectWiseQuestions(levelIdList, marksList);
            break;
        case 13:
            drawn = GetLevelWiseQuestions(0, chapterIds, levelIdList, marksList, requestedCount, topicIds);
            break;
        // Other type ids leave the result empty, which fails the draw.
        default:
            break;
        }
        drawn = drawn.trimmed();
        m_drawn.entries = drawn;
        // A chooser signals failure by an empty result or "Error"; any result containing "Error"
        // fails.
        m_drawn.ok = !drawn.isEmpty() && !drawn.contains(QLatin1String("Error"));
        // Nothing written here while the draw asked its questions: the store may trust what it
        // read, as long as no other connection has written since.
        if (m_drawn.ok && m_draw && changesOnConnection(connection()) == changesBefore) {
            m_drawn.dataVersion = versionBefore;
            m_drawn.marks.reserve(m_draw->drawn().size());
            for (const testbuilder::Candidate& c : m_draw->drawn())
                m_drawn.marks.insert(c.id, c.marks);
        }
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QString(), -1, platform::errorDescription(e), 1, modMainModule::AppTitle);
        m_drawn.ok = false;
    }
    // Moved out and reset, so m_drawn holds nothing between draws.
    testbuilder::DrawnQuestions out = std::move(m_drawn);
    m_drawn = testbuilder::DrawnQuestions();
    return out;
}

double clsQuizloom::listedMinutes(const QString& questionIds)
{
    QList<qint64> ids;
    // Entries may be "id" or "id-section"; unparsable ones are skipped, and a question listed
    // twice counts once because IN matches each row once.
    for (const QString& entry : questionIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = entry.section(QLatin1Char('-'), 0, 0).trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    if (ids.isEmpty())
        return 0;
    // Only approved questions count; none found gives 0.
    return connection()
        .scalar(QStringLiteral("SELECT IFNULL(SUM(Duration), 0) FROM CC_Question WHERE IsApproved <> 0 AND "
                               "QuestionID IN (%1)")
                    .arg(joinIds(ids)))
        .toDouble();
}

bool clsQuizloom::StoreDrawnQuestions(qint64 testId, qint64 testTypeId, const testbuilder::DrawnQuestions& drawn)
{
    if (!drawn.ok)
        return false;
    db::Connection& c = connection();
    // Comment rows from the type-wise blueprint are written first, in the same transaction as the
    // questions.
    for (const testbuilder::CommentRow& row : drawn.comments)
        c.execute(QStringLiteral("INSERT INTO T_Comment (CustomTestID, QuestionTypeID, SolveQue, Mark, comment, "
                                 "commentFont, SectionName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { testId, row.type, row.solve, row.marks, row.comment, row.font, row.section });
    return storeQuestions(testId, testTypeId, drawn);
}

bool clsQuizloom::storeQuestions(qint64 testId, qint64 testTypeId, const testbuilder::DrawnQuestions& drawnQuestions)
{
    db::Connection& c = connection();
    const QString& drawn = drawnQuestions.entries;
    // Types 6 and 8 carry "id-section" entries in their drawn order; other types carry plain ids.
    const bool sectioned = testTypeId == 6 || testTypeId == 8;
    QList<qint64> ids;
    QStringList sections;
    if (sectioned) {
        for (const QString& entry : drawn.split(QLatin1Char(','))) {
            if (entry.trimmed().isEmpty())
                continue;
            // ids and sections grow together, so index i of both describes one entry.
            ids << core::parseIdsOrFail(entry.section(QLatin1Char('-'), 0, 0)).value(0);
            sections << entry.section(QLatin1Char('-'), 1).trimmed();
        }
    } else {
        const bool keepOrder = testTypeId == 7 && Generation.preserveSelectionOrder;
        // Type 7 with preserveSelectionOrder keeps the picker's order; every other type passes
        // through GetQuestionsByTypeGroup first.
        ids = core::parseIdsOrFail(keepOrder ? drawn : modMainModule::GetQuestionsByTypeGroup(drawn));
    }
    if (ids.isEmpty())
        return false;
    // Only approved questions enter a test, each once. The draw read only approved questions: when
    // the file is as it was before the draw began, they are taken with the marks it read; otherwise
    // they are read again here, under the transaction, so that a question unapproved or deleted
    // meanwhile is left out.
    QHash<qint64, double> marks;
    // A negative dataVersion means the draw recorded none; an equal version means no other
    // connection has committed since the draw began.
    bool asDrawn = drawnQuestions.dataVersion >= 0 && dataVersion(c) == drawnQuestions.dataVersion;
    for (qint64 id : std::as_const(ids)) {
        if (!asDrawn)
            break;
        const auto known = drawnQuestions.marks.constFind(id);
        // One id missing from the drawn marks sends the whole list to the re-read below.
        asDrawn = known != drawnQuestions.marks.constEnd();
        if (asDrawn)
            marks.insert(id, *known);
    }
    if (!asDrawn) {
        marks.clear();
        db::Statement st(c,
            QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE IsApproved <> 0 AND QuestionID IN (%1)")
                .arg(joinIds(ids)));
        // Ids not found or not approved stay out of marks and are skipped when inserting.
        while (st.step())
            marks.insert(db::int64At(st, 0), db::doubleAt(st, 1));
    }
    QSet<qint64> stored;
    double total = 0;
    const QString sql = sectioned
        ? QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, DataSyncState, "
                         "SectionName) VALUES (?, ?, 1, 0, 1, ?)")
        : QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, DataSyncState) "
                         "VALUES (?, ?, 1, 0, 1)");
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        // Ids 5,7,5,9 with 9 unapproved store 5 and 7 once each, and total is the marks of 5 plus
        // those of 7.
        if (!marks.contains(id) || stored.contains(id))
            continue;
        QVariantList params { testId, id };
        if (sectioned)
            params << sections.at(i);
        // A failed insert returns false before the caller's commit.
        if (c.execute(sql, params) == 0)
            return false;
        stored.insert(id);
        total += marks.value(id);
    }
    if (stored.isEmpty())
        return false; // a test without a question is no test
    // TotalMarks becomes the sum of the stored questions, replacing the requested marks written
    // with the test row.
    return c.execute(QStringLiteral("UPDATE T_CustomTest SET TotalMarks = ? WHERE CustomTestID = ?"), { total, testId })
        > 0;
}

// ---------------------------------------------------------------------------------------------------
// Count-based choosers

QString clsQuizloom::drawCountOrMarks(const CourseListWhere& where, const QString& orderTypes, int count, double marks)
{
    testbuilder::QuestionDraw& d = draw();
    const QList<testbuilder::Candidate> pool = d.candidates(where.sql(), where.params(), orderTypes);
    // The marks of the whole pool are summed before drawing.
    double available = 0;
    for (const auto& c : pool)
        available += c.marks;
    const QString head = QStringLiteral("There are not enough questions available") + kCrLf
        + QStringLiteral("in the database which meet the specified criteria.") + kCrLf;
    // The marks check runs even for a draw by count: count 10 with marks 20 fails when the pool
    // holds only 18 marks.
    if (available < marks) {
        modMainModule::ShowAlert(QString(), -1,
            head + QStringLiteral("Requested Marks: ") + QString::number(marks) + kCrLf
                + QStringLiteral("Available Marks: ") + QString::number(available),
            0, QString());
        return QString();
    }
    if (pool.size() < count) {
        modMainModule::ShowAlert(QString(), -1,
            head + QStringLiteral("Requested Questions: ") + QString::number(count) + kCrLf
                + QStringLiteral("Available Questions: ") + QString::number(pool.size()),
            0, QString());
        return QString();
    }
    // A non-zero count draws to that count; count 0 draws to the marks instead, with the matching
    // overflow message.
    DrawResult r = count != 0 ? d.toCount(pool, count) : d.toMarks(pool, marks);
    if (!r.ok)
        return QString();
    keep(r);
    if (r.overflow)
        count != 0 ? d.showCountOverflow() : d.showMarksOverflow();
    return joinIds(r.ids);
}

// ---------------------------------------------------------------------------------------------------
// The random picking by its own names

QList<testbuilder::Candidate> clsQuizloom::candidatesOf(
    const QString& candidateQuery, const QVariantList& params, const QSet<qint64>& leftOut)
{
    // The caller's query must return a QuestionID column; it is wrapped as a subquery whose ids
    // restrict the candidates.
    QList<testbuilder::Candidate> pool = draw().candidates(
        QStringLiteral(" WHERE QuestionID IN (SELECT QuestionID FROM (%1))").arg(candidateQuery), params);
    if (!leftOut.isEmpty())
        pool.removeIf([&](const testbuilder::Candidate& c) { return leftOut.contains(c.id); });
    return pool;
}

namespace {

// The question ids of entries "12" or "12-3", each once.
QSet<qint64> entryIds(const QString& entries)
{
    // Entries not starting with a number are skipped; "12-3" gives 12.
    QSet<qint64> ids;
    for (const QString& entry : selectionEntries(entries)) {
        bool ok = false;
        const qint64 id = entry.section(QLatin1Char('-'), 0, 0).trimmed().toLongLong(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

} // namespace

QList<qint64> clsQuizloom::pickToCount(
    const QString& candidateQuery, const QVariantList& params, int count, const QSet<qint64>& leftOut)
{
    testbuilder::QuestionDraw& d = draw();
    const DrawResult r = d.toCount(candidatesOf(candidateQuery, params, leftOut), count);
    if (!r.ok)
        return {};
    keep(r);
    if (r.overflow)
        d.showCountOverflow();
    return r.ids;
}

QString clsQuizloom::PickRandomQuestions(const QString& candidateQuery, qint16 count, const QVariantList& params)
{
    return joinIds(pickToCount(candidateQuery, params, count));
}

QString clsQuizloom::PickRandomQuestionsExcept(const QString& candidateQuery, qint16 count, const QString& section,
    const QString& earlierEntries, const QVariantList& params)
{
    // Questions among the earlier entries are left out, and each new id is tagged with section.
    return withSection(pickToCount(candidateQuery, params, count, entryIds(earlierEntries)), section);
}

QString clsQuizloom::PickRandomQuestionsToMarks(
    const QString& candidateQuery, double marks, const QString& /*sumQuery*/, const QVariantList& params)
{
    // sumQuery is not used; the marks target alone drives the draw.
    return PickRandomQuestionsToRowMarks(candidateQuery, marks, params);
}

QString clsQuizloom::PickRandomQuestionsToRowMarks(
    const QString& candidateQuery, double marks, const QVariantList& params)
{
    testbuilder::QuestionDraw& d = draw();
    const DrawResult r = d.toMarks(candidatesOf(candidateQuery, params), marks);
    if (!r.ok)
        return QString();
    keep(r);
    if (r.overflow)
        d.showMarksOverflow();
    return joinIds(r.ids);
}

QString clsQuizloom::FillUpRandomQuestions(const QString& candidateQuery, qint16 count, const QString& drawnSoFar,
    qint16 drawnCount, const QVariantList& params)
{
    const QList<testbuilder::Candidate> pool = candidatesOf(candidateQuery, params, entryIds(drawnSoFar));
    // Count 10, drawnCount 7 and a pool of 2 draw 2; nothing missing or nothing left gives an
    // empty string.
    const int missing = std::min<int>(count - drawnCount, int(pool.size()));
    if (missing <= 0)
        return QString();
    // No overflow message is shown for a fill-up.
    const DrawResult r = draw().toCount(pool, missing);
    if (!r.ok)
        return QString();
    keep(r);
    QString out;
    for (qint64 id : r.ids)
        out += QString::number(id) + QLatin1Char(',');
    return out;
}

QString clsQuizloom::AddComprehensionGroup(
    qint64 questionId, double marksTarget, qint16 countTarget, qint16 drawnCount, double marksFilter)
{
    // Whether the group fits the count or the marks asked for decides nothing here: a passage is
    // always given whole, and the caller tells of the overflow.
    Q_UNUSED(marksTarget);
    Q_UNUSED(countTarget);
    Q_UNUSED(drawnCount);
    // The whole passage of questionId comes back, filtered by marksFilter in the draw.
    const QList<testbuilder::Candidate> members = draw().passageOf(questionId, marksFilter);
    QStringList ids, missing;
    for (const testbuilder::Candidate& c : members) {
        ids << QString::number(c.id);
        if (c.durationMissing)
            missing << QString::number(c.id);
    }
    // Missing durations matter only when the duration is calculated from the questions; any answer
    // other than 6 drops the whole passage by returning an empty string.
    if (!missing.isEmpty() && Generation.calculateFromQuestionDuration
        && modMainModule::ShowAlert(QString(), -1,
               QStringLiteral("Duration has not been set for questions id ") + missing.join(QLatin1Char(','))
                   + QStringLiteral(" in the test. Do you want to continue?"),
               4, QString())
            != 6)
        return QString();
    return ids.join(QLatin1Char(','));
}

QString clsQuizloom::GetAllChapterQuestions(const QString& chapterIds)
{
    CourseListWhere where;
    where.ids(QStringLiteral("ChapterID"), chapterIds);
    where.condition(QStringLiteral("Marks = 0"));
    QList<qint64> ids;
    // Every candidate with Marks = 0 in the chapters is taken; no count or marks limit applies.
    for (const auto& c : draw().candidates(where.sql(), where.params(), QString(), false))
        ids << c.id;
    return joinIds(ids);
}

QString clsQuizloom::GetUnitTestQuestions(const QString& chapterIds, int count, double marks, const QString& topicIds)
{
    // The order is built from the chapter or topic scope before the level condition is added, so
    // it covers the types of every level.
    const QString order = courseTypeOrder(connection(), chapterIds, topicIds, true, QStringLiteral("1,2,4,11,12,13,"));
    CourseListWhere where;
    where.ids(QStringLiteral("ChapterID"), chapterIds);
    where.ids(QStringLiteral("TopicID"), topicIds);
    applyChosenLevels(where);
    return drawCountOrMarks(where, order, count, modUtility::RoundHalfEven(marks));
}

QString clsQuizloom::GetRandomQ_Virtual_new(
    const QString& chapterIds, int count, double marks, const QString& /*topicIds*/)
{
    CourseListWhere where;
    where.ids(QStringLiteral("ChapterID"), chapterIds);
    // topicIds is ignored: both the order and the candidates use the chapters alone.
    const QString order = typeOrder(connection(), where, true, QStringLiteral("1,2,4,11,12,13,"));
    applyChosenLevels(where);
    return drawCountOrMarks(where, order, count, modUtility::RoundHalfEven(marks));
}

QString clsQuizloom::GetObjectiveTestQuestions(
    const QString& chapterIds, const QString& count, const QString& marks, const QString& topicIds)
{
    CourseListWhere where;
    where.ids(QStringLiteral("ChapterID"), chapterIds);
    where.ids(QStringLiteral("TopicID"), topicIds);
    // The type itself, not its base: questions of user types never enter an objective test.
    where.ids(QStringLiteral("+QuestionTypeID"), kObjectiveTypes);
    const QString order = typeOrder(connection(), where, false);
    applyChosenLevels(where);
    // The count text is read as a number, clamped to 0..INT_MAX and truncated: "12.7" gives 12,
    // and text that is no number gives 0, which makes this a draw by marks with no type order.
    const int n = int(qBound(0.0, count.trimmed().toDouble(), double(std::numeric_limits<int>::max())));
    return drawCountOrMarks(
        where, n != 0 ? order : QString(), n, modUtility::RoundHalfEven(marks.trimmed().toDouble()));
}

QString clsQuizloom::GetPreviousTestQuestions(const QString& testIds)
{
    try {
        const QList<qint64> tests = core::parseIdsOrFail(testIds);
        if (tests.isEmpty())
            return QString();
        QList<qint64> ids;
        // Each approved question once, in the order it first appears among the stored rows of
        // those tests.
        db::Statement st(connection(),
            QStringLiteral("SELECT T_CustomTestQues.QuestionID FROM T_CustomTestQues INNER JOIN CC_Question "
                           "ON CC_Question.QuestionID = T_CustomTestQues.QuestionID "
                           "WHERE T_CustomTestQues.CustomTestID IN (%1) AND CC_Question.IsApproved <> 0 "
                           "GROUP BY T_CustomTestQues.QuestionID ORDER BY MIN(T_CustomTestQues.ID)")
                .arg(joinIds(tests)));
        while (st.step())
            ids << st.value(0).toLongLong();
        return joinIds(ids);
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QString(), -1, platform::errorDescription(e), 0, QString());
        return QString();
    }
}

QString clsQuizloom::GetLevelWiseQuestions(qint64 /*testId*/, const QString& chapterIds, const QString& /*levelIdList*/,
    const QString& marksList, int /*count*/, const QString& topicIds)
{
    const QString order = courseTypeOrder(connection(), chapterIds, topicIds, false);
    QStringList parts;
    // Each entry reads "level=count"; levelIdList is ignored and the count is truncated, so
    // "3=4.9" draws 4 questions of level 3.
    for (const QString& entry : selectionEntries(marksList)) {
        const Fields f(entry);
        CourseListWhere where;
        where.ids(QStringLiteral("ChapterID"), chapterIds);
        where.condition(QStringLiteral("+QuestionLevelID = ?"), { f.id(0) });
        where.ids(QStringLiteral("TopicID"), topicIds);
        const DrawResult r = draw().toCount(draw().candidates(where.sql(), where.params(), order), int(f.number(1)));
        // A failed row returns an empty string, which DrawQuestions also treats as failure.
        if (!r.ok)
            return QString();
        keep(r);
        if (r.overflow)
            draw().showCountOverflow();
        parts << joinIds(r.ids);
    }
    const QString result = joinNonEmpty(parts);
    // Rows that drew nothing at all give "Error".
    return result.isEmpty() ? QStringLiteral("Error") : result;
}

// ---------------------------------------------------------------------------------------------------
// Selection-string choosers

QString clsQuizloom::drawSelectionRows(const QList<SelectionRow>& rows, bool withSections)
{
    testbuilder::QuestionDraw& d = draw();
    QStringList passages, others;
    bool passageOverflow = false;
    QHash<qint64, bool> comprehensionTypes; // rows of one type ask once
    for (const SelectionRow& row : rows) {
        CourseListWhere where = row.scope;
        where.condition(QStringLiteral("QuestionTypeID = ? AND Marks = ?"), { row.type, row.marks });
        // The globally chosen levels narrow each row on top of its type and marks.
        applyChosenLevels(where);
        const QList<testbuilder::Candidate> pool = d.candidates(where.sql(), where.params());
        // A row that cannot be filled is told like any other, comprehension or not.
        if (pool.size() < row.count) {
            // The first row short of candidates stops the whole selection.
            d.showNotEnough(row.count, pool.size());
            return QString();
        }
        auto known = comprehensionTypes.constFind(row.type);
        if (known == comprehensionTypes.constEnd())
            known = comprehensionTypes.insert(row.type, isComprehension(connection(), row.type));
        const bool comprehension = *known;
        // Comprehension rows pass the row's marks to toCount; other rows pass 0.
        const DrawResult r = d.toCount(pool, row.count, comprehension ? row.marks : 0);
        if (!r.ok)
            return QString();
        keep(r);
        const QString entries = withSections ? withSection(r.ids, row.section) : joinIds(r.ids);
        if (comprehension) {
            // Passage overflow is told once after all rows; other rows tell theirs as they go.
            passageOverflow = passageOverflow || r.overflow;
            passages << entries;
        } else {
            if (r.overflow)
                d.showCountOverflow();
            others << entries;
        }
    }
    if (passageOverflow)
        d.showCountOverflow();
    // Passages come first in the result, then the other questions, each group in row order.
    return joinNonEmpty(passages + others);
}

QString clsQuizloom::drawSelection(const QString& typeText, const QString& marksText, bool withSections,
    const std::function<void(SelectionRow&, const QString&, const QString&)>& read)
{
    // Entry k of the by-type text and entry k of the by-marks text describe one row of the dialog.
    const QStringList types = selectionEntries(typeText);
    const QStringList marks = selectionEntries(marksText);
    QList<SelectionRow> rows;
    // The marks text sets the number of rows; a missing type entry reads as empty, and its fields
    // then throw a type mismatch.
    for (int i = 0; i < marks.size(); ++i) {
        SelectionRow row;
        read(row, types.value(i), marks.at(i));
        rows << row;
    }
    return drawSelectionRows(rows, withSections);
}

QString clsQuizloom::GetChapterWiseQuestions(const QString& levelIdList, const QString& marksList)
{
    return drawSelection(
        levelIdList, marksList, true, [](SelectionRow& row, const QString& type, const QString& marks) {
            // Marks entry "chapter=marks=count", type entry with the type in field 1 and the
            // section id in field 3; "5=2=3" draws three 2-mark questions of chapter 5.
            const Fields m(marks), t(type);
            row.scope.condition(QStringLiteral("ChapterID = ?"), { m.id(0) });
            row.type = t.id(1);
            row.marks = m.number(1);
            row.count = int(m.number(2));
            row.section = QString::number(t.id(3));
        });
}

QString clsQuizloom::GetTopicWiseQuestions(const QString& levelIdList, const QString& marksList)
{
    return drawSelection(
        levelIdList, marksList, false, [](SelectionRow& row, const QString& type, const QString& marks) {
            const Fields m(marks), t(type);
            // Marks entry "chapter=topic=marks=count"; the type sits in field 2 of the type entry,
            // and no section is stored.
            row.scope.condition(QStringLiteral("ChapterID = ? AND TopicID = ?"), { m.id(0), m.id(1) });
            row.type = t.id(2);
            row.marks = m.number(2);
            row.count = int(m.number(3));
        });
}

QString clsQuizloom::GetSubjectWiseQuestions(const QString& levelIdList, const QString& marksList)
{
    return drawSelection(
        levelIdList, marksList, false, [](SelectionRow& row, const QString& type, const QString& marks) {
            const Fields m(marks), t(type);
            // Marks entry "subject=marks=count"; the subject selects every chapter belonging to
            // it.
            row.scope.condition(
                QStringLiteral("ChapterID IN (SELECT ChapterID FROM CC_Chapter WHERE SubjectID = ?)"), { m.id(0) });
            row.type = t.id(1);
            row.marks = m.number(1);
            row.count = int(m.number(2));
        });
}

QString clsQuizloom::GetMarkWiseQuestions(qint64 /*testId*/, const QString& chapterIds, const QString& /*levelIdList*/,
    const QString& marksList, int /*count*/, const QString& topicIds)
{
    const QString order = courseTypeOrder(connection(), chapterIds, topicIds, false);
    QStringList parts;
    for (const QString& entry : selectionEntries(marksList)) {
        const Fields f(entry);
        // Each entry reads "mark=count" and the target is their product: "2=5" asks for 10 marks
        // of 2-mark questions.
        const double mark = f.number(0);
        CourseListWhere where;
        where.ids(QStringLiteral("ChapterID"), chapterIds);
        where.condition(QStringLiteral("Marks = ?"), { mark });
        where.ids(QStringLiteral("TopicID"), topicIds);
        // Comprehension questions never enter a mark-wise test.
        where.condition(QStringLiteral("QuestionTypeID NOT IN (%1)").arg(questionkinds::Comprehension));
        // Only the comprehension type id itself is excluded, not types built on it.
        const DrawResult r = draw().toMarks(draw().candidates(where.sql(), where.params(), order), f.number(1) * mark);
        // Failure returns "Error" at once, where the level-wise chooser returns an empty string.
        if (!r.ok)
            return QStringLiteral("Error");
        keep(r);
        if (r.overflow)
            draw().showMarksOverflow();
        parts << joinIds(r.ids);
    }
    const QString result = joinNonEmpty(parts);
    return result.isEmpty() ? QStringLiteral("Error") : result;
}

QString clsQuizloom::GetQuestionTypeWiseQuestions(qint64 /*testId*/, const QString& chapterIds,
    const QString& levelIdList, const QString& /*marksList*/, int /*count*/, const QString& topicIds)
{
    struct BlueprintRow
    {
        qint64 type;
        double marks;
        int count;
        double solve;
        QString comment;
        qint64 level;
        QString section;
    };
    QList<BlueprintRow> rows;
    // Blueprint rows are separated by "/", each with seven "=" fields: type, marks, count, solve,
    // comment, level, section.
    const QStringList entries = selectionEntries(levelIdList, QLatin1Char('/'));
    for (int i = 0; i < entries.size(); ++i) {
        const Fields f(entries.at(i));
        // Type and level are required; fewer than seven fields also throws, naming the row from 1.
        if (f.size() < 7 || f.text(0).trimmed().isEmpty() || f.text(5).trimmed().isEmpty())
            throw platform::Error(
                13, QStringLiteral("The question type or difficulty level of row %1 is not known.").arg(i + 1));
        // Blank marks, count or solve read as 0; a blank section becomes "0".
        const auto numberOrZero = [&](int k) { return f.text(k).trimmed().isEmpty() ? 0.0 : f.number(k); };
        const QString section = f.text(6).trimmed();
        rows << BlueprintRow { f.id(0), numberOrZero(1), int(numberOrZero(2)), numberOrZero(3), f.text(4), f.id(5),
            section.isEmpty() ? QStringLiteral("0") : section };
    }
    // The comment rows are written with the questions; a row's SolveQue stays the number of its
    // questions to be answered, whatever passages the draw takes whole.
    for (const BlueprintRow& row : rows)
        if (row.solve != 0)
            m_drawn.comments << testbuilder::CommentRow { row.type, row.solve, row.marks, row.comment,
                Generation.sectionCommentFont, row.section };
    // The comment rows are already in m_drawn, which DrawQuestions moves into its result; they are
    // stored only if the draw succeeds.
    QStringList parts;
    for (const BlueprintRow& row : rows) {
        CourseListWhere where;
        where.ids(QStringLiteral("ChapterID"), chapterIds);
        where.condition(QStringLiteral("QuestionTypeID = ? AND Marks = ? AND +QuestionLevelID = ?"),
            { row.type, row.marks, row.level });
        where.ids(QStringLiteral("TopicID"), topicIds);
        // Each row draws to its count from its chapters, topics, type, marks and its own level;
        // the global level choice is not applied here.
        const DrawResult r = draw().toCount(draw().candidates(where.sql(), where.params()), row.count);
        if (!r.ok)
            return QStringLiteral("Error");
        keep(r);
        if (r.overflow)
            draw().showCountOverflow();
        // Every id carries its row's section, "0" when none was given.
        parts << withSection(r.ids, row.section);
    }
    const QString result = joinNonEmpty(parts);
    return result.isEmpty() ? QStringLiteral("Error") : result;
}
