#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/Texts.h"
#include "platform/ProgramFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

TEST(Startup, SetsSkinPathsAndCommonTooltips)
{
    TestProgramFolder folder(false);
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
    env.insert(QStringLiteral("QUIZLOOM_HOME"), folder.path());
    env.insert(QStringLiteral("QUIZLOOM_TEST"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString exe = QStringLiteral(QL_STAGE_DIR "/quizloom");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(exe, {});
    ASSERT_TRUE(first.waitForStarted());
    // Give the first instance time to take the lock.
    QProcess second;
    second.setProcessEnvironment(env);
    bool refused = false;
    QString err;
    for (int attempt = 0; attempt < 50 && !refused; ++attempt) {
        second.start(exe, {});
        ASSERT_TRUE(second.waitForFinished(20000));
        err = QString::fromLocal8Bit(second.readAllStandardError());
        refused = err.contains(QStringLiteral("An instance of this application is already running."));
        if (!refused)
            QThread::msleep(100);
    }
    EXPECT_TRUE(refused) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Please switch to it.")));
    EXPECT_TRUE(err.contains(QStringLiteral("Quizloom 5.2")));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
