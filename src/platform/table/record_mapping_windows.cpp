// Windows reads every table into memory and maps none: a file with a mapped view can be neither
// cut short nor replaced, so no other program could save the table while it is open. Nothing is
// mapped, so nothing is ever lost under a mapping either (there is no twin of bus_error_guard).
#include "platform/table/record_buffer.h"

namespace kalendici::platform {

bool RecordBuffer::map_file(int, std::uint64_t, std::size_t, Pages) { return false; }

RecordBuffer::Mapping& RecordBuffer::Mapping::operator=(Mapping&&) noexcept { return *this; }

void RecordBuffer::Mapping::reset() {}

bool RecordBuffer::Mapping::grow(std::size_t) { return false; }

void RecordBuffer::Mapping::make_writable() {}

}  // namespace kalendici::platform
