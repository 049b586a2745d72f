/*
 * Checks the template store and its readers against a test database. Saves go through
 * clsTemplate::GenerateTemplate with a TemplateSave built by newTemplate. They are checked by
 * reading T_Template columns with SQL and parsing the Parameter text back with
 * TemplateParameter::read. Other tests cover the name search in RetriveGrid, Delete, the list
 * selection helpers, splitDuration and the distinct mark values. The last two tests store raw rows
 * through TemplateValueTest and compare what ReadTemplateQZ and ReadStoredTemplate return,
 * flattened to text by describe and presetsText, while dialogs collects every prompt for its count
 * and text to be checked.
 */
#include "TemplateTestSupport.h"

#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "templates/TemplateParameter.h"
#include "templates/clsTemplate.h"
#include "testbuilder/TemplateTarget.h"

#include <QLineEdit>
#include <QMap>
#include <gtest/gtest.h>

using namespace TemplateParameter;

namespace {

// Builds a template with fixed values: board "4", class "7", subject 3, 90 minutes, chapters 12
// and 14, levels 1 and 2, and 25 questions. The id is always 1, so callers that save several set
// their own.
TemplateSave newTemplate(const QString& name, int position = 0)
{
    TemplateSave s;
    s.templateId = 1;
    s.boardId = QStringLiteral("4");
    s.classId = QStringLiteral("7");
    s.subjectId = 3;
    s.duration = QStringLiteral("90");
    s.typePosition = position;
    s.name = name;
    s.choices.chapterIds = QStringLiteral("12,14");
    s.choices.levelIds = QStringLiteral("1,2");
    s.choices.questionCount = 25;
    return s;
}

// One save per case: the type position chosen, the choices to save, and the exact Parameter text
// and testtypeId expected back.
struct LayoutCase
{
    const char* label;
    int position;
    QString topics;
    int count;
    double marks;
    QList<MarkCount> markRows;
    QString selection;
    QString stored;
    int storedType;
};

} // namespace

class TemplateStoreTest : public TemplateTest
{
};

// Each layout is saved, its stored text and type are compared exactly, and the text is parsed back
// into the same choices.
TEST_F(TemplateStoreTest, SavesEachLayoutExactlyAndReadsItBack)
{
    // The count layout stores "chId=..;lvlid=..;noq=count;marks", with "tpcId=..;" in front when
    // topics are chosen. The mark layout stores each row as mark-count followed by a comma. The
    // selection layouts store the selection string as given. Positions 0 to 6 map to types 2, 3,
    // 4, 9, 8, 10 and 12.
    const QList<LayoutCase> cases = {
        { "count by count, no topics", 0, {}, 25, 0, {}, {}, QStringLiteral("chId=12,14;lvlid=1,2;noq=25;0"), 2 },
        { "count by marks, with topics", 1, QStringLiteral("31,32"), 0, 50, {}, {},
            QStringLiteral("tpcId=31,32;chId=12,14;lvlid=1,2;noq=0;50"), 3 },
        { "fractional marks", 2, {}, 0, 12.5, {}, {}, QStringLiteral("chId=12,14;lvlid=1,2;noq=0;12.5"), 4 },
        { "mark layout", 3, {}, 0, 0, { { "1", "10" }, { "2", "5" } }, {},
            QStringLiteral("chId=12,14;lvlid=1,2;mrks=1-10,2-5,"), 9 },
        { "mark layout with topics", 3, QStringLiteral("31"), 0, 0, { { "3", "4" } }, {},
            QStringLiteral("tpcId=31;chId=12,14;lvlid=1,2;mrks=3-4,"), 9 },
        { "chapter selection", 4, {}, 0, 0, {}, QStringLiteral("12=3=4=1,14=5=2=2"),
            QStringLiteral("12=3=4=1,14=5=2=2"), 8 },
        { "topic selection", 5, {}, 0, 0, {}, QStringLiteral("12=31=3=4"), QStringLiteral("12=31=3=4"), 10 },
        { "subject selection", 6, {}, 0, 0, {}, QStringLiteral("3=5=2"), QStringLiteral("3=5=2"), 12 },
    };
    qint64 id = 0;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        TemplateSave s = newTemplate(QStringLiteral("T ") + QLatin1String(c.label), c.position);
        // Ids 1, 2, 3 and so on, so each case reads back its own row.
        s.templateId = ++id;
        s.choices.topicIds = c.topics;
        s.choices.questionCount = c.count;
        // A marks value of 0 ends up as the trailing 0 of "noq=25;0", and 12.5 as "12.5".
        s.choices.totalMarks = marksText(c.marks);
        s.choices.marks = c.markRows;
        s.choices.selection = c.selection;
        clsTemplate store;
        ASSERT_TRUE(store.GenerateTemplate(s));
        EXPECT_EQ(value(QStringLiteral("SELECT Parameter FROM T_Template WHERE TemplateID = ?"), { id }).toString(),
            c.stored);
        EXPECT_EQ(value(QStringLiteral("SELECT testtypeId FROM T_Template WHERE TemplateID = ?"), { id }).toInt(),
            c.storedType);

        // The parser is given the stored type so it knows which layout to expect.
        const Choices back = read(c.storedType, c.stored);
        // Selection layouts store no separate chapter or level pieces, so only the selection
        // string is compared.
        if (layoutOf(c.storedType) == Layout::Selection) {
            EXPECT_EQ(back.selection, c.selection);
            continue;
        }
        EXPECT_EQ(back.topicIds, c.topics);
        EXPECT_EQ(back.chapterIds, QStringLiteral("12,14"));
        EXPECT_EQ(back.levelIds, QStringLiteral("1,2"));
        if (layoutOf(c.storedType) == Layout::Count) {
            EXPECT_EQ(back.questionCount, c.count);
            // Compared as numbers, so 12.5 matches whatever text form the total takes.
            EXPECT_EQ(back.totalMarks.toDouble(), c.marks);
        } else {
            ASSERT_EQ(back.marks.size(), c.markRows.size());
            for (int i = 0; i < back.marks.size(); ++i) {
                EXPECT_EQ(back.marks[i].mark, c.markRows[i].mark);
                EXPECT_EQ(back.marks[i].count, c.markRows[i].count);
            }
        }
    }
    // None of the saves raised a prompt.
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

// Duration, board and class are handed over as strings but must be stored as SQLite integers, as
// must the type and the subject.
TEST_F(TemplateStoreTest, StoresValuesTyped)
{
    clsTemplate store;
    ASSERT_TRUE(store.GenerateTemplate(newTemplate(QStringLiteral("Typed"))));
    for (const char* column : { "Duration", "testtypeId", "SubjectId", "BoardId", "ClassId" })
        EXPECT_EQ(value(QStringLiteral("SELECT typeof(%1) FROM T_Template").arg(QLatin1String(column))).toString(),
            QStringLiteral("integer"))
            << column;
    // Concatenated in SQL, so integer storage prints without a fraction: 90/3/4/7.
    EXPECT_EQ(value(QStringLiteral("SELECT Duration || '/' || SubjectId || '/' || BoardId || '/' || ClassId "
                                   "FROM T_Template"))
                  .toString(),
        QStringLiteral("90/3/4/7"));
}

// The type-wise layout is read by the position of its pieces. qty rows are type-mark-count, each
// ending in a comma; solve values are split on "/"; comments are split on "@"; and the font
// follows the last semicolon.
TEST_F(TemplateStoreTest, ReadsTheTypeWiseLayoutByPosition)
{
    const Choices c = read(kTypeWise,
        QStringLiteral("tpcId=31;chId=12;lvlid=1,3;qty=5-2-4,6-1-10,;"
                       "solve=3-x/8/;comment=Answer any three@Short, crisp@;Verdana"));
    EXPECT_EQ(c.topicIds, QStringLiteral("31"));
    EXPECT_EQ(c.chapterIds, QStringLiteral("12"));
    EXPECT_EQ(c.levelIds, QStringLiteral("1,3"));
    ASSERT_EQ(c.typeRows.size(), 2);
    EXPECT_EQ(c.typeRows[1].typeId, QStringLiteral("6"));
    EXPECT_EQ(c.typeRows[1].mark, QStringLiteral("1"));
    EXPECT_EQ(c.typeRows[1].count, QStringLiteral("10"));
    // "3-x/8/" is expected to give 3 and 8: the trailing empty piece is dropped, and only the
    // number before "-" is kept.
    EXPECT_EQ(c.solve, QStringList({ QStringLiteral("3"), QStringLiteral("8") }));
    EXPECT_EQ(
        c.comments, QStringList({ QStringLiteral("Answer any three"), QStringLiteral("Short, crisp"), QString() }));
    EXPECT_EQ(c.commentFont, QStringLiteral("Verdana"));
}

// Names with single or double quotes, or with outer blanks, are stored exactly as typed.
TEST_F(TemplateStoreTest, NamesWithQuotesAreStoredAndFound)
{
    const QStringList names = { QStringLiteral("O'Neil"), QStringLiteral("A \"B\""), QStringLiteral(" padded ") };
    qint64 id = 0;
    for (const QString& name : names) {
        TemplateSave s = newTemplate(name);
        s.templateId = ++id;
        clsTemplate store;
        ASSERT_TRUE(store.GenerateTemplate(s)) << name.toStdString();
        EXPECT_EQ(
            value(QStringLiteral("SELECT TemplateName FROM T_Template WHERE TemplateID = ?"), { id }).toString(), name);
    }
    EXPECT_TRUE(dialogs->asked().isEmpty());

    // The search filter matches in any letter case and ignores its own outer blanks, so "  o'neil
    // " still finds O'Neil.
    const QList<QPair<QString, QString>> searches
        = { { QStringLiteral("O'Ne"), QStringLiteral("O'Neil") }, { QStringLiteral("\"B"), QStringLiteral("A \"B\"") },
              { QStringLiteral("  o'neil "), QStringLiteral("O'Neil") } };
    for (const auto& [filter, found] : searches) {
        // A grid of 5 columns and 2 rows is passed in. The result must be the header plus one
        // match, with the name in column 1.
        FlexGrid grid;
        grid.setCols(5);
        grid.setRows(2);
        clsTemplate list;
        ASSERT_TRUE(list.RetriveGrid(&grid, filter, QString(), QStringLiteral("TemplateName"), -1));
        EXPECT_EQ(grid.Rows(), 2) << filter.toStdString();
        EXPECT_EQ(grid.TextMatrix(1, 1), found);
    }
}

// A name already taken, in the same or another letter case, is refused with one prompt and no row
// is written.
TEST_F(TemplateStoreTest, TakenNameIsRefusedAndNothingWritten)
{
    addTemplate(1, QStringLiteral("Weekly"));
    for (const QString& name : { QStringLiteral("Weekly"), QStringLiteral("WEEKLY") }) {
        dialogs->clear();
        TemplateSave s = newTemplate(name);
        s.templateId = 2;
        clsTemplate store;
        EXPECT_FALSE(store.GenerateTemplate(s));
        ASSERT_EQ(dialogs->count(), 1);
        // The exact text, with two spaces on each side of the name, a CR LF, and two trailing
        // spaces.
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("TemplateName  ") + name
                + QStringLiteral("  Already Exists\r\nPlease select another TemplateName.  "));
        EXPECT_EQ(count(QStringLiteral("T_Template")), 1);
    }
}

// An update changes the name, duration and choices but never the course columns.
TEST_F(TemplateStoreTest, UpdateKeepsTheCourseAndRefusesAnotherTemplatesName)
{
    addTemplate(1, QStringLiteral("First"), 3);
    addTemplate(2, QStringLiteral("Second"), 3);

    TemplateSave s = newTemplate(QStringLiteral("first"), 3);
    s.update = true;
    s.editedTemplateId = 1;
    s.subjectId = 99;
    s.boardId = QStringLiteral("98");
    s.classId = QStringLiteral("97");
    s.duration = QStringLiteral("45");
    s.choices.marks = { { QStringLiteral("2"), QStringLiteral("6") } };
    clsTemplate store;
    ASSERT_TRUE(store.GenerateTemplate(s)); // its own name, in other letters, is no clash
    // Subject, board and class stay as stored (3, 1, 1) even though the save carried 99, 98 and
    // 97. Position 3 gives type 9 with "mrks=2-6,".
    EXPECT_EQ(value(QStringLiteral("SELECT TemplateName || '|' || Duration || '|' || testtypeId || '|' || Parameter "
                                   "|| '|' || SubjectId || '|' || BoardId || '|' || ClassId FROM T_Template "
                                   "WHERE TemplateID = 1"))
                  .toString(),
        QStringLiteral("first|45|9|chId=12,14;lvlid=1,2;mrks=2-6,|3|1|1"));

    // Renaming to another template's name, in any letter case, is refused, and row 1 keeps
    // "first".
    s.name = QStringLiteral("SECOND");
    EXPECT_FALSE(store.GenerateTemplate(s));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("TemplateName  SECOND  Already Exists")));
    EXPECT_EQ(value(QStringLiteral("SELECT TemplateName FROM T_Template WHERE TemplateID = 1")).toString(),
        QStringLiteral("first"));

    dialogs->clear();
    s.name = QStringLiteral("Third");
    s.editedTemplateId = 0; // nothing opened for editing
    // An update with no template id fails without a prompt and inserts nothing.
    EXPECT_FALSE(store.GenerateTemplate(s));
    EXPECT_TRUE(dialogs->asked().isEmpty());
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateName = 'Third'")), 0);
}

// A duration that is too large or not a number fails, with the error name as the only prompt:
// 40000 gives Overflow, while text and an empty string give Type mismatch.
TEST_F(TemplateStoreTest, BadNumbersShowTheErrorAndWriteNothing)
{
    const QList<QPair<QString, QString>> durations = { { QStringLiteral("40000"), QStringLiteral("Overflow") },
        { QStringLiteral("abc"), QStringLiteral("Type mismatch") }, { QString(), QStringLiteral("Type mismatch") } };
    for (const auto& [duration, error] : durations) {
        dialogs->clear();
        TemplateSave s = newTemplate(QStringLiteral("Long"));
        s.duration = duration;
        clsTemplate store;
        EXPECT_FALSE(store.GenerateTemplate(s));
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text, error);
    }
    // None of the failed saves wrote a row.
    EXPECT_EQ(count(QStringLiteral("T_Template")), 0);
}

// Delete removes the template row and its subject rows, and it succeeds even when there are no
// subject rows.
TEST_F(TemplateStoreTest, DeleteRemovesBothTablesRowsAlsoWithoutSubjects)
{
    addTemplate(1, QStringLiteral("With"), 1, { 1, 2, 3 });
    addTemplate(2, QStringLiteral("Without"));
    addTemplate(3, QStringLiteral("Other"), 1, { 1 });

    clsTemplate store;
    EXPECT_TRUE(store.Delete(1));
    EXPECT_TRUE(store.Delete(2));
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateID IN (1, 2)")), 0);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID = 1")), 0);
    // Only template 3's subject row remains.
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 1);

    // Stray subject rows of a template no longer there stay where they are: nothing was deleted.
    exec(QStringLiteral("INSERT INTO T_TemplateSubject (TemplateID, SubjectID) VALUES (9, 1)"));
    // With no template row, Delete returns false and the stray subject rows stay.
    EXPECT_FALSE(store.Delete(9));
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID = 9")), 1);
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

// Two selection helpers, tried on a combo and a list. By data, they pick the first entry with that
// item data; by mark, the entry whose text begins with that number.
TEST_F(TemplateStoreTest, SelectsListEntriesByDataAndByMark)
{
    TwoColumnCombo combo;
    TwoColumnList list;
    const QList<QPair<QString, qint64>> items = { { QStringLiteral("1 Mark"), 11 }, { QStringLiteral("2"), 12 },
        { QStringLiteral("2.5"), 13 }, { QStringLiteral("5"), 12 } };
    for (const auto& [text, id] : items) {
        combo.AddItem(text, id);
        list.AddItem(text, id);
    }
    struct Pick
    {
        bool byMark;
        double value;
        int index; // -1: no entry, the control stays as it was
    };
    // Data 12 picks index 1, the first of the two. Mark 1 matches "1 Mark". Data 99 and mark 7
    // match nothing.
    const QList<Pick> picks = { { false, 12, 1 }, { false, 13, 2 }, { false, 99, -1 }, { true, 1, 0 }, { true, 2.5, 2 },
        { true, 5, 3 }, { true, 7, -1 } };
    for (const Pick& p : picks) {
        // Reset to -1 so that a failed pick can be seen leaving the index there.
        combo.setListIndex(-1);
        list.setListIndex(-1);
        const bool picked = p.byMark ? clsTemplate::SelectItemData_Marks(&combo, p.value)
                                     : clsTemplate::SelectItemData(&combo, qint64(p.value));
        const bool pickedList = p.byMark ? clsTemplate::SelectItemData_Marks(&list, p.value)
                                         : clsTemplate::SelectItemData(&list, qint64(p.value));
        EXPECT_EQ(picked, p.index >= 0) << p.value;
        EXPECT_EQ(pickedList, p.index >= 0) << p.value;
        EXPECT_EQ(combo.ListIndex(), p.index) << p.value;
        // The list's index is checked only when a match is expected.
        if (p.index >= 0) {
            EXPECT_EQ(list.ListIndex(), p.index) << p.value;
        }
    }
    // A control of neither kind is refused.
    QLineEdit other;
    EXPECT_FALSE(clsTemplate::SelectItemData(&other, 12));
}

// splitDuration is expected to treat -5 minutes like 0: an empty hours box and "0" minutes.
TEST(TemplateDuration, SplitsMinutesIntoTheTwoBoxes)
{
    struct Case
    {
        int minutes;
        const char* hours;
        const char* rest;
    };
    for (const Case& c : { Case { 150, "2", "30" }, Case { 120, "2", "" }, Case { 59, "", "59" }, Case { 0, "", "0" },
             Case { -5, "", "0" } }) {
        const auto boxes = TemplateParameter::splitDuration(c.minutes);
        EXPECT_EQ(boxes.hours, QString::fromLatin1(c.hours)) << c.minutes;
        EXPECT_EQ(boxes.minutes, QString::fromLatin1(c.rest)) << c.minutes;
    }
}

// The mark values a range list offers: every value the questions have, once, a question without
// marks offering "0".
TEST_F(TemplateStoreTest, MarkValuesOfTheQuestions)
{
    exec(QStringLiteral("DELETE FROM CC_Question"));
    EXPECT_TRUE(clsTemplate::StoredMarkValues().isEmpty());
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, Marks) VALUES (1, 1, 2), (2, 1, 2), "
                        "(3, 1, 0.5), (4, 1, NULL)"));
    QStringList marks = clsTemplate::StoredMarkValues();
    marks.sort();
    EXPECT_EQ(marks, (QStringList { "0", "0.5", "2" }));
}

namespace {

// The ids joined by commas, or empty when there are none.
QString joinedIds(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// The six preset lists, "/" between them.
QString presetsText(const selection::TemplatePresets& p)
{
    return QStringList { p.chapterIds, p.topicIds, p.subjectIds, p.typeIds, p.counts, p.sectionNos }.join(
        QLatin1Char('/'));
}

// A read template in one line: its kind, duration and totals, then each list that is not empty.
QString describe(const testbuilder::BuilderTemplate& t)
{
    using Kind = testbuilder::BuilderTemplate::Kind;
    using Stop = testbuilder::BuilderTemplate::Stop;
    static const QMap<Kind, QString> kinds { { Kind::Unit, "unit" }, { Kind::Final, "final" },
        { Kind::Objective, "objective" }, { Kind::TypeWise, "type-wise" }, { Kind::MarkWise, "mark-wise" },
        { Kind::ChapterWise, "chapter-wise" }, { Kind::TopicWise, "topic-wise" },
        { Kind::SubjectWise, "subject-wise" } };
    static const QMap<Stop, QString> stops { { Stop::Start, "start" }, { Stop::Course, "course" },
        { Stop::Subjects, "subjects" }, { Stop::Levels, "levels" }, { Stop::Panel, "panel" } };
    if (t.stop != Stop::None && t.stop <= Stop::Course)
        return QStringLiteral("stops at %1: %2 %3").arg(stops.value(t.stop)).arg(t.errorNumber).arg(t.errorText);
    // Hours and minutes are shown as given: "0h45" under an hour, and "2h" on a whole hour with
    // the minutes empty.
    QStringList out { kinds.value(t.kind) + QStringLiteral(" board %1 class %2").arg(t.boardId).arg(t.classId),
        QStringLiteral("%1h%2").arg(t.hours, t.minutes) };
    // Only the count types have totals.
    if (t.kind == Kind::Unit || t.kind == Kind::Final || t.kind == Kind::Objective)
        out << QStringLiteral("count %1 marks %2").arg(t.questionCount).arg(t.totalMarks);
    if (t.keepsTopics)
        out << QStringLiteral("keeps topics");
    if (t.hasTopics)
        out << QStringLiteral("with topics");
    // Each list is shown only when it is not empty.
    const std::pair<const char*, QList<qint64>> lists[] = { { "subjects", t.subjectIds }, { "chapters", t.chapterIds },
        { "topics", t.topicIds }, { "levels", t.levelIds }, { "dialog levels", t.typeWiseLevelIds } };
    for (const auto& [name, ids] : lists)
        if (!ids.isEmpty())
            out << QLatin1String(name) + QLatin1Char(' ') + joinedIds(ids);
    for (const auto& m : t.marks)
        out << QStringLiteral("mark %1 x%2").arg(m.mark).arg(m.count);
    for (const auto& r : t.typeWiseRows)
        out << QStringLiteral("type %1 mark %2 count %3 solve %4 '%5'")
                   .arg(r.typeId)
                   .arg(r.mark)
                   .arg(r.count)
                   .arg(r.solve)
                   .arg(r.comment);
    if (!t.commentFont.isEmpty())
        out << QStringLiteral("font ") + t.commentFont;
    // The presets are shown only when at least one of the six lists holds something.
    if (presetsText(t.presets) != QLatin1String("/////"))
        out << QStringLiteral("presets ") + presetsText(t.presets);
    if (t.stop != Stop::None)
        out << QStringLiteral("stops at %1: %2 %3").arg(stops.value(t.stop)).arg(t.errorNumber).arg(t.errorText);
    return out.join(QStringLiteral("; "));
}

} // namespace

// Board 3, class 5, Physics (1) with the chapters Motion (1, topic 1) and Heat (2, topic 3), and
// Maths (4) without chapters.
class TemplateValueTest : public TemplateStoreTest
{
protected:
    void SetUp() override
    {
        TemplateStoreTest::SetUp();
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (3, 'North')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (5, 3, 'One')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 5, 'Physics'), "
                            "(4, 5, 'Maths')"));
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
                            "(1, 1, 1, 'Motion'), (2, 1, 2, 'Heat')"));
        exec(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Speed'), "
                            "(3, 2, 1, 'Fire')"));
    }

    // Stores a raw row with the next id, starting at 1 in each test, a name made from that id, and
    // subject 1, board 3 and class 5.
    qint64 add(int type, const QString& parameter, const QVariant& duration)
    {
        exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, "
                            "SubjectId, BoardId, ClassId) VALUES (?, ?, ?, ?, ?, 1, 3, 5)"),
            { ++m_id, QStringLiteral("Template %1").arg(m_id), duration, type, parameter });
        return m_id;
    }

private:
    qint64 m_id = 0;
};

// What the builder is given for a stored template, read without any window: the ids kept are those
// that are whole numbers and still stored, and a template that cannot be applied whole says where
// the builder stops.
TEST_F(TemplateValueTest, TheBuildersTemplateIsReadIntoAValue)
{
    // Each row names a stored type, a parameter and the minutes, and gives the line describe must
    // produce. For example, type 3 with "chId=1,2) OR (1=1" and " 7 " reads as chapter 1 only,
    // marks 7, and 150 minutes as 2h30.
    const struct
    {
        int type;
        const char* parameter;
        int duration;
        const char* read;
    } cases[] = {
        { 2, "tpcId=1,2;chId=1;lvlid=1,3,7;noq=2;0", 45,
            "unit board 3 class 5; 0h45; count 2 marks 0; keeps topics; with topics; subjects 1; chapters 1; "
            "topics 1,2; levels 1,3" },
        { 3, "chId=1,2) OR (1=1;lvlid=2;noq=0; 7 ", 150,
            "final board 3 class 5; 2h30; count 0 marks 7; subjects 1; chapters 1" },
        { 4, "chId=2,99;lvlid=8;noq=5;0", 120,
            "objective board 3 class 5; 2h; count 5 marks 0; subjects 1; chapters 2,99" },
        { 9, "chId=1;lvlid=1,2,3;mrks=2-1,0.5-2,", 60,
            "mark-wise board 3 class 5; 1h; subjects 1; chapters 1; levels 1,2,3; mark 2 x1; "
            "mark 0.5 x2" },
        { 6, "chId=1;lvlid=1,3;qty=1-1-2,x-2-5,9-0.5-1,;solve=2/;comment=First@Second;Arial", 30,
            "type-wise board 3 class 5; 0h30; subjects 1; chapters 1; levels 1,3; "
            "dialog levels 1,3; type 1 mark 1 count 2 solve 2 'First'; type 9 mark 0.5 count 1 solve 1 ''; "
            "font Arial" },
        { 8, "1=3=2=1,2=4=1=2,x=1=1=1", 60,
            "chapter-wise board 3 class 5; 1h; subjects 1; chapters 1,2; "
            "presets 1,2///3,4/2,1/1,2" },
        { 10, "1=1=3=2,2=3=1=1,2=9=1=1", 60,
            "topic-wise board 3 class 5; 1h; with topics; subjects 1; chapters 1,2; "
            "topics 1,3,9; presets 1,2,2/1,3,9//3,1,1/2,1,1/" },
        { 12, "1=3=2,4=3=1", 90, "subject-wise board 3 class 5; 1h30; subjects 1; presets //1,4/3,3/2,1/" },
        // Loads that stop on the way.
        { 5, "chId=1;lvlid=1;noq=1;0", 60, "stops at course: 9 The template's test type cannot be applied here." },
        { 2, "chId=1;lvlid=1", 60, "stops at course: 9 The template's parameter lacks a piece its test type needs." },
        { 8, "1=3=2=1,2=3", 60, "stops at course: 9 The template's selection has an entry without all its fields." },
        { 12, "9=1=1", 60,
            "subject-wise board 3 class 5; 1h; presets //9/1/1/; stops at subjects: 3075 None of "
            "the template's subjects has chapters." },
        { 2, "chId=98,99;lvlid=1;noq=1;0", 60,
            "unit board 3 class 5; 1h; count 1 marks 0; chapters 98,99; levels 1; stops at levels: 3075 None of "
            "the template's chapters exists any more." },
        { 9, "chId=1;lvlid=1;mrks=1-1,2-1,3-1,4-1,5-1,6-1,7-1,8-1,9-1,10-1,11-1,", 60,
            "mark-wise board 3 class 5; 1h; subjects 1; chapters 1; levels 1; mark 1 x1; "
            "mark 2 x1; mark 3 x1; mark 4 x1; mark 5 x1; mark 6 x1; mark 7 x1; mark 8 x1; mark 9 x1; mark 10 x1; "
            "mark 11 x1; stops at panel: 9 The template has more rows than the panel's ten." },
    };
    // Further traces from the table: lvlid=1,3,7 keeps levels 1 and 3 while lvlid=8 keeps none.
    // Type 8 drops the entry x=1=1=1, giving preset chapters 1,2, types 3,4, counts 2,1 and
    // sections 1,2. Eleven mark rows stop at the panel after all eleven are read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        // Each case gets its own id from add.
        const qint64 id = add(c.type, QLatin1String(c.parameter), c.duration);
        EXPECT_EQ(describe(clsTemplate::ReadTemplateQZ(id)).toStdString(), c.read);
    }
    // An id with no row stops at the start with the number and text given, and nothing else is
    // read.
    EXPECT_EQ(describe(clsTemplate::ReadTemplateQZ(99)).toStdString(),
        "stops at start: 3021 The template is no longer stored.");
    // ReadTemplateQZ shows no prompt; its errors are carried in the value it returns.
    EXPECT_EQ(dialogs->count(), 0);
}

// What the template window is given to open a stored template again, read without the window.
TEST_F(TemplateValueTest, TheTemplateWindowsTemplateIsReadIntoAValue)
{
    using Stop = StoredTemplate::Stop;
    // chapters and topics are the template's whole-number ids as text. subjects, chaptersFound and
    // topicsFound are lists of those still stored. presets is in presetsText form, and an empty
    // expectation means six empty lists.
    const struct
    {
        int type;
        const char* parameter;
        QVariant duration;
        Stop stop;
        const char* chapters; // the template's, whole numbers only
        const char* topics;
        QList<qint64> subjects; // still stored
        QList<qint64> chaptersFound;
        QList<qint64> topicsFound;
        const char* presets;
    } cases[] = {
        { 2, "tpcId=1,3,x;chId=1,2) OR (1=1;lvlid=1;noq=2;0", 45, Stop::None, "1", "1,3", { 1 }, { 1 }, { 1 }, "" },
        { 10, "1=1=3=2,2=3=1=1,1=9=1=1", 60, Stop::None, "1,2,1", "1,3,9", { 1 }, { 1, 2 }, { 1, 3 },
            "1,2,1/1,3,9//3,1,1/2,1,1/" },
        { 12, "1=3=2,4=3=1", 90, Stop::None, "", "", { 1 }, {}, {}, "//1,4/3,3/2,1/" },
        { 8, "1=3=2=1,2=3", 60, Stop::Course, "", "", {}, {}, {}, "" },
        { 9, "chId=1;lvlid=1;mrks=2,", 60, Stop::Course, "", "", {}, {}, {}, "" },
        { 2, "chId=2;lvlid=1;noq=2;0", QVariant(), Stop::Duration, "2", "", { 1 }, {}, {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        const StoredTemplate t = clsTemplate::ReadStoredTemplate(add(c.type, QLatin1String(c.parameter), c.duration));
        EXPECT_EQ(t.storedType, c.type);
        EXPECT_EQ(t.boardId, 3);
        EXPECT_EQ(t.classId, 5);
        EXPECT_EQ(t.stop, c.stop);
        // errorText is set exactly when the read stops.
        EXPECT_EQ(t.stop == Stop::None, t.errorText.isEmpty()) << t.errorText.toStdString();
        EXPECT_EQ(t.chapterIds, QLatin1String(c.chapters));
        EXPECT_EQ(t.topicIds, QLatin1String(c.topics));
        EXPECT_EQ(t.subjectIds, c.subjects);
        EXPECT_EQ(t.chapterIdsFound, c.chaptersFound);
        EXPECT_EQ(t.topicIdsFound, c.topicsFound);
        EXPECT_EQ(presetsText(t.presets), c.presets[0] ? QLatin1String(c.presets) : QLatin1String("/////"));
    }
    // A question-type-wise template is read only as far as its type: the window refuses to change it.
    const StoredTemplate typeWise = clsTemplate::ReadStoredTemplate(
        add(6, QStringLiteral("chId=1;lvlid=1;qty=1-1-2,;solve=2/;comment=A;Arial"), 60));
    // A type 6 template is read as far as its type, with no subjects.
    EXPECT_EQ(typeWise.storedType, 6);
    EXPECT_TRUE(typeWise.subjectIds.isEmpty());
    // A missing id throws, whereas ReadTemplateQZ reports a stop for the same case.
    EXPECT_THROW(clsTemplate::ReadStoredTemplate(99), std::exception);
    // Neither reader raised a prompt.
    EXPECT_EQ(dialogs->count(), 0);
}
