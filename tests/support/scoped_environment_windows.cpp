#include <cstdlib>

#include "support/scoped_environment.h"

namespace kalendici::testing {

// The C runtime keeps the process's environment, which SDL reads, in step; an empty value
// unsets the variable.
void set_environment_variable(const std::string& name, const char* value) {
    _putenv_s(name.c_str(), value ? value : "");
}

}  // namespace kalendici::testing
