// The course lists the windows share: the picker's first fill of its class and subject lists.

#include "CatalogueTestSupport.h"

#include "forms/CourseLists.h"
#include "platform/ComboList.h"

namespace {

// Board North with classes One (Physics, Chemistry) and Four (Botany).
class CourseListsTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (4, 1, 'Four')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'),"
                 " (2, 1, 'Chemistry'), (7, 4, 'Botany')" })
            exec(QLatin1String(sql));
    }
};

// The picker's first fill of its class and subject lists: "id)name", and no subject at all while
// no class is chosen (or the classes are not ids).
TEST_F(CourseListsTest, PickerCourseListsShowIds)
{
    auto texts = [](const TwoColumnList& list) {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i)
            out << list.List(i, 0);
        return out;
    };
    TwoColumnList classes;
    courselists::fillEveryClassWithIds(&classes);
    EXPECT_EQ(texts(classes), (QStringList { "1)One", "4)Four" }));

    TwoColumnList subjects;
    const struct
    {
        const char* classIds;
        QStringList expected;
    } cases[] = {
        { "1", { "1)Physics", "2)Chemistry" } },
        { "4,1", { "1)Physics", "2)Chemistry", "7)Botany" } },
        { "", {} },
        { "1) OR (1=1", {} },
    };
    for (const auto& c : cases) {
        courselists::fillSubjectsWithIds(&subjects, QLatin1String(c.classIds));
        EXPECT_EQ(texts(subjects), c.expected) << c.classIds;
    }
    // A user's subject rights hold here as in every subject list.
    modMainModule::AllowedSubjectIds = QStringLiteral("2");
    courselists::fillSubjectsWithIds(&subjects, QStringLiteral("1,4"));
    modMainModule::AllowedSubjectIds.clear();
    EXPECT_EQ(texts(subjects), QStringList { "2)Chemistry" });
}

} // namespace
