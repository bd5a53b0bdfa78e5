// gatewright-render's programs through Gatewright.clap: the file's presets are its programs,
// so --program N loads factory program N through preset-load and renders what the VST 2
// edition renders with the same program, and --list names the same programs; with a bank,
// --program N is the bank's program N through CLAP and LV2 as through VST 2.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/BankFile.h"
#include "host/ExecutablePath.h"
#include "host/PluginLibrary.h"
#include "host/Vst2Instance.h"
#include "tests/render/support/ToolRun.h"

namespace {

using rendertest::bytesOf;
using rendertest::runTool;
using RenderClap = rendertest::ToolTest;

std::string besideTests(const std::string& name) { return host::executableFolder() + "/" + name; }

// The program lines of --list ("programs: ..." up to "parameters:").
std::string programLines(const std::string& list) {
  const std::size_t from = list.find("programs:");
  const std::size_t to = list.find("parameters:");
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  return list.substr(from, to - from);
}

TEST_F(RenderClap, ProgramNGivesTheFileOfTheVst2EditionWithProgramN) {
  struct Case {
    int program;
    int channels;
    const char* vst2;  // the VST 2 edition of that many channels
  } cases[] = {
      {1, 1, "gatewright.so"},        {12, 1, "gatewright.so"},        {30, 1, "gatewright.so"},
      {5, 2, "gatewright-stereo.so"}, {22, 2, "gatewright-stereo.so"},
  };
  const std::string mono = writeInput("mono.wav", 1, 1.5);
  const std::string stereo = writeInput("stereo.wav", 2, 1.5);
  for (const Case& c : cases) {
    const std::string song = "--quiet --bits float --bpm 132 --program " +
                             std::to_string(c.program) + " " + (c.channels == 2 ? stereo : mono);
    const std::string label = std::to_string(c.program) + "/" + std::to_string(c.channels);
    const auto viaClap =
        runTool("--plugin " + besideTests("Gatewright.clap") + " " + song + " " + path("clap.wav"));
    ASSERT_EQ(viaClap.code, 0) << label << ": " << viaClap.out;
    const auto viaVst2 =
        runTool("--plugin " + besideTests(c.vst2) + " " + song + " " + path("vst2.wav"));
    ASSERT_EQ(viaVst2.code, 0) << label << ": " << viaVst2.out;
    EXPECT_EQ(bytesOf(path("clap.wav")), bytesOf(path("vst2.wav"))) << label;
  }
}

// With a bank, --program N is the bank's program N, not the factory's, through the formats
// whose programs are presets (CLAP, LV2) as through the VST 2 edition.
TEST_F(RenderClap, ProgramNOfABankIsTheBanksProgramNInEveryFormat) {
  std::string error;
  auto library = host::PluginLibrary::open(host::defaultPluginPath(), error);
  ASSERT_NE(library, nullptr) << error;
  auto vst2 = host::Vst2Instance::create(*library, {}, error);
  ASSERT_NE(vst2, nullptr) << error;
  ASSERT_TRUE(vst2->selectProgram(4));
  vst2->setParameter(0, 0.125);  // program 5 made unlike the factory's
  for (int step = 32; step < 48; step += 3) vst2->setParameter(step, 0.0);
  ASSERT_TRUE(vst2->selectProgram(0));  // the bank's own current program is another
  const std::vector<std::uint8_t> file =
      host::encodeChunkFile(vst2->saveState(), true, vst2->plugin().effect()->uniqueID, 1, 30, 0);
  std::ofstream(path("b.fxb"), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  const std::string song = " --quiet --bits float --bpm 120 " + writeInput("in.wav", 1, 1.5) + " ";
  const std::string withBank = " --bank " + path("b.fxb") + " --program 5";
  ASSERT_EQ(
      runTool("--plugin " + besideTests("gatewright.so") + withBank + song + path("vst2.wav")).code,
      0);
  for (const char* plugin : {"Gatewright.clap", "gatewright.lv2"}) {
    const std::string chosen = "--plugin " + besideTests(plugin);
    const auto run = runTool(chosen + withBank + song + path("bank.wav"));
    ASSERT_EQ(run.code, 0) << plugin << ": " << run.out;
    ASSERT_EQ(runTool(chosen + " --program 5" + song + path("factory.wav")).code, 0) << plugin;
    EXPECT_EQ(bytesOf(path("bank.wav")), bytesOf(path("vst2.wav"))) << plugin;
    EXPECT_NE(bytesOf(path("bank.wav")), bytesOf(path("factory.wav")))
        << plugin << ": the bank made a difference";
  }
}

TEST_F(RenderClap, ListNamesTheProgramsOfTheVst2Edition) {
  for (const char* vst2 : {"gatewright.so", "gatewright-stereo.so"}) {
    const bool stereo = std::string(vst2) == "gatewright-stereo.so";
    const std::string clap =
        besideTests("Gatewright.clap") + (stereo ? "#com.brightloom.gatewright-stereo" : "");
    const auto viaClap = runTool("--plugin " + clap + " --program 7 --list");
    const auto viaVst2 = runTool("--plugin " + besideTests(vst2) + " --program 7 --list");
    ASSERT_EQ(viaClap.code, 0) << viaClap.out;
    ASSERT_EQ(viaVst2.code, 0) << viaVst2.out;
    EXPECT_NE(programLines(viaClap.out).find("programs:   30 (current 7)"), std::string::npos)
        << viaClap.out;
    EXPECT_EQ(programLines(viaClap.out), programLines(viaVst2.out)) << vst2;
  }
}

}  // namespace
