/*
 * Packs the answers of a question's blanks into one stored text and unpacks it; Join puts the
 * separator before every part.
 */
#include "core/BlankAnswers.h"

namespace modUtility {

QString JoinBlankAnswers(const QStringList& parts)
{
    QString joined;
    for (const QString& part : parts) {
        joined += kBlankSeparator;
        joined += part;
    }
    return joined;
}

QStringList SplitBlankAnswers(const QString& stored)
{
    // Join's output starts with the separator. Any other text is split at "#", and "" yields one
    // empty part.
    if (stored.startsWith(kBlankSeparator))
        return stored.mid(1).split(kBlankSeparator);
    return stored.split(QLatin1Char('#'));
}

} // namespace modUtility
