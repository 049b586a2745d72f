#pragma once

// The look of the upload windows' picture buttons (windowkit::pictureButton): a caption in bold
// white on the program's own button picture, the roll-over picture while the pointer is on it.

#include "controls/WindowKit.h"

namespace upload {

windowkit::ButtonLook captionButtonLook();

} // namespace upload
