/*
 * Reads and writes CC_QuestionType through the shared connection. The three list queries share one
 * row reader and differ only in how they filter on kLastBuiltInId. Each write runs in its own
 * transaction. Update and remove refuse ids at or below kLastBuiltInId before opening it, and
 * insert refuses a generated id in that range. Names are stored trimmed and in capitals, while
 * name checks compare trimmed names case-folded, so typed lowercase still finds a stored
 * capitalised name.
 */
#include "catalogue/QuestionTypeStore.h"

#include "core/Globals.h"
#include "core/Ids.h"
#include "core/SharedConnection.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/Database.h"
#include "platform/Error.h"

namespace {

db::Connection& connection()
{
    return modMainModule::SharedConnection();
}

QList<QuestionTypeRow> readTypes(const QString& sql, const QVariantList& params = {})
{
    db::Recordset rs;
    rs.open(connection(), sql, params);
    QList<QuestionTypeRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({ rs.field(QStringLiteral("QuestionTypeID")).toLongLong(),
            rs.text(QStringLiteral("QuestionTypeName")), rs.field(QStringLiteral("QuestionTypeID1")).toLongLong() });
    return rows;
}

// A user type is written only above the built-in ids.
void requireUserType(qint64 id)
{
    // Id 0 and negative ids fall here too and are refused with error 5.
    if (id <= QuestionTypeStore::kLastBuiltInId)
        throw platform::Error(5, QStringLiteral("Built-in question types cannot be changed."));
}

} // namespace

QList<QuestionTypeRow> QuestionTypeStore::allTypes()
{
    return readTypes(QStringLiteral("SELECT QuestionTypeID, QuestionTypeName, QuestionTypeID1 FROM CC_QuestionType"));
}

QList<QuestionTypeRow> QuestionTypeStore::builtInTypes()
{
    return readTypes(QStringLiteral("SELECT QuestionTypeID, QuestionTypeName, QuestionTypeID1 FROM CC_QuestionType "
                                    "WHERE QuestionTypeID <= ?"),
        { kLastBuiltInId });
}

QList<QuestionTypeRow> QuestionTypeStore::userTypes()
{
    return readTypes(QStringLiteral("SELECT QuestionTypeID, QuestionTypeName, QuestionTypeID1 FROM CC_QuestionType "
                                    "WHERE QuestionTypeID > ? ORDER BY QuestionTypeName, QuestionTypeID"),
        { kLastBuiltInId });
}

QString QuestionTypeStore::typeName(qint64 id)
{
    const QVariant name = connection().scalar(
        QStringLiteral("SELECT QuestionTypeName FROM CC_QuestionType WHERE QuestionTypeID = ?"), { id });
    // A NULL answer gives an empty string; any other name comes back trimmed.
    return name.isNull() ? QString() : name.toString().trimmed();
}

QString QuestionTypeStore::storedName(const QString& name)
{
    return name.trimmed().toUpper();
}

bool QuestionTypeStore::nameTaken(const QString& name, qint64 exceptId)
{
    // Both sides are trimmed and FOLDCASE ignores case, so "  Essay " matches a stored "ESSAY".
    // The row with exceptId is left out, which lets an edit keep its own name.
    const QVariant count = connection().scalar(
        QStringLiteral("SELECT COUNT(*) FROM CC_QuestionType WHERE TRIM(QuestionTypeName) = ? COLLATE FOLDCASE "
                       "AND QuestionTypeID <> ?"),
        { name.trimmed(), exceptId });
    return count.toLongLong() > 0;
}

qint64 QuestionTypeStore::questionCount(qint64 id)
{
    return connection()
        .scalar(QStringLiteral("SELECT COUNT(QuestionID) FROM CC_Question WHERE QuestionTypeID = ?"), { id })
        .toLongLong();
}

qint64 QuestionTypeStore::insert(const QString& name, qint64 categoryId)
{
    db::Connection& conn = connection();
    db::Transaction tx(conn);
    // Inside the transaction, which holds the write lock: nobody else can take the same id.
    const qint64 id
        = modMainModule::Max_IDForUserType(QStringLiteral("QuestionTypeID"), QStringLiteral("CC_QuestionType"));
    const QString guid = modRecordGUID::CreateGUID();
    // Both checks come before the INSERT, so a refused id or a GUID of the wrong length throws
    // with nothing written and commit never reached.
    if (id <= kLastBuiltInId || guid.size() != 38)
        throw platform::Error(5, QStringLiteral("No id could be given to the new question type."));
    conn.execute(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1, "
                                "LastUpdateDate, RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, 1)"),
        { id, storedName(name), categoryId, modUtility::DbTimeStamp(), guid });
    tx.commit();
    return id;
}

qint64 QuestionTypeStore::update(qint64 id, const QString& name, qint64 categoryId)
{
    // The built-in check runs before the transaction opens. A fresh GUID is made on every call,
    // but the CASE uses it only when the stored RecordGUID is NULL or blank.
    requireUserType(id);
    db::Connection& conn = connection();
    db::Transaction tx(conn);
    // A type written before types carried an identity gets one now.
    const qint64 changed = conn.execute(
        QStringLiteral("UPDATE CC_QuestionType SET QuestionTypeName = ?, QuestionTypeID1 = ?, LastUpdateDate = ?, "
                       "dataSyncState = 1, RecordGUID = CASE WHEN TRIM(IFNULL(RecordGUID, '')) = '' THEN ? "
                       "ELSE RecordGUID END WHERE QuestionTypeID = ?"),
        { storedName(name), categoryId, modUtility::DbTimeStamp(), modRecordGUID::CreateGUID(), id });
    // The answer is the count of rows changed, 0 when no type has the id.
    tx.commit();
    return changed;
}

qint64 QuestionTypeStore::remove(qint64 id)
{
    requireUserType(id);
    db::Connection& conn = connection();
    db::Transaction tx(conn);
    // The row is deleted by id alone; the answer is 0 when none matched.
    const qint64 deleted = conn.execute(QStringLiteral("DELETE FROM CC_QuestionType WHERE QuestionTypeID = ?"), { id });
    tx.commit();
    return deleted;
}
