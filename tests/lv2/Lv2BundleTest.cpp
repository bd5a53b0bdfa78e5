// The bank tool's LV2 bundle writer: the version mapping hosts read as a stable release, the
// program comments it takes from the program source, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/bankgen/Lv2Bundle.h"

namespace {

using bankgen::Version;

TEST(Lv2Version, EveryReleaseIsStableAndLaterReleasesCompareHigher) {
  // In release order.
  const std::vector<std::string> releases = {"1.0.0", "1.0.1",   "1.0.12", "1.1.0",
                                             "1.2.7", "1.499.0", "2.0.0",  "10.3.4"};
  // Lower than any real pair, so the first release passes the comparison too.
  std::pair<int, int> previous{-1, -1};
  for (const std::string& text : releases) {
    Version v;
    ASSERT_TRUE(bankgen::parseVersion(text, v)) << text;
    const int minor = bankgen::lv2MinorVersion(v);
    EXPECT_NE(minor, 0) << text << ": LV2 reads minor version 0 as a development version";
    EXPECT_EQ(minor % 2, 0) << text << ": LV2 reads an odd minor version as development";
    const std::pair<int, int> pair{minor, v.patch};
    // Pairs compare by minor version first and by patch only on a tie, which is what decides 1.0.1
    // against 1.0.12.
    EXPECT_GT(pair, previous) << text << " does not compare above the release before it";
    previous = pair;
  }
  Version v;
  ASSERT_TRUE(bankgen::parseVersion("1.2.3", v));
  // Pins one exact value, since the order and parity checks above would accept many other
  // mappings.
  EXPECT_EQ(bankgen::lv2MinorVersion(v), 1004);
  EXPECT_EQ(v.patch, 3);
}

TEST(Lv2Version, RefusesWhatIsNotThreeNumbers) {
  // The last entry is well formed but out of range: 1.499.0 is accepted in the test above, so 499
  // is the highest minor number.
  for (const char* text : {"", "1", "1.0", "1.0.0.0", "1.0.0x", "1.-1.0", "a.b.c", "1.500.0"}) {
    Version v;
    EXPECT_FALSE(bankgen::parseVersion(text, v)) << '"' << text << '"';
  }
}

TEST(Lv2ProgramComments, TakesTheNumberedLineBeforeEachProgram) {
  // Only the lines numbered 1 and 12 count: the heading lines have no number, "#2." lacks the
  // space after the sign, and 31 exceeds the 30 programs. The last line shows that a later colon
  // or number stays in the text, and that no program line has to follow.
  const std::string text =
      "# Gatewright factory programs\n"
      "#   program <name>\n"
      "# 1. A clean start.\n"
      "program Init Clean\n"
      "#2. not a program comment\n"
      "# 31. beyond the bank\n"
      "# 12. Sixteenth chops; with a colon: and 3. numbers\n";
  const std::map<int, std::string> comments = bankgen::programComments(text);
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments.at(1), "A clean start.");
  EXPECT_EQ(comments.at(12), "Sixteenth chops; with a colon: and 3. numbers");
}

TEST(Lv2Bundle, RefusesAProgramWithoutComment) {
  // The bank is indexed from 0 but comments are keyed from 1, so bank[1] is program 2, the one
  // left without a comment in the first call.
  bankgen::FactoryBank bank(2);
  bank[0].name = "First";
  bank[1].name = "Second";
  std::vector<bankgen::BundleFile> files;
  std::string error;
  EXPECT_FALSE(bankgen::makeBundle(bank, {{1, "the first"}}, Version{1, 0, 0}, files, error));
  // The message has to give both number and name, so the missing line can be found in the program
  // source.
  EXPECT_NE(error.find("program 2 (Second)"), std::string::npos) << error;
  EXPECT_TRUE(bankgen::makeBundle(bank, {{1, "the first"}, {2, "the \"second\""}}, Version{1, 0, 0},
                                  files, error))
      << error;
  const auto presets = std::find_if(files.begin(), files.end(),
                                    [](const auto& f) { return f.name == "presets.ttl"; });
  // Stops the test here, as the next check dereferences the iterator.
  ASSERT_NE(presets, files.end());
  EXPECT_NE(presets->text.find("rdfs:comment \"the \\\"second\\\"\""), std::string::npos)
      << "quotes in a comment must be escaped for Turtle";
}

}  // namespace
