// The importable table of the question export, read back as a table of cell texts: the header of
// each kind of table, the option cells and "Correct" by type, the gaps answers leave, the passage
// of a group, the numbers and the empty values.

#include "ExportTestSupport.h"

#include "core/BlankAnswers.h"
#include "export/TabularExport.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

using Table = QList<QStringList>;

// The cells of every row as plain text, the header row first.
Table cells(const QString& html)
{
    // Rows are split on the opening <TR> tags alone, so markup without closing </TR> still gives
    // one entry per row, header first. A row with no cells becomes an empty list and still counts,
    // which is why each size check is one more than the questions exported.
    Table table;
    // The lookahead stops at the next <TR>, at </TABLE> or at the end of the text without
    // consuming it, so the next match can begin on that tag.
    static const QRegularExpression rowRe(QStringLiteral("<TR>(.*?)(?=<TR>|</TABLE>|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The attributes of a cell, such as its width, are skipped, and the lazy match ends each cell
    // at its own </TD>.
    static const QRegularExpression cellRe(QStringLiteral("<TD[^>]*>(.*?)</TD>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (auto rows = rowRe.globalMatch(html); rows.hasNext();) {
        QStringList row;
        for (auto c = cellRe.globalMatch(rows.next().captured(1)); c.hasNext();)
            row << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText().trimmed();
        table << row;
    }
    return table;
}

// The option cells A to E and "Correct" of a row.
QStringList options(const QStringList& row)
{
    // Column 0 is Q No and column 1 is Qtext, so mid(2, 6) takes indexes 2 to 7: A to E and
    // Correct. In a row widened by a sixth answer, index 7 is F instead of Correct.
    return row.mid(2, 6);
}

} // namespace

class TabularExportTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The Chapter No cells in NumbersAndEmptyValues read 3 for chapter 1 and 7 for chapter 2.
        addMathsCourse(conn(), 3, 7);
        // Topic 11 sits in chapter 1 and shows as Topic No 4.
        addTopic(11, 1, 4, QStringLiteral("Equations"));
    }

    static QString p(const QString& text) { return document(QStringLiteral("<P>") + text + QStringLiteral("</P>")); }

    // One question type over the given chapters, with no topic filter and every other choice left
    // at its default.
    Table oneType(qint64 type, QList<qint64> chapters = { 1 })
    {
        exportdata::ExportChoices c;
        c.chapterIds = chapters;
        c.questionTypeId = type;
        return cells(exportdata::ExportWordInTabularformat(c));
    }
    Table allTypes(QList<qint64> chapters = { 1 })
    {
        exportdata::ExportChoices c;
        c.chapterIds = chapters;
        return cells(exportdata::ExportWordInTabularformatforAllType(c));
    }
};

TEST_F(TabularExportTest, HeadersComeFromTheTableLayout)
{
    const QStringList common { "Q No", "Qtext", "A", "B", "C", "D", "E", "Correct", "Exp", "Hint", "Level", "Mark",
        "Time Duration", "Chapter No", "Topic No" };
    EXPECT_EQ(oneType(1).value(0), common + QStringList({ "Paragraph Text" }));
    const QStringList comprehension = oneType(11).value(0);
    // The 15 common columns plus Paragraph Text and Sub Question Type make 17.
    EXPECT_EQ(comprehension.size(), 17);
    EXPECT_EQ(comprehension, common + QStringList({ "Paragraph Text", "Sub Question Type" }));
    EXPECT_EQ(allTypes().value(0), common + QStringList({ "Question Type Id", "Paragraph Text" }));
    // Data cells keep their header's width, so the table does not jump between rows.
    addQuestion(Question(1).type(1));
    addAnswers(1, { { "x", 1 }, { "y" } });
    // The fields in order are the chapter ids, the topic ids (none here), the question type and
    // the unapproved flag.
    exportdata::ExportChoices c { { 1 }, {}, 1, false };
    const QString html = exportdata::ExportWordInTabularformat(c);
    // Each width appears in the header and in the one data row: 2 rows times 4 cells at 60px and 2
    // rows times 2 cells at 30px. Data cells without widths would halve both counts.
    EXPECT_EQ(html.count(QStringLiteral("width=60px")), 2 * 4);
    EXPECT_EQ(html.count(QStringLiteral("width=30px")), 2 * 2);
}

TEST_F(TabularExportTest, OptionCellsAndCorrectLettersByType)
{
    addQuestion(Question(1).type(1));
    addAnswers(1, { { p("one") }, { p("two"), 1 }, { p("three") }, { p("four") } });
    addQuestion(Question(2).type(2));
    // Several correct answers join their letters with a comma and no space, as in A,C.
    addAnswers(2, { { p("a"), 1 }, { p("b") }, { p("c"), 1 } });
    addQuestion(Question(3).type(1));
    // An empty answer keeps its column, so the letter follows the answer's position: the third
    // answer is C, not B.
    addAnswers(3, { { "x" }, { "" }, { "z", 1 } });
    addQuestion(Question(4).type(4));
    addAnswers(4, { { "True", 1 }, { "False" } });
    addQuestion(Question(5).type(7));
    // A single answer of this type leaves every option cell and Correct empty.
    addAnswers(5, { { "a long answer" } });
    // A fill-in answer holds its blanks behind the stored separator; "#" inside a blank is text.
    addQuestion(Question(6).type(6));
    // Correct holds the blanks joined with "#", decoded and stripped of tags (α#b2), while A to E
    // stay empty.
    addAnswers(6, { { modUtility::JoinBlankAnswers({ QStringLiteral("&#945;"), QStringLiteral("<B>b2</B>") }), 1 } });
    addQuestion(Question(7).type(5));
    addAnswers(7, { { "1" }, { "2" }, { "3" }, { "4" }, { "5" }, { "6", 1 } });

    const Table table = allTypes();
    ASSERT_EQ(table.size(), 8);
    EXPECT_EQ(options(table[1]), (QStringList { "one", "two", "three", "four", "", "B" }));
    EXPECT_EQ(options(table[2]), (QStringList { "a", "b", "c", "", "", "A,C" }));
    EXPECT_EQ(options(table[3]), (QStringList { "x", "", "z", "", "", "C" }));
    EXPECT_EQ(options(table[4]), (QStringList { "True", "False", "", "", "", "A" }));
    EXPECT_EQ(options(table[5]), (QStringList { "", "", "", "", "", "" }));
    EXPECT_EQ(options(table[6]), (QStringList { "", "", "", "", "", QStringLiteral("\u03b1#b2") }));
    // More answers than option columns: every one of them, in a longer row.
    EXPECT_EQ(table[7].size(), 18);
    EXPECT_EQ(table[7].mid(2, 7), (QStringList { "1", "2", "3", "4", "5", "6", "F" }));

    exportdata::ExportChoices c { { 1 }, {}, 0, false };
    // The raw HTML is searched, so the stored separator must appear nowhere in the output, not
    // only in the cells read above.
    EXPECT_FALSE(exportdata::ExportWordInTabularformatforAllType(c).contains(modUtility::kBlankSeparator));
}

TEST_F(TabularExportTest, ComprehensionRowsCarryTheirSubTypeAndPassage)
{
    addPassage(5, p("The passage"));
    addQuestion(Question(1).type(11).subType(1).group(5));
    addAnswers(1, { { "p" }, { "q", 1 } });
    addQuestion(Question(2).type(1));
    addAnswers(2, { { "r", 1 }, { "s" } });
    addQuestion(Question(3).type(11).subType(6).group(5));
    addAnswers(3, { { modUtility::JoinBlankAnswers({ QStringLiteral("blank") }), 1 } });
    addQuestion(Question(4).type(11).subType(6).group(5));
    addAnswers(4, { { modUtility::JoinBlankAnswers({ QStringLiteral("other") }), 1 } });

    const Table all = allTypes();
    ASSERT_EQ(all.size(), 5);
    // Columns are numbered from 1 as in the header, and the header row is skipped. value() gives
    // an empty string for a row that is too short.
    auto column = [&](const Table& t, int c) {
        QStringList values;
        for (qsizetype r = 1; r < t.size(); ++r)
            values << t[r].value(c - 1);
        return values;
    };
    // In the all-type table, column 16 is Question Type Id. A grouped question reads type-subtype,
    // as in 11-1; any other question reads its type alone.
    EXPECT_EQ(column(all, 16), (QStringList { "11-1", "1", "11-6", "11-6" }));
    // The group interrupted by another question shows its passage again.
    EXPECT_EQ(column(all, 17), (QStringList { "The passage", "", "The passage", "" }));
    // Correct holds a letter for choice answers and the blank's own text for a fill-in subtype.
    EXPECT_EQ(column(all, 8), (QStringList { "B", "A", "blank", "other" }));

    const Table comprehension = oneType(11);
    // The header plus the three grouped questions. The type-1 question is left out, so questions 3
    // and 4 follow question 1 directly.
    ASSERT_EQ(comprehension.size(), 4);
    // The single-type header puts Paragraph Text at 16 and Sub Question Type at 17, the reverse of
    // the all-type order. The sub-type cell holds the number alone.
    EXPECT_EQ(column(comprehension, 17), (QStringList { "1", "6", "6" }));
    // With no question between them, the group shows its passage only on its first row.
    EXPECT_EQ(column(comprehension, 16), (QStringList { "The passage", "", "" }));
    EXPECT_EQ(column(comprehension, 8), (QStringList { "B", "blank", "other" }));
}

TEST_F(TabularExportTest, NumbersAndEmptyValues)
{
    addQuestion(Question(1).topic(11).marks(2.5).duration(3).level(2).hint(p("a hint")).explanation(p("why")));
    // A null mark and duration export as 0 and a missing topic as Topic No 0, while a null level
    // leaves its cell empty.
    addQuestion(Question(2).noTopic().marks(QVariant()).duration(QVariant()).level(QVariant()));
    addQuestion(Question(3).chapter(2));
    addQuestion(Question(4).chapter(2));
    const Table table = allTypes({ 1, 2 });
    ASSERT_EQ(table.size(), 5);
    // Q No, then Exp .. Topic No.
    auto numbers = [](const QStringList& row) { return QStringList { row[0] } + row.mid(8, 7); };
    EXPECT_EQ(numbers(table[1]), (QStringList { "1", "why", "a hint", "2", "2.5", "3", "3", "4" }));
    EXPECT_EQ(numbers(table[2]), (QStringList { "2", "", "", "", "0", "0", "3", "0" }));
    // Numbering starts again in each chapter.
    EXPECT_EQ(numbers(table[3]), (QStringList { "1", "", "", "1", "1", "1", "7", "0" }));
    EXPECT_EQ(numbers(table[4]).first(), QStringLiteral("2"));
}

TEST_F(TabularExportTest, FiltersAndUnreadableTexts)
{
    addQuestion(Question(1).topic(11).type(2));
    addQuestion(Question(2).type(2));
    addQuestion(Question(3).type(1));
    addQuestion(Question(4).type(2).approval(0));
    // A text that was never scrambled and HTML left open export as read.
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, IsApproved) "
                        "VALUES (5, 1, 2, '<P><B>open', 1)"));
    exportdata::ExportChoices c { { 1 }, { 11 }, 2, false };
    // Chapter 1, topic 11, type 2, approved only: the header and question 1.
    EXPECT_EQ(cells(exportdata::ExportWordInTabularformat(c)).size(), 2);
    c.topicIds.clear();
    // Without the topic filter, the approved type-2 questions 1, 2 and 5 remain. Question 3 drops
    // out by type and question 4 by approval.
    const Table table = cells(exportdata::ExportWordInTabularformat(c));
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[1][1], QStringLiteral("Question 1"));
    EXPECT_EQ(table[2][1], QStringLiteral("Question 2"));
    EXPECT_FALSE(table[3][1].isEmpty());
    c.unapproved = true;
    // With the flag set, one data row comes back, matching the single unapproved type-2 question.
    // So the flag selects unapproved questions instead of adding them to the approved ones.
    EXPECT_EQ(cells(exportdata::ExportWordInTabularformat(c)).size(), 2);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(TabularExportTest, ADatabaseErrorIsShownAndGivesNoText)
{
    addQuestion(Question(1));
    exec(QStringLiteral("DROP TABLE CC_Answer"));
    exportdata::ExportChoices c { { 1 }, {}, 1, false };
    // A failing query yields an empty string, not a partial table.
    EXPECT_TRUE(exportdata::ExportWordInTabularformat(c).isEmpty());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
}
