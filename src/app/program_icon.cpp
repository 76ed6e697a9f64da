#include "app/program_icon.h"

#include "platform/console/plain_console.h"
#include "platform/pixel/image_scaling.h"
#include "reminder/reminder_icon.h"

namespace kalendici::app {

static_assert(reminder::kIconColumns * platform::kCellWidth == kIconDrawnSize);
static_assert(reminder::kIconRows * platform::kGlyphHeight == kIconDrawnSize);

platform::RgbaImage program_icon(const platform::StandardFont& font, int size) {
    // Drawn into a console that shows nothing: only its screen model is rendered.
    platform::PlainConsole canvas;
    reminder::draw_icon(canvas);
    const platform::RgbaImage drawn =
        platform::cropped_image(platform::render_screen(canvas.screen(), font), 0, 0, kIconDrawnSize, kIconDrawnSize);
    return size == kIconDrawnSize ? drawn : platform::scaled_image(drawn, size, size);
}

}  // namespace kalendici::app
