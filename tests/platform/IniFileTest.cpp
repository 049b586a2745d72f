#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    void write(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.ini"));
};

TEST_F(IniFileTest, LooksUpWithoutRegardToCase)
{
    write("[frmBoard-messages]\r\ndelete_confirm=Delete it?\r\nsave = Saved.\r\n[Other]\r\ndelete_confirm=no\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {{"frmBoard-messages", "delete_confirm", "Delete it?"},
                 {"FRMBOARD-MESSAGES", "Delete_Confirm", "Delete it?"},
                 {"frmboard-messages", "SAVE", "Saved."},
                 {"other", "delete_confirm", "no"},
                 {"frmBoard-messages", "missing", ""},
                 {"Missing-section", "save", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::readIniValue(path, QLatin1String(c.section), QLatin1String(c.key)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

TEST_F(IniFileTest, CutsLongTextsAndTakesTextsAsTheyStand)
{
    write("[s]\nlong=" + QByteArray(800, 'x') + "\nodd=a=b \\n \"c\"\nunicode=\xE0\xA4\x95\xE0\xA4\xBE\n");
    EXPECT_EQ(platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("long")).size(), 749);
    EXPECT_EQ(platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("odd")), QStringLiteral("a=b \\n \"c\""));
    EXPECT_EQ(platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("unicode")), QStringLiteral("\u0915\u093E"));
}

TEST_F(IniFileTest, MissingFileGivesEmptyText)
{
    EXPECT_EQ(platform::readIniValue(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("s"), QStringLiteral("k")),
              QString());
}

} // namespace
