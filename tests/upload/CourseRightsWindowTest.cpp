// The rights table through the upload screen's course lists: boards, classes and subjects cut to
// what holds a subject the user may see.

#include "CourseRights.h"
#include "UploadTestSupport.h"

#include "platform/ComboList.h"
#include "upload/frmUploadData.h"

namespace {

QStringList texts(const TwoColumnCombo* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i, 0);
    return out;
}

bool choose(TwoColumnCombo* combo, const QString& text)
{
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setListIndex(i);
    return i >= 0;
}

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
    EXPECT_EQ(texts(w.cboBoard()), QStringList { "ALL" } + c.boards);
    if (!choose(w.cboBoard(), QStringLiteral("North")))
        return;
    EXPECT_EQ(texts(w.cboClass()), c.classesOfNorth);
    if (choose(w.cboClass(), QStringLiteral("Eight"))) {
        EXPECT_EQ(texts(w.cboSubject()), c.subjectsOfEight);
    }
    if (choose(w.cboClass(), QStringLiteral("Nine"))) {
        EXPECT_EQ(texts(w.cboSubject()), c.subjectsOfNine);
    }
}

INSTANTIATE_TEST_SUITE_P(Users, UploadCourseRightsTest, ::testing::ValuesIn(courseRightsCases()));

} // namespace
