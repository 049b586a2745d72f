/*
 * Exercises clsQuestionEntry against the program database: saving new and edited questions with
 * their options, reference row, operator row and group passage, deleting a question with every row
 * that points at it, and the read helpers behind the entry window. Each test runs on the
 * ProgramTest fixture, which supplies modMainModule::DBConnection, and the ScriptedDialogs member
 * records the dialogs the code under test shows. A test can then assert that a call stayed silent,
 * or that it showed one dialog with a given text, style and caption. Tests write through
 * Update(mode, options), Delete or ImportDelete and then check the tables directly with the
 * fixture's SQL helpers. Texts go in scrambled and are unscrambled before they are compared.
 */
#include "questions/clsQuestionEntry.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/Database.h"

#include <QMap>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// Lets gtest print QString values in assertion failures as quoted UTF-8 text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Both helpers pass 1 as the second argument. The tests rely on unscramble(scramble(x)) giving x
// back, and the apostrophe round-trip test checks this on awkward inputs.
QString scramble(const QString& text)
{
    return modMainModule::EncryptText(text, 1);
}

QString unscramble(const QString& text)
{
    return modMainModule::DecryptText(text, 1);
}

// Matches a GUID in upper-case hex, grouped 8-4-4-4-12 and wrapped in braces. This is the form the
// tests expect in RecordGUID columns.
const QRegularExpression kGuid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
// Matches a "yyyy-MM-dd hh:mm:ss" stamp with no fraction or zone, as expected in the InsertedDate
// columns.
const QRegularExpression kIsoStamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

class QuestionStoreTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Failed saves show their dialog with this title as the caption, and the failed-save test
        // checks for it.
        modMainModule::ActiveFormTitle = QStringLiteral("Questions");
    }

    // Every helper below goes through the connection that ProgramTest placed in modMainModule, so
    // the helpers are only usable after SetUp has run.
    db::Connection& conn() { return *modMainModule::DBConnection; }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }
    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        // The table name and the where text are pasted in as SQL; only params are bound. For
        // example, count("CC_Answer", "QuestionID = ?", {5}) runs SELECT COUNT(*) FROM CC_Answer
        // WHERE QuestionID = ? with 5 bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        return value(sql, params).toLongLong();
    }
    QList<qint64> answerIds(qint64 questionId)
    {
        QList<qint64> ids;
        // Ordering by AnswerID makes the comparisons against expected id lists independent of
        // insert order.
        db::Statement st(
            conn(), QStringLiteral("SELECT AnswerID FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
        st.bindAll({ questionId });
        while (st.step())
            ids.append(st.value(0).toLongLong());
        return ids;
    }

    // A question of chapter 1 with `options` options, the third one (index 2) correct when there is one.
    void fill(clsQuestionEntry& q, int options, const QString& year = QString(), qint64 group = 0,
        const QString& passage = QString())
    {
        q.Chapter_Id(1);
        q.Topic_Id(0);
        q.QuestionType_Id(1);
        q.QuestionLevel_Id(1);
        q.Question_Text(scramble(QStringLiteral("<P>Which one is right?</P>")));
        q.Question_Hint(QString());
        q.Explanation(scramble(QStringLiteral("<P>Because.</P>")));
        q.Marks(2.5);
        q.duration(1.5);
        q.CurruntUser(QStringLiteral("admin"));
        q.Question_Year(year);
        q.QuestionGroup_ID(group);
        // Only a non-empty passage is scrambled; an empty one stays an empty QString, so the save
        // has no passage to write.
        q.ComprehensionQue(passage.isEmpty() ? QString() : scramble(passage));
        for (int i = 0; i < options; ++i) {
            // Each option gets AnswerID 0, which Update treats as a new option row to insert. The
            // ids it assigns are then written back into the record.
            q.Answer_ID(i, 0);
            q.IsCorrect(i, i == 2 ? 1 : 0);
            q.Answer_text(i, scramble(QStringLiteral("<P>Option %1</P>").arg(i)));
        }
    }

    // Stores a fresh question with mode 0 and returns the id Update assigned. It uses EXPECT
    // rather than ASSERT because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    qint64 addQuestion(
        int options = 4, const QString& year = QString(), qint64 group = 0, const QString& passage = QString())
    {
        clsQuestionEntry q;
        fill(q, options, year, group, passage);
        EXPECT_TRUE(q.Update(0, options));
        return q.Question_Id();
    }

    // Collects the dialogs shown during a test; tests read count() and last() and reset it with
    // clear().
    ScriptedDialogs dialogs;
};

TEST_F(QuestionStoreTest, NewQuestionWritesQuestionOptionsAndOperator)
{
    // An unrelated answer row, so the new ids are the largest + 1 rather than 1.
    conn().execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID) VALUES (7, 99)"));

    clsQuestionEntry q;
    fill(q, 4);
    // Mode 0 stores a new question and mode 1 rewrites the stored one. The second argument is how
    // many options are written.
    ASSERT_TRUE(q.Update(0, 4));
    // No dialog means the save reported nothing to the user.
    EXPECT_EQ(dialogs.count(), 0);
    const qint64 id = q.Question_Id();
    ASSERT_GE(id, 1);

    ASSERT_EQ(count(QStringLiteral("CC_Question")), 1);
    db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT * FROM CC_Question WHERE QuestionID = ?"), { id });
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(kGuid.match(rs.text(QStringLiteral("RecordGUID"))).hasMatch())
        << rs.text(QStringLiteral("RecordGUID")).toStdString();
    EXPECT_EQ(rs.text(QStringLiteral("UploadStatus")), QStringLiteral("upload"));
    EXPECT_EQ(rs.toLongLong(QStringLiteral("dataSyncState")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Hint")), QStringLiteral(" ")); // a blank hint is stored as one space
    EXPECT_EQ(rs.text(QStringLiteral("Tag")), QString());
    EXPECT_EQ(rs.toLongLong(QStringLiteral("TopicID")), 0);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("GroupId")), 0);
    EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Marks")).toDouble(), 2.5);
    EXPECT_TRUE(kIsoStamp.match(rs.text(QStringLiteral("InsertedDate"))).hasMatch());
    // A new row gets the same stamp as both its insert date and its last update date.
    EXPECT_EQ(rs.text(QStringLiteral("InsertedDate")), rs.text(QStringLiteral("LastUpdateDate")));
    EXPECT_EQ(unscramble(rs.text(QStringLiteral("QuestionText"))), QStringLiteral("<P>Which one is right?</P>"));

    const QList<qint64> ids = answerIds(id);
    // Because AnswerID 7 already exists, the four options take 8, 9, 10 and 11 (the largest id
    // plus one onward) in option order. The record then holds the same ids.
    ASSERT_EQ(ids, (QList<qint64> { 8, 9, 10, 11 }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.Answer_ID(i), ids[i]);
    EXPECT_EQ(count(QStringLiteral("CC_Answer"), QStringLiteral("QuestionID = ? AND IsCorrect = 1"), { id }), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT AnswerID FROM CC_Answer WHERE IsCorrect = 1")).toLongLong(), q.Answer_ID(2));
    // Each option row gets its own GUID, so four options give four distinct values.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT RecordGUID) FROM CC_Answer WHERE QuestionID = ?"), { id })
                  .toLongLong(),
        4);

    ASSERT_EQ(count(QStringLiteral("CC_Operator")), 1);
    // The single operator row names the user set through CurruntUser.
    EXPECT_EQ(value(QStringLiteral("SELECT OperatorId FROM CC_Operator WHERE QuestionId = ?"), { id }).toString(),
        QStringLiteral("admin"));
    EXPECT_TRUE(kIsoStamp.match(value(QStringLiteral("SELECT InsertedDate FROM CC_Operator")).toString()).hasMatch());
    // No reference text and no passage were given, so neither table gets a row.
    EXPECT_EQ(count(QStringLiteral("CC_QuestionYear")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 0);
}

// After an edit exactly the options written remain, whatever their number against the stored ones.
TEST_F(QuestionStoreTest, EditLeavesExactlyTheOptionsWritten)
{
    struct Case
    {
        const char* name;
        QList<int> keep; // per written option: index of the stored option it rewrites, -1 for a new one
    };
    // For "keep two of four", written option 0 rewrites stored option 1 and written option 1
    // rewrites stored option 3. Stored options 0 and 2 must then disappear, leaving two rows. For
    // "none", all four must go.
    const Case cases[] = {
        { "keep two of four", { 1, 3 } },
        { "as many as stored, two of them new", { 0, 1, -1, -1 } },
        { "more than stored", { 2, -1, -1, -1, -1 } },
        { "none", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsQuestionEntry q;
        fill(q, 4);
        ASSERT_TRUE(q.Update(0, 4));
        const qint64 id = q.Question_Id();
        const QList<qint64> before = answerIds(id);
        // The question's insert stamp and its GUID, plus each option's GUID, are captured first so
        // the checks can show that the edit keeps them.
        const QString inserted
            = value(QStringLiteral("SELECT InsertedDate FROM CC_Question WHERE QuestionID = ?"), { id }).toString();
        const QString guid
            = value(QStringLiteral("SELECT RecordGUID FROM CC_Question WHERE QuestionID = ?"), { id }).toString();
        QMap<qint64, QString> answerGuids;
        for (qint64 a : before)
            answerGuids[a]
                = value(QStringLiteral("SELECT RecordGUID FROM CC_Answer WHERE AnswerID = ?"), { a }).toString();

        for (int i = 0; i < c.keep.size(); ++i) {
            // A stored AnswerID makes the written option an update of that row; 0 makes it a new
            // row.
            q.Answer_ID(i, c.keep[i] >= 0 ? before[c.keep[i]] : 0);
            q.IsCorrect(i, i == 0 ? 1 : 0);
            q.Answer_text(i, scramble(QStringLiteral("edited %1").arg(i)));
        }
        // This is mode 1 with keep.size() options. For the "none" case that count is 0, and the
        // save must delete every stored option.
        ASSERT_TRUE(q.Update(1, int(c.keep.size())));

        QList<qint64> expected;
        for (int i = 0; i < c.keep.size(); ++i)
            expected.append(q.Answer_ID(i));
        // New option ids are assigned by Update, so the expected list is read from the record
        // after the save and sorted to match answerIds' order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(answerIds(id), expected);
        for (int i = 0; i < c.keep.size(); ++i) {
            const qint64 a = q.Answer_ID(i);
            EXPECT_EQ(
                unscramble(
                    value(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE AnswerID = ?"), { a }).toString()),
                QStringLiteral("edited %1").arg(i));
            if (c.keep[i] >= 0) {
                // A rewritten option keeps both its AnswerID and its GUID.
                EXPECT_EQ(a, before[c.keep[i]]);
                EXPECT_EQ(
                    value(QStringLiteral("SELECT RecordGUID FROM CC_Answer WHERE AnswerID = ?"), { a }).toString(),
                    answerGuids[a]);
            }
        }
        // The edit keeps the question's insert stamp and GUID, and it adds no second question row
        // or operator row.
        EXPECT_EQ(value(QStringLiteral("SELECT InsertedDate FROM CC_Question WHERE QuestionID = ?"), { id }).toString(),
            inserted);
        EXPECT_EQ(
            value(QStringLiteral("SELECT RecordGUID FROM CC_Question WHERE QuestionID = ?"), { id }).toString(), guid);
        EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("QuestionID = ?"), { id }), 1);
        EXPECT_EQ(count(QStringLiteral("CC_Operator"), QStringLiteral("QuestionId = ?"), { id }), 1);
    }
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(QuestionStoreTest, ReferenceRowFollowsTheReferenceText)
{
    clsQuestionEntry q;
    // The reference text has blanks around it, and it is expected back trimmed.
    fill(q, 2, QStringLiteral("  Board 2019 "));
    ASSERT_TRUE(q.Update(0, 2));
    const qint64 id = q.Question_Id();
    const auto reference = [&] {
        return value(QStringLiteral("SELECT QuestionYear FROM CC_QuestionYear WHERE QuestionID = ?"), { id })
            .toString();
    };
    const auto referenceId = [&] {
        return value(QStringLiteral("SELECT QuestionYearID FROM CC_QuestionYear WHERE QuestionID = ?"), { id })
            .toLongLong();
    };
    const auto tag
        = [&] { return value(QStringLiteral("SELECT Tag FROM CC_Question WHERE QuestionID = ?"), { id }).toString(); };
    EXPECT_EQ(reference(), QStringLiteral("Board 2019")); // plain and trimmed
    // The trimmed reference is also copied into the question's Tag column.
    EXPECT_EQ(tag(), QStringLiteral("Board 2019"));
    const qint64 first = referenceId();

    q.Question_Year(QStringLiteral("Board 2020"));
    ASSERT_TRUE(q.Update(1, 2));
    EXPECT_EQ(reference(), QStringLiteral("Board 2020"));
    // Changing the text updates the existing reference row instead of inserting a new one, so its
    // id stays the same.
    EXPECT_EQ(referenceId(), first);

    q.Question_Year(QString());
    ASSERT_TRUE(q.Update(1, 2));
    // An empty reference removes the row and blanks the Tag.
    EXPECT_EQ(count(QStringLiteral("CC_QuestionYear"), QStringLiteral("QuestionID = ?"), { id }), 0);
    EXPECT_EQ(tag(), QString());

    q.Question_Year(QStringLiteral("Board 2021"));
    ASSERT_TRUE(q.Update(1, 2));
    EXPECT_EQ(reference(), QStringLiteral("Board 2021"));
    // Setting a reference again inserts a fresh row with a new GUID.
    EXPECT_TRUE(
        kGuid
            .match(
                value(QStringLiteral("SELECT RecordGUID FROM CC_QuestionYear WHERE QuestionID = ?"), { id }).toString())
            .hasMatch());
    // There is still only one row in the whole table, because the earlier row was deleted rather
    // than left behind.
    EXPECT_EQ(count(QStringLiteral("CC_QuestionYear")), 1);
}

// A scrambled text may hold apostrophes; it must be stored exactly as it came to unscramble to what was typed.
TEST_F(QuestionStoreTest, ScrambledTextsWithApostrophesRoundTrip)
{
    // This is the text that unscrambles from a single apostrophe. It is mixed into the plain texts
    // so that their scrambled forms hold apostrophes, and the assertion inside the loop confirms
    // that they do.
    const QString becomesApostrophe = unscramble(QStringLiteral("'"));
    // The texts mix quotes, HTML entities, CRLF, non-ASCII characters, a character outside the
    // BMP, and leading and trailing blanks. Each must come back character for character.
    const QString texts[] = {
        QStringLiteral("<P>It's Tom's \"quoted\" 'word' ") + becomesApostrophe + QStringLiteral("</P>"),
        becomesApostrophe + QStringLiteral("<P>a&nbsp;&nbsp;b</P>\r\n<P>O'Brien \u00FCber \u4E2D\u6587 \U0001F600</P>")
            + becomesApostrophe,
        QStringLiteral("  two  spaces ") + becomesApostrophe + becomesApostrophe + QStringLiteral("  "),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(scramble(text).contains(QLatin1Char('\''))); // the case this test is about
        clsQuestionEntry q;
        // The record is put in group 3 with the text as its passage, so the passage row is written
        // as well.
        fill(q, 1, QString(), 3, text);
        q.Question_Text(scramble(text));
        q.Question_Hint(scramble(text));
        q.Explanation(scramble(text));
        q.Answer_text(0, scramble(text));
        // Mode 0 inserts the question, then mode 1 rewrites the same one, so both the insert path
        // and the update path see the same texts.
        for (int mode : { 0, 1 }) {
            ASSERT_TRUE(q.Update(mode, 1));
            const qint64 id = q.Question_Id();
            for (const char* column : { "QuestionText", "Hint", "Explanation" }) {
                SCOPED_TRACE(column);
                EXPECT_EQ(
                    unscramble(value(
                        QStringLiteral("SELECT %1 FROM CC_Question WHERE QuestionID = ?").arg(QLatin1String(column)),
                        { id })
                                   .toString()),
                    text);
            }
            EXPECT_EQ(
                unscramble(
                    value(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE QuestionID = ?"), { id }).toString()),
                text);
            EXPECT_EQ(unscramble(value(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive "
                                                      "WHERE GroupID = 3"))
                                     .toString()),
                text);
        }
        // Removes the group 3 passage so the next text starts without one and the passage query
        // reads only that text's row.
        conn().execute(QStringLiteral("DELETE FROM CC_Questions_Comprehensive"));
    }
}

TEST_F(QuestionStoreTest, PassageIsWrittenForTheGroupOnEverySave)
{
    const auto passage = [&] {
        return unscramble(
            value(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = 5")).toString());
    };
    const auto passageGuid = [&] {
        return value(QStringLiteral("SELECT RecordGUID FROM CC_Questions_Comprehensive WHERE GroupID = 5")).toString();
    };

    clsQuestionEntry first;
    fill(first, 2, QString(), 5, QStringLiteral("Passage one"));
    ASSERT_TRUE(first.Update(0, 2));
    EXPECT_EQ(passage(), QStringLiteral("Passage one"));
    const QString guid = passageGuid();
    EXPECT_TRUE(kGuid.match(guid).hasMatch());
    // CheckGroupid gives back the group id when a passage row exists for that group and 0
    // otherwise. CheckGUID gives that row's GUID, or an empty string when there is no row.
    EXPECT_EQ(first.CheckGroupid(5), 5);
    EXPECT_EQ(first.CheckGroupid(6), 0);
    EXPECT_EQ(first.CheckGUID(5), guid);
    EXPECT_EQ(first.CheckGUID(6), QString());

    // A question added to the group with an edited passage rewrites the group's passage.
    clsQuestionEntry second;
    fill(second, 2, QString(), 5, QStringLiteral("Passage two"));
    // In the same group, the single passage row is overwritten in place and keeps its GUID.
    ASSERT_TRUE(second.Update(0, 2));
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 1);
    EXPECT_EQ(passage(), QStringLiteral("Passage two"));
    EXPECT_EQ(passageGuid(), guid);
    // GetGroupID reads the group of any stored question, not only this record's own.
    // GetCountQuestion counts both questions in group 5.
    EXPECT_EQ(first.GetGroupID(second.Question_Id()), 5);
    EXPECT_EQ(first.GetCountQuestion(5), 2);

    // An edit rewrites it too, and gives a row without a GUID one.
    conn().execute(QStringLiteral("UPDATE CC_Questions_Comprehensive SET RecordGUID = NULL"));
    first.ComprehensionQue(scramble(QStringLiteral("Passage three")));
    ASSERT_TRUE(first.Update(1, 2));
    EXPECT_EQ(passage(), QStringLiteral("Passage three"));
    EXPECT_TRUE(kGuid.match(passageGuid()).hasMatch());

    // A save without a passage leaves the row alone.
    second.ComprehensionQue(QStringLiteral("   "));
    // The setter turns an all-blank passage into an empty string, so the save below has no passage
    // to write.
    EXPECT_EQ(second.ComprehensionQue(), QString());
    ASSERT_TRUE(second.Update(1, 2));
    EXPECT_EQ(passage(), QStringLiteral("Passage three"));
}

TEST_F(QuestionStoreTest, DeleteRemovesEverythingOfTheQuestionAndTheLastPassage)
{
    // Both questions share group 5's passage, and each has its own reference row.
    const qint64 a = addQuestion(4, QStringLiteral("2019"), 5, QStringLiteral("Passage"));
    const qint64 b = addQuestion(3, QStringLiteral("2020"), 5, QStringLiteral("Passage"));
    // Each question gets one student answer, one test question and one custom-test row, so the
    // delete has rows to remove in every dependent table.
    for (qint64 id : { a, b }) {
        conn().execute(
            QStringLiteral("INSERT INTO T_StudentAnswer (TestID, QuestionID, AnswerID) VALUES (1, ?, 1)"), { id });
        conn().execute(QStringLiteral("INSERT INTO T_TestQuestion (TestID, QuestionID) VALUES (1, ?)"), { id });
        conn().execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?)"), { id });
    }
    const QStringList tables
        = { QStringLiteral("CC_QuestionYear"), QStringLiteral("T_StudentAnswer"), QStringLiteral("CC_Answer"),
              QStringLiteral("T_TestQuestion"), QStringLiteral("T_CustomTestQues"), QStringLiteral("CC_Question") };
    // Counts the rows tied to a question: CC_Operator is keyed by QuestionId, and each listed
    // table by QuestionID.
    const auto rowsOf = [&](qint64 id) {
        qint64 n = count(QStringLiteral("CC_Operator"), QStringLiteral("QuestionId = ?"), { id });
        for (const QString& t : tables)
            n += count(t, QStringLiteral("QuestionID = ?"), { id });
        return n;
    };
    // The expected total is 1 operator, 1 reference, 1 student answer, 4 options, 1 test question,
    // 1 custom-test row and 1 question, giving 10.
    ASSERT_EQ(rowsOf(a), 1 + 1 + 1 + 4 + 1 + 1 + 1);

    clsQuestionEntry store;
    ASSERT_TRUE(store.Delete(a));
    EXPECT_EQ(rowsOf(a), 0);
    // Question b is untouched by the first delete: the same rows with 3 options, giving 9.
    EXPECT_EQ(rowsOf(b), 1 + 1 + 1 + 3 + 1 + 1 + 1);
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 1); // b still uses the passage

    ASSERT_TRUE(store.Delete(b));
    EXPECT_EQ(rowsOf(b), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 0); // the last question took it along

    // A question that does not exist: nothing to do, and that is no failure.
    const qint64 c = addQuestion(2);
    // c + 100 names no stored question; Delete still returns true and shows no dialog.
    ASSERT_TRUE(store.Delete(c + 100));
    // Question c keeps its 1 operator row, 2 options and 1 question row.
    EXPECT_EQ(rowsOf(c), 1 + 2 + 1);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(QuestionStoreTest, FailedDeleteStatementRollsBackTheWholeDelete)
{
    const qint64 id = addQuestion(4, QStringLiteral("2019"), 5, QStringLiteral("Passage"));
    conn().execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?)"), { id });
    // This trigger aborts any delete from CC_Operator. The totals below show that whatever the
    // delete removed before reaching that table was undone.
    conn().executeScript(QStringLiteral("CREATE TRIGGER fail_operator BEFORE DELETE ON CC_Operator BEGIN SELECT "
                                        "RAISE(ABORT, 'operator row locked'); END;"));
    const auto total = [&] {
        return count(QStringLiteral("CC_Question")) + count(QStringLiteral("CC_Answer"))
            + count(QStringLiteral("CC_QuestionYear")) + count(QStringLiteral("CC_Operator"))
            + count(QStringLiteral("CC_Questions_Comprehensive")) + count(QStringLiteral("T_CustomTestQues"));
    };
    const qint64 before = total();

    clsQuestionEntry store;
    // Delete reports the failure with one dialog of style 2 that carries the database's message.
    EXPECT_FALSE(store.Delete(id));
    EXPECT_EQ(total(), before);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("operator row locked")));
    EXPECT_EQ(dialogs.last().style, 2);

    // The import's take-back fails the same way, silently.
    dialogs.clear();
    // ImportDelete fails on the same trigger but shows no dialog.
    EXPECT_FALSE(store.ImportDelete(id));
    EXPECT_EQ(total(), before);
    EXPECT_EQ(dialogs.count(), 0);

    // Inside a caller's transaction the failed delete undoes only itself.
    conn().begin();
    conn().execute(QStringLiteral("INSERT INTO T_TestQuestion (TestID, QuestionID) VALUES (9, 9)"));
    EXPECT_FALSE(store.Delete(id));
    EXPECT_EQ(conn().transactionDepth(), 1);
    conn().commit();
    EXPECT_EQ(total(), before);
    EXPECT_EQ(count(QStringLiteral("T_TestQuestion")), 1);

    // With the trigger gone, ImportDelete goes through and removes the question.
    conn().executeScript(QStringLiteral("DROP TRIGGER fail_operator;"));
    EXPECT_TRUE(store.ImportDelete(id));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
}

TEST_F(QuestionStoreTest, DeleteAndSaveNestInsideACallersTransaction)
{
    const qint64 id = addQuestion(4);
    // The caller's transaction spans a delete and a save. Rolling it back must undo both, which
    // shows that neither one committed on its own.
    conn().begin();
    clsQuestionEntry store;
    ASSERT_TRUE(store.Delete(id));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
    clsQuestionEntry q;
    fill(q, 2);
    ASSERT_TRUE(q.Update(0, 2));
    conn().rollback();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
    // The deleted question and its four options are back, and the count of 1 shows that the
    // question saved inside the transaction is gone.
    EXPECT_EQ(answerIds(id).size(), 4);
}

// A save that cannot finish writes nothing and says why.
TEST_F(QuestionStoreTest, FailedSaveRollsBackAndSaysWhy)
{
    // Each case gives Update's mode and option count, a setup step run just before Update, and a
    // text that the single dialog must contain.
    struct Case
    {
        const char* name;
        int mode;
        int options;
        std::function<void(db::Connection&, clsQuestionEntry&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        { "edit of a question that is not stored", 1, 2,
            [](db::Connection&, clsQuestionEntry& q) { q.Question_Id(4242); }, "CC_Question 4242 touched no row" },
        { "an option update that touches no row", 1, 2,
            [](db::Connection& c, clsQuestionEntry& q) {
                // Points the record at the stored question, then turns every update of CC_Answer
                // into a silent no-op. The first option's update therefore changes no row.
                q.Question_Id(1);
                c.executeScript(QStringLiteral(
                    "CREATE TRIGGER drop_update BEFORE UPDATE ON CC_Answer BEGIN SELECT RAISE(IGNORE); END;"));
            },
            "option 1 (AnswerID" },
        { "more options than the record holds", 0, 12, [](db::Connection&, clsQuestionEntry&) {},
            "Subscript out of range" },
        { "database error on the last statement", 0, 2,
            [](db::Connection& c, clsQuestionEntry&) {
                // Aborts the operator insert, which this case treats as the save's last statement.
                // The question and option writes made before it must then be undone.
                c.executeScript(QStringLiteral("CREATE TRIGGER fail_op BEFORE INSERT ON CC_Operator BEGIN SELECT "
                                               "RAISE(ABORT, 'no operator'); END;"));
            },
            "no operator" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty question, answer and operator tables and without any trigger
        // left by an earlier case, so the stored question gets id 1.
        conn().executeScript(QStringLiteral("DELETE FROM CC_Question; DELETE FROM CC_Answer; DELETE FROM CC_Operator;"
                                            "DROP TRIGGER IF EXISTS drop_update; DROP TRIGGER IF EXISTS fail_op;"));
        clsQuestionEntry stored;
        fill(stored, 2);
        ASSERT_TRUE(stored.Update(0, 2));
        ASSERT_EQ(stored.Question_Id(), 1);
        const QString storedText
            = value(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE AnswerID = ?"), { stored.Answer_ID(0) })
                  .toString();
        dialogs.clear();

        clsQuestionEntry q;
        fill(q, 2);
        // The new record points its first option at the stored option and changes its text, so a
        // save that went through would alter that stored row.
        q.Answer_ID(0, stored.Answer_ID(0));
        q.Answer_text(0, scramble(QStringLiteral("changed")));
        c.prepare(conn(), q);
        EXPECT_FALSE(q.Update(c.mode, c.options));

        // Whatever the failure, the tables hold just the stored question: one question row, two
        // options with unchanged text, and one operator row.
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
        EXPECT_EQ(count(QStringLiteral("CC_Answer")), 2);
        EXPECT_EQ(count(QStringLiteral("CC_Operator")), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE AnswerID = ?"), { stored.Answer_ID(0) })
                      .toString(),
            storedText);
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.last().text.contains(QLatin1String(c.message))) << dialogs.last().text.toStdString();
        // Failed saves use dialog style 1 and the form title as caption, unlike Delete's style 2.
        EXPECT_EQ(dialogs.last().style, 1);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Questions"));
    }
}

TEST_F(QuestionStoreTest, QuestionsInCustomTestsComparesWholeNamesAndIds)
{
    // Test 10 (id 1) holds questions 11, 13 and 110; Test 1 (id 2) holds 13 and 12. Because "Test
    // 1" is a prefix of "Test 10" and 11 is a prefix of 110, matching on substrings would give
    // wrong answers.
    conn().executeScript(
        QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName) VALUES (1, 'Test 10'), (2, 'Test 1');"
                       "INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (2, 13), (1, 11), (2, 12), (1, "
                       "13), (1, 110);"));
    struct Case
    {
        const char* name;
        QString questions;
        QString tests;
        QString ids;
    };
    // For "11,12", question 11 is in Test 10 and 12 is in Test 1. Test 1 must still be listed even
    // though its name is contained in Test 10, which is listed before it. Question 13 is in both
    // tests and reports Test 1, the test of the first row inserted for it.
    const Case cases[] = {
        { "name contained in one listed before", QStringLiteral("11,12"), QStringLiteral("Test 10,Test 1"),
            QStringLiteral("11,12") },
        { "two tests: the first row's name", QStringLiteral("13,11"), QStringLiteral("Test 1,Test 10"),
            QStringLiteral("13,11") },
        { "used by none", QStringLiteral("14"), QString(), QString() },
        { "part of a used id is no id", QStringLiteral("1,10"), QString(), QString() },
        { "blanks and repeats", QStringLiteral(" 12 , 11,12 "), QStringLiteral("Test 1,Test 10"),
            QStringLiteral("12,11") },
        { "something that is no id is passed over", QStringLiteral("12,1 OR 1=1"), QStringLiteral("Test 1"),
            QStringLiteral("12") },
        { "empty", QString(), QString(), QString() },
    };
    clsQuestionEntry store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList result = store.QuestionsInCustomTests(c.questions);
        // In every case the result has two comma-joined entries, the test names and the question
        // ids found, and both are empty when nothing matches.
        ASSERT_EQ(result.size(), 2);
        EXPECT_EQ(result[0], c.tests);
        EXPECT_EQ(result[1], c.ids);
    }
}

TEST_F(QuestionStoreTest, RecordPropertiesHoldWhatTheyAreGiven)
{
    clsQuestionEntry q;
    q.Question_Hint(scramble(QStringLiteral(" a")));
    // The hint keeps its leading blank, so blanks inside a scrambled value are not trimmed.
    EXPECT_EQ(unscramble(q.Question_Hint()), QStringLiteral(" a"));
    // An empty explanation, an all-blank one, and one of "&nbsp;" plus a line break all read back
    // as empty.
    for (const QString& blank : { QString(), QStringLiteral("  "), QStringLiteral("&nbsp;\r\n") }) {
        q.Explanation(blank);
        EXPECT_EQ(q.Explanation(), QString());
    }
    q.Marks(1.23456);
    // Marks are rounded to four decimals, so 1.23456 becomes 1.2346.
    EXPECT_DOUBLE_EQ(q.Marks(), 1.2346);
    q.Correct_Sequence(12, 3);
    EXPECT_EQ(q.Correct_Sequence(12), 3);
    // Answer_ID rejects index 11, IsCorrect rejects -1, and Correct_Sequence accepts 12 but throws
    // at 13.
    EXPECT_THROW(q.Answer_ID(11, 1), platform::Error);
    EXPECT_THROW(q.IsCorrect(-1), platform::Error);
    EXPECT_THROW(q.Correct_Sequence(13), platform::Error);
}

} // namespace

// What the entry window shows of a stored question is read here: the row as stored, its parents,
// subject, operator, passage and the tests that use it.
TEST_F(QuestionStoreTest, OpeningAQuestionReadsItsRowParentsAndUses)
{
    // The parent chain is board 3, class 4, subject 5, chapter 1 and topic 7. fill places the
    // question in chapter 1 with topic 0.
    conn().executeScript(QStringLiteral(
        "INSERT INTO CC_Board (BoardID, BoardName) VALUES (3, 'North');"
        "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (4, 3, 'One');"
        "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (5, 4, 'Maths');"
        "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 5, 1, 'Sets');"
        "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (7, 1, 1, 'Union');"));
    const qint64 id = addQuestion(4, QStringLiteral("2020"), 9, QStringLiteral("<P>Read this</P>"));
    clsQuestionEntry q;

    // LoadQuestion returns the stored row's columns as QVariants, or nothing for an id that is not
    // stored.
    const std::optional<clsQuestionEntry::StoredQuestion> stored = q.LoadQuestion(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(unscramble(stored->text.toString()), QStringLiteral("<P>Which one is right?</P>"));
    EXPECT_EQ(stored->marks.toDouble(), 2.5);
    EXPECT_EQ(stored->duration.toDouble(), 1.5);
    EXPECT_EQ(stored->groupId.toLongLong(), 9);
    EXPECT_EQ(stored->tag.toString(), QStringLiteral("2020"));
    EXPECT_FALSE(q.LoadQuestion(id + 100));

    // Without a topic the topic reads 0; a question whose chapter is gone has no parents.
    EXPECT_EQ(q.QuestionParents(id), (std::array<qint64, 5> { 3, 4, 5, 1, 0 }));
    conn().execute(QStringLiteral("UPDATE CC_Question SET TopicID = 7 WHERE QuestionID = ?"), { id });
    EXPECT_EQ(q.QuestionParents(id), (std::array<qint64, 5> { 3, 4, 5, 1, 7 }));
    EXPECT_EQ(q.QuestionSubject(id).toLongLong(), 5);
    // The operator is read from the operator row written by the save.
    EXPECT_EQ(q.QuestionOperator(id).toString(), QStringLiteral("admin"));

    // Passage lookups are keyed by group id; group 10 has no row, so StoredPassage gives a null
    // value.
    EXPECT_TRUE(q.PassageExists(9));
    EXPECT_FALSE(q.PassageExists(10));
    EXPECT_EQ(unscramble(q.StoredPassage(9).toString()), QStringLiteral("<P>Read this</P>"));
    EXPECT_TRUE(q.StoredPassage(10).isNull());

    EXPECT_TRUE(q.TestsUsingQuestion(id).isEmpty());
    conn().execute(
        QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?), (2, ?)"), { id, id });
    // Two custom-test rows for the question yield one entry, which is the question's own id as
    // text.
    EXPECT_EQ(q.TestsUsingQuestion(id), QStringList { QString::number(id) });

    conn().execute(QStringLiteral("DELETE FROM CC_Chapter"));
    // With the chapter row deleted the parent chain breaks, so there are no parents and the
    // subject is null.
    EXPECT_FALSE(q.QuestionParents(id));
    EXPECT_TRUE(q.QuestionSubject(id).isNull());

    // The setting is read once with ApproveStatus 1 and once with 0, which shows that each call
    // follows the stored value.
    conn().execute(QStringLiteral("UPDATE T_Configuration SET ApproveStatus = 1"));
    const bool on = q.ApprovalSetting();
    conn().execute(QStringLiteral("UPDATE T_Configuration SET ApproveStatus = 0"));
    EXPECT_TRUE(on && !q.ApprovalSetting());
}
