#include "platform/table/large_arrays.h"

namespace kalendici::platform {

// Windows gives large pages only to a user with the privilege to lock memory, and only when the
// memory is asked for as such: the area stays in small pages.
void advise_huge_pages(void*, std::size_t) {}

}  // namespace kalendici::platform
