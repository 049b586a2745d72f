/*
 * Turns typed search text into an SQL condition over question text, hint and explanation. The text
 * is split into words, and each word becomes three scrambled LIKE patterns. A column matches when
 * it holds every word in some form, and a question matches when any of its columns does.
 */
#include "core/QuestionSearch.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/Texts.h"
#include "platform/Database.h"

#include <QRegularExpression>
#include <QStringList>

namespace modUtility {

namespace {

// The three scrambled forms of a word, each ready for LIKE.
QStringList scrambledForms(const QString& word)
{
    const QString capitalised = word.left(1).toUpper() + word.mid(1).toLower();
    QStringList forms;
    for (const QString& form : { word, word.toUpper(), capitalised })
        forms << db::likeContains(modMainModule::EncryptText(form.trimmed(), 1));
    return forms;
}

} // namespace

SearchCondition BuildQuestionSearchCondition(const QString& searchText)
{
    const QString text = QString(searchText).remove(QChar(0)).trimmed();
    // Runs of blanks separate words; an empty word would match every question.
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // A blank text still gives one empty word, so the condition keeps its shape and binds nine
    // values.
    if (words.isEmpty())
        words << QString();
    SearchCondition out;
    // At the limit, 100 words bind 900 values, below the 999 a statement takes.
    if (words.size() > kQuestionSearchWordLimit) {
        words = words.mid(0, kQuestionSearchWordLimit);
        out.wordsLeftOut = true;
        modMainModule::ShowAlert(QString(), -1,
            modMainModule::GetMessageText(QStringLiteral("common"), QStringLiteral("search_too_many_words")), 64,
            modMainModule::ActiveFormTitle);
    }

    QList<QStringList> forms;
    for (const QString& word : words)
        forms << scrambledForms(word);

    QStringList columnGroups;
    for (const char* column : { "CC_Question.QuestionText", "CC_Question.Hint", "CC_Question.Explanation" }) {
        // Every word in this column, each in any of its forms.
        QStringList wordTerms;
        for (const QStringList& wordForms : forms) {
            QStringList alternatives;
            for (const QString& form : wordForms) {
                // Each placeholder gets its value in the same pass, so params follow the
                // placeholders column by column, word by word and form by form; two words bind 18
                // values.
                alternatives << QLatin1String(column) + QStringLiteral(" LIKE ?") + QLatin1String(db::kLikeEscape);
                out.params << form;
            }
            wordTerms << QStringLiteral("(") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        }
        columnGroups << QStringLiteral("(") + wordTerms.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }
    out.sql = QStringLiteral(" (") + columnGroups.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    return out;
}

} // namespace modUtility
