// What the renderer needs to know about a path before it reads or writes it: whether it is
// there, its kind and size, the system's reason when it cannot be looked at, and its
// identity (device and inode; volume and file index on Windows), so that an output that is
// the input under another name (a link, another path) is recognised.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace render {

struct FileFacts {
  bool exists = false;
  bool regular = false;
  bool folder = false;
  std::int64_t size = 0;
  int error = 0;  // errno of a failed look (other than "not there")
  std::uint64_t device = 0, file = 0;
  bool identified = false;
  std::string role;  // what the caller reads it as ("the input file"), for messages
};

FileFacts inspectPath(const std::string& path);
// Whether both name the same existing file.
bool sameFile(const FileFacts& a, const FileFacts& b);

// The folder part of a path ("." when it has none) and the name part.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

// A new file for writing ("wb"). On Windows it is opened so that it can be deleted while
// open (an interrupted render removes its temporary files from another thread). Once an
// interruption's clean-up has begun, it waits for the end of the process instead of making
// the file again after its removal.
std::FILE* openForWriting(const std::string& path);

// The entries of a folder (names, sorted); false with the system's reason when unreadable.
bool listFolder(const std::string& folder, std::vector<std::string>& names, std::string& error);

}  // namespace render
