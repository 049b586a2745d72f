/*
 * Checks that clsFillCombo::FillCombo turns a keyword and its id and parent filters into
 * two-column combo rows, with text in column 0 and id in column 1. The suite inserts a small
 * catalogue once, and every case only reads it. Each keyword case sets the user globals, seeds a
 * stale row and fills the combo. It then replays the same keyword through fillcombo::readRows and
 * fillcombo::addRow, so both paths must give the same rows and ids. TearDown clears the subject
 * limit and the form title so no case inherits another's.
 */
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/clsFillCombo.h"
#include "platform/ComboList.h"

#include <gtest/gtest.h>

namespace {

class FillComboTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_folder = new TestProgramFolder();
        // The script runs through modMainModule::DBConnection, so the folder must exist first. '
        // CBSE ' and 'Optics ' carry stray spaces, and the expected rows show the text trimmed.
        // One chapter has a NULL number. The fixed type and level lists are not inserted here. The
        // existing administrator row only gets a new name and keeps its id.
        modMainModule::DBConnection->executeScript(QStringLiteral(R"SQL(
            INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, ' CBSE '), (2, 'ICSE');
            INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class 10'), (2, 1, 'Class 12'),
                                                                      (3, 2, 'Grade 5');
            INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), (2, 1, 'Chemistry'),
                                                                            (3, 3, 'Maths');
            INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES
                (1, 1, 3, 'Optics '), (2, 1, 1, 'Motion'), (3, 2, 2, 'Atoms'), (4, 1, NULL, 'Loose');
            INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Lenses'), (2, 1, 2, 'Mirrors'),
                                                                                 (3, 2, 1, 'Speed');
            INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName) VALUES (1, 'Ann', 'Smith'), (2, 'Bob', '');
            UPDATE ADMIN_USER SET UserName = 'Zed Admin';
            INSERT INTO ADMIN_USER (UserID, UserName, Role) VALUES ('Jane7', 'Jane Doe', 0);
        )SQL"));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

protected:
    // CurrentUserIsAdmin is not reset here; each keyword case sets it itself.
    void TearDown() override
    {
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::ActiveFormTitle.clear();
    }

    // Each row as "text|id".
    static QStringList rows(const TwoColumnCombo& combo)
    {
        QStringList out;
        // Column 1 gives the id as text, so a row added without an id reads like 'ALL|'.
        for (int i = 0; i < combo.ListCount(); ++i)
            out << combo.List(i, 0) + QLatin1Char('|') + combo.List(i, 1);
        return out;
    }

    static TestProgramFolder* s_folder;
};
TestProgramFolder* FillComboTest::s_folder = nullptr;

struct ComboCase
{
    const char* name;
    QString keyword;
    // A single space (B) means no id filter; a comma list such as '1,14' picks just those ids.
    QString idFilter;
    QString parentFilter;
    // Copied to AllowedSubjectIds: empty leaves subjects unlimited, while '0' leaves none.
    QString allowedSubjects;
    // Copied to ActiveFormTitle; 'Equation Editor' makes SUBJECT start with a 'Default' row that
    // has no id.
    QString activeFormTitle;
    QStringList expected;
};

class FillComboKeywords : public FillComboTest, public ::testing::WithParamInterface<ComboCase>
{
};

TEST_P(FillComboKeywords, FillsTheRowsOfTheKeyword)
{
    const ComboCase& c = GetParam();
    // An empty limit is an administrator's; a list limits whoever holds it.
    modMainModule::CurrentUserIsAdmin = 1;
    modMainModule::AllowedSubjectIds = c.allowedSubjects;
    modMainModule::ActiveFormTitle = c.activeFormTitle;
    ScriptedDialogs dialogs;
    TwoColumnCombo combo;
    // The stale row shows whether FillCombo touched the combo: a known keyword clears it, while an
    // unknown or lower-case keyword leaves 'old row|42' in place.
    combo.AddItem(QStringLiteral("old row"), 42);

    // FillCombo answers true in every case here, known keyword or not, so only the rows tell them
    // apart.
    EXPECT_TRUE(clsFillCombo().FillCombo(&combo, c.keyword, c.idFilter, c.parentFilter));
    EXPECT_EQ(rows(combo), c.expected);
    EXPECT_EQ(dialogs.count(), 0);

    // The rows handed one by one are the rows written, ids as the combo keeps them.
    TwoColumnCombo handed;
    const bool known = fillcombo::readRows(c.keyword, c.idFilter, c.parentFilter,
        [&handed](const QString& text, const QVariant& id) { fillcombo::addRow(&handed, text, id); });
    // Any row list other than the lone stale row means the keyword was known; the empty list of a
    // user limited to '0' counts as known too.
    EXPECT_EQ(known, rows(combo) != QStringList { QStringLiteral("old row|42") });
    EXPECT_EQ(rows(handed), known ? c.expected : QStringList());
    // IdValue compares the stored QVariant, so an id handed with another type than the combo keeps
    // would fail here.
    for (int i = 0; i < handed.ListCount(); ++i)
        EXPECT_EQ(handed.IdValue(i), combo.IdValue(i)) << i;
}

const QString B = QStringLiteral(" ");

// BOARD and USER lead with an 'ALL' row without id. Chapters read 'number) name' and are ordered
// by number, so the NULL-number chapter comes first as ') Loose'. QUESTION_TYPE_Import is sorted
// by name. Keywords match only in upper case. A submitter with an empty last name shows no
// trailing space.
INSTANTIATE_TEST_SUITE_P(Keywords, FillComboKeywords,
    ::testing::Values(ComboCase { "Board", "BOARD", B, B, "", "", { "ALL|", "CBSE|1", "ICSE|2" } },
        ComboCase { "BoardWithoutRowsKeepsAll", "BOARD", "99", B, "", "", { "ALL|" } },
        ComboCase { "LowerCaseKeywordChangesNothing", "board", B, B, "", "", { "old row|42" } },
        ComboCase { "UnknownKeywordChangesNothing", "GRADE", B, B, "", "", { "old row|42" } },
        ComboCase { "ClassOfBoard", "CLASS", B, "1", "", "", { "Class 10|1", "Class 12|2" } },
        ComboCase { "ClassWithoutParentListsAll", "CLASS", B, B, "", "", { "Class 10|1", "Class 12|2", "Grade 5|3" } },
        ComboCase { "SubjectOfClass", "SUBJECT", B, "1", "", "", { "Physics|1", "Chemistry|2" } },
        ComboCase { "SubjectInEquationEditor", "SUBJECT", B, B, "", "Equation Editor",
            { "Default|", "Physics|1", "Chemistry|2", "Maths|3" } },
        ComboCase { "SubjectOfNormalUser", "SUBJECT", B, B, "2,3", "Subject", { "Chemistry|2", "Maths|3" } },
        ComboCase { "SubjectOfUserWithoutSubjects", "SUBJECT", B, B, "0", "", {} },
        ComboCase { "ChapterByNumber", "CHAPTER", B, "1", "", "", { ") Loose|4", "1) Motion|2", "3) Optics|1" } },
        ComboCase { "TopicOfChapter", "TOPIC", B, "1", "", "", { "Lenses|1", "Mirrors|2" } },
        ComboCase { "Submitter", "SUBMITTER", B, B, "", "", { "Ann Smith|1", "Bob|2" } },
        ComboCase { "QuestionLevel", "QUESTION_LEVEL", B, B, "", "", { "L1|1", "L2|2", "L3|3" } },
        ComboCase {
            "QuestionTypeIds", "QUESTION_TYPE", "1,14", B, "", "", { "SINGLE CORRECT|1", "ASSERTION REASON|14" } },
        ComboCase { "SubQuestionType", "SUB_QUESTION_TYPE", B, B, "", "",
            { "SINGLE CORRECT|1", "MULTIPLE CORRECT|2", "TRUE/FALSE|4", "FILL IN THE BLANKS|6", "VERY SHORT ANSWER|7",
                "SHORT ANSWER|8", "MEDIUM ANSWER|9", "LONG DESCRIPTIVE|10" } },
        ComboCase { "QuestionTypeImport", "QUESTION_TYPE_Import", B, B, "", "",
            { "COMPREHENSION|11", "FILL IN THE BLANKS|6", "LONG DESCRIPTIVE|10", "MEDIUM ANSWER|9",
                "MULTIPLE CORRECT|2", "SHORT ANSWER|8", "SINGLE CORRECT|1", "TRUE/FALSE|4", "VERY SHORT ANSWER|7" } },
        ComboCase { "TestTypesOfTemplateEditor", "TESTTYPE", "1,2,3,5,7,8,9", B, "", "",
            { "1) Unit Test|1", "2) Final Test|2", "3) Objective Test|3", "5) Mark Wise|5",
                "7) Chapter Wise Questions|7", "8) Topic Wise Questions|8", "9) Subject Wise Questions|9" } },
        ComboCase { "UserIdsAsStored", "USER", B, B, "", "", { "ALL|", "Jane Doe|Jane7", "Zed Admin|admin" } }),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(FillComboTest, NumericIdsAreKeptAsNumbersAndUserIdsAsText)
{
    TwoColumnCombo boards, users;
    clsFillCombo().FillCombo(&boards, QStringLiteral("BOARD"), B, B);
    clsFillCombo().FillCombo(&users, QStringLiteral("USER"), B, B);
    EXPECT_EQ(boards.ItemData(2), 2);
    // The 'ALL' row holds no id value at all, not a zero.
    EXPECT_FALSE(boards.IdValue(0).isValid());
    EXPECT_EQ(users.IdValue(1).toString(), QStringLiteral("Jane7"));
}

TEST_F(FillComboTest, AFailedQueryReachesTheCallerAfterItsOwnMessage)
{
    // Moving the connection out leaves modMainModule::DBConnection empty, so every query fails; it
    // is moved back at the end for the cases that follow.
    std::unique_ptr<db::Connection> saved = std::move(modMainModule::DBConnection);
    ScriptedDialogs dialogs;
    TwoColumnCombo combo;
    // BOARD shows its own message box and still throws platform::Error to the caller.
    EXPECT_THROW(clsFillCombo().FillCombo(&combo, QStringLiteral("BOARD"), B, B), platform::Error);
    EXPECT_EQ(dialogs.count(), 1); // the board query's own message
    // The 'ALL' row is written before the query runs, so it survives the failure.
    EXPECT_EQ(rows(combo), QStringList { QStringLiteral("ALL|") });
    EXPECT_THROW(clsFillCombo().FillCombo(&combo, QStringLiteral("CLASS"), B, B), platform::Error);
    // The count stays 1 because CLASS throws without a box of its own.
    EXPECT_EQ(dialogs.count(), 1); // the class query is silent
    modMainModule::DBConnection = std::move(saved);
}

} // namespace
