// Channels into plug-ins as a host's track puts them, and whole folders at once, through
// the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "tests/render/support/ToolRun.h"
#include "tools/render/Options.h"
#include "tools/render/WavCodec.h"

namespace fs = std::filesystem;

namespace {

using rendertest::bytesOf;
using rendertest::rms;
using rendertest::runTool;
using rendertest::ToolRun;

using ChannelMapping = rendertest::ToolTest;
using Batch = rendertest::ToolTest;

const std::string kLspStereoGate = "/usr/lib/vst/lsp-plugins/gate-stereo.so";

// Channel c of a file on its own, as a mono file.
render::AudioData channelOf(const render::AudioData& a, int c) {
  render::AudioData mono;
  mono.sampleRate = a.sampleRate;
  mono.channels = {a.channels[static_cast<std::size_t>(c)]};
  return mono;
}

// The mono plug-in has two inputs and two outputs and gates its first: as a pair, a stereo
// file's right channel comes out silent, which shows which channels went where.
TEST_F(ChannelMapping, ChannelsGoInAsAHostsTrackPutsThem) {
  const std::string plugin = "--plugin " + host::executableFolder() + "/gatewright.so ";
  const std::string song = "--quiet --bits float --program 3 ";
  struct Case {
    const char* name;
    int channels;
    std::string options;
    std::vector<bool> silent;  // per output channel: the second output of a pair
    std::string layout;        // as the summary tells it
  } cases[] = {
      {"mono: the first input", 1, plugin, {false}, "through gatewright.so"},
      {"stereo: one instance, as a pair",
       2,
       plugin,
       {false, true},
       "through gatewright.so as a stereo pair"},
      {"three channels: a pair and a single",
       3,
       plugin,
       {false, true, false},
       "through 2 instances of gatewright.so, a pair of channels each"},
      {"four channels: two pairs",
       4,
       plugin,
       {false, true, false, true},
       "through 2 instances of gatewright.so, a pair of channels each"},
      {"--dual-mono: one instance per channel",
       3,
       plugin + "--dual-mono ",
       {false, false, false},
       "through 3 instances of gatewright.so, one per channel"},
  };
  for (const Case& c : cases) {
    const std::string in = writeInput("in" + std::to_string(c.channels) + ".wav", c.channels, 1.0,
                                      render::Encoding::float32);
    const ToolRun r = runTool(c.options + "--bits float --program 3 " + in + " " + path("out.wav"));
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.layout), std::string::npos) << c.name << ": " << r.out;
    // A pair into the mono edition warns of its silent second channel.
    const bool pair = std::find(c.silent.begin(), c.silent.end(), true) != c.silent.end();
    EXPECT_EQ(r.out.find("gates only its first input") != std::string::npos, pair)
        << c.name << ": " << r.out;
    const render::AudioData input = read(in), out = read(path("out.wav"));
    ASSERT_EQ(out.channels.size(), static_cast<std::size_t>(c.channels)) << c.name;
    for (int ch = 0; ch < c.channels; ++ch) {
      const auto& got = out.channels[static_cast<std::size_t>(ch)];
      if (c.silent[static_cast<std::size_t>(ch)]) {
        EXPECT_EQ(rms(got), 0.0) << c.name << ", channel " << ch;
        continue;
      }
      // A channel on a first input sounds as it does alone through one instance.
      std::string error;
      ASSERT_EQ(render::writeWav(path("alone-in.wav"), channelOf(input, ch),
                                 render::Encoding::float32, error),
                render::AudioError::none);
      ASSERT_EQ(runTool(plugin + song + path("alone-in.wav") + " " + path("alone.wav")).code, 0);
      EXPECT_EQ(read(path("alone.wav")).channels[0], got) << c.name << ", channel " << ch;
    }
  }
}

// A stereo plug-in from a Debian package takes a stereo file as a pair: one instance, both
// channels sounding.
TEST_F(ChannelMapping, AThirdPartyStereoPluginTakesAPair) {
  if (!fs::exists(kLspStereoGate))
    GTEST_SKIP() << kLspStereoGate << ": package lsp-plugins-vst is not installed";
  const std::string in = writeInput("in.wav", 2, 1.0, render::Encoding::float32);
  const ToolRun r =
      runTool("--bits float --plugin " + kLspStereoGate + " " + in + " " + path("out.wav"),
              "ASAN_OPTIONS=detect_leaks=0 ");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("through gate-stereo.so as a stereo pair"), std::string::npos) << r.out;
  const render::AudioData out = read(path("out.wav"));
  ASSERT_EQ(out.channels.size(), 2u);
  for (const auto& ch : out.channels) {
    for (float x : ch) ASSERT_TRUE(std::isfinite(x));
    EXPECT_GT(rms(ch), 1e-4);
  }
}

// Without --plugin, a stereo file goes through the stereo edition, which sounds as two mono
// instances do, in every filter type.
TEST_F(ChannelMapping, StereoEditionEqualsDualMonoInEveryFilterType) {
  const std::string stereo = host::executableFolder() + "/gatewright-stereo.so";
  if (!fs::exists(stereo)) GTEST_SKIP() << "no stereo edition built beside the tool";
  const std::string in = writeInput("in.wav", 2, 1.5, render::Encoding::float32);
  const std::string mono = "--plugin " + host::executableFolder() + "/gatewright.so --dual-mono ";
  for (const char* filter : {"0.9", "0.7", "0.5", "0.3", "0.1"}) {
    const std::string song = std::string("--quiet --bits float --program 3 --param Filter=") +
                             filter + " --param Cutoff=0.4 --param Rez=0.6 " + in + " ";
    ASSERT_EQ(runTool(mono + song + path("dual.wav")).code, 0) << filter;
    ASSERT_EQ(runTool("--plugin " + stereo + " " + song + path("stereo.wav")).code, 0) << filter;
    const ToolRun byDefault =
        runTool("--bits float --program 3 --param Filter=" + std::string(filter) +
                " --param Cutoff=0.4 --param Rez=0.6 " + in + " " + path("default.wav"));
    ASSERT_EQ(byDefault.code, 0) << byDefault.out;
    EXPECT_NE(byDefault.out.find("through gatewright-stereo.so as a stereo pair"),
              std::string::npos)
        << byDefault.out;
    EXPECT_EQ(bytesOf(path("dual.wav")), bytesOf(path("stereo.wav"))) << "filter " << filter;
    EXPECT_EQ(bytesOf(path("default.wav")), bytesOf(path("stereo.wav"))) << "filter " << filter;
  }
}

// A batch: every file as its single render would be, a failing file that stops nothing and
// leaves nothing, folders with and without their sub-folders.
TEST_F(Batch, RendersEachFileAsAloneAndCarriesOnPastFailures) {
  fs::create_directories(path("loops/deeper"));
  writeInput("loops/mono.wav", 1, 0.8);
  writeInput("loops/stereo.wav", 2, 0.6, render::Encoding::pcm16);
  writeInput("loops/three.wav", 3, 0.4, render::Encoding::float32);
  writeInput("loops/deeper/deep.wav", 2, 0.3);
  writeInput("single.wav", 2, 0.5);
  std::ofstream(path("loops/notes.txt")) << "not audio, not taken";
  std::ofstream(path("loops/broken.wav")) << "not audio, taken and failing";
  const std::string song = "--bpm 100 --program 4 --tail 0.25 ";
  struct Case {
    const char* name;
    std::string args;
    int code;
    std::vector<std::string> written;  // in out/, sorted
    std::string message;
  } cases[] = {
      {"a folder and a file, one failing",
       "--jobs 3 " + path("loops") + " " + path("single.wav"),
       render::kExitSomeFailed,
       {"mono.wav", "single.wav", "stereo.wav", "three.wav"},
       "some files failed"},
      {"recursive, with another format",
       "--recursive --format flac " + path("loops/deeper") + " " + path("loops/mono.wav"),
       0,
       {"deep.flac", "mono.flac"},
       "2 of 2 files rendered"},
      {"a missing input among good ones",
       path("missing.wav") + " " + path("single.wav"),
       render::kExitSomeFailed,
       {"single.wav"},
       "missing.wav: No such file or directory"},
  };
  for (const Case& c : cases) {
    fs::remove_all(path("out"));
    const ToolRun r = runTool(song + "--out-dir " + path("out") + " " + c.args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos)
        << c.name << ": no '" << c.message << "' in\n"
        << r.out;
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(path("out")))
      written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.written) << c.name;
    // Bit for bit what a render of that file alone gives.
    for (const std::string& name : c.written) {
      std::string source = fs::exists(path("loops/" + name)) ? path("loops/" + name) : path(name);
      if (name == "deep.flac") source = path("loops/deeper/deep.wav");
      if (name == "mono.flac") source = path("loops/mono.wav");
      const std::string alone = path("alone." + fs::path(name).extension().string().substr(1));
      ASSERT_EQ(runTool("--quiet " + song + source + " " + alone).code, 0) << name;
      EXPECT_EQ(bytesOf(alone), bytesOf(path("out/" + name))) << c.name << ": " << name;
      fs::remove(alone);
    }
  }
  EXPECT_NE(runTool(song + "--out-dir " + path("out") + " " + path("loops"))
                .out.find("broken.wav failed"),
            std::string::npos);
  // Mistakes every file would share are told once, with their own code.
  EXPECT_EQ(runTool("--param Nope=1 --out-dir " + path("out") + " " + path("loops")).code,
            render::kExitUnknownParameter);
  EXPECT_EQ(
      runTool("--plot " + path("p.png") + " --out-dir " + path("out") + " " + path("loops")).code,
      render::kExitUsage);
}

// The batch's table lines its columns up whatever the script of the names.
TEST_F(Batch, TableColumnsLineUpWithNamesInAnyScript) {
  struct Name {
    std::string file;
    std::size_t columns;  // as a terminal shows it
  } names[] = {
      {"a.wav", 5},
      {"\xC3\xBC.wav", 5},                                                            // ü
      {"\xE6\x97\xA5\xE6\x9C\xAC.wav", 8},                                            // 日本
      {"\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.wav", 12}};  // ελληνικά
  fs::create_directories(path("in"));
  for (const Name& n : names) writeInput("in/" + n.file, 1, 0.5);
  // Relative names, as a user in the folder types them (the table gives a name 60 columns).
  const ToolRun r = runTool("--jobs 1 --out-dir out in", "cd " + dir_.string() + " && ");
  ASSERT_EQ(r.code, 0) << r.out;
  // Each row: the name, then spaces up to the length column. Name and spaces take the same
  // columns in every row.
  std::size_t expected = 0;
  for (const Name& n : names) {
    const std::string start = "in/" + n.file;
    const std::size_t at = r.out.find(start + " ");
    ASSERT_NE(at, std::string::npos) << n.file << " in\n" << r.out;
    const std::size_t after = at + start.size();
    const std::size_t spaces = r.out.find_first_not_of(' ', after) - after;
    const std::size_t columns = n.columns + spaces;
    if (expected == 0) expected = columns;
    EXPECT_EQ(columns, expected) << n.file << " in\n" << r.out;
  }
}

}  // namespace
