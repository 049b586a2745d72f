/*
 * Exercises the grid export: each test builds a three-column FlexGrid, calls FlexGrid_To_Excel and
 * inspects what it wrote. Either it reads the workbook back through XlsxReader, or it reads the
 * tab-separated text file that the export falls back to in the program folder. ScriptedDialogs
 * records every message the export would show, so the tests count and compare messages instead of
 * waiting on a user. SetUp must run before any export because the export reads the two module
 * globals it sets. TearDown clears them so that later tests in the process do not inherit them.
 */
#include "core/GridExport.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "platform/FlexGrid.h"
#include "platform/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GridExportTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        modMainModule::ActiveFormTitle = QStringLiteral("Board");
        // Workbooks go into the fixture's temporary folder, so a test can check that nothing at
        // all was written there.
        modMainModule::ExportWorkbookFolder = out.path();
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are cleared before the base class tears down.
        modMainModule::ActiveFormTitle.clear();
        modMainModule::ExportWorkbookFolder.clear();
        ProgramTest::TearDown();
    }

    // A header row and the given data rows, three columns (the first a hidden id).
    std::unique_ptr<FlexGrid> grid(const QList<QStringList>& data)
    {
        auto g = std::make_unique<FlexGrid>();
        g->setCols(3);
        // Row 0 is the header, so the three boards make a grid of four rows.
        g->setRows(1 + int(data.size()));
        const QStringList header { QStringLiteral("ID"), QStringLiteral("Board Name"), QStringLiteral("Description") };
        for (int c = 0; c < 3; ++c)
            g->setTextMatrix(0, c, header.at(c));
        for (int r = 0; r < data.size(); ++r)
            for (int c = 0; c < 3; ++c)
                g->setTextMatrix(r + 1, c, data.at(r).value(c));
        return g;
    }

    QString exportGrid(FlexGrid& g, const QStringList& headings = {})
    {
        // Every row and column of the grid is exported with the other arguments fixed; only the
        // headings differ between tests.
        return modMainModule::FlexGrid_To_Excel(&g, g.Rows(), g.Cols(), 0, QStringLiteral("Board"), QString(),
            QString(), QString(), QString(), 1, QStringLiteral("List of Board(s)"), headings);
    }

    QStringList textFilesInProgramFolder() const
    {
        // Matches only the fallback text files, whose names start with QS (see the name check in
        // the text-file test).
        return QDir(folder->path()).entryList({ QStringLiteral("QS*.txt") }, QDir::Files);
    }

    QTemporaryDir out;
    // An empty description and an apostrophe check that blank cells and quote characters come
    // through unchanged.
    const QList<QStringList> boards { { "1", "CBSE", "Central" }, { "2", "ICSE", "" }, { "3", "O'Neil", "Irish" } };
};

struct LayoutCase
{
    // Becomes the test-name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    QStringList headings;
    int gridRow; // sheet row of the grid's header row
};

class GridExportLayout : public GridExportTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(GridExportLayout, WorkbookHoldsTitleHeadingsAndGrid)
{
    const LayoutCase& c = GetParam();
    ScriptedDialogs dialogs;
    auto g = grid(boards);
    const QString path = exportGrid(*g, c.headings);
    ASSERT_TRUE(path.endsWith(QLatin1String(".xlsx"))) << path.toStdString();
    // A successful export shows no message at all.
    EXPECT_EQ(dialogs.count(), 0);

    platform::XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    platform::XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList { QStringLiteral("Board") });
    // Row 1 holds a fixed bold caption, row 2 is blank and row 3 holds the title.
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Quizloom"));
    EXPECT_TRUE(sheet.isBold(1, 1));
    EXPECT_EQ(sheet.text(2, 1), QString());
    EXPECT_EQ(sheet.text(3, 1), QStringLiteral("Board"));
    // Headings start at row 4, and only non-empty ones take a row.
    int row = 4;
    for (const QString& h : c.headings) {
        if (!h.isEmpty()) {
            EXPECT_EQ(sheet.text(row++, 1), h);
        }
    }
    // One blank row separates the headings from the grid. With no headings, row stays 4 and the
    // grid starts at 6; with two non-empty headings, row reaches 6 and the grid starts at 8.
    EXPECT_EQ(row + 2, c.gridRow);
    EXPECT_EQ(sheet.text(c.gridRow - 1, 1), QString());

    // Every exported cell carries a leading space; column 1 is the hidden id.
    EXPECT_EQ(sheet.text(c.gridRow, 2), QStringLiteral(" Board Name"));
    EXPECT_TRUE(sheet.isBold(c.gridRow, 2));
    // Data cells of all three columns, the id column included, are written with the leading space
    // and not in bold.
    for (int r = 0; r < boards.size(); ++r)
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(sheet.text(c.gridRow + 1 + r, col + 1), QStringLiteral(" ") + boards[r].value(col));
            EXPECT_FALSE(sheet.isBold(c.gridRow + 1 + r, col + 1));
        }
    // The header row plus three data rows, with nothing written after the grid.
    EXPECT_EQ(sheet.rowCount(), c.gridRow + 3);
    EXPECT_TRUE(textFilesInProgramFolder().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Headings, GridExportLayout,
    ::testing::Values(LayoutCase { "None", {}, 6 },
        LayoutCase { "EmptyOnesSkipped", { "", "Class 10", "", "Physics", "", "", "", "", "" }, 8 }),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(GridExportTest, EmptyGridGivesTheMessageAndNoFile)
{
    // Two grids count as empty: one with no data rows, and one whose only filled cell is in the
    // hidden id column.
    for (const QList<QStringList>& data : { QList<QStringList> {}, QList<QStringList> { { "7", "", "" } } }) {
        ScriptedDialogs dialogs;
        auto g = grid(data);
        // An empty path tells the caller that nothing was exported.
        EXPECT_EQ(exportGrid(*g), QString());
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Grid is empty, unable to transfer in excel"));
        EXPECT_EQ(dialogs.last().style, 5);
        // Neither a workbook nor a text file is left behind.
        EXPECT_TRUE(QDir(out.path()).isEmpty());
        EXPECT_TRUE(textFilesInProgramFolder().isEmpty());
    }
}

TEST_F(GridExportTest, WithoutAWorkbookTheGridGoesToATabSeparatedFile)
{
    // A file where the workbook folder should be: no workbook can be written there.
    const QString blocker = out.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder under a plain file cannot be created, so writing the workbook fails.
    modMainModule::ExportWorkbookFolder = blocker + QStringLiteral("/sub");

    ScriptedDialogs dialogs;
    auto g = grid(boards);
    // The heading is passed to show that the text file leaves headings out.
    const QString path = exportGrid(*g, { QStringLiteral("not in the text file") });
    const QFileInfo info(path);
    // The fallback file goes into the program folder, not into the export folder.
    EXPECT_EQ(info.absolutePath(), QFileInfo(folder->path()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().contains(QRegularExpression(QStringLiteral("^QS\\d{6}_\\d{6}\\.txt$"))))
        << info.fileName().toStdString();

    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The text file has no title, headings or leading spaces; each cell, the last one included, is
    // followed by a tab, and each line ends in CR LF.
    EXPECT_EQ(text.readAll(),
        QByteArray("ID\tBoard Name\tDescription\t\r\n"
                   "1\tCBSE\tCentral\t\r\n"
                   "2\tICSE\t\t\r\n"
                   "3\tO'Neil\tIrish\t\r\n"));

    // The messages come in order: first the one saying the workbook cannot be made, then the one
    // giving the file's path in native separators.
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.asked().at(0).text, QStringLiteral("You need Microsoft Excel to use this function"));
    EXPECT_EQ(dialogs.asked().at(0).style, 48);
    EXPECT_EQ(dialogs.asked().at(1).text,
        QStringLiteral("Your data has been stored in TAB seperated textfile \n") + QDir::toNativeSeparators(path));
    EXPECT_EQ(dialogs.asked().at(1).style, 64);
}

} // namespace
