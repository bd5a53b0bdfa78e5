/*
 * Locates, reads and replaces the settings file, leaving the folder, the rename and the temporary
 * suffix to functions defined per system. Paths travel as UTF-8 strings and become filesystem
 * paths through pathOf. An empty path stands for "no folder", and both reading and replacing fail
 * on it at once.
 */
#include "platform/SettingsFile.h"

#include <vector>

#include "platform/RegularFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

// Defined per system: the folder, and a rename that replaces an existing file.
std::string systemSettingsFolder();
bool renameReplacing(const fs::path& from, const fs::path& to);
fs::path pathOf(const std::string& utf8);
std::string temporarySuffix();

std::string userSettingsFolder() { return systemSettingsFolder(); }

std::string userSettingsPath() {
  const std::string folder = userSettingsFolder();
  if (folder.empty()) return {};
  return (pathOf(folder) / kSettingsFileName).u8string();
}

std::optional<std::string> readSettingsFile(const std::string& path, std::size_t limit) {
  if (path.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // A FIFO or a device in the file's place is never opened for reading: it could block.
  if (readRegularFile(path, limit, bytes) != FileRead::read) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

bool replaceSettingsFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  std::error_code error;
  const fs::path target = pathOf(path);
  // A bare file name has no parent to create; a folder that already exists is no error.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  if (error) return false;
  fs::path temporary = target;
  temporary += temporarySuffix();
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // The flush brings a failed buffered write, on a full disk say, to light while the old file is
    // still in place. The stream is closed first because Windows does not remove an open file.
    if (!out) {
      out.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  if (!renameReplacing(temporary, target)) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace platform
