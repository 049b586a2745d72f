// The question page of the shared preview, by the kind of request and the question's type.

#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// One row of the parameterised table: the preview mode and the answer type and sub-type to set,
// the answer texts to put in the record, the hint, and the substrings the page must contain and
// must not contain.
struct PageCase
{
    const char* what;
    QString mode;
    int type;
    int subType;
    QStringList answers;
    QString hint;
    // Both lists are matched as plain, case-sensitive substrings of the whole page. A label such
    // as "<B>E.</B>" in absent proves that no label is made past the last answer column.
    QStringList present;
    QStringList absent;
};

class QuestionPage : public ProgramTest, public ::testing::WithParamInterface<PageCase>
{
protected:
    // Preview reads these globals rather than taking them as arguments, so each case must reset
    // them. Otherwise the mode or type of one case would still be set in the next test.
    void TearDown() override
    {
        PreviewMode.clear();
        CurrentAnswerType = 0;
        CurrentSubQuestionType = 0;
        ProgramTest::TearDown();
    }
};

// Wraps a body in a whole HTML 4.0 document with CRLF line breaks, as a stored field holds it.
// This lets the test check that the page takes only each field's body, never the document shell
// around it.
QString doc(const QString& body)
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD></HEAD>"
                          "\r\n<BODY>\r\n<P>%1</P></BODY></HTML>")
        .arg(body);
}

TEST_P(QuestionPage, ShowsTheBlocksOfItsType)
{
    const PageCase& c = GetParam();
    // In browse mode the record gets no Hint or Explanation column at all, so the case shows what
    // the page writes from the question and the answers alone.
    const bool browse = c.mode == kBrowsePreview;
    QStringList fields { QStringLiteral("QuestionText") };
    QVariantList values { doc(QStringLiteral("The question")) };
    if (!browse) {
        fields << QStringLiteral("Hint") << QStringLiteral("Explanation");
        values << c.hint << doc(QStringLiteral("Because"));
    }
    // Answer columns are numbered from 0. For example, kFour gives AnswerText0 to AnswerText3,
    // which the page labels A. to D.
    for (int i = 0; i < c.answers.size(); ++i) {
        fields << QStringLiteral("AnswerText%1").arg(i);
        values << c.answers.at(i);
    }
    db::Recordset rs;
    // The record is opened in memory and holds one row, which Preview reads through the pointer.
    rs.openInMemory(fields);
    rs.addRow(values);
    // The globals must be set before Preview runs, because they pick which blocks the page writes.
    PreviewMode = c.mode;
    CurrentAnswerType = c.type;
    CurrentSubQuestionType = c.subType;
    const QString page = clsQuestionPreview().Preview(&rs);
    for (const QString& p : c.present)
        EXPECT_TRUE(page.contains(p)) << p.toStdString() << "\n" << page.toStdString();
    for (const QString& a : c.absent)
        EXPECT_FALSE(page.contains(a)) << a.toStdString() << "\n" << page.toStdString();
    // Every field is written once, by its body: no document inside the page.
    EXPECT_EQ(page.count(QStringLiteral("The question")), 1);
    // The tag checks ignore letter case, so a document shell left in the page is caught however
    // its tags are written.
    EXPECT_FALSE(page.contains(QStringLiteral("<HTML>"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QStringLiteral("<BODY>"), Qt::CaseInsensitive));
}

// Four answer documents, w to z, so a single-correct question gets a full set of A. to D.
const QStringList kFour
    = { doc(QStringLiteral("w")), doc(QStringLiteral("x")), doc(QStringLiteral("y")), doc(QStringLiteral("z")) };

// The cases cover several things. A numerical question (type 12) shows a single "Answer" cell and
// no lettered options. Fill in the blanks (type 6) writes one line per blank. A comprehension
// question (type 11) is laid out by its sub-type, here 6. A hint that is only a non-breaking-space
// paragraph counts as blank, so no Hint heading appears. Browse mode numbers nothing and shows
// neither hint nor explanation.
INSTANTIATE_TEST_SUITE_P(Types, QuestionPage,
    ::testing::Values(
        PageCase { "single correct", kQuestionPreview, 1, 0, kFour, doc(QStringLiteral("Think")),
            { QStringLiteral("<B>Answers</B>"), QStringLiteral("<B>A.</B>"), QStringLiteral("<B>D.</B>"),
                QStringLiteral("<B>Q. 1</B>"), QStringLiteral("<B>Hint</B>"), QStringLiteral("<B>Explanation</B>") },
            { QStringLiteral("<B>E.</B>") } },
        PageCase { "numerical", kQuestionPreview, 12, 0, { QStringLiteral("7") }, QString(),
            { QStringLiteral("<B>Answer</B>"), QStringLiteral("<TD width='2%'>7</TD>") },
            { QStringLiteral("<B>Answers</B>"), QStringLiteral("<B>A.</B>") } },
        PageCase { "fill in the blanks", kQuestionPreview, 6, 0, { QStringLiteral("a"), QStringLiteral("b") },
            QString(), { QStringLiteral("Fill in the Blank 1:"), QStringLiteral("Fill in the Blank 2:") },
            { QStringLiteral("<B>A.</B>") } },
        PageCase { "comprehension uses its sub-type", kQuestionPreview, 11, 6, { QStringLiteral("a") }, QString(),
            { QStringLiteral("Fill in the Blank 1:") }, { QStringLiteral("<B>A.</B>") } },
        PageCase { "blank hint", kQuestionPreview, 1, 0, kFour, QStringLiteral("<P>&nbsp;</P>"), {},
            { QStringLiteral("<B>Hint</B>") } },
        PageCase { "descriptive", kQuestionPreview, 8, 0, {}, QString(), { QStringLiteral("<B>Answers</B>") },
            { QStringLiteral("<B>A.</B>") } },
        PageCase { "browse", kBrowsePreview, 1, 0, { QStringLiteral("a"), QStringLiteral("b") }, QString(),
            { QStringLiteral("<B>Q.</B>"), QStringLiteral("<B>B.</B>") },
            { QStringLiteral("Q. 1"), QStringLiteral("<B>Hint</B>"), QStringLiteral("Because") } }),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        // GoogleTest names may hold only letters, digits and underscores. Spaces become
        // underscores and hyphens are dropped, so "comprehension uses its sub-type" becomes
        // "comprehension_uses_its_subtype".
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        name.remove(QLatin1Char('-'));
        return name.toStdString();
    });

// A custom test preview returns the CustomTestText field exactly as stored. A chapter preview
// returns an empty string, even for the same record.
TEST(QuestionPageKinds, PapersShowTheirTextAndOtherKindsNothing)
{
    db::Recordset rs;
    rs.openInMemory({ QStringLiteral("CustomTestText") });
    rs.addRow({ QStringLiteral("<P>The whole paper</P>") });
    PreviewMode = kCustomTestPreview;
    EXPECT_EQ(clsQuestionPreview().Preview(&rs), QStringLiteral("<P>The whole paper</P>"));
    PreviewMode = kChapterPreview;
    EXPECT_EQ(clsQuestionPreview().Preview(&rs), QString());
    // A plain TEST has no fixture TearDown, so the mode is cleared by hand.
    PreviewMode.clear();
}

} // namespace
