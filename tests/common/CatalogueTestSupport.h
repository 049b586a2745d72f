#pragma once

// Shared by the catalogue tests: a program folder with a database, scripted message boxes, and
// small helpers to fill and read the catalogue tables.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/GridExport.h"
#include "core/Startup.h"
#include "core/Texts.h"
#include "forms/CatalogueRecord.h"
#include "platform/FlexGrid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class CatalogueTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        modMainModule::CurrentUserIsAdmin = 1;
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::GridPageSize = 10;
        modMainModule::PageLimitReached = 0;
        modMainModule::ShowToolTips = 1;
        modMainModule::SetCommonImages();
        modMainModule::SetCommonToolTips();
    }

    void TearDown() override
    {
        for (const char* name : { "frmBoard", "frmClass", "frmProcessing" })
            Forms::unload(QLatin1String(name));
        dialogs.reset();
        ProgramTest::TearDown();
    }

    db::Connection& conn() { return *modMainModule::DBConnection; }

    qint64 count(const QString& table, const QString& where = QString())
    {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toLongLong();
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }

    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }

    // Boards "Board 01" ... with descriptions "Description n".
    void addBoards(int n)
    {
        conn().begin();
        for (int i = 1; i <= n; ++i)
            exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, RecordGUID, dataSyncState) "
                                "VALUES (?, ?, ?, ?, 1)"),
                { i, QStringLiteral("Board %1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("Description %1").arg(i), QStringLiteral("{%1}").arg(i) });
        conn().commit();
    }

    // Message boxes whose text holds the part.
    int boxesWith(const QString& part) const
    {
        int n = 0;
        for (const auto& r : dialogs->asked())
            if (r.text.contains(part) || r.caption.contains(part))
                ++n;
        return n;
    }

    // The window as a person sees it, kept in the temporary folder to look at. Fails when the picture
    // is blank, when a widget named in `filled` is hidden or drawn empty, or when a grid row holding
    // one of `rows` is not drawn with its text inside the grid's view.
    QImage expectPicture(QWidget* w, const QString& name, const QList<QWidget*>& filled,
        FlexGrid* grid = nullptr, const QStringList& rows = {})
    {
        const QImage picture = w->grab().toImage();
        picture.save(QDir::temp().filePath(name));
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_GT(distinctColours(picture, picture.rect(), 16), 8) << name.toStdString() << " is blank";
        for (QWidget* f : filled) {
            EXPECT_TRUE(f->isVisible()) << name.toStdString() << ": " << f->objectName().toStdString();
            const QRect r(f->mapTo(w, QPoint(0, 0)), f->size());
            EXPECT_TRUE(picture.rect().contains(r)) << name.toStdString() << ": " << f->objectName().toStdString();
            EXPECT_GE(distinctColours(picture, r, 3), 3)
                << name.toStdString() << ": " << f->objectName().toStdString() << " is drawn empty";
        }
        for (const QString& text : rows) {
            int row = -1, col = -1;
            for (int r = 1; r < grid->Rows() && row < 0; ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    if (grid->TextMatrix(r, c) == text) {
                        row = r;
                        col = c;
                        break;
                    }
            EXPECT_GE(row, 0) << name.toStdString() << ": no row holds " << text.toStdString();
            if (row < 0)
                continue;
            const QRect cell = grid->visualRect(grid->model()->index(row, col));
            EXPECT_TRUE(grid->viewport()->rect().contains(cell))
                << name.toStdString() << ": the row of " << text.toStdString() << " is out of view";
            const QRect r(grid->viewport()->mapTo(w, cell.topLeft()), cell.size());
            EXPECT_GE(distinctColours(picture, r, 3), 3)
                << name.toStdString() << ": the row of " << text.toStdString() << " is drawn empty";
        }
        return picture;
    }

    // How many colours the area holds, counted up to `enough`.
    static int distinctColours(const QImage& picture, const QRect& area, int enough)
    {
        QSet<QRgb> seen;
        const QRect r = area.intersected(picture.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                seen.insert(picture.pixel(x, y));
                if (seen.size() >= enough)
                    return enough;
            }
        return seen.size();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};
