// An interruption's clean-up removes the temporary files and ends the process, while the
// render's threads run on until the end comes. A file one of them opens by its name after
// the removal must not be made again behind the clean-up's back: the report would say "the
// rest removed" over a file left on the disk.
//
// Each case runs in a child process whose clean-up is stalled between removing the files
// and ending the process: its report goes to a pipe that is full until the test reads it.
// Meanwhile the child's main thread opens its temporary file again, as a render thread
// opens its output or writes its plot.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/render/support/ToolRun.h"
#include "tools/render/AudioFile.h"
#include "tools/render/Interruption.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/Png.h"

namespace {

struct Opener {
  const char* name;
  std::string destination;  // in the test's folder
  bool output;              // an output, not a picture
  std::function<void(const std::string&)> open;
};

void openSink(const std::string& path, const char* container) {
  std::unique_ptr<render::AudioSink> sink;
  std::string error;
  render::openAudioSink(path, {container, render::Encoding::pcm16, 0}, 44100, 1, 4410, sink, error);
  sink.release();  // kept open, as a render keeps it (an unfinished sink removes its file)
}

// Makes every further write to `fd` wait until the other end reads: fills the pipe.
bool fillPipe(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  const std::string chunk(4096, '.');
  while (write(fd, chunk.data(), chunk.size()) > 0) {
  }
  while (write(fd, ".", 1) > 0) {
  }
  const bool full = errno == EAGAIN;
  return fcntl(fd, F_SETFL, flags) == 0 && full;
}

// Whether a byte comes from `fd` within `ms`, and which.
bool readByte(int fd, int ms, char& c) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1 && read(fd, &c, 1) == 1;
}

// In the child: reserves the file, interrupts itself, waits until the clean-up has removed
// the file, then opens it again by name. Tells the parent 'r' before the open and 'o' after.
[[noreturn]] void childRun(const Opener& o, int reportFd, int stageFd) {
  dup2(reportFd, 2);
  render::installInterruptCleanup(1);
  render::expectOutputs(1);
  render::OutputFiles files;
  std::string error;
  const std::string temporary = files.reserve(o.destination, {}, error, o.output);
  if (temporary.empty()) _exit(90);
  kill(getpid(), SIGTERM);
  for (int i = 0; access(temporary.c_str(), F_OK) == 0; ++i) {
    if (i == 10000) _exit(91);  // ten seconds and no clean-up
    usleep(1000);
  }
  if (write(stageFd, "r", 1) != 1) _exit(92);
  o.open(temporary);
  if (write(stageFd, "o", 1) != 1) _exit(93);
  for (;;) pause();
}

class Interruption : public rendertest::ToolTest {};

TEST_F(Interruption, NoFileIsMadeAgainOnceTheCleanupHasRemovedIt) {
  std::vector<Opener> openers = {
      {"a WAV output", path("out.wav"), true, [](const std::string& p) { openSink(p, "wav"); }},
      {"a plot", path("plot.png"), false,
       [](const std::string& p) {
         std::string error;
         render::writePng(p, 1, 1, {0x336699}, error);
       }},
  };
  if (render::containerAvailable("flac"))
    openers.push_back({"a FLAC output", path("out.flac"), true,
                       [](const std::string& p) { openSink(p, "flac"); }});
  for (const Opener& o : openers) {
    int report[2], stage[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(stage), 0);
    ASSERT_TRUE(fillPipe(report[1])) << o.name;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      close(stage[0]);
      childRun(o, report[1], stage[1]);
    }
    close(report[1]);
    close(stage[1]);
    struct Reap {  // the child ends with the case, whatever the case finds
      pid_t pid;
      int fds[2];
      int status = -1;
      ~Reap() {
        if (status == -1) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
        }
        close(fds[0]);
        close(fds[1]);
      }
    } reap{pid, {report[0], stage[0]}};

    char c = 0;
    ASSERT_TRUE(readByte(stage[0], 10000, c) && c == 'r') << o.name << ": no clean-up began";
    // An open that does not wait for the clean-up is done within microseconds.
    const bool reopened = readByte(stage[0], 300, c);
    // The clean-up's report, after the filling; then the child ends.
    std::string text;
    for (char buffer[4096];;) {
      pollfd p{report[0], POLLIN, 0};
      ASSERT_EQ(poll(&p, 1, 10000), 1) << o.name << ": the clean-up did not end the process";
      const ssize_t n = ::read(report[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reap.status = status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << o.name << " " << status;
    const std::size_t begin = text.find_first_not_of('.');
    EXPECT_EQ(begin == std::string::npos ? "" : text.substr(begin),
              "gatewright-render: interrupted: 0 of 1 files written, the rest removed; nothing "
              "else changed\n")
        << o.name;
    EXPECT_FALSE(reopened) << o.name << ": opened after the clean-up removed it";
    EXPECT_EQ(files(), std::vector<std::string>{}) << o.name << ": left behind";
    for (const std::string& f : files()) std::filesystem::remove(path(f));
  }
}

}  // namespace
