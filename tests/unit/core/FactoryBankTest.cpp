// The factory bank built into the core is the committed bank file: a core that starts from
// it has every program, name and value a core gets from reading the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/GateCore.h"

namespace gw {
namespace {

class SilentHost : public CoreHost {
 public:
  void parameterEdited(std::int32_t, float) override {}
  void editBegins(std::int32_t) override {}
  void editEnds(std::int32_t) override {}
  void idleWhileTracking() override {}
  void patternSelectedAtPieceEnd(std::int32_t) override {}
};

TEST(FactoryBankTest, BuiltInBankIsTheCommittedFile) {
  std::ifstream in(std::string(GATEWRIGHT_FACTORY_FOLDER) + "/BLM-Gatewright-default.fxb",
                   std::ios::binary);
  ASSERT_TRUE(in);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  for (const Edition* edition : kEditions) {
    SilentHost hostA, hostB;
    GateCore builtIn(hostA, *edition), fromFile(hostB, *edition);
    for (GateCore* core : {&builtIn, &fromFile}) {
      core->startFresh();
      core->detectByteOrder();
    }
    ASSERT_TRUE(builtIn.loadFactoryBank());
    ASSERT_TRUE(fromFile.loadBank(file.data(), file.size()));
    int named = 0;
    for (int p = 0; p < kNumPrograms; ++p) {
      EXPECT_STREQ(builtIn.program(p).name, fromFile.program(p).name) << p;
      if (std::strcmp(builtIn.program(p).name, "Init") != 0) ++named;
      builtIn.setProgram(p);
      fromFile.setProgram(p);
      for (int index = 0; index < kNumParameters; ++index)
        ASSERT_EQ(builtIn.getParameter(index), fromFile.getParameter(index)) << p << " " << index;
    }
    EXPECT_GT(named, 0) << "the factory programs have names of their own";
  }
}

// A factory preset: only its program changes (to the factory values and name), and it
// becomes current; an index outside 0..29 changes nothing.
TEST(FactoryBankTest, FactoryProgramLoadsOneProgramAndMakesItCurrent) {
  SilentHost hostA, hostB;
  GateCore core(hostA, kStereoEdition), factory(hostB, kStereoEdition);
  core.startFresh();
  factory.startFresh();
  ASSERT_TRUE(factory.loadFactoryBank());
  core.setParameter(kParamCutoff, 0.123f);  // program 0, edited
  for (int bad : {-1, kNumPrograms, 1 << 30}) {
    EXPECT_FALSE(core.loadFactoryProgram(bad)) << bad;
    EXPECT_EQ(core.currentProgram(), 0);
    EXPECT_EQ(core.getParameter(kParamCutoff), 0.123f);
  }
  for (int p : {7, 29, 0}) {
    ASSERT_TRUE(core.loadFactoryProgram(p)) << p;
    EXPECT_EQ(core.currentProgram(), p);
    EXPECT_STREQ(core.program(p).name, factory.program(p).name);
    factory.setProgram(p);
    for (int index = 0; index < kNumParameters; ++index)
      ASSERT_EQ(core.getParameter(index), factory.getParameter(index)) << p << " " << index;
  }
  // Programs never loaded keep a fresh program's name and values.
  EXPECT_STREQ(core.program(3).name, "Init");
  core.setProgram(3);
  EXPECT_EQ(core.getParameter(kParamCutoff), 1.0f);
}

}  // namespace
}  // namespace gw
