// The 30 programs: numbered default names, renaming, ignored program numbers, and program
// changes that keep each program's values and tell the host nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/integration/support/GuardedBuffer.h"
#include "tests/integration/support/PluginFixture.h"
#include "tests/integration/support/ProgramModel.h"

namespace gwit {
namespace {

using ProgramTest = PluginFixture;

std::string guardedProgramName(host::Plugin& plugin) {
  GuardedBuffer buffer;
  plugin.dispatch(vst::effGetProgramName, 0, 0, buffer.data());
  EXPECT_LE(buffer.extentWritten(), std::size_t{vst::kVstMaxProgNameLen});
  return buffer.text();
}

TEST_F(ProgramTest, DefaultNamesAreNumbered) {
  EXPECT_EQ(fx().program(), 0);
  for (int p = 0; p < kNumPrograms; ++p) {
    fx().setProgram(p);
    EXPECT_EQ(fx().program(), p);
    // Names count from one while program numbers count from zero.
    EXPECT_EQ(guardedProgramName(fx()), "Init " + std::to_string(p + 1));
  }
}

TEST_F(ProgramTest, RenamingTheCurrentProgram) {
  // Only the exact text "Init" gains a number, here 4 + 1 = 5; a trailing space or a small i
  // leaves the name as typed. Names keep 23 characters, which with the terminator fill 24 bytes,
  // so of 24 letters the last is dropped.
  const struct {
    std::string given;
    std::string shown;
  } table[] = {
      {"Lead", "Lead"},
      {"Init", "Init 5"},  // typed by the host, still numbered
      {"Init ", "Init "},
      {"init", "init"},
      {"", ""},
      {std::string(23, 'a'), std::string(23, 'a')},
      {std::string(24, 'b'), std::string(23, 'b')},
      {"A name that is much longer than any host buffer", "A name that is much lon"},
  };
  fx().setProgram(4);
  for (const auto& row : table) {
    // A copy, because dispatch takes a pointer to writable data and the table is const.
    std::string given = row.given;
    fx().dispatch(vst::effSetProgramName, 0, 0, given.data());
    EXPECT_EQ(guardedProgramName(fx()), row.shown) << "given \"" << row.given << "\"";
  }
  EXPECT_EQ(programName(fx(), 5), "Init 6") << "renaming reached another program";
  EXPECT_EQ(programName(fx(), 3), "Init 4") << "renaming reached another program";
  fx().dispatch(vst::effSetProgramName, 0, 0, nullptr);  // ignored
}

// Program 3 is current and holds a changed value, so both a switch and a reset would show. 30 is
// the first number past the last program, 29.
TEST_F(ProgramTest, ProgramNumbersOutOfRangeAreIgnored) {
  fx().setProgram(3);
  fx().setParameter(1, 0.4f);
  const std::vector<float> before = readProgram(fx(), 3);
  std::vector<vst::intptr> numbers = {vst::intptr{-1},
                                      vst::intptr{30},
                                      vst::intptr{31},
                                      vst::intptr{1000000},
                                      std::numeric_limits<vst::intptr>::min(),
                                      std::numeric_limits<vst::intptr>::max(),
                                      vst::intptr{std::numeric_limits<vst::int32>::min()},
                                      vst::intptr{std::numeric_limits<vst::int32>::max()}};
  if (sizeof(vst::intptr) == 8) {  // a 64-bit host: beyond 32 bits, whatever the low half
    // Cut to 32 bits, 2^32 + 5 and -2^32 + 5 would both become 5 and 2^32 would become 0, which
    // are valid programs. The cast lets this branch compile for 32-bit hosts too, where it does
    // not run.
    const auto k2p32 = static_cast<vst::intptr>(std::int64_t{1} << 32);
    numbers.insert(numbers.end(), {k2p32 + 5, -k2p32 + 5, k2p32});
  }
  for (vst::intptr p : numbers) {
    fx().dispatch(vst::effSetProgram, 0, p);
    EXPECT_EQ(fx().program(), 3) << "program " << p;
    EXPECT_EQ(fx().programName(), "Init 4");
    EXPECT_EQ(fx().getParameter(1), 0.4f);
  }
  EXPECT_EQ(differences(readProgram(fx(), 3), before), "");
}

TEST_F(ProgramTest, EachProgramKeepsItsOwnValues) {
  fx().setProgram(2);
  fx().setParameter(0, 0.25f);
  fx().setParameter(7, 0.5f);
  // Index 40 is edit-view offset 40 - 32 = 8, and Pattern was just set to 4, so the value lands at
  // direct index 80 + 4 * 48 + 8 = 280. Writing 40 before 7 would have put it in another pattern.
  fx().setParameter(40, 0.125f);
  fx().setProgram(3);
  std::vector<float> defaults(kNumParameters);
  for (int i = 0; i < kNumParameters; ++i) defaults[i] = defaultParameter(i);
  EXPECT_EQ(differences(readProgram(fx(), 3), defaults), "");
  const std::vector<float> two = readProgram(fx(), 2);
  EXPECT_EQ(two[0], 0.25f);
  EXPECT_EQ(two[7], 4.0f / 9.0f);
  EXPECT_EQ(two[40], 0.125f);
  EXPECT_EQ(two[80 + 4 * 48 + 8], 0.125f) << "the edit view wrote stored pattern 4";
}

TEST_F(ProgramTest, ProgramChangesTellTheHostNothing) {
  fx().setProgram(6);
  fx().setParameter(7, 0.5f);
  host.clearCalls();
  // The list covers the first and last programs and returns to 6, whose pattern 4 differs from a
  // fresh program's 0; that change of pattern must not be announced either.
  for (int p : {0, 6, 29, 6}) fx().setProgram(p);
  EXPECT_TRUE(host.calls().empty());
}

}  // namespace
}  // namespace gwit
