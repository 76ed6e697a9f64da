#include <windows.h>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/base/ascii_case.h"
#include "platform/base/charset_converter.h"
#include "platform/base/plain_text.h"

namespace kalendici::platform {

namespace {

// The sets a locale's name may give, folded (charset_name_key), and their code pages.
constexpr std::array<std::pair<std::string_view, UINT>, 17> kCodePages{{
    {"iso88591", 28591},
    {"iso88592", 28592},
    {"iso88593", 28593},
    {"iso88594", 28594},
    {"iso88595", 28595},
    {"iso88596", 28596},
    {"iso88597", 28597},
    {"iso88598", 28598},
    {"iso88599", 28599},
    {"iso885913", 28603},
    {"iso885915", 28605},
    {"koi8r", 20866},
    {"koi8u", 21866},
    {"big5", 950},
    {"gbk", 936},
    {"eucjp", 20932},
    {"shiftjis", 932},
}};

// "cp1250", "windows1250", "ibm852", "1250": the code page the name gives by its number.
std::optional<UINT> numbered_code_page(std::string_view name) {
    for (const std::string_view prefix : {"windows", "cp", "ibm", ""}) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = name.substr(prefix.size());
        UINT number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) return number;
    }
    return std::nullopt;
}

std::optional<UINT> code_page_of(const std::string& charset) {
    const std::string name = charset_name_key(charset);
    for (const auto& [known, code_page] : kCodePages)
        if (name == known) return code_page;
    return numbered_code_page(name);
}

}  // namespace

// The code page; 0 when the system has none for the set.
struct CharsetConverter::System {
    UINT code_page = 0;
};

CharsetConverter::CharsetConverter(const std::string& charset) : system_(std::make_unique<System>()) {
    const std::optional<UINT> code_page = code_page_of(charset);
    if (code_page && IsValidCodePage(*code_page)) system_->code_page = *code_page;
}

CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::valid() const { return system_->code_page != 0; }

std::string CharsetConverter::convert(char32_t character) {
    std::wstring wide;
    if (character < 0x10000) {
        wide += static_cast<wchar_t>(character);
    } else {
        wide += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        wide += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    }
    // No best fit: a character the set lacks is lacking ("?"), never a look-alike.
    std::array<char, 16> out{};
    BOOL lacking = FALSE;
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(system_->code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(),
                                     static_cast<int>(out.size()), nullptr, &lacking);
    // Code pages that take neither (UTF-7, the ISO-2022 ones) convert without them.
    if (length == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        lacking = FALSE;
        length = WideCharToMultiByte(system_->code_page, 0, wide.data(), size, out.data(), static_cast<int>(out.size()),
                                     nullptr, nullptr);
    }
    if (length <= 0 || lacking) return {};
    return std::string(out.data(), static_cast<std::size_t>(length));
}

}  // namespace kalendici::platform
