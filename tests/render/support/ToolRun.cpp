/*
 * Runs the render tool in a process of its own and gives tests the files and measures to judge it
 * by. A test either lets runTool do everything through a shell and wait, or pairs startTool with
 * waitTool to act while the tool is running. ToolTest supplies the folder: writeInput puts a
 * signal there, the tool works on it, and read, files and bytesOf look at what came out.
 */
#include "tests/render/support/ToolRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "host/ExecutablePath.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace rendertest {

// Both strings go into the shell command as they are: args needs its own quoting, and a non-empty
// environment must end in a space, as in "NAME=value ", or it would run into the tool's path.
ToolRun runTool(const std::string& args, const std::string& environment) {
  const std::string command =
      environment + host::executableFolder() + "/gatewright-render " + args + " 2>&1";
  ToolRun r{-1, {}};
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  // Called once the output has been read to its end; a tool with more to say than the pipe holds
  // would otherwise be stuck or cut off.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

int startTool(const std::vector<std::string>& args, const std::string& outputFile,
              const std::function<void()>& beforeExec) {
  const std::string tool = host::executableFolder() + "/gatewright-render";
  // argv points into these strings, so the list is complete before the first pointer is taken;
  // adding to it later could move them.
  std::vector<std::string> all{tool};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      // Both descriptors share one open file and so one write position, which keeps messages and
      // errors from overwriting each other.
      dup2(fd, 1);
      dup2(fd, 2);
    }
    if (beforeExec) beforeExec();
    execv(tool.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, which would otherwise run or be written twice.
    _exit(127);
  }
  return static_cast<int>(pid);
}

int waitTool(int pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<char> bytesOf(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Sums in double to keep precision over long signals; {0.6, 0.8} gives sqrt(1 / 2), about 0.707.
// An empty vector gives 0 instead of dividing by zero.
double rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return v.empty() ? 0.0 : std::sqrt(s / static_cast<double>(v.size()));
}

bool sameSamples(const render::AudioData& a, const render::AudioData& b) {
  return a.channels == b.channels && a.sampleRate == b.sampleRate;
}

void ToolTest::SetUp() {
  dir_ =
      fs::temp_directory_path() /
      ("gw-render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       "-" + std::to_string(::getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void ToolTest::TearDown() { fs::remove_all(dir_); }

std::string ToolTest::writeInput(const std::string& name, int channels, double seconds,
                                 render::Encoding e, double rate) {
  render::AudioData a;
  a.sampleRate = rate;
  // A fraction of a frame is dropped. The two sines below add up to at most 0.3 + 0.2 = 0.5, so
  // the signal can't clip in any encoding.
  const std::size_t frames = static_cast<std::size_t>(seconds * rate);
  a.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
  for (int c = 0; c < channels; ++c)
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      a.channels[static_cast<std::size_t>(c)][i] =
          static_cast<float>(0.3 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t) +
                             0.2 * std::sin(2 * M_PI * 331.0 * t) * (0.5 + 0.5 * std::sin(t)));
    }
  std::string error;
  EXPECT_EQ(render::writeWav(path(name), a, e, error), render::AudioError::none) << error;
  return path(name);
}

render::AudioData ToolTest::read(const std::string& p) {
  render::AudioData a;
  render::Encoding e;
  std::string error;
  EXPECT_EQ(render::readWav(p, a, e, error), render::AudioError::none) << p << ": " << error;
  return a;
}

std::vector<std::string> ToolTest::files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rendertest
