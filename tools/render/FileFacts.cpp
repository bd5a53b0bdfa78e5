#include "tools/render/FileFacts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#else
#include <dirent.h>
#endif

#include "tools/render/Interruption.h"

namespace render {

FileFacts inspectPath(const std::string& path) {
  FileFacts f;
#if defined(_WIN32)
  struct _stat64 st;
  if (_stat64(path.c_str(), &st) != 0) {
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
#endif
    if (errno != ENOENT && errno != ENOTDIR) f.error = errno;
    return f;
  }
  f.exists = true;
  f.regular = (st.st_mode & S_IFMT) == S_IFREG;
  f.folder = (st.st_mode & S_IFMT) == S_IFDIR;
  f.size = static_cast<std::int64_t>(st.st_size);
#if defined(_WIN32)
  // The C runtime's stat gives no file index: the handle's information does (it follows
  // links to the file they name).
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
      f.device = info.dwVolumeSerialNumber;
      f.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
      f.identified = true;
    }
    CloseHandle(h);
  }
#else
  f.device = static_cast<std::uint64_t>(st.st_dev);
  f.file = static_cast<std::uint64_t>(st.st_ino);
  f.identified = true;
#endif
  return f;
}

bool sameFile(const FileFacts& a, const FileFacts& b) {
  return a.exists && b.exists && a.identified && b.identified && a.device == b.device &&
         a.file == b.file;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

namespace {

std::FILE* createFile(const std::string& path) {
#if defined(_WIN32)
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    errno = e == ERROR_ACCESS_DENIED    ? EACCES
            : e == ERROR_PATH_NOT_FOUND ? ENOENT
            : e == ERROR_DISK_FULL      ? ENOSPC
                                        : EIO;
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) _close(fd);
  return f;
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

std::FILE* openForWriting(const std::string& path) {
  std::FILE* f = nullptr;
  int reason = 0;
  {
    const auto hold = holdInterruptCleanup();
    f = createFile(path);
    reason = errno;
  }
  errno = reason;  // the reason, past the unlocking
  return f;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names, std::string& error) {
  names.clear();
#if defined(_WIN32)
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(joinPath(folder, "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    error = "cannot read the folder " + folder;
    return false;
  }
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
#else
  DIR* d = opendir(folder.c_str());
  if (!d) {
    error = "cannot read the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
#endif
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace render
