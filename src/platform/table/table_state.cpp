/*
 * Failures end here as exceptions: refusals carrying an error number end with the system's text
 * for it, and a bad field number throws a standard exception, not a TableError.
 */
#include "platform/table/table_state.h"

#include <stdexcept>

namespace kalendici::platform::table_engine {

void refuse(Message id, const std::string& file) { throw TableError(message(id, {file})); }

void refuse(Message id, const std::string& file, int error) { refuse(message(id, {file}), error); }

void refuse(const std::string& text, int error) { throw TableError(text + ": " + table_file_io::error_text(error)); }

void check_field(const State& s, int field) {
    // Fields count from 0: of 5 fields, 4 passes and 5 throws.
    if (field < 0 || static_cast<std::size_t>(field) >= s.layout.fields.size()) {
        throw std::out_of_range("no field number " + std::to_string(field) + " in " + s.name);
    }
}

std::filesystem::path directory_of(const std::filesystem::path& file) {
    // A bare name like "a.dbf" has an empty parent path, which names no directory to open or
    // flush, so "." stands in.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace kalendici::platform::table_engine
