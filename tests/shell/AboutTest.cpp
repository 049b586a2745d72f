/*
 * Checks the About window: the version text built from three numbers, and the title, labels and
 * system-information picture after Form_Load. It also checks the picture's click, which starts the
 * command set as SystemInformation in the program's ini through a replaceable program starter.
 * When no command is set or the start fails, the click instead shows one unavailable message.
 */
#include "ShellFixture.h"

#include "core/Globals.h"
#include "core/Programs.h"
#include "platform/ClickableImage.h"
#include "platform/ProgramFolder.h"
#include "shell/frmAbout.h"

#include <QFile>
#include <QLabel>

#include <ostream>

using namespace modMainModule;

namespace {

TEST(AboutVersion, JoinsTheThreeNumbers)
{
    EXPECT_EQ(frmAbout::VersionText(2, 0, 5), QStringLiteral("Version 2.0.5"));
    EXPECT_EQ(frmAbout::VersionText(5, 2, 0), QStringLiteral("Version 5.2.0"));
}

class AboutTest : public ShellTest
{
protected:
    // Appends a [Programs] section to the program folder's ini; it must run before loadMain for
    // the setting to be read.
    void setSystemInformation(const QString& command)
    {
        QFile ini(platform::programPath(QStringLiteral("quizloom.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\r\n[Programs]\r\nSystemInformation=%1\r\n").arg(command).toUtf8());
    }
};

TEST_F(AboutTest, LoadShowsTitleVersionAndPictures)
{
    loadMain();
    frmAbout about;
    about.Form_Load();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quizloom 5.2"));
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Version ")));
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("lblDisclaimer"))->text().isEmpty());
    auto* sysInfo = about.findChild<platform::ClickableImage*>(QStringLiteral("imgSysInfo_0"));
    ASSERT_NE(sysInfo, nullptr);
    EXPECT_EQ(sysInfo->picturePath(), SkinImagePath + QStringLiteral("b_systeminfo.jpg"));
    EXPECT_EQ(sysInfo->toolTip(), QStringLiteral("Show system information"));
    EXPECT_EQ(dialogs->count(), 0);
}

struct SysInfoCase
{
    const char* command; // "" = not set up
    bool starts;
    bool unavailable;
};

// Names each case in the test output by its command, or "not set".
void PrintTo(const SysInfoCase& c, std::ostream* os)
{
    *os << (*c.command ? c.command : "not set");
}

class SystemInformation : public AboutTest, public ::testing::WithParamInterface<SysInfoCase>
{
};

TEST_P(SystemInformation, StartsTheSetUpProgramOrSaysItIsUnavailable)
{
    const SysInfoCase c = GetParam();
    if (*c.command)
        setSystemInformation(QLatin1String(c.command));
    loadMain();
    QStringList started;
    // The starter is replaced so that no program runs. It records each command and reports the
    // case's success.
    core::setProgramStarter([&](const QString& command) {
        started << command;
        return c.starts;
    });
    frmAbout about;
    about.Form_Load();
    about.imgSysInfo_Click();
    // With no command set, nothing is started at all.
    EXPECT_EQ(started, *c.command ? QStringList { QLatin1String(c.command) } : QStringList());
    if (c.unavailable) {
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("System Information Is Unavailable At This Time"));
        EXPECT_TRUE(dialogs->last().text.isEmpty());
        EXPECT_EQ(dialogs->last().style, 64);
    } else {
        EXPECT_EQ(dialogs->count(), 0);
    }
}

// The three cases are unset, set and starting, and set but failing to start.
INSTANTIATE_TEST_SUITE_P(Settings, SystemInformation,
    ::testing::Values(SysInfoCase { "", false, true }, SysInfoCase { "hardinfo", true, false },
        SysInfoCase { "/nowhere/sysinfo", false, true }));

} // namespace
