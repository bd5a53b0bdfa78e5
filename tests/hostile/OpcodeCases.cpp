// Category 4: every dispatcher opcode from 0 to 2000 with random index, value and opt, once
// with a null pointer and once with a guarded buffer; canDo with empty, long and random
// texts; on 64-bit hosts, values beyond 32 bits whose low half names a program, a knob
// mode or a block size. Afterwards every program holds what the host set, and the effect
// record is as it was. effClose is left to category 1; effEditOpen is never sent here: its pointer
// is a parent window, and only a real one may be handed over (the editor thread of category 8).
#include <cmath>
#include <cstring>
#include <sstream>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

// A host buffer with guard bytes on both sides.
class GuardedRegion {
 public:
  static constexpr std::size_t kGuard = 64;
  static constexpr std::size_t kPayload = 1024;
  static constexpr unsigned char kGuardByte = 0xA5;

  GuardedRegion() { std::memset(bytes_, kGuardByte, sizeof bytes_); }
  unsigned char* payload() { return bytes_ + kGuard; }
  void snapshot() { std::memcpy(before_, payload(), kPayload); }
  // One past the last payload byte that changed since snapshot(); 0 when none did.
  std::size_t extentChanged() const {
    for (std::size_t i = kPayload; i-- > 0;)
      if (bytes_[kGuard + i] != before_[i]) return i + 1;
    return 0;
  }
  bool guardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i)
      if (bytes_[i] != kGuardByte || bytes_[kGuard + kPayload + i] != kGuardByte) return false;
    return true;
  }

 private:
  unsigned char bytes_[kPayload + 2 * kGuard];
  unsigned char before_[kPayload];
};

// How far the plug-in may write into the buffer of each opcode: the text sizes hosts are
// promised, a pointer where the interface hands one back, a structure where it fills one.
std::size_t writeLimit(vst::int32 opcode) {
  switch (opcode) {
    case vst::effGetProgramName:
    case vst::effGetProgramNameIndexed: return 24;
    case vst::effGetParamLabel:
    case vst::effGetParamDisplay:
    case vst::effGetParamName: return 9;
    case vst::effEditGetRect:
    case vst::effGetChunk:
    case 69: /* effGetSpeakerArrangement */ return sizeof(void*);
    case vst::effGetInputProperties:
    case vst::effGetOutputProperties: return 128;
    case vst::effGetEffectName: return 32;
    case vst::effGetErrorText: return 256;
    case vst::effGetVendorString:
    case vst::effGetProductString:
    case 70: /* effShellGetNextPlugin */ return 64;
    case vst::effGetParameterProperties: return 152;
    case vst::effGetMidiProgramName:
    case vst::effGetMidiProgramCategory:
    case vst::effGetMidiKeyName: return GuardedRegion::kPayload;
    default: return 0;
  }
}

vst::int32 randomIndex(Random& random) {
  switch (random.below(3)) {
    case 0: return static_cast<vst::int32>(random.between(-10, 600));
    case 1: return static_cast<vst::int32>(random.between(-3, 33));
    default: return static_cast<vst::int32>(static_cast<std::uint32_t>(random.next()));
  }
}

vst::intptr randomValue(Random& random) {
  switch (random.below(3)) {
    case 0: return static_cast<vst::intptr>(random.between(-2, 40));
    case 1: return static_cast<vst::intptr>(random.between(-100000, 100000));
    default: return static_cast<vst::intptr>(random.next());
  }
}

float randomOpt(Random& random) {
  static const float kOpts[] = {0.0f,  1.0f,   -1.0f,         44100.0f, 48000.0f,
                                1e30f, -1e30f, std::nanf(""), INFINITY, -INFINITY};
  return random.chance(0.5) ? random.pick(kOpts) : random.anyFloat();
}

// Printable text with its zero somewhere in the buffer.
void fillText(unsigned char* p, std::size_t size, Random& random) {
  const std::size_t length = random.below(static_cast<std::uint32_t>(size < 100 ? size : 100));
  for (std::size_t i = 0; i < length; ++i)
    p[i] = static_cast<unsigned char>(' ' + random.below(95));
  p[length] = 0;
}

struct Expected {
  std::vector<ProgramState> programs;
  int current;
};

std::string nameShown(const std::string& stored, int program) {
  return stored == "Init" ? "Init " + std::to_string(program + 1) : stored;
}

void sendOpcode(host::Plugin& fx, vst::int32 opcode, bool withPointer, Random& random,
                Expected& expected, CaseLog& log) {
  GuardedRegion region;
  GuardedRegion second;  // for opcodes that pass a pointer in value
  vst::int32 index = randomIndex(random);
  vst::intptr value = randomValue(random);
  const float opt = randomOpt(random);
  std::string nameGiven;
  if (withPointer) {
    if (opcode == vst::effSetProgramName || opcode == vst::effCanDo ||
        opcode == vst::effString2Parameter) {
      fillText(region.payload(), GuardedRegion::kPayload, random);
      nameGiven = reinterpret_cast<const char*>(region.payload());
    } else if (opcode == vst::effProcessEvents || opcode == vst::effSetChunk ||
               opcode == vst::effEditGetRect || opcode == 75 || opcode == 76) {
      std::memset(region.payload(), 0, GuardedRegion::kPayload);  // an empty, well-formed record
    } else {
      region.payload()[GuardedRegion::kPayload - 1] =
          0;  // guard bytes, and an end for text readers
    }
  }
  // Sizes and pointers that travel in value stay within what was handed over.
  if (opcode == vst::effSetChunk)
    value = static_cast<vst::intptr>(random.below(GuardedRegion::kPayload));
  if (opcode == vst::effOfflineNotify || opcode == vst::effOfflinePrepare ||
      opcode == vst::effOfflineRun)
    value = static_cast<vst::intptr>(random.below(3));
  if (opcode == vst::effSetSpeakerArrangement || opcode == 69) {
    std::memset(second.payload(), 0, GuardedRegion::kPayload);
    value = withPointer ? reinterpret_cast<vst::intptr>(second.payload()) : 0;
  }
  region.snapshot();
  second.snapshot();
  fx.dispatch(opcode, index, value, withPointer ? region.payload() : nullptr, opt);
  log.tried();

  std::ostringstream where;
  where << "opcode " << opcode << " index " << index << " value " << value << " opt " << opt
        << (withPointer ? " with a buffer" : " with a null pointer");
  if (!region.guardsIntact() || !second.guardsIntact())
    log.fail(where.str() + ": wrote outside the buffer it was given");
  const std::size_t extent = region.extentChanged();
  if (extent > writeLimit(opcode))
    log.fail(where.str() + ": wrote " + std::to_string(extent) + " bytes where at most " +
             std::to_string(writeLimit(opcode)) + " may be written");
  if (second.extentChanged() > (opcode == 69 ? sizeof(void*) : 0))
    log.fail(where.str() + ": wrote into the buffer passed in value");

  // What the host may change, tracked as it does it.
  if (opcode == vst::effSetProgram && value >= 0 && value < kPrograms)
    expected.current = static_cast<int>(value);
  if (opcode == vst::effSetProgramName && withPointer)
    expected.programs[expected.current].name = nameShown(nameGiven.substr(0, 23), expected.current);
}

void checkCanDo(host::Plugin& fx, Random& random, CaseLog& log) {
  std::vector<std::string> texts = {"",
                                    "sendVstEvents",
                                    "sendVstMidiEvent",
                                    "receiveVstEvents",
                                    "receiveVstMidiEvent",
                                    "receiveVstTimeInfo",
                                    "offline",
                                    "midiProgramNames",
                                    "bypass",
                                    "plugAsChannelInsert",
                                    "plugAsSend",
                                    "mixDryWet",
                                    "noRealTime",
                                    "multipass",
                                    "metapass",
                                    "1in1out",
                                    "2in2out",
                                    "sendVstTimeInfo",
                                    std::string(70000, 'a'),
                                    std::string(1, '\x7f')};
  for (int i = 0; i < 30; ++i) {
    std::string s;
    const std::size_t length = random.below(300);
    for (std::size_t k = 0; k < length; ++k) s += static_cast<char>(1 + random.below(255));
    texts.push_back(s);
  }
  for (const std::string& text : texts) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const std::vector<char> before = buffer;
    const vst::intptr answer = fx.dispatch(vst::effCanDo, randomIndex(random), randomValue(random),
                                           buffer.data(), randomOpt(random));
    log.tried();
    if (answer < -1 || answer > 1)
      log.fail("canDo of a " + std::to_string(text.size()) + "-byte text answered " +
               std::to_string(answer) + " (not -1, 0 or 1)");
    if (buffer != before) log.fail("canDo wrote into the text it was asked about");
  }
}

// A 64-bit host's values beyond 32 bits where the effect keeps 32: whatever their low half
// names (a program, a knob mode, a block size), they are ignored; the sample rate beside
// them in opt is still taken. Nothing to send where the value is 32 bits wide.
void checkWideValues(host::Plugin& fx, Random& random, CaseLog& log) {
  if (sizeof(vst::intptr) < 8) return;
  const std::int64_t highs[] = {
      std::int64_t{1} << 32, -(std::int64_t{1} << 32), std::int64_t{0x7FFFFFFF} << 32,
      static_cast<std::int64_t>(random.next() | (std::uint64_t{1} << 40))};
  const int current = fx.program();
  StereoBlock block(512);
  for (const std::int64_t high64 : highs) {
    const auto high = static_cast<vst::intptr>(high64 & ~std::int64_t{0xFFFFFFFF});
    for (int program = 0; program < kPrograms; ++program) {
      fx.dispatch(vst::effSetProgram, 0, high + program);
      log.tried();
      if (fx.program() != current)
        return log.fail("effSetProgram with value " + std::to_string(high64) + " + " +
                        std::to_string(program) + " chose program " + std::to_string(fx.program()));
    }
    const vst::intptr knob = fx.dispatch(vst::effSetEditKnobMode, 0, high + 2);
    log.tried();
    if (knob != 0)
      log.fail("effSetEditKnobMode with a value beyond 32 bits answered " + std::to_string(knob));
    fx.dispatch(vst::effSetBlockSizeAndSampleRate, 0, high + 512, nullptr, 44100.0f);
    fx.dispatch(vst::effSetBlockSize, 0, high + 64);
    fillNoise(block.in[0].data(), 512, random);
    runBlock(fx, block, BlockRequest{}, "block after block sizes beyond 32 bits", log);
  }
}

bool sameRecord(const vst::AEffect& a, const vst::AEffect& b) {
  return a.magic == b.magic && a.dispatcher == b.dispatcher && a.process == b.process &&
         a.setParameter == b.setParameter && a.getParameter == b.getParameter &&
         a.numPrograms == b.numPrograms && a.numParams == b.numParams &&
         a.numInputs == b.numInputs && a.numOutputs == b.numOutputs && a.object == b.object &&
         a.uniqueID == b.uniqueID && a.version == b.version &&
         a.processReplacing == b.processReplacing;
}

void runOpcodes(std::uint64_t seed, const RunMode&, CaseLog& log) {
  Random random(seed);
  host::Host host;
  host.answers.timeInfo = timeRecord(0, 120, 44100, true);
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  Expected expected{readAllPrograms(*fx), fx->program()};
  StereoBlock block(512);

  for (vst::int32 opcode = 0; opcode <= 2000; ++opcode) {
    if (opcode == vst::effClose || opcode == vst::effEditOpen) continue;
    const bool pointerFirst = random.chance(0.5);
    sendOpcode(*fx, opcode, pointerFirst, random, expected, log);
    sendOpcode(*fx, opcode, !pointerFirst, random, expected, log);
    if (opcode % 97 == 0) {
      fillNoise(block.in[0].data(), 512, random);
      BlockRequest request;
      request.frames = static_cast<std::int32_t>(random.between(0, 512));
      runBlock(*fx, block, request, "block after opcode " + std::to_string(opcode), log);
    }
    if (log.failures().size() > 20) return;
  }
  checkCanDo(*fx, random, log);
  checkWideValues(*fx, random, log);

  if (fx->program() != expected.current)
    log.fail("current program " + std::to_string(fx->program()) + ", the host last chose " +
             std::to_string(expected.current));
  const std::vector<ProgramState> after = readAllPrograms(*fx);
  for (int p = 0; p < kPrograms; ++p) {
    const std::string diff = stateDifferences(after[p], expected.programs[p]);
    if (!diff.empty()) log.fail("program " + std::to_string(p) + " changed by the sweep:" + diff);
  }
  if (!sameRecord(*fx->effect(), fx->initialRecord()))
    log.fail("the effect record changed during the sweep");
}

}  // namespace

Category opcodesCategory() {
  Category c;
  c.number = 4;
  c.name = "opcodes";
  c.quickSeeds = [] { return seedRange(4001, 4); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runOpcodes;
  return c;
}

}  // namespace hostile
