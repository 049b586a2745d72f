/*
 * Builds the on-screen preview HTML of a stored test and records, for each question, where it
 * starts in the page and which tables are open there. run reads the test row, sets the header
 * texts, then walks the subjects in one of three orders chosen by test type: 7 in picked order, 6
 * and 8 by section then type, every other type by type. Each order fills a Question, lets
 * passageStep attach a passage to the first question of a group, and passes it to emitQuestion.
 * emitQuestion writes the pending headings, the lead-in, the question and its option cells.
 * Headings are written only when a question follows them.
 */
#include "papers/PreviewBuilder.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/TimeStamps.h"
#include "forms/CatalogueParts.h"
#include "papers/OptionBlock.h"
#include "papers/PaperBuilder.h"
#include "papers/PaperData.h"
#include "papers/PaperLayoutOptions.h"
#include "papers/PaperText.h"
#include "papers/SectionComments.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QHash>
#include <QRegularExpression>

namespace papers {

namespace {

// The numbers the program's error boxes have always shown for these.
constexpr long kErrTypeMismatch = 13;
constexpr long kErrInvalidUseOfNull = 94;

// Opened once, through the lead-in, just before the first question is written.
const QString kBodyTableOpening = QStringLiteral("<table border=0 width=100% margin=0>");

enum class Order { Selection, Section, Type };

// A null where a value is required throws instead of quietly becoming 0 or an empty string.
QVariant notNull(const QVariant& value)
{
    if (value.isNull())
        throw platform::Error(kErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return value;
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Null gives empty text; any other value goes through the shared number formatting.
QString numberOf(const QVariant& value)
{
    return value.isNull() ? QString() : customtest::numberText(value.toDouble());
}

bool takesPassageStep(int baseType)
{
    // Called with the base type: fill-in and comprehension bases look for a passage.
    return baseType == questionkinds::FillInTheBlanks || questionkinds::isComprehension(baseType);
}

// Fill-in-the-blanks, descriptive and integer questions keep their answers to themselves.
bool showsNoOptions(qint64 ownType)
{
    using namespace questionkinds;
    // Compares the question's own type id and relies on the ids from FillInTheBlanks to
    // LongDescriptive forming one range.
    return (ownType >= FillInTheBlanks && ownType <= LongDescriptive) || ownType == IntegerType;
}

// A section named "" or 0 prints its questions without a heading; any other name heads them as
// stored, letters included.
bool headsItsSection(const QString& name)
{
    // For example "" or "  " give false, "0" and "0.0" give false, and "A" or "2" give true.
    if (name.trimmed().isEmpty())
        return false;
    bool number = false;
    const double value = name.toDouble(&number);
    return !number || value != 0;
}

// A paper's question rows are read more than once while its page is built (for its ids, its types,
// then its texts and options), and a long paper's pages outgrow the connection's usual page cache:
// each pass would read and decrypt them again. While the page is built the cache may grow to hold
// them (it grows only as pages are read); afterwards it has its usual size again.
constexpr int kPaperPageCacheKiB = 65536;

struct TestRow
{
    // Stays false when the test has no row; every other field then keeps its default.
    bool found = false;
    int testType = 0;
    QVariant totalMarks, totalSolve, duration, lastUpdate;
    QString name;
};

TestRow readTestRow(qint64 testId)
{
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT TotalMarks, TestTypeID, Duration, LastUpdateDate, CustomTestName, TotalSolve "
                       "FROM T_CustomTest WHERE CustomTestID = ?"));
    st.bindAll({ testId });
    TestRow row;
    if (st.step()) {
        row.found = true;
        row.totalMarks = st.value(0);
        row.testType = int(st.value(1).toLongLong());
        row.duration = st.value(2);
        row.lastUpdate = st.value(3);
        row.name = textOf(st.value(4));
        row.totalSolve = st.value(5);
    }
    return row;
}

bool hasQuestions(qint64 testId)
{
    // Null means not one question of the test joins a question type; LIMIT 1 stops at the first
    // match.
    return !modMainModule::SharedConnection()
                .scalar(QStringLiteral("SELECT 1 FROM CC_QuestionType INNER JOIN CC_Question "
                                       "ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID "
                                       "WHERE CC_Question.QuestionID IN (SELECT T_CustomTestQues.QuestionID "
                                       "FROM T_CustomTestQues INNER JOIN T_CustomTest "
                                       "ON T_CustomTest.CustomTestID = T_CustomTestQues.CustomTestID "
                                       "WHERE T_CustomTest.CustomTestID = ?) LIMIT 1"),
                    { testId })
                .isNull();
}

// dd/mm/yyyy of a stored date; a test without one shows none.
QString dateText(const QVariant& stored)
{
    // An empty or blank stored date gives no date; a non-empty one that will not parse throws.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return QString();
    const QDateTime date = modUtility::ParseStoredDate(stored.toString());
    if (!date.isValid())
        throw platform::Error(kErrTypeMismatch, QStringLiteral("Type mismatch"));
    return modUtility::GetTimeStamp(1, date, QStringLiteral("/"));
}

QString labelRow(const QString& label)
{
    return QStringLiteral(R"(<tr><td align="left"><b>)") + label + QStringLiteral("</b></td></tr>");
}

QString typeHeading(qint64 typeId)
{
    return QStringLiteral(R"(<tr><td align="left"><b><u>)") + modMainModule::GetQuestionTypeName(typeId)
        + QStringLiteral("</b></u></td></tr>");
}

// One question as the preview reads it.
struct Question
{
    qint64 id = 0;
    qint64 ownType = 0;
    QString number;
    QString text;
    // Empty when the question shows no passage, so emitQuestion writes no label row for it.
    QString passageLabel;
    QString passageText;
};

class PreviewBuilder
{
public:
    explicit PreviewBuilder(qint64 testId)
        : m_testId(testId)
        , m_twoPerLine(PaperLayoutOptions.TwoAnsOptionsPerLine)
    {
    }

    // Filled by run; empty before it.
    const QList<modMainModule::PreviewPageStep>& steps() const { return m_steps; }

    QString run()
    {
        // The cache is enlarged only while this object lives, which covers every read of the
        // build.
        const db::LargerPageCache cache(modMainModule::SharedConnection(), kPaperPageCacheKiB);
        const TestRow test = readTestRow(m_testId);
        m_testType = test.testType;
        const bool any = hasQuestions(m_testId);
        platform::WaitCursor wait;
        try {
            // An empty test shows nothing, not even its title.
            if (!any)
                return QString();
            const QString date = dateText(test.lastUpdate);
            // A null duration throws here, before anything has been written, so the page comes
            // back empty.
            const QString duration = modUtility::FormatDuration(notNull(test.duration).toDouble());
            const QString marks = numberOf(m_testType == 6 ? test.totalSolve : test.totalMarks);
            // Globals set before any question is read; a build that fails later still leaves them
            // set for this test.
            HeaderMarksText = QStringLiteral("Total Marks: ") + marks;
            HeaderTimeText = QStringLiteral("Date: ") + date + QStringLiteral(" Time: ") + duration;
            m_leadIn = PreviewKeyBlockingScript + kBodyTableOpening;
            // The title waits in m_pending with the headings and is written only before the first
            // question.
            m_pending = titleBlock(test.name, date, duration, marks);
            // Type 7 takes the picked order, types 6 and 8 the section order, and every other type
            // the type order.
            const Order order = m_testType == 7        ? Order::Selection
                : (m_testType == 6 || m_testType == 8) ? Order::Section
                                                       : Order::Type;
            for (const QString& subject :
                modMainModule::GetSubjectsOfCustomTest(m_testId).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const qint64 subjectId = subject.toLongLong();
                // The subject's heading stays pending until its first question is written, or
                // until the next written question if it has none.
                m_pending += QStringLiteral(R"(<tr><td align="center"><b>)")
                    + modMainModule::GetSubjectName(subjectId).toUpper() + QStringLiteral("</b></td></tr>");
                if (order == Order::Selection)
                    selectionOrder(subjectId);
                else if (order == Order::Section)
                    sectionOrder(subjectId);
                else
                    typeOrder(subjectId);
            }
        } catch (const std::exception& e) {
            // The alert shows the failure. run then returns whatever HTML was written before it,
            // and BuildPreviewPage trims the steps to fit that HTML.
            modMainModule::ShowAlert(QString(), -1, catalogue::descriptionOf(e), 64, modMainModule::AppTitle);
        }
        return m_html;
    }

private:
    static QString titleBlock(const QString& name, const QString& date, const QString& duration, const QString& marks)
    {
        // The table is left open: the subject rows and headings that follow are appended as rows
        // inside it.
        return QStringLiteral(R"(<table border=0 width = "100%" style= "table-layout:fixed" >)")
            + QStringLiteral("<tr colspan=2>")
            + QStringLiteral(R"(<td align=center width = "100%" style= "table-layout:fixed"><h3>)") + name
            + QStringLiteral(" </h3></td> ") + QStringLiteral("</tr>") + QStringLiteral("<tr>")
            + QStringLiteral(R"(<td width="50%" align="left"><b>Date:&nbsp;)") + date + QStringLiteral("</b></td>")
            + QStringLiteral(R"(<td width="50%" align=right>&nbsp;</td>)") + QStringLiteral("</tr>")
            + QStringLiteral("<tr>") + QStringLiteral(R"(<td width="40%" align="left"><b>Total Time:&nbsp;)") + duration
            + QStringLiteral("</b></td>") + QStringLiteral(R"(<td width="60%" align=right><b>Total&nbsp;Marks:&nbsp;)")
            + marks + QStringLiteral("</b></td>") + QStringLiteral("</tr>");
    }

    // Hand-picked tests: each subject's questions as they were picked, comprehension by the
    // question's own type only, numbers running on through the subjects.
    void selectionOrder(qint64 subjectId)
    {
        const QStringList ids = modMainModule::GetSubjectQuestionIDs(m_testId, subjectId);
        // Passage numbers restart with each subject; question numbers run on.
        m_passageNumber = 1;
        for (const QString& id : ids) {
            db::Statement st(modMainModule::SharedConnection(),
                QStringLiteral("SELECT QuestionTypeID, SubQuestionTypeID, QuestionText FROM CC_Question "
                               "WHERE QuestionID = ?"));
            st.bindAll({ id.toLongLong() });
            if (!st.step())
                continue;
            Question q;
            q.id = id.toLongLong();
            q.ownType = st.value(0).toLongLong();
            // These globals are read later by optionCells; in this order CurrentAnswerType holds
            // the question's own type, not its base.
            modMainModule::CurrentSubQuestionType = int(st.value(1).toLongLong());
            modMainModule::CurrentAnswerType = int(q.ownType);
            // Only comprehension types look for a passage in this order; fill-in questions do not.
            if (questionkinds::isComprehension(q.ownType))
                passageStep(q, Order::Selection);
            q.number = QString::number(++m_questionNumber);
            q.text = applyCleanSteps(cleanup::PreviewPickedText, notNull(st.value(2)).toString());
            emitQuestion(q, Order::Selection);
        }
    }

    // Question-type-wise and section tests: each section numbered afresh, its types objective
    // first, under comment rows or type headings.
    void sectionOrder(qint64 subjectId)
    {
        // A subject with no questions in the test writes no section headings at all.
        if (modMainModule::GetSubjectQuestionIDs(m_testId, subjectId).isEmpty())
            return;
        for (const QString& section : sections(m_testId)) {
            // Question numbers restart with each section.
            m_questionNumber = 0;
            // The heading is queued before the section's ids are checked. A section with none of
            // this subject's questions still leaves its heading pending for the next written
            // question.
            if (headsItsSection(section))
                m_pending += QStringLiteral(R"(<tr><td align="left"><Font size = "4"><b><u>Section )") + section
                    + QStringLiteral("</b></u></font></td></tr>");
            const QString ids
                = modMainModule::GetSubjectQuestionIDs(m_testId, subjectId, section).join(QLatin1Char(','));
            if (ids.isEmpty())
                continue;
            const QStringList types = modMainModule::QuestionTypeOrder(ids);
            for (qsizetype p = 0; p < types.size(); ++p) {
                const qint64 type = types.at(p).toLongLong();
                const QList<std::pair<qint64, QVariant>> group = sectionGroup(ids, type, section);
                // Type 6 uses comment rows numbered by the type's position in the section (p + 1);
                // types 8 uses plain type headings.
                if (m_testType == 6) {
                    // Blueprint comments are kept per section, type and mark: the group's own mark
                    // finds its comment.
                    const QVariant mark = group.isEmpty() ? QVariant() : group.first().second;
                    const QString comment = GetComments(m_testId, type, section, mark);
                    if (!comment.isEmpty())
                        m_pending += QStringLiteral(R"(<tr><td align=left width = "100%"><h3><b> Q.No.)")
                            + QString::number(p + 1) + QStringLiteral(R"( &nbsp; <FONT face=")")
                            + GetCommentFont(m_testId, type, section, mark) + QStringLiteral("\">") + comment
                            + QStringLiteral("  <b></h3></td></tr>");
                } else {
                    m_pending += typeHeading(type);
                }
                // Passage numbers restart with each type.
                m_passageNumber = 1;
                const int base = int(baseTypeId(type));
                for (const auto& [id, marks] : group) {
                    Q_UNUSED(marks);
                    Question q;
                    q.id = id;
                    q.ownType = type;
                    modMainModule::CurrentAnswerType = base;
                    modMainModule::CurrentSubQuestionType
                        = base == questionkinds::Comprehension ? subQuestionType(id) : 0;
                    if (takesPassageStep(base))
                        passageStep(q, Order::Section);
                    q.number = QString::number(++m_questionNumber);
                    q.text = applyCleanSteps(cleanup::PreviewQuestionText, questionText(id));
                    emitQuestion(q, Order::Section);
                }
            }
        }
    }

    // The questions of one type in one section with their marks, by id.
    QList<std::pair<qint64, QVariant>> sectionGroup(const QString& ids, qint64 type, const QString& section)
    {
        // IFNULL lets a stored null SectionName match the section named "".
        db::Statement st(modMainModule::SharedConnection(),
            QStringLiteral("SELECT CC_Question.QuestionID, CC_Question.Marks FROM CC_Question "
                           "INNER JOIN T_CustomTestQues ON T_CustomTestQues.QuestionID = CC_Question.QuestionID "
                           "WHERE CC_Question.QuestionID IN (%1) AND CC_Question.QuestionTypeID = ? "
                           "AND IFNULL(T_CustomTestQues.SectionName, '') = ? AND T_CustomTestQues.CustomTestID = ? "
                           "ORDER BY CC_Question.QuestionID")
                .arg(checkedIds(ids)));
        st.bindAll({ type, section, m_testId });
        QList<std::pair<qint64, QVariant>> group;
        while (st.step())
            group.append({ st.value(0).toLongLong(), st.value(1) });
        return group;
    }

    // Every other test: each subject's questions by type, objective types first, passages kept
    // together, numbers running on through the types and subjects.
    void typeOrder(qint64 subjectId)
    {
        // Every type and passage of this subject is read from the ids in this one list.
        const QString ids = modMainModule::GetSubjectQuestionIDs(m_testId, subjectId).join(QLatin1Char(','));
        if (ids.isEmpty())
            return;
        for (const QString& typeText : modMainModule::QuestionTypeOrder(ids)) {
            const qint64 type = typeText.toLongLong();
            // Every type in the order gets a heading, written before its first question.
            m_pending += typeHeading(type);
            // The passage a question belongs to is read with it, rather than from its row again.
            db::Statement st(modMainModule::SharedConnection(),
                QStringLiteral("SELECT QuestionID, SubQuestionTypeId, QuestionText, GroupID FROM CC_Question "
                               "WHERE QuestionID IN (%1) AND QuestionTypeID = ? ORDER BY GroupID, QuestionID")
                    .arg(checkedIds(ids)));
            st.bindAll({ type });
            // Passage numbers restart with each type; question numbers do not.
            m_passageNumber = 1;
            const int base = int(baseTypeId(type));
            while (st.step()) {
                Question q;
                q.id = st.value(0).toLongLong();
                q.ownType = type;
                modMainModule::CurrentAnswerType = base;
                // Cleared for every question, and set again only for types that look for a
                // passage.
                modMainModule::CurrentSubQuestionType = 0;
                if (takesPassageStep(base)) {
                    modMainModule::CurrentSubQuestionType = int(st.value(1).toLongLong());
                    // Rows are ordered by GroupID, so the questions of one passage come one after
                    // another and the passage is shown once.
                    passageStep(q, Order::Type, modMainModule::WholeNumberOf(st.value(3)));
                }
                q.number = QString::number(++m_questionNumber);
                q.text = applyCleanSteps(cleanup::PreviewQuestionText, notNull(st.value(2)).toString());
                emitQuestion(q, Order::Type);
            }
        }
    }

    // The ids are pasted into the SQL text rather than bound, so anything that is not a list of
    // ids throws before a query runs.
    static QString checkedIds(const QString& ids)
    {
        // The list is made of ids read from the database, never of typed text.
        if (!core::isIdList(ids, core::Blanks::Allowed))
            throw platform::Error(3075, QStringLiteral("Not a list of question ids: \"%1\"").arg(ids));
        return ids;
    }

    static int subQuestionType(qint64 questionId)
    {
        // A null sub type reads as 0.
        return int(modMainModule::SharedConnection()
                       .scalar(QStringLiteral("SELECT SubQuestionTypeId FROM CC_Question WHERE QuestionID = ?"),
                           { questionId })
                       .toLongLong());
    }

    static QString questionText(qint64 questionId)
    {
        return notNull(modMainModule::SharedConnection().scalar(
                           QStringLiteral("SELECT QuestionText FROM CC_Question WHERE QuestionID = ?"), { questionId }))
            .toString();
    }

    void passageStep(Question& q, Order order)
    {
        // The picked and section orders have no group column in their rows and look the group up
        // per question.
        passageStep(q, order, modMainModule::GetGroupIDOfQuestion(q.id));
    }

    // The passage comes with the first question of its group only.
    void passageStep(Question& q, Order order, qint64 group)
    {
        // A question of the group the previous question had shows no passage. m_lastGroup is
        // updated even when the group has no passage row.
        if (group != m_lastGroup) {
            db::Statement st(modMainModule::SharedConnection(),
                QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"));
            st.bindAll({ group });
            if (st.step()) {
                const bool picked = order == Order::Selection;
                // Picked tests clean the passage with the same list as their questions.
                q.passageText = applyCleanSteps(
                    picked ? cleanup::PreviewPickedText : cleanup::PreviewPassage, textOf(st.value(0)));
                // A passage left blank shows nothing, not even its label, and takes no number.
                if (IsBlankHtml(q.passageText))
                    q.passageText.clear();
                else
                    q.passageLabel = (picked ? QStringLiteral("Passage: ") : QStringLiteral("Passage:&nbsp;"))
                        + QString::number(m_passageNumber++);
            }
        }
        m_lastGroup = group;
    }

    void emitQuestion(const Question& q, Order order)
    {
        // The step is noted before the pending headings are written, so a question's place starts
        // at the headings in front of it.
        noteStep();
        m_html += m_pending;
        m_pending.clear();
        m_html += m_leadIn;
        // The lead-in is written once, before the first question only.
        m_leadIn.clear();
        const QString label = q.passageLabel.isEmpty() ? QString() : labelRow(q.passageLabel);
        // Closes the question cell with the id cell, then opens the option table for optionCells.
        const QString rest = QStringLiteral(R"( </td><td valign="middle" align="center">(QID:)") + QString::number(q.id)
            + QStringLiteral(")</td></tr>") + QStringLiteral("<TR><TD><Table>") + optionCells(q)
            + QStringLiteral("</TR>");
        // In picked order each question gets a table of its own, closed together with the option
        // table; the other orders close only the option table.
        if (order == Order::Selection)
            m_html += QStringLiteral("<table>") + label
                + QStringLiteral(R"(<tr><td valign="middle">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;)") + q.passageText
                + QStringLiteral("<br></td></tr><tr><td>") + q.number + QStringLiteral(".&nbsp;") + q.text + rest
                + QStringLiteral("</table></table>");
        else
            m_html += label + QStringLiteral(R"(<tr><td valign="middle">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp)") + q.passageText
                + QStringLiteral("<br>") + q.number + QStringLiteral(".&nbsp;") + q.text + rest
                + QStringLiteral("</table>");
    }

    // Lettered options, one to a line or two: two to a line, the even option opens a row that the
    // odd one closes.
    QString optionCells(const Question& q) const
    {
        if (showsNoOptions(q.ownType))
            return QString();
        // For comprehension the sub type set by the current order decides whether options are
        // shown; otherwise any own type that is not fill-in shows them.
        const bool shown = modMainModule::CurrentAnswerType == questionkinds::Comprehension
            ? modMainModule::CurrentSubQuestionType != questionkinds::FillInTheBlanks
                && modMainModule::CurrentSubQuestionType != questionkinds::IntegerType
            : !isFillInTheBlanks(q.ownType);
        // The answer of a fill-in question holds one text per blank: each shows as an answer of its own.
        const qint64 base = baseTypeId(q.ownType);
        const bool blanks = questionkinds::isComprehension(base)
            ? modMainModule::CurrentSubQuestionType == questionkinds::FillInTheBlanks
            : isFillInTheBlanks(q.ownType);
        QStringList texts;
        for (const AnswerRowData& row : ReadAnswerRows(q.id)) {
            // A stored answer that is only whitespace is skipped before any cleaning.
            if (row.answerText.trimmed().isEmpty())
                continue;
            if (blanks) {
                // Every blank's answer becomes an entry of its own and takes a letter of its own.
                texts += CleanBlankAnswers(row.answerText, cleanup::PreviewOptionStart, cleanup::PreviewOptionFinish);
                continue;
            }
            const QString text
                = CleanOptionText(row.answerText, cleanup::PreviewOptionStart, cleanup::PreviewOptionFinish);
            if (!text.isEmpty())
                texts << text;
        }
        QString cells;
        int counter = 0;
        for (const QString& text : std::as_const(texts)) {
            if (shown) {
                const QString label = QChar(u'a' + counter);
                // With two per line, counter 0 opens a row and 1 closes it, 2 opens the next.
                // Without two per line, every option takes the second form.
                if (m_twoPerLine && counter % 2 == 0)
                    cells += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;<TR><TD margin=0 "
                                            "valign=middle><B>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(")
                        + label
                        + QStringLiteral(
                            R"()</B> </TD><TD valign=middle><p style="vertical-align:middle"> &nbsp;&nbsp;)")
                        + text + QStringLiteral("</TD>");
                else
                    cells += QStringLiteral("<TD margin=0 valign=middle><B>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(") + label
                        + QStringLiteral(
                            R"()</B> </TD><TD valign=middle><p style="vertical-align:middle">&nbsp;&nbsp;)")
                        + text + QStringLiteral("</TD></TR>");
            }
            // The counter advances even when options are hidden, though then nothing is written.
            ++counter;
        }
        return cells;
    }

    // What a question type is based on, read once per type in a page.
    qint64 baseTypeId(qint64 type) const
    {
        // Both caches are mutable so that const methods such as optionCells can fill them; each
        // type is looked up once per build.
        auto found = m_baseTypeIds.constFind(type);
        if (found == m_baseTypeIds.constEnd())
            found = m_baseTypeIds.insert(type, modMainModule::GetQuestionTypeID1(type));
        return *found;
    }

    bool isFillInTheBlanks(qint64 type) const
    {
        auto found = m_fillInTheBlanks.constFind(type);
        if (found == m_fillInTheBlanks.constEnd())
            found = m_fillInTheBlanks.insert(
                type, modMainModule::GetBaseQuestionTypeName(type) == QLatin1String("FILL IN THE BLANKS"));
        return *found;
    }

    // Where the question about to be written begins, with the tables open there: the page's
    // tables and any a question text left open, read from what was written since the last place.
    void noteStep()
    {
        static const QRegularExpression tag(
            QStringLiteral("<(/?)table\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        // Scans only the HTML added since the last call, pushing each opening table tag and
        // popping on a closing one. After the first question of a type-order page, the title table
        // and the body table are still open, unless the texts left others open.
        for (auto it = tag.globalMatch(m_html, m_scanned); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength(1) == 0)
                m_openTables.append(m.captured(0));
            else if (!m_openTables.isEmpty())
                m_openTables.removeLast();
        }
        m_scanned = m_html.size();
        // Records the current end of the HTML with the open-table tags joined, so the page can be
        // cut here and its tables reopened.
        m_steps.append({ m_html.size(), m_openTables.join(QString()) });
    }

    const qint64 m_testId;
    const bool m_twoPerLine;
    QList<modMainModule::PreviewPageStep> m_steps;
    QStringList m_openTables;
    // How far the HTML has already been scanned for table tags.
    qsizetype m_scanned = 0;
    int m_testType = 0;
    QString m_html;
    // Headings and the title that wait for the next written question.
    QString m_pending;
    // The script and body table opening, written before the first question and then cleared.
    QString m_leadIn;
    int m_questionNumber = 0;
    int m_passageNumber = 1;
    // The group of the last question, which decides whether the next question gets a passage.
    qint64 m_lastGroup = 0;
    mutable QHash<qint64, qint64> m_baseTypeIds;
    mutable QHash<qint64, bool> m_fillInTheBlanks;
};

} // namespace

QString BuildPreviewHtml(qint64 customTestId)
{
    return PreviewBuilder(customTestId).run();
}

PreviewPage BuildPreviewPage(qint64 customTestId)
{
    PreviewBuilder builder(customTestId);
    PreviewPage page;
    page.html = builder.run();
    page.steps = builder.steps();
    // A page cut short by a failure ends before its last places.
    while (!page.steps.isEmpty() && page.steps.last().start >= page.html.size())
        page.steps.removeLast();
    return page;
}

} // namespace papers
