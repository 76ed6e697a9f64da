// Sets, or unsets, one environment variable for the object's lifetime, then puts back what
// was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace kalendici::testing {

// Sets the variable to `value`, or unsets it for a null `value` (POSIX and Windows each in a
// file of their own).
void set_environment_variable(const std::string& name, const char* value);

class ScopedVariable {
public:
    // `value` null: the variable is unset meanwhile.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* previous = std::getenv(name)) previous_ = previous;
        set(value);
    }
    ~ScopedVariable() { set(previous_ ? previous_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const char* value) const { set_environment_variable(name_, value); }

    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace kalendici::testing
