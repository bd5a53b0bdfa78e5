// Reads a small file whole, the way a loader that runs inside a host must: without blocking,
// only a regular file, only up to a size limit, in one pass. A FIFO, a directory or a device
// in the file's place is never read (opening a FIFO for reading would wait for a writer, a
// device may never end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class FileRead {
  read,        // `bytes` holds the file as it was read
  notOpened,   // missing, not readable, or not a regular file
  tooLarge,    // a regular file larger than the limit; nothing was read
  readFailed,  // opened, but the read failed or its memory could not be had
};

// Reads the regular file at `path` (UTF-8) if it holds at most `maxBytes` bytes. The size is taken
// once when the file is opened: a file that grows meanwhile is read up to that size, one that
// shrinks up to its new end.
FileRead readRegularFile(const std::string& path, std::uint64_t maxBytes,
                         std::vector<std::uint8_t>& bytes);

}  // namespace platform
