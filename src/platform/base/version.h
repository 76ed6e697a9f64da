// The version both programs give (`kalendic --version`, `kalendici --version`): the upstream
// part of the package's version in packaging/changelog, which a test keeps equal to it.
#pragma once

#include <string_view>

namespace kalendici::platform {

inline constexpr std::string_view kProgramVersion = "1.1";

}  // namespace kalendici::platform
