// The schema script builds every table the program reads and writes, with the rows a new database
// file must bring along; the staged database files are encrypted with the key of quizloom.ini.
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Puts QL_SOURCE_DIR in front of a path relative to the source tree. The macro must expand to a
// string literal, because it is joined to "/" by literal concatenation inside QStringLiteral.
QString sourceFile(const char* relative)
{
    return QStringLiteral(QL_SOURCE_DIR "/") + QLatin1String(relative);
}

// The same join for the staged program folder under QL_STAGE_DIR, where the StagedDatabase tests
// find the database files and their ini.
QString stageFile(const char* relative)
{
    return QStringLiteral(QL_STAGE_DIR "/") + QLatin1String(relative);
}

// Reads Password from the [Database] section of the ini as UTF-8 bytes; callers treat an empty
// result as a missing key and stop there.
QByteArray configuredKey(const QString& iniPath)
{
    return platform::readIniValue(iniPath, QStringLiteral("Database"), QStringLiteral("Password")).toUtf8();
}

// A fresh database from the schema script, built the way the blank database is built.
void buildFromSchema(db::Connection& conn, const QString& path, const QByteArray& key)
{
    // The script comes from the source tree, so these tests check the schema as it is written
    // there.
    QFile script(sourceFile("resources/schema.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << "cannot read resources/schema.sql";
    conn.open(path, key, true);
    // The whole script runs inside one transaction, so the script itself must not BEGIN a
    // transaction of its own; SQLite refuses a BEGIN inside an open transaction.
    conn.executeScript(QStringLiteral("BEGIN;\n") + QString::fromUtf8(script.readAll()) + QStringLiteral("\nCOMMIT;"));
}

QStringList columnsOf(db::Connection& conn, const QString& table)
{
    QStringList names;
    db::Statement st(conn, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (st.step())
        names << st.value(1).toString();
    return names;
}

// The column that is the table's own key (a single-column primary key), empty when there is none.
QString keyOf(db::Connection& conn, const QString& table)
{
    QString key;
    int keyColumns = 0;
    db::Statement st(conn, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (st.step()) {
        // Field 5 is the column's position within the primary key and is 0 for columns outside it,
        // so a composite key yields several positive rows.
        if (st.value(5).toInt() > 0) {
            key = st.value(1).toString();
            ++keyColumns;
        }
    }
    // Only a key of exactly one column is returned; no key and a composite key both give an empty
    // string.
    return keyColumns == 1 ? key : QString();
}

// Every fixture below calls build() from SetUp, so each test gets its own database, built from the
// script in its own temporary folder and opened with the ini key.
class SchemaFixture
{
protected:
    void build()
    {
        // build() must finish before number() or any other use of m_conn.
        ASSERT_TRUE(m_dir.isValid());
        m_key = configuredKey(sourceFile("resources/quizloom.ini"));
        ASSERT_FALSE(m_key.isEmpty()) << "quizloom.ini has no [Database] Password";
        buildFromSchema(m_conn, m_dir.filePath(QStringLiteral("schema.mdb")), m_key);
    }
    // Takes the first column of the result as a 64-bit integer; the tests use it for COUNT(*) and
    // for single ids.
    qint64 number(const QString& sql, const QVariantList& params = {})
    {
        return m_conn.scalar(sql, params).toLongLong();
    }

    // Declared before m_conn, so it is destroyed after the connection and the file stays in place
    // while the connection closes.
    QTemporaryDir m_dir;
    QByteArray m_key;
    db::Connection m_conn;
};

// ---------------------------------------------------------------------------------------------------------
// Tables, their keys and the columns the program names.

struct TableCase
{
    const char* table;
    const char* key; // the single-column primary key, or "" for a table without one
    // Columns that must exist, matched without regard to case; the table may hold more columns
    // than these.
    std::vector<const char*> columns;
};

// Lets gtest print a failing case by its table name.
std::ostream& operator<<(std::ostream& os, const TableCase& c)
{
    return os << c.table;
}

// A function-local static is built on first call, so the instantiation below gets a fully built
// vector whatever order the namespace-scope objects are initialised in.
const std::vector<TableCase>& tableCases()
{
    static const std::vector<TableCase> cases = {
        { "ADMIN_USER", "UserID",
            { "UserID", "UserName", "UserPassword", "Role", "Reserve_Col3", "Reserve_Col4", "ApprovedStatus",
                "Reserve_Col1" } },
        { "CC_UserSubject", "", { "UserID", "SubjectID" } },
        { "T_Configuration", "Id", { "Id", "ApproveStatus" } },
        { "T_Backup", "ID", { "ID", "BackupDate", "ReminderDate", "DaysReminder", "BackupDays" } },
        { "CC_Board", "BoardID",
            { "BoardID", "BoardName", "Description", "InsertedDate", "LastUpdateDate", "RecordGUID",
                "dataSyncState" } },
        { "CC_Class", "ClassID",
            { "ClassID", "BoardID", "ClassName", "Description", "InsertedDate", "LastUpdateDate", "RecordGUID",
                "dataSyncState" } },
        { "CC_Subject", "SubjectID",
            { "SubjectID", "ClassID", "SubjectName", "Description", "TipsTricks", "NegativePercent", "PassingScore",
                "InsertedDate", "LastUpdateDate", "RecordGUID", "dataSyncState" } },
        { "CC_Submitter", "SubmitterID",
            { "SubmitterID", "FirstName", "LastName", "LastUpdateDate", "RecordGUID", "dataSyncState" } },
        { "CC_Chapter", "ChapterID",
            { "ChapterID", "SubjectID", "ChapterNumber", "ChapterName", "Description", "Summary", "SubmitDate",
                "Weightage", "SubmitterID", "TipsTricks", "InsertedDate", "LastUpdateDate", "RecordGUID",
                "dataSyncState" } },
        { "CC_Topic", "TopicID",
            { "TopicID", "ChapterID", "TopicNo", "TopicName", "TopicDescription", "InsertedDate", "LastUpdateDate",
                "RecordGUID", "dataSyncState" } },
        { "CC_QuestionType", "QuestionTypeID",
            { "QuestionTypeID", "QuestionTypeName", "QuestionTypeID1", "LastUpdateDate", "RecordGUID",
                "dataSyncState" } },
        { "CC_QuestionLevel", "QuestionLevelID", { "QuestionLevelID", "QuestionLevelName" } },
        { "CC_FlashCard", "FlashCardID",
            { "FlashCardID", "ChapterID", "TopicID", "FlashCardText", "MMFileName", "Sequence", "LastUpdateDate",
                "RecordGUID", "dataSyncState" } },
        { "CC_Formula", "FormulaID",
            { "FormulaID", "SubjectID", "FormulaName", "FormulaText", "LastUpdateDate", "RecordGUID" } },
        { "CC_Question", "QuestionID",
            { "QuestionID", "ChapterID", "TopicID", "QuestionTypeID", "SubQuestionTypeId", "QuestionLevelID",
                "QuestionText", "Hint", "Marks", "Duration", "Explanation", "IsDemo", "QuestionOnly",
                "ProbableQuestion", "InsertedDate", "LastUpdateDate", "RecordGUID", "Tag", "GroupId", "UploadStatus",
                "dataSyncState", "IsApproved" } },
        { "CC_Answer", "AnswerID",
            { "AnswerID", "QuestionID", "IsCorrect", "AnswerText", "CorrectSequence", "InsertedDate", "LastUpdateDate",
                "RecordGUID" } },
        { "CC_Questions_Comprehensive", "GroupID",
            { "GroupID", "QuestionText", "InsertedDate", "LastUpdateDate", "RecordGUID" } },
        { "CC_QuestionYear", "QuestionYearID",
            { "QuestionYearID", "QuestionID", "QuestionYear", "LastUpdateDate", "RecordGUID" } },
        { "CC_Operator", "ID", { "ID", "OperatorId", "QuestionId", "InsertedDate", "LastUpdateDate" } },
        { "CC_ContentImage", "ContentImageID", { "ContentImageID", "ImagePath", "LastUpdateDate", "RecordGUID" } },
        { "Stud_Student", "StudentID", { "StudentID", "FirstName", "LastName" } },
        { "Preferences", "PreferencesID",
            { "PreferencesID", "StudentID", "Board", "Class", "Display_Introduction", "Display_ToolTips",
                "Enable_StartupHelp", "Display_Instruction" } },
        { "T_StudentAnswer", "", { "TestID", "QuestionID", "AnswerID", "Sequence" } },
        { "T_TestQuestion", "",
            { "TestID", "QuestionID", "StartDateTime", "EndDateTime", "Duration", "IsCorrect", "MarksObtained",
                "ISMARK" } },
        { "T_TESTTYPES", "TESTTYPEID", { "TESTTYPEID", "TESTTYPE" } },
        { "T_CustomTest", "CustomTestID",
            { "CustomTestID", "CustomTestName", "TestTypeID", "SubjectID", "TotalMarks", "TotalSolve", "Duration",
                "TestDetails", "Instructions", "PreserveQuestionOrder", "Active", "MultiAttempt", "ShowResults",
                "LastUpdateDate", "RecordGUID", "DataSyncState" } },
        { "T_CustomTestQues", "ID",
            { "ID", "CustomTestID", "QuestionID", "SectionName", "Duration", "IsCorrect", "IsMark", "LastUpdateDate",
                "RecordGUID", "DataSyncState" } },
        { "T_CustomTestSubject", "TcustomSubjectID",
            { "TcustomSubjectID", "CustomTestID", "SubjectID", "LastUpdateDate" } },
        { "T_Comment", "",
            { "CustomTestID", "QuestionTypeID", "SolveQue", "Mark", "comment", "commentFont", "SectionName" } },
        { "T_Template", "TemplateID",
            { "TemplateID", "TemplateName", "Duration", "testtypeId", "Parameter", "SubjectId", "BoardId",
                "ClassId" } },
        { "T_TemplateSubject", "", { "TemplateID", "SubjectID", "LastUpdateDate" } },
        { "ImportStatusTable", "Id", { "Id", "ImportStatus", "hostname", "ImportstartedTimestamp" } },
        { "T_ExceptionImage", "", { "ImageName" } },
    };
    return cases;
}

class SchemaTableTest : public SchemaFixture, public ::testing::TestWithParam<TableCase>
{
protected:
    void SetUp() override { build(); }
};

// Every listed column must be present in any letter case. The key must match the listed one by
// name in any case, and an empty entry requires no key or a composite one.
TEST_P(SchemaTableTest, HasItsKeyAndEveryNamedColumn)
{
    const TableCase& c = GetParam();
    const QString table = QLatin1String(c.table);
    const QStringList have = columnsOf(m_conn, table);
    // Stops at once when the table has no columns, since every column check below would fail for
    // that same reason.
    ASSERT_FALSE(have.isEmpty()) << "table " << c.table << " is missing";
    for (const char* column : c.columns)
        EXPECT_TRUE(have.contains(QLatin1String(column), Qt::CaseInsensitive)) << c.table << "." << column;
    // Both sides are upper-cased, so a key listed as "ID" matches a column named "Id".
    EXPECT_EQ(keyOf(m_conn, table).toUpper().toStdString(), QString::fromLatin1(c.key).toUpper().toStdString());
}

// Test names are the table names, so they must stay unique and be valid gtest names.
INSTANTIATE_TEST_SUITE_P(EveryTable, SchemaTableTest, ::testing::ValuesIn(tableCases()),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.table); });

// ---------------------------------------------------------------------------------------------------------
// Texts that the program compares, as it expects, without regard to letter case.

struct NocaseCase
{
    const char* table;
    const char* column;
};

// Lets gtest print a case as table.column.
std::ostream& operator<<(std::ostream& os, const NocaseCase& c)
{
    return os << c.table << "." << c.column;
}

class SchemaNocaseTest : public SchemaFixture, public ::testing::TestWithParam<NocaseCase>
{
protected:
    void SetUp() override { build(); }
};

// Stores one mixed-case value and looks it up in capitals and in lower case. Each lookup must find
// exactly that row, which holds only when the column compares without regard to case.
TEST_P(SchemaNocaseTest, EqualityIgnoresLetterCase)
{
    const NocaseCase& c = GetParam();
    const QString insert
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(c.table), QLatin1String(c.column));
    // Only this column is given, so the insert also relies on every other column of the table
    // accepting a default or null.
    m_conn.execute(insert, { QStringLiteral("Mixed Case Name") });
    const QString find
        = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.column));
    EXPECT_EQ(number(find, { QStringLiteral("MIXED CASE NAME") }), 1);
    EXPECT_EQ(number(find, { QStringLiteral("mixed case name") }), 1);
}

INSTANTIATE_TEST_SUITE_P(NameColumns, SchemaNocaseTest,
    ::testing::Values(NocaseCase { "ADMIN_USER", "UserID" }, NocaseCase { "CC_UserSubject", "UserID" },
        NocaseCase { "CC_Board", "BoardName" }, NocaseCase { "CC_Class", "ClassName" },
        NocaseCase { "CC_Subject", "SubjectName" }, NocaseCase { "CC_Submitter", "FirstName" },
        NocaseCase { "CC_Submitter", "LastName" }, NocaseCase { "CC_Chapter", "ChapterName" },
        NocaseCase { "CC_Topic", "TopicName" }, NocaseCase { "CC_QuestionType", "QuestionTypeName" },
        NocaseCase { "CC_QuestionLevel", "QuestionLevelName" }, NocaseCase { "CC_Formula", "FormulaName" },
        NocaseCase { "CC_Question", "UploadStatus" }, NocaseCase { "CC_Question", "RecordGUID" },
        NocaseCase { "T_CustomTest", "CustomTestName" }, NocaseCase { "T_Template", "TemplateName" },
        NocaseCase { "T_TESTTYPES", "TESTTYPE" }),
    [](const ::testing::TestParamInfo<NocaseCase>& info) {
        // Table and column joined by an underscore give each case a distinct test name.
        return std::string(info.param.table) + "_" + info.param.column;
    });

// ---------------------------------------------------------------------------------------------------------
// The rows a new database file brings along.

class SchemaRowsTest : public SchemaFixture, public ::testing::Test
{
protected:
    void SetUp() override { build(); }
};

TEST_F(SchemaRowsTest, ConfigurationRowOneIsThere)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM T_Configuration")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM T_Configuration WHERE Id = 1")), 1);
    // Only that the status is set is checked, not its value.
    EXPECT_FALSE(m_conn.scalar(QStringLiteral("SELECT ApproveStatus FROM T_Configuration WHERE Id = 1")).isNull());
}

TEST_F(SchemaRowsTest, BackupRowIsLeftToTheFirstBackup)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM T_Backup")), 0);
}

TEST_F(SchemaRowsTest, AdministratorHasRoleOneAndNoPassword)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ADMIN_USER")), 1);
    db::Recordset rs;
    // Looked up as "ADMIN" but expected back as "admin": the row is found only because UserID
    // compares without regard to case, and the stored value stays lower case.
    rs.open(m_conn, QStringLiteral("SELECT UserID, UserName, UserPassword, Role FROM ADMIN_USER WHERE UserID = ?"),
        { QStringLiteral("ADMIN") });
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), QStringLiteral("admin"));
    EXPECT_FALSE(rs.text(QStringLiteral("UserName")).trimmed().isEmpty());
    EXPECT_EQ(rs.toLongLong(QStringLiteral("Role")), 1);
    EXPECT_TRUE(rs.text(QStringLiteral("UserPassword")).isEmpty()) << "the blank database must carry no password";
    // A new file grants no subjects to any user.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);
}

TEST_F(SchemaRowsTest, BuiltInQuestionTypesOneToFourteenNameThemselves)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_QuestionType")), 14);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_QuestionType WHERE QuestionTypeID > 100")), 0);
    QSet<QString> names;
    for (int id = 1; id <= 14; ++id) {
        db::Recordset rs;
        rs.open(m_conn, QStringLiteral("SELECT * FROM CC_QuestionType WHERE QuestionTypeID = ?"), { id });
        ASSERT_FALSE(rs.eof()) << "type " << id;
        // For each built-in type, QuestionTypeID1 repeats the type's own id.
        EXPECT_EQ(rs.toLongLong(QStringLiteral("QuestionTypeID1")), id);
        const QString name = rs.text(QStringLiteral("QuestionTypeName"));
        EXPECT_FALSE(name.trimmed().isEmpty()) << "type " << id;
        // Holds only for names without outer blanks or lower-case letters: "INTEGER TYPE" passes,
        // " Integer type" fails.
        EXPECT_EQ(name, name.trimmed().toUpper()) << "type names are stored trimmed and in capitals";
        // Names are collected upper-cased, so two names that differ only in case count once and
        // leave fewer than 14.
        names.insert(name.toUpper());
        // 38 characters is the length of a GUID written with braces: 32 hex digits, 4 hyphens and
        // 2 braces.
        EXPECT_EQ(rs.text(QStringLiteral("RecordGUID")).size(), 38) << "type " << id;
    }
    EXPECT_EQ(names.size(), 14) << "type names must be unique";
}

// The paper builders recognise these base types by their names.
TEST_F(SchemaRowsTest, TypeNamesThePaperBuildersRelyOn)
{
    // Each id must carry exactly this name, letter case included, because the comparison is done
    // on QString text and not in SQL.
    const std::initializer_list<std::pair<int, const char*>> expected = { { 2, "MULTIPLE CORRECT" }, { 3, "MULTISTEP" },
        { 6, "FILL IN THE BLANKS" }, { 11, "COMPREHENSION" }, { 12, "INTEGER TYPE" } };
    for (const auto& [id, name] : expected)
        EXPECT_EQ(
            m_conn
                .scalar(QStringLiteral("SELECT QuestionTypeName FROM CC_QuestionType WHERE QuestionTypeID = ?"), { id })
                .toString(),
            QLatin1String(name));
}

TEST_F(SchemaRowsTest, DifficultyLevelsOneToThree)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_QuestionLevel")), 3);
    // Level n is named Ln, giving L1, L2 and L3.
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(
            m_conn
                .scalar(
                    QStringLiteral("SELECT QuestionLevelName FROM CC_QuestionLevel WHERE QuestionLevelID = ?"), { id })
                .toString(),
            QStringLiteral("L%1").arg(id));
}

TEST_F(SchemaRowsTest, TestTypesOneToTenInListOrder)
{
    // Types 1 to 8 are checked by name; types 9 and 10 need only a name that is not blank.
    const std::initializer_list<std::pair<int, const char*>> named = { { 1, "Unit Test" }, { 2, "Final Test" },
        { 3, "Objective Test" }, { 4, "Question Type Wise" }, { 5, "Mark Wise" }, { 6, "Select Your Questions" },
        { 7, "Chapter Wise Questions" }, { 8, "Topic Wise Questions" } };
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM T_TESTTYPES")), 10);
    for (const auto& [id, name] : named)
        EXPECT_EQ(
            m_conn.scalar(QStringLiteral("SELECT TESTTYPE FROM T_TESTTYPES WHERE TESTTYPEID = ?"), { id }).toString(),
            QLatin1String(name));
    for (int id = 9; id <= 10; ++id)
        EXPECT_FALSE(m_conn.scalar(QStringLiteral("SELECT TESTTYPE FROM T_TESTTYPES WHERE TESTTYPEID = ?"), { id })
                         .toString()
                         .trimmed()
                         .isEmpty());
    // The template editor's list asks for seven of them.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM T_TESTTYPES WHERE TESTTYPEID IN (1,2,3,5,7,8,9)")), 7);
}

TEST_F(SchemaRowsTest, ImportLockRowStartsFree)
{
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ImportStatusTable")), 1);
    // Row 1 with ImportStatus 0 is the free state a new file starts in; the table holds no other
    // row.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ImportStatusTable WHERE Id = 1 AND ImportStatus = 0")), 1);
}

TEST_F(SchemaRowsTest, DataTablesStartEmpty)
{
    // Each table is counted and named on its own, so one table that is not empty does not hide
    // another.
    for (const char* table : { "CC_Board", "CC_Class", "CC_Subject", "CC_Chapter", "CC_Topic", "CC_Question",
             "CC_Answer", "CC_FlashCard", "T_CustomTest", "T_Template" })
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

// ---------------------------------------------------------------------------------------------------------
// Column behaviour the writers depend on.

TEST_F(SchemaRowsTest, RowsAddedWithoutAnIdNumberThemselvesInOrder)
{
    // No ID is given, so the key is filled in: on the empty table the two inserts get 1 and 2.
    m_conn.execute(QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId) VALUES ('admin', 7)"));
    m_conn.execute(QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId) VALUES ('admin', 8)"));
    EXPECT_EQ(number(QStringLiteral("SELECT ID FROM CC_Operator WHERE QuestionId = 7")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT ID FROM CC_Operator WHERE QuestionId = 8")), 2);

    // Inserted as 30, 10, 20; read back by ID they keep that order, not the order of their values,
    // so ID grows with each insert.
    for (int q : { 30, 10, 20 })
        m_conn.execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?)"), { q });
    db::Recordset rs;
    rs.open(m_conn, QStringLiteral("SELECT QuestionID FROM T_CustomTestQues WHERE CustomTestID = 1 ORDER BY ID"));
    QList<qint64> order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.toLongLong(QStringLiteral("QuestionID"));
    EXPECT_EQ(order, (QList<qint64> { 30, 10, 20 }));
}

TEST_F(SchemaRowsTest, ChapterNumbersKeepWholeAndDecimalValues)
{
    // Both chapter numbers are bound as text, "12" and "2.5"; the column must store them as
    // numbers.
    m_conn.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber) VALUES (1, 1, ?)"),
        { QStringLiteral("12") });
    m_conn.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber) VALUES (2, 1, ?)"),
        { QStringLiteral("2.5") });
    // Read back as "12", not "12.0", so a whole value is kept as an integer.
    EXPECT_EQ(m_conn.scalar(QStringLiteral("SELECT ChapterNumber FROM CC_Chapter WHERE ChapterID = 1")).toString(),
        QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(
        m_conn.scalar(QStringLiteral("SELECT ChapterNumber FROM CC_Chapter WHERE ChapterID = 2")).toDouble(), 2.5);
    // Numbers compare as numbers and sort as numbers.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE ChapterNumber = 12")), 1);
    // Chapter 2 (2.5) must sort before chapter 1 (12); compared as text, "12" would come first.
    EXPECT_EQ(number(QStringLiteral("SELECT ChapterID FROM CC_Chapter ORDER BY ChapterNumber LIMIT 1")), 2);
}

TEST_F(SchemaRowsTest, NewQuestionsDefaultToUnapprovedWithoutTopicOrGroup)
{
    // Only id, chapter and type are given. The column defaults must supply TopicID 0, GroupId 0,
    // IsApproved 0 and dataSyncState 1.
    m_conn.execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID) VALUES (1, 1, 1)"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE QuestionID = 1 AND TopicID = 0 "
                                    "AND GroupId = 0 AND IsApproved = 0 AND dataSyncState = 1")),
        1);
}

// ---------------------------------------------------------------------------------------------------------
// The staged program folder.

TEST(StagedDatabase, FilesAreEncryptedAndOpenWithTheConfiguredKey)
{
    // The key comes from the staged ini, so the staged database files and the staged ini must
    // agree.
    const QByteArray key = configuredKey(stageFile("quizloom.ini"));
    ASSERT_FALSE(key.isEmpty()) << "the staged quizloom.ini has no [Database] Password";
    for (const char* relative : { "db/Brenlow.mdb", "Blank_Brenlow.mdb" }) {
        const QString path = stageFile(relative);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relative << " is not staged";
        // A plain SQLite file starts with the header text "SQLite format 3" followed by a zero
        // byte; an encrypted file must not start that way.
        EXPECT_FALSE(f.read(16).startsWith("SQLite format 3")) << relative << " is not encrypted";
        f.close();

        db::Connection conn;
        conn.open(path, key);
        // Reading sqlite_master shows that the key decrypted the file, and a count above 0 shows
        // that the file holds tables.
        EXPECT_GT(
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toLongLong(), 0)
            << relative;
        // Closed so the same connection can be opened again for the wrong-key attempt.
        conn.close();

        try {
            // Appending one byte gives a key that differs from the configured one. The open must
            // throw with ErrWrongKey, and any other error number fails the check.
            conn.open(path, key + "x");
            ADD_FAILURE() << relative << " opened with a wrong key";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), db::ErrWrongKey) << relative;
        }
    }
}

TEST(StagedDatabase, BlankDatabaseCarriesTheShippedRows)
{
    db::Connection conn;
    // The staged blank file must carry the same shipped rows as a database built from the script:
    // admin with role 1, fourteen built-in question types, ten test types and configuration row 1.
    conn.open(stageFile("Blank_Brenlow.mdb"), configuredKey(stageFile("quizloom.ini")));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Role FROM ADMIN_USER WHERE UserID = 'admin'")).toInt(), 1);
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_QuestionType WHERE QuestionTypeID <= 14")).toInt(), 14);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TESTTYPES")).toInt(), 10);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T_Configuration WHERE Id = 1")).toInt(), 1);
}

} // namespace
