// vCard 4.0 (RFC 6350): a card a person, with the name and the birthday, for an address book or
// a phone. `kalendici import` reads such a file back into the same table.
#pragma once

#include <string_view>

#include "companion/content_lines.h"
#include "platform/base/julian_day.h"

namespace kalendici::companion {

// The card of a person with a name (UTF-8) and a valid date of birth: FN holds the name whole,
// N its words (the last the family name, the first the given name, those between them the
// additional names), BDAY the date "YYYYMMDD".
void add_card(ContentLines& lines, std::string_view name, const platform::CivilDate& birth);

}  // namespace kalendici::companion
