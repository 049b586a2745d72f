/*
 * Turns stored, scrambled texts into the HTML the export layouts paste in: each text is
 * unscrambled, cut to its HTML body and cleaned with cleanBody and alignToMiddle. guardedBuild
 * wraps a whole layout build and turns an error into an alert and an empty result.
 */
#include "export/ExportTexts.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"
#include "richcontent/modHTML.h"

namespace exportdata {

namespace {

const QString kBR = QStringLiteral("<BR>");

} // namespace

QString cleanBody(QString text)
{
    // Each pattern goes through CleanHTMLBody in turn, in this order: breaks, then non-breaking
    // spaces, then the word-processor paragraph opener.
    for (const QString& find :
        { kBR, QStringLiteral("&nbsp;"), QStringLiteral("<P class=MsoNormal style=\"MARGIN: 1in 1in 1pt\">") })
        text = modHTML::CleanHTMLBody(text, find);
    return text;
}

QString alignToMiddle(QString text)
{
    text.replace(QStringLiteral("align=absMiddle"), QStringLiteral("align=Middle"));
    text.replace(QStringLiteral("align=baseline"), QStringLiteral("align=Middle"));
    return text;
}

QString cleanQuestionText(const QString& stored, bool alignMiddle)
{
    QString text = modUtility::GetHTMLBody(modMainModule::DecryptText(stored, 1));
    if (alignMiddle)
        text = alignToMiddle(text);
    text.remove(QStringLiteral("\r\n"));
    text = cleanBody(text);
    // Up to four breaks the opening paragraphs became go; a break after the text has begun parts two
    // paragraphs (a sentence and the picture under it) and stays, or their words would run together.
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = text.indexOf(kBR);
        const QString before = text.left(at);
        if (at < 0 || before.contains(QStringLiteral("<IMG"), Qt::CaseInsensitive)
            || !modHTML::StripHTMLTags(before).remove(QStringLiteral("&nbsp;")).trimmed().isEmpty())
            break;
        text.remove(at, kBR.size());
    }
    // Everything up to and including the first left-aligned paragraph opener is dropped, wherever
    // it lies; with none, the text stays whole.
    const QString left = QStringLiteral("<P align=left>");
    const qsizetype at = text.indexOf(left);
    if (at >= 0)
        text = text.mid(at + left.size());
    return text;
}

QString noteText(const QString& stored, bool keepParagraphs)
{
    QString text = modUtility::GetHTMLBody(modMainModule::DecryptText(stored, 1));
    // Hints pass through cleanBody; explanations skip it, so their paragraphs reach the layout.
    if (!keepParagraphs)
        text = cleanBody(text);
    text = modHTML::RemoveVMLShapeTypes(modUtility::GetHTMLBody(alignToMiddle(text)));
    // The zero-margin word-processor paragraph becomes the middle-aligned paragraph the layouts
    // also open their own cells with.
    text.replace(QStringLiteral("<P class=MsoNormal style=\"MARGIN: 0in 0in 0pt\">"),
        QStringLiteral("<p style=\"vertical-align:middle\">"));
    return text;
}

QString guardedBuild(const std::function<QString()>& build)
{
    QString description;
    long number = -1;
    try {
        // The wait cursor lives only inside the try block, so it is gone before the alert opens.
        platform::WaitCursor wait;
        return build();
    } catch (const platform::Error& e) {
        description = e.description();
        number = e.number();
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    }
    // A platform::Error supplies its own number; any other std::exception shows number -1 with its
    // what() text.
    modMainModule::ShowAlert(QString(), number, description, 16, modMainModule::AppTitle);
    return QString();
}

} // namespace exportdata
