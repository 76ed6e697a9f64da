// The key decoder on any bytes: every key it answers is a key code of 1..255 (a pasted one a
// character of 0x20..0xFF marked as pasted), the code of a key without one, or a mouse event of
// a press or a wheel notch at a place it survives in its code, and bytes that arrive in two
// pieces decode to the same keys as the same bytes in one piece. The first byte chooses where
// the rest is cut.
// fuzz-sources: src/platform/terminal/key_decoder.cpp src/platform/console/typed_character.cpp src/platform/base/cp437.cpp
// fuzz-options: -max_len=256
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "platform/terminal/key_decoder.h"

using kalendici::platform::KeyDecoder;

namespace {

std::deque<int> decode(std::string_view first, std::string_view second) {
    KeyDecoder decoder;
    std::deque<int> keys;
    decoder.feed(first, keys);
    decoder.feed(second, keys);
    decoder.flush(keys);
    if (decoder.waiting()) std::abort();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = data[0] % (bytes.size() + 1);
    const std::deque<int> whole = decode(bytes, {});
    namespace mouse = kalendici::platform::mouse;
    for (const int code : whole) {
        if (code == kalendici::platform::key::kUnlisted) continue;
        if (mouse::is_event(code)) {
            const mouse::Event event = mouse::event_of(code);
            if (static_cast<int>(event.action) > static_cast<int>(mouse::Action::wheel_down)) std::abort();
            if (mouse::code(event) != code) std::abort();
            continue;
        }
        const int least = kalendici::platform::key::is_pasted(code) ? 0x20 : 1;
        const int character = kalendici::platform::key::pasted_character(code);
        if (character < least || character > 255) std::abort();
    }
    if (decode(bytes.substr(0, cut), bytes.substr(cut)) != whole) std::abort();
    return 0;
}
