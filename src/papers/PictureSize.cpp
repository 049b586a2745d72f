#include "papers/PictureSize.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/QuestionImages.h"
#include "core/modFileUtils.h"
#include "platform/LocalPicture.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace papers {

namespace {

const QString kSrc = QStringLiteral("src=\"");

QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A picture is looked for only where the stored texts keep pictures: in an "images" folder (a
// database's "db/images" among them), the folders the rebasing knows.
bool inImagesFolder(const QString& path)
{
    return slashes(path).contains(QLatin1String("/images/"));
}

// The path the stored text's rebasing gives this one picture.
QString rebased(const QString& path, const QString& sourceFolder)
{
    const QString text = modUtility::RebaseImagePaths(kSrc + path + QLatin1Char('"'), sourceFolder);
    return text.mid(kSrc.size(), text.size() - kSrc.size() - 1);
}

double axisCm(int pixels, int dotsPerMeter, int noResolution)
{
    if (dotsPerMeter <= 0 || dotsPerMeter == noResolution)
        return pixels * 2.54 / 96.0;
    return pixels * 100.0 / dotsPerMeter;
}

struct PictureCache
{
    QHash<QString, DecodedPicture> pictures;
};

PictureCache* g_pictureCache = nullptr;
std::atomic<qint64> g_pictureDecodes = 0;

DecodedPicture decode(const QString& path)
{
    DecodedPicture out;
    ++g_pictureDecodes;
    const QByteArray bytes = platform::readRegularFile(path, platform::kMaxPictureBytes);
    if (bytes.isEmpty())
        return out;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(platform::kMaxDecodedPictureMegabytes);
    QByteArray format = reader.format();
    if (format == "jpg")
        format = "jpeg";
    const QImage image = reader.read();
    if (image.isNull())
        return out;
    out.readable = true;
    out.bytes = bytes;
    out.format = format;
    out.sizeCm = naturalSizeCm(image);
    return out;
}

QString cacheKey(const QString& path)
{
    return QDir::cleanPath(slashes(path));
}

} // namespace

PictureDecodeScope::PictureDecodeScope()
{
    if (!g_pictureCache) {
        g_pictureCache = new PictureCache;
        m_owner = true;
    }
}

PictureDecodeScope::~PictureDecodeScope()
{
    if (m_owner) {
        delete g_pictureCache;
        g_pictureCache = nullptr;
    }
}

DecodedPicture DecodePicture(const QString& path)
{
    if (!g_pictureCache)
        return decode(path);
    const QString key = cacheKey(path);
    auto found = g_pictureCache->pictures.constFind(key);
    if (found == g_pictureCache->pictures.constEnd())
        found = g_pictureCache->pictures.insert(key, decode(path));
    return found.value();
}

PictureDecodeAhead::PictureDecodeAhead(const QStringList& paths, bool helpHere)
{
    if (!g_pictureCache)
        return;
    QSet<QString> seen;
    for (const QString& path : paths) {
        const QString key = cacheKey(path);
        if (g_pictureCache->pictures.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        m_keys << key;
        m_files << path;
    }
    // One picture is decoded where it is asked for; the threads pay off from two on.
    if (m_files.size() < 2) {
        m_keys.clear();
        m_files.clear();
        return;
    }
    m_decoded.resize(size_t(m_files.size()));
    const qsizetype cores = std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 8);
    // Working here too, the caller is one of the threads; else it goes on with its own work.
    const qsizetype helpers = std::max<qsizetype>(std::min(cores, m_files.size()) - (helpHere ? 1 : 0), 1);
    try {
        for (qsizetype t = 0; t < helpers; ++t)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to spare: what the ones started leave, finish() decodes here.
    }
    if (helpHere)
        finish();
}

PictureDecodeAhead::~PictureDecodeAhead()
{
    finish();
}

void PictureDecodeAhead::work()
{
    for (qsizetype i; (i = m_next++) < m_files.size();)
        m_decoded[size_t(i)] = decode(m_files.at(i));
}

void PictureDecodeAhead::finish()
{
    if (m_files.isEmpty())
        return;
    work();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // The scope that was open when the decoding began is still the one open.
    for (qsizetype i = 0; i < m_files.size() && g_pictureCache; ++i)
        g_pictureCache->pictures.insert(m_keys.at(i), std::move(m_decoded[size_t(i)]));
    m_keys.clear();
    m_files.clear();
    m_decoded.clear();
}

qint64 PictureDecodeCount()
{
    return g_pictureDecodes;
}

QSizeF naturalSizeCm(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // A reader that finds no resolution in the file leaves the one every new image gets.
    const QImage fresh(1, 1, QImage::Format_Mono);
    return { axisCm(picture.width(), picture.dotsPerMeterX(), fresh.dotsPerMeterX()),
        axisCm(picture.height(), picture.dotsPerMeterY(), fresh.dotsPerMeterY()) };
}

double GetMaxImageSize(const QString& html, const QString& sourceFolder)
{
    double widest = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = html.indexOf(kSrc, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + kSrc.size();
        const qsizetype end = html.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            break;
        from = end + 1;
        const QString path = html.mid(start, end - start);
        if (!inImagesFolder(path))
            continue;
        const QString file = rebased(path, sourceFolder);
        // Only a regular file is opened: a src naming a pipe or a device would stall the build.
        if (!modFileUtils::FileExists(slashes(file))) {
            modMainModule::ShowAlert(QStringLiteral("GetMaxImageSize"), -1,
                QStringLiteral("Image File ") + file + QStringLiteral(" is missing."), 0, modMainModule::AppTitle);
            continue;
        }
        const DecodedPicture picture = DecodePicture(slashes(file));
        if (!picture.readable) {
            modMainModule::ShowAlert(QString(), -1,
                QStringLiteral("Invalid picture\r\nin frmQuizloom.GetMaxImageSize at line 5: ") + file, 0,
                modMainModule::AppTitle);
            continue;
        }
        widest = std::max(widest, picture.sizeCm.width());
    }
    return widest;
}

void WidePictureReport::notePaper(qint64 questionId, double widthCm)
{
    if (widthCm <= kMaxTwoColumnPictureCm)
        return;
    paperTooWide = true;
    questionIds += QString::number(questionId) + QLatin1Char(',');
}

void WidePictureReport::noteAnswers(qint64 questionId, double widthCm)
{
    if (widthCm <= kMaxTwoColumnPictureCm)
        return;
    answersTooWide = true;
    questionIds += QString::number(questionId) + QLatin1Char(',');
}

} // namespace papers
