/*
 * Builds the export path from a folder and three names. Any blank name gives no result. Otherwise
 * the names are joined by underscores, passed through papers::SafeFileName, and added to the
 * folder, with a separator put in when the folder lacks one.
 */
#include "export/ExportTarget.h"

#include "papers/PaperExport.h"

namespace exportdata {

std::optional<QString> exportTarget(
    const QString& folder, const QString& board, const QString& className, const QString& subject)
{
    for (const QString* part : { &board, &className, &subject })
        if (part->trimmed().isEmpty())
            return std::nullopt;
    QString name = board + QLatin1Char('_') + className + QLatin1Char('_') + subject;
    // For example, board "A..B" gives "A_B_Class_Subject" before the safe-name step.
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    name = papers::SafeFileName(name, 5); // ".docx"
    if (name.trimmed().isEmpty())
        return std::nullopt;
    QString target = folder;
    if (!target.endsWith(QLatin1Char('/')) && !target.endsWith(QLatin1Char('\\')))
        target += QLatin1Char('/');
    return target + name;
}

} // namespace exportdata
