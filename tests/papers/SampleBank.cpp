/*
 * Builds a small fixed question bank in the database for tests and keeps an in-memory copy to
 * check output against. The constructor draws three PNG pictures into the folder's db/images
 * directory. It then inserts one subject, one chapter, twenty questions with their answers,
 * passages and explanations, and a set of custom tests, each listing some of those question IDs.
 * Each question is also kept as a SampleQuestion carrying the answer text the answers document is
 * expected to show. The accessors only read m_questions and m_tests, so they depend on the
 * constructor having filled both.
 */
#include "SampleBank.h"

#include "TestProgramFolder.h"

#include "core/BlankAnswers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/Database.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>

namespace {

// Runs one statement on the shared connection in modMainModule, binding params to the "?"
// placeholders in order.
void exec(const QString& sql, const QVariantList& params = {})
{
    modMainModule::DBConnection->execute(sql, params);
}

// Question bodies, answer texts, the passage and non-blank explanations pass through here; hints
// and blank boxes are stored without it.
QString scrambled(const QString& text)
{
    return modMainModule::EncryptText(text, 1);
}

// A text as the editor stores it.
QString editorHtml(const QString& body)
{
    // The body is inserted untouched between the BODY tags, so "<P>x</P>" ends up between the
    // fixed header and the closing tags with its own line breaks kept.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD>\r\n"
                          "<META content=\"text/html; charset=unicode\" http-equiv=Content-Type></HEAD>\r\n<BODY>\r\n")
        + body + QStringLiteral("</BODY></HTML>\r\n");
}

// A picture at 96 dpi with a frame and a diagonal, so it shows where it is cut.
void writePicture(const QString& path, int width, int height, const QColor& colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    // 3780 dots per metre is 96 dpi (3780 × 0.0254 ≈ 96.0), so a 227-pixel-wide picture reads as
    // about 6.0 cm.
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    // The 2-pixel frame is inset by one pixel so it lies wholly inside the image; a cropped edge
    // then shows as a missing frame side or a shortened diagonal.
    painter.drawRect(1, 1, width - 3, height - 3);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.end();
    // Creates db/images first, since save writes nothing into a directory that does not exist.
    QDir().mkpath(QFileInfo(path).path());
    picture.save(path, "PNG");
}

// One CC_Answer row: text is scrambled on insert, correct becomes 1 or 0, and sequence fills
// CorrectSequence, which only the ordering question 103 sets.
struct Answer
{
    QString text;
    bool correct = false;
    int sequence = 0;
};

// Everything needed for one CC_Question insert plus the SampleQuestion the accessors return; group
// and subType stay 0 for questions outside a passage.
struct Row
{
    SampleQuestion q;
    QString text; // the question's HTML body
    QList<Answer> answers;
    QVariant explanation; // the body, " " as a blank box is stored, or Null
    qint64 group = 0;
    int subType = 0;
    // Left Null for every question except 119.
    QVariant hint; // " " as a blank box is stored
};

} // namespace

QString SampleQuestion::typeName() const
{
    // Index 0 is empty so type numbers index the array directly, e.g. type 6 gives "FILL IN THE
    // BLANKS".
    static const char* const names[] = { "", "SINGLE CORRECT", "MULTIPLE CORRECT", "MULTISTEP", "TRUE/FALSE",
        "COMPLETE ANSWER", "FILL IN THE BLANKS", "VERY SHORT ANSWER", "SHORT ANSWER", "MEDIUM ANSWER",
        "LONG DESCRIPTIVE", "COMPREHENSION", "INTEGER TYPE", "MATCH THE PAIRS", "ASSERTION REASON" };
    // Types outside 1 to 14 give an empty string instead of reading past the array.
    return type >= 1 && type <= 14 ? QString::fromLatin1(names[type]) : QString();
}

SampleBank::SampleBank(const TestProgramFolder& folder)
{
    // Each picture records its path, pixel width and width in cm: 227 × 2.54 / 96 ≈ 6.01, 94 gives
    // ≈ 2.49 and 76 gives ≈ 2.01.
    const QString images = folder.file(QStringLiteral("db/images"));
    // 6 cm, 2.5 cm and 2 cm wide at 96 dpi.
    m_pictures = { { images + QStringLiteral("/pendulum-diagram.png"), 227, 227 * 2.54 / 96 },
        { images + QStringLiteral("/equation.png"), 94, 94 * 2.54 / 96 },
        { images + QStringLiteral("/option-magnet.png"), 76, 76 * 2.54 / 96 } };
    // These widths must match those stored in m_pictures; heights are roughly half or a quarter of
    // the width.
    writePicture(m_pictures.at(0).file, 227, 113, QColor(0x88, 0xcc, 0xee));
    writePicture(m_pictures.at(1).file, 94, 23, QColor(0xff, 0xee, 0xaa));
    writePicture(m_pictures.at(2).file, 76, 38, QColor(0xcc, 0xee, 0xbb));
    // The tag carries the absolute file path, so question and answer HTML point at the pictures
    // just written.
    const auto img
        = [](const SamplePicture& p) { return QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(p.file); };

    // Subject 1 and chapter 10 are the IDs that every question and test below refers to.
    exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, SubjectName, TipsTricks) VALUES (1, ?, ' ')"),
        { QString::fromLatin1(kSubjectName) });
    exec(QStringLiteral(
        "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (10, 1, 3, 'Motion')"));

    QList<Row> rows;
    // add returns the row it just appended so the caller can set group, subType or hint. Each
    // pointer is written only before the next add, since a later append may move the rows.
    const auto add = [&rows](qint64 id, qint64 type, double marks, const QString& keyword, const QString& section,
                         const QString& text, const QList<Answer>& answers, const QVariant& explanation) {
        Row r;
        r.q.id = id;
        r.q.type = type;
        r.q.marks = marks;
        r.q.keyword = keyword;
        r.q.section = section;
        r.text = text;
        r.answers = answers;
        r.explanation = explanation;
        rows.append(r);
        return &rows.last();
    };
    // Answers default to not correct with sequence 0, so only the entry given true counts as
    // right.
    add(101, 1, 1, QStringLiteral("Pendulum"), QStringLiteral("1"),
        QStringLiteral("<P>The Pendulum in the diagram swings freely. Which quantity does the bob keep?</P><P>%1</P>")
            .arg(img(m_pictures.at(0))),
        { { QStringLiteral("Square") }, { QStringLiteral("Velocity"), true }, { QStringLiteral("Newton") },
            { QStringLiteral("Momentum") } },
        QStringLiteral("<P>The period depends on the string length alone.</P>"));
    // Two answers are correct, and one of them is a picture tag rather than plain text.
    add(102, 2, 2, QStringLiteral("Magnet"), QStringLiteral("1"),
        QStringLiteral("<P>A Magnet obeys the relation %1 below. Which of these are vectors?</P>")
            .arg(img(m_pictures.at(1))),
        { { QStringLiteral("Acceleration"), true }, { QStringLiteral("Temperature") }, { img(m_pictures.at(2)), true },
            { QStringLiteral("Frequency") } },
        QStringLiteral("<P>Vectors carry a direction as well as a size.</P>"));
    // The sequences put Balance first, Measure second and Record third; the expected text "a-2,
    // b-1, c-3" lists each stored answer's sequence in insertion order.
    add(103, 3, 2, QStringLiteral("Lever"), QStringLiteral("1"),
        QStringLiteral("<P>Put the steps of balancing a Lever in their order.</P>"),
        { { QStringLiteral("Measure"), false, 2 }, { QStringLiteral("Balance"), false, 1 },
            { QStringLiteral("Record"), false, 3 } },
        QStringLiteral("<P>First balance, then measure, then record.</P>"));
    add(104, 4, 1, QStringLiteral("Prism"), QStringLiteral("1"),
        QStringLiteral("<P>A Prism splits white light into colours.</P>"),
        { { QStringLiteral("True"), true }, { QStringLiteral("False") } },
        QStringLiteral("<P>Each colour bends by a different angle.</P>"));
    add(105, 5, 3, QStringLiteral("Turbine"), QStringLiteral("1"),
        QStringLiteral("<P>Complete the answer: a Turbine turns the energy of moving water into</P>"),
        { { QStringLiteral("Electricity"), true }, { QStringLiteral("Sunlight") }, { QStringLiteral("Friction") },
            { QStringLiteral("Gravity") } },
        QStringLiteral("<P>The generator on its shaft makes electricity.</P>"));
    // The three blank answers go into a single answer row built by JoinBlankAnswers, not three
    // rows.
    add(106, 6, 3, QStringLiteral("Compass"), QStringLiteral("1"),
        QStringLiteral("<P>Beside the Compass on the bench: force is measured in ______, energy in ______ and "
                       "power in ______.</P>"),
        { { modUtility::JoinBlankAnswers(
            { QStringLiteral("<P>Newton</P>"), QStringLiteral("<P>Joule</P>"), QStringLiteral("<P>Watt</P>") }) } },
        QStringLiteral("<P>These are the derived units of the metric system.</P>"));
    // Types 7 to 10 get no answer rows; 107's explanation is a single space, which is stored as it
    // is.
    add(107, 7, 1, QStringLiteral("Glacier"), QStringLiteral("1"),
        QStringLiteral("<P>Name the unit of pressure under a Glacier.</P>"), {}, QStringLiteral(" "));
    add(108, 8, 2, QStringLiteral("Volcano"), QStringLiteral("2"),
        QStringLiteral("<P>Why does a Volcano erupt? Answer in two sentences.</P>"), {},
        QStringLiteral("<P>Pressure of the molten rock builds up below the crust.</P>"));
    add(109, 9, 3, QStringLiteral("Harbour"), QStringLiteral("2"),
        QStringLiteral("<P>Explain how the tides reach a Harbour twice a day.</P>"), {},
        QStringLiteral("<P>The moon pulls the oceans on both sides of the earth.</P>"));
    add(110, 10, 5, QStringLiteral("Lantern"), QStringLiteral("2"),
        QStringLiteral("<P>Describe how an oil Lantern gives light and heat.</P>"), {},
        QStringLiteral("<P>Burning oil releases the energy stored in it.</P>"));
    // 111 and 112 share group 1, which ties them to the passage inserted with GroupID 1 below.
    Row* first = add(111, 11, 2, QStringLiteral("Orchard"), QStringLiteral("2"),
        QStringLiteral("<P>How far from the Orchard gate did the cyclist turn?</P>"),
        { { QStringLiteral("Twelve metres") }, { QStringLiteral("Thirty metres"), true },
            { QStringLiteral("Ninety metres") } },
        QStringLiteral("<P>Speed times time gives the distance.</P>"));
    first->group = 1;
    first->subType = 1;
    Row* second = add(112, 11, 2, QStringLiteral("Quarry"), QStringLiteral("2"),
        QStringLiteral("<P>What was the speed on the Quarry road?</P>"),
        { { QStringLiteral("Three metres per second"), true }, { QStringLiteral("Seven metres per second") } },
        QStringLiteral("<P>Distance over time gives the speed.</P>"));
    second->group = 1;
    second->subType = 1;
    // The integer value is stored as one answer row that is not marked correct.
    add(113, 12, 2, QStringLiteral("Saddle"), QStringLiteral("2"),
        QStringLiteral("<P>How many spokes hold the wheel under the Saddle?</P>"), { { QStringLiteral("42") } },
        QStringLiteral("<P>Count them in pairs.</P>"));
    add(114, 13, 2, QStringLiteral("Thimble"), QStringLiteral("2"),
        QStringLiteral("<P>Match each Thimble measurement with its unit:</P>"
                       "<TABLE border=1 cellSpacing=0 cellPadding=2><TBODY><TR><TD>A. Mass</TD><TD>p. Kelvin</TD>"
                       "</TR><TR><TD>B. Temperature</TD><TD>q. Kilogram</TD></TR></TBODY></TABLE>"),
        { { QStringLiteral("A-q, B-p"), true }, { QStringLiteral("A-p, B-q") } },
        QStringLiteral("<P>Mass is weighed, temperature is read off a thermometer.</P>"));
    add(115, 14, 1, QStringLiteral("Beacon"), QStringLiteral("2"),
        QStringLiteral("<P>Assertion: a Beacon on a hill is seen from afar. Reason: light travels in straight "
                       "lines.</P>"),
        { { QString::fromLatin1(kLongOptions[0]), true }, { QString::fromLatin1(kLongOptions[1]) },
            { QStringLiteral("Assertion false") } },
        QStringLiteral("<P>Nothing blocks the straight path from the hill.</P>"));
    // No answers, a Null explanation and no section; only the Unanswered test uses it.
    add(116, 1, 1, QStringLiteral("Anvil"), QString(),
        QStringLiteral("<P>Which metal is an Anvil made of? (its answers were never stored)</P>"), {}, QVariant());
    // Group 2 is the passage whose stored text is a single space.
    Row* blankPassage
        = add(117, 11, 1, QStringLiteral("Kettle"), QString(), QStringLiteral("<P>What does a Kettle hold?</P>"),
            { { QStringLiteral("Water"), true }, { QStringLiteral("Sand") } }, QStringLiteral(" "));
    blankPassage->group = 2;
    blankPassage->subType = 1;
    // Marked correct, as the question entry may store the one answer row of a fill-in question.
    add(118, 6, 2, QStringLiteral("Planet"), QString(),
        QStringLiteral("<P>The Planet nearest the sun is ______ and the next is ______.</P>"),
        { { QStringLiteral("<P>Mercury</P>#<P>Venus</P>"), true } },
        QStringLiteral("<P>Count outwards from the sun.</P>"));
    Row* blankHint
        = add(119, 1, 1, QStringLiteral("Ladder"), QString(), QStringLiteral("<P>How many legs has a step Ladder?</P>"),
            { { QStringLiteral("Four"), true }, { QStringLiteral("Nine") } }, QStringLiteral(" "));
    blankHint->hint = QStringLiteral(" ");
    // Joins passage group 1 with subType 12; only the mark-wise and subject-wise tests include it.
    Row* passageNumber = add(120, 11, 1, QStringLiteral("Stopwatch"), QString(),
        QStringLiteral("<P>For how many seconds did the Stopwatch run while the cyclist rode?</P>"),
        { { QStringLiteral("10") } }, QStringLiteral("<P>Noon to the turn.</P>"));
    passageNumber->group = 1;
    passageNumber->subType = 12;

    // What the answers document must show of each question's stored answer.
    const std::map<qint64, QString> shownAnswers = { { 101, QStringLiteral("Velocity") },
        { 102, QStringLiteral("Acceleration") }, { 103, QStringLiteral("a-2, b-1, c-3") },
        { 104, QStringLiteral("True") },
        { 105, QStringLiteral("Electricity") }, { 106, QStringLiteral("Newton") },
        { 111, QStringLiteral("Thirty metres") }, { 112, QStringLiteral("Three metres per second") },
        { 113, QStringLiteral("42") }, { 114, QStringLiteral("A-q, B-p") },
        { 115, QString::fromLatin1(kLongOptions[0]) }, { 117, QStringLiteral("Water") },
        { 118, QStringLiteral("Mercury") }, { 119, QStringLiteral("Four") }, { 120, QStringLiteral("10") } };
    // Iterates by reference so the answer lands in r.q before the copy into m_questions.
    for (Row& r : rows) {
        const auto shown = shownAnswers.find(r.q.id);
        if (shown != shownAnswers.end())
            r.q.answer = shown->second;
    }

    // A passage box left blank.
    exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (2, ' ')"));
    // The passage body is wrapped and scrambled, unlike group 2's blank box above.
    exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (1, ?)"),
        { scrambled(editorHtml(QStringLiteral(
            "<P>A cyclist leaves the Meadow at noon, rides for ten seconds at an even speed and turns thirty "
            "metres from the gate.</P>"))) });
    // A blank explanation box is stored as one unscrambled space.
    const auto explanation = [](const QVariant& body) {
        // Null stays Null and a single space stays an unscrambled space; any other body, such as
        // 101's paragraph, is wrapped and scrambled.
        if (body.isNull() || body.toString() == QLatin1String(" "))
            return body;
        return QVariant(scrambled(editorHtml(body.toString())));
    };
    // std::as_const keeps the range-for from calling the non-const begin(), which can detach the
    // shared list. Each question row is inserted before its answers.
    for (const Row& r : std::as_const(rows)) {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, SubQuestionTypeId, "
                            "QuestionLevelID, QuestionText, Marks, Explanation, Hint, GroupId, IsApproved) "
                            "VALUES (?, 10, ?, ?, 1, ?, ?, ?, ?, ?, 1)"),
            { r.q.id, r.q.type, r.subType, scrambled(editorHtml(r.text)), r.q.marks, explanation(r.explanation), r.hint,
                r.group });
        for (const Answer& a : r.answers)
            exec(QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect, CorrectSequence) "
                                "VALUES (?, ?, ?, ?)"),
                { r.q.id, scrambled(a.text), a.correct ? 1 : 0, a.sequence });
        // subType is copied into the SampleQuestion here, and m_questions ends up in insertion
        // order, 101 to 120.
        SampleQuestion q = r.q;
        q.subType = r.subType;
        m_questions.append(q);
    }

    // Both tests get IDs 101 to 115; 116 to 120 appear only in the tests that list them.
    m_tests[kUnitTest] = { QStringLiteral("Motion Unit Test"), {} };
    m_tests[kChapterWiseTest] = { QStringLiteral("Motion by Chapter"), {} };
    for (qint64 id = 101; id <= 115; ++id) {
        m_tests[kUnitTest].questions << id;
        m_tests[kChapterWiseTest].questions << id;
    }
    m_tests[kEmptyTest] = { QStringLiteral("Nothing Yet"), {} };
    // Brace order is name, question IDs, dated flag, then type, as the later entries show.
    m_tests[kUnansweredTest] = { QStringLiteral("Unanswered"), { 101, 116 } };
    // Built with dated false, so its LastUpdateDate is Null and dateText returns an empty string.
    m_tests[kOddInputsTest] = { QStringLiteral("Odd Inputs"), { 117, 118, 119 }, false };
    // Type 8 is the only one whose questions get a SectionName below.
    m_tests[kChapterWiseTest].type = 8;
    // Copies the unit test's fifteen IDs and appends 120, giving sixteen; the subject-wise test
    // then copies those sixteen.
    m_tests[kMarkwiseTest] = { QStringLiteral("Motion by Marks"), m_tests[kUnitTest].questions, true, 9 };
    m_tests[kMarkwiseTest].questions << 120;
    m_tests[kSubjectWiseTest] = { QStringLiteral("Motion by Subject"), m_tests[kMarkwiseTest].questions, true, 12 };
    for (auto it = m_tests.cbegin(); it != m_tests.cend(); ++it) {
        const int type = it->type;
        // TotalMarks and TotalSolve both receive this sum: 32 for the unit test, 33 once 120 is
        // added, and 0 for the empty test.
        const double marks = totalMarks(it.key());
        exec(
            QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, TotalMarks, "
                           "TotalSolve, Duration, LastUpdateDate) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
            { it.key(), it->name, type, marks, marks, kDurationMinutes,
                it->dated ? QVariant(QStringLiteral("2026-05-01 10:00:00")) : QVariant() });
        exec(QStringLiteral("INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID, LastUpdateDate) "
                            "VALUES (?, 1, '2026-05-01 10:00:00')"),
            { it.key() });
        // questionsOf returns questions in m_questions order, and listed IDs with no stored
        // question are dropped.
        for (const SampleQuestion& q : questionsOf(it.key()))
            exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, SectionName, Duration) "
                                "VALUES (?, ?, ?, 1)"),
                { it.key(), q.id, type == 8 ? QVariant(q.section) : QVariant() });
    }
}

QList<SampleQuestion> SampleBank::questionsOf(qint64 testId) const
{
    QList<SampleQuestion> out;
    // An unknown test ID yields a default entry with no IDs, so the result is empty.
    const QList<qint64> ids = m_tests.value(testId).questions;
    // ids.contains is a linear search for each question, which is fine for twenty questions.
    for (const SampleQuestion& q : m_questions)
        if (ids.contains(q.id))
            out.append(q);
    return out;
}

QString SampleBank::testName(qint64 testId) const
{
    // An unknown ID gives an empty name.
    return m_tests.value(testId).name;
}

int SampleBank::testType(qint64 testId) const
{
    // An unknown ID gives the default type of an empty entry.
    return m_tests.value(testId).type;
}

double SampleBank::totalMarks(qint64 testId) const
{
    // Sums the marks of the stored questions only, so an empty or unknown test gives 0.
    double marks = 0;
    for (const SampleQuestion& q : questionsOf(testId))
        marks += q.marks;
    return marks;
}

QString SampleBank::dateText(qint64 testId) const
{
    // Returns the stored LastUpdateDate written day first, or an empty string for undated tests
    // such as Odd Inputs.
    return m_tests.value(testId).dated ? QStringLiteral("01/05/2026") : QString();
}
