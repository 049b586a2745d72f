/*
 * Answers the paper builders' lookups through the shared connection, each with one statement whose
 * first column is read. Single values go through firstValue, and lists go through joinColumn,
 * which steps every row and joins the first column with commas. A question id list is spliced into
 * the SQL text only after checkedIds accepts it, while test, subject, section and chapter values
 * are bound as parameters. GetQuestionTypeLists writes the module-level ObjectiveTypeIDList,
 * SubjectiveTypeIDList and CurrentAnswerType, and QuestionTypeOrder calls it and then reads those
 * lists.
 */
#include "papers/PaperData.h"

#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QLocale>
#include <cmath>

namespace modMainModule {

namespace {

// Jet's number for a statement it cannot parse, which a bad id list used to make.
constexpr long kErrSyntax = 3075;

QVariant firstValue(const QString& sql, qint64 id)
{
    return SharedConnection().scalar(sql, { id });
}

QString firstText(const QString& sql, qint64 id)
{
    const QVariant value = firstValue(sql, id);
    return value.isNull() ? QString() : value.toString();
}

// Through WholeNumberOf, a Null value becomes 0 and a value stored as a fraction is rounded.
qint64 firstNumber(const QString& sql, qint64 id)
{
    return WholeNumberOf(firstValue(sql, id));
}

// The id list is spliced into the statement, so it must be nothing but ids.
QString checkedIds(const QString& questionIds)
{
    // The check runs before any statement is built, so a malformed list raises kErrSyntax with the
    // text quoted instead of reaching the SQL.
    if (!core::isIdList(questionIds, core::Blanks::Allowed))
        throw platform::Error(kErrSyntax, QStringLiteral("Not a list of question ids: \"%1\"").arg(questionIds));
    return questionIds;
}

QString numberText(const QVariant& value)
{
    // Doubles print in their shortest form, so 2.5 gives "2.5" and 3.0 gives "3", with a decimal
    // point whatever the locale; 64-bit integers print as plain digits, and anything else uses
    // QVariant's own text.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    return value.toString();
}

QString joinColumn(const QString& sql, const QVariantList& params)
{
    db::Statement st(SharedConnection(), sql);
    st.bindAll(params);
    QStringList values;
    // Each row adds one entry, so a statement with no rows joins to "".
    while (st.step())
        values << numberText(st.value(0));
    return values.join(QLatin1Char(','));
}

} // namespace

qint64 WholeNumberOf(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Double)
        return qint64(std::nearbyint(value.toDouble()));
    return value.toLongLong();
}

QStringList QuestionTypeOrder(const QString& questionIds)
{
    GetQuestionTypeLists(questionIds);
    QString list = ObjectiveTypeIDList + SubjectiveTypeIDList;
    // Every entry in both lists ends with ",", so objective "1,2," plus subjective "5," makes
    // "1,2,5,", and chop drops the last comma. With no types both lists are empty, and the result
    // is an empty list rather than a list holding one "".
    list.chop(1);
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

bool IsObjectiveType(qint64 questionTypeId, qint64 baseTypeId)
{
    const auto objective = [](qint64 id) { return id == 1 || id == 2 || id == 4 || (id >= 11 && id <= 14); };
    // Either id is enough, so a custom type whose base type is 2 prints in the objective group
    // even though its own id is outside the set.
    return objective(questionTypeId) || objective(baseTypeId);
}

QString GetQuestionTypeName(qint64 questionTypeId)
{
    return firstText(
        QStringLiteral("select QuestionTypeName from CC_QuestionType where QuestionTypeID = ?"), questionTypeId);
}

QString GetBaseQuestionTypeName(qint64 questionTypeId)
{
    return GetQuestionTypeName(questionkinds::baseTypeOf(SharedConnection(), questionTypeId));
}

QString GetChapterName(qint64 chapterId)
{
    return firstText(QStringLiteral("select ChapterName from CC_Chapter where ChapterID = ?"), chapterId);
}

QString GetChapterTipsTricks(qint64 chapterId)
{
    return firstText(QStringLiteral("select TipsTricks from CC_Chapter where ChapterID = ?"), chapterId);
}

QString GetSubjectName(qint64 subjectId)
{
    return firstText(QStringLiteral("select SubjectName from CC_Subject where SubjectID = ?"), subjectId);
}

QString GetSubjectTipsTricks(qint64 subjectId)
{
    const QString tips = firstText(QStringLiteral("select TipsTricks from CC_Subject where SubjectID = ?"), subjectId);
    return tips == QLatin1String(" ") ? QString() : tips;
}

qint64 GetChapterNumberOfQuestion(qint64 questionId)
{
    return firstNumber(QStringLiteral("select ChapterNumber from CC_Chapter where ChapterID in "
                                      "(select ChapterID from CC_Question where QuestionID = ?)"),
        questionId);
}

qint64 GetGroupIDOfQuestion(qint64 questionId)
{
    return firstNumber(QStringLiteral("select GroupId from CC_Question where QuestionID = ?"), questionId);
}

QString GetSubjectsOfCustomTest(qint64 customTestId)
{
    return joinColumn(QStringLiteral("select distinct SubjectID from T_CustomTestSubject where CustomTestID = ? "
                                     "and SubjectID is not null order by SubjectID"),
        { customTestId });
}

QStringList GetSubjectQuestionIDs(
    qint64 customTestId, qint64 subjectId, const std::optional<QString>& section, qint64 chapterId)
{
    QString sql = QStringLiteral(
        "SELECT CC_Question.QuestionID FROM T_CustomTestQues"
        " INNER JOIN T_CustomTest ON T_CustomTest.CustomTestID = T_CustomTestQues.CustomTestID"
        " INNER JOIN T_CustomTestSubject ON T_CustomTestSubject.CustomTestID = T_CustomTest.CustomTestID"
        " INNER JOIN CC_Question ON CC_Question.QuestionID = T_CustomTestQues.QuestionID"
        " INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID"
        " INNER JOIN CC_Subject ON CC_Subject.SubjectID = T_CustomTestSubject.SubjectID"
        "   AND CC_Subject.SubjectID = CC_Chapter.SubjectID"
        " WHERE T_CustomTestQues.CustomTestID = ? AND T_CustomTestSubject.SubjectID = ?");
    QVariantList params { customTestId, subjectId };
    if (section) {
        // IFNULL turns a Null section into "", so passing "" selects the questions that sit
        // outside any section.
        sql += QStringLiteral(" AND IFNULL(T_CustomTestQues.SectionName, '') = ?");
        params << *section;
    }
    // A chapterId of 0 adds no chapter filter.
    if (chapterId != 0) {
        sql += QStringLiteral(" AND CC_Question.ChapterID = ?");
        params << chapterId;
    }
    sql += QStringLiteral(" ORDER BY T_CustomTestQues.ID");
    const QString ids = joinColumn(sql, params);
    // Splitting "" would give one empty entry, so a subject with no matching questions answers an
    // empty list.
    return ids.isEmpty() ? QStringList() : ids.split(QLatin1Char(','));
}

QString GetChaptersOfQuestions(const QString& questionIds)
{
    return joinColumn(QStringLiteral("select distinct ChapterID from CC_Question where QuestionID in (%1) "
                                     "and ChapterID is not null order by ChapterID")
                          .arg(checkedIds(questionIds)),
        {});
}

QString GetDistinctMarks(const QString& questionIds)
{
    // A Null mark is one more 0: it must not make a second group of 0 marks.
    return joinColumn(QStringLiteral("select distinct ifnull(Marks, 0) as M from CC_Question where QuestionID in (%1) "
                                     "order by M")
                          .arg(checkedIds(questionIds)),
        {});
}

void GetQuestionTypeLists(const QString& questionIds)
{
    // Both lists are cleared first, so the early return for a set with no types leaves them empty
    // instead of holding the previous set's types.
    ObjectiveTypeIDList.clear();
    SubjectiveTypeIDList.clear();
    const QString types = joinColumn(QStringLiteral("select distinct QuestionTypeID from CC_Question where "
                                                    "QuestionID in (%1) and QuestionTypeID is not null "
                                                    "order by QuestionTypeID")
                                         .arg(checkedIds(questionIds)),
        {});
    if (types.isEmpty())
        return;
    for (const QString& type : types.split(QLatin1Char(','))) {
        const qint64 id = type.toLongLong();
        // This is overwritten on every pass, and the types come in ascending order, so it ends at
        // the base type of the highest type id. The same value also picks the group for the
        // current type.
        CurrentAnswerType = static_cast<int>(GetQuestionTypeID1(id));
        (IsObjectiveType(id, CurrentAnswerType) ? ObjectiveTypeIDList : SubjectiveTypeIDList)
            += type + QLatin1Char(',');
    }
}

} // namespace modMainModule
