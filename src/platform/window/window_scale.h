// The window's size: the pixel image scaled by the largest whole number that fits the desktop's
// usable area, and never smaller than the image itself; and the most it may be resized to.
#pragma once

#include <algorithm>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

constexpr int window_scale(int usable_width, int usable_height) {
    return std::max(1, std::min(usable_width / kImageWidth, usable_height / kImageHeight));
}

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The largest the window may grow: the area the displays cover, never less than the image.
constexpr WindowSize largest_window_size(int displays_width, int displays_height) {
    return {std::max(kImageWidth, displays_width), std::max(kImageHeight, displays_height)};
}

}  // namespace kalendici::platform
