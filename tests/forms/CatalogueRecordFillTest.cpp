// A record class's page of its list in the grid: the rows the page has, each written through the
// current cell, every second one shaded, whatever page the grid showed before.

#include "ScriptedDialogs.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "forms/CatalogueRecord.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QWidget>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// A list of `listed` rows (id n, name "name n") held in memory; the row whose id is failAt cannot
// be written.
class NumberedList : public CatalogueRecord
{
public:
    NumberedList()
        : CatalogueRecord(QStringLiteral("NumberedList"))
    {
    }

    using CatalogueRecord::cellText;

    int listed = 0;
    int failAt = 0;

    bool fill(FlexGrid* grid, qint64 navigate)
    {
        return fillGrid(
            grid, navigate,
            [this](db::Recordset& rs) {
                rs.openInMemory({ QStringLiteral("Id"), QStringLiteral("Name") });
                for (int n = 1; n <= listed; ++n)
                    rs.addRow({ n, QStringLiteral("name %1").arg(n) });
                rs.moveFirst(); // where a query's list stands
            },
            [this](FlexGrid& g, int row, const db::Recordset& rs) {
                if (rs.field(0).toInt() == failAt)
                    throw platform::Error(5, QStringLiteral("Invalid procedure call or argument"));
                putCell(g, row, 0, rs.field(0));
                putCell(g, row, 1, rs.field(1));
            });
    }
};

struct FillCase
{
    const char* name;
    int listed;
    QList<qint64> moves; // page selectors, the first a fresh query (-1)
    bool clearedBefore; // the window empties the grid to two rows before each page, as a list does
    int firstShown; // the id of the first row of the last page
    int shown; // its rows
    int failAt = 0;
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogueRecordFill : public ::testing::TestWithParam<FillCase>
{
protected:
    void SetUp() override
    {
        modMainModule::GridPageSize = 10;
        modMainModule::PageLimitReached = 0;
        // The error boxes need a main window to stand over.
        mainWindow.setObjectName(QStringLiteral("mdiMain"));
        Forms::add(&mainWindow);
    }
    void TearDown() override
    {
        modMainModule::GridPageSize = 10;
    }

    QWidget mainWindow;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_P(CatalogueRecordFill, APageHasItsRowsAndNoMore)
{
    const FillCase& c = GetParam();
    FlexGrid grid;
    grid.setCols(3);
    grid.setSelectionMode(FlexGrid::flexSelectionByRow);
    NumberedList list;
    list.listed = c.listed;
    // The rows the current cell stood on as it moved, in order, once each.
    QList<int> visited;
    QObject::connect(&grid, &FlexGrid::RowColChange, [&] {
        if (visited.isEmpty() || visited.last() != grid.Row())
            visited.append(grid.Row());
    });
    bool filled = true;
    for (qsizetype i = 0; i < c.moves.size(); ++i) {
        if (i == c.moves.size() - 1)
            list.failAt = c.failAt;
        if (c.clearedBefore) {
            grid.Clear();
            grid.setRows(2);
        }
        visited.clear();
        filled = list.fill(&grid, c.moves.at(i));
    }
    EXPECT_EQ(filled, c.failAt == 0);
    ASSERT_EQ(dialogs.count(), c.failAt == 0 ? 0 : 1);
    if (c.failAt != 0) {
        EXPECT_EQ(dialogs.last().location, QStringLiteral("NumberedList - RetriveGrid"));
    }
    const int written = c.failAt == 0 ? c.shown : c.failAt - c.firstShown + 1;
    ASSERT_EQ(grid.Rows(), written + 1) << "the rows written, and no empty row after them";
    EXPECT_EQ(grid.Row(), written) << "the current cell ends on the last row written";
    QList<int> expectedVisits;
    for (int n = 1; n <= written; ++n)
        expectedVisits << n;
    if (!visited.isEmpty() && visited.first() != 1)
        visited.removeFirst(); // where the current cell stood before the page
    EXPECT_EQ(visited, expectedVisits);
    for (int r = 1; r < grid.Rows(); ++r) {
        const bool complete = r < written || c.failAt == 0;
        EXPECT_EQ(grid.TextMatrix(r, 0), complete ? QString::number(c.firstShown + r - 1) : QString()) << r;
        for (int col = 0; col < grid.Cols(); ++col) {
            const QVariant back = grid.model()->index(r, col).data(Qt::BackgroundRole);
            EXPECT_EQ(back.isValid(), r % 2 == 0) << r << "," << col;
            if (back.isValid()) {
                EXPECT_EQ(back.value<QBrush>().color(), QColor(229, 229, 229));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CatalogueRecordFill,
    ::testing::Values(FillCase { "full_page", 25, { -1 }, true, 1, 10 },
        FillCase { "short_last_page", 25, { -1, 3 }, true, 21, 5 },
        FillCase { "full_page_after_a_short_one", 25, { -1, 3, 1 }, true, 11, 10 },
        FillCase { "short_page_not_cleared_before", 25, { -1, 3 }, false, 21, 5 },
        FillCase { "full_page_not_cleared_before", 25, { -1, 3, 2 }, false, 1, 10 },
        FillCase { "exactly_one_page", 10, { -1 }, true, 1, 10 },
        FillCase { "one_row", 1, { -1 }, true, 1, 1 },
        FillCase { "a_row_that_fails", 25, { -1, 0 }, true, 11, 10, 14 }),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A list cell shows a field as the variant writes it as text, a null field as nothing.
TEST(CatalogueRecordCell, ShowsAFieldAsItsTextAndNullAsNothing)
{
    const QVariant values[] = { QVariant(qint64(0)), QVariant(qint64(-42)), QVariant(std::numeric_limits<qint64>::max()),
        QVariant(std::numeric_limits<qint64>::min()), QVariant(7), QVariant(-2147483647 - 1), QVariant(2.5),
        QVariant(1e-7), QVariant(true), QVariant(QStringLiteral("text")), QVariant(QString()),
        QVariant(QByteArray("bytes")), QVariant(QDate(2026, 12, 15)) };
    for (const QVariant& v : values)
        EXPECT_EQ(NumberedList::cellText(v), v.toString()) << qPrintable(v.toString());
    EXPECT_EQ(NumberedList::cellText(QVariant()), QString());
    EXPECT_EQ(NumberedList::cellText(QVariant(QMetaType::fromType<qint64>())), QString()) << "a null number";
}
