#include "platform/table/temporary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

namespace {

std::string leftover_prefix(const std::filesystem::path& file) {
    return std::string(".").append(file.filename().string()).append(".new-");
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
        if (fd.valid()) return fd;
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
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace kalendici::platform::table_engine
