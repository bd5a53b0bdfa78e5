/*
 * Converts a factory bank to and from the big-endian bytes of a CcnK/FxBk file, one fixed-size
 * record of parameter values per program. encodeBank flattens each program with recordValues;
 * decodeBank checks the header and the exact length first, then rebuilds each program through
 * programFromValues, which refuses values that contradict the layout recordValues writes. The
 * current pattern's steps go into the edit view as well as into their direct parameters, and the
 * two copies must agree.
 */
#include "tools/bankgen/BankFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bankgen {
namespace {

constexpr std::uint32_t kChunkMagic = 0x43636E4B;    // 'CcnK'
constexpr std::uint32_t kBankMagic = 0x4678426B;     // 'FxBk'
constexpr std::uint32_t kProgramMagic = 0x4678436B;  // 'FxCk'
constexpr std::size_t kBankHeaderBytes = 156;        // seven words and 128 reserved bytes
constexpr std::size_t kNameBytes = 28;
constexpr std::size_t kRecordHeaderBytes = 28 + kNameBytes;
// With the 559 values a record holds, this is 56 + 4 × 559 = 2292 bytes.
constexpr std::size_t kRecordBytes = kRecordHeaderBytes + 4 * kParameterCount;

constexpr int kPatternIndex = gw::kParamPattern;
constexpr int kFirstEmpty = gw::kNamedParameterCount;
constexpr int kEditView = gw::kFirstEditViewStep;
constexpr int kDirect = gw::kFirstDirectStep;
constexpr int kStepsPerPattern = kRows * kSteps;

// The highest byte goes first whatever the host's byte order: kChunkMagic comes out as the letters
// CcnK.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(w >> shift));
}

void putFloat(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t w;
  // Copies the bits unchanged, so a value survives writing and reading exactly.
  std::memcpy(&w, &f, sizeof w);
  putWord(out, w);
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  // Nothing is bounds-checked here; the caller makes sure four bytes remain. The casts come before
  // the shifts because a promoted byte is a signed int, which a shift by 24 could overflow.
  return static_cast<std::uint32_t>(in[at]) << 24 | static_cast<std::uint32_t>(in[at + 1]) << 16 |
         static_cast<std::uint32_t>(in[at + 2]) << 8 | in[at + 3];
}

float floatAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  const std::uint32_t w = wordAt(in, at);
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

float patternValue(int pattern) { return static_cast<float>(pattern) / 9.0f; }

float stepOf(const FactoryProgram& p, int pattern, int k) {
  return p.patterns[pattern][k / kSteps][k % kSteps];
}

// Fills `program` from one record's values; false with the reason when the text could not
// have produced them.
bool programFromValues(const std::vector<float>& v, FactoryProgram& program, std::string& error) {
  for (int i = 0; i < kParameterCount; ++i) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(v[i] >= 0.0f && v[i] <= 1.0f)) {
      error = "value " + std::to_string(i) + " is outside 0..1";
      return false;
    }
  }
  for (int i = 0; i < kSoundCount; ++i) program.sound[i] = v[kSoundIndex[i]];

  const int pattern = static_cast<int>(std::lround(v[kPatternIndex] * 9.0f));
  // Exact comparison works because writing uses the same division. A stored 0.5 gives 4.5, rounds
  // to 5, and 5 / 9 is not 0.5, so it is refused.
  if (patternValue(pattern) != v[kPatternIndex]) {
    error = "Pattern " + std::to_string(v[kPatternIndex]) + " is not a pattern number / 9";
    return false;
  }
  program.currentPattern = pattern;
  for (int i = kFirstEmpty; i < kEditView; ++i) {
    if (v[i] != 0.0f) {
      error =
          "value " + std::to_string(i) + " should be 0 (it stores nothing or selects a pattern)";
      return false;
    }
  }

  for (int pat = 0; pat < kPatterns; ++pat)
    for (int k = 0; k < kStepsPerPattern; ++k) {
      const int direct = kDirect + pat * kStepsPerPattern + k;
      // A step's direct parameter comes first. When its index lies past the last parameter, the
      // edit view supplies it for the current pattern, and in other patterns it keeps
      // kUnreachableDefault.
      float value = kUnreachableDefault;
      if (direct < kParameterCount)
        value = v[direct];
      else if (pat == pattern)
        value = v[kEditView + k];
      program.patterns[pat][k / kSteps][k % kSteps] = value;
    }
  for (int k = 0; k < kStepsPerPattern; ++k) {
    if (v[kEditView + k] != stepOf(program, pattern, k)) {
      error = "the edit view (value " + std::to_string(kEditView + k) +
              ") differs from the current stored pattern";
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<float> recordValues(const FactoryProgram& p) {
  // Starting from zeros fills the range that programFromValues insists is 0.
  std::vector<float> v(kParameterCount, 0.0f);
  for (int i = 0; i < kSoundCount; ++i) v[kSoundIndex[i]] = p.sound[i];
  v[kPatternIndex] = patternValue(p.currentPattern);
  for (int k = 0; k < kStepsPerPattern; ++k) v[kEditView + k] = stepOf(p, p.currentPattern, k);
  for (int pat = 0; pat < kPatterns; ++pat)
    for (int k = 0; k < kStepsPerPattern; ++k) {
      const int direct = kDirect + pat * kStepsPerPattern + k;
      // A step past the last parameter is not written here; it is kept only if its pattern is
      // current, through the edit view above.
      if (direct < kParameterCount) v[direct] = stepOf(p, pat, k);
    }
  return v;
}

std::vector<std::uint8_t> encodeBank(const FactoryBank& bank) {
  const auto programs = static_cast<std::uint32_t>(bank.size());
  std::vector<std::uint8_t> out;
  out.reserve(kBankHeaderBytes + programs * kRecordBytes);
  putWord(out, kChunkMagic);
  // The length leaves out the magic and itself, eight bytes: one program gives 148 + 2292 = 2440.
  putWord(out, static_cast<std::uint32_t>(kBankHeaderBytes - 8 + programs * kRecordBytes));
  putWord(out, kBankMagic);
  putWord(out, 1);  // format version
  putWord(out, kUniqueId);
  putWord(out, 1);  // effect version
  putWord(out, programs);
  out.resize(kBankHeaderBytes, 0);
  for (const FactoryProgram& p : bank) {
    putWord(out, kChunkMagic);
    putWord(out, static_cast<std::uint32_t>(kRecordBytes - 8));
    putWord(out, kProgramMagic);
    putWord(out, 1);
    putWord(out, kUniqueId);
    putWord(out, 1);
    putWord(out, kParameterCount);
    char name[kNameBytes] = {};
    // At most 27 bytes are copied, so a zero always ends the name; a longer name is cut.
    std::memcpy(name, p.name.data(), std::min(p.name.size(), sizeof name - 1));
    out.insert(out.end(), name, name + sizeof name);
    for (float value : recordValues(p)) putFloat(out, value);
  }
  return out;
}

bool decodeBank(const std::vector<std::uint8_t>& in, FactoryBank& bank, std::string& error) {
  // On failure bank may still hold the programs read before the faulty one, so use it only after
  // true.
  bank.clear();
  if (in.size() < kBankHeaderBytes) {
    error = "shorter than a bank header (" + std::to_string(in.size()) + " bytes)";
    return false;
  }
  if (wordAt(in, 0) != kChunkMagic || wordAt(in, 8) != kBankMagic) {
    error = "not a bank of parameter values (no CcnK/FxBk header)";
    return false;
  }
  if (wordAt(in, 12) != 1 || wordAt(in, 16) != kUniqueId) {
    error = "not a version 1 bank of this plug-in (BLgw)";
    return false;
  }
  const std::uint32_t programs = wordAt(in, 24);
  if (programs < 1 || programs > kMaxPrograms) {
    error = "declares " + std::to_string(programs) + " programs, not 1 to 30";
    return false;
  }
  // With the length exact and the count already limited, every record read below stays inside the
  // data.
  if (in.size() != kBankHeaderBytes + programs * kRecordBytes) {
    error = "holds " + std::to_string(in.size()) + " bytes, not " +
            std::to_string(kBankHeaderBytes + programs * kRecordBytes) + " for " +
            std::to_string(programs) + " programs";
    return false;
  }
  for (std::uint32_t i = 0; i < programs; ++i) {
    const std::size_t at = kBankHeaderBytes + i * kRecordBytes;
    const std::string where = "program " + std::to_string(i + 1) + ": ";
    if (wordAt(in, at) != kChunkMagic || wordAt(in, at + 8) != kProgramMagic ||
        wordAt(in, at + 24) != kParameterCount) {
      error = where + "not a record of 559 parameter values (CcnK/FxCk)";
      return false;
    }
    FactoryProgram program;
    const char* name = reinterpret_cast<const char*>(&in[at + 28]);
    // A name that fills all 28 bytes has no zero, and then find stops at the end of the field.
    program.name.assign(name, std::find(name, name + kNameBytes, '\0'));
    const std::string problem = nameProblem(program.name);
    if (!problem.empty()) {
      error = where + problem;
      return false;
    }
    std::vector<float> values(kParameterCount);
    for (int j = 0; j < kParameterCount; ++j)
      values[j] = floatAt(in, at + kRecordHeaderBytes + 4 * j);
    if (!programFromValues(values, program, error)) {
      error = where + error;
      return false;
    }
    bank.push_back(std::move(program));
  }
  return true;
}

}  // namespace bankgen
