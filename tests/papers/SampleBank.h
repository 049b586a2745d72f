#pragma once

// A small bank of every built-in question type in one subject, and the stored tests made of it, as
// the question entry and the test builder store them: scrambled editor HTML, pictures in the
// database's images folder, a two-question passage, a fill-in question with three blanks kept as
// one answer, descriptive questions without answers, blank boxes and a fill-in answer of the older
// "#"-joined form.
//
// Every question text holds one keyword of its own (SampleQuestion::keyword) that no other text of
// the bank holds, so a test can find each question in any document made from the bank.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class TestProgramFolder;

struct SampleQuestion
{
    qint64 id = 0;
    qint64 type = 0; // CC_QuestionType id; the built-in types 1 to 14
    double marks = 0;
    QString keyword;
    QString section; // the section of the chapter-wise test
    int subType = 0; // a passage question's own type
    QString answer; // the plain text of its stored answer, as the answers document shows it ("" for none)
    QString typeName() const;
};

struct SamplePicture
{
    QString file; // under db/images
    int widthPixels = 0;
    double widthCm = 0; // at the 96 dpi the file states
};

class SampleBank
{
public:
    // The tests of the bank. The first fifteen questions make the unit test and the chapter-wise
    // test (two sections).
    static constexpr qint64 kUnitTest = 1; // TestTypeID 2
    static constexpr qint64 kChapterWiseTest = 2; // TestTypeID 8, sections "1" and "2"
    static constexpr qint64 kEmptyTest = 3; // no question at all
    static constexpr qint64 kUnansweredTest = 4; // a single-correct question stored without answers, and one with
    // What older or hurried entry leaves behind: no date, a passage, hint and explanation left blank,
    // and a fill-in answer in the older "#"-joined form.
    static constexpr qint64 kOddInputsTest = 5;
    // The fifteen questions and a passage question answered by a number, as a mark-wise test
    // (TestTypeID 9) and as a subject-wise test (TestTypeID 12).
    static constexpr qint64 kMarkwiseTest = 6;
    static constexpr qint64 kSubjectWiseTest = 7;

    static constexpr const char* kSubjectName = "Physics";
    static constexpr double kDurationMinutes = 90;

    // Writes the bank, its pictures and its tests into the folder's database.
    explicit SampleBank(const TestProgramFolder& folder);

    // The questions of a test, in the order the bank stored them.
    QList<SampleQuestion> questionsOf(qint64 testId) const;
    const QList<SampleQuestion>& questions() const { return m_questions; }
    const QList<SamplePicture>& pictures() const { return m_pictures; }
    QString testName(qint64 testId) const;
    int testType(qint64 testId) const;
    double totalMarks(qint64 testId) const;
    // The test's date as a paper shows it ("" for none).
    QString dateText(qint64 testId) const;

    // The fill-in questions and the answers of their blanks, in blank order.
    static qint64 fillInQuestion() { return 106; }
    static QStringList blankAnswers()
    {
        return { QStringLiteral("Newton"), QStringLiteral("Joule"), QStringLiteral("Watt") };
    }
    static qint64 olderFillInQuestion() { return 118; }
    static QStringList olderBlankAnswers() { return { QStringLiteral("Mercury"), QStringLiteral("Venus") }; }
    static qint64 unansweredQuestion() { return 116; }
    // The long options of the assertion-reason question: twelve words, too long to share a line with
    // another option, and eight words that still share one. Their first and last words stand nowhere
    // else in the bank.
    static constexpr const char* kLongOptions[2] = {
        "Beyond doubt both are true and the reason rightly explains the assertion",
        "Separately true, yet the reason misses the point",
    };

private:
    struct Test
    {
        QString name;
        QList<qint64> questions;
        bool dated = true;
        int type = 2;
    };

    QList<SampleQuestion> m_questions;
    QList<SamplePicture> m_pictures;
    QMap<qint64, Test> m_tests;
};
