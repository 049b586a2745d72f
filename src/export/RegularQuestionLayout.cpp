/*
 * Builds the proof-reading HTML for the chosen chapters. Builder walks each chapter, reads its
 * questions and, in one query, all of that chapter's answers, then appends one block per question.
 * options turns a question's answers into lettered options or fill-in lines plus the
 * correct-option text, under a TypeRule. The three public builders differ only in how they choose
 * that rule: one rule from the chosen type, the same rule with the earlier flag set, or a rule per
 * question from its own type. Each build runs inside guardedBuild.
 */
#include "export/RegularQuestionLayout.h"

#include "export/ExportTexts.h"

#include "core/BlankAnswers.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"
#include "richcontent/modHTML.h"

#include <QHash>
#include <functional>
#include <optional>

namespace exportdata {

namespace {

const QString kMiddleParagraph = QStringLiteral("<p style=\"vertical-align:middle\">");

// A two-row inner table: the bold heading with " : ", then the text inside a middle-aligned
// paragraph.
QString noteBlock(const QString& heading, const QString& text)
{
    return QStringLiteral("<tr><td><table><TR><TD colspan=4 ALIGN='left' valign='top'><B>") + heading
        + QStringLiteral(" : </B></TD></TR><TR><TD colspan=4 ALIGN='left' valign='top'>") + kMiddleParagraph + text
        + QStringLiteral("</p></TD></TR></table></td></tr>");
}

// The blanks of a fill-in answer, one line each. The stored blanks are split where they were joined,
// never at a "#", which entities and colours hold.
QString blankLines(const QString& answer)
{
    // A single blank keeps its HTML body. With several blanks, a part keeps its body only when it
    // holds a picture; otherwise its tags are stripped so it fits on one line.
    const QStringList parts = modUtility::SplitBlankAnswers(answer);
    auto line = [](qsizetype j, const QString& text) {
        return QStringLiteral("<B> Fill in the Blank %1:</B>&nbsp;&nbsp;").arg(j + 1) + text + QStringLiteral("<br>");
    };
    if (parts.size() == 1)
        return line(0, modUtility::GetHTMLBody(parts.first()));
    QString lines;
    for (qsizetype j = 0; j < parts.size(); ++j) {
        const QString& part = parts.at(j);
        lines += line(
            j, part.contains(QStringLiteral("<IMG")) ? modUtility::GetHTMLBody(part) : modHTML::StripHTMLTags(part));
    }
    return lines;
}

// How a build treats a question's type: the type id decides the descriptive rule, the base type the
// correct letters.
struct TypeRule
{
    // Decides descriptive(): a descriptive type gets no options and no correct letters.
    qint64 typeId = 0;
    // 0 when no type is chosen. In the newer build, an answer counts as correct only when this is
    // not the fill-in base type.
    qint64 baseTypeId = 0;
    // The earlier build: no fill-in blanks, every answer flagged 1 is correct, and each answer's
    // body taken before it is cleaned.
    bool earlier = false;
    bool descriptive() const { return questionkinds::isDescriptive(typeId); }
};

struct Options
{
    QString list;
    QString correct;
};

// Walks the answers in stored order and fills both the option list and the correct letters in one
// pass. For a descriptive type both stay empty, so the block shows no options and no
// correct-option row.
Options options(const QuestionRow& q, const TypeRule& rule, const QList<AnswerRow>& rows)
{
    Options out;
    if (rule.descriptive())
        return out;
    // The earlier build never writes blank lines, so a fill-in question's answers show as lettered
    // options.
    const bool blanks = !rule.earlier && q.questionTypeName == QLatin1String("FILL IN THE BLANKS");
    const bool multistep = q.questionTypeName == QLatin1String("MULTISTEP");
    QStringList correct;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const AnswerRow& a = rows.at(k);
        // A skipped answer keeps its letter: the letters after it do not move up.
        const QString letter = QString(QChar(char16_t(u'A' + k)));
        if (a.answerText.trimmed().isEmpty())
            continue;
        QString text = modMainModule::DecryptText(a.answerText, 1);
        // The earlier build takes the HTML body before cleaning; the newer one cleans the whole
        // unscrambled text and takes the body when it writes the option line.
        text = cleanBody(rule.earlier ? modUtility::GetHTMLBody(text) : text);
        // An answer that is empty only after unscrambling and cleaning is skipped like a blank one
        // and still uses up its letter.
        if (text.trimmed().isEmpty())
            continue;
        if (blanks)
            out.list += blankLines(text);
        else
            out.list += QStringLiteral("<B>") + letter + QStringLiteral(".</B>&nbsp;&nbsp;")
                + modUtility::GetHTMLBody(text) + QStringLiteral("<br>");
        // For example, a multistep question whose A and B have sequences 2 and 1 gives "A-2, B-1".
        // Otherwise answers A and C flagged correct give "A,C".
        if (multistep)
            correct << letter + QLatin1Char('-') + QString::number(a.correctSequence);
        else if (rule.earlier ? a.isCorrect == 1
                              : a.isCorrect != 0 && rule.baseTypeId != questionkinds::FillInTheBlanks)
            correct << letter;
    }
    // Multistep entries are joined with a comma and a space, plain letters with a bare comma.
    out.correct = correct.join(multistep ? QStringLiteral(", ") : QStringLiteral(","));
    return out;
}

// Holds only a reference to the choices, so it must not outlive them. The lambdas below build it
// and use it within one call.
class Builder
{
public:
    explicit Builder(const ExportChoices& choices)
        : m_choices(choices)
    {
    }

    // ruleOf is asked once per question, which lets one builder serve both the single-rule and the
    // per-question-rule callers.
    QString build(const std::function<TypeRule(const QuestionRow&)>& ruleOf)
    {
        QString html = QStringLiteral("<html>");
        for (qint64 chapterId : m_choices.chapterIds) {
            const QList<QuestionRow> questions = chapterQuestions(chapterId, m_choices);
            const std::optional<ChapterHeading> heading = chapterHeading(chapterId);
            // A chapter with no heading is skipped entirely: no title, no questions and no closing
            // table tag.
            if (!heading)
                continue;
            // The answer query runs only for chapters that have questions. Each chapter replaces
            // the previous chapter's answers, so lookups stay within the current chapter.
            m_answers = questions.isEmpty() ? QHash<qint64, QList<AnswerRow>>() : chapterAnswers(chapterId);
            // The chapter title appears only above a non-empty chapter, but the closing table tag
            // is added for every chapter with a heading.
            if (!questions.isEmpty())
                html += QStringLiteral("<TD width=45%> <B>Chapter : &nbsp;") + heading->number
                    + QStringLiteral(")&nbsp;") + heading->name + QStringLiteral("</B><br><br>");
            // Question numbers restart at 1 in each chapter and follow the query's question-id
            // order.
            int number = 1;
            for (const QuestionRow& q : questions)
                html += block(q, number++, ruleOf(q));
            html += QStringLiteral("</TABLE>");
        }
        return html + QStringLiteral("</html>");
    }

private:
    // Appends rows in a fixed order: id, passage when due, numbered text, options, correct option,
    // hint, explanation, marks, rule.
    QString block(const QuestionRow& q, int number, const TypeRule& rule)
    {
        QString html = QStringLiteral("<TR><TD valign='top' align='center' colspan=2>");
        html += QStringLiteral("<TR><TD><B>Question ID: %1</B><br></TD></TR>").arg(q.questionId);
        // The passage shows again whenever its group comes back after another question.
        if (q.groupId != m_lastGroup) {
            // Group 0 or below means no passage. A group whose stored passage cleans to an empty
            // text adds nothing.
            const QString passage = q.groupId > 0 ? cleanQuestionText(passageText(q.groupId)) : QString();
            if (!passage.isEmpty())
                html += passage + QStringLiteral("<br>");
        }
        // Updated for every question, including ungrouped ones. For example, groups 5, 0, 5 show
        // passage 5 twice.
        m_lastGroup = q.groupId;
        html += QStringLiteral("<TR><TD ><B>Q %1.</B>").arg(number) + cleanQuestionText(q.questionText)
            + QStringLiteral("<br></TD></TR>");
        // A question with no answer rows gets an empty list, so the options cell is empty and no
        // correct-option row follows.
        const Options o = options(q, rule, m_answers.value(q.questionId));
        html += QStringLiteral("<TR><TD valign='top' align='left' colspan=3 rowspan = 4>") + o.list
            + QStringLiteral("<br></TD></TR>");
        if (!o.correct.isEmpty())
            html += QStringLiteral("<TR><TD colspan=3><B> Correct Option: </B> ") + o.correct
                + QStringLiteral("<br> </TD></TR>");
        if (!q.hint.trimmed().isEmpty())
            html += noteBlock(QStringLiteral("Hint"), noteText(q.hint, false));
        if (!q.explanation.trimmed().isEmpty())
            html += noteBlock(QStringLiteral("Explanation"), noteText(q.explanation, true));
        // Null marks print "0"; any other value goes through customtest::numberText as a double.
        const QString marks = q.marks.isNull() ? QStringLiteral("0") : customtest::numberText(q.marks.toDouble());
        html += QStringLiteral("<TR><TD colspan=3><B>Marks:") + marks + QStringLiteral(" </B><br> </TD></TR>");
        html += QStringLiteral("<TR><TD><hr></TD></TR>");
        return html;
    }

    const ExportChoices& m_choices;
    // The group of the question just written, so a passage prints only when the group changes.
    qint32 m_lastGroup = 0;
    QHash<qint64, QList<AnswerRow>> m_answers; // of the chapter being built, by question
};

} // namespace

namespace {

// Builds one TypeRule up front and returns it for every question, so all questions follow the
// chosen type's rules.
QString oneTypeBuild(const ExportChoices& choices, bool earlier)
{
    return guardedBuild([&] {
        // With no type chosen there is no descriptive rule and no base type.
        TypeRule rule;
        rule.earlier = earlier;
        rule.typeId = choices.questionTypeId;
        // The base type is looked up once per build, and only when a type is chosen.
        rule.baseTypeId = rule.typeId ? modMainModule::GetQuestionTypeID1(rule.typeId) : 0;
        return Builder(choices).build([&](const QuestionRow&) { return rule; });
    });
}

} // namespace

// The newer rules: fill-in blanks, and nonzero isCorrect counts as correct.
QString createOnlyPreview_Updated(const ExportChoices& choices)
{
    return oneTypeBuild(choices, false);
}

// The same build with the earlier flag set.
QString createPreview_Updated(const ExportChoices& choices)
{
    return oneTypeBuild(choices, true);
}

QString createOnlyPreview_UpdatedQtype(const ExportChoices& choices)
{
    return guardedBuild([&] {
        // A copy with the type cleared, so chapterQuestions returns every type and the caller's
        // choices stay untouched.
        ExportChoices everyType = choices;
        everyType.questionTypeId = 0;
        QHash<qint64, qint64> baseTypes;
        return Builder(everyType).build([&](const QuestionRow& q) {
            // Caches each type's base type, so GetQuestionTypeID1 runs once per distinct type in
            // the build.
            auto found = baseTypes.constFind(q.questionTypeId);
            if (found == baseTypes.constEnd())
                found = baseTypes.insert(q.questionTypeId, modMainModule::GetQuestionTypeID1(q.questionTypeId));
            // The earlier flag stays false, so every question follows the newer rules.
            return TypeRule { q.questionTypeId, *found };
        });
    });
}

} // namespace exportdata
