// gatewright-render with files that lie about their size or are no files at all: a truncated
// Ogg file whose length libsndfile cannot tell, special files as --bank (for a render and for
// --editor-png), and an allocation that fails. Each run ends within a time limit with its exit
// code and message, and leaves no file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/render/support/ToolRun.h"
#include "tools/render/AudioFile.h"
#include "tools/render/Options.h"

namespace fs = std::filesystem;

namespace {

using rendertest::bytesOf;

// Far above what any case needs, far below forever.
constexpr auto kTimeLimit = std::chrono::seconds(60);

struct TimedRun {
  int code;  // exit status; -1 when killed or signalled
  bool inTime;
  std::string out;
};

// Runs the tool and kills it when it has not ended within the time limit.
TimedRun runWithin(const std::vector<std::string>& args, const std::string& log,
                   const std::function<void()>& beforeExec = {}) {
  const int pid = rendertest::startTool(args, log, beforeExec);
  const auto end = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  TimedRun r{-1, true, {}};
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.inTime = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r.inTime && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  const std::vector<char> text = bytesOf(log);
  r.out.assign(text.begin(), text.end());
  fs::remove(log);
  return r;
}

class RenderLimits : public rendertest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    in_ = writeInput("in.wav", 1, 0.25);
    before_ = files();
  }
  std::vector<std::string> added() const {
    std::vector<std::string> out;
    for (const std::string& f : files())
      if (std::find(before_.begin(), before_.end(), f) == before_.end()) out.push_back(f);
    return out;
  }
  void keep() { before_ = files(); }
  std::string in_;
  std::vector<std::string> before_;
};

// The frames a file holds, read to its end as the tool reads its input; -1 when unreadable.
std::int64_t framesIn(const std::string& file) {
  std::unique_ptr<render::AudioSource> source;
  render::AudioFormat format;
  render::AudioData audio;
  std::string error;
  if (render::openAudioSource(file, source, format, error) != render::AudioError::none ||
      render::readAll(*source, audio, error) != render::AudioError::none)
    return -1;
  return audio.frames();
}

// libsndfile answers 2^63 - 1 frames for an Ogg file cut short: the length is unknown, and
// what the file holds is rendered, then the tail, into any output format.
TEST_F(RenderLimits, ATruncatedOggFileRendersWhatItHolds) {
  if (!render::containerAvailable("ogg")) GTEST_SKIP() << "this build reads no Ogg files";
  const std::string whole = path("whole.ogg"), cut = path("cut.ogg");
  writeInput("long.wav", 1, 10.0);
  ASSERT_EQ(rendertest::runTool("--quiet " + path("long.wav") + " " + whole).code, 0);
  fs::copy_file(whole, cut);
  fs::resize_file(cut, fs::file_size(whole) / 2);
  const std::int64_t held = framesIn(cut);  // what the library reads of it, to its end
  ASSERT_GT(held, 44100);
  keep();

  const struct {
    const char* tail;
    std::int64_t tailFrames;
  } tails[] = {{"0", 0}, {"0.5", 22050}};
  for (const auto& tail : tails) {
    for (const std::string output : {"out.wav", "out.ogg", "out.flac"}) {
      SCOPED_TRACE(output + " with a tail of " + tail.tail + " s");
      const TimedRun r = runWithin({"--tail", tail.tail, cut, path(output)}, path("log.txt"));
      ASSERT_TRUE(r.inTime);
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_EQ(r.out.find("too long"), std::string::npos) << r.out;
      EXPECT_EQ(added(), std::vector<std::string>{output});
      if (output != "out.ogg") {  // Vorbis pads its last page
        EXPECT_EQ(framesIn(path(output)), held + tail.tailFrames);
      }
      fs::remove(path(output));
    }
  }
}

// An Ogg file cut inside its headers is refused as unsupported (exit 3), and only that: the
// allocation libvorbis then never frees must not change the exit status of a sanitizer build.
TEST_F(RenderLimits, AnOggFileCutInItsHeadersIsRefused) {
  if (!render::containerAvailable("ogg")) GTEST_SKIP() << "this build reads no Ogg files";
  writeInput("long.wav", 1, 2.0);
  ASSERT_EQ(rendertest::runTool("--quiet " + path("long.wav") + " " + path("cut.ogg")).code, 0);
  fs::resize_file(path("cut.ogg"), 3500);
  keep();
  const TimedRun r = runWithin({"--quiet", path("cut.ogg"), path("out.ogg")}, path("log.txt"));
  ASSERT_TRUE(r.inTime);
  EXPECT_EQ(r.code, render::kExitUnsupported) << r.out;
  EXPECT_NE(r.out.find("malformed"), std::string::npos) << r.out;
  EXPECT_EQ(added(), std::vector<std::string>{});
}

struct SpecialBank {
  const char* name;
  // Makes it at `path`; false (with `why`) where it cannot be made here.
  std::function<bool(const std::string& path, std::string& why)> make;
  const char* message;  // part of what the tool says
};

bool makeFifo(const std::string& path, std::string& why) {
  why = "mkfifo failed";
  return mkfifo(path.c_str(), 0600) == 0;
}

bool makeSparse(const std::string& path, std::string& why) {
  std::ofstream(path) << "CcnK";
  std::error_code error;
  fs::resize_file(path, std::uintmax_t{1} << 33, error);
  why = error.message();
  return !error;
}

const SpecialBank kSpecialBanks[] = {
    {"a FIFO", makeFifo, "no regular file"},
    {"a folder", [](const std::string& path, std::string&) { return fs::create_directory(path); },
     "no regular file"},
    {"a device that never ends",
     [](const std::string& path, std::string& why) {
       std::error_code error;
       fs::create_symlink("/dev/zero", path, error);
       why = error.message();
       return !error;
     },
     "no regular file"},
    {"a huge sparse file", makeSparse, "larger than 64 MiB"},
};

// Special files as --bank: exit 2 with the reason, at once, and nothing written, for a
// render and for the editor's picture.
TEST_F(RenderLimits, SpecialFilesAsTheBankAreRefusedAtOnce) {
  for (const SpecialBank& bank : kSpecialBanks) {
    SCOPED_TRACE(bank.name);
    const std::string at = path("bank.fxb");
    std::string why;
    if (!bank.make(at, why)) {
      ADD_FAILURE() << "cannot make it: " << why;
      continue;
    }
    keep();
    const std::vector<std::vector<std::string>> runs = {
        {"--bank", at, in_, path("out.wav")},
        {"--bank", at, "--editor-png", path("editor.png")},
    };
    for (const std::vector<std::string>& args : runs) {
      SCOPED_TRACE(args[2]);
      const TimedRun r = runWithin(args, path("log.txt"));
      ASSERT_TRUE(r.inTime) << "still reading the bank after the time limit";
      EXPECT_EQ(r.code, render::kExitInputMissing) << r.out;
      EXPECT_NE(r.out.find(bank.message), std::string::npos) << r.out;
      EXPECT_EQ(added(), std::vector<std::string>{});
    }
    fs::remove_all(at);
  }
}

// Memory that runs out in the middle of a render ends in a message and the cleanup: exit 9,
// no temporary file left, never an abort. A limit on the address space makes the plot's
// copy of a long tail fail.
TEST_F(RenderLimits, AnAllocationThatFailsEndsInAMessageAndTheCleanup) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit leaves";
#endif
#endif
  const TimedRun r =
      runWithin({"--quiet", "--tail", "3600", "--plot", path("plot.png"), in_, path("out.wav")},
                path("log.txt"), [] {
                  rlimit limit{std::uint64_t{400} << 20, std::uint64_t{400} << 20};
                  setrlimit(RLIMIT_AS, &limit);
                });
  ASSERT_TRUE(r.inTime);
  EXPECT_EQ(r.code, render::kExitFailed) << r.out;
  EXPECT_NE(r.out.find("out of memory"), std::string::npos) << r.out;
  EXPECT_EQ(added(), std::vector<std::string>{});
}

}  // namespace
