#include "platform/table/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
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
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(directory_of(file), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !writer_may_live(name, prefix.size())) remove_unless_held(it->path());
    }
}

}  // namespace kalendici::platform::table_engine
