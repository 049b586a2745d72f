/*
 * Stores a presentation's slides as flash cards of one chosen chapter and names, finds and copies
 * the media files that go with them. TransferSlides checks the window's choices, extracts the
 * slide texts, and finds the chapter from the number that starts the chapter entry. It then writes
 * one card per slide inside a batched transaction, committing each card as its own record. For
 * each slide with media on, GetSortedMediaFile picks the source name by position, MediaBaseName
 * forms the target name and FindMediaFile copies the matching sound or animation file.
 */
#include "import/SlideTransfer.h"

#include "core/Alert.h"
#include "core/Scrambler.h"
#include "core/SharedConnection.h"
#include "core/modFileUtils.h"
#include "core/modRecordGUID.h"
#include "import/SlideImportQueries.h"
#include "import/modExtractData.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace SlideTransfer {

namespace {

const QString kValidation = QStringLiteral("PPT Validation Error");

// Files only, hidden ones included, in the order the file system lists them, since no sort is
// asked for.
QStringList filesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
}

// The slide-number part of an error: "<number>: \r\n<description>".
QString errorText(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return QString::number(error->number()) + QStringLiteral(": \r\n") + error->description();
    // Not one of ours (memory that ran out): said in our words, never in the library's.
    return QString::number(platform::readFailureNumber(e)) + QStringLiteral(": \r\n")
        + platform::readFailureText(e, QStringLiteral("The presentation"));
}

// The number at the start of a chapter entry ("1.5) Motion" -> "1.5").
QString chapterNumberText(const QString& entry)
{
    // Optional leading spaces, then digits with at most one decimal part; an entry like "Motion"
    // or ") 1" gives "".
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(entry);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

bool ValidPrefix(const QString& prefix)
{
    // The "*" lets an empty prefix pass.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]*$"));
    return allowed.match(prefix).hasMatch();
}

QString MediaBaseName(const QString& prefix, const QString& chapterNumber, int slide)
{
    // For example, prefix "bio", chapter "1.5" and slide 7 give "bio_c1_5s007", and a blank prefix
    // gives "c1_5s007"; the width 3 is a minimum, so slide 1234 stays "1234".
    QString base = prefix.trimmed().isEmpty() ? QString() : prefix.trimmed() + QLatin1Char('_');
    QString chapter = chapterNumber;
    chapter.replace(QLatin1Char('.'), QLatin1Char('_'));
    return base + QLatin1Char('c') + chapter + QLatin1Char('s')
        + QStringLiteral("%1").arg(slide, 3, 10, QLatin1Char('0'));
}

QString GetSortedMediaFile(const QString& folder, int i)
{
    QStringList names;
    for (const QString& name : filesOf(folder))
        names << name.toLower();
    // The lower-cased names are compared by their UTF-8 bytes, so "B.mp3" and "a.mp3" come out as
    // "a.mp3", "b.mp3"; the returned name is lower-case, which is why FindMediaFile matches
    // without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return i >= 1 && i <= names.size() ? names.at(i - 1) : QString();
}

QString FindMediaFile(
    const QString& sourceFolder, const QString& targetFolder, const QString& baseName, const QString& sourceFile)
{
    if (sourceFile.isEmpty())
        return {};
    // The last four characters are dropped as the extension: "slide1.jpg" gives the stem "slide1",
    // and a name of four characters or fewer gives an empty stem.
    const QString stem = sourceFile.left(qMax<qsizetype>(0, sourceFile.size() - 4));
    const QStringList present = filesOf(sourceFolder);
    // The first extension in this order that has a file wins; the result is whatever CopyMediaFile
    // returns for it.
    for (const char* extension : { ".mp3", ".wav", ".swf" }) {
        const QString wanted = stem + QLatin1String(extension);
        // The listing was lower-cased: find the real name of the file.
        const auto real = std::find_if(present.cbegin(), present.cend(),
            [&](const QString& name) { return name.compare(wanted, Qt::CaseInsensitive) == 0; });
        if (real == present.cend())
            continue;
        return modFileUtils::CopyMediaFile(sourceFolder, targetFolder, *real, baseName + QLatin1String(extension));
    }
    return {};
}

QString GetMediaFileAt(const QString& folder, int n)
{
    const QStringList names = filesOf(folder);
    return n >= 1 && n <= names.size() ? names.at(n - 1) : QString();
}

QString NextFreeMediaName(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists(name))
        return name;
    const int dot = int(name.indexOf(QLatin1Char('.')));
    // The stem ends at the first "." while the extension is what QFileInfo takes after the last
    // one, so "a.b.mp3" gives stem "a" and ".mp3".
    QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = QFileInfo(name).suffix();
    const QString ext = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    int k = 0;
    const int underscore = int(stem.indexOf(QLatin1Char('_')));
    // Trace: "c1s001_2.mp3" is taken, so the digit 2 sets k to 3 and the stem to "c1s001";
    // "c1s001.mp3" is returned if free, else "c1s001_3.mp3", "c1s001_4.mp3" and on. Only the one
    // digit after "_" is read ("_12" gives k = 2). Without "_", a taken "a.mp3" leads to
    // "a_0.mp3".
    if (underscore >= 0) {
        const QChar digit = underscore + 1 < stem.size() ? stem.at(underscore + 1) : QChar();
        if (digit.isDigit())
            k = digit.digitValue() + 1;
        stem = stem.left(underscore);
    }
    if (!dir.exists(stem + ext))
        return stem + ext;
    for (;; ++k) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(k) + ext;
        if (!dir.exists(candidate))
            return candidate;
    }
}

int TransferSlides(const SlideImportChoices& c)
{
    using modMainModule::ShowAlert;
    // The choices are checked in this order and only the first missing one is reported.
    const struct
    {
        bool missing;
        const char* text;
    } checks[] = { { !c.boardChosen, "Please select Board." }, { !c.classChosen, "Please select Class." },
        { !c.subjectChosen, "Please select Subject." }, { c.chapterText.isEmpty(), "Please select Chapter." },
        { c.presentationPath.isEmpty(), "Please select a PPT file." } };
    for (const auto& check : checks)
        if (check.missing) {
            ShowAlert(QString(), -1, QLatin1String(check.text), 64, kValidation);
            return 0;
        }
    if (!ValidPrefix(c.prefix)) {
        ShowAlert(QString(), -1, QStringLiteral("The extra prefix may hold letters, digits, \"-\" and \"_\" only."), 64,
            kValidation);
        return 0;
    }

    db::Connection& conn = modMainModule::SharedConnection();
    // slide stays 0 until the storing loop starts, so the message names a slide only for failures
    // from that point on.
    int slide = 0;
    try {
        modExtractData::ExtractSlideData(c.presentationPath);
        // Slides are read from index 1 and index 0 is never stored; an empty list gives -1, no
        // cards and a result of 1.
        const int slides = int(modExtractData::SlideTexts.size()) - 1;
        const QString number = chapterNumberText(c.chapterText);
        // A chapter entry without a leading number skips the lookup and is reported as a chapter
        // that is not available.
        const qint64 chapterId
            = number.isEmpty() ? 0 : SlideImportQueries::ChapterIdOf(conn, c.subjectId, number.toDouble());
        if (chapterId == 0) {
            dialogs::plainMessage(
                QStringLiteral("No Chapter No.") + QString::number(c.chapterItem) + QStringLiteral(" is available."),
                64, QStringLiteral("PPT Import Error"));
            return 0;
        }
        db::BatchedTransaction batch(conn);
        for (slide = 1; slide <= slides; ++slide) {
            SlideImportQueries::FlashCard card;
            card.chapterId = chapterId;
            card.sequence = slide;
            card.text = modMainModule::EncryptText(modExtractData::SlideTexts.at(slide).trimmed(), 1);
            card.recordGuid = modRecordGUID::CreateGUID();
            QString media;
            if (c.media)
                media = FindMediaFile(c.mediaSourceFolder, c.mediaTargetFolder, MediaBaseName(c.prefix, number, slide),
                    GetSortedMediaFile(c.mediaSourceFolder, slide));
            // A single space, not an empty string, marks a card without media.
            card.mediaFile = media.isEmpty() ? QStringLiteral(" ") : media;
            batch.beginRecord();
            try {
                SlideImportQueries::InsertFlashCard(conn, card);
                batch.commitRecord();
            } catch (...) {
                if (batch.recordOpen())
                    batch.rollbackRecord();
                try {
                    batch.finish();
                } catch (...) {
                    batch.abandon();
                }
                throw;
            }
        }
        batch.finish();
    } catch (const std::exception& e) {
        QString text = errorText(e);
        if (slide > 0)
            text += QStringLiteral("\r\nSlide %1 was not stored; the slides before it are.").arg(slide);
        ShowAlert(QString(), -1, text, 64, QStringLiteral("Transfer-Slides Error"));
        return 0;
    }
    return 1;
}

} // namespace SlideTransfer
