// Category 3: every index from -10 to 600 written with random and extreme values (0, 1, -1,
// 10, the smallest and largest floats, NaN, both infinities), read back against a model of
// what each index stores, then audio processed and every name, label and display read into
// a guarded buffer: no text beyond the 8 characters and zero a host is promised.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"
#include "tests/integration/support/GuardedBuffer.h"

namespace hostile {
namespace {

using Limits = std::numeric_limits<float>;
const float kExtremes[] = {0.0f,
                           1.0f,
                           -1.0f,
                           10.0f,
                           -0.0f,
                           Limits::min(),
                           Limits::denorm_min(),
                           Limits::max(),
                           -Limits::max(),
                           Limits::lowest(),
                           Limits::quiet_NaN(),
                           -Limits::quiet_NaN(),
                           Limits::infinity(),
                           -Limits::infinity(),
                           0.5f,
                           0.99999994f,
                           1.0000001f,
                           Limits::epsilon()};

constexpr std::size_t kTextLimit = 9;  // 8 characters and the zero

// What getParameter gives for every index of the current program, as the parameter map
// stores it; the Pattern value is taken from the plug-in (values outside 0..1 are brought
// into range as the plug-in chooses) but must name a pattern 0..9.
class ProgramModel {
 public:
  explicit ProgramModel(host::Plugin& fx) {
    for (int i = 0; i < kParameters; ++i) values_[i] = fx.getParameter(i);
    pattern_ = patternOf(values_[7]);
    for (int p = 0; p < 10; ++p)
      for (int k = 0; k < 48; ++k)
        stored_[p][k] = (p * 48 + k < 479) ? values_[80 + p * 48 + k] : 0.0f;
    for (int k = 0; k < 48; ++k) stored_[pattern_][k] = values_[32 + k];
  }
  // The last step of pattern 9 has no direct index: learnt through the edit view.
  void learnLastStep(float value) { stored_[9][47] = value; }

  static int patternOf(float value) {
    for (int p = 0; p < 10; ++p)
      if (value == static_cast<float>(p) / 9.0f) return p;
    return -1;
  }

  // Returns false when the Pattern value read back names no pattern.
  bool write(int index, float value, float patternReadBack) {
    if ((index >= 0 && index <= 6) || index == 8) {
      values_[index] = value;
    } else if (index == 7) {
      const int p = patternOf(patternReadBack);
      if (p < 0) return false;
      pattern_ = p;
    } else if (index >= 22 && index <= 31) {
      if (value == 1.0f) pattern_ = index - 22;
    } else if (index >= 32 && index <= 79) {
      stored_[pattern_][index - 32] = value;
    } else if (index >= 80 && index < kParameters) {
      const int k = index - 80;
      stored_[k / 48][k % 48] = value;
    }
    return true;
  }

  float read(int index) const {
    if ((index >= 0 && index <= 6) || index == 8) return values_[index];
    if (index == 7) return static_cast<float>(pattern_) / 9.0f;
    if (index >= 32 && index <= 79) return stored_[pattern_][index - 32];
    if (index >= 80 && index < kParameters) return stored_[(index - 80) / 48][(index - 80) % 48];
    return 0.0f;
  }

 private:
  float values_[kParameters];
  float stored_[10][48];
  int pattern_ = 0;
};

bool sameValue(float a, float b) {
  return floatBits(a) == floatBits(b) || (std::isnan(a) && std::isnan(b));
}

void checkReads(host::Plugin& fx, const ProgramModel& model, const std::string& when,
                CaseLog& log) {
  int wrong = 0;
  for (int index = -10; index <= 600; ++index) {
    const float got = fx.getParameter(index);
    if (sameValue(got, model.read(index))) continue;
    if (wrong++ < 3)
      log.fail(when + ": parameter " + std::to_string(index) + " reads " + describe(got) +
               ", expected " + describe(model.read(index)));
  }
  if (wrong > 3) log.fail(when + ": " + std::to_string(wrong) + " parameters read wrong in all");
}

void checkTexts(host::Plugin& fx, CaseLog& log) {
  const struct {
    vst::int32 opcode;
    const char* what;
  } kTexts[] = {{vst::effGetParamName, "name"},
                {vst::effGetParamLabel, "label"},
                {vst::effGetParamDisplay, "display"}};
  for (const auto& t : kTexts) {
    for (int index = -10; index <= 600; ++index) {
      gwit::GuardedBuffer buffer;
      fx.dispatch(t.opcode, index, 0, buffer.data());
      log.tried();
      const std::size_t extent = buffer.extentWritten();
      if (extent > kTextLimit || buffer.text() == "<unterminated>")
        log.fail(std::string("parameter ") + t.what + " of " + std::to_string(index) + " wrote " +
                 std::to_string(extent) + " bytes (\"" + buffer.text() + "\")");
    }
  }
}

void runParameters(std::uint64_t seed, const RunMode&, CaseLog& log) {
  Random random(seed);
  host::Host host;
  host.answers.timeInfo = timeRecord(0, 120, 44100, true);
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  const int program = static_cast<int>(random.below(kPrograms));
  const int other = (program + 1 + static_cast<int>(random.below(kPrograms - 1))) % kPrograms;
  const ProgramState otherBefore = readProgramState(*fx, other);
  fx->setProgram(program);

  // Learn the last step of pattern 9 through the edit view, then go back.
  const float pattern = fx->getParameter(7);
  fx->setParameter(7, 1.0f);
  const float lastStep = fx->getParameter(79);
  fx->setParameter(7, pattern);
  ProgramModel model(*fx);
  model.learnLastStep(lastStep);

  std::vector<int> order;
  for (int index = -10; index <= 600; ++index) order.push_back(index);
  for (std::size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[random.below(static_cast<std::uint32_t>(i))]);
  for (int index : order) {
    const float value = random.chance(0.5)
                            ? random.pick(kExtremes)
                            : (random.chance(0.5) ? random.unitFloat() : random.anyFloat());
    fx->setParameter(index, value);
    log.tried();
    const float patternNow = fx->getParameter(7);
    if (!model.write(index, value, patternNow))
      log.fail("Pattern written with " + describe(value) + " reads " + describe(patternNow) +
               ", which names no pattern 0..9");
  }
  checkReads(*fx, model, "after the writes", log);

  StereoBlock block(1024);
  for (int b = 0; b < 8; ++b) {
    fillNoise(block.in[0].data(), 1024, random);
    BlockRequest request;
    request.frames = static_cast<std::int32_t>(random.between(1, 1024));
    runBlock(*fx, block, request, "block " + std::to_string(b) + " after extreme parameters", log);
  }
  checkReads(*fx, model, "after processing", log);
  checkTexts(*fx, log);
  checkReads(*fx, model, "after reading the texts", log);

  const std::string otherChanged = stateDifferences(readProgramState(*fx, other), otherBefore);
  if (!otherChanged.empty())
    log.fail("program " + std::to_string(other) + " changed while program " +
             std::to_string(program) + " was written:" + otherChanged);
}

}  // namespace

Category parametersCategory() {
  Category c;
  c.number = 3;
  c.name = "parameters";
  c.quickSeeds = [] { return seedRange(3001, 8); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runParameters;
  return c;
}

}  // namespace hostile
