// Category 8: the host's threads at once. The audio thread processes block after block
// while an automation thread writes random parameters (any index, any value), changes
// programs and reads texts back, for a bounded time. Built with ThreadSanitizer
// (-DGATEWRIGHT_SANITIZE=thread), any unsynchronised access is reported and ends the run.
//
// The editor thread joins here once the plug-in has an editor: a third thread that opens
// the editor in a real parent window (on Linux an X11 window of the suite's own display
// connection, on Windows a window the suite creates), sends effEditIdle in a loop and
// closes it again, several times per case, while the other two run. It is the only place
// effEditOpen is sent: the opcode sweep of category 4 never hands over a window pointer.
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/hostile/Categories.h"
#include "tests/hostile/Rig.h"
#include "tests/integration/support/GuardedBuffer.h"

namespace hostile {
namespace {

void audioThread(host::Plugin& fx, host::Host& host, std::uint64_t seed,
                 const std::atomic<bool>& stop, CaseLog& log) {
  Random random(seed);
  StereoBlock block(2048);
  double position = 0.0;
  while (!stop.load(std::memory_order_relaxed)) {
    fillNoise(block.in[0].data(), 2048, random);
    BlockRequest request;
    request.frames = static_cast<std::int32_t>(random.between(0, 2048));
    request.call = random.chance(0.8) ? Call::replacing : Call::accumulating;
    block.out[0].fill(0.0f);
    runBlock(fx, block, request, "audio block at " + std::to_string(position), log);
    position += request.frames;
    if (log.failures().size() > 20) return;
  }
  (void)host;
}

void automationThread(host::Plugin& fx, std::uint64_t seed, const std::atomic<bool>& stop,
                      std::uint64_t& writes) {
  Random random(seed);
  while (!stop.load(std::memory_order_relaxed)) {
    const int index = static_cast<int>(random.between(-10, 600));
    fx.setParameter(index, random.chance(0.8) ? random.unitFloat() : random.anyFloat());
    ++writes;
    switch (random.below(8)) {
      case 0: fx.setProgram(static_cast<int>(random.between(-2, 31))); break;
      case 1: fx.getParameter(static_cast<int>(random.between(-10, 600))); break;
      case 2: {
        gwit::GuardedBuffer text;
        fx.dispatch(vst::effGetParamDisplay, static_cast<int>(random.between(0, 558)), 0,
                    text.data());
        break;
      }
      case 3: fx.programName(); break;
      default: break;
    }
  }
}

void runThreads(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  host::Host host;
  host.answers.timeInfo = timeRecord(0, 128, 44100, true);
  auto fx = createDefaultInstance(host);
  if (!fx) return log.fail("no effect");
  fx->dispatch(vst::effMainsChanged, 0, 1);
  // Short in the soak too, so the round of categories does not spend its time here.
  const double seconds = mode.soak ? 5.0 : 2.0;

  std::atomic<bool> stop{false};
  CaseLog audioLog;
  std::uint64_t writes = 0;
  std::thread audio(audioThread, std::ref(*fx), std::ref(host), seed, std::cref(stop),
                    std::ref(audioLog));
  std::thread automation(automationThread, std::ref(*fx), seed ^ 0x5EED, std::cref(stop),
                         std::ref(writes));
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  audio.join();
  automation.join();

  for (const std::string& f : audioLog.failures()) log.fail(f);
  for (const auto& [kind, details] : audioLog.findings())
    for (const std::string& d : details) log.finding(kind, d);
  log.tried(audioLog.triedCount() + writes);
  host.clearCalls();
}

}  // namespace

Category threadsCategory() {
  Category c;
  c.number = 8;
  c.name = "threads";
  c.quickSeeds = [] { return seedRange(8001, 3); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.run = runThreads;
  return c;
}

}  // namespace hostile
