// The verse file on Windows: every byte as the file holds it, whatever its name.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/file_source.hpp"
#include "console/win32/wide_text.hpp"

namespace {

namespace fs = std::filesystem;

// Writes files into a temporary folder of its own and reads them back through open_for_reading and
// FileSource, comparing the bytes. SetUp and TearDown create and remove the folder around each
// test, with the process id in its name so that parallel test processes do not share it. write
// takes a UTF-8 name and returns the whole path as UTF-8, which read_all opens and drains to the
// end.
class Win32FileSource : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("mirt-file-source-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes a file by its UTF-8 name in the test's folder; returns the name for opening.
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / console::win32::wide_of_utf8(name);
        // Binary mode matters: in text mode the C runtime would turn each \n into \r\n before the
        // bytes reached the disk.
        std::FILE* file = ::_wfopen(path.c_str(), L"wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return console::win32::utf8_of_wide(path.wstring());
    }

    static std::string read_all(const std::string& name) {
        const int fd = console::open_for_reading(name.c_str());
        EXPECT_GE(fd, 0) << name;
        if (fd < 0) return {};
        console::FileSource file(fd);
        std::string bytes;
        // Seven bytes is less than the test contents, so 32 bytes need at least five reads and the
        // joins between reads are tested too.
        std::array<char, 7> buffer{};
        for (;;) {
            const core::ReadResult got = file.read(buffer);
            EXPECT_EQ(got.error, 0);
            if (got.count == 0) break;
            bytes.append(buffer.data(), got.count);
        }
        EXPECT_EQ(file.position(), bytes.size());
        EXPECT_EQ(file.close(), 0);
        return bytes;
    }

    fs::path folder_;
};

TEST_F(Win32FileSource, GivesEveryByteAsTheFileHoldsIt) {
    // The length is given because the text holds a NUL; the literal is split because \x1a would
    // otherwise take the f of five as another hex digit.
    const std::string bytes(
        "one\r\ntwo\rthree\nfour\x1a"
        "five\0six\r\n\xff\x1a",
        32);
    EXPECT_EQ(read_all(write("mirt.dta", bytes)), bytes);
}

TEST_F(Win32FileSource, OpensANameOfAnyCharacters) {
    const std::string bytes = "verse\r\n";
    EXPECT_EQ(read_all(write("vers \xc3\xa9t\xc3\xa9 \xe2\x82\xac.dta", bytes)), bytes);
}

TEST_F(Win32FileSource, AMissingFileOrADirectoryCannotBeOpened) {
    const std::string missing = console::win32::utf8_of_wide((folder_ / L"missing.dta").wstring());
    EXPECT_EQ(console::open_for_reading(missing.c_str()), -1);
    fs::create_directory(folder_ / L"mirt.dta");
    const std::string directory = console::win32::utf8_of_wide((folder_ / L"mirt.dta").wstring());
    EXPECT_EQ(console::open_for_reading(directory.c_str()), -1);
}

}  // namespace
