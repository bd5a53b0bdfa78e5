/*
 * Turns a FactoryBank into the bytes of a bank file and back. Encoding goes through recordValues,
 * which flattens a program into one float per parameter; decoding checks the headers and the exact
 * size, then rebuilds each program with programFromValues. The current pattern's steps appear in
 * the edit view as well as among the stored patterns, and decoding rejects a record where the two
 * disagree.
 */
#include "tools/bankgen/BankFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BankWriting.h"
#include "model/ValueMappings.h"

namespace bankgen {
namespace {

using gw::bankwords::kRecordSize;
constexpr std::uint32_t kChunkMagic = gw::kChunkMagic;
constexpr std::uint32_t kBankMagic = gw::kBankMagic;
constexpr std::uint32_t kProgramMagic = gw::kProgramMagic;
constexpr std::size_t kBankHeaderBytes = gw::kBankHeaderSize;
constexpr std::size_t kNameBytes = gw::kProgramNameField;
constexpr std::size_t kRecordHeaderBytes = gw::kProgramHeaderSize;

constexpr int kPatternIndex = gw::kParamPattern;
constexpr int kFirstEmpty = gw::kNamedParameterCount;
constexpr int kEditView = gw::kFirstEditViewStep;
constexpr int kDirect = gw::kFirstDirectStep;
constexpr int kStepsPerPattern = kRows * kSteps;

// Does no bounds check: decodeBank compares the size before it reads, and a new caller must do the
// same.
std::uint32_t wordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return gw::bankwords::wordAt(in.data() + at);
}

float floatAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return gw::bankwords::floatAt(in.data() + at);
}

using gw::patternValue;

// k counts a pattern's steps row by row, so k / kSteps is the row and k % kSteps the step within
// it.
float stepOf(const FactoryProgram& p, int pattern, int k) {
  return p.patterns[pattern][k / kSteps][k % kSteps];
}

// Fills `program` from one record's values; false with the reason when the text could not
// have produced them.
bool programFromValues(const std::vector<float>& v, FactoryProgram& program, std::string& error) {
  for (int i = 0; i < kParameterCount; ++i) {
    // The range test is negated so that NaN, which fails every comparison, is rejected too. The
    // pattern number below relies on this range to come out as 0 to 9.
    if (!(v[i] >= 0.0f && v[i] <= 1.0f)) {
      error = "value " + std::to_string(i) + " is outside 0..1";
      return false;
    }
  }
  for (int i = 0; i < kSoundCount; ++i) program.sound[i] = v[kSoundIndex[i]];

  const int pattern = static_cast<int>(std::lround(v[kPatternIndex] * 9.0f));
  // The rounded number must give back exactly the stored float. A stored 0.35 becomes 3.15 and
  // rounds to 3, but 3 / 9 is not 0.35, so it is refused.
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
      // A step whose index falls past kParameterCount has no stored value. It comes from the edit
      // view when its pattern is the current one, and otherwise gets kUnreachableDefault.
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

// Values that nothing below writes stay 0, as programFromValues demands of the empty range. Steps
// past kParameterCount are dropped here and survive only through the edit view, if their pattern
// is current.
std::vector<float> recordValues(const FactoryProgram& p) {
  std::vector<float> v(kParameterCount, 0.0f);
  for (int i = 0; i < kSoundCount; ++i) v[kSoundIndex[i]] = p.sound[i];
  v[kPatternIndex] = patternValue(p.currentPattern);
  for (int k = 0; k < kStepsPerPattern; ++k) v[kEditView + k] = stepOf(p, p.currentPattern, k);
  for (int pat = 0; pat < kPatterns; ++pat)
    for (int k = 0; k < kStepsPerPattern; ++k) {
      const int direct = kDirect + pat * kStepsPerPattern + k;
      if (direct < kParameterCount) v[direct] = stepOf(p, pat, k);
    }
  return v;
}

std::vector<std::uint8_t> encodeBank(const FactoryBank& bank) {
  const auto programs = static_cast<std::uint32_t>(bank.size());
  std::vector<std::uint8_t> out(kBankHeaderBytes + programs * kRecordSize);
  gw::bankwords::writeBankHeader(out.data(), static_cast<std::int32_t>(kUniqueId), programs);
  std::uint8_t* record = out.data() + kBankHeaderBytes;
  for (const FactoryProgram& p : bank) {
    gw::bankwords::writeRecordHeader(record, static_cast<std::int32_t>(kUniqueId), p.name.data(),
                                     p.name.size());
    const std::vector<float> values = recordValues(p);
    for (int j = 0; j < kParameterCount; ++j)
      gw::bankwords::putFloat(record + kRecordHeaderBytes + 4 * j, values[j]);
    record += kRecordSize;
  }
  return out;
}

// Empties bank first. After a failure it still holds the programs decoded before the rejected one,
// so use bank only when this returns true.
bool decodeBank(const std::vector<std::uint8_t>& in, FactoryBank& bank, std::string& error) {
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
  // The count is unsigned, so a negative one reads as huge and fails here, before it enters the
  // size computation.
  if (programs < 1 || programs > kMaxPrograms) {
    error = "declares " + std::to_string(programs) + " programs, not 1 to 30";
    return false;
  }
  // An exact match, not a minimum: it keeps the record reads below inside the buffer and refuses
  // trailing bytes.
  if (in.size() != kBankHeaderBytes + programs * kRecordSize) {
    error = "holds " + std::to_string(in.size()) + " bytes, not " +
            std::to_string(kBankHeaderBytes + programs * kRecordSize) + " for " +
            std::to_string(programs) + " programs";
    return false;
  }
  for (std::uint32_t i = 0; i < programs; ++i) {
    const std::size_t at = kBankHeaderBytes + i * kRecordSize;
    const std::string where = "program " + std::to_string(i + 1) + ": ";
    if (wordAt(in, at) != kChunkMagic || wordAt(in, at + 8) != kProgramMagic ||
        wordAt(in, at + 24) != kParameterCount) {
      error = where + "not a record of 559 parameter values (CcnK/FxCk)";
      return false;
    }
    FactoryProgram program;
    const char* name = reinterpret_cast<const char*>(&in[at + 28]);
    // The name ends at the first zero byte, or fills the whole field when there is none.
    program.name.assign(name, std::find(name, name + kNameBytes, '\0'));
    const std::string problem = nameProblem(program.name);
    if (!problem.empty()) {
      error = where + problem;
      return false;
    }
    std::vector<float> values(kParameterCount);
    for (int j = 0; j < kParameterCount; ++j)
      values[j] = floatAt(in, at + kRecordHeaderBytes + 4 * j);
    // programFromValues has already put its reason in error; the program's number is then added in
    // front.
    if (!programFromValues(values, program, error)) {
      error = where + error;
      return false;
    }
    bank.push_back(std::move(program));
  }
  return true;
}

}  // namespace bankgen
