/*
 * Tests reading and writing single INI values against files the fixture writes into a temporary
 * folder. Lookups ignore the case of section and key, trim spaces around '=', accept CRLF or LF,
 * cut long values and give empty text for anything missing. Writes change one value, keep every
 * other line and its CRLF ending, and add a key or a new section where needed. Values or keys that
 * would break the line structure are refused without touching the file.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // WriteOnly truncates, so each call replaces the whole file, which lets the loop below restart
    // from the same content.
    void write(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
    // This initialiser uses dir, so dir must stay declared before it.
    QString path = dir.filePath(QStringLiteral("t.ini"));
};

TEST_F(IniFileTest, LooksUpWithoutRegardToCase)
{
    // The spaces in "save = Saved." must be trimmed from the result. The same key in [Other] shows
    // that lookups stay inside their own section.
    write("[frmBoard-messages]\r\ndelete_confirm=Delete it?\r\nsave = Saved.\r\n[Other]\r\ndelete_confirm=no\r\n");
    const struct
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = { { "frmBoard-messages", "delete_confirm", "Delete it?" },
        { "FRMBOARD-MESSAGES", "Delete_Confirm", "Delete it?" }, { "frmboard-messages", "SAVE", "Saved." },
        { "other", "delete_confirm", "no" }, { "frmBoard-messages", "missing", "" },
        { "Missing-section", "save", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(
            platform::readIniValue(path, QLatin1String(c.section), QLatin1String(c.key)), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

TEST_F(IniFileTest, CutsLongTextsAndTakesTextsAsTheyStand)
{
    // 800 characters come back as 749. The odd value keeps its '=', backslash and quotes
    // literally, and the UTF-8 bytes decode to two characters.
    write("[s]\nlong=" + QByteArray(800, 'x') + "\nodd=a=b \\n \"c\"\nunicode=\xE0\xA4\x95\xE0\xA4\xBE\n");
    EXPECT_EQ(platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("long")).size(), 749);
    EXPECT_EQ(
        platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("odd")), QStringLiteral("a=b \\n \"c\""));
    EXPECT_EQ(
        platform::readIniValue(path, QStringLiteral("s"), QStringLiteral("unicode")), QStringLiteral("\u0915\u093E"));
}

TEST_F(IniFileTest, MissingFileGivesEmptyText)
{
    EXPECT_EQ(
        platform::readIniValue(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("s"), QStringLiteral("k")),
        QString());
}

TEST_F(IniFileTest, WritesOneValueAndKeepsEveryOtherLine)
{
    // The starting text has a comment line, a blank line between sections and CRLF endings, and
    // the write must keep all of them.
    const QByteArray start
        = "; settings\r\n[Database]\r\nPassword=kq4419\r\n\r\n[Programs]\r\nWordProcessor=soffice\r\n";
    const struct
    {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        { "a key of its section replaced", "database", "PASSWORD", "new",
            "; settings\r\n[Database]\r\nPassword=new\r\n\r\n[Programs]\r\nWordProcessor=soffice\r\n" },
        { "a new key at the end of its section", "Database", "Extra", "/home/t/Documents",
            "; settings\r\n[Database]\r\nPassword=kq4419\r\nExtra=/home/t/Documents\r\n\r\n[Programs]\r\n"
            "WordProcessor=soffice\r\n" },
        { "a new section at the end", "Export", "LastFolder", "/srv/papers \u0915",
            "; settings\r\n[Database]\r\nPassword=kq4419\r\n\r\n[Programs]\r\nWordProcessor=soffice\r\n\r\n[Export]\r\n"
            "LastFolder=/srv/papers \xE0\xA4\x95\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(start);
        ASSERT_TRUE(
            platform::writeIniValue(path, QLatin1String(c.section), QLatin1String(c.key), QString::fromUtf8(c.value)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.expected);
        EXPECT_EQ(
            platform::readIniValue(path, QLatin1String(c.section), QLatin1String(c.key)), QString::fromUtf8(c.value));
    }

    // A missing file is made; a value that would break the lines is refused and writes nothing.
    const QString fresh = dir.filePath(QStringLiteral("fresh.ini"));
    ASSERT_TRUE(
        platform::writeIniValue(fresh, QStringLiteral("Export"), QStringLiteral("LastFolder"), QStringLiteral("/a")));
    EXPECT_EQ(
        platform::readIniValue(fresh, QStringLiteral("Export"), QStringLiteral("LastFolder")), QStringLiteral("/a"));
    // An embedded CRLF could inject a [Database] section, and a key holding '=' would split
    // wrongly. Both are refused, and the later reads show the file unchanged.
    EXPECT_FALSE(platform::writeIniValue(fresh, QStringLiteral("Export"), QStringLiteral("LastFolder"),
        QStringLiteral("/a\r\n[Database]\r\nPassword=x")));
    EXPECT_FALSE(platform::writeIniValue(fresh, QStringLiteral("Export"), QStringLiteral("a=b"), QStringLiteral("x")));
    EXPECT_EQ(
        platform::readIniValue(fresh, QStringLiteral("Export"), QStringLiteral("LastFolder")), QStringLiteral("/a"));
    EXPECT_TRUE(platform::readIniValue(fresh, QStringLiteral("Database"), QStringLiteral("Password")).isEmpty());
}

} // namespace
