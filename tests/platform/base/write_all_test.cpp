// Writing whole buffers to descriptors: the bytes reach the file as they are (a stream the C
// runtime keeps in text mode, as Windows' does, gets no carriage returns added), at an offset
// where one is given, and a descriptor that is not open is an error.
#include "platform/base/write_all.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/current_directory.h"

namespace kalendici::platform {
namespace {

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WriteAll, TheBytesReachTheFileAsTheyAreThroughATextModeStream) {
    const testing::InScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "frame";
    std::FILE* output = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(output, nullptr);
    const std::string frame = "row\nnext\r\n\x1b[H\n";
    EXPECT_EQ(write_all(fileno(output), frame), 0);
    std::fclose(output);
    EXPECT_EQ(file_bytes(file), frame);
}

TEST(WriteAll, AtAnOffsetTheBytesGoThere) {
    const testing::InScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "table";
    std::FILE* output = std::fopen(file.string().c_str(), "w+b");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(write_all(fileno(output), "0123456789"), 0);
    EXPECT_EQ(write_all(fileno(output), "ab", 2, 4), 0);
    EXPECT_EQ(write_all(fileno(output), "yz", 2, 10), 0);
    std::fclose(output);
    EXPECT_EQ(file_bytes(file), "0123ab6789yz");
}

TEST(WriteAll, ADescriptorThatIsNotOpenIsAnError) { EXPECT_NE(write_all(-1, "lost"), 0); }

}  // namespace
}  // namespace kalendici::platform
