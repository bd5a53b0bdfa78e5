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

}  // namespace
}  // namespace gw
