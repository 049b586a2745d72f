#pragma once

// The question record: one question with its answer options, its reference text, the user who
// saved it and its comprehension group, and the store that writes and deletes it.
//
// Texts of the question, hint, explanation, passage and options arrive already scrambled
// (modMainModule::EncryptText, mode 1) and are stored whole; the reference and the user id are plain.
// Properties follow the record's Get/Let pairs: `x()` reads, `x(value)` stores.

#include "forms/CatalogueRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>

class FlexGrid;

namespace modMainModule {

// The answers of the question last opened, as the entry window shows them (by option index).
inline QStringList AnswerDisplayTexts; // rebased HTML of each option
inline QStringList BlankAnswerTexts; // a second copy for fill-in-the-blanks questions
inline QStringList BlankAnswerParts; // the parts of a fill-in-the-blanks answer (modUtility::SplitBlankAnswers)
inline int BlankCount = 0; // their number when two or more, else 0

} // namespace modMainModule

class clsQuestionEntry : public CatalogueRecord
{
public:
    static constexpr int kMaxAnswers = 11; // option indexes 0 to 10
    static constexpr int kMaxSequences = 13; // correct-sequence positions 0 to 12

    clsQuestionEntry();

    // --- the question list ---------------------------------------------------------------------
    // One page of the question list, newest first, into the grid (18 columns: running number, ids,
    // plain text, marks, parents, flags, approval picture, time stamp, sub-type). Id filters are comma
    // lists of digits; dates are "dd/MM/yyyy" (the to-date is exclusive). A question number drops
    // every other filter but the user's subject rights; a number that is not all digits lists nothing.
    // False after the error box.
    bool RetriveGrid(FlexGrid* grid, const QString& boardIds, const QString& classIds, const QString& subjectIds,
        const QString& chapterIds, const QString& topicIds, const QString& questionText, long& p_navigate,
        const QString& questionId, const QString& userId, const QString& fromDate, const QString& toDate);
    // The list text of a stored question: plain text, "Contains image..." for a picture alone.
    static QString ListText(const QString& storedText);

    // --- opening a question ----------------------------------------------------------------------
    // Reads the question's options (in the order written) into the record and the answer arrays.
    // baseType is the question's base type; chosenTypeId the type id chosen in the window. False when
    // the question has none, or after the error box.
    bool RetriveAnswerDetail(qint64 questionId, int& baseType, qint64 chosenTypeId);
    // Reads the question's reference row into QuestionYear_Id and Question_Year. False after the error box.
    bool RetriveQuestionYearDetail(qint64 questionId);

    // A stored question's row as the entry window shows it; values as stored (texts scrambled).
    struct StoredQuestion
    {
        QVariant typeId, levelId, subTypeId, approved, marks, duration;
        QVariant text, hint, explanation, groupId, tag, demo, questionOnly, probable;
    };
    // None when no question has the number.
    std::optional<StoredQuestion> LoadQuestion(qint64 questionId);
    // The board, class, subject, chapter and topic (0 for none) of a question; none when the
    // question or one of its parents above the chapter is missing.
    std::optional<std::array<qint64, 5>> QuestionParents(qint64 questionId);
    // The subject of a question's chapter; null when the question or its chapter is missing.
    QVariant QuestionSubject(qint64 questionId);
    // The user written down as the question's operator (its first operator row); null when none.
    QVariant QuestionOperator(qint64 questionId);
    // The stored (scrambled) passage of a group; null when the group has no passage row.
    QVariant StoredPassage(qint64 groupId);
    bool PassageExists(qint64 groupId);
    // The ids of the stored tests' question rows that name the question (each once); none when no
    // test uses it.
    QStringList TestsUsingQuestion(qint64 questionId);
    // Whether new questions start approved (T_Configuration.ApproveStatus).
    bool ApprovalSetting();

    // Number of stored answers found by the last detail load; 0 when none.
    qint64 m_curAnswerCount = 0;
    // Rows in the right column named by the row pictures of a match-the-pairs answer; 0 when none.
    int m_matchPairRows = 0;

    qint64 Question_Id() const { return m_Question_Id; }
    void Question_Id(qint64 value) { m_Question_Id = value; }
    qint64 Chapter_Id() const { return m_Chapter_Id; }
    void Chapter_Id(qint64 value) { m_Chapter_Id = value; }
    qint64 Topic_Id() const { return m_Topic_Id; }
    void Topic_Id(qint64 value) { m_Topic_Id = value; }
    qint64 QuestionType_Id() const { return m_QuestionType_Id; }
    void QuestionType_Id(qint64 value) { m_QuestionType_Id = value; }
    qint64 SubQuestionType_Id() const { return m_SubQuestionType_Id; }
    void SubQuestionType_Id(qint64 value) { m_SubQuestionType_Id = value; }
    qint64 UserQuestionType_Id() const { return m_UserQuestionType_Id; }
    void UserQuestionType_Id(qint64 value) { m_UserQuestionType_Id = value; }
    qint64 QuestionLevel_Id() const { return m_QuestionLevel_Id; }
    void QuestionLevel_Id(qint64 value) { m_QuestionLevel_Id = value; }

    const QString& Question_Text() const { return m_Question_Text; }
    void Question_Text(const QString& value) { m_Question_Text = value; }
    // Hint, explanation and passage: a blank value is held as "".
    const QString& Question_Hint() const { return m_Question_Hint; }
    void Question_Hint(const QString& value);
    double Marks() const { return m_Marks; }
    void Marks(double value); // held to four decimal places
    double duration() const { return m_duration; }
    void duration(double value) { m_duration = value; }
    const QString& Explanation() const { return m_Explanation; }
    void Explanation(const QString& value);
    const QString& ComprehensionQue() const { return m_ComprehensionQue; }
    void ComprehensionQue(const QString& value);
    const QString& CurruntUser() const { return m_CurruntUser; }
    void CurruntUser(const QString& value) { m_CurruntUser = value; }
    qint64 Demo_Question() const { return m_Demo_Question; }
    void Demo_Question(qint64 value) { m_Demo_Question = value; }
    qint64 QuestionYear_Id() const { return m_QuestionYear_Id; }
    void QuestionYear_Id(qint64 value) { m_QuestionYear_Id = value; }
    const QString& Question_Year() const { return m_Question_Year; }
    void Question_Year(const QString& value) { m_Question_Year = value; }

    // Option properties: an index outside 0..10 (0..12 for Correct_Sequence) raises error 9.
    qint64 Answer_ID(int index) const;
    void Answer_ID(int index, qint64 value);
    qint64 IsCorrect(int index) const;
    void IsCorrect(int index, qint64 value);
    QString Answer_text(int index) const;
    void Answer_text(int index, const QString& value);
    qint64 Correct_Sequence(int index) const;
    void Correct_Sequence(int index, qint64 value);

    qint64 ContentImage_Id() const { return m_ContentImage_Id; }
    void ContentImage_Id(qint64 value) { m_ContentImage_Id = value; }
    const QString& Image_Path() const { return m_Image_Path; }
    void Image_Path(const QString& value) { m_Image_Path = value; }
    qint64 Question_Only() const { return m_Question_Only; }
    void Question_Only(qint64 value) { m_Question_Only = value; }
    qint64 Probable_Question() const { return m_Probable_Question; }
    void Probable_Question(qint64 value) { m_Probable_Question = value; }
    qint64 QuestionGroup_ID() const { return m_QuestionGroup_ID; }
    void QuestionGroup_ID(qint64 value) { m_QuestionGroup_ID = value; }
    // The question starts a new group: Update takes the group's id inside its transaction (the id
    // shown when "New Group" was ticked is only a guess, as another user may save a group first)
    // and leaves it in QuestionGroup_ID.
    bool NewGroup() const { return m_NewGroup; }
    void NewGroup(bool value) { m_NewGroup = value; }
    bool IsApproved() const { return m_IsApproved; }
    void IsApproved(bool value) { m_IsApproved = value; }
    // What an import gives a new question in place of the save's own: its RecordGUID (made before
    // the question is stored; a passage the question starts takes it too) and the time stamp of all
    // its rows, which then also fills their InsertedDate. Empty: a new GUID, the time of the save.
    const QString& RecordGUID() const { return m_RecordGUID; }
    void RecordGUID(const QString& value) { m_RecordGUID = value; }
    const QString& TimeStamp() const { return m_TimeStamp; }
    void TimeStamp(const QString& value) { m_TimeStamp = value; }

    // Writes the record in one transaction (a savepoint inside a caller's transaction): mode 0 adds it
    // as a new question, mode 1 rewrites Question_Id. Options 0 to answerCount - 1 are written; after
    // an edit exactly those remain. False after a rollback, the message having been shown.
    bool Update(int p_intmode, int p_intAnswerCount);
    // Adds the record as a new question as Update(0) does, for an importer: errors go to the caller
    // (nothing is shown) and nothing of the question is kept. An importer that undoes a failed
    // question itself, within its own transaction, passes ownSavepoint false: the rows are then
    // written without the savepoint that otherwise holds them together, and a failure may leave
    // some of them for the caller to undo.
    void Insert(int answerCount, bool ownSavepoint = true);

    // Removes a question with everything that hangs on it in one transaction (a savepoint inside a
    // caller's), the group passage when its last question goes. False after a rollback (message shown).
    bool Delete(qint64 p_curQuestion_Id);
    // The same for the import's take-back: no message; a busy database is tried once more.
    bool ImportDelete(qint64 questionId);

    // [0] the names of the custom tests that use some of the given questions, joined by ",";
    // [1] those question ids, in the order given. Both "" when no test uses any.
    QStringList QuestionsInCustomTests(const QString& strQuestions);

    // GroupID of the passage row of the group, 0 when there is none.
    qint64 CheckGroupid(qint64 groupId);
    // RecordGUID of the passage row of the group, "" when there is none.
    QString CheckGUID(qint64 groupId);
    // GroupId of the question, 0 when the question is missing or has none.
    qint64 GetGroupID(qint64 questionId);
    // Number of questions of the group.
    qint64 GetCountQuestion(qint64 groupId);

private:
    void write(int mode, int answerCount, bool ownSavepoint = true);
    QVariant givenStamp(const QString& stamp) const;
    void insertAnswer(int index, qint64 questionId, const QString& stamp);
    void insertQuestionYear(qint64 questionId);
    void insertPassage(const QString& stamp);
    void updatePassage(qint64 groupId);
    void deleteRows(qint64 questionId, qint64 groupId);
    void deleteQuestion(qint64 questionId);

    qint64 m_Question_Id = 0;
    qint64 m_Chapter_Id = 0;
    qint64 m_Topic_Id = 0;
    qint64 m_QuestionLevel_Id = 0;
    qint64 m_QuestionType_Id = 0;
    qint64 m_SubQuestionType_Id = 0;
    qint64 m_UserQuestionType_Id = 0;
    QString m_Question_Text;
    QString m_Question_Hint;
    double m_Marks = 0;
    double m_duration = 0;
    QString m_Explanation;
    QString m_CurruntUser;
    QString m_ComprehensionQue;
    qint64 m_Demo_Question = 0;
    qint64 m_QuestionGroup_ID = 0;
    bool m_NewGroup = false;
    qint64 m_QuestionYear_Id = 0;
    QString m_Question_Year;
    bool m_IsApproved = false;
    QString m_RecordGUID;
    QString m_TimeStamp;
    std::array<qint64, kMaxAnswers> m_Answer_ID {};
    std::array<qint64, kMaxAnswers> m_IsCorrect {};
    std::array<QString, kMaxAnswers> m_Answer_text {};
    std::array<qint64, kMaxSequences> m_Correct_Sequence {};
    qint64 m_ContentImage_Id = 0;
    QString m_Image_Path;
    qint64 m_Question_Only = 0;
    qint64 m_Probable_Question = 0;
};
