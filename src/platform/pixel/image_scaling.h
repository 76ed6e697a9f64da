// Pictures of the pixel backend cut and made smaller or larger: the program's icon is a part of
// a screen at the sizes desktops ask for.
#pragma once

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

// The rectangle of `width` by `height` pixels from (x, y), which must lie within the image.
RgbaImage cropped_image(const RgbaImage& image, int x, int y, int width, int height);

// The image at `width` by `height` pixels: each new pixel is the average of the part of the
// picture it covers, each old pixel weighed by how much of it is covered, in whole numbers, so
// that the same picture always gives the same bytes. Sharp where the sizes divide, without the
// patterns that taking one pixel of several leaves. Meant for opaque pictures: alpha is
// averaged as a colour is.
RgbaImage scaled_image(const RgbaImage& image, int width, int height);

}  // namespace kalendici::platform
