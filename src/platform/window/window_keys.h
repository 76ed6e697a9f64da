// The keys of the window as the terminal gives the same keys: the screens' key codes for the
// named keys, control codes for Ctrl+letter (Ctrl+C is 3), the unlisted key for keys that have
// no code of their own, and typed text as the 7-bit letters and code-page bytes it stands for.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

namespace kalendici::platform {

// Alt+Enter and F11 switch between the window and full screen; they are no key of the program.
bool switches_full_screen(SDL_Keycode key, Uint16 modifiers);

// The key a key press gives, or nothing when the press types text (which arrives on its own as
// text input) or is a modifier key alone.
std::optional<int> key_for_key_press(SDL_Keycode key, Uint16 modifiers);

// Appends the keys that typed UTF-8 text gives, one for each character.
void append_typed_text_keys(const char* utf8, std::deque<int>& keys);

}  // namespace kalendici::platform
