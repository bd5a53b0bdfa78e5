// The files one render writes, all or none: each destination is checked before anything is
// rendered (its folder is there, it is no folder or device, it is not the input under any
// name) and gets a temporary file beside it, registered for removal on an interruption.
// commit() moves every temporary file into place at the end; anything not committed is
// removed when the set goes, so a failure leaves no file of the run behind (an older file
// of the same name stays as it was).
#pragma once

#include <string>
#include <vector>

#include "tools/render/FileFacts.h"

namespace render {

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Checks `destination` (against each of `inputs`) and answers the temporary name to
  // write, which is created here for a first proof that the folder takes files; "" with a
  // one-line `error` when the destination is refused.
  // `output` files (not pictures) are reported as written by an interruption once moved.
  std::string reserve(const std::string& destination, const std::vector<FileFacts>& inputs,
                      std::string& error, bool output = true);
  // Moves every reserved file into place; false with `error` naming the one that failed
  // (those moved before it stay: a rename does not fail halfway on one filesystem).
  bool commit(std::string& error);
  // Removes every temporary file now.
  void discard();

 private:
  struct Entry {
    std::string destination, temporary;
    bool output;
  };
  std::vector<Entry> entries_;
};

// Why `destination` cannot be written ("" when it can): a missing folder, a folder or device
// in its place, or the input itself under that name (the same file by device and inode).
std::string destinationProblem(const std::string& destination,
                               const std::vector<FileFacts>& inputs);

// Why a picture cannot go under `destination` ("" when it can): the renderer writes PNG
// pictures only, so the name must say so. `option` names where the name came from.
std::string pictureNameProblem(const std::string& destination, const std::string& option);

}  // namespace render
