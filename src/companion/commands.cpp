/*
 * Gathers the commands in one fixed table, which the lookup by name and the general help both walk
 * in this order.
 */
#include <array>

#include "companion/command.h"

namespace kalendici::companion {

// Each defined in its command's file.
extern const Command kImportCommand;
extern const Command kExportCommand;
extern const Command kListCommand;
extern const Command kNotifyCommand;

std::span<const Command* const> commands() {
    // Static, since the span returned only points to the array.
    static constexpr std::array<const Command*, 4> kCommands = {&kImportCommand, &kExportCommand, &kListCommand,
                                                                &kNotifyCommand};
    return kCommands;
}

}  // namespace kalendici::companion
