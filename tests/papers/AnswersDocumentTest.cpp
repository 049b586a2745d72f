#include "LibreOffice.h"
#include "PaperTestSupport.h"

#include "core/RandomSource.h"
#include "core/Scrambler.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/PaperBuilder.h"
#include "richcontent/modHTML.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace papers;

namespace {

struct AnswersCase
{
    const char* name;
    bool markwise;
    bool questionText;
    bool marks;
    bool oneLine;
};

// The answers document of a three-question test, as a word processor lays it out: each question's
// "Correct Answer :" table and explanation must follow that question's row, not gather at the top.
// Question 1 is single correct, question 2 multistep (its answer is the order of its steps), question
// 3 a short answer with only an explanation, which must carry its own number.
class AnswersDocument : public PaperTest, public ::testing::WithParamInterface<AnswersCase>
{
protected:
    static constexpr int kTypes[] = { 1, 3, 8 };
    // The steps of question 2 by option: (a) second, (b) first, (c) fourth, (d) third.
    static constexpr int kSteps[] = { 2, 1, 4, 3 };

    void SetUp() override
    {
        PaperTest::SetUp();
        startPhysicsMotion();
        exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                            "TotalMarks, Duration) values (1, 'Test', 1, 1, 6, 30)"));
        exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (1, 1)"));
        const auto scrambled = [](const QString& text) { return modMainModule::EncryptText(text, 1); };
        for (int q = 1; q <= 3; ++q) {
            exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId, "
                                "QuestionText, Explanation) values (?, 10, ?, 2, 0, ?, ?)"),
                { q, kTypes[q - 1], scrambled(QStringLiteral("<P>Riddle%1 asks</P>").arg(q)),
                    scrambled(QStringLiteral("<P>Reason%1 holds</P>").arg(q)) });
            for (int a = 0; a < 4 && q != 3; ++a)
                exec(QStringLiteral("insert into CC_Answer (QuestionID, AnswerText, IsCorrect, CorrectSequence) "
                                    "values (?, ?, ?, ?)"),
                    { q, scrambled(QStringLiteral("Choice%1%2").arg(q).arg(QChar(u'p' + a))),
                        q == 1 && a == 1 ? 1 : 0, q == 2 ? kSteps[a] : 0 });
            exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, "
                                "DataSyncState) values (1, ?, 1, 0, 1)"),
                { q });
        }
    }

    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_P(AnswersDocument, EachQuestionIsFollowedByItsCorrectAnswerAndExplanation)
{
    const AnswersCase c = GetParam();
    PaperLayoutOptionsRecord options;
    options.GenerateAnswers = true;
    options.IncludeQuestionText = c.questionText;
    options.IncludeMarks = c.marks;
    options.AnsOptionsOneLine = c.oneLine;
    core::RandomSource random { 7 };
    const PaperBuild b = c.markwise ? BuildMarkwisePaperHtml(1, false, false, options, random)
                                    : BuildPaperHtml(1, false, false, options, random);
    ASSERT_TRUE(b.completed);

    const QString out = folder->file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_TRUE(modHTML::ExportHTMLToWord(
        b.answersHtml, out + QStringLiteral("/answers"), false, QStringLiteral("Test"), false, true));
    QString error;
    const QString pdf
        = convertWithLibreOffice(out + QStringLiteral("/answers.docx"), QStringLiteral("pdf"), out, &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });

    // What each question shows, in the order it must stand; the next question comes after all of it.
    // Its number ("2)" or "2:") opens what it shows; the mark-wise paper numbers each type apart.
    const QString steps = QStringLiteral("a-2, b-1, c-4, d-3");
    const QString answers[] = { QStringLiteral("Choice1q"), steps, QString() };
    qsizetype from = 0;
    for (int q = 1; q <= 3; ++q) {
        const QRegularExpressionMatch number
            = QRegularExpression(QStringLiteral("(^|\\s)%1[:)]").arg(c.markwise ? 1 : q)).match(text, from);
        ASSERT_TRUE(number.hasMatch()) << c.name << ": no number " << q << " after " << from << "\n"
                                       << text.toStdString();
        from = number.capturedEnd();
        QStringList parts;
        if (c.questionText)
            parts << QStringLiteral("Riddle%1 asks").arg(q);
        if (!answers[q - 1].isEmpty())
            parts << QStringLiteral("Correct Answer") << answers[q - 1];
        parts << QStringLiteral("Reason%1 holds").arg(q);
        for (const QString& part : parts) {
            const qsizetype at = text.indexOf(part, from);
            ASSERT_GE(at, 0) << c.name << ": question " << q << " lacks \"" << part.toStdString() << "\" after " << from
                             << "\n"
                             << text.toStdString();
            from = at + part.size();
        }
    }
    EXPECT_EQ(text.count(QStringLiteral("Correct Answer")), 2) << text.toStdString();
    // The keys give the multistep question its order of steps too.
    const QString keys = modHTML::StripHTMLTags(b.keysHtml).simplified();
    EXPECT_TRUE(keys.contains(QStringLiteral("Q%1: ").arg(c.markwise ? 1 : 2) + steps)) << keys.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, AnswersDocument,
    ::testing::Values(AnswersCase { "text and marks", false, true, true, false },
        AnswersCase { "text only", false, true, false, false },
        AnswersCase { "text and marks on one line", false, true, true, true },
        AnswersCase { "answers only", false, false, false, false },
        AnswersCase { "mark-wise with text and marks", true, true, true, false },
        AnswersCase { "mark-wise answers only", true, false, false, false }),
    [](const ::testing::TestParamInfo<AnswersCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

} // namespace
