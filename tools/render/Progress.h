// The progress line on the terminal: a bar with a percentage for one render, the same with
// the files done for a batch. Quick runs show nothing; a shown line ends at 100 % and with a
// newline of its own, so what follows starts on a clean line.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace render {

class ProgressLine {
 public:
  // Shown only when `enabled` (not --quiet, and standard error is a terminal).
  explicit ProgressLine(bool enabled);
  // `fraction` of the whole done, 0..1, with a note after the percentage (may be empty).
  void show(double fraction, const std::string& note = "");
  // The last line at 100 % and its newline, when anything was shown.
  void finish(const std::string& note = "");

  // Whether standard error is a terminal.
  static bool toTerminal();

 private:
  void print(double fraction, const std::string& note);

  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
  std::mutex mutex_;
};

}  // namespace render
