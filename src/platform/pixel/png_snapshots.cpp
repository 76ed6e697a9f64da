/*
 * Registers an observer on the console that renders the screen and writes it to a PNG at each
 * wait. One overload finds the font and hands it, or null, to the other, which does the
 * registering.
 */
#include "platform/pixel/png_snapshots.h"

#include "platform/base/messages.h"
#include "platform/base/utf8.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/png_writer.h"

namespace kalendici::platform {

void attach_png_snapshots(Console& console, const std::string& file, const ErrorReport& report) {
    std::optional<StandardFont> font = find_standard_font();
    attach_png_snapshots(console, file, font ? std::make_shared<const StandardFont>(std::move(*font)) : nullptr,
                         report);
}

void attach_png_snapshots(Console& console, const std::string& file, std::shared_ptr<const StandardFont> font,
                          ErrorReport report) {
    if (!font) {
        report(message(Message::png_without_font));
        return;
    }
    // The observer owns its captures, sharing the font, so they last as long as it does. It is
    // mutable because the flag changes between waits.
    console.add_wait_observer([file, font = std::move(font), report = std::move(report),
                               write_error_reported = false](const ScreenModel& screen) mutable {
        try {
            write_png(path_of_utf8(file), render_screen(screen, *font));
        } catch (const PngWriteError& error) {
            // The flag silences only the report; the next wait writes again.
            if (write_error_reported) return;
            write_error_reported = true;
            report(error.what());
        }
    });
}

}  // namespace kalendici::platform
