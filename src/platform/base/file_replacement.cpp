#include "platform/base/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/base/messages.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

std::filesystem::path directory_of(const std::filesystem::path& file) {
    const std::filesystem::path directory = file.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

// The file a name stands for, its symbolic links followed as far as they lead: a link whose
// target is missing gives that target, which is then made.
std::filesystem::path followed(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) break;
        const std::filesystem::path pointed = std::filesystem::read_symlink(target, error);
        if (error) break;
        target = pointed.is_absolute() ? pointed : directory_of(target) / pointed;
    }
    return target;
}

}  // namespace

FileWriteError::FileWriteError(const std::filesystem::path& file, std::string cause)
    : std::runtime_error(message(Message::output_file_not_written, {file.string(), cause})), cause_(std::move(cause)) {}

FileReplacement::FileReplacement(const std::filesystem::path& file) : file_(file), target_(followed(file)) {
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) fail(errno);
        return;
    }
    // Beside the target, so that the rename stays within one file system; the process id and
    // a count keep two writers apart.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        std::string name = ".";
        name.append(target_.filename().string()).append(".new-").append(std::to_string(::getpid()));
        name.append("-").append(std::to_string(counter++));
        temporary_ = directory_of(target_) / name;
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        const int error = errno;
        temporary_.clear();
        fail(error);
    }
    if (exists && ::fchmod(descriptor_, existing.st_mode & 07777) != 0) {
        // The destructor does not run for an object that was never made.
        const int error = errno;
        ::close(descriptor_);
        ::unlink(temporary_.c_str());
        fail(error);
    }
}

FileReplacement::~FileReplacement() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::fail(int error) const { throw FileWriteError(file_, std::strerror(error)); }

void FileReplacement::write(std::string_view bytes) {
    if (const int error = write_all(descriptor_, bytes); error != 0) fail(error);
}

void FileReplacement::commit() {
    if (temporary_.empty()) {
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        if (closed != 0) fail(errno);
        return;
    }
    if (::fsync(descriptor_) != 0) fail(errno);
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    temporary_.clear();
    // The new file has its name: what a failed flush of the directory could still lose is the
    // name's durability, not the bytes, and there is nothing left to undo.
    [[maybe_unused]] const int unflushed = sync_directory(directory_of(target_));
}

int sync_directory(const std::filesystem::path& directory) {
    const int descriptor = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    const int error = ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return error;
}

}  // namespace kalendici::platform
