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

// Looks for the standard font once, now, and reports on standard error.
void attach_png_snapshots(Console& console, const std::string& file);

// Receives a report as one line, without its line end.
using ErrorReport = std::function<void(std::string_view line)>;

// Without a font the missing font is reported once, now, and no PNG is written. A failed write
// is reported once; later waits still try again. The program goes on either way.
void attach_png_snapshots(Console& console, const std::string& file, std::shared_ptr<const StandardFont> font,
                          ErrorReport report);

}  // namespace kalendici::platform
