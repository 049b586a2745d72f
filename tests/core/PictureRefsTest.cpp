/*
 * Checks how picture references inside tags are found and judged against an images folder, and how
 * they are rewritten. ListPictureRefs reports each src reference with its file name and whether it
 * is accepted. RewritePictureRefs points accepted references into a new folder, always written
 * with double quotes, and leaves refused ones exactly as written while listing them in refused. A
 * path is accepted when it ends in a db/images folder with a bare file name after it, in any
 * letter case and with either slash, even if it names another machine or program folder. The
 * second test shows a callback that can rename a file or leave its reference alone.
 */
#include "core/PictureRefs.h"

#include <gtest/gtest.h>

namespace {

// kImages is the folder references are judged against; kNew is the folder accepted references are
// rewritten into.
const QString kImages = QStringLiteral("/srv/bank/db/images");
const QString kNew = QStringLiteral("/out/db/images");

// Builds QStrings from the raw UTF-8 literals that the cases below are written in.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Each case goes through both functions: first the listing, then a rewrite that has no callback,
// in which every accepted file keeps its own name.
TEST(PictureRefs, ListsAndRewritesEveryReferenceForm)
{
    struct Case
    {
        const char* text;
        // A null fileName marks text that holds no reference at all. An empty one marks a
        // reference that is found but refused.
        const char* fileName; // "" when the reference is refused
        const char* rewritten;
    };
    const Case cases[] = {
        { R"(<IMG src="a.bmp" align=absMiddle>)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp" align=absMiddle>)" },
        { R"(<img SRC='a.bmp'>)", "a.bmp", R"(<img SRC="/out/db/images/a.bmp">)" },
        { R"(<IMG src=a.bmp>)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        { R"(<IMG src = a.bmp align=left>)", "a.bmp", R"(<IMG src = "/out/db/images/a.bmp" align=left>)" },
        { R"(<IMG src="/srv/bank/db/images/a b.bmp">)", "a b.bmp", R"(<IMG src="/out/db/images/a b.bmp">)" },
        { R"(<IMG src="\srv\bank\db\images\a.bmp">)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        { R"(<IMG src="/srv/bank/db/images/./a.bmp">)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        // written on another machine: its images folder is ours
        { R"(<IMG src="C:\Program Files\Bank\DB\Images\a.bmp">)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        { R"(<IMG src="\\server\share\db\images\a.bmp">)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        { R"(<IMG src="file:///srv/bank/db/images/a.bmp">)", "a.bmp", R"(<IMG src="/out/db/images/a.bmp">)" },
        // written in another program folder (the database was moved or copied): ours again
        { R"(<IMG src="/home/teacher/old-place/db/images/moved.png">)", "moved.png",
            R"(<IMG src="/out/db/images/moved.png">)" },
        { R"(<IMG src='/home/teacher/Old Place/DB/Images/moved.png'>)", "moved.png",
            R"(<IMG src="/out/db/images/moved.png">)" },
        { R"(<IMG src="D:/exams/db/images/moved.png">)", "moved.png", R"(<IMG src="/out/db/images/moved.png">)" },
        { R"(<IMG src="\\home\teacher\db/images\moved.png">)", "moved.png", R"(<IMG src="/out/db/images/moved.png">)" },
        { R"(<IMG src="db/images/moved.png">)", "moved.png", R"(<IMG src="/out/db/images/moved.png">)" },
        // refused: leaving the folder, another folder, no file name
        { R"(<IMG src="../../etc/x">)", "", R"(<IMG src="../../etc/x">)" },
        { R"(<IMG src="/etc/passwd">)", "", R"(<IMG src="/etc/passwd">)" },
        { R"(<IMG src="/srv/bank/db/images/../../secret.bmp">)", "",
            R"(<IMG src="/srv/bank/db/images/../../secret.bmp">)" },
        { R"(<IMG src="/srv/bank/db/images2/a.bmp">)", "", R"(<IMG src="/srv/bank/db/images2/a.bmp">)" },
        { R"(<IMG src="C:\db\images\..\..\x.bmp">)", "", R"(<IMG src="C:\db\images\..\..\x.bmp">)" },
        { R"(<IMG src="C:\Windows\a.bmp">)", "", R"(<IMG src="C:\Windows\a.bmp">)" },
        { R"(<IMG src="images/a.bmp">)", "", R"(<IMG src="images/a.bmp">)" },
        { R"(<IMG src="..">)", "", R"(<IMG src="..">)" },
        { R"(<IMG src="">)", "", R"(<IMG src="">)" },
        { R"(<IMG src="http://example.com/a.bmp">)", "", R"(<IMG src="http://example.com/a.bmp">)" },
        { R"(<IMG src="http://example.com/db/images/a.bmp">)", "", R"(<IMG src="http://example.com/db/images/a.bmp">)" },
        { R"(<IMG src="/home/teacher/db/images/../../../etc/passwd">)", "",
            R"(<IMG src="/home/teacher/db/images/../../../etc/passwd">)" },
        { R"(<IMG src="/home/teacher/db/../db/images/a.bmp">)", "", R"(<IMG src="/home/teacher/db/../db/images/a.bmp">)" },
        { R"(<IMG src="/home/teacher/images/db/a.bmp">)", "", R"(<IMG src="/home/teacher/images/db/a.bmp">)" },
        { R"(<IMG src="/home/teacher/mydb/images/a.bmp">)", "", R"(<IMG src="/home/teacher/mydb/images/a.bmp">)" },
        { R"(<IMG src="/home/teacher/db/images/sub/a.bmp">)", "", R"(<IMG src="/home/teacher/db/images/sub/a.bmp">)" },
        // text outside a tag is no reference
        { R"(<P>write src=a.bmp here</P>)", nullptr, R"(<P>write src=a.bmp here</P>)" },
    };
    for (const Case& c : cases) {
        const QList<core::PictureRef> refs = core::ListPictureRefs(s(c.text), kImages);
        // Only the src= outside a tag takes this branch; every other case yields exactly one
        // reference.
        if (!c.fileName) {
            EXPECT_TRUE(refs.isEmpty()) << c.text;
        } else {
            ASSERT_EQ(refs.size(), 1) << c.text;
            // A reference is accepted exactly when the case gives a non-empty file name.
            EXPECT_EQ(refs[0].accepted, *c.fileName != 0) << c.text;
            if (*c.fileName) {
                EXPECT_EQ(refs[0].fileName, s(c.fileName)) << c.text;
            }
        }
        const core::PictureRewrite r = core::RewritePictureRefs(s(c.text), kImages, kNew);
        EXPECT_EQ(r.text, s(c.rewritten)) << c.text;
        // Each refused reference is counted once. Accepted cases and text without a reference give
        // no refusals.
        EXPECT_EQ(r.refused.size(), c.fileName && !*c.fileName ? 1 : 0) << c.text;
    }
}

TEST(PictureRefs, AsksOnceForEachFileAndKeepsTheRestOfTheText)
{
    // a.bmp appears twice, once relative and once as a full path inside kImages in single quotes.
    // Both forms resolve to the same file name, so the callback is asked about it only once.
    const QString text = s(R"(<P>one <IMG src="a.bmp"> two <IMG src='/srv/bank/db/images/a.bmp' align=absMiddle>)"
                           R"( three <IMG src="b.bmp"> <IMG src="../x.bmp"> <IMG src="c.bmp"></P>)");
    QStringList asked;
    const core::PictureRewrite r
        = core::RewritePictureRefs(text, kImages, kNew + QLatin1Char('/'), [&](const QString& name) {
              asked << name;
              if (name == QLatin1String("b.bmp"))
                  return QStringLiteral("b_1.bmp");
              // An empty answer leaves the reference as it was written, but the name still counts
              // among fileNames.
              if (name == QLatin1String("c.bmp"))
                  return QString(); // left alone
              return name;
          });
    // ../x.bmp is refused, so the callback is never asked about it. The others are asked in the
    // order they first appear.
    EXPECT_EQ(asked, (QStringList { "a.bmp", "b.bmp", "c.bmp" }));
    EXPECT_EQ(r.fileNames, asked);
    EXPECT_EQ(r.refused, QStringList { "../x.bmp" });
    EXPECT_EQ(r.text,
        s(R"(<P>one <IMG src="/out/db/images/a.bmp"> two <IMG src="/out/db/images/a.bmp" align=absMiddle>)"
          R"( three <IMG src="/out/db/images/b_1.bmp"> <IMG src="../x.bmp"> <IMG src="c.bmp"></P>)"));
}
