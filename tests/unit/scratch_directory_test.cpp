// The per-test directory: files written are read back byte for byte, and nothing is left behind.
#include "tests/support/scratch_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using testing_support::ScratchDirectory;

TEST(ScratchDirectory, KeepsFilesByteForByte) {
    ScratchDirectory directory;
    // The length is given because the text holds a zero byte: 4 letters, 5 special bytes and 4
    // more characters make 13. A text-mode conversion or a C string would change or cut them.
    const std::string bytes("line\r\n\0\xff\x1a end", 13);
    const std::string path = directory.write("mirt.dta", bytes);
    EXPECT_EQ(path, directory.path() + "/mirt.dta");
    EXPECT_EQ(directory.read("mirt.dta"), bytes);
    directory.write("mirt.dta", "shorter");
    EXPECT_EQ(directory.read("mirt.dta"), "shorter") << "a write replaces the whole file";
}

TEST(ScratchDirectory, EachIsFreshAndRemovedAtTheEnd) {
    // Kept outside the block, since the directory object is gone when its path is checked.
    std::string first_path;
    {
        ScratchDirectory first;
        // Both live at once, so the second cannot reuse a name the first has given up.
        ScratchDirectory second;
        first_path = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_TRUE(std::filesystem::is_empty(first.path()));
        // Removal has to cope with a directory that is not empty.
        first.write("file", "bytes");
    }
    EXPECT_FALSE(std::filesystem::exists(first_path));
}

TEST(ScratchDirectory, ReadingAMissingFileThrows) {
    ScratchDirectory directory;
    EXPECT_THROW(directory.read("absent"), std::runtime_error);
}

}  // namespace
