// The picture at any size, drawn sharp: first made larger by the whole number at or above the
// wanted scale, every pixel repeated (so that each pixel, and each cell edge with it, stays one
// block), then made smoothly smaller to the wanted size with a triangle filter whose width
// follows the reduction, as ImageMagick's "-filter point -resize" then "-filter triangle
// -resize" does. No column or row is doubled and none is lost, and at a whole-number scale the
// result is the picture's pixels repeated, exactly.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

// `width` and `height` are at least 1; the result is opaque.
RgbaImage sharp_scale(const RgbaImage& image, int width, int height);

// The same for a picture that changes a little at a time, as the screen does: the rows of the
// result that the changed rows of the picture reach are worked out again, the others kept.
class SharpScaler {
public:
    // The result rows [first, end) that the last scale() changed.
    struct ChangedRows {
        int first = 0;
        int end = 0;
    };

    const RgbaImage& scale(const RgbaImage& image, int width, int height);
    const RgbaImage& scaled() const& { return scaled_; }
    RgbaImage scaled() && { return std::move(scaled_); }
    ChangedRows changed_rows() const { return changed_; }

    // Every target pixel of one axis: the first source pixel it takes from, and the weights of
    // the `span` source pixels from there (unused ones weigh 0), in fixed point.
    struct AxisTaps {
        int span = 0;
        std::vector<int> first;
        std::vector<std::uint32_t> weights;
    };

private:
    // The rows of the result that the changed source rows reach, at a whole scale and at others.
    void repeat_rows(const RgbaImage& image, const std::vector<bool>& changed);
    void filter_rows(const RgbaImage& image, const std::vector<bool>& changed);

    RgbaImage source_;
    AxisTaps across_;
    AxisTaps down_;
    // The source's rows filtered across, with fraction bits kept for the second pass; at a
    // whole scale not needed.
    std::vector<std::uint16_t> widened_;
    RgbaImage scaled_;
    ChangedRows changed_;
};

}  // namespace kalendici::platform
