// The day a command lists the birthdays as: --date GGGG-MM-DD, or today on the local clock.
#pragma once

#include "companion/command.h"
#include "platform/base/local_clock.h"

namespace kalendici::companion {

// The option that names the day, for a command's OptionSpec list.
inline constexpr OptionSpec kDateOption = {"date", true};

// The day with its weekday; a UsageError for a date that is not one.
platform::LocalTime listed_day(const Invocation& invocation);

}  // namespace kalendici::companion
