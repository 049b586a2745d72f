#pragma once

// The picture buttons of the upload windows: a caption in bold white on the program's own button
// picture, the roll-over picture while the pointer is on it. The caption label carries the
// control's name and reports the clicks.

#include <QRect>
#include <QString>

class QWidget;
namespace platform {
class ClickableImage;
}

namespace upload {

platform::ClickableImage* makeCaptionButton(
    QWidget* parent, const QString& name, const QString& caption, const QRect& place);

} // namespace upload
