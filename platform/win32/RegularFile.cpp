#include "platform/RegularFile.h"

#include <windows.h>

#include <new>

#include "platform/win32/WideText.h"

namespace platform {

FileRead readRegularFile(const std::string& path, std::uint64_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened at all; a pipe or a
  // device that can be opened is refused by its file type.
  // The path is UTF-8: opened through the wide call, a folder named outside the machine's
  // code page opens too.
  const std::wstring wide = wideFromUtf8(path);
  if (wide.empty()) return FileRead::notOpened;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileRead::notOpened;
  FileRead status = FileRead::read;
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status = FileRead::notOpened;
  } else if (!GetFileSizeEx(file, &size)) {
    status = FileRead::readFailed;
  } else if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    status = FileRead::tooLarge;
  } else {
    try {
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      status = FileRead::readFailed;
    }
    std::size_t done = 0;
    while (status == FileRead::read && done < bytes.size()) {
      const std::size_t left = bytes.size() - done;
      const DWORD ask = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD got = 0;
      if (!ReadFile(file, bytes.data() + done, ask, &got, nullptr)) {
        status = FileRead::readFailed;
      } else if (got == 0) {
        break;  // the file shrank since it was opened
      } else {
        done += got;
      }
    }
    bytes.resize(done);
  }
  CloseHandle(file);
  if (status != FileRead::read) bytes.clear();
  return status;
}

}  // namespace platform
