// Sets, or unsets, one environment variable for the object's lifetime, then puts back what
// was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace kalendici::testing {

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
    void set(const char* value) const {
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace kalendici::testing
