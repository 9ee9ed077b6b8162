// The verse file as the platform opens it: by its name, read-only, then read front to back by
// its descriptor. Each platform builds this from its own folder: console/posix/, console/win32/.
#pragma once

#include <cstdint>
#include <span>

#include "core/byte_source.hpp"

namespace console {

// An open file descriptor, read front to back; the descriptor is closed on destruction.
class FileSource final : public core::ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;
    core::ReadResult read(std::span<char> buffer) override;
    // Closes the file now; returns the error number of the close, 0 when it worked.
    int close();
    // How many bytes have been read so far.
    std::uint64_t position() const { return position_; }

private:
    int fd_;
    std::uint64_t position_ = 0;
};

// Opens a file by its name for reading only. Returns the descriptor, or -1 when it cannot
// be opened; a directory counts as a file that cannot be opened.
int open_for_reading(const char* name);

}  // namespace console
