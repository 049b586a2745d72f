// The lookups the catalogue windows make through their record classes before a save and when a row
// is shown: duplicate names and numbers (letter case aside, within the parent, the edited record
// left out), the next free chapter and topic numbers, and the stored chapter summary and card text.

#include "CatalogueTestSupport.h"

#include "catalogue/clsBoard.h"
#include "catalogue/clsChapter.h"
#include "catalogue/clsClass.h"
#include "catalogue/clsFlashCard.h"
#include "catalogue/clsSubject.h"
#include "catalogue/clsSubmitter.h"
#include "catalogue/clsTopic.h"

#include <functional>
#include <optional>

namespace {

class CatalogueLookupsTest : public CatalogueTest
{
protected:
    // Chapter numbers are 1 and 2.5 under Maths and 1 under Art. Chapter 1 has topics 1 and 3,
    // chapter 2 has topic 1, and chapter 3 has none. Chapter 2's summary and card 2's text are
    // NULL.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'State'), (2, 'Central')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Nine'), (2, 2, 'Ten')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 2, 'Art')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Summary) VALUES"
                 " (1, 1, 1, 'Sets', 'scrambled summary'), (2, 1, 2.5, 'Sums', NULL), (3, 2, 1, 'Colour', NULL)",
                 "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union'),"
                 " (2, 1, 3, 'Meet'), (3, 2, 1, 'Carry')",
                 "INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName) VALUES (1, 'Ann', 'Lee'), (2, 'Bob', "
                 "'Lee')",
                 "INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText) VALUES"
                 " (1, 1, 0, 'scrambled card'), (2, 1, 0, NULL)",
             })
            exec(QString::fromLatin1(sql));
    }
};

TEST_F(CatalogueLookupsTest, DuplicatesAreFoundWithinTheParentLeavingOutTheEditedRecord)
{
    // An empty optional means a new record is being added, so no row is left out of the search.
    // Lambdas capture it by reference; the other cases pass the id of the record being edited.
    const std::optional<qint64> adding;
    struct Case
    {
        const char* what;
        std::function<bool()> lookup;
        bool taken;
    };
    // Board " sTaTe " is taken because it matches State once the spaces and letter case are
    // ignored. NameOrNumberTaken takes a name, a number, a subject and the edited chapter's id,
    // where 0 means a new chapter. For example, "sums" while editing chapter 1 finds chapter 2,
    // and "1" while editing chapter 2 finds chapter 1.
    const Case cases[] = {
        { "board name, other case", [&] { return clsBoard::NameTaken(QStringLiteral(" sTaTe "), adding); }, true },
        { "board name, itself while edited", [] { return clsBoard::NameTaken(QStringLiteral("State"), 1); }, false },
        { "board name, another while edited", [] { return clsBoard::NameTaken(QStringLiteral("State"), 2); }, true },
        { "board name, new", [&] { return clsBoard::NameTaken(QStringLiteral("Open"), adding); }, false },
        { "class name in its board", [&] { return clsClass::NameTaken(QStringLiteral("nine"), 1, adding); }, true },
        { "class name in another board", [&] { return clsClass::NameTaken(QStringLiteral("Nine"), 2, adding); },
            false },
        { "class name, itself while edited", [] { return clsClass::NameTaken(QStringLiteral("Nine"), 1, 1); }, false },
        { "subject name in its class", [&] { return clsSubject::NameTaken(QStringLiteral("MATHS"), 1, adding); },
            true },
        { "subject name in another class", [&] { return clsSubject::NameTaken(QStringLiteral("Maths"), 2, adding); },
            false },
        { "subject name, itself while edited", [] { return clsSubject::NameTaken(QStringLiteral("Maths"), 1, 1); },
            false },
        { "submitter, both names",
            [&] { return clsSubmitter::NameTaken(QStringLiteral("ann"), QStringLiteral("LEE"), adding); }, true },
        { "submitter, first name only",
            [&] { return clsSubmitter::NameTaken(QStringLiteral("Ann"), QStringLiteral("Ray"), adding); }, false },
        { "submitter, itself while edited",
            [] { return clsSubmitter::NameTaken(QStringLiteral("Ann"), QStringLiteral("Lee"), 1); }, false },
        { "chapter number as stored", [&] { return clsChapter::NumberTaken(QStringLiteral("2.5"), 1, adding); }, true },
        { "chapter number with a tail", [&] { return clsChapter::NumberTaken(QStringLiteral("2.5.1"), 1, adding); },
            true },
        { "chapter number in another subject",
            [&] { return clsChapter::NumberTaken(QStringLiteral("2.5"), 2, adding); }, false },
        { "chapter number, itself while edited", [] { return clsChapter::NumberTaken(QStringLiteral("1"), 1, 1); },
            false },
        { "chapter name, another chapter",
            [] { return clsChapter::NameOrNumberTaken(QStringLiteral("sums"), QStringLiteral("7"), 1, 1); }, true },
        { "chapter number, another chapter",
            [] { return clsChapter::NameOrNumberTaken(QStringLiteral("New"), QStringLiteral("1"), 1, 2); }, true },
        { "chapter name and number, itself",
            [] { return clsChapter::NameOrNumberTaken(QStringLiteral("Sets"), QStringLiteral("1"), 1, 1); }, false },
        { "chapter name, new chapter",
            [] { return clsChapter::NameOrNumberTaken(QStringLiteral("Colour"), QStringLiteral("7"), 1, 0); }, false },
        { "topic number in its chapter", [&] { return clsTopic::NumberTaken(3, 1, adding); }, true },
        { "topic number in another chapter", [&] { return clsTopic::NumberTaken(3, 2, adding); }, false },
        { "topic number, itself while edited", [] { return clsTopic::NumberTaken(1, 1, 1); }, false },
        { "topic name in its chapter", [&] { return clsTopic::NameTaken(QStringLiteral("uNiOn"), 1, adding); }, true },
        { "topic name, another while edited", [] { return clsTopic::NameTaken(QStringLiteral("Union"), 1, 2); }, true },
        { "topic name in another chapter", [&] { return clsTopic::NameTaken(QStringLiteral("Union"), 2, adding); },
            false },
    };
    // Each failure is printed with its case's description, so a failing row of the table is named.
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(), c.taken) << c.what;
}

TEST_F(CatalogueLookupsTest, NextNumbersFollowTheLargestOfTheParent)
{
    // The largest plus one, halves to the even whole number; "1" under a parent with none.
    const struct
    {
        // Under subject 1 the largest chapter number is 2.5. Adding one gives 3.5, which is a
        // half, and the even whole number next to it is 4. Subject 2 gives 1 + 1 = 2, and subject
        // 99 has no chapters, so "1". Topics work the same way: chapter 1 gives 3 + 1 = 4, chapter
        // 2 gives 2 and chapter 3 gives "1".
        std::function<QString()> next;
        const char* expected;
    } cases[] = {
        { [] { return clsChapter::NextChapterNumber(1); }, "4" }, // 2.5 + 1
        { [] { return clsChapter::NextChapterNumber(2); }, "2" },
        { [] { return clsChapter::NextChapterNumber(99); }, "1" },
        { [] { return clsTopic::NextTopicNo(1); }, "4" },
        { [] { return clsTopic::NextTopicNo(2); }, "2" },
        { [] { return clsTopic::NextTopicNo(3); }, "1" },
    };
    // Compared as std::string so a mismatch prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(c.next().toStdString(), c.expected);
}

TEST_F(CatalogueLookupsTest, StoredTextsAreReadAsTheyAre)
{
    // The text comes back exactly as stored, with no change made when it is read.
    EXPECT_EQ(clsChapter::StoredSummary(1).toString().toStdString(), "scrambled summary");
    // A NULL summary and a chapter that does not exist both give a null value.
    EXPECT_TRUE(clsChapter::StoredSummary(2).isNull());
    EXPECT_TRUE(clsChapter::StoredSummary(99).isNull());
    EXPECT_EQ(clsFlashCard::StoredText(1).toString().toStdString(), "scrambled card");
    // Card 2's NULL text also reads as a null value.
    EXPECT_TRUE(clsFlashCard::StoredText(2).isNull());
}

} // namespace
