/*
 * Reads bank text into programs and prints programs as text, with the same keys and value
 * functions in both directions so that printed text gives back the same floats. parsePrograms
 * feeds numbered lines to a Parser, which gathers one program at a time in a draft and appends it
 * to the bank once it is complete. The next program line closes a draft, and finish closes the
 * last one, so finish has to run after the final line. The first failure stops the reading and
 * leaves the bank empty.
 */
#include "tools/bankgen/ProgramText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace bankgen {
namespace {

// The key of each sound parameter's line.
constexpr std::array<const char*, kSoundCount> soundKeys() {
  std::array<const char*, kSoundCount> keys{};
  for (int i = 0; i < kSoundCount; ++i) keys[i] = gw::kParameters[kSoundIndex[i]].bankKey;
  return keys;
}
constexpr std::array<const char*, kSoundCount> kSoundKeys = soundKeys();
constexpr const char* kCurrentKey = gw::kParameters[gw::kParamPattern].bankKey;
constexpr std::array<const char*, kRows> kRowKeys = {"volumes", "cutoffs", "rezos"};
// The position is the type passed to filterValue, so the order has to match its table: LP2 at 2
// stands for 0.5.
constexpr std::array<const char*, 5> kFilterNames = {"LP1", "HP1", "LP2", "HP2", "band"};
constexpr const char* kCells = ".123456789x";

struct LineError {
  int line;
  std::string text;
};

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  // Blank text returns early because substr with npos as its start would throw.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool sameCase(const std::string& a, const char* b) {
  std::string x = a, y = b;
  for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return x == y;
}

// A plain decimal in 0..1: digits and at most one point, nothing else (no signs, exponents,
// infinities or hexadecimal).
bool parseUnitNumber(const std::string& w, float& value) {
  int points = 0, digits = 0;
  for (char c : w) {
    if (c == '.')
      ++points;
    else if (c >= '0' && c <= '9')
      ++digits;
    else
      return false;
  }
  if (points > 1 || digits == 0 || digits > 80) return false;
  const double d = std::strtod(w.c_str(), nullptr);
  if (!(d >= 0.0 && d <= 1.0)) return false;
  value = static_cast<float>(d);
  return true;
}

std::string unitNumberHelp(const std::string& what, const std::string& w) {
  return what + " \"" + w + "\" is not a number from 0 to 1";
}

// The shortest plain decimal (no exponent: the reader takes none) that reads back as `v`.
// Sixty decimals reach every float of 0..1, the smallest subnormal numbers included.
std::string shortest(float v) {
  char buf[80];
  // 0.5 prints as "0" with no decimals, which reads back as 0, then as "0.5", which matches and
  // ends the loop.
  for (int decimals = 0; decimals <= 60; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
  }
  return buf;
}

// Row text: four groups of four cells ("x... x... x... x...") or sixteen numbers.
bool parseRow(const std::vector<std::string>& w, Row& row, std::string& error) {
  // The word count picks the form: the key plus four groups makes 5, the key plus sixteen numbers
  // 17. Cells and numbers cannot be mixed in one row.
  if (w.size() == 5) {
    for (int g = 0; g < 4; ++g) {
      const std::string& group = w[1 + g];
      if (group.size() != 4) {
        error = "a group of cells must have four cells, \"" + group + "\" has " +
                std::to_string(group.size());
        return false;
      }
      for (int c = 0; c < 4; ++c) {
        const float v = cellValue(group[c]);
        if (v < 0.0f) {
          error = std::string("cell '") + group[c] + "' is not one of . 1 2 3 4 5 6 7 8 9 x";
          return false;
        }
        row[4 * g + c] = v;
      }
    }
    return true;
  }
  if (w.size() == 1 + kSteps) {
    for (int s = 0; s < kSteps; ++s) {
      if (!parseUnitNumber(w[1 + s], row[s])) {
        error = unitNumberHelp("step " + std::to_string(s + 1), w[1 + s]);
        return false;
      }
    }
    return true;
  }
  error = w[0] + " needs four groups of four cells or sixteen numbers, not " +
          std::to_string(w.size() - 1) + " words";
  return false;
}

bool parseSound(Sound key, const std::vector<std::string>& w, float& value, std::string& error) {
  const std::string name = kSoundKeys[static_cast<int>(key)];
  if (w.size() != 2) {
    error = name + " needs one value";
    return false;
  }
  const std::string& v = w[1];
  if (key == Sound::factor && (v[0] == 'x' || v[0] == 'X')) {
    const std::string digits = v.substr(1);
    // Two digits at most keep atoi in range. Anything not plain becomes 0, which the range check
    // below refuses together with x0 and x13.
    const bool plain = !digits.empty() && digits.size() <= 2 &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
    const int m = plain ? std::atoi(digits.c_str()) : 0;
    if (m < 1 || m > 12) {
      error = "factor \"" + v + "\" is not x1 to x12 or a number from 0 to 1";
      return false;
    }
    value = factorValue(m);
    return true;
  }
  if (key == Sound::filter) {
    for (int t = 0; t < 5; ++t)
      if (sameCase(v, kFilterNames[t])) {
        value = filterValue(t);
        return true;
      }
    if (!parseUnitNumber(v, value)) {
      error = "filter \"" + v + "\" is not LP1, HP1, LP2, HP2, band or a number from 0 to 1";
      return false;
    }
    return true;
  }
  if (!parseUnitNumber(v, value)) {
    error = unitNumberHelp(name, v);
    return false;
  }
  return true;
}

// What has been read of the program being parsed, with the lines for messages.
struct ProgramDraft {
  FactoryProgram program;
  // A line number doubles as the mark that an item was given: lines count from 1, so 0 means not
  // yet.
  std::array<int, kSoundCount> soundLine{};
  int currentLine = 0;
  std::array<int, kPatterns> patternLine{};
  std::array<std::array<int, kRows>, kPatterns> rowLine{};
};

// Call line for the lines in order until one fails, then finish if none did. Complete programs go
// straight into the caller's bank, so after a failure it may hold those read earlier;
// parsePrograms clears it.
class Parser {
 public:
  explicit Parser(FactoryBank& bank) : bank_(bank) {}

  bool line(int number, const std::string& raw, LineError& err) {
    std::string text = raw;
    // Dropped before the control character test, which would otherwise refuse text with CR LF line
    // ends. Comments go before it too, so their characters are not tested.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    for (char c : text)
      if (static_cast<unsigned char>(c) < 32 && c != '\t')
        return fail(err, number, "control character in the text");
    const std::vector<std::string> w = words(text);
    if (w.empty()) return true;
    const std::string& key = w[0];

    // Handled first, as the one key allowed without a draft. Cutting seven characters from
    // "program  Deep Bass" leaves "  Deep Bass", and the outer trim gives the name. A bare key
    // yields an empty name, which nameProblem refuses.
    if (key == "program") return startProgram(number, trimmed(trimmed(text).substr(7)), err);
    if (!draft_) return fail(err, number, "\"" + key + "\" before the first program line");
    ProgramDraft& d = *draft_;

    for (int i = 0; i < kSoundCount; ++i) {
      if (key != kSoundKeys[i]) continue;
      if (d.soundLine[i])
        return fail(err, number,
                    key + " given twice (first on line " + std::to_string(d.soundLine[i]) + ")");
      std::string why;
      if (!parseSound(static_cast<Sound>(i), w, d.program.sound[i], why))
        return fail(err, number, why);
      d.soundLine[i] = number;
      return true;
    }
    if (key == kCurrentKey) {
      if (d.currentLine) return fail(err, number, "current given twice");
      const int p = patternNumber(w);
      if (p < 0) return fail(err, number, "current needs a pattern number from 1 to 10");
      d.program.currentPattern = p;
      d.currentLine = number;
      return true;
    }
    if (key == "pattern") {
      const int p = patternNumber(w);
      if (p < 0) return fail(err, number, "pattern needs a number from 1 to 10");
      if (d.patternLine[p])
        return fail(err, number,
                    "pattern " + std::to_string(p + 1) + " given twice (first on line " +
                        std::to_string(d.patternLine[p]) + ")");
      d.patternLine[p] = number;
      // Rows that follow belong to this pattern until the next pattern or program line. Patterns
      // and sound lines may come in any order, since finishProgram checks only that they are
      // there.
      pattern_ = p;
      return true;
    }
    for (int r = 0; r < kRows; ++r) {
      if (key != kRowKeys[r]) continue;
      if (pattern_ < 0) return fail(err, number, key + " outside a pattern");
      if (d.rowLine[pattern_][r])
        return fail(err, number, key + " given twice in pattern " + std::to_string(pattern_ + 1));
      std::string why;
      if (!parseRow(w, d.program.patterns[pattern_][r], why)) return fail(err, number, why);
      d.rowLine[pattern_][r] = number;
      return true;
    }
    return fail(err, number, "unknown word \"" + key + "\"");
  }

  bool finish(LineError& err) {
    if (draft_ && !finishProgram(err)) return false;
    if (bank_.empty()) return fail(err, 0, "no program in the text");
    return true;
  }

 private:
  // Turns the text's 1 to 10 into index 0 to 9, or -1 when the word count or the number is wrong.
  // The two-character limit bounds atoi; "07" gives 6.
  static int patternNumber(const std::vector<std::string>& w) {
    if (w.size() != 2 || w[1].size() > 2 ||
        w[1].find_first_not_of("0123456789") != std::string::npos)
      return -1;
    const int p = std::atoi(w[1].c_str());
    return p >= 1 && p <= kPatterns ? p - 1 : -1;
  }

  bool fail(LineError& err, int line, const std::string& text) {
    err = {line, text};
    return false;
  }

  bool startProgram(int number, const std::string& name, LineError& err) {
    // The previous program is appended first, so the size test counts it: the 31st program line
    // finds 30 and fails.
    if (draft_ && !finishProgram(err)) return false;
    if (static_cast<int>(bank_.size()) == kMaxPrograms)
      return fail(err, number, "more than 30 programs");
    const std::string problem = nameProblem(name);
    if (!problem.empty()) return fail(err, number, problem);
    const auto seen = names_.find(name);
    if (seen != names_.end())
      return fail(
          err, number,
          "the name \"" + name + "\" is already used on line " + std::to_string(seen->second));
    names_[name] = number;
    draft_.emplace();
    draft_->program.name = name;
    draft_->program.line = number;
    // Rows before the new program's first pattern line are refused rather than written to the
    // pattern number left from the previous program.
    pattern_ = -1;
    return true;
  }

  // Requires a draft; both callers test draft_ first. Missing values are reported at the program's
  // line, missing rows at their pattern's line.
  bool finishProgram(LineError& err) {
    const ProgramDraft& d = *draft_;
    const int at = d.program.line;
    const std::string of = "program \"" + d.program.name + "\" ";
    for (int i = 0; i < kSoundCount; ++i)
      if (!d.soundLine[i]) return fail(err, at, of + "has no " + kSoundKeys[i]);
    if (!d.currentLine) return fail(err, at, of + "has no current pattern");
    for (int p = 0; p < kPatterns; ++p) {
      if (!d.patternLine[p]) return fail(err, at, of + "has no pattern " + std::to_string(p + 1));
      for (int r = 0; r < kRows; ++r)
        if (!d.rowLine[p][r])
          return fail(err, d.patternLine[p],
                      "pattern " + std::to_string(p + 1) + " has no " + kRowKeys[r]);
    }
    // The loop above has made sure this row was given, so the message has a line to point at. With
    // pattern 3 current, a final cell of 5 fails here.
    if (!lastResonanceStepStorable(d.program))
      return fail(err, d.rowLine[kUnreachablePattern][2],
                  "the last rezos step of pattern 10 must be . (0) unless pattern 10 is current: "
                  "the plug-in cannot be given it otherwise");
    // The copy has to come before reset, which destroys the program that d refers to.
    bank_.push_back(d.program);
    draft_.reset();
    return true;
  }

  FactoryBank& bank_;
  std::optional<ProgramDraft> draft_;
  int pattern_ = -1;
  std::map<std::string, int> names_;
};

// Exact float comparison works because the parser stored the result of these same functions. A
// decimal that gives the same float prints as the symbol too: factor 1 comes out as x12.
std::string soundText(Sound key, float v) {
  if (key == Sound::factor)
    for (int m = 1; m <= 12; ++m)
      if (v == factorValue(m)) return "x" + std::to_string(m);
  if (key == Sound::filter)
    for (int t = 0; t < 5; ++t)
      if (v == filterValue(t)) return kFilterNames[t];
  return shortest(v);
}

std::string rowText(const Row& row) {
  std::string cells;
  for (float v : row) {
    const char* c = kCells;
    while (*c && cellValue(*c) != v) ++c;
    // One value without a cell turns the whole row into numbers, as parseRow takes no mixture.
    // Cells gathered so far are dropped.
    if (!*c) {
      std::string numbers;
      for (float n : row) numbers += (numbers.empty() ? "" : " ") + shortest(n);
      return numbers;
    }
    // True at lengths 4, 9 and 14, which puts a blank between groups and none at the end.
    if (cells.size() % 5 == 4) cells += ' ';
    cells += *c;
  }
  return cells;
}

}  // namespace

// x4 gives 3.25 / 11, about 0.295. The formula would give about 1.023 for 12, outside 0..1, so
// that step is pinned to 1.
float factorValue(int m) { return m >= 12 ? 1.0f : static_cast<float>((m - 0.75) / 11.0); }

float filterValue(int type) {
  constexpr std::array<float, 5> values = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f};
  return values[static_cast<std::size_t>(type)];
}

float cellValue(char cell) {
  if (cell == '.') return 0.0f;
  if (cell == 'x') return 1.0f;
  // '3' gives the same float as the decimal 0.3 read by parseUnitNumber, so such a number prints
  // as a cell when the rest of its row allows it.
  if (cell >= '1' && cell <= '9') return static_cast<float>((cell - '0') / 10.0);
  return -1.0f;
}

bool parsePrograms(const std::string& text, const std::string& source, FactoryBank& bank,
                   std::string& error) {
  bank.clear();
  Parser parser(bank);
  LineError err{0, ""};
  std::istringstream in(text);
  int number = 0;
  bool ok = true;
  for (std::string line; ok && std::getline(in, line);) ok = parser.line(++number, line, err);
  if (ok) ok = parser.finish(err);
  if (ok) return true;
  bank.clear();
  error = source + ":" + (err.line > 0 ? std::to_string(err.line) + ":" : "") + " " + err.text;
  return false;
}

std::string formatDescription() {
  return "# Gatewright programs. One block per program:\n"
         "#   program <name, 1 to 23 characters>\n"
         "#   mix, vsmooth, fsmooth, shuffle, cutoff, resonance: a number from 0 to 1\n"
         "#   factor: x1 to x12 (beats per 16 steps) or a number; filter: LP1 HP1 LP2 HP2 band\n"
         "#   current <pattern 1 to 10>, then pattern 1 to pattern 10, each with three rows:\n"
         "#   volumes, cutoffs, rezos: four groups of four cells (. = 0, 1..9 = tenths, x = 1)\n"
         "#   or sixteen numbers from 0 to 1. '#' starts a comment.\n";
}

std::string printPrograms(const FactoryBank& bank) {
  std::string out = formatDescription();
  for (const FactoryProgram& p : bank) {
    out += "\nprogram " + p.name + "\n";
    for (int i = 0; i < kSoundCount; ++i) {
      std::string key = kSoundKeys[i];
      // Pads to a column; resonance, with nine characters, still keeps one blank. A key of ten or
      // more would run into its value or be cut.
      key.resize(10, ' ');
      out += "  " + key + soundText(static_cast<Sound>(i), p.sound[i]) + "\n";
    }
    out += "  current   " + std::to_string(p.currentPattern + 1) + "\n";
    for (int pat = 0; pat < kPatterns; ++pat) {
      out += "  pattern " + std::to_string(pat + 1) + "\n";
      for (int r = 0; r < kRows; ++r) {
        std::string key = kRowKeys[r];
        key.resize(8, ' ');
        out += "    " + key + rowText(p.patterns[pat][r]) + "\n";
      }
    }
  }
  return out;
}

}  // namespace bankgen
