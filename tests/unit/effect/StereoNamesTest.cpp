// The stereo edition's parameter names: a table of indices across every range and its
// edges, and for every index the bound of 8 characters, with guard bytes around the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "vst/vst2.h"
#include "vst2/StereoNames.h"

namespace {

// The buffer starts zeroed, so a call that writes nothing reads back as an empty name instead of
// stack contents.
std::string nameOf(int index) {
  char text[vst::kVstMaxParamStrLen] = {};
  gw::stereoParameterName(index, text);
  return text;
}

TEST(StereoNamesTest, NamesByIndex) {
  // From 80 on an index is 80 + 48 * pattern + 16 * row + step, with rows V, C, R and steps
  // printed from 1: 80 + 3 * 48 + 11 is 235, "P3V12". Pattern 9 starts at 512, so 558 = 512 + 32 +
  // 14 is "P9R15", the last name; 559 must already be empty. The smallest int is written as a
  // difference because 2147483648 does not fit an int.
  const struct {
    int index;
    const char* name;
  } table[] = {
      {0, "Attack"},
      {1, "Release"},
      {2, "Smooth"},
      {3, "Factor"},
      {4, "Shuffle"},
      {5, "Cutoff"},
      {6, "Rez"},
      {7, "Pattern"},
      {8, "Filter"},
      {9, ""},
      {12, ""},
      {21, ""},
      {22, "Pat 0"},
      {25, "Pat 3"},
      {31, "Pat 9"},
      {32, "Vol 1"},
      {47, "Vol 16"},
      {48, "Cut 1"},
      {53, "Cut 6"},
      {63, "Cut 16"},
      {64, "Rez 1"},
      {79, "Rez 16"},
      {80, "P0V1"},
      {95, "P0V16"},
      {96, "P0C1"},
      {112, "P0R1"},
      {127, "P0R16"},
      {128, "P1V1"},
      {80 + 3 * 48 + 11, "P3V12"},
      {80 + 3 * 48 + 16 + 11, "P3C12"},
      {80 + 3 * 48 + 32 + 11, "P3R12"},
      {80 + 9 * 48, "P9V1"},
      {557, "P9R14"},
      {558, "P9R15"},
      {559, ""},
      {-1, ""},
      {100000, ""},
      {-2147483647 - 1, ""},
  };
  for (const auto& row : table) EXPECT_EQ(nameOf(row.index), row.name) << "index " << row.index;
}

TEST(StereoNamesTest, EveryNameFitsEightCharactersAndEveryLaneIsToldApart) {
  constexpr std::size_t kGuard = 16;
  constexpr unsigned char kGuardByte = 0xA5;
  std::set<std::string> seen;
  for (int index = -3; index < 563; ++index) {
    unsigned char buffer[kGuard + vst::kVstMaxParamStrLen + kGuard];
    // Refilled for each index, so a zero found in the text was written by this call and not left
    // by an earlier one.
    std::memset(buffer, kGuardByte, sizeof buffer);
    char* text = reinterpret_cast<char*>(buffer + kGuard);
    gw::stereoParameterName(index, text);
    for (std::size_t i = 0; i < kGuard; ++i) {
      ASSERT_EQ(buffer[i], kGuardByte) << "index " << index << " wrote before the buffer";
      ASSERT_EQ(buffer[kGuard + vst::kVstMaxParamStrLen + i], kGuardByte)
          << "index " << index << " wrote past 8 characters and the zero";
    }
    // Must stay an ASSERT ahead of the string below, which would read on past the text if no zero
    // ended it.
    ASSERT_NE(std::memchr(text, '\0', vst::kVstMaxParamStrLen), nullptr) << "index " << index;
    const std::string name = text;
    // The indices 9 to 21 and those outside 0 to 558 must give an empty name.
    const bool named = (index >= 0 && index <= 8) || (index >= 22 && index <= 558);
    EXPECT_EQ(!name.empty(), named) << "index " << index << ": \"" << name << "\"";
    if (named) {
      // insert reports false in second for a name already in the set, which shows two indices
      // sharing one name.
      EXPECT_TRUE(seen.insert(name).second) << "index " << index << ": " << name << " twice";
    }
  }
}

}  // namespace
