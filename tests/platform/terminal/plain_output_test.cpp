// Which locales give UTF-8 plain lines: read from the environment's names, in POSIX's order.
#include "platform/terminal/plain_output.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

// The codeset is what stands between the dot and an @ modifier; case and the hyphen make no
// difference. A bare "UTF-8" has no dot and so names no codeset, and "hr_HR.@euro" has an empty
// one.
TEST(PlainOutput, ALocaleNamesUtf8HoweverItIsSpelt) {
    struct NameCase {
        const char* locale;
        bool utf8;
    };
    // clang-format off
    const NameCase cases[] = {
        {"C.UTF-8", true},       {"C.utf8", true},         {"hr_HR.UTF-8", true},      {"en_US.UTF8", true},
        {"sr_RS.UTF-8@latin", true}, {"de_DE.utf-8", true}, {"C", false},              {"POSIX", false},
        {"hr_HR", false},        {"hr_HR.ISO-8859-2", false}, {"en_US.UTF-16", false}, {"UTF-8", false},
        {"", false},             {"hr_HR.@euro", false},
    };
    // clang-format on
    for (const NameCase& c : cases) EXPECT_EQ(locale_names_utf8(c.locale), c.utf8) << c.locale;
}

TEST(PlainOutput, TheFirstLocaleVariableThatIsSetDecides) {
    struct VariablesCase {
        const char* name;
        // In these three a null pointer leaves the variable unset, while an empty string sets it
        // to nothing; the case of the empty LC_ALL needs the two kept apart.
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    // clang-format off
    const VariablesCase cases[] = {
        {"LANG alone", nullptr, nullptr, "hr_HR.UTF-8", true},
        {"LC_CTYPE before LANG", nullptr, "C", "hr_HR.UTF-8", false},
        {"LC_ALL before both", "C.UTF-8", "C", "C", true},
        {"an empty LC_ALL counts as unset", "", nullptr, "C.UTF-8", true},
        {"a locale not installed still names its codeset", nullptr, nullptr, "xx_XX.UTF-8", true},
        {"nothing set", nullptr, nullptr, nullptr, false},
    };
    // clang-format on
    for (const VariablesCase& c : cases) {
        // All three are given for every case, nulls included, so that the locale of the machine
        // running the tests cannot decide. They last until the end of the loop's body, past the
        // call they are meant for.
        const kalendici::testing::ScopedVariable all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
        EXPECT_EQ(locale_uses_utf8(), c.utf8) << c.name;
    }
}

}  // namespace
}  // namespace kalendici::platform
