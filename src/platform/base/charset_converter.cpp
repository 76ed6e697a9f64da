/*
 * Opens one iconv descriptor from UTF-8 to the named set and keeps it for the converter's
 * lifetime. Each conversion encodes its character as UTF-8 and passes it through that descriptor.
 * A failed open is kept as the value -1, so valid() must be asked before convert().
 */
#include "platform/base/charset_converter.h"

#include <iconv.h>

#include <array>

#include "platform/base/cp437.h"

namespace kalendici::platform {

// An iconv descriptor that closes itself.
struct CharsetConverter::System {
    explicit System(const std::string& to) : cd(iconv_open(to.c_str(), "UTF-8")) {}
    ~System() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    iconv_t cd;
};

CharsetConverter::CharsetConverter(const std::string& charset) : system_(std::make_unique<System>(charset)) {}

CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::valid() const { return system_->cd != reinterpret_cast<iconv_t>(-1); }

std::string CharsetConverter::convert(char32_t character) {
    std::string utf8;
    append_utf8(utf8, character);
    std::array<char, 16> out{};
    char* in = utf8.data();
    std::size_t in_left = utf8.size();
    char* at = out.data();
    std::size_t out_left = out.size();
    if (iconv(system_->cd, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
        // Null arguments return the descriptor to its initial state, so a failed character leaves
        // nothing behind for the next.
        iconv(system_->cd, nullptr, nullptr, nullptr, nullptr);
        return {};
    }
    return std::string(out.data(), static_cast<std::size_t>(at - out.data()));
}

}  // namespace kalendici::platform
