#pragma once

// Shared by the import tests: a program folder with a database holding a small course tree,
// scripted message boxes, a signed-in user, and the import window.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "import/frmImportWord.h"
#include "platform/ComboList.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ImportTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
        modMainModule::ImportStopRequested = false;
        addCourses();
    }

    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmImportWord"));
        dialogs.reset();
        UserRights::signOut();
        modMainModule::ChildFormOpen = false;
        modMainModule::ImportStopRequested = false;
        ProgramTest::TearDown();
    }

    db::Connection& conn() { return *modMainModule::DBConnection; }
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }
    qint64 count(const QString& table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }

    // Board 1 "CBSE" > class 1 "Class X" > subject 1 "Physics" with chapters 1 to 3 (numbers 1 to 3;
    // chapter 1 has topics 1 and 2, numbers 1 and 2) and subject 3 "Drawing" without chapters;
    // board 2 "ICSE" > class 2 "Class IX" > subject 2 "Biology" with chapter 4.
    void addCourses()
    {
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'CBSE'), (2, 'ICSE')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class X'), "
                            "(2, 2, 'Class IX')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), "
                            "(2, 2, 'Biology'), (3, 1, 'Drawing')"));
        for (int c = 1; c <= 3; ++c)
            exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                "VALUES (?, 1, ?, ?)"),
                { c, c, QStringLiteral("Chapter %1").arg(c) });
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "VALUES (4, 2, 1, 'Cells')"));
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES "
                            "(1, 1, 1, 'Motion'), (2, 1, 2, 'Rest')"));
    }

    static void choose(TwoColumnCombo* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setListIndex(i);
    }

    frmImportWord* open()
    {
        m_window = new frmImportWord;
        return m_window;
    }

    // The window with board, class and subject chosen.
    frmImportWord* openOn(const QString& subject = QStringLiteral("Physics"))
    {
        frmImportWord* w = open();
        choose(w->cboBoard(), QStringLiteral("CBSE"));
        choose(w->cboClass(), QStringLiteral("Class X"));
        choose(w->cboSubject(), subject);
        return w;
    }

    // The window on the course tree with the file and type chosen (type "" for the type each row
    // names), and its Import pressed, the confirmation answered OK.
    frmImportWord* importFile(
        const QString& path, const QString& type, const std::function<void(frmImportWord*)>& before = {})
    {
        frmImportWord* w = Forms::isLoaded(QStringLiteral("frmImportWord"))
            ? static_cast<frmImportWord*>(Forms::find(QStringLiteral("frmImportWord")))
            : openOn();
        w->txtWordFile()->setText(path);
        if (type.isEmpty()) {
            if (!w->IsQtypeforallcheck()->isChecked())
                w->IsQtypeforallcheck()->click();
        } else {
            choose(w->cboAnswerType(), type);
        }
        if (before)
            before(w);
        dialogs->clear();
        dialogs->answer(0);
        w->lblimport_Click();
        return w;
    }

    // The texts of the boxes shown, the confirmation left out.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& r : dialogs->asked())
            if (r.caption != QLatin1String("Import Confirmation"))
                texts << r.text;
        return texts;
    }

    QByteArray logBytes() const
    {
        QFile log(ImportWordRun::logPath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray("(no log)");
    }

    // Rows in the tables the import writes.
    QList<qint64> tableCounts()
    {
        return { count(QStringLiteral("CC_Question")), count(QStringLiteral("CC_Answer")),
            count(QStringLiteral("CC_Operator")), count(QStringLiteral("CC_Questions_Comprehensive")) };
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    frmImportWord* m_window = nullptr;
};
