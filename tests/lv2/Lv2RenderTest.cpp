// gatewright-render through the LV2 bundle gives the files of the VST 2 plug-ins: mono and
// stereo inputs, every filter type, a song with a start before zero, a tempo change, a loop
// and a stop, and blocks of changing sizes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "tests/lv2/support/Lv2Rig.h"

namespace {

void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit WAV of the test song.
void writeSong(const std::string& path, int channels, std::int32_t frames) {
  const auto song = lv2test::songInput(channels, frames);
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  out.write("RIFF", 4);
  putLe(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, static_cast<std::uint32_t>(channels), 2);
  putLe(out, 44100, 4);
  putLe(out, 44100 * 2 * static_cast<std::uint32_t>(channels), 4);
  putLe(out, 2 * static_cast<std::uint32_t>(channels), 2);
  putLe(out, 16, 2);
  out.write("data", 4);
  putLe(out, data, 4);
  for (std::int32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      putLe(out,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(
                song[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] * 32767.0f)),
            2);
}

std::vector<char> contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int render(const std::string& plugin, const std::string& options, const std::string& in,
           const std::string& out) {
  const std::string command = "'" + host::executableFolder() + "/gatewright-render' --plugin '" +
                              plugin + "' " + options + " '" + in + "' '" + out +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(Lv2Render, TheBundleRendersTheFilesOfTheVst2PluginsInEveryFilterType) {
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("gatewright-lv2-render-" + std::to_string(getpid())))
                                 .string();
  std::filesystem::create_directories(folder);
  const std::string mono = folder + "/mono.wav", stereo = folder + "/stereo.wav";
  writeSong(mono, 1, 44100 * 5);
  writeSong(stereo, 2, 44100 * 5);
  const std::string dir = host::executableFolder();
  const std::string song =
      "--bits float --bpm 128 --start -2 --tempo-at 4=140 --loop 0,8 --stop-at 9,0.4 "
      "--block 512,100,1,4096 --program 4 ";
  for (const char* filter : {"0.9", "0.7", "0.5", "0.3", "0.1"}) {
    const std::string options = song + "--param Filter=" + filter;
    // A mono file through the mono plug-ins; a stereo file through the stereo ones.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {mono, dir + "/gatewright.so"}, {stereo, dir + "/gatewright-stereo.so"}};
    for (const auto& [input, reference] : pairs) {
      const std::string a = folder + "/vst2.wav", b = folder + "/lv2.wav";
      ASSERT_EQ(render(reference, options, input, a), 0) << reference;
      ASSERT_EQ(render(dir + "/gatewright.lv2", options, input, b), 0);
      const std::vector<char> va = contents(a), vb = contents(b);
      EXPECT_GT(va.size(), 44100u * 4 * 4);
      EXPECT_TRUE(va == vb) << input << " filter " << filter;
    }
  }
  // The stereo file through the mono LV2 plug-in (one instance per channel) is the stereo
  // edition's file too.
  ASSERT_EQ(render(dir + "/gatewright-stereo.so", song, stereo, folder + "/a.wav"), 0);
  ASSERT_EQ(
      render(dir + "/gatewright.lv2#urn:brightloom:gatewright", song, stereo, folder + "/b.wav"),
      0);
  EXPECT_TRUE(contents(folder + "/a.wav") == contents(folder + "/b.wav"));
  std::filesystem::remove_all(folder);
}

}  // namespace
