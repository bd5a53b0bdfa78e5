#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform {

FileRead readRegularFile(const std::string& path, std::uint64_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // Looked at before opening, so a device is not even opened; checked again on the open
  // descriptor, in case the name was replaced in between. O_NONBLOCK keeps the open of a
  // FIFO from waiting for a writer.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileRead::notOpened;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileRead::notOpened;
  FileRead status = FileRead::read;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = FileRead::notOpened;
  } else if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    status = FileRead::tooLarge;
  } else {
    try {
      bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
      status = FileRead::readFailed;
    }
    std::size_t done = 0;
    while (status == FileRead::read && done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n == 0) {
        break;  // the file shrank since it was opened
      } else if (errno != EINTR) {
        status = FileRead::readFailed;
      }
    }
    bytes.resize(done);
  }
  close(fd);
  if (status != FileRead::read) bytes.clear();
  return status;
}

}  // namespace platform
