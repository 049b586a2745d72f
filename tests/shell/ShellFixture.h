#pragma once

// A program folder with a fresh database, the program's windows registered, scripted message
// boxes and a stand-in for the user in the modal windows. Nobody is signed in and nothing is
// connected until a test signs in.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QDialog;
class mdiMain;
class frmLogin;
class frmFirstPassword;

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the main window as the splash window does; null when the load ended the program.
    mdiMain* loadMain();
    // Loads the main window with the administrator "anita" signed in on the test database, as the
    // sign-in leaves it (its timed sign-in stopped); null when the load ended the program.
    mdiMain* loadMainSignedIn();

    // A user row with the digest of the password (a null password stores no digest) and its subjects.
    struct NewUser
    {
        QString id;
        QString name;
        QString password;
        int role = 0;
        QString reserveCol3 = QStringLiteral("0");
        QString reserveCol4 = QStringLiteral("0");
        int approvedStatus = 0;
        QList<qint64> subjects;
    };
    void addUser(const NewUser& user);
    static NewUser user(const QString& id, const QString& name, const QString& password, int role = 0)
    {
        NewUser u;
        u.id = id;
        u.name = name;
        u.password = password;
        u.role = role;
        return u;
    }
    // Sets a stored password digest for the built-in administrator.
    void setAdminPassword(const QString& password);
    // Runs a statement on the test database through a connection of its own.
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // The user's part in the sign-in: types the id and the password and chooses Sign-in (or
    // Cancel when id is null). firstPasswords answers the first-password window, in pairs.
    void answerSignIn(const QString& id, const QString& password, const QStringList& firstPasswords = {});
    int signInRuns = 0;
    int firstPasswordRuns = 0;
    // A modal window the driver has not been told about.
    std::function<void(QDialog&)> otherModal;

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    mdiMain* main = nullptr;
};
