// The builder's hand-picked test type: the manual picker opened over the entry face, preset from its
// course lists, and unloaded afterwards unless a question is being edited from it.

#include "BuilderTestSupport.h"

#include "core/ChildForm.h"
#include "core/Modal.h"
#include "platform/ComboList.h"
#include "selection/frmBrowseQue.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace modMainModule;

namespace {

class PickerDriver : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        QuestionEditedFlag = 0;
        RegisterPickerForms();
    }

    void TearDown() override
    {
        core::clearModalDriver();
        frmBrowseQue::unload();
        QuestionEditedFlag = 0;
        BuilderTest::TearDown();
    }

    // The adding face with North, class One and Physics chosen, named `name`.
    frmQuizloom* adding(const QString& name)
    {
        // Generate's checks ask a chapter and a duration before any dialog opens.
        frmQuizloom* w = addingOnMotion();
        w->txtDuration(1)->setText(QStringLiteral("30"));
        w->txtTestName()->setText(name);
        dialogs->clear();
        return w;
    }
};

constexpr int kSelectYourQuestions = 5;

} // namespace

TEST_F(PickerDriver, ThePickerOpensPresetAndIsUnloadedAfterACancel)
{
    frmQuizloom* w = adding(QStringLiteral("Weekly"));
    int shown = 0;
    core::setModalDriver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmBrowseQue"));
        auto& p = static_cast<frmBrowseQue&>(d);
        ++shown;
        EXPECT_EQ(p.FormName(), QStringLiteral("Test: Weekly"));
        EXPECT_EQ(p.subjectID, QStringLiteral("1"));
        EXPECT_TRUE(p.lstBoard()->Selected(0));
        ASSERT_EQ(p.lstSubject()->ListCount(), 1);
        EXPECT_TRUE(p.lstSubject()->Selected(0));
        EXPECT_EQ(p.lstChapters()->ListCount(), 2); // Physics: Motion and Heat, none chosen
        p.ChkSetTimeDuration()->setChecked(true);
        dialogs->answer(6);
        p.imgClose_Click();
    });
    w->CboTestType()->setListIndex(kSelectYourQuestions);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
    EXPECT_TRUE(w->ChkSetTimeDuration()->isChecked());
}

TEST_F(PickerDriver, ANameIsNeededFirst)
{
    frmQuizloom* w = adding(QString());
    int shown = 0;
    core::setModalDriver([&](QDialog& d) {
        ++shown;
        d.reject();
    });
    w->CboTestType()->setListIndex(kSelectYourQuestions);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
    EXPECT_GE(dialogs->count(), 1);
}

TEST_F(PickerDriver, ThePickerStaysLoadedWhileAQuestionIsEdited)
{
    frmQuizloom* w = adding(QStringLiteral("Weekly"));
    core::setModalDriver([&](QDialog& d) {
        // As the hand-off to question entry leaves it: hidden, not cancelled.
        QuestionEditedFlag = 1;
        d.reject();
    });
    w->CboTestType()->setListIndex(kSelectYourQuestions);
    ASSERT_NE(frmBrowseQue::loaded(), nullptr);
    EXPECT_FALSE(frmBrowseQue::loaded()->Cancelled);
}
