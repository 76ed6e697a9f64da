/*
 * Builds a comma-separated driver list from the display variables the environment sets, in table
 * order.
 */
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/window/window_console.h"

namespace kalendici::platform {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 2> kDisplayVariables{{
    {"DISPLAY", "x11"},
    {"WAYLAND_DISPLAY", "wayland"},
}};

}  // namespace

std::string desktop_video_drivers() {
    std::string drivers;
    for (const auto& [variable, driver] : kDisplayVariables) {
        const char* display = std::getenv(variable);
        // Set but empty counts as unset: an empty DISPLAY with WAYLAND_DISPLAY=wayland-0 gives
        // "wayland", without a leading comma.
        if (display == nullptr || *display == '\0') continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

}  // namespace kalendici::platform
