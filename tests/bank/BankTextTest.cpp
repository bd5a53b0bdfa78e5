// The program source as a musician writes it: what the parser accepts, the one-line message
// for each kind of mistake, and text that the printer writes and the parser reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "tools/bankgen/ProgramText.h"

namespace {

using bankgen::FactoryBank;

// One valid program of fifty lines: the header at line 1, the sound at lines 2..10, then
// pattern k (1..10) at line 11 + 4 (k - 1) with volumes, cutoffs and rezos below it.
std::string programText(const std::string& name = "Test Program", int current = 1) {
  // Line numbers are the contract here: the mistake cases name lines by counting through this
  // text, so a line added or moved shifts the line they expect.
  std::string t = "program " + name + "\n";
  t += "  mix 1\n  vsmooth 0.2\n  fsmooth 0\n  factor x4\n  shuffle 0\n  cutoff 0.8\n";
  t += "  resonance 0.25\n  filter LP2\n  current " + std::to_string(current) + "\n";
  for (int k = 1; k <= 10; ++k) {
    t += "  pattern " + std::to_string(k) + "\n";
    // For pattern 10 the last group becomes "xxx." instead of "x.x.", which is step index 13
    // counted from 0. With one pattern unlike the rest, a parser that mixed up pattern indices
    // would be noticed.
    t += "    volumes x.x. x.x. x.x. x" + std::string(k == 10 ? "x" : ".") + "x.\n";
    t += "    cutoffs xxxx 5555 xxxx 5555\n";
    t += "    rezos   .... .... .... ....\n";
  }
  return t;
}

// Pattern 1 gives 11 and pattern 10 gives 47, so the last rezos row is at 47 + 3 = 50.
int patternLine(int k) { return 11 + 4 * (k - 1); }

// Lines count from 1, and the text must have that many. The line's own newline stays in place, so
// later lines keep their numbers unless the replacement carries a newline itself.
std::string replaceLine(std::string text, int line, const std::string& with) {
  std::size_t begin = 0;
  for (int i = 1; i < line; ++i) begin = text.find('\n', begin) + 1;
  const std::size_t end = text.find('\n', begin);
  return text.replace(begin, end - begin, with);
}

// Blanking the line leaves its newline behind; erasing that one character too pulls the later
// lines up by one.
std::string removeLine(const std::string& text, int line) {
  std::string out = replaceLine(text, line, "");
  std::size_t begin = 0;
  for (int i = 1; i < line; ++i) begin = out.find('\n', begin) + 1;
  return out.erase(begin, 1);
}

// The fixed file name is what error messages must start with, as the mistake test checks.
bool parse(const std::string& text, FactoryBank& bank, std::string& error) {
  return bankgen::parsePrograms(text, "programs.txt", bank, error);
}

TEST(BankText, ReadsEveryPartOfAProgram) {
  FactoryBank bank;
  std::string error;
  // Patterns count from 1 in the text and from 0 in memory: "current 3" is expected back as 2.
  ASSERT_TRUE(parse(programText("Deep Chop", 3), bank, error)) << error;
  ASSERT_EQ(bank.size(), 1u);
  const bankgen::FactoryProgram& p = bank[0];
  EXPECT_EQ(p.name, "Deep Chop");
  EXPECT_EQ(p[bankgen::Sound::mix], 1.0f);
  EXPECT_EQ(p[bankgen::Sound::vsmooth], 0.2f);
  EXPECT_EQ(p[bankgen::Sound::cutoff], 0.8f);
  EXPECT_EQ(p[bankgen::Sound::resonance], 0.25f);
  // filterValue takes an index from 0, with LP2 at 2, whereas factorValue takes the multiplier
  // itself, 4 for x4.
  EXPECT_EQ(p[bankgen::Sound::filter], bankgen::filterValue(2));
  EXPECT_EQ(p[bankgen::Sound::factor], bankgen::factorValue(4));
  EXPECT_EQ(p.currentPattern, 2);
  EXPECT_EQ(p.patterns[0][0][0], 1.0f);
  EXPECT_EQ(p.patterns[0][0][1], 0.0f);
  // Indices run pattern, row, step, with the rows in the order volumes, cutoffs, rezos. This is
  // the fifth cutoff of pattern 1, where the cell '5' reads as 0.5.
  EXPECT_EQ(p.patterns[0][1][4], 0.5f);
  EXPECT_EQ(p.patterns[9][0][13], 1.0f);  // the one step where pattern 10 differs
  EXPECT_EQ(p.patterns[8][0][13], 0.0f);
}

TEST(BankText, TakesCommentsBlankLinesWindowsLineEndsAndNumericRows) {
  std::string text = "# factory programs\n\n" + programText();
  // The 2 stands for the comment and the blank line put in front. Pattern 2 starts at 15, so its
  // volumes row is at 2 + 15 + 1 = 18.
  text = replaceLine(text, 2 + patternLine(2) + 1,
                     "    volumes 0 0.1 0.25 1 1 1 1 1 1 1 1 1 1 1 1 0.999  # numbers");
  std::string crlf;
  // Converted after the replacement, so the numeric row ends in a carriage return as well.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  FactoryBank bank;
  std::string error;
  ASSERT_TRUE(parse(crlf, bank, error)) << error;
  EXPECT_EQ(bank[0].patterns[1][0][2], 0.25f);
  // The sixteenth number is followed by a comment and a carriage return, and neither may spoil it.
  EXPECT_EQ(bank[0].patterns[1][0][15], 0.999f);
}

// The factor multipliers as the engine rounds them and as the editor's display truncates
// them: the symbolic form shows and plays the same number.
TEST(BankText, FactorMultipliersPlayAndShowTheirNumber) {
  // Multiplier m belongs to (m - 1) / 11. Truncation is the stricter reader: for x4, a float
  // slightly below 3/11 could still round to 4 but would display as 3.
  for (int m = 1; m <= 12; ++m) {
    const float v = bankgen::factorValue(m);
    const float engine = std::nearbyint(v * 11.0f + 1.0f);
    // Multiplying in double keeps a tiny shortfall of the float visible, where a float product
    // might round it up to the whole number.
    const int display = static_cast<int>(static_cast<double>(v) * 11.0 + 1.0);
    EXPECT_EQ(engine, static_cast<float>(m)) << "x" << m;
    EXPECT_EQ(display, m) << "x" << m;
  }
}

// Index 0 has the highest band and index 4 the lowest; index 2, for one, must lie from 0.4 up to
// but not including 0.6. The top limit is 1.01 so that exactly 1.0 is accepted.
TEST(BankText, FilterNamesLieInsideTheirBands) {
  const float lower[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  const float upper[] = {1.01f, 0.8f, 0.6f, 0.4f, 0.2f};
  for (int t = 0; t < 5; ++t) {
    EXPECT_GE(bankgen::filterValue(t), lower[t]) << t;
    EXPECT_LT(bankgen::filterValue(t), upper[t]) << t;
  }
}

// The text is a function, so a case builds its source when its test runs and not while the suite
// is being registered.
struct MistakeCase {
  const char* name;
  std::function<std::string()> text;
  int line;              // the line the message names; 0 for none
  const char* mentions;  // part of the message
};

// GoogleTest finds this overload by argument type. Without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const MistakeCase& c, std::ostream* out) { *out << c.name; }

class BankTextMistake : public ::testing::TestWithParam<MistakeCase> {};

// Shared check for the cases below: the parse fails, the bank stays empty, and the message is one
// line that starts with the file and, where there is one, the line number.
TEST_P(BankTextMistake, StopsWithOneLineNamingTheLine) {
  const MistakeCase& c = GetParam();
  FactoryBank bank;
  std::string error;
  EXPECT_FALSE(parse(c.text(), bank, error));
  // A mistake must not leave half a bank: in MistakeInSecondProgram the first program is valid,
  // yet it may not be delivered.
  EXPECT_TRUE(bank.empty());
  const std::string prefix =
      "programs.txt:" + (c.line > 0 ? std::to_string(c.line) + ":" : std::string()) + " ";
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // starts-with test.
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  // An empty mention is found in any message, so such a case checks the prefix and the single line
  // but not the wording.
  EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

std::string twoPrograms() { return programText("One") + programText("Two"); }

// Something wrong or repeated is reported on its own line. Something missing has no line, so it is
// reported on the header of the program or pattern that lacks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankTextMistake,
    ::testing::Values(
        MistakeCase{"EmptyText", [] { return std::string("# nothing\n"); }, 0, "no program"},
        MistakeCase{"NameOf24Characters", [] { return programText(std::string(24, 'n')); }, 1,
                    "more than 23"},
        MistakeCase{"NameWithControlCharacter", [] { return programText("Bad\x01Name"); }, 1,
                    "control character"},
        MistakeCase{"NameTwice", [] { return programText("Same") + programText("Same"); }, 51,
                    "already used on line 1"},
        MistakeCase{"ValueAboveOne", [] { return replaceLine(programText(), 2, "  mix 1.3"); }, 2,
                    "mix \"1.3\""},
        MistakeCase{"NegativeValue", [] { return replaceLine(programText(), 3, "  vsmooth -0.1"); },
                    3, "vsmooth"},
        MistakeCase{"NotANumber", [] { return replaceLine(programText(), 4, "  fsmooth nan"); }, 4,
                    "fsmooth"},
        MistakeCase{"Exponent", [] { return replaceLine(programText(), 6, "  shuffle 1e-3"); }, 6,
                    "shuffle"},
        MistakeCase{"TwoValues", [] { return replaceLine(programText(), 7, "  cutoff 0.5 0.6"); },
                    7, "one value"},
        MistakeCase{"FactorX13", [] { return replaceLine(programText(), 5, "  factor x13"); }, 5,
                    "x1 to x12"},
        MistakeCase{"UnknownFilter", [] { return replaceLine(programText(), 9, "  filter LP3"); },
                    9, "LP1, HP1"},
        MistakeCase{"CurrentZero", [] { return replaceLine(programText(), 10, "  current 0"); }, 10,
                    "1 to 10"},
        MistakeCase{"Pattern11",
                    [] { return replaceLine(programText(), patternLine(3), "  pattern 11"); },
                    patternLine(3), "1 to 10"},
        MistakeCase{"PatternTwice",
                    [] { return replaceLine(programText(), patternLine(3), "  pattern 2"); },
                    patternLine(3), "pattern 2 given twice"},
        MistakeCase{"KeyTwice", [] { return replaceLine(programText(), 3, "  mix 0.5"); }, 3,
                    "mix given twice"},
        MistakeCase{"MissingSound", [] { return removeLine(programText(), 4); }, 1,
                    "has no fsmooth"},
        MistakeCase{"MissingCurrent", [] { return removeLine(programText(), 10); }, 1,
                    "no current pattern"},
        MistakeCase{"MissingPattern",
                    [] {
                      std::string t = programText();
                      // After a removal the next line moves into the same place, so four removals
                      // at one number take out the header of pattern 7 and its three rows.
                      for (int i = 0; i < 4; ++i) t = removeLine(t, patternLine(7));
                      return t;
                    },
                    1, "has no pattern 7"},
        MistakeCase{"MissingRow", [] { return removeLine(programText(), patternLine(3) + 3); },
                    patternLine(3), "has no rezos"},
        MistakeCase{"ThreeGroups",
                    [] {
                      return replaceLine(programText(), patternLine(1) + 1,
                                         "    volumes xxxx xxxx xxxx");
                    },
                    patternLine(1) + 1, "not 3 words"},
        MistakeCase{"GroupOfFive",
                    [] {
                      return replaceLine(programText(), patternLine(1) + 1,
                                         "    volumes xxxx xxxx xxxx xxx xx");
                    },
                    patternLine(1) + 1, "four cells"},
        MistakeCase{"UnknownCell",
                    [] {
                      return replaceLine(programText(), patternLine(2) + 2,
                                         "    cutoffs xxxx xyxx xxxx xxxx");
                    },
                    patternLine(2) + 2, "cell 'y'"},
        MistakeCase{"FifteenNumbers",
                    [] {
                      return replaceLine(programText(), patternLine(2) + 2,
                                         "    cutoffs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
                    },
                    patternLine(2) + 2, "not 15 words"},
        MistakeCase{"NumberInRowAboveOne",
                    [] {
                      // The sixteenth number is the one out of range, and the message counts steps
                      // from 1.
                      return replaceLine(programText(), patternLine(2) + 2,
                                         "    cutoffs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2");
                    },
                    patternLine(2) + 2, "step 16"},
        MistakeCase{"RowOutsidePattern",
                    [] {
                      return replaceLine(programText(), 10,
                                         "    volumes xxxx xxxx xxxx xxxx\n  current 1");
                    },
                    10, "outside a pattern"},
        MistakeCase{"LineBeforeFirstProgram", [] { return "mix 1\n" + programText(); }, 1,
                    "before the first program"},
        MistakeCase{"UnknownWord", [] { return replaceLine(programText(), 6, "  swing 0.5"); }, 6,
                    "unknown word \"swing\""},
        MistakeCase{"LastRezoOfPattern10NotCurrent",
                    [] {
                      // Program text defaults to current pattern 1, and then a nonzero last rezo
                      // in pattern 10 is refused. The same row is accepted in the test below,
                      // where pattern 10 is current.
                      return replaceLine(programText(), patternLine(10) + 3,
                                         "    rezos .... .... .... ...5");
                    },
                    patternLine(10) + 3, "pattern 10"},
        MistakeCase{"MistakeInSecondProgram",
                    [] { return replaceLine(twoPrograms(), 52, "  mix 2"); }, 52, "mix"},
        MistakeCase{"ThirtyOnePrograms",
                    [] {
                      std::string t;
                      for (int i = 0; i < 31; ++i)
                        t += programText("Program " + std::to_string(i + 1));
                      return t;
                    },
                    30 * 50 + 1, "more than 30"},
        MistakeCase{"BinaryGarbage",
                    [] {
                      std::string t(4096, '\0');
                      std::mt19937 random(7);
                      for (char& c : t) c = static_cast<char>(random());
                      return t;
                    },
                    1, ""}));

TEST(BankText, LastRezoOfPattern10IsKeptWhenPattern10IsCurrent) {
  const std::string text =
      replaceLine(programText("Ten", 10), patternLine(10) + 3, "    rezos .... .... .... ...5");
  FactoryBank bank;
  std::string error;
  ASSERT_TRUE(parse(text, bank, error)) << error;
  EXPECT_EQ(bank[0].patterns[9][2][15], 0.5f);
}

// Values without a symbolic form (tiny, subnormal, one ulp from a tenth) survive printing.
TEST(BankText, PrintedTextReadsBackBitForBit) {
  FactoryBank bank;
  std::string error;
  ASSERT_TRUE(parse(programText("First") + programText("Second", 10), bank, error)) << error;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  bankgen::FactoryProgram& p = bank[0];
  // 1.4e-45f is the smallest positive float; printing with a fixed number of decimals would turn
  // it into 0.
  p.sound = {
      1e-7f,      std::nextafter(0.1f, 1.0f), 1.4e-45f, 0.27272728f, unit(random), 1.0f, 0.0f,
      0.19999999f};
  for (auto& pattern : p.patterns)
    for (auto& row : pattern)
      for (float& v : row) v = unit(random);
  // This program has pattern 1 current, so a random value here would make the parser refuse the
  // printed text. The second program has pattern 10 current and may carry 0.3 in the same place.
  p.patterns[9][2][15] = 0.0f;
  bank[1].patterns[9][2][15] = 0.3f;

  FactoryBank again;
  ASSERT_TRUE(parse(bankgen::printPrograms(bank), again, error)) << error;
  ASSERT_EQ(again.size(), bank.size());
  for (std::size_t i = 0; i < bank.size(); ++i) {
    EXPECT_EQ(again[i].name, bank[i].name);
    EXPECT_EQ(again[i].currentPattern, bank[i].currentPattern);
    // Comparing bytes allows no tolerance and also tells 0.0 from -0.0, which == treats as equal.
    EXPECT_EQ(std::memcmp(again[i].sound.data(), bank[i].sound.data(), sizeof bank[i].sound), 0)
        << i;
    EXPECT_EQ(std::memcmp(&again[i].patterns, &bank[i].patterns, sizeof bank[i].patterns), 0) << i;
  }
}

}  // namespace
