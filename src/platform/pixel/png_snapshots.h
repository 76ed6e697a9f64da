// The //PNG:FILE runtime option: each time the program waits for a key, the screen is also
// written to FILE as a PNG of the pixel backend, so the last wait leaves the last screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

// Receives a message as one line (UTF-8, without the program's name or a line end).
using ErrorReport = std::function<void(std::string_view message)>;

// Looks for the standard font once, now.
void attach_png_snapshots(Console& console, const std::string& file, const ErrorReport& report);

// Without a font the missing font is reported once, now, and no PNG is written. A failed write
// is reported once; later waits still try again. The program goes on either way.
void attach_png_snapshots(Console& console, const std::string& file, std::shared_ptr<const StandardFont> font,
                          ErrorReport report);

}  // namespace kalendici::platform
