/*
 * Changes the process environment through setenv and unsetenv, where an empty value stays set.
 */
#include "support/scoped_environment.h"

#include <cstdlib>

namespace kalendici::testing {

void set_environment_variable(const std::string& name, const char* value) {
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

}  // namespace kalendici::testing
