// The program's icon as a picture: the reminder's panel in miniature (reminder/reminder_icon.h)
// drawn by the pixel renderer, at the sizes desktops ask for. The window shows it as its own,
// and the build writes it out for the desktop's icon theme.
#pragma once

#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::app {

// The icon's square as the renderer draws it, 144 pixels a side.
inline constexpr int kIconDrawnSize = 144;

// The icon at `size` x `size` pixels, drawn with `font` for its few letters.
platform::RgbaImage program_icon(const platform::StandardFont& font, int size);

}  // namespace kalendici::app
