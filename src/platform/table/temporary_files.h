// The new files a create or a pack writes beside the table under names of their own before
// renaming them into place, and the leftovers of those that were cut short.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/table/table_file_io.h"

namespace kalendici::platform::table_engine {

// A new file beside `file` under a name of its own (holding our process id), opened for
// writing with `mode` and locked; invalid, with `error` set, when none can be made.
table_file_io::Descriptor create_beside(const std::filesystem::path& file, mode_t mode, std::filesystem::path& created,
                                        int& error);

// Removes what creates and packs of `file` that were cut short (the process killed) left
// behind; a new file that a live process may still be writing stays.
void remove_leftovers(const std::filesystem::path& file);

}  // namespace kalendici::platform::table_engine
