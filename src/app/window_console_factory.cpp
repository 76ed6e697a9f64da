/*
 * Puts together the console that shows the program in a desktop window: the standard font is found
 * first, since both the icon and the console need it.
 */
#include "app/window_console_factory.h"

#include <stdexcept>

#include "app/program_icon.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/pixel/standard_font.h"
#include "platform/window/window_console.h"

namespace kalendici::app {

namespace {

// The size window managers most often show a window's own icon at, or scale it from.
constexpr int kWindowIconSize = 64;

}  // namespace

std::unique_ptr<platform::Console> open_window_console(const RuntimeOptions&) {
    std::optional<platform::StandardFont> font = platform::find_standard_font();
    // run_program catches this, prints its text and ends with status 1.
    if (!font) throw std::runtime_error(platform::message(platform::Message::window_without_font));
    auto shared_font = std::make_shared<const platform::StandardFont>(std::move(*font));
    // The icon has to be drawn before the next statement moves shared_font into the console, which
    // leaves this pointer empty.
    platform::RgbaImage icon = program_icon(*shared_font, kWindowIconSize);
    return std::make_unique<platform::WindowConsole>(std::move(shared_font), platform::desktop_video_drivers(),
                                                     platform::write_error_message, std::move(icon));
}

}  // namespace kalendici::app
