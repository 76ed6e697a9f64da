#include <array>

#include "companion/command.h"

namespace kalendici::companion {

std::span<const Command* const> commands() {
    static constexpr std::array<const Command*, 0> kCommands = {};
    return kCommands;
}

}  // namespace kalendici::companion
