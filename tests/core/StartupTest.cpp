/*
 * Checks two parts of program startup: the skin image paths and common tooltips, and the refusal
 * of a second running instance. The first test sets the skin folder, fills the common images and
 * tooltips, and compares them with paths under that folder and with the common tooltip text. The
 * second starts the built executable twice with its environment pointed at one temporary program
 * folder. The first process's lock file is the sign that it holds the lock. Only then does the
 * second start, and it must print the refusal to standard error, exit, and leave the first
 * running.
 */
#include "core/Startup.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

TEST(Startup, SetsSkinPathsAndCommonTooltips)
{
    TestProgramFolder folder(false);
    // SkinImagePath is set before SetCommonImages because the image paths checked below are
    // expected to start with it.
    SkinImagePath = platform::programPath(QStringLiteral("images/skins/default/"));
    SetCommonImages();
    SetCommonToolTips();
    EXPECT_EQ(CloseImagePath, SkinImagePath + QStringLiteral("close.gif"));
    EXPECT_EQ(OkOverImagePath, SkinImagePath + QStringLiteral("b_ok_over.jpg"));
    EXPECT_EQ(CloseToolTip, GetToolTipText(QStringLiteral("common"), QStringLiteral("b_Close")));
    EXPECT_FALSE(CloseToolTip.isEmpty());
}

// The real program, started twice on one program folder: the second start says so and ends,
// the first keeps running.
TEST(Startup, SecondInstanceIsRefused)
{
    TestProgramFolder folder(false);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables go to both processes: the temporary folder as the program's home, the
    // test flag, and Qt's offscreen platform so that no display is needed.
    env.insert(QStringLiteral("QUIZLOOM_HOME"), folder.path());
    env.insert(QStringLiteral("QUIZLOOM_TEST"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString exe = QStringLiteral(QL_STAGE_DIR "/quizloom");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(exe, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first instance holds the lock once its lock file is there.
    const QString lockPath = SingleInstanceLockPath();
    // Polls up to 600 times at 50 ms, about 30 seconds at most. The assertion after the loop fails
    // if the lock file never appears.
    for (int i = 0; i < 600 && !QFile::exists(lockPath); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lockPath));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe, {});
    // The refused instance is expected to end by itself within 60 seconds. Its message is read
    // from standard error, not from a dialog.
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("An instance of this application is already running.")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Please switch to it.")));
    EXPECT_TRUE(err.contains(QStringLiteral("Quizloom 5.2")));
    // The first instance must still be running after the refusal. It is killed and waited for so
    // that no process outlives the test.
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
