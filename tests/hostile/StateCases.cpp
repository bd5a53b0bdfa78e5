// Category 7: state kept by a host without chunks (every program: select it, read all 559
// parameters and the name), restored into a new instance and compared bit for bit, then
// played side by side; the same state through a bank file written and read back; and bank
// files corrupted at every byte position.
#include <cmath>
#include <map>
#include <sstream>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"
#include "tests/support/BankWriter.h"

namespace hostile {
namespace {

constexpr std::size_t kHeaderBytes = 156;
constexpr std::size_t kRecordBytes = 56 + 4 * kParameters;
constexpr std::uint64_t kSweepBase = 7000000;
constexpr std::uint64_t kPositionsPerCase = 64;

// ---- Save and restore -------------------------------------------------------------------

std::string randomName(Random& random) {
  std::string name;
  const std::size_t length = random.below(30);
  for (std::size_t i = 0; i < length; ++i) name += static_cast<char>(' ' + random.below(95));
  return name;
}

testsupport::BankSpec randomBank(Random& random) {
  testsupport::BankSpec bank;
  for (int p = 0; p < kPrograms; ++p) {
    testsupport::ProgramSpec program;
    program.name = random.chance(0.1) ? "Init" : randomName(random);
    for (float& v : program.values) v = random.chance(0.9) ? random.unitFloat() : random.anyFloat();
    program.values[7] = static_cast<float>(random.below(10)) / 9.0f;
    for (int i = 22; i < 32; ++i) program.values[i] = random.chance(0.05) ? 1.0f : 0.0f;
    bank.programs.push_back(program);
  }
  return bank;
}

// What a host does before saving: edits of every kind, through parameters and names.
void editLikeAHost(host::Plugin& fx, Random& random) {
  for (int k = 0; k < 300; ++k) {
    fx.setProgram(static_cast<int>(random.below(kPrograms)));
    const int index = static_cast<int>(random.below(kParameters));
    fx.setParameter(index,
                    index == 7 ? static_cast<float>(random.below(10)) / 9.0f : random.unitFloat());
    if (random.chance(0.05)) {
      const std::string name = randomName(random);
      std::vector<char> text(name.begin(), name.end());
      text.push_back('\0');
      fx.dispatch(vst::effSetProgramName, 0, 0, text.data());
    }
  }
}

void restore(host::Plugin& fx, const std::vector<ProgramState>& saved) {
  for (int p = 0; p < kPrograms; ++p) {
    fx.setProgram(p);
    for (int i = 0; i < kParameters; ++i) fx.setParameter(i, bitsFloat(saved[p].bits[i]));
    std::vector<char> text(saved[p].name.begin(), saved[p].name.end());
    text.push_back('\0');
    fx.dispatch(vst::effSetProgramName, 0, 0, text.data());
  }
}

void compareStates(const std::vector<ProgramState>& actual, const std::vector<ProgramState>& saved,
                   const std::string& how, CaseLog& log) {
  for (int p = 0; p < kPrograms; ++p) {
    log.tried();
    const std::string diff = stateDifferences(actual[p], saved[p]);
    if (!diff.empty()) log.fail(how + ": program " + std::to_string(p) + " differs:" + diff);
  }
}

// Plays every program of both instances with the same input; the sound must be the same
// to the bit. First each program's Pattern is written back and a block without samples run,
// so the pattern each program plays is its stored one, as after a restore.
void compareSound(host::Plugin& a, host::Plugin& b, Random& random, CaseLog& log) {
  StereoBlock blockA(1024), blockB(1024);
  for (host::Plugin* fx : {&a, &b}) {
    for (int p = 0; p < kPrograms; ++p) {
      fx->setProgram(p);
      fx->setParameter(7, fx->getParameter(7));
      StereoBlock& block = fx == &a ? blockA : blockB;
      BlockRequest empty;
      empty.frames = 0;
      runBlock(*fx, block, empty, "settling program " + std::to_string(p), log);
    }
  }
  for (int p = 0; p < kPrograms; ++p) {
    a.setProgram(p);
    b.setProgram(p);
    fillNoise(blockA.in[0].data(), 1024, random);
    std::copy(blockA.in[0].data(), blockA.in[0].data() + 1024, blockB.in[0].data());
    BlockRequest request;
    request.frames = 1024;
    request.bound = -1.0;  // saved values may lie outside 0..1
    runBlock(a, blockA, request, "original, program " + std::to_string(p), log);
    runBlock(b, blockB, request, "restored, program " + std::to_string(p), log);
    for (std::size_t i = 0; i < 1024; ++i) {
      if (floatBits(blockA.out[0].data()[i]) != floatBits(blockB.out[0].data()[i])) {
        log.fail("program " + std::to_string(p) + " sounds different after the restore at sample " +
                 std::to_string(i) + ": " + describe(blockB.out[0].data()[i]) +
                 " where the original gives " + describe(blockA.out[0].data()[i]));
        break;
      }
    }
  }
}

void runSaveRestore(std::uint64_t seed, CaseLog& log) {
  Random random(seed);
  const testsupport::BankSpec bank = randomBank(random);
  host::Host hostA, hostB, hostC;
  auto original = createInstance(hostA, testsupport::writeBank(bank));
  if (!original) return log.fail("no effect");
  editLikeAHost(*original, random);
  const int current = static_cast<int>(random.below(kPrograms));
  original->setProgram(current);
  const std::vector<ProgramState> saved = readAllPrograms(*original);

  auto restored = createDefaultInstance(hostB);
  if (!restored) return log.fail("no effect to restore into");
  restore(*restored, saved);
  restored->setProgram(current);
  compareStates(readAllPrograms(*restored), saved, "restored through parameters", log);

  // The same state as a bank file, read back by a new instance.
  testsupport::BankSpec written;
  for (const ProgramState& state : saved) {
    testsupport::ProgramSpec program;
    program.name = state.name;
    for (int i = 0; i < kParameters; ++i) program.values[i] = bitsFloat(state.bits[i]);
    written.programs.push_back(program);
  }
  std::vector<gwit::LoadMessage> messages;
  auto fromBank = createInstance(hostC, testsupport::writeBank(written), &messages);
  if (!fromBank) return log.fail("no effect from the written bank");
  if (!messages.empty()) log.fail("the written bank was refused: " + messages.front().text);
  compareStates(readAllPrograms(*fromBank), saved, "restored through a bank file", log);

  compareSound(*original, *restored, random, log);
}

// ---- Corrupted banks ----------------------------------------------------------------------

struct Mutation {
  const char* name;
  std::uint8_t (*apply)(std::uint8_t byte, std::uint8_t random);
};
const Mutation kMutations[] = {
    {"inverted", [](std::uint8_t b, std::uint8_t) { return static_cast<std::uint8_t>(~b); }},
    {"zeroed", [](std::uint8_t, std::uint8_t) { return std::uint8_t{0}; }},
    {"top bit flipped",
     [](std::uint8_t b, std::uint8_t) { return static_cast<std::uint8_t>(b ^ 0x80); }},
    {"random",
     [](std::uint8_t b, std::uint8_t r) { return static_cast<std::uint8_t>(b ^ (r | 1)); }},
};

// The sweeps: (bank size, mutation, which positions). Seeds kSweepBase + sweep * 100000 +
// chunk, each chunk covering kPositionsPerCase positions.
struct Sweep {
  int programs;
  int mutation;
  bool headersOnly;  // only the bank header and the 56 header bytes of each record
};
const Sweep kSweeps[] = {{2, 0, false}, {30, 1, true}, {30, 2, true}, {2, 3, false}};

std::vector<std::size_t> sweepPositions(const Sweep& sweep) {
  std::vector<std::size_t> positions;
  const std::size_t size = kHeaderBytes + kRecordBytes * static_cast<std::size_t>(sweep.programs);
  for (std::size_t at = 0; at < size; ++at) {
    const bool header = at < kHeaderBytes || (at - kHeaderBytes) % kRecordBytes < 56;
    if (!sweep.headersOnly || header) positions.push_back(at);
  }
  return positions;
}

testsupport::BankSpec sweepBank(int programs) {
  testsupport::BankSpec bank = testsupport::wellFormedBank(programs);
  return bank;
}

// The programs an intact copy of the bank gives.
const std::vector<ProgramState>& referenceStates(int programs) {
  static std::map<int, std::vector<ProgramState>> cache;
  auto it = cache.find(programs);
  if (it != cache.end()) return it->second;
  host::Host host;
  auto fx = createInstance(host, testsupport::writeBank(sweepBank(programs)));
  return cache[programs] = readAllPrograms(*fx);
}

void corruptAt(const Sweep& sweep, std::size_t at, std::uint8_t randomByte, CaseLog& log) {
  std::vector<std::uint8_t> bytes = testsupport::writeBank(sweepBank(sweep.programs));
  bytes[at] = kMutations[sweep.mutation].apply(bytes[at], randomByte);
  const std::vector<ProgramState>& reference = referenceStates(sweep.programs);
  host::Host host;
  std::vector<gwit::LoadMessage> messages;
  auto fx = createInstance(host, bytes, &messages);
  log.tried();
  std::ostringstream where;
  where << sweep.programs << "-program bank, byte " << at << " " << kMutations[sweep.mutation].name;
  if (!fx) return log.fail(where.str() + ": no effect");

  const bool inValues = at >= kHeaderBytes && (at - kHeaderBytes) % kRecordBytes >= 56;
  const int record = at < kHeaderBytes ? -1 : static_cast<int>((at - kHeaderBytes) / kRecordBytes);
  for (const gwit::LoadMessage& m : messages) {
    if (!(m == gwit::loadError(gwit::kCorruptedMessage)) || inValues || messages.size() > 1)
      return log.fail(where.str() + ": unexpected load message " + m.title + ": " + m.text);
  }
  // Records before the damaged one load intact; with only a value damaged, every other
  // program does too.
  for (int p = 0; p < kPrograms; ++p) {
    const bool mustBeIntact = p < record || (inValues && p != record);
    if (!mustBeIntact) continue;
    const std::string diff = stateDifferences(readProgramState(*fx, p), reference[p]);
    if (!diff.empty())
      return log.fail(where.str() + ": program " + std::to_string(p) + " lost:" + diff);
  }
  // Whatever was loaded plays finite sound.
  StereoBlock block(256);
  fx->setProgram(record < 0 ? 0 : record < kPrograms ? record : 0);
  Random random(at);
  fillNoise(block.in[0].data(), 256, random);
  BlockRequest request;
  request.frames = 256;
  request.bound = -1.0;
  runBlock(*fx, block, request, where.str(), log);
}

void runSweep(std::uint64_t seed, CaseLog& log) {
  const std::uint64_t k = seed - kSweepBase;
  const Sweep& sweep = kSweeps[(k / 100000) % (sizeof kSweeps / sizeof kSweeps[0])];
  const std::vector<std::size_t> positions = sweepPositions(sweep);
  const std::size_t first = static_cast<std::size_t>(k % 100000) * kPositionsPerCase;
  Random random(seed);
  for (std::size_t i = first; i < first + kPositionsPerCase && i < positions.size(); ++i) {
    corruptAt(sweep, positions[i], static_cast<std::uint8_t>(random.next()), log);
    if (log.failures().size() > 10) return;
  }
}

std::vector<std::uint64_t> sweepSeeds(int sweepIndex) {
  std::vector<std::uint64_t> seeds;
  const std::size_t n = sweepPositions(kSweeps[sweepIndex]).size();
  for (std::size_t chunk = 0; chunk * kPositionsPerCase < n; ++chunk)
    seeds.push_back(kSweepBase + static_cast<std::uint64_t>(sweepIndex) * 100000 + chunk);
  return seeds;
}

void runState(std::uint64_t seed, const RunMode&, CaseLog& log) {
  if (seed >= kSweepBase) return runSweep(seed, log);
  runSaveRestore(seed, log);
}

}  // namespace

Category stateCategory() {
  Category c;
  c.number = 7;
  c.name = "state";
  c.quickSeeds = [] {
    std::vector<std::uint64_t> seeds = seedRange(7001, 4);
    for (int sweep = 0; sweep < 3; ++sweep)
      for (std::uint64_t s : sweepSeeds(sweep)) seeds.push_back(s);
    return seeds;
  };
  // Soak: save and restore, or a chunk of the random-byte sweep.
  c.soakSeed = [](std::uint64_t draw) {
    if (draw % 2 == 0) return draw % kSweepBase;
    // Another draw of random bytes for the same chunk: a multiple of four sweeps further.
    const std::vector<std::uint64_t> chunks = sweepSeeds(3);
    return chunks[(draw / 2) % chunks.size()] + 400000 * ((draw / 2) % 1000);
  };
  c.run = runState;
  return c;
}

}  // namespace hostile
