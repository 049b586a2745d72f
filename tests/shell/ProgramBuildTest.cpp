// ./run.sh builds only what the program needs: the targets it names to scripts/build.sh stage the
// program folder and take in no test or benchmark program, which ./test.sh builds.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The targets run.sh asks scripts/build.sh for.
QStringList runTargets()
{
    QFile script(QStringLiteral(QL_SOURCE_DIR "/run.sh"));
    EXPECT_TRUE(script.open(QIODevice::ReadOnly));
    static const QRegularExpression call(
        QStringLiteral("^\\s*scripts/build\\.sh([^\\n#]*)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = call.match(QString::fromUtf8(script.readAll()));
    EXPECT_TRUE(m.hasMatch()) << "run.sh does not build through scripts/build.sh";
    return m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(ProgramBuild, RunBuildsTheProgramFolderAndNoTest)
{
    const QStringList targets = runTargets();
    ASSERT_FALSE(targets.isEmpty()) << "run.sh builds every target, the tests included";
    const QString build = QFileInfo(QStringLiteral(QL_STAGE_DIR)).dir().path();
    ASSERT_TRUE(QFile::exists(build + QStringLiteral("/build.ninja"))) << build.toStdString();
    QProcess ninja;
    ninja.start(QStringLiteral("ninja"),
        QStringList { QStringLiteral("-C"), build, QStringLiteral("-t"), QStringLiteral("inputs") } + targets);
    ASSERT_TRUE(ninja.waitForFinished(60000));
    ASSERT_EQ(ninja.exitCode(), 0) << ninja.readAllStandardError().toStdString();
    const QStringList inputs = QString::fromUtf8(ninja.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The program itself is among what they build.
    EXPECT_TRUE(
        inputs.contains(QStringLiteral("stage/quizloom")) || inputs.contains(QStringLiteral(QL_STAGE_DIR "/quizloom")))
        << "the program is not built";
    static const QRegularExpression testOrBench(QStringLiteral("^(tests|bench|fuzz)/"));
    for (const QString& input : inputs)
        EXPECT_FALSE(testOrBench.match(input).hasMatch()) << input.toStdString();
}

} // namespace
