// One character at a time from Unicode into a character set the locale names, by the system's
// own converter (iconv on POSIX; on Windows WideCharToMultiByte with the set's code page).
#pragma once

#include <memory>
#include <string>

namespace kalendici::platform {

class CharsetConverter {
public:
    // Invalid when the system cannot convert to the set.
    explicit CharsetConverter(const std::string& charset);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    bool valid() const;
    // The character's bytes in the set; empty when the set lacks it.
    std::string convert(char32_t character);

private:
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace kalendici::platform
