// The user's settings file: where it lives, reading it with a bound, and replacing it
// atomically. Windows: %APPDATA%\brightloom\Gatewright; Linux: $XDG_CONFIG_HOME/gatewright,
// or ~/.config/gatewright when that is unset or not an absolute path. Nothing here knows what
// the file says; a missing, unreadable or oversized file reads as "none".
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

constexpr const char* kSettingsFileName = "settings.txt";
// A settings file is a few short lines; anything larger is not ours and is not read.
constexpr std::size_t kSettingsFileLimit = 4096;

// The configuration folder of this user for Gatewright, or empty when the system names none
// (no APPDATA, no HOME).
std::string userSettingsFolder();
// The folder joined with kSettingsFileName, or empty with the folder.
std::string userSettingsPath();

// The whole file, or none when it is missing, not a regular file (a folder, a device),
// unreadable, or longer than `limit` bytes.
std::optional<std::string> readSettingsFile(const std::string& path,
                                            std::size_t limit = kSettingsFileLimit);

// Writes the text beside `path` under a temporary name and renames it over `path`, creating
// the folders on the way: a reader sees the old file or the new one, never a part. False
// when any step fails; the old file is then untouched.
bool replaceSettingsFile(const std::string& path, const std::string& text);

}  // namespace platform
