// The rights table through the upload screen's course lists: boards, classes and subjects cut to
// what holds a subject the user may see.

#include "CourseRights.h"
#include "UploadTestSupport.h"

#include "platform/ComboList.h"
#include "upload/frmUploadData.h"

namespace {

class UploadCourseRightsTest : public UploadTest, public ::testing::WithParamInterface<CourseRightsCase>
{
protected:
    void SetUp() override
    {
        UploadTest::SetUp();
        addCourseRightsTree(*modMainModule::DBConnection);
        takeCourseRights(GetParam());
    }
    void TearDown() override
    {
        resetCourseRights();
        UploadTest::TearDown();
    }
};

TEST_P(UploadCourseRightsTest, TheUploadListsOnlyWhatHoldsAnAllowedSubject)
{
    const CourseRightsCase& c = GetParam();
    frmUploadData w;
    w.optEntity_Click(5);
    EXPECT_EQ(rowTexts(w.cboBoard()), QStringList { "ALL" } + c.boards);
    if (!chooseRow(w.cboBoard(), QStringLiteral("North")))
        return;
    EXPECT_EQ(rowTexts(w.cboClass()), c.classesOfNorth);
    if (chooseRow(w.cboClass(), QStringLiteral("Eight"))) {
        EXPECT_EQ(rowTexts(w.cboSubject()), c.subjectsOfEight);
    }
    if (chooseRow(w.cboClass(), QStringLiteral("Nine"))) {
        EXPECT_EQ(rowTexts(w.cboSubject()), c.subjectsOfNine);
    }
}

INSTANTIATE_TEST_SUITE_P(Users, UploadCourseRightsTest, ::testing::ValuesIn(courseRightsCases()));

} // namespace
