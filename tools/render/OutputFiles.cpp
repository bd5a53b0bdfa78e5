/*
 * Keeps a render's results under temporary names until the whole set is ready, then moves them to
 * their destinations. reserve() checks a destination, creates an empty temporary file and records
 * the pair; the caller fills that file and closes it before commit(). Both commit() and discard()
 * end with an empty list, and the destructor discards whatever is left. Temporaries are also
 * registered with the interruption code, so each path that drops one must forget it there too.
 */
#include "tools/render/OutputFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "tools/render/AudioFile.h"
#include "tools/render/Interruption.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace render {
namespace {

std::string temporaryNameFor(const std::string& path) {
#if defined(_WIN32)
  const unsigned long id = GetCurrentProcessId();
#else
  const unsigned long id = static_cast<unsigned long>(getpid());
#endif
  // The suffix goes on the full path, so the temporary shares the destination's folder and the
  // move can be a plain rename. In process 4242, out/a.wav becomes out/a.wav.part4242; the id
  // keeps concurrent runs apart.
  return path + ".part" + std::to_string(id);
}

}  // namespace

std::string destinationProblem(const std::string& destination,
                               const std::vector<FileFacts>& inputs) {
  const std::string folder = folderOf(destination);
  const FileFacts where = inspectPath(folder);
  if (!where.exists)
    return where.error ? withSystemReason("cannot look at the output folder " + folder, where.error)
                       : "the output folder " + folder + " does not exist (" + destination + ")";
  if (!where.folder) return "cannot write " + destination + ": " + folder + " is not a folder";
  const FileFacts there = inspectPath(destination);
  if (there.folder) return "cannot write " + destination + ": Is a directory";
  if (there.exists && !there.regular)
    return "cannot write " + destination +
           ": it is a device or other special file, not a regular file";
  for (const FileFacts& input : inputs)
    if (sameFile(there, input))
      return "the output " + destination + " is " +
             (input.role.empty() ? std::string("a file this render reads") : input.role) +
             " (the same file under this name): refused, nothing was written";
  return "";
}

std::string pictureNameProblem(const std::string& destination, const std::string& option) {
  const std::string name = nameOf(destination);
  std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "Plot.PNG" passes once lowered; a bare ".png" has only four characters and is refused.
  if (end == ".png" && name.size() > 4) return "";
  return option + " writes a PNG picture: its name must end in .png, not '" + destination +
         "'; nothing was written";
}

OutputFiles::~OutputFiles() { discard(); }

std::string OutputFiles::reserve(const std::string& destination,
                                 const std::vector<FileFacts>& inputs, std::string& error,
                                 bool output) {
  error = destinationProblem(destination, inputs);
  if (!error.empty()) return "";
  // Two entries with one destination would share one temporary name too, and the second move would
  // find it gone.
  for (const Entry& e : entries_)
    if (e.destination == destination) {
      error = "the output " + destination + " is named twice";
      return "";
    }
  const std::string temporary = temporaryNameFor(destination);
  // Registered before the file exists, so an interruption right after its creation already knows
  // the name.
  registerTemporary(temporary);
  errno = 0;
  std::FILE* f = openForWriting(temporary);
  if (!f) {
    error = withSystemReason("cannot write " + destination, errno);
    forgetTemporary(temporary);
    return "";
  }
  std::fclose(f);
  entries_.push_back({destination, temporary, output});
  return temporary;
}

bool OutputFiles::commit(std::string& error) {
  bool ok = true;
  {
    // Held across all the moves and their noteWritten() calls, and released before the bookkeeping
    // below.
    auto lock = holdInterruptCleanup();
    for (const Entry& e : entries_) {
      if (!ok) break;
      errno = 0;
      if (!replaceFile(e.temporary, e.destination)) {
        error =
            withSystemReason("cannot move the finished file into place as " + e.destination, errno);
        ok = false;
      } else if (e.output) {
        noteWritten(e.destination);
      }
    }
  }
  if (!ok) {
    // Entries already moved are visited too: their temporary name is gone, so remove() just fails
    // and the destination stays.
    discard();
    return false;
  }
  for (const Entry& e : entries_) forgetTemporary(e.temporary);
  entries_.clear();
  return true;
}

void OutputFiles::discard() {
  for (const Entry& e : entries_) {
    std::remove(e.temporary.c_str());
    forgetTemporary(e.temporary);
  }
  entries_.clear();
}

}  // namespace render
