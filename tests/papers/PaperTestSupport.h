#pragma once

// Shared by the paper tests: a program folder with a database, scripted message boxes, and rows
// written straight into the tables the readers look at.

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "papers/PaperLayoutOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class PaperTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    void TearDown() override
    {
        dialogs.reset();
        ProgramTest::TearDown();
    }

    static void exec(const QString& sql, const QVariantList& params = {})
    {
        modMainModule::DBConnection->execute(sql, params);
    }

    static void addQuestionType(qint64 id, const QString& name, qint64 baseId)
    {
        exec(QStringLiteral("insert into CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) "
                            "values (?, ?, ?)"),
            { id, name, baseId });
    }

    // Subject 1 "Physics" with chapter 10 "Motion" (number 3), the header texts of an earlier build
    // emptied.
    static void startPhysicsMotion()
    {
        papers::HeaderMarksText.clear();
        papers::HeaderTimeText.clear();
        exec(QStringLiteral("insert into CC_Subject (SubjectID, SubjectName, TipsTricks) values (1, 'Physics', ' ')"));
        exec(QStringLiteral(
            "insert into CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) values (10, 1, 3, 'Motion')"));
    }

    // A question of a chapter and type; a null mark leaves Marks Null.
    static void addQuestion(qint64 id, qint64 chapterId, qint64 typeId, const QVariant& marks = 1, qint64 groupId = 0)
    {
        exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId) "
                            "values (?, ?, ?, ?, ?)"),
            { id, chapterId, typeId, marks, groupId });
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};
