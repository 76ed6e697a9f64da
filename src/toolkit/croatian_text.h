// Case conversion and trimming that know the 7-bit Croatian letters, name capitalisation and
// today's date in words.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace kalendici::toolkit {

std::string CROUPPER(std::string_view text);
std::string CROLOWER(std::string_view text);
// The text without its leading and trailing blanks (spaces only): a name as it is shown.
std::string_view trim_blanks(std::string_view text);
// CROUPPER(text) begins with, or equals, a text that is already upper-cased and trimmed; for
// comparing every record of a table without building a text per record.
bool croupper_begins_with(std::string_view text, std::string_view upper_prefix);
bool croupper_equals(std::string_view text, std::string_view upper);
std::string HRTOKUPP(std::string_view text);
// "Srijeda, 4. o`ujka 1998."
std::string CRODATUM(const platform::LocalTime& today);

}  // namespace kalendici::toolkit
