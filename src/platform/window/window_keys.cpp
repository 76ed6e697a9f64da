#include "platform/window/window_keys.h"

#include <array>
#include <utility>

#include "platform/console/keys.h"
#include "platform/console/typed_character.h"

namespace kalendici::platform {

namespace {

constexpr std::array<std::pair<SDL_Keycode, int>, 15> kNamedKeys{{
    {SDLK_HOME, key::kHome},
    {SDLK_END, key::kEnd},
    {SDLK_PAGEUP, key::kPageUp},
    {SDLK_PAGEDOWN, key::kPageDown},
    {SDLK_UP, key::kUp},
    {SDLK_DOWN, key::kDown},
    {SDLK_LEFT, key::kLeft},
    {SDLK_RIGHT, key::kRight},
    {SDLK_RETURN, key::kEnter},
    {SDLK_KP_ENTER, key::kEnter},
    {SDLK_ESCAPE, key::kEscape},
    {SDLK_BACKSPACE, key::kBackspace},
    {SDLK_DELETE, key::kDelete},
    {SDLK_INSERT, key::kInsert},
    {SDLK_TAB, key::kTab},
}};

// The keypad with Num Lock off moves the cursor, as the terminal's keypad does; with it on its
// digits arrive as text.
constexpr std::array<std::pair<SDL_Keycode, int>, 11> kKeypadMovement{{
    {SDLK_KP_7, key::kHome},
    {SDLK_KP_1, key::kEnd},
    {SDLK_KP_9, key::kPageUp},
    {SDLK_KP_3, key::kPageDown},
    {SDLK_KP_8, key::kUp},
    {SDLK_KP_2, key::kDown},
    {SDLK_KP_4, key::kLeft},
    {SDLK_KP_6, key::kRight},
    {SDLK_KP_0, key::kInsert},
    {SDLK_KP_PERIOD, key::kDelete},
    {SDLK_KP_5, key::kUnlisted},
}};

// Keys that type their character whatever Num Lock says.
constexpr std::array<SDL_Keycode, 4> kKeypadText{SDLK_KP_DIVIDE, SDLK_KP_MULTIPLY, SDLK_KP_MINUS, SDLK_KP_PLUS};

constexpr std::array<SDL_Keycode, 12> kModifierKeys{
    SDLK_LCTRL, SDLK_RCTRL, SDLK_LSHIFT,   SDLK_RSHIFT,       SDLK_LALT,       SDLK_RALT,
    SDLK_LGUI,  SDLK_RGUI,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK, SDLK_MODE,
};

template <std::size_t N>
std::optional<int> look_up(const std::array<std::pair<SDL_Keycode, int>, N>& table, SDL_Keycode key) {
    for (const auto& [listed, code] : table)
        if (listed == key) return code;
    return std::nullopt;
}

template <std::size_t N>
bool listed(const std::array<SDL_Keycode, N>& keys, SDL_Keycode key) {
    for (const SDL_Keycode listed_key : keys)
        if (listed_key == key) return true;
    return false;
}

// Keys that stand for a character have their Unicode character as their SDL code.
bool is_character_key(SDL_Keycode key) { return key > 0 && (key & SDLK_SCANCODE_MASK) == 0; }

// Ctrl with a key of the control row gives its control code; with any other character key it
// has no code. Right Alt is left alone: it is AltGr, which types characters.
std::optional<int> key_with_ctrl_or_alt(SDL_Keycode key, Uint16 modifiers) {
    if ((modifiers & KMOD_LALT) != 0) return key::kUnlisted;
    if (key >= 'a' && key <= 'z') return key - 'a' + 1;
    if (key == '@' || (key >= '[' && key <= '_')) return key & 0x1F;
    return key::kUnlisted;
}

}  // namespace

bool switches_full_screen(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

std::optional<int> key_for_key_press(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_TAB && (modifiers & KMOD_SHIFT) != 0) return key::kUnlisted;
    if (const auto named = look_up(kNamedKeys, key)) return named;
    if ((modifiers & KMOD_NUM) == 0)
        if (const auto movement = look_up(kKeypadMovement, key)) return movement;
    if (is_character_key(key))
        return (modifiers & (KMOD_CTRL | KMOD_LALT)) != 0 ? key_with_ctrl_or_alt(key, modifiers) : std::nullopt;
    // A dead key or a key the keyboard map does not know composes text or is nothing.
    if (key == SDLK_UNKNOWN || listed(kModifierKeys, key) || listed(kKeypadText, key)) return std::nullopt;
    if (look_up(kKeypadMovement, key)) return std::nullopt;
    return key::kUnlisted;
}

void append_typed_text_keys(const char* utf8, std::deque<int>& keys) {
    // In the machine's own byte order, so that each four bytes read as one character.
    constexpr const char* kCharacters = SDL_BYTEORDER == SDL_LIL_ENDIAN ? "UTF-32LE" : "UTF-32BE";
    auto* const characters =
        reinterpret_cast<Uint32*>(SDL_iconv_string(kCharacters, "UTF-8", utf8, SDL_strlen(utf8) + 1));
    if (characters == nullptr) return;
    for (const Uint32* character = characters; *character != 0; ++character)
        // A character without a code of its own (a typed euro sign) is still a key press.
        keys.push_back(key_for_typed_character(static_cast<char32_t>(*character)).value_or(key::kUnlisted));
    SDL_free(characters);
}

}  // namespace kalendici::platform
