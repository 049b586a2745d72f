/*
 * Writes the question export as one bordered HTML table laid out by TabularQuestionLayout: a
 * header row from the variant's column specs, then one row per question of each chosen chapter.
 * TabularWriter holds the build's state: the current chapter's answers from one query, the last
 * passage group, so a passage prints only on a group's first row, and caches so each chapter and
 * topic number is read once per build. OneType applies the chosen type to every row. AllTypes
 * clears the chosen type, reads each question's own type and adds a type column. Both entry points
 * run inside guardedBuild.
 */
#include "export/TabularExport.h"

#include "export/ExportTexts.h"

#include "core/BlankAnswers.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Scrambler.h"
#include "import/TabularQuestionLayout.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace exportdata {

namespace {

namespace layout = TabularQuestionLayout;
using layout::Variant;

const QString kMiddleOpener = QStringLiteral("<p style=\"vertical-align:middle\">");

// An option as the table shows it; also each blank of a fill-in answer.
QString cleanOption(const QString& text)
{
    // The HTML body is taken first; then pictures are aligned to the middle and the body's leading
    // breaks and spaces are cleaned.
    return cleanBody(alignToMiddle(modUtility::GetHTMLBody(text)));
}

// The answer of a fill-in question as "Correct" holds it: the blanks joined by "#", which the
// import splits again. The stored separator never reaches the document.
QString blankAnswers(const QString& stored)
{
    // Each blank is cleaned on its own before the join. For example, two stored blanks "x" and "y"
    // become "x#y".
    QStringList parts;
    for (const QString& part : modUtility::SplitBlankAnswers(modMainModule::DecryptText(stored, 1)))
        parts << cleanOption(part);
    return parts.join(QLatin1Char('#'));
}

QString numberCell(const QVariant& v)
{
    // Null prints "0"; any other value goes through customtest::numberText as a double.
    return v.isNull() ? QStringLiteral("0") : customtest::numberText(v.toDouble());
}

class TabularWriter
{
public:
    // Takes its own copy of the choices, so the AllTypes variant can clear the type without
    // changing the caller's.
    TabularWriter(const ExportChoices& choices, Variant variant)
        : m_choices(choices)
        , m_variant(variant)
        , m_comprehension(variant == Variant::OneType && choices.questionTypeId == layout::kQuestionTypeComprehension)
        , m_columns(layout::columns(variant, m_comprehension))
    {
        if (variant == Variant::AllTypes)
            m_choices.questionTypeId = 0;
    }

    QString build()
    {
        // The header cells set each column's width; data cells repeat the same width through
        // cell().
        QString html = QStringLiteral("<TABLE border=1 bordercolor=Black style='border-collapse: collapse'><TR>");
        for (const layout::ColumnSpec& c : m_columns)
            html += QStringLiteral("<TD width=%1px>").arg(c.widthPx) + c.header + QStringLiteral("</TD>");
        html += QStringLiteral("</TR>");
        for (qint64 chapterId : m_choices.chapterIds) {
            const QList<QuestionRow> questions = chapterQuestions(chapterId, m_choices);
            // The questions are read before the heading check, but a chapter without a heading
            // adds no rows.
            if (!chapterHeading(chapterId))
                continue;
            // The answer query runs only for chapters that have questions. It replaces the
            // previous chapter's answers.
            m_answers = questions.isEmpty() ? QHash<qint64, QList<AnswerRow>>() : chapterAnswers(chapterId);
            int number = 1;
            for (const QuestionRow& q : questions)
                html += row(q, number++);
        }
        return html + QStringLiteral("</TABLE>");
    }

private:
    // A data cell of a column, as wide as the column's header.
    QString cell(int column, const QString& content) const
    {
        // Column numbers count from 1, hence column - 1 into m_columns.
        return QStringLiteral("<TD valign='top' width=%1px>").arg(m_columns.at(column - 1).widthPx) + content
            + QStringLiteral("</TD>");
    }
    QString middleCell(int column, const QString& content) const
    {
        return cell(column, kMiddleOpener + content + QStringLiteral("</p>"));
    }

    QString row(const QuestionRow& q, int number)
    {
        // OneType rows take the chosen type; AllTypes rows take the question's own type.
        const qint64 t = m_variant == Variant::OneType ? m_choices.questionTypeId : q.questionTypeId;
        const qint64 s = q.subQuestionTypeId;
        // A test passes on the type, or on the sub-type when the type is comprehension. For
        // example, a comprehension question with sub-type 6 counts as fill-in.
        const auto either = [&](auto test) { return test(t) || (t == layout::kQuestionTypeComprehension && test(s)); };
        const bool fillIn = either([](qint64 v) { return v == 6; });
        const bool descriptive = either([](qint64 v) { return v >= 7 && v <= 10; });

        QString html = QStringLiteral("<TR>") + cell(layout::ColQuestionNo, QString::number(number));
        html += middleCell(layout::ColQuestionText, cleanQuestionText(q.questionText, true));

        QString correct;
        // Fill-in and descriptive rows leave every option cell empty. Only fill-in fills Correct,
        // from the first answer's blanks; descriptive rows leave it empty.
        if (fillIn || descriptive) {
            for (int c = layout::ColFirstOption; c <= layout::ColLastOption; ++c)
                html += cell(c, {});
            const QList<AnswerRow> rows = fillIn ? m_answers.value(q.questionId) : QList<AnswerRow>();
            if (!rows.isEmpty() && !rows.first().answerText.trimmed().isEmpty())
                correct = blankAnswers(rows.first().answerText);
        } else {
            html += options(q, correct);
        }
        html += cell(layout::ColCorrect, correct);
        html += cell(
            layout::ColExplanation, q.explanation.trimmed().isEmpty() ? QString() : noteText(q.explanation, true));
        html += cell(layout::ColHint, q.hint.trimmed().isEmpty() ? QString() : noteText(q.hint, false));
        // A Null level leaves the cell empty; otherwise the level id is printed as a whole number.
        html += cell(layout::ColLevel, q.levelId.isNull() ? QString() : QString::number(q.levelId.toLongLong()));
        html += cell(layout::ColMark, numberCell(q.marks));
        html += cell(layout::ColDuration, numberCell(q.duration));
        // A chapter or topic number is read at most once per build, whichever chapter asks first.
        html += cell(layout::ColChapterNo, QString::number(cached(m_chapterNumbers, q.chapterId, GetChapterNo)));
        html += cell(layout::ColTopicNo,
            QString::number(q.topicId.isNull() ? 0 : cached(m_topicNumbers, q.topicId.toLongLong(), GetTopicNo)));
        if (m_variant == Variant::AllTypes)
            html += cell(layout::ColQuestionType,
                t == layout::kQuestionTypeComprehension ? QStringLiteral("%1-%2").arg(t).arg(s) : QString::number(t));
        // Every variant writes a passage column; the layout chooses its position.
        html += cell(layout::passageColumn(m_variant), passage(q.groupId));
        if (m_comprehension)
            html += cell(layout::ColSubQuestionType, QString::number(s));
        return html + QStringLiteral("</TR>");
    }

    // The option cells A to E (more for a question with more answers) and the correct letters. An
    // answer without text leaves its cell empty and keeps its letter.
    QString options(const QuestionRow& q, QString& correct) const
    {
        // The multistep check uses the stored type name, not the type id.
        const bool multistep = q.questionTypeName == QLatin1String("MULTISTEP");
        QString html;
        QStringList letters;
        const QList<AnswerRow> rows = m_answers.value(q.questionId);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const AnswerRow& a = rows.at(k);
            const QString letter = QString(QChar(char16_t(u'A' + k)));
            // A blank stored answer is not unscrambled; an answer that cleans to nothing is
            // treated the same way.
            const QString text = a.answerText.trimmed().isEmpty()
                ? QString()
                : cleanOption(modMainModule::DecryptText(a.answerText, 1));
            // Answers past the last option column all land in that column's width, one extra cell
            // each, so the row grows.
            const int column = std::min<int>(layout::ColFirstOption + int(k), layout::ColLastOption);
            if (text.trimmed().isEmpty()) {
                html += cell(column, {});
                continue;
            }
            html += middleCell(column, text);
            // A multistep question lists each step's letter with its place in the sequence.
            if (multistep)
                letters << letter + QLatin1Char('-') + QString::number(a.correctSequence);
            else if (a.isCorrect == 1)
                letters << letter;
        }
        // Pads empty cells up to kOptionCount. For example, three answers with five options give
        // two empty cells, D and E.
        for (qsizetype k = rows.size(); k < layout::kOptionCount; ++k)
            html += cell(layout::ColFirstOption + int(k), {});
        correct = letters.join(QLatin1Char(','));
        return html;
    }

    // The passage on the first row of a group; a group coming back after another question shows it
    // again.
    QString passage(qint32 groupId)
    {
        // A repeat of the same group returns nothing. Group 0 also updates the last group, so a
        // grouped question after an ungrouped one shows its passage again.
        if (groupId == m_lastGroup)
            return {};
        m_lastGroup = groupId;
        return groupId > 0 ? cleanQuestionText(passageText(groupId), true) : QString();
    }

    static qint64 cached(QHash<qint64, qint64>& cache, qint64 id, qint64 (*read)(qint64))
    {
        // Reads through the given function only when the id is not cached; the result stays cached
        // for the rest of the build.
        auto found = cache.constFind(id);
        if (found == cache.constEnd())
            found = cache.insert(id, read(id));
        return *found;
    }

    ExportChoices m_choices;
    Variant m_variant;
    bool m_comprehension;
    QList<layout::ColumnSpec> m_columns;
    qint32 m_lastGroup = 0;
    QHash<qint64, QList<AnswerRow>> m_answers; // of the chapter being written, by question
    QHash<qint64, qint64> m_chapterNumbers;
    QHash<qint64, qint64> m_topicNumbers;
};

} // namespace

QString ExportWordInTabularformat(const ExportChoices& choices)
{
    // The one-type table, with the sub-type column when the chosen type is comprehension.
    return guardedBuild([&] { return TabularWriter(choices, Variant::OneType).build(); });
}

QString ExportWordInTabularformatforAllType(const ExportChoices& choices)
{
    // Every type, each row under its own type, with a type column.
    return guardedBuild([&] { return TabularWriter(choices, Variant::AllTypes).build(); });
}

qint64 GetChapterNo(qint64 chapterId)
{
    // Thin wrappers that match the function-pointer signature cached() takes.
    return chapterNumber(chapterId);
}

qint64 GetTopicNo(qint64 topicId)
{
    return topicNumber(topicId);
}

} // namespace exportdata
