#include "core/QuestionKinds.h"

#include "core/Settings.h"
#include "platform/Database.h"

#include <QVariant>

namespace questionkinds {

qint64 baseTypeOf(db::Connection& connection, qint64 typeId)
{
    const QVariant base = connection.scalar(
        QStringLiteral("SELECT QuestionTypeID1 FROM CC_QuestionType WHERE QuestionTypeID = ?"), { typeId });
    return base.isNull() ? 0 : base.toLongLong();
}

qint64 kindOf(qint64 typeId)
{
    return typeId > kLastBuiltInType ? modMainModule::GetQuestionTypeID1(typeId) : typeId;
}

} // namespace questionkinds
