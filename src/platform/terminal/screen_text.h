// The screen as plain UTF-8 text: each row's characters as a terminal shows them, no colours,
// trailing blanks trimmed, the rows down to the last one that is not blank, each ended by "\n".
#pragma once

#include <string>

#include "platform/console/screen_model.h"

namespace kalendici::platform {

std::string screen_text(const ScreenModel& screen);

}  // namespace kalendici::platform
