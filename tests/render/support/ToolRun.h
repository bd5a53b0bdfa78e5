// gatewright-render run as a user runs it, for the tests: the real executable beside the
// built plug-in, with its exit status, its messages and the files it leaves in a folder of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/render/AudioStream.h"

namespace rendertest {

struct ToolRun {
  int code;         // exit status; -1 when it did not exit normally
  std::string out;  // standard output and standard error together
};

// Runs the tool with `args` through the shell (`environment` goes before the command).
ToolRun runTool(const std::string& args, const std::string& environment = "");

// The tool started without a shell: its process id, its output in `outputFile`.
// `beforeExec` (may be empty) runs in the child first (limits).
int startTool(const std::vector<std::string>& args, const std::string& outputFile,
              const std::function<void()>& beforeExec = {});
// Waits for a started tool: its exit status, -1 when killed.
int waitTool(int pid);

std::vector<char> bytesOf(const std::string& path);
double rms(const std::vector<float>& v);

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A test signal: a chord of sines with a slow swell, different on each channel.
  std::string writeInput(const std::string& name, int channels, double seconds,
                         render::Encoding e = render::Encoding::pcm24, double rate = 44100);
  render::AudioData read(const std::string& path);
  // The names in the test's folder (not recursing), sorted.
  std::vector<std::string> files() const;

  std::filesystem::path dir_;
};

bool sameSamples(const render::AudioData& a, const render::AudioData& b);

}  // namespace rendertest
