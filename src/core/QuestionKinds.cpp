#include "core/QuestionKinds.h"

#include "platform/Database.h"

#include <QVariant>

namespace questionkinds {

qint64 baseTypeOf(db::Connection& connection, qint64 typeId)
{
    const QVariant base = connection.scalar(
        QStringLiteral("SELECT QuestionTypeID1 FROM CC_QuestionType WHERE QuestionTypeID = ?"), { typeId });
    return base.isNull() ? 0 : base.toLongLong();
}

} // namespace questionkinds
