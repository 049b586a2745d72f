#include "papers/SectionComments.h"

#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/Error.h"

namespace papers {

namespace {

// Jet's number for a value that does not compare with the column's type.
constexpr long kErrTypeMismatch = 3464;

// The mark as the number it is compared as; a null variant for none.
QVariant markNumber(const QVariant& mark)
{
    if (mark.isNull() || !mark.isValid())
        return {};
    const QString text = mark.toString().trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double value = mark.typeId() == QMetaType::QString ? text.toDouble(&ok) : mark.toDouble(&ok);
    if (!ok)
        throw platform::Error(kErrTypeMismatch, QStringLiteral("Data type mismatch in criteria expression."));
    return value;
}

QString lookUp(
    const char* column, qint64 customTestId, qint64 questionTypeId, const QString& sectionName, const QVariant& mark)
{
    QString sql = QStringLiteral("select %1 from T_Comment where CustomTestID = ? and QuestionTypeID = ?")
                      .arg(QLatin1String(column));
    QVariantList params { customTestId, questionTypeId };
    if (!sectionName.isEmpty()) {
        // Section names compare without regard to case, as names do everywhere in the program.
        sql += QStringLiteral(" and SectionName = ? collate FOLDCASE");
        params << sectionName;
        const QVariant number = markNumber(mark);
        if (!number.isNull()) {
            sql += QStringLiteral(" and Mark = ?");
            params << number;
        }
    }
    // The table has no key: its rows stand in the order the store wrote the blueprint.
    sql += QStringLiteral(" order by rowid limit 1");
    const QVariant value = modMainModule::SharedConnection().scalar(sql, params);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QString GetComments(qint64 customTestId, qint64 questionTypeId, const QString& sectionName, const QVariant& mark)
{
    return lookUp("comment", customTestId, questionTypeId, sectionName, mark);
}

QString GetCommentFont(qint64 customTestId, qint64 questionTypeId, const QString& sectionName, const QVariant& mark)
{
    return lookUp("commentFont", customTestId, questionTypeId, sectionName, mark);
}

} // namespace papers
