// The key codes the screens read.
#pragma once

namespace kalendici::platform {

// Key codes of the keys the screens read; a character key answers its byte.
namespace key {
inline constexpr int kNone = 0;
inline constexpr int kHome = 1;
inline constexpr int kPageDown = 3;
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDelete = 7;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPageUp = 18;
inline constexpr int kLeft = 19;
inline constexpr int kInsert = 22;
inline constexpr int kDown = 24;
inline constexpr int kEscape = 27;
// A key the keyboard reports that has no code of its own (F1, Alt+x, Shift+Tab, a character
// code page 437 lacks): outside every range the screens act on, so it only ends a wait.
inline constexpr int kUnlisted = 0x100;

// A character that came from a paste, not from the keyboard, carries this bit: pasted text is
// text for the field being edited and never a command.
inline constexpr int kPastedBit = 0x10000;
constexpr int pasted(int character) { return character | kPastedBit; }
constexpr bool is_pasted(int code) { return (code & kPastedBit) != 0; }
constexpr int pasted_character(int code) { return code & ~kPastedBit; }
}  // namespace key

}  // namespace kalendici::platform
