#include "app/window_console_factory.h"

#include <stdexcept>

#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/pixel/standard_font.h"
#include "platform/window/window_console.h"

namespace kalendici::app {

std::unique_ptr<platform::Console> open_window_console(const RuntimeOptions&) {
    std::optional<platform::StandardFont> font = platform::find_standard_font();
    if (!font) throw std::runtime_error(platform::message(platform::Message::window_without_font));
    return std::make_unique<platform::WindowConsole>(std::make_shared<const platform::StandardFont>(std::move(*font)),
                                                     platform::desktop_video_drivers(), platform::write_error_message);
}

}  // namespace kalendici::app
