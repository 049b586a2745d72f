#pragma once

// What a shown text may pull in from outside itself: local picture files, read as the program reads
// every picture (platform/LocalPicture.h), and nothing else. A stored or imported text names any
// path it likes; a device, a pipe, a huge file or a style sheet must not stall or exhaust the
// program, so only regular files below a size cap are read.

#include "platform/LocalPicture.h"

#include <QString>
#include <QTextBrowser>
#include <QVariant>

class QImage;
class QTextDocument;
class QUrl;

namespace richcontent {

// Largest picture file a text may show, and largest style sheet of the program's own.
inline constexpr qint64 kMaxPictureBytes = platform::kMaxPictureBytes;
inline constexpr qint64 kMaxStyleSheetBytes = 256 * 1024;

using platform::readRegularFile;

// The picture a text names (a path or a file: URL); a null image when it is not a readable regular
// local picture file below the cap.
QImage loadLocalPicture(const QUrl& name);

// The answer a text widget gives its document for a resource: a picture through loadLocalPicture,
// a placeholder where that fails, nothing for style sheets and pages. Never null: a null answer
// makes the document (and its picture handler) read the named file itself.
QVariant loadTextResource(int type, const QUrl& name);

// The style sheet of a text's look made applicable by Qt's importer, whose selectors only match
// lower-case element names.
QString importableStyleSheet(const QString& css);

// A read-only browser that fetches nothing and reads pictures through loadTextResource.
class SafeTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit SafeTextBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace richcontent
