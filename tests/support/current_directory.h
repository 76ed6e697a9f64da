// Runs a test inside a fresh scratch directory, made the current directory for the test's
// lifetime: the program works on the table in the current directory.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kalendici::testing {

// Makes an existing directory the current one for the object's lifetime.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~InDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

class InScratchDirectory {
public:
    InScratchDirectory() : path_(fresh_directory()), inside_(path_) {}
    ~InScratchDirectory() {
        inside_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    InScratchDirectory(const InScratchDirectory&) = delete;
    InScratchDirectory& operator=(const InScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path fresh_directory() {
        std::random_device seed;
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kalendici-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path path_;
    std::optional<InDirectory> inside_;
};

// The names of what a directory holds, sorted.
inline std::vector<std::string> directory_entries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kalendici::testing
