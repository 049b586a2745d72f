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

#include <QDir>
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

    QString savePicture(QWidget* w, const QString& name)
    {
        const QString out = QDir::temp().filePath(name);
        w->grab().save(out);
        return out;
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};
