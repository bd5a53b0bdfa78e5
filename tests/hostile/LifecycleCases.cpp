// Category 1: many instances created and destroyed in random order, each driven through
// open, mains on and off, sample rate and block size changes between blocks, and blocks
// before any mains call; every instance keeps what it was told, whatever its neighbours do.
#include <map>
#include <utility>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"

namespace hostile {
namespace {

constexpr int kInstances = 100;

// An instance and the parameter values it was given, by (program, index). Only indices
// that store a value and nothing else are written: 0..6, 8 and the direct steps 80..558.
struct Tracked {
  std::unique_ptr<host::Host> host;
  std::unique_ptr<host::Plugin> plugin;
  std::map<std::pair<int, int>, float> written;
  int id;
};

int storingIndex(Random& random) {
  const int k = static_cast<int>(random.below(8 + 479));
  return k < 7 ? k : (k == 7 ? 8 : 80 + (k - 8));
}

void verify(Tracked& t, const std::string& when, CaseLog& log) {
  const int current = t.plugin->program();
  for (const auto& [key, value] : t.written) {
    if (t.plugin->program() != key.first) t.plugin->setProgram(key.first);
    const float got = t.plugin->getParameter(key.second);
    if (floatBits(got) != floatBits(value)) {
      log.fail("instance " + std::to_string(t.id) + " " + when + ": program " +
               std::to_string(key.first) + " parameter " + std::to_string(key.second) + " holds " +
               describe(got) + ", was given " + describe(value));
      return;
    }
  }
  t.plugin->setProgram(current);
}

const float kRates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f, 192000.0f, 8000.0f, 44100.5f};
const int kDeclaredBlocks[] = {64, 256, 512, 1024, 4096};

void operate(Tracked& t, StereoBlock& block, Random& random, CaseLog& log) {
  host::Plugin& fx = *t.plugin;
  const std::string where = "instance " + std::to_string(t.id);
  switch (random.below(9)) {
    case 0: fx.dispatch(vst::effOpen); break;
    case 1: fx.dispatch(vst::effMainsChanged, 0, 0); break;
    case 2: fx.dispatch(vst::effMainsChanged, 0, 1); break;
    case 3: fx.dispatch(vst::effSetSampleRate, 0, 0, nullptr, random.pick(kRates)); break;
    case 4: fx.dispatch(vst::effSetBlockSize, 0, random.pick(kDeclaredBlocks)); break;
    case 5:
      fx.dispatch(vst::effSetBlockSizeAndSampleRate, 0, random.pick(kDeclaredBlocks), nullptr,
                  random.pick(kRates));
      break;
    case 6: {
      const int program = static_cast<int>(random.below(kPrograms));
      fx.setProgram(program);
      const int index = storingIndex(random);
      const float value = random.unitFloat();
      fx.setParameter(index, value);
      t.written[{program, index}] = value;
      break;
    }
    default: {
      // Blocks come whenever the host likes: before any mains call, while switched off.
      BlockRequest request;
      request.frames = static_cast<std::int32_t>(random.between(0, 600));
      request.call = random.chance(0.5) ? Call::replacing : Call::accumulating;
      block.resize(600);
      fillNoise(block.in[0].data(), 600, random);
      runBlock(fx, block, request, where, log);
      break;
    }
  }
}

void runLifecycle(std::uint64_t seed, const RunMode&, CaseLog& log) {
  Random random(seed);
  std::vector<Tracked> live;
  StereoBlock block(600);
  int created = 0;
  while (created < kInstances || !live.empty()) {
    const std::uint32_t action = random.below(10);
    if (created < kInstances && (action < 3 || live.empty())) {
      Tracked t;
      t.host = std::make_unique<host::Host>();
      if (random.chance(0.3))
        t.host->answers.timeInfo = timeRecord(0, 120, 44100, random.chance(0.5));
      t.plugin = createDefaultInstance(*t.host);
      t.id = created++;
      log.tried();
      if (!t.plugin) {
        log.fail("instance " + std::to_string(t.id) + ": the entry point gave no effect");
        continue;
      }
      live.push_back(std::move(t));
    } else if (action < 5 && !live.empty()) {
      const std::size_t k = random.below(static_cast<std::uint32_t>(live.size()));
      verify(live[k], "before it was closed", log);
      const vst::intptr closed = live[k].plugin->close();
      if (closed != 1) log.fail("effClose answered " + std::to_string(closed));
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (!live.empty()) {
      Tracked& t = live[random.below(static_cast<std::uint32_t>(live.size()))];
      operate(t, block, random, log);
      if (random.chance(0.05)) verify(t, "while others come and go", log);
    }
    if (log.failures().size() > 20) return;  // enough to go on
  }
}

}  // namespace

Category lifecycleCategory() {
  Category c;
  c.number = 1;
  c.name = "lifecycle";
  c.quickSeeds = [] { return seedRange(1001, 3); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runLifecycle;
  return c;
}

}  // namespace hostile
