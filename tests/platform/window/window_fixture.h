// A window console on SDL's dummy video driver, which keeps every frame in memory: what the
// window shows is read back from its surface, and keys are SDL events pushed into its queue.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/pixel/pixel_renderer.h"
#include "platform/window/window_console.h"

namespace kalendici::testing {

inline std::shared_ptr<const platform::StandardFont> system_font() {
    static const auto font = [] {
        std::optional<platform::StandardFont> found = platform::find_standard_font();
        return found ? std::make_shared<const platform::StandardFont>(std::move(*found)) : nullptr;
    }();
    return font;
}

// Where a console reports a display that does not answer: the displays of these tests do.
inline void report_nothing(std::string_view) {}

inline std::unique_ptr<platform::WindowConsole> dummy_window_console() {
    if (!system_font()) return nullptr;
    return std::make_unique<platform::WindowConsole>(system_font(), "dummy", report_nothing);
}

// What the window shows now, as RGBA.
inline platform::RgbaImage window_pixels(const platform::WindowConsole& console) {
    SDL_Window* const window = SDL_GetWindowFromID(console.window_id());
    if (window == nullptr) return {};
    SDL_Surface* const rgba = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return {};
    platform::RgbaImage image{rgba->w, rgba->h, {}};
    const auto row_bytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        image.pixels.insert(image.pixels.end(), row, row + row_bytes);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace kalendici::testing
