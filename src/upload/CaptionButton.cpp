/*
 * Builds the upload buttons' shared look: bold 8.25-point Verdana with the roll-over face.
 */
#include "upload/CaptionButton.h"

namespace upload {

windowkit::ButtonLook captionButtonLook()
{
    windowkit::ButtonLook look;
    look.font = windowkit::verdana(8.25, true);
    look.face = windowkit::ButtonFace::RollOver;
    return look;
}

} // namespace upload
