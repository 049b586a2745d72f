// What the catalogue windows set apart through their variants and hooks: how much of the record bar
// is in view (Preview only where the window gives the bar the width), the sheet name their export
// passes, and the windows whose Clear also unchooses their parent lists.

#include "CatalogueTestSupport.h"

#include "catalogue/RegisterCardForms.h"
#include "catalogue/RegisterCatalogueForms.h"
#include "controls/ctrlPageControl.h"
#include "core/ChildForm.h"
#include "core/FormHelpers.h"
#include "forms/CatalogueForm.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>

using namespace modMainModule;

namespace {

struct WindowCase
{
    const char* name;
    bool previewInView;
    const char* sheetName;
};

constexpr int kPreviewIndex = 5;

// Opens a catalogue window by its name, as the main window does, and unloads it at the end.
class CatalogueWindowTest : public CatalogueTest
{
protected:
    CatalogueForm* open(const char* name)
    {
        RegisterCatalogueForms();
        RegisterCardForms();
        m_name = QLatin1String(name);
        return dynamic_cast<CatalogueForm*>(Forms::create(m_name));
    }

    void TearDown() override
    {
        if (!m_name.isEmpty())
            Forms::unload(m_name);
        CatalogueTest::TearDown();
    }

private:
    QString m_name;
};

class CatalogueWindowVariant : public CatalogueWindowTest, public ::testing::WithParamInterface<WindowCase>
{
};

TEST_P(CatalogueWindowVariant, PreviewIsInViewOnlyWhereTheRecordBarIsWideEnough)
{
    const WindowCase c = GetParam();
    CatalogueForm* form = open(c.name);
    ASSERT_NE(form, nullptr);
    form->show();
    form->ExecuteAction(action::INT_ADD, -1);
    QApplication::processEvents();
    ASSERT_TRUE(form->frAddUpdateView()->isVisible());

    ctrlPageControl* bar = form->pageBar();
    platform::ClickableImage* preview = bar->normalPicture(kPreviewIndex);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isHidden()) << "the button itself is never hidden";
    EXPECT_EQ(bar->rect().contains(preview->geometry()), c.previewInView);
    EXPECT_EQ(!preview->visibleRegion().isEmpty(), c.previewInView);
    // Save, at the bar's left end, is in view everywhere.
    EXPECT_TRUE(bar->rect().contains(bar->normalPicture(0)->geometry()));
}

TEST_P(CatalogueWindowVariant, TheExportPassesTheWindowsSheetName)
{
    const WindowCase c = GetParam();
    CatalogueForm* form = open(c.name);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->exportSheetName(), QLatin1String(c.sheetName));
}

INSTANTIATE_TEST_SUITE_P(Table, CatalogueWindowVariant,
    ::testing::Values(WindowCase { "frmBoard", false, "Board" }, WindowCase { "frmClass", false, "Class" },
        WindowCase { "frmSubject", false, "Subject" }, WindowCase { "frmSubmitter", false, "Submitter" },
        WindowCase { "frmChapter", false, "Chapter" }, WindowCase { "frmTopic", true, "Topic" },
        WindowCase { "frmFlashCard", true, "FlashCard" }),
    [](const auto& info) { return std::string(info.param.name); });

struct ClearCase
{
    const char* name;
    const char* boardList; // the board list's name in that window
};

class ParentListsClear : public CatalogueWindowTest, public ::testing::WithParamInterface<ClearCase>
{
protected:
    void SetUp() override
    {
        CatalogueWindowTest::SetUp();
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets')",
                 "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union')",
                 "INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, Sequence) "
                 "VALUES (1, 1, 1, 'c', ' ', 1)" })
            exec(QLatin1String(sql));
    }
};

TEST_P(ParentListsClear, ClearUnchoosesTheBoardOnTheListAndLeavesANewRecordOnTheEntryFace)
{
    const ClearCase c = GetParam();
    CatalogueForm* form = open(c.name);
    ASSERT_NE(form, nullptr);
    auto* board = form->findChild<TwoColumnCombo*>(QLatin1String(c.boardList));
    ASSERT_NE(board, nullptr);

    // The list face: the board chosen as a filter goes, the window stays on its list.
    ASSERT_TRUE(SetCombo_ItemData(board, 1));
    EXPECT_EQ(form->ExecuteAction(action::INT_CLEAR, -1), 0);
    EXPECT_EQ(board->ListIndex(), -1);
    EXPECT_EQ(form->ScreenMode(), action::MODE_LIST);

    // The entry face: the record shown becomes a new one, nothing chosen and nothing to save.
    form->ExecuteAction(action::INT_LIST, -1);
    ASSERT_FALSE(form->grid()->TextMatrix(1, 0).isEmpty());
    form->grid()->setRow(1);
    form->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(form->ScreenMode(), action::MODE_EDIT);
    ASSERT_EQ(form->idBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(form->ExecuteAction(action::INT_CLEAR, -1), 0);
    EXPECT_EQ(form->ScreenMode(), action::MODE_ADD);
    EXPECT_TRUE(form->idBox()->text().isEmpty());
    EXPECT_EQ(board->ListIndex(), -1);
    EXPECT_FALSE(form->IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Table, ParentListsClear,
    ::testing::Values(ClearCase { "frmChapter", "cboBoard" }, ClearCase { "frmTopic", "CboBoard1" },
        ClearCase { "frmFlashCard", "cboBoard" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
