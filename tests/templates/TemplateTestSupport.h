#pragma once

// Shared by the template tests: a program folder with a database, scripted message boxes and
// small helpers to fill and read the template tables.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/UserRights.h"
#include "forms/CatalogueRecord.h"

#include <QString>
#include <QVariant>
#include <memory>

class TemplateTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        signIn(true, true, true);
        modMainModule::GridPageSize = 10;
        modMainModule::PageLimitReached = 0;
        modMainModule::ShowToolTips = 1;
        modMainModule::SetCommonImages();
        modMainModule::SetCommonToolTips();
    }

    void TearDown() override
    {
        for (const char* name : { "frmTemplate", "frmProcessing" })
            Forms::unload(QLatin1String(name));
        dialogs.reset();
        UserRights::signOut();
        ProgramTest::TearDown();
    }

    // Signs in an administrator, or a normal user with the rights and subjects given.
    static void signIn(bool admin, bool canDelete, bool canEdit, const QString& subjectIds = QString())
    {
        UserRights::signIn(
            { QStringLiteral("7"), QStringLiteral("tester"), admin ? 1 : 0, canDelete ? 1 : 0, canEdit ? 1 : 0, 0 },
            subjectIds);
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

    // A stored template row and, when subjects are given, its subject rows.
    void addTemplate(qint64 id, const QString& name, int subjectId = 1, const QList<int>& subjects = {})
    {
        exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, "
                            "SubjectId, BoardId, ClassId) VALUES (?, ?, 60, 2, 'chId=1;lvlid=1;noq=5;0', ?, 1, 1)"),
            { id, name, subjectId });
        for (int s : subjects)
            exec(QStringLiteral("INSERT INTO T_TemplateSubject (TemplateID, SubjectID, LastUpdateDate) "
                                "VALUES (?, ?, '2026-01-01 00:00:00')"),
                { id, s });
    }

    // Templates "Template 01" ... with ids 1 ... and subject 1 + (id mod subjects).
    void addTemplates(int n, int subjects = 1)
    {
        conn().begin();
        for (int i = 1; i <= n; ++i)
            addTemplate(i, QStringLiteral("Template %1").arg(i, 2, 10, QLatin1Char('0')), 1 + i % subjects, { 1 });
        conn().commit();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};
