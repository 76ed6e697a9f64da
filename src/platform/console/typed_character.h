// What a character typed as Unicode gives as a key: the ten Croatian letters their 7-bit codes,
// as a keyboard layout of the 7-bit convention gave them; other characters of code page 437
// their byte; anything else nothing.
#pragma once

#include <optional>

namespace kalendici::platform {

std::optional<int> key_for_typed_character(char32_t character);

}  // namespace kalendici::platform
