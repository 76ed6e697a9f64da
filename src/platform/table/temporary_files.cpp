#include "platform/table/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

namespace {

std::string leftover_prefix(const std::filesystem::path& file) {
    return std::string(".").append(file.filename().string()).append(".new-");
}

// Whether the process whose id a new file's name holds may still be writing it: alive and not
// this one (which writes none while it removes leftovers).
bool writer_may_live(const std::string& name, std::size_t prefix_length) {
    const std::string rest = name.substr(prefix_length);
    const pid_t writer = static_cast<pid_t>(std::strtol(rest.c_str(), nullptr, 10));
    if (writer <= 0 || writer == ::getpid()) return false;
    return ::kill(writer, 0) == 0 || errno == EPERM;
}

// A leftover is removed only when no live process holds it: its writer locks it from the
// moment it is made until it has its name, and the check of the writer's process covers
// the moment between.
void remove_unless_held(const std::filesystem::path& file) {
    table_file_io::Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    ::unlink(file.c_str());
}

}  // namespace

table_file_io::Descriptor create_beside(const std::filesystem::path& file, mode_t mode, std::filesystem::path& created,
                                        int& error) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = leftover_prefix(file);
        name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
        created = directory_of(file) / name;
        table_file_io::Descriptor fd(::open(created.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.valid()) {
            // Held while it is written, so that another run does not take it for a leftover.
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    error = errno;
    return {};
}

void remove_leftovers(const std::filesystem::path& file) {
    const std::string prefix = leftover_prefix(file);
    const std::filesystem::path directory = directory_of(file);
    // The names are read as they come, without a path made for each: the directory may hold
    // many other files, and this runs at every open for writing.
    DIR* const entries = ::opendir(directory.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix) && !writer_may_live(std::string(name), prefix.size()))
            remove_unless_held(directory / name);
    }
    ::closedir(entries);
}

}  // namespace kalendici::platform::table_engine
