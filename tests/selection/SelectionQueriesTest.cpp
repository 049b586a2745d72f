// The reads of the chapter-, topic-, subject- and question-type-wise dialogs and of the picker's
// preview, through their store and without a window: what is on offer per place, type and mark
// value under the level and exclusion filters, and that a list that is not ids never reaches a
// statement.

#include "SelectionTestSupport.h"

#include "core/Scrambler.h"
#include "platform/ComboList.h"
#include "selection/SelectionQueries.h"

using namespace selection;

namespace {

class SelectionQueries : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // Chapter 1: 3 single correct (2 marks, L1), 1 of them unapproved, 2 true/false (1 mark, L2).
        // Chapter 12, topic 1: 2 single correct (2 marks, L1); topic 2: 1 long answer (5, L3).
        // Chapter 15, topic 3: 1 comprehension question (4 marks, L1).
        addQuestions(1, 0, 1, 2, 1, 2); // 1, 2
        addQuestions(1, 0, 1, 2, 1, 1, false); // 3
        addQuestions(1, 0, 4, 1, 2, 2); // 4, 5
        addQuestions(12, 1, 1, 2, 1, 2); // 6, 7
        addQuestions(12, 2, 10, 5, 3, 1); // 8
        addQuestions(15, 3, 11, 4, 1, 1); // 9
    }

    // Each row: place id|number|type id|marks|available|names.
    static QStringList rowsOf(const QList<AvailabilityRow>& rows)
    {
        QStringList out;
        for (const AvailabilityRow& a : rows)
            out << QStringList { a.row.id, a.row.number, a.row.typeId, a.row.marks, a.row.available,
                a.chapterName + a.topicName + a.subjectName, a.typeName }
                       .join(QLatin1Char('|'));
        return out;
    }
};

} // namespace

TEST_F(SelectionQueries, ChapterTopicAndSubjectAvailability)
{
    EXPECT_EQ(rowsOf(LoadChapterAvailability(QStringLiteral("1,12"), QString(), QString())),
        (QStringList { "1|1|1|2|2|Motion|SINGLE CORRECT", "1|1|4|1|2|Motion|TRUE/FALSE",
            "12|12|1|2|2|Heat|SINGLE CORRECT", "12|12|10|5|1|Heat|LONG DESCRIPTIVE" }));
    // Levels and exclusions narrow the counts; the bounds come from the chapters' questions.
    EXPECT_EQ(rowsOf(LoadChapterAvailability(QStringLiteral("1,12"), QStringLiteral("1"), QStringLiteral("1,6"))),
        (QStringList { "1|1|1|2|1|Motion|SINGLE CORRECT", "12|12|1|2|1|Heat|SINGLE CORRECT" }));

    EXPECT_EQ(rowsOf(LoadTopicAvailability(QStringLiteral("1,2,3"), QString(), QString())),
        (QStringList { "1|12|1|2|2|HeatFire|SINGLE CORRECT", "2|12|10|5|1|HeatIce|LONG DESCRIPTIVE",
            "3|3|11|4|1|AtomsShells|COMPREHENSION" }));

    // By type first, then subject.
    EXPECT_EQ(rowsOf(LoadSubjectAvailability(QStringLiteral("1,2"), QString(), QString())),
        (QStringList { "1|1|1|2|4|Physics|SINGLE CORRECT", "1|1|4|1|2|Physics|TRUE/FALSE",
            "1|1|10|5|1|Physics|LONG DESCRIPTIVE", "2|2|11|4|1|Chemistry|COMPREHENSION" }));
}

TEST_F(SelectionQueries, ListsThatAreNotIdsReachNoStatement)
{
    const QString hostile = QStringLiteral("1) OR (1=1");
    EXPECT_TRUE(LoadChapterAvailability(hostile, QString(), QString()).isEmpty());
    EXPECT_TRUE(LoadTopicAvailability(hostile, QString(), QString()).isEmpty());
    EXPECT_TRUE(LoadSubjectAvailability(hostile, QString(), QString()).isEmpty());
    // A filter that is not ids reads as no filter.
    EXPECT_EQ(LoadChapterAvailability(QStringLiteral("1"), hostile, hostile).size(), 2);
    EXPECT_TRUE(TypeWiseAvailability(hostile).isEmpty());
    EXPECT_TRUE(TypeWiseTypes(hostile).isEmpty());
    EXPECT_EQ(TypeWiseCount(hostile, 1, 1, 2, QString()), 0);
    EXPECT_EQ(SubjectsOfOffered(SelectionKind::ChapterWise, hostile), QString());
    EXPECT_EQ(TypeWiseCount(QStringLiteral("1,12"), 1, 1, 2, hostile), 4);
}

TEST_F(SelectionQueries, SubjectsOfWhatIsOffered)
{
    const struct
    {
        SelectionKind kind;
        const char* offered;
        const char* subjects;
    } cases[] = {
        { SelectionKind::ChapterWise, "15,1,12", "1,2" },
        { SelectionKind::TopicWise, "3", "2" },
        { SelectionKind::TopicWise, "1,2", "1" },
        { SelectionKind::SubjectWise, "2,1,2", "2,1" },
        { SelectionKind::ChapterWise, "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubjectsOfOffered(c.kind, QLatin1String(c.offered)), QLatin1String(c.subjects)) << c.offered;
}

TEST_F(SelectionQueries, TypeWiseReads)
{
    addQuestions(1, 0, 11, 3, 1, 1); // 10: a passage question stays out of the availability
    const QString chapters = QStringLiteral("1,12");
    QStringList rows;
    for (const QVariantList& r : TypeWiseAvailability(chapters))
        rows << QStringList { r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString() }.join(
            QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList { "SINGLE CORRECT|L1|2|4", "TRUE/FALSE|L2|1|2", "LONG DESCRIPTIVE|L3|5|1" }));

    QStringList types;
    for (const QVariantList& r : TypeWiseTypes(chapters))
        types << r.at(0).toString();
    EXPECT_EQ(types, (QStringList { "1", "4", "10", "11" }));
    ASSERT_EQ(TypeWiseLevels(chapters, 4).size(), 1);
    EXPECT_EQ(TypeWiseLevels(chapters, 4).at(0).at(1).toString(), QStringLiteral("L2"));
    // Unapproved questions give no mark value of their own.
    addQuestions(1, 0, 1, 7, 1, 1, false);
    EXPECT_EQ(TypeWiseMarks(chapters, 1, 1), (QList<QVariant> { 2.0 }));

    EXPECT_EQ(BaseTypeOf(11), 11);
    EXPECT_EQ(BaseTypeOf(999), 0);
    EXPECT_EQ(TypeWiseCount(chapters, 1, 1, 2, QString()), 4);
    EXPECT_EQ(TypeWiseCount(chapters, 1, 1, 2, QStringLiteral("1,7")), 2);
    EXPECT_EQ(TypeWiseCount(chapters, 1, 2, 2, QString()), 0);
}

TEST_F(SelectionQueries, PreviewOfAQuestion)
{
    using modMainModule::EncryptText;
    exec("UPDATE CC_Question SET QuestionText = ?, Hint = ?, GroupID = 0 WHERE QuestionID = 1",
        { EncryptText(QStringLiteral("<P>Why?</P>"), 1), EncryptText(QStringLiteral("think"), 1) });
    exec("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (2, 1, ?), (1, 1, ?)",
        { EncryptText(QStringLiteral("second"), 1), EncryptText(QStringLiteral("first"), 1) });
    const std::optional<QuestionPreview> plain = LoadQuestionPreview(1);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->question.contains(QStringLiteral("Why?")));
    EXPECT_EQ(plain->hint, QStringLiteral("think"));
    EXPECT_EQ(plain->answers, (QStringList { "first", "second" }));

    // A comprehension question shows its passage in front of its own text.
    exec("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (5, ?)",
        { EncryptText(QStringLiteral("<HTML><BODY>The passage</BODY></HTML>"), 1) });
    exec("UPDATE CC_Question SET GroupID = 5 WHERE QuestionID = 1");
    const QString withPassage = LoadQuestionPreview(1)->question;
    EXPECT_LT(withPassage.indexOf(QStringLiteral("The passage")), withPassage.indexOf(QStringLiteral("Why?")))
        << withPassage.toStdString();
    EXPECT_GE(withPassage.indexOf(QStringLiteral("The passage")), 0);

    EXPECT_FALSE(LoadQuestionPreview(4242));
}
