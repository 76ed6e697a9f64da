// The window's sizes and the picture's place in it: the window opens at the largest whole scale
// of the pixel image that fits the desktop's usable area; whatever size it is given later, or
// in full screen, the picture is as large as fits, centred, with black around it.
#pragma once

#include <algorithm>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The smallest the window may be made: the picture at half its size, still readable.
inline constexpr WindowSize kSmallestWindow{kImageWidth / 2, kImageHeight / 2};

// Where the picture lies in an area of the window, in its pixels.
struct PicturePlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PicturePlace&) const = default;
};

// As large as fits in the area with the image's proportions, centred; the side that does not
// fill the area rounded to the nearest pixel. A whole multiple of the image where the area
// holds one on the side that limits it.
constexpr PicturePlace picture_place(int area_width, int area_height) {
    PicturePlace place;
    if (area_width * kImageHeight <= area_height * kImageWidth) {
        place.width = area_width;
        place.height = (area_width * kImageHeight + kImageWidth / 2) / kImageWidth;
    } else {
        place.height = area_height;
        place.width = (area_height * kImageWidth + kImageHeight / 2) / kImageHeight;
    }
    place.left = (area_width - place.width) / 2;
    place.top = (area_height - place.height) / 2;
    return place;
}

// The window's first size: the image at the largest whole scale that fits the usable area, or,
// on a desktop smaller than the image, as large as fits there, never below the smallest size.
constexpr WindowSize first_window_size(int usable_width, int usable_height) {
    const int scale = std::min(usable_width / kImageWidth, usable_height / kImageHeight);
    if (scale >= 1) return {kImageWidth * scale, kImageHeight * scale};
    const PicturePlace fit =
        picture_place(std::max(usable_width, kSmallestWindow.width), std::max(usable_height, kSmallestWindow.height));
    return {fit.width, fit.height};
}

// The largest the window may grow: the area the displays cover, never less than the smallest.
constexpr WindowSize largest_window_size(int displays_width, int displays_height) {
    return {std::max(kSmallestWindow.width, displays_width), std::max(kSmallestWindow.height, displays_height)};
}

struct CellPlace {
    int row = 0;
    int column = 0;
    bool operator==(const CellPlace&) const = default;
};

// The screen's cell under a pixel of the area the picture was placed in; outside rows 0..24 or
// columns 0..79 beside the picture.
constexpr CellPlace cell_at(const PicturePlace& place, int x, int y) {
    const auto below = [](long long numerator, long long denominator) {
        const long long quotient = numerator / denominator;
        return static_cast<int>(quotient * denominator > numerator ? quotient - 1 : quotient);
    };
    if (place.width <= 0 || place.height <= 0) return {-1, -1};
    return {below(static_cast<long long>(y - place.top) * kRows, place.height),
            below(static_cast<long long>(x - place.left) * kColumns, place.width)};
}

}  // namespace kalendici::platform
