/*
 * Makes a random RecordGUID with QUuid in braced upper-case form, reports any failure, and answers
 * "" in that case.
 */
#include "core/modRecordGUID.h"

#include "core/Alert.h"
#include "platform/Error.h"

#include <QUuid>

namespace modRecordGUID {

QString CreateGUID()
{
    try {
        const QUuid id = QUuid::createUuid();
        // A null id is thrown so it is reported through the same catch as any other error.
        if (id.isNull())
            throw platform::Error(5, QStringLiteral("No GUID could be created."));
        return id.toString(QUuid::WithBraces).toUpper();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("modRecordGUID - CreateGUID"), e);
        return QString();
    }
}

} // namespace modRecordGUID
