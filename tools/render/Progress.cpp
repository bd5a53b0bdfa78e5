/*
 * Redraws one line on standard error in place, by returning the cursor to its start. Calls to show
 * are thinned out by time, and finish draws the full bar and ends the line only if show has drawn
 * one. Both take the mutex before calling print, which relies on it and takes no lock itself.
 */
#include "tools/render/Progress.h"

#include <algorithm>
#include <cstdio>

#include "tools/render/Interruption.h"

#if defined(_WIN32)
#include <io.h>
#define GW_ISATTY(fd) _isatty(fd)
#define GW_FILENO _fileno
#else
#include <unistd.h>
#define GW_ISATTY(fd) isatty(fd)
#define GW_FILENO fileno
#endif

namespace render {

ProgressLine::ProgressLine(bool enabled)
    : enabled_(enabled), start_(std::chrono::steady_clock::now()), last_(start_) {}

bool ProgressLine::toTerminal() { return GW_ISATTY(GW_FILENO(stderr)) != 0; }

void ProgressLine::show(double fraction, const std::string& note) {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (!shown_ && now - start_ < std::chrono::milliseconds(300))
    return;  // quick renders show nothing
  // Once the line is up, updates less than 50 ms after the last drawn one are dropped.
  if (shown_ && now - last_ < std::chrono::milliseconds(50)) return;
  last_ = now;
  print(fraction, note);
}

void ProgressLine::finish(const std::string& note) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!shown_) return;
  print(1.0, note);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  noteOpenLine(false);
  // Later calls to show or finish then print nothing.
  shown_ = false;
  enabled_ = false;
}

void ProgressLine::print(double fraction, const std::string& note) {
  shown_ = true;
  fraction = std::min(std::max(fraction, 0.0), 1.0);
  constexpr int kWidth = 40;
  // Rounds down, so the bar fills only at 1.0: 0.99 gives 39 of 40 marks.
  const int filled = static_cast<int>(kWidth * fraction);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
  bar[kWidth] = '\0';
  // The note is padded so that a shorter one leaves nothing of a longer one behind.
  std::fprintf(stderr, "\rrendering [%s] %3d%% %-24s", bar, static_cast<int>(100 * fraction),
               note.c_str());
  std::fflush(stderr);
  noteOpenLine(true);
}

}  // namespace render
