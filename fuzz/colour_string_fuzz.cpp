// The colour-string reader on any text: it never fails, every entry it reads gives colour
// numbers of 0..15 and a blink only while the blink mode is on, and an entry reads the same
// alone as inside a list.
// fuzz-sources: src/toolkit/colour.cpp src/platform/console/video_kit.cpp src/platform/console/vestiges.cpp src/platform/console/console.cpp src/platform/console/screen_model.cpp src/platform/console/click_map.cpp src/platform/base/local_clock.cpp src/platform/base/calendar_time.cpp
// fuzz-options: -max_len=128
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/colour.h"

using kalendici::toolkit::read_colour_entry;
using kalendici::toolkit::read_colour_list;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool blink_mode : {false, true}) {
        const auto entries = read_colour_list(text, blink_mode);
        if (entries.empty()) std::abort();
        for (const auto& entry : entries) {
            if (!entry) continue;
            if (entry->foreground > 15 || entry->background > 15) std::abort();
            if (entry->blink && !blink_mode) std::abort();
        }
        const auto first = read_colour_entry(text, blink_mode);
        if (first.has_value() != entries.front().has_value()) std::abort();
        if (first && !(*first == *entries.front())) std::abort();
    }
    return 0;
}
