// The window's size: the pixel image scaled by the largest whole number that fits the desktop's
// usable area, and never smaller than the image itself.
#pragma once

#include <algorithm>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

constexpr int window_scale(int usable_width, int usable_height) {
    return std::max(1, std::min(usable_width / kImageWidth, usable_height / kImageHeight));
}

}  // namespace kalendici::platform
