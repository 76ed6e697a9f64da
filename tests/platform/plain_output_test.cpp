// Which locales give UTF-8 plain lines: read from the environment's names, in POSIX's order.
#include "platform/plain_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace kalendici::platform {
namespace {

TEST(PlainOutput, ALocaleNamesUtf8HoweverItIsSpelt) {
    struct NameCase {
        const char* locale;
        bool utf8;
    };
    // The codeset counts only after a dot and before any '@': "UTF-8" alone has no dot, and
    // "hr_HR.@euro" has nothing between the two, so both are false.
    const NameCase cases[] = {
        {"C.UTF-8", true},       {"C.utf8", true},         {"hr_HR.UTF-8", true},      {"en_US.UTF8", true},
        {"sr_RS.UTF-8@latin", true}, {"de_DE.utf-8", true}, {"C", false},              {"POSIX", false},
        {"hr_HR", false},        {"hr_HR.ISO-8859-2", false}, {"en_US.UTF-16", false}, {"UTF-8", false},
        {"", false},             {"hr_HR.@euro", false},
    };
    for (const NameCase& c : cases) EXPECT_EQ(locale_names_utf8(c.locale), c.utf8) << c.locale;
}

// Sets, or unsets, the three variables for the test's lifetime.
class ScopedLocaleVariables {
public:
    // A null pointer unsets a variable, while "" sets it to an empty value; the case of the empty
    // LC_ALL depends on that difference. The values must be listed in the order of kNames.
    ScopedLocaleVariables(const char* all, const char* ctype, const char* lang) {
        const std::array<const char*, 3> values = {all, ctype, lang};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // Copied into a string because the pointer from getenv may not survive the setenv or
            // unsetenv that follows.
            if (const char* previous = std::getenv(kNames[i])) saved_[i] = previous;
            if (values[i])
                ::setenv(kNames[i], values[i], 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    // A variable that was unset before is unset again, not left empty.
    ~ScopedLocaleVariables() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }

private:
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_CTYPE", "LANG"};
    // Parallel to kNames; no value means the variable was not set.
    std::array<std::optional<std::string>, 3> saved_;
};

TEST(PlainOutput, TheFirstLocaleVariableThatIsSetDecides) {
    struct VariablesCase {
        const char* name;
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    // Where two variables are set, their values disagree on UTF-8, so reading them in the wrong
    // order changes the result.
    const VariablesCase cases[] = {
        {"LANG alone", nullptr, nullptr, "hr_HR.UTF-8", true},
        {"LC_CTYPE before LANG", nullptr, "C", "hr_HR.UTF-8", false},
        {"LC_ALL before both", "C.UTF-8", "C", "C", true},
        {"an empty LC_ALL counts as unset", "", nullptr, "C.UTF-8", true},
        {"a locale not installed still names its codeset", nullptr, nullptr, "xx_XX.UTF-8", true},
        {"nothing set", nullptr, nullptr, nullptr, false},
    };
    for (const VariablesCase& c : cases) {
        // Destroyed at the end of each pass, so a case starts from the original environment, not
        // from the previous case's values.
        const ScopedLocaleVariables variables(c.all, c.ctype, c.lang);
        EXPECT_EQ(locale_uses_utf8(), c.utf8) << c.name;
    }
}

}  // namespace
}  // namespace kalendici::platform
