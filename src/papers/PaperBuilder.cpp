/*
 * Builds the three HTML outputs of a custom test (the question paper, the answer key and the
 * worked answers) for either the standard or the mark-wise paper, from one walk over the database.
 * BuildPaperHtml and BuildMarkwisePaperHtml each run a one-shot Builder. It reads the test row,
 * then goes subject by subject, and optionally section by section and chapter by chapter. It
 * groups questions by type on the standard paper, or by mark and then type on the mark-wise paper,
 * unless the test keeps its picking order. Every question passes through renderQuestion, which
 * numbers it, builds its rows and option block, and appends to all three outputs at once. Pending
 * pieces such as the subject rows, the type heading and the group's opening rows wait in member
 * buffers until the next question is written, then are cleared, so each appears once above the
 * first question after it.
 */
#include "papers/PaperBuilder.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/RandomSource.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "papers/KeyAnswer.h"
#include "papers/MarkwiseMarkup.h"
#include "papers/OptionBlock.h"
#include "papers/PaperData.h"
#include "papers/PaperMarkup.h"
#include "papers/PaperText.h"
#include "papers/SectionComments.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QRegularExpression>
#include <optional>

namespace papers {

namespace {

// A null column becomes an empty string; any other value is converted with toString.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// A null marks value prints as nothing rather than as 0; any other value goes through the test's
// number format.
QString numberOf(const QVariant& value)
{
    return value.isNull() ? QString() : customtest::numberText(value.toDouble());
}

// VB's Val: the number at the start of a text, 0 when there is none.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // Only digits, dots and a sign in the first place are taken, so "12 marks" gives 12, "-3"
    // gives -3, and "abc" leaves an empty prefix that converts to 0.
    while (end < t.size()
        && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.')
            || (end == 0 && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))))
        ++end;
    return t.left(end).toDouble();
}

// Runs a query whose first column is an id and returns each id as decimal text, in the order the
// query yields them, ready to be joined into a comma list.
QStringList ids(const QString& sql, const QVariantList& params)
{
    db::Statement st(modMainModule::SharedConnection(), sql);
    st.bindAll(params);
    QStringList out;
    while (st.step())
        out << QString::number(st.value(0).toLongLong());
    return out;
}

QStringList splitList(const QString& list)
{
    // An empty list gives no items, where splitting it directly would give one empty item.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

// The tables a piece of markup opens less those it closes.
int tableBalance(const QString& html)
{
    // The pattern needs whitespace or ">" after "table", so tags such as <tbody> are not counted,
    // and case is ignored because the markup mixes <TR> and <tr>. Example: "<table><table
    // width=1></table>" gives 2 - 1 = 1.
    static const QRegularExpression open(QStringLiteral("<table[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</table\\s*>"), QRegularExpression::CaseInsensitiveOption);
    return int(html.count(open) - html.count(close));
}

bool isPassageAnswerType(int answerType)
{
    return questionkinds::isComprehension(answerType);
}

// The columns of one question as readQuestion reads them; marks and explanation stay QVariants so
// a null can still be told apart later.
struct QuestionRecord
{
    QString text;
    QString tag;
    QVariant marks;
    QString ownTypeName;
    qint64 typeId = 0;
    QVariant explanation;
};

// When the id has no row, or its type id matches no type row under the inner join, the record
// comes back empty with typeId 0.
QuestionRecord readQuestion(qint64 questionId)
{
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT CC_Question.QuestionText, CC_Question.Tag, CC_Question.Marks, "
                       "CC_QuestionType.QuestionTypeName, CC_Question.QuestionTypeID, CC_Question.Explanation "
                       "FROM CC_QuestionType INNER JOIN CC_Question "
                       "ON CC_QuestionType.QuestionTypeID = CC_Question.QuestionTypeID "
                       "WHERE CC_Question.QuestionID = ?"));
    st.bindAll({ questionId });
    QuestionRecord q;
    if (st.step()) {
        q.text = textOf(st.value(0));
        q.tag = textOf(st.value(1));
        q.marks = st.value(2);
        q.ownTypeName = textOf(st.value(3));
        q.typeId = st.value(4).toLongLong();
        q.explanation = st.value(5);
    }
    return q;
}

// Holds all state of one paper build. Counters and buffers take their starting values only at
// construction, so one Builder makes one paper.
class Builder
{
public:
    Builder(qint64 testId, bool shuffleQuestions, bool shuffleOptions, const PaperLayoutOptionsRecord& options,
        core::RandomSource& random, PaperKind kind)
        : m_testId(testId)
        , m_shuffleQuestions(shuffleQuestions)
        , m_shuffleOptions(shuffleOptions)
        , m_o(options)
        , m_random(random)
        , m_kind(kind)
    {
    }

    // Any platform::Error or standard exception from the build is shown as an alert instead of
    // escaping. completed is set only when build returned normally, and whatever output was made
    // before a failure is still returned.
    PaperBuild run()
    {
        try {
            build();
            m_out.completed = true;
        } catch (const platform::Error& e) {
            fail(e.description());
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
        return std::move(m_out);
    }

private:
    bool markwise() const { return m_kind == PaperKind::Markwise; }

    void fail(const QString& description)
    {
        modMainModule::ShowAlert(QString(), -1, description, 64, modMainModule::AppTitle);
    }

    void build()
    {
        // Nothing of an earlier build may pass for this one's.
        HeaderMarksText.clear();
        HeaderTimeText.clear();
        TestInstructionsHtml.clear();
        QString instructionBlock;
        {
            // Columns by index: 0 total marks, 1 test type, 2 duration, 3 total to solve, 4
            // instructions. A missing test row leaves m_testType at 0 and the header texts empty.
            db::Statement st(modMainModule::SharedConnection(),
                QStringLiteral("SELECT TotalMarks, TestTypeID, Duration, TotalSolve, Instructions FROM T_CustomTest "
                               "WHERE CustomTestID = ?"));
            st.bindAll({ m_testId });
            if (st.step()) {
                m_testType = int(st.value(1).toLongLong());
                TestInstructionsHtml = applyCleanSteps(cleanup::Instructions, textOf(st.value(4)));
                if (m_o.chkInstructions)
                    instructionBlock = InstructionBlock(TestInstructionsHtml);
                const qint64 questions
                    = modMainModule::SharedConnection()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues INNER JOIN CC_Question "
                                                 "ON CC_Question.QuestionID = T_CustomTestQues.QuestionID "
                                                 "WHERE T_CustomTestQues.CustomTestID = ?"),
                              { m_testId })
                          .toLongLong();
                // The header lines are written only when at least one of the test's questions
                // still exists in CC_Question. A test of type 6 shows its total-to-solve figure as
                // its total marks.
                if (questions > 0) {
                    HeaderMarksText
                        = QStringLiteral("Total Marks: ") + numberOf(m_testType == 6 ? st.value(3) : st.value(0));
                    HeaderTimeText = QStringLiteral("Time: ") + modUtility::FormatDuration(st.value(2).toDouble());
                }
            }
        }
        // Picking order is kept only for tests of type 7, and only when that test's own flag is
        // set.
        m_preserved = m_testType == 7 && PreserveOrder(m_testId);

        // The paper starts with the table opening from the layout options; the instruction block
        // goes in front of it only after every subject has been built.
        m_out.paperHtml = PaperTableOpening(m_o);
        m_out.keysHtml = QStringLiteral("<table>");
        m_out.answersHtml = QStringLiteral("<table>");

        // Subjects come as a comma list of ids, and each one appends its groups to the same three
        // outputs in list order.
        for (const QString& subject : splitList(modMainModule::GetSubjectsOfCustomTest(m_testId)))
            buildSubject(subject.toLongLong());

        m_out.paperHtml = instructionBlock + m_out.paperHtml + QStringLiteral("</table>");
        m_out.answersHtml += QStringLiteral("</table>");
    }

    bool typeWise() const { return m_testType == 6 || m_testType == 8; }

    void buildSubject(qint64 subjectId)
    {
        // subjectQuestions reads m_subjectId, so it must be set before any set of this subject is
        // built.
        m_subjectId = subjectId;
        // Sections are shown only on the standard paper of a test of type 6 or 8 with the section
        // option on, the same test sectioned() makes.
        const bool threeColumns = !markwise() && typeWise() && m_o.chkshowsection != 0;
        const bool oneLine = m_o.AnsOptionsOneLine;
        const QString tips = applyCleanSteps(cleanup::Tips, modMainModule::GetSubjectTipsTricks(subjectId));
        // With the subject name shown, the pending outer rows become the name and tips rows;
        // otherwise the tips row is added to whatever is still pending.
        if (m_o.showSubject)
            m_outer = SubjectNameRow(threeColumns, oneLine, modMainModule::GetSubjectName(subjectId))
                + SubjectTipsRow(threeColumns, oneLine, tips);
        else
            m_outer += SubjectTipsRow(threeColumns, oneLine, tips);

        if (threeColumns) {
            const QStringList names = sections(m_testId);
            for (qsizetype i = 0; i < names.size(); ++i) {
                m_section = names.at(i);
                // Each section gets its own heading and restarts its heading counter. Question
                // numbers restart only when the reset option is on, so by default they run on
                // across sections.
                if (m_o.chkresetsectionqueno)
                    m_questionNumber = QStringLiteral("0");
                m_headingCounter = 0;
                m_outer += SectionHeading(m_o.ResetQtypeNumbering, oneLine, i == 0, FormatSectionNo(m_section, m_o));
                const QStringList set = subjectQuestions(QString());
                if (!set.isEmpty())
                    buildSet(set);
            }
            // Clearing the section after the loop keeps later lookups for this subject from being
            // filtered by the last section name.
            m_section.clear();
            return;
        }
        m_section.clear();
        const QStringList set = subjectQuestions(QString());
        if (!set.isEmpty())
            buildSet(set);
    }

    // The subject's questions, in the current section when there is one, of one chapter when given.
    QStringList subjectQuestions(const QString& chapterId)
    {
        // When sections are in use, an empty current section is still passed as a section value
        // rather than as no filter. An empty chapter id converts to 0.
        const bool bySection = !m_section.isEmpty() || sectioned();
        return modMainModule::GetSubjectQuestionIDs(
            m_testId, m_subjectId, bySection ? std::optional(m_section) : std::nullopt, chapterId.toLongLong());
    }

    bool sectioned() const { return !markwise() && typeWise() && m_o.chkshowsection != 0; }

    void buildSet(const QStringList& set)
    {
        const QString list = set.join(QLatin1Char(','));
        const QStringList types = modMainModule::QuestionTypeOrder(list);
        // With chapter grouping, each chapter's questions are read again through subjectQuestions,
        // and the set passed in only supplies the chapter list. The outer rows are written once,
        // before the first chapter that has questions, and then cleared.
        if (m_o.chkGroupByChapters) {
            for (const QString& chapter : splitList(modMainModule::GetChaptersOfQuestions(list))) {
                const QStringList chapterSet = subjectQuestions(chapter);
                if (chapterSet.isEmpty())
                    continue;
                const QString chapterList = chapterSet.join(QLatin1Char(','));
                const QStringList chapterTypes = modMainModule::QuestionTypeOrder(chapterList);
                m_out.paperHtml += m_outer + ChapterBlock();
                m_outer.clear();
                buildList(chapterList, chapterTypes);
            }
            return;
        }
        buildList(list, types);
    }

    void buildList(const QString& list, const QStringList& types)
    {
        // Resetting numbering restarts the question number and key counter for each list, whether
        // a chapter or the whole set; the mark-wise paper also restarts its sub-question counter.
        if (m_o.ResetNumbering) {
            m_questionNumber = QStringLiteral("0");
            m_key.keyCounter = 0;
            if (markwise())
                m_subCounter = 0;
        }
        // With preserved order each question is rendered with group type 0, so renderQuestion uses
        // the question's own type and type name; the mark-wise paper skips the group setup here.
        if (m_preserved) {
            // One group in picking order, each question printed as its own type.
            if (!markwise()) {
                if (m_o.ResetQtypeNumbering) {
                    m_questionNumber = QStringLiteral("0");
                    m_subCounter = 0;
                }
                m_typeBuffer.clear();
                m_key.startGroup(QString());
            }
            for (const QString& id : splitList(list))
                renderQuestion(id.toLongLong(), 0);
            return;
        }
        // Mark-wise groups run by mark first and by type within each mark, so all questions of one
        // mark come together whatever their type.
        if (markwise()) {
            for (const QString& mark : splitList(modMainModule::GetDistinctMarks(list)))
                for (const QString& type : types)
                    markwiseGroup(list, mark, type);
            return;
        }
        for (const QString& type : types)
            standardType(list, type);
    }

    // The ids of one printed group in print order, and the sum of their marks; a null mark adds 0.
    struct Group
    {
        QList<qint64> ids;
        double total = 0;
    };

    Group readGroup(const QString& list, qint64 type, const std::optional<QString>& mark)
    {
        // The id list is made of ids read from the database, never of typed text.
        if (!core::isIdList(list, core::Blanks::Allowed))
            throw platform::Error(3075, QStringLiteral("Not a list of question ids: \"%1\"").arg(list));
        // The list is pasted into the SQL text because an IN list cannot be bound as one
        // parameter; the check above admits only id lists.
        QString sql = QStringLiteral("SELECT QuestionID, Marks FROM CC_Question WHERE QuestionID IN (") + list
            + QStringLiteral(") AND QuestionTypeID = ?");
        QVariantList params { type };
        if (mark) {
            // IFNULL makes a question without marks match a mark of 0, and the mark text is
            // compared by its leading number.
            sql += QStringLiteral(" AND IFNULL(Marks, 0) = ?");
            params << leadingNumber(*mark);
        }
        // Ordering by GroupId keeps the questions of one passage next to each other before any
        // shuffle.
        sql += QStringLiteral(" ORDER BY GroupId, QuestionID");
        db::Statement st(modMainModule::SharedConnection(), sql);
        st.bindAll(params);
        Group g;
        while (st.step()) {
            g.ids << st.value(0).toLongLong();
            g.total += st.value(1).toDouble();
        }
        // A passage's questions stay together and in order, whatever type they are filed under.
        const int base = int(modMainModule::GetQuestionTypeID1(type));
        if (m_shuffleQuestions && !isPassageAnswerType(base) && type != questionkinds::Comprehension)
            m_random.shuffleList(g.ids);
        return g;
    }

    void standardType(const QString& list, const QString& typeText)
    {
        // Only the leading number of the type text is used as the type id.
        const qint64 type = qint64(leadingNumber(typeText));
        // Groups are split by mark only when sections are included and either type numbering
        // restarts or the test is of type 6 or 8. For example, sections included without the reset
        // on a type 7 test give one group for the type.
        const bool perMark = (m_o.ResetQtypeNumbering && m_o.IncludeSection)
            || (m_o.IncludeSection && !m_o.ResetQtypeNumbering && typeWise());
        if (!perMark) {
            standardGroup(list, type, QString(), std::nullopt);
            return;
        }
        // The marks are read from this type's questions alone, and each mark serves both as the
        // heading text and as the filter.
        for (const QString& mark : splitList(modMainModule::GetDistinctMarks(typeIds(list, type))))
            standardGroup(list, type, mark, mark);
    }

    QString typeIds(const QString& list, qint64 type)
    {
        if (!core::isIdList(list, core::Blanks::Allowed))
            throw platform::Error(3075, QStringLiteral("Not a list of question ids: \"%1\"").arg(list));
        return ids(QStringLiteral("SELECT QuestionID FROM CC_Question WHERE QuestionID IN (") + list
                + QStringLiteral(") AND QuestionTypeID = ?"),
            { type })
            .join(QLatin1Char(','));
    }

    void standardGroup(const QString& list, qint64 type, const QString& mark, const std::optional<QString>& markFilter)
    {
        // Numbering and the key group restart before the group is read, so an empty group still
        // resets them before returning.
        if (m_o.ResetQtypeNumbering) {
            m_questionNumber = QStringLiteral("0");
            m_subCounter = 0;
        }
        m_typeName = modMainModule::GetBaseQuestionTypeName(type);
        m_typeBuffer.clear();
        m_key.startGroup(KeyTypeHeading(m_typeName));
        const Group group = readGroup(list, type, markFilter);
        if (group.ids.isEmpty())
            return;
        if (m_o.IncludeSection) {
            if (m_o.ResetQtypeNumbering) {
                // The heading shows the count to answer and count times mark as the group total; a
                // count of 5 at mark 4 gives a total of 20.
                const QString count = headingCount(type, mark, group.ids.size());
                const QString total = customtest::numberText(count.toDouble() * leadingNumber(mark));
                m_typeBuffer
                    = NumberedTypeHeading(++m_headingCounter, m_typeName, count, mark, total, m_o.AnsOptionsOneLine);
            } else {
                m_typeBuffer = PlainTypeHeading(m_typeName);
            }
        }
        // Only tests of type 6 carry per-type comments, looked up by type, section and mark.
        if (m_testType == 6) {
            const QString comment = GetComments(m_testId, type, m_section, mark);
            if (!comment.isEmpty())
                m_typeBuffer
                    += CommentRow(m_o.AnsOptionsOneLine, comment, GetCommentFont(m_testId, type, m_section, mark));
        }
        for (const qint64 id : group.ids)
            renderQuestion(id, type);
    }

    // The questions to answer of a numbered heading: the blueprint's count for a question-type-wise
    // test (over all its sections when the paper shows none), else the questions printed.
    QString headingCount(qint64 type, const QString& mark, qsizetype printed)
    {
        // The count comes from the T_Comment rows of a type 6 test. SUM is null when no row
        // matches, and then the printed count is used. For example, 12 questions printed against a
        // blueprint of 10 to solve gives "10".
        if (m_testType == 6) {
            QString sql = QStringLiteral(
                "SELECT SUM(SolveQue) FROM T_Comment WHERE CustomTestID = ? AND QuestionTypeID = ? AND Mark = ?");
            QVariantList params { m_testId, type, leadingNumber(mark) };
            if (!m_section.isEmpty()) {
                sql += QStringLiteral(" AND SectionName = ?");
                params << m_section;
            }
            const QVariant solve = modMainModule::SharedConnection().scalar(sql, params);
            if (!solve.isNull())
                return customtest::numberText(solve.toDouble());
        }
        return QString::number(printed);
    }

    void markwiseGroup(const QString& list, const QString& mark, const QString& typeText)
    {
        const qint64 type = qint64(leadingNumber(typeText));
        // The mark-wise paper restarts question numbers at every group, whatever the reset options
        // say.
        m_questionNumber = QStringLiteral("0");
        m_typeName = modMainModule::GetBaseQuestionTypeName(type);
        m_typeBuffer.clear();
        m_key.startGroup(QString());
        const Group group = readGroup(list, type, mark);
        if (group.ids.isEmpty())
            return;
        if (m_o.IncludeSection) {
            // With section headings, the heading total is the sum of the group's marks. Without
            // them, the type name goes into the group's first key cell instead, and renderQuestion
            // clears it after one question.
            m_typeBuffer = m_o.ResetQtypeNumbering
                ? markwise::NumberedTypeHeading(++m_headingCounter, m_typeName, customtest::numberText(group.total))
                : markwise::PlainTypeHeading(m_typeName);
        } else {
            m_keyTypeLabel = markwise::KeyTypeLabel(m_typeName);
        }
        // Each group's question rows begin in a fresh table that the first question's rows open.
        m_questionRows = QStringLiteral("<table>");
        for (const qint64 id : group.ids)
            renderQuestion(id, type);
        // Only some option blocks close the table the group's rows opened; left open, it would take
        // in the next group's heading and questions and put them out of order.
        m_out.paperHtml += QStringLiteral("</table>").repeated(m_openGroupTables);
        m_openGroupTables = 0;
    }

    void renderQuestion(qint64 questionId, qint64 groupType)
    {
        const QuestionRecord q = readQuestion(questionId);
        // Group type 0 means the question is printed as its own type, so the type name is looked
        // up per question here rather than once per group.
        const qint64 type = groupType != 0 ? groupType : q.typeId;
        if (groupType == 0)
            m_typeName = modMainModule::GetBaseQuestionTypeName(type);
        const int answerType = int(modMainModule::GetQuestionTypeID1(type));
        // The shared current answer and sub-question types are set before any markup call below
        // reads them; subType stays 0 unless the question is a passage question or a mark-wise
        // fill-in question.
        modMainModule::CurrentAnswerType = answerType;

        int subType = 0;
        QString passageText;
        if (isPassageAnswerType(answerType) || (markwise() && answerType == questionkinds::FillInTheBlanks)) {
            subType = int(modMainModule::SharedConnection()
                              .scalar(QStringLiteral("SELECT SubQuestionTypeId FROM CC_Question WHERE QuestionID = ?"),
                                  { questionId })
                              .toLongLong());
            modMainModule::CurrentSubQuestionType = subType;
        }
        if (isPassageAnswerType(answerType)) {
            const qint64 groupId = modMainModule::GetGroupIDOfQuestion(questionId);
            // The passage text is read only when the group changes, so only the first question of
            // a passage carries it and later ones get an empty text. A group with no passage row
            // leaves m_passageGroup unchanged, so the lookup repeats for the next question.
            if (!m_passageGroup || *m_passageGroup != groupId) {
                db::Statement passage(modMainModule::SharedConnection(),
                    QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"));
                passage.bindAll({ groupId });
                if (passage.step()) {
                    passageText = applyCleanSteps(cleanup::Passage, textOf(passage.value(0)));
                    // A passage left blank prints nothing, not even its heading, and takes no number.
                    if (IsBlankHtml(passageText))
                        passageText.clear();
                    else
                        ++m_passageCounter;
                    m_passageGroup = groupId;
                    // On the standard paper each passage restarts question and sub-question
                    // numbering; the mark-wise paper keeps counting through the group.
                    if (!markwise()) {
                        m_questionNumber = QStringLiteral("0");
                        m_subCounter = 0;
                    }
                }
            }
        }

        // Numbering comes after the passage reset, so the first question of a new passage gets 1
        // rather than continuing the old count.
        advanceNumber();
        // The break the text's first paragraph became would put the text under its number.
        const QString questionText = withoutLeadingBreaks(
            applyCleanSteps(markwise() ? cleanup::MarkwiseQuestionText : cleanup::QuestionText, q.text));
        // Every question's largest picture is reported, whether or not the question has options.
        m_out.wide.notePaper(questionId, GetMaxImageSize(questionText, QString()));

        QuestionRowValues row;
        row.marks = m_o.IncludeMarks;
        row.chapter = m_o.IncludeChapterID;
        row.oneLine = m_o.AnsOptionsOneLine;
        // Type-numbered rows apply only to test types 6 and 8 with type numbering reset.
        row.numberedTypes = typeWise() && m_o.ResetQtypeNumbering;
        row.passageNumber = QString::number(m_passageCounter);
        row.passageText = passageText;
        row.questionNumber = m_questionNumber;
        row.questionText = questionText;
        // The marks text is formatted once and shared by the question row and the answer row.
        row.marksText = numberOf(q.marks);
        row.chapterNumber = QString::number(modMainModule::GetChapterNumberOfQuestion(questionId));
        QString rows;
        if (markwise()) {
            const QString markwiseRow = markwise::QuestionRow(row);
            // The marks-only row with a passage stands in for the group's table opening.
            if (row.marks && !row.chapter && !passageText.isEmpty())
                m_questionRows = markwiseRow;
            else
                m_questionRows += markwiseRow;
        } else {
            m_questionRows += QuestionRows(row);
        }
        // A reference row is added only when the option is on and the question has a tag.
        if (m_o.IncludeRef && !q.tag.isEmpty())
            m_questionRows += ReferenceRow(q.tag);

        AnswerRowValues answer;
        answer.includeQuestionText = m_o.IncludeQuestionText;
        answer.includeMarks = m_o.IncludeMarks;
        answer.oneLine = m_o.AnsOptionsOneLine;
        answer.questionNumber = m_questionNumber;
        answer.passageText = passageText;
        answer.questionText = questionText;
        answer.marksText = row.marksText;
        const QString answerRow = markwise() ? markwise::AnswerRow(answer) : AnswerRow(answer);

        OptionQuestion options;
        options.questionId = questionId;
        options.answerType = answerType;
        options.subQuestionType = subType;
        options.typeName = m_typeName;
        options.ownTypeName = q.ownTypeName;
        // The mark-wise paper treats the range from VeryShortAnswer to LongDescriptive as written
        // answers, while the standard paper asks IsDescriptiveAnswerType. Written answers read no
        // answer rows, so their option block has no options.
        const bool descriptive = markwise()
            ? (answerType >= questionkinds::VeryShortAnswer && answerType <= questionkinds::LongDescriptive)
            : IsDescriptiveAnswerType(answerType);
        if (!descriptive)
            options.answers = ReadAnswerRows(questionId);

        QString keyCell;
        if (markwise()) {
            keyCell = markwise::KeyCellStart(m_key,
                answerType >= questionkinds::FillInTheBlanks && answerType <= questionkinds::LongDescriptive,
                m_keyTypeLabel, m_questionNumber);
        } else {
            // Key cells are numbered when a type 8 test includes sections or a type 6 test
            // restarts type numbering.
            const bool numberedKey
                = (m_o.IncludeSection && m_testType == 8) || (m_testType == 6 && m_o.ResetQtypeNumbering);
            keyCell = KeyCellStart(m_key, QuestionHasKey(answerType, subType), numberedKey, m_questionNumber);
        }
        // The key cell is started before the option block, and the block's key entries are
        // appended after it, so a question's answers follow its number in one cell.
        const OptionBlockResult block = BuildOptionBlock(options, m_o, m_shuffleOptions, m_random, m_out.wide, m_kind);
        keyCell += block.keyEntries;

        CorrectAnswerValues correct;
        correct.includeQuestionText = m_o.IncludeQuestionText;
        correct.includeQID = m_o.IncludeQID;
        correct.optionBlockBuilt = block.built;
        correct.questionNumber = m_questionNumber;
        correct.questionId = questionId;
        correct.correctRows = block.correctRows;
        const QString correctBlock = CorrectAnswerBlock(correct, m_kind);

        if (markwise()) {
            // In one-line mode the mark-wise paper closes the question table before the options
            // and ends with a break; otherwise the option block follows the rows directly.
            const QString rows = m_questionRows
                + (m_o.AnsOptionsOneLine ? QStringLiteral("</table>") + block.block + QStringLiteral("</br>")
                                         : block.block);
            m_out.paperHtml += m_outer + m_typeBuffer + rows;
            // Tables these rows leave open are added to the group's tally, which markwiseGroup
            // closes after its last question. The tally never drops below zero when a block closes
            // more tables than it opens.
            m_openGroupTables = std::max(0, m_openGroupTables + tableBalance(rows));
            // The key repeats the type heading only when section headings are included.
            m_out.keysHtml += m_outer + (m_o.IncludeSection ? m_typeBuffer : QString()) + KeyFragmentEntry(keyCell);
            m_out.answersHtml += m_outer + m_typeBuffer + answerRow
                + (m_o.IncludeQuestionText ? QStringLiteral("<br>") + block.block : QString()) + correctBlock;
            // Clearing the label after one question keeps it in the group's first key cell only;
            // the standard paper does the same with its key type heading.
            m_keyTypeLabel.clear();
        } else {
            m_out.paperHtml += m_outer + m_typeBuffer + m_questionRows + block.block;
            m_out.keysHtml += m_outer + KeyFragmentEntry(keyCell);
            m_out.answersHtml += m_outer + m_typeBuffer + answerRow
                + (m_o.IncludeQuestionText ? block.block : QString()) + correctBlock;
            m_key.keyTypeHeading.clear();
        }
        // The outer rows, type heading and question rows have now been written above this
        // question, and are cleared so the next question does not repeat them.
        m_outer.clear();
        m_typeBuffer.clear();
        m_questionRows.clear();
        // An explanation must not read as the one of the question before it.
        const bool numbered = !answerRow.isEmpty() || !block.correctRows.trimmed().isEmpty();
        if (m_o.GenerateAnswers)
            m_out.answersHtml += ExplanationBlock(
                q.explanation, questionId, m_out.wide, m_kind, numbered ? QString() : m_questionNumber);
    }

    void advanceNumber()
    {
        // With type numbering reset, the sub-question counter is written in the sub-question
        // style, for example 4 as "iv" in Roman style. Otherwise the current number's leading
        // value goes up by one, so "0" becomes "1".
        if (m_o.ResetQtypeNumbering)
            m_questionNumber = FormatSubQuestionNo(QString::number(++m_subCounter), m_o);
        else
            m_questionNumber = customtest::numberText(leadingNumber(m_questionNumber) + 1);
    }

    const qint64 m_testId;
    const bool m_shuffleQuestions;
    const bool m_shuffleOptions;
    // Held by reference, so the options and random source must outlive the Builder; both entry
    // points use it within one call.
    const PaperLayoutOptionsRecord& m_o;
    core::RandomSource& m_random;
    const PaperKind m_kind;

    PaperBuild m_out;
    int m_testType = 0;
    bool m_preserved = false;
    qint64 m_subjectId = 0;
    QString m_section;
    QString m_typeName;
    QString m_outer;
    QString m_typeBuffer;
    QString m_questionRows;
    QString m_keyTypeLabel;
    // Kept as text because it may be formatted; it starts at "0" so the first advance gives "1".
    QString m_questionNumber = QStringLiteral("0");
    int m_subCounter = 0;
    // Restarted per section in buildSubject; otherwise heading numbers run through the whole
    // paper.
    int m_headingCounter = 0;
    // Counts only passages with visible text, across the whole paper.
    int m_passageCounter = 0;
    // Empty until a passage is found, then compared with each passage question's group to tell
    // when a new passage starts.
    std::optional<qint64> m_passageGroup;
    int m_openGroupTables = 0; // tables a mark-wise group opened that its questions left open
    KeyState m_key;
};

} // namespace

PaperBuild BuildPaperHtml(qint64 customTestId, bool shuffleQuestions, bool shuffleOptions,
    const PaperLayoutOptionsRecord& options, core::RandomSource& random)
{
    // The two entry points differ only in the paper kind given to the Builder.
    return Builder(customTestId, shuffleQuestions, shuffleOptions, options, random, PaperKind::Standard).run();
}

PaperBuild BuildMarkwisePaperHtml(qint64 customTestId, bool shuffleQuestions, bool shuffleOptions,
    const PaperLayoutOptionsRecord& options, core::RandomSource& random)
{
    return Builder(customTestId, shuffleQuestions, shuffleOptions, options, random, PaperKind::Markwise).run();
}

bool PreserveOrder(qint64 customTestId)
{
    const QVariant value = modMainModule::SharedConnection().scalar(
        QStringLiteral("SELECT PreserveQuestionOrder FROM T_CustomTest WHERE CustomTestID = ?"), { customTestId });
    // A missing test and a null flag both mean the order is not preserved.
    return !value.isNull() && value.toLongLong() != 0;
}

QStringList sections(qint64 customTestId)
{
    // Section names come distinct, with null read as "". They sort by numeric value first, so "2"
    // comes before "10", then by text to break ties such as between "" and a non-numeric name,
    // both of which cast to 0.
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT DISTINCT IFNULL(SectionName, '') FROM T_CustomTestQues WHERE CustomTestID = ? "
                       "ORDER BY CAST(IFNULL(SectionName, '') AS REAL), IFNULL(SectionName, '')"));
    st.bindAll({ customTestId });
    QStringList names;
    while (st.step())
        names << st.value(0).toString();
    return names;
}

namespace {

// The three ways a section or question number is written: as given, as a capital letter (1 is
// "A"), or in Roman numerals.
QString formatNumber(const QString& text, short style, const QString& romanCase)
{
    // Style 1 keeps the text, style 2 turns the leading number into a capital letter, and any
    // other style gives Roman numerals. For example, "3" is "C" in style 2 and "III" or "iii"
    // otherwise.
    if (style == 1)
        return text;
    if (style == 2)
        return QString(QChar(int(leadingNumber(text)) + 64));
    return ToRoman(text, romanCase);
}

} // namespace

QString FormatSectionNo(const QString& text, const PaperLayoutOptionsRecord& options)
{
    // Section numbers use capital Roman numerals, since only "small" selects lowercase.
    return formatNumber(text, options.sectionno, QString());
}

QString FormatSubQuestionNo(const QString& text, const PaperLayoutOptionsRecord& options)
{
    return formatNumber(text, options.subquesno, QStringLiteral("small"));
}

QString ToRoman(const QString& digits, const QString& letterCase)
{
    // Anything but plain digits, or a value outside 1 to 3999, gives an empty string instead of a
    // numeral.
    if (digits.isEmpty())
        return QString();
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    const int value = digits.toInt();
    if (value < 1 || value > 3999)
        return QString();
    const bool small = letterCase == QLatin1String("small");
    const QString ones = small ? QStringLiteral("ixcm") : QStringLiteral("IXCM");
    const QString fives = small ? QStringLiteral("vld") : QStringLiteral("VLD");
    QString roman;
    int rest = value;
    // Digits are taken from the lowest place up, with k as the place: ones, tens, hundreds,
    // thousands. Trace for 1994: 4 gives IV, 9 gives XC, 9 gives CM and 1 gives M, prepended in
    // turn into MCMXCIV.
    for (int k = 0; rest > 0; ++k, rest /= 10) {
        const int digit = rest % 10;
        QString part;
        // The 3999 limit keeps the thousands digit at 3 or less, so at that place only ones.at(3)
        // is read, and ones.at(k + 1) and fives.at(k) stay in range at the lower places.
        if (digit == 9)
            part = QString(ones.at(k)) + ones.at(k + 1);
        else if (digit >= 5)
            part = QString(fives.at(k)) + QString(ones.at(k)).repeated(digit - 5);
        else if (digit == 4)
            part = QString(ones.at(k)) + fives.at(k);
        else
            part = QString(ones.at(k)).repeated(digit);
        roman.prepend(part);
    }
    return roman;
}

} // namespace papers
