#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QWidget;

// A temporary program folder: the staged skins, INI files and settings, and a fresh encrypted
// database at db/Brenlow.mdb made from the schema. Optionally connected as DBConnection.
class TestProgramFolder
{
public:
    explicit TestProgramFolder(bool connect = true);
    ~TestProgramFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const;
    QString databasePath() const { return file(QStringLiteral("db/Brenlow.mdb")); }
    static QString key();

    // A fresh encrypted database from the schema at the given path.
    static void makeDatabase(const QString& path);

private:
    QTemporaryDir m_dir;
};

// A test fixture with a program folder, an open DBConnection and a fake main window loaded
// (so message boxes are "shown" to the scripted responder).
class ProgramTest : public ::testing::Test
{
public:
    ProgramTest();
    ~ProgramTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<QWidget> fakeMain;
};
