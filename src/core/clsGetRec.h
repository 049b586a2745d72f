#pragma once

// The one query builder: each member reads one table into a fresh read-only record set.
//
// Filters are texts as the windows hold them: " " (or any run of spaces, or "") means no filter.
// Id filters must be digits and commas; anything else makes the member answer an open record set
// without rows. Text filters are searched for as typed ("%", "_", "'" and "[" included).
// The column list and the sort are texts of our own code and are written into the statement as they are.

#include "platform/Database.h"

#include <QString>

// The statement tail of CC_Questions. Only a constant of our own code can become one, so no text
// from a user or a file can be appended to the statement.
class SqlTail
{
public:
    constexpr SqlTail() = default;
    consteval SqlTail(const char* text) // NOLINT: implicit on purpose, literals only
        : m_text(text)
    {
    }
    QString text() const { return QString::fromLatin1(m_text); }
    bool isEmpty() const { return m_text[0] == '\0'; }

private:
    const char* m_text = "";
};

class clsGetRec
{
public:
    // For its lifetime, on this thread, the members read every row when the record set opens, for
    // callers that read the rows straight through to the end (the lookup lists of the combos): no
    // paging and no count are set up for them. A read that fails fails the member as an open would.
    class WholeRows
    {
    public:
        WholeRows();
        ~WholeRows();
        WholeRows(const WholeRows&) = delete;
        WholeRows& operator=(const WholeRows&) = delete;

    private:
        bool m_was;
    };

    // Message on error (plain box, application title).
    void CC_BOARD(db::Recordset& rs, const QString& columns, const QString& boardIds, const QString& boardName,
        const QString& description, const QString& sort);
    // Silent on error.
    void CC_CLASS(db::Recordset& rs, const QString& columns, const QString& classIds, const QString& boardIds,
        const QString& className, const QString& description, const QString& sort);
    // Silent. A blank subject filter falls back on AllowedSubjectIds ("" = every subject, "0" = none).
    void CC_SUBJECT(db::Recordset& rs, const QString& columns, const QString& subjectIds, const QString& classIds,
        const QString& subjectName, const QString& description, const QString& sort);
    // Silent.
    void CC_CHAPTER(db::Recordset& rs, const QString& columns, const QString& chapterIds, const QString& subjectIds,
        const QString& chapterNumber, const QString& chapterName, const QString& submitDate, const QString& notUsed,
        const QString& weightage, const QString& boardId, const QString& classId, const QString& sort);
    // Silent.
    void CC_TOPICS(db::Recordset& rs, const QString& columns, const QString& topicIds, const QString& chapterIds,
        const QString& topicNo, const QString& topicName, const QString& topicDescription, const QString& sort);
    // Silent. The type name is not used.
    void CC_QUESTION_TYPE(db::Recordset& rs, const QString& columns, const QString& typeIds, const QString& typeName,
        const QString& sort);
    // Silent. The base types a Word import may hold, by name.
    void CC_QUESTION_TYPE_Import(db::Recordset& rs, const QString& columns, const QString& typeIds,
        const QString& typeName, const QString& sort);
    // Silent. The types a comprehension passage may hold, in table order.
    void CC_SUB_QUESTION_TYPE(db::Recordset& rs, const QString& columns, const QString& typeIds,
        const QString& typeName, const QString& sort);
    // Silent. The level name is not used.
    void CC_QUESTION_LEVEL(db::Recordset& rs, const QString& columns, const QString& levelIds, const QString& levelName,
        const QString& sort);
    // Message on error.
    void CC_TESTTYPE(db::Recordset& rs, const QString& columns, const QString& testTypeIds, const QString& testTypeName,
        const QString& sort);
    // Message on error.
    void CC_USER(db::Recordset& rs, const QString& columns, const QString& userIds, const QString& userName,
        const QString& sort);
    // Errors pass to the caller. Sorted descending.
    void CC_SUBMITTER(db::Recordset& rs, const QString& columns, const QString& submitterIds, const QString& firstName,
        const QString& lastName, const QString& sort);
    // Silent. Sorted descending.
    void CC_QUESTION(db::Recordset& rs, const QString& columns, const QString& questionIds, const QString& chapterId,
        const QString& typeIds, const QString& levelIds, const QString& searchText, const QString& hintText,
        const QString& marks, const QString& explanationText, const QString& boardId, const QString& classId,
        const QString& subjectId, const QString& isDemo, const QString& sort);
    // Silent.
    void CC_ANSWER(db::Recordset& rs, const QString& columns, const QString& answerIds, const QString& questionIds,
        const QString& isCorrect, const QString& answerText, const QString& correctSequences, const QString& sort);
    // Errors pass to the caller.
    void CC_QUESTION_YEAR(db::Recordset& rs, const QString& columns, const QString& yearIds, const QString& questionIds,
        const QString& years, const QString& sort);
    // Errors pass to the caller.
    void CC_FLASH_CARD(db::Recordset& rs, const QString& columns, const QString& flashCardIds,
        const QString& chapterIds, const QString& textPattern, const QString& subjectIds, const QString& boardId,
        const QString& classId, const QString& sort);
    // Silent.
    void CC_FORMULA(db::Recordset& rs, const QString& columns, const QString& formulaIds, const QString& subjectIds,
        const QString& formulaText, const QString& sort);
    // Message "Login" on error. The id is matched without regard to case, the digest exactly.
    void ADMIN_USER(db::Recordset& rs, const QString& columns, const QString& userId, const QString& userName,
        const QString& passwordDigest, const QString& roleIds, const QString& sort);
    // Silent. Question picking of the custom-test store; the approval condition is always there.
    void CC_Questions(db::Recordset& rs, const QString& columns, const QString& questionIds, const QString& chapterIds,
        const QString& topicIds, const QString& typeIds, const QString& levelIds, const QString& marks,
        const QString& notUsed, const QString& probableQuestion, const QString& isDemo, SqlTail tail,
        const QString& typeOrder, const QString& excludedQuestionIds, bool approved);
    // Silent. Always the columns TemplateID, TemplateName, Duration.
    void T_Template(db::Recordset& rs, const QString& columns, const QString& templateIds, const QString& templateName,
        const QString& subjectIds, const QString& notUsed, const QString& sort);
};
