/*
 * Resolves question type ids to the built-in kinds they behave as, reading a user type's base from
 * CC_QuestionType, and writes lists of kinds as SQL id lists.
 */
#include "core/QuestionKinds.h"

#include "core/Settings.h"
#include "platform/Database.h"

#include <QStringList>
#include <QVariant>

namespace questionkinds {

qint64 baseTypeOf(db::Connection& connection, qint64 typeId)
{
    const QVariant base = connection.scalar(
        QStringLiteral("SELECT QuestionTypeID1 FROM CC_QuestionType WHERE QuestionTypeID = ?"), { typeId });
    // A null scalar means either no row or a row naming no base type; both give 0.
    return base.isNull() ? 0 : base.toLongLong();
}

QString sqlList(std::initializer_list<Kind> kinds)
{
    QStringList ids;
    for (const Kind kind : kinds)
        ids << QString::number(int(kind));
    return ids.join(QLatin1Char(','));
}

qint64 kindOf(qint64 typeId)
{
    return typeId > kLastBuiltInType ? modMainModule::GetQuestionTypeID1(typeId) : typeId;
}

} // namespace questionkinds
